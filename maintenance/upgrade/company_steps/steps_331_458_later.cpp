// Company upgrade steps 400 to 458 that add columns, indexes and tables. Tables are created
// InnoDB so that a document saves whole or not at all.
#include <string>

#include "maintenance/upgrade/company_steps/steps_331_458_p.h"

namespace quenda::company_steps {
namespace {

constexpr const char* kDouble0 = "Double DEFAULT 0";
constexpr const char* kText150 = "VARCHAR(150) NOT NULL DEFAULT ''";

void Vat4(TDC_Account_update& u) { AddColumn(u, "material", "mat_usevatper", "set('Y','N') default 'Y'"); }
void Vat5(TDC_Account_update& u) { AddColumns(u, "add_tb", {"bill_taxvatval", "bill_taxvatper"}, kDouble0); }
void Vat6(TDC_Account_update& u) {
  AddColumns(u, "add_tb", {"Nomainclasstaxval", "section_taxval", "bill_taxVal"}, kDouble0);
}
void UnitRounding(TDC_Account_update& u) { AddColumn(u, "calcut", "calcut_round", kDouble0); }
void RefSourcePrices(TDC_Account_update& u) { AddColumn(u, "bill_type", "btype_refupdatesourceprice", kSwitchN); }
void StockReservation(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "btype_usestockres", kSwitchN);
  AddColumns(u, "bill_type", {"btype_stockresbtypeid", "btype_stockresfrmstor", "btype_stockrestostor"},
             "INT(11) DEFAULT 0");
}
void DoubleDiscount(TDC_Account_update& u) {
  AddColumns(u, "bill_detail", {"bd_dicountper", "MatDiscount2", "bd_dicountper2"}, kDouble0);
}
void SecondDiscountAccount(TDC_Account_update& u) { AddColumn(u, "mat_account", "mat_acc_disc2", kInt0); }
void DiscountPos(TDC_Account_update& u) { AddColumn(u, "mat_discount", "discount_posid", kInt0); }
void InsuranceCompanies(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `insurance_comp` (\n"
      "  `inscomp_id` INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  `inscomp_name` varchar(100) default '',\n"
      "  `inscomp_ename` varchar(100) default '',\n"
      "  `inscomp_accid` INT(11) NOT NULL DEFAULT 0,\n"
      "  `per_level` INT(11) NOT NULL DEFAULT 0,\n"
      "  `inscomp_address` varchar(100) default '',\n"
      "  `inscomp_Note` varchar(100) default '',\n"
      "  PRIMARY KEY (`inscomp_id`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `insurance_class` (\n"
      "  `ic_ID` int(11) NOT NULL auto_increment,\n"
      "  `ic_ID_PARENT` int(11) NOT NULL default '0',\n"
      "  `ic_HasChildren` tinyint(1) default '0',\n"
      "  `ic_Code` varchar(20) NOT NULL default '',\n"
      "  `ic_Name` varchar(100) NOT NULL default '',\n"
      "  `ic_eName` varchar(100) NOT NULL default '',\n"
      "  `ic_inscomp_id` int(11) NOT NULL default '0',\n"
      "  PRIMARY KEY (`ic_ID`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `insurance_class_det` (\n"
      "  `icd_ID` int(11) NOT NULL auto_increment,\n"
      "  `ic_ID` int(11) NOT NULL default '0',\n"
      "  `mat_ID` int(11) NOT NULL default '0',\n"
      "  `mat_type` int(1) NOT NULL default '0',\n"
      "  `icd_discountval` Double DEFAULT 0,\n"
      "  PRIMARY KEY (`icd_ID`)\n"
      ") ENGINE=InnoDB;");
  AddColumn(u, "bill", "bill_inscomp_id", "int(11) default 0");
  AddColumn(u, "bill", "bill_insCardno", "varchar(100) NOT NULL default ''");
  AddColumns(u, "bill_detail", {"bd_insurper", "bd_insurval"}, kDouble0);
}
void Insurance2(TDC_Account_update& u) {
  AddColumns(u, "bill", {"bill_insclass_id", "bill_insval"}, kDouble0);
  AddColumn(u, "bill", "bill_printcount", kInt0);
}
void Payee(TDC_Account_update& u) { AddColumn(u, "paper_note", "pn_payee", "varchar(100) NOT NULL default ''"); }
void ShowRDate(TDC_Account_update& u) { AddColumn(u, "bill_type", "btype_showRdate", kSwitchN); }
void AccountBranch(TDC_Account_update& u) { AddColumn(u, "acc_account", "acc_brid", "INT(11) default 0"); }
void SyncBranch(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_syncbrid", "INT(11) default 0"); }
void BranchCurrency(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_curid", "INT(11) default 1"); }
void BranchPrices(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `branch_matprice` (\n"
      "  `brp_ID` int(11) NOT NULL auto_increment,\n"
      "  `brp_matid` int(11) NOT NULL default '0',\n"
      "  `brp_utid` int(11) NOT NULL default '0',\n"
      "  `brp_curid` int(11) NOT NULL default '0',\n"
      "  `brp_brid` int(11) NOT NULL default '0',\n"
      "  `brp_sellprice` Double DEFAULT 0,\n"
      "  `brp_buyprice` Double DEFAULT 0,\n"
      "  `brp_hgprice` Double DEFAULT 0,\n"
      "  `brp_gprice` Double DEFAULT 0,\n"
      "  PRIMARY KEY (`brp_ID`)\n"
      ") ENGINE=InnoDB;");
}
void PosDiscountCurrency(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "pcd_curid", "INT(11) default 1");
  AddColumn(u, "posdiscount", "pdis_curid", "INT(11) default 1");
}
void BranchPriceIndex(TDC_Account_update& u) { Run(u, "Alter table branch_matprice add index(brp_utid);"); }
void SectionBillType(TDC_Account_update& u) {
  AddColumn(u, "section", "sec_billtypeid", "int(10) unsigned default '0'");
}
void MoneyMovesIndex(TDC_Account_update& u) { Run(u, "Alter table acc_moneymoves add index(MM_Bn_Id);"); }
void BondSeries(TDC_Account_update& u) {
  AddColumn(u, "acc_bonds", "bn_series", kInt0);
  Run(u, "update acc_bonds set bn_series=bn_id");
  Run(u, "Alter table acc_bonds add index(bn_series);");
}
void ConformityIndex(TDC_Account_update& u) { Run(u, "Alter table acc_conformity add index(con_bondid);"); }
void BondAudit(TDC_Account_update& u) { AddColumn(u, "acc_bonds", "bn_audit", "INT(1) NOT NULL DEFAULT 0"); }
void SelectQuestions(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `select_question` (\n"
      "  `sq_ID` int(11) NOT NULL auto_increment,\n"
      "  `sq_Name` varchar(100) NOT NULL default '',\n"
      "  `sq_eName` varchar(100) NOT NULL default '',\n"
      "  PRIMARY KEY (`sq_ID`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `select_question_det` (\n"
      "  `sqd_id` int(11) NOT NULL auto_increment,\n"
      "  `sq_ID` int(11) NOT NULL default '0',\n"
      "  `sqd_mat_ID` int(11) NOT NULL default '0',\n"
      "  `sqd_unit_id` int(11) NOT NULL default '0',\n"
      "  `sqd_MatQuant` Double DEFAULT 0,\n"
      "  `sqd_pricechange` Double DEFAULT 0,\n"
      "  PRIMARY KEY (`sqd_id`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `select_question_mats` (\n"
      "  `sqm_id` int(11) NOT NULL auto_increment,\n"
      "  `sq_ID` int(11) NOT NULL default '0',\n"
      "  `sqm_mat_ID` int(11) NOT NULL default '0',\n"
      "  `sqm_mat_type` int(1) NOT NULL default '0',\n"
      "  PRIMARY KEY (`sqm_id`)\n"
      ") ENGINE=InnoDB;");
}
void Modifiers(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_modifiers", "varchar(255) NOT NULL default ''");
  AddColumn(u, "material_class", "Material_Class_modifier", "varchar(255) NOT NULL default ''");
}
void TableIndex(TDC_Account_update& u) { AddColumn(u, "tb", "tb_index", "int(11) NOT NULL default -1"); }
void FloorDesign(TDC_Account_update& u) { AddColumn(u, "section", "sec_desgin", "LONGBLOB DEFAULT NULL"); }
void ItemExpiry(TDC_Account_update& u) { AddColumn(u, "industry_details_making", "imd_expdate", "date DEFAULT NULL"); }
void RefOriginStore(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_ref_useorginstor", "set('Y','N') default 'Y'");
}
void ProcessType(TDC_Account_update& u) { AddColumn(u, "process_details", "prd_type", "int(1) NOT NULL default 0"); }
void DocumentUuids(TDC_Account_update& u) {
  const std::string uuid = "varchar(50) NOT NULL default ''";
  AddColumn(u, "bill", "bill_uuid", uuid);
  AddColumn(u, "acc_bonds", "bn_uuid", uuid);
  AddColumn(u, "cust_or", "or_uuid", uuid);
  AddColumn(u, "pr_offer", "pr_uuid", uuid);
}
void TransactionsLog(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `transactions_log` (\n"
      "  `trlg_id` int(11) NOT NULL auto_increment,\n"
      "  `tran_id` int(11) NOT NULL default '0',\n"
      "  `tran_uuid` varchar(50) NOT NULL default '',\n"
      "  `tran_user_id` int(11) NOT NULL default '0',\n"
      "  `tran_datetime` DATETIME DEFAULT NULL,\n"
      "  `tran_orgin` int(1) NOT NULL default '0',\n"
      "  `tran_orgin_type` int(11) NOT NULL default '0',\n"
      "  `tran_type` int(1) NOT NULL default '0',\n"
      "  PRIMARY KEY (`trlg_id`)\n"
      ") ENGINE=InnoDB;");
}
void LogUuid(TDC_Account_update& u) {
  AddColumn(u, "transactions_log", "trlg_uuid", "varchar(50) NOT NULL default ''");
}
void MatLatinName100(TDC_Account_update& u) {
  ChangeColumn(u, "material", "Material_ename", "varchar(100) NOT NULL default ''");
}
void AlternateItems(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_alternatecode", "varchar(50) NOT NULL default ''");
}
void SourceBank(TDC_Account_update& u) {
  ChangeColumn(u, "paper_note", "pnt_bankid", "INT(11) DEFAULT 0");
  AddColumn(u, "paper_note", "pnt_exporterbankid", "INT(11) DEFAULT 0");
}
void PaperNoteIndexes(TDC_Account_update& u) {
  Run(u, "Alter table paper_note add index(pn_type);");
  Run(u, "Alter table paper_note add index(pb_bnid);");
}
void DiscountBill(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_workasdiscountbill", kSwitchN);
  AddColumn(u, "bill_detail", "bd_buynewval", kDouble0);
  AddColumn(u, "bill_type", "BType_discountbilltypeid", "int(11) DEFAULT 0");
}
void DiscountPriceType(TDC_Account_update& u) {
  AddColumn(u, "mat_discount", "discount_prtype", "int(11) DEFAULT " + std::to_string(-10));
}
void DocumentIndexes(TDC_Account_update& u) {
  for (const char* sql : {"Alter table acc_moneymoves add index(MM_Acc_Id);",
                          "Alter table acc_conformity add index(con_accid);",
                          "Alter table bill add index(bill_bonds_id);", "Alter table bill add index(Client_ID);",
                          "Alter table bill add index(Bill_Type_ID);", "Alter table bill add index(Cur_Id);",
                          "Alter table bill add index(Client_AccId);"})
    Run(u, sql);
}
void MaterialSpecifications150(TDC_Account_update& u) {
  for (const char* column : {"Material_aname", "Material_ename", "Manufactured_BY", "Material_Color", "Material_Size",
                             "Material_Source", "Material_Percent", "Material_Note", "Material_Wieght"})
    ChangeColumn(u, "material", column, kText150);
}
void ExpiryDuration(TDC_Account_update& u) { AddColumn(u, "material", "mat_expdefdur", "int DEFAULT 0"); }
void ExternalRefs(TDC_Account_update& u) {
  AddColumns(u, "acc_bonds", {"bn_extref1", "bn_extref2"}, "int(11) DEFAULT 0");
}
void ModifierQuestions(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_modifiers_quest", "varchar(255) NOT NULL default ''");
  AddColumn(u, "material_class", "Material_Class_modifier_quest", "varchar(255) NOT NULL default ''");
}
void RefOriginClient(TDC_Account_update& u) {
  AddColumns(u, "bill_type", {"BType_ref_useorginclient", "BType_ref_useorginbransh"},
             "set('Y','N') NOT NULL default 'Y'");
}
void TransferNetPrice(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_tranmatnet", "set('Y','N') NOT NULL default 'N'");
}
void ChangeVat(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_changevatper", "set('Y','N') NOT NULL default 'N'");
}
void ActivityComment(TDC_Account_update& u) {
  ChangeColumn(u, "activety", "Commits", "VARCHAR(250) NOT NULL DEFAULT ''");
}
void RecycleContext(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"alter table recycle change column Context Context LONGBLOB;", "commit;"});
}
void BondStartNumber(TDC_Account_update& u) { AddColumn(u, "bond_type", "bn_startbnid", "INT(11) DEFAULT 1"); }
void PosGroupFilter(TDC_Account_update& u) {
  AddColumn(u, "pos", "pos_showtouchbygrps", kSwitchN);
  AddColumn(u, "pos", "pos_touchgrps", "varchar(250) default ''");
}
void CloseByUser(TDC_Account_update& u) {
  AddColumn(u, "tb_close", "close_userid", "int(11) NOT NULL default '0'");
  AddColumn(u, "pos_close", "close_userid", "int(11) NOT NULL default '0'");
  AddColumn(u, "tb_closecash", "tcs_Cashuserid", "int(11) NOT NULL default '0'");
}
// Bill lines take the cost centre of their bill; manufacturing items the cost account of the
// side they stand on.
void LineCostCentres(TDC_Account_update& u) {
  AddColumn(u, "bill_detail", "bd_ccid", "int(11) DEFAULT 0");
  AddColumn(u, "industry_details", "item_ccid", "int(11) DEFAULT 0");
  AddColumn(u, "industry_details_making", "item_ccid", "int(11) DEFAULT 0");
  Run(u, "Alter table bill_detail add index(bd_ccid);");
  Run(u, "Alter table industry_details add index(item_ccid);");
  Run(u, "Alter table industry_details_making add index(item_ccid);");
  Run(u, "update bill_detail inner join bill on (bill.bill_id=bill_detail.bill_id) set bd_ccid=cc_id");
  for (const char* pair : {"industry_cards inner join industry_details on (industry_cards.id=industry_details.ID_INDUSTRY)",
                           "industry_making inner join Industry_details_making on "
                           "(industry_making.id=Industry_details_making.ID_INDUSTRY)"}) {
    Run(u, std::string("update ") + pair + " set item_ccid=ID_ACCOUNT_OUT_COST where in_or_out='Y'");
    Run(u, std::string("update ") + pair + " set item_ccid=ID_ACCOUNT_IN_COST where in_or_out='N'");
  }
}
void ItemDiscount(TDC_Account_update& u) {
  AddColumn(u, "mat_discount_det", "mat_discount_val", "double default 0");
  Run(u,
      "update mat_discount_det inner join mat_discount on (mat_discount.discount_id=mat_discount_det.discount_id) "
      "set mat_discount_val=discount_value_min");
}

}  // namespace

Steps Steps331To458LaterSchema() {
  return {
      {400, "adding Vat fields4", "2012-04-08", kAuthor, &Vat4},
      {401, "adding Vat fields5", "2012-04-09", kAuthor, &Vat5},
      {402, "adding Vat fields6", "2012-04-09", kAuthor, &Vat6},
      {403, "Shift COlumn", "2012-04-17", kAuthor, &NoChange},
      {404, "Add Round To calc units", "2012-04-22", kAuthor, &UnitRounding},
      {405, "Update Reference SOurce Pirces", "2012-04-22", kAuthor, &RefSourcePrices},
      {406, "Add Stock reservation for references", "2012-04-23", kAuthor, &StockReservation},
      {407, "Add Bill Double Discount", "2012-04-26", kAuthor, &DoubleDiscount},
      {408, "Add special acc for discount2 ", "2012-04-26", kAuthor, &SecondDiscountAccount},
      {409, "Adding pos to discount def ", "2012-04-27", kAuthor, &DiscountPos},
      {410, "Adding Insurance Companies", "2012-04-28", kAuthor, &InsuranceCompanies},
      {411, "Adding Insurance 2", "2012-04-28", kAuthor, &Insurance2},
      {412, "Adding payee to paper_note", "2012-04-29", kAuthor, &Payee},
      {413, "Adding R date to Bill Type", "2012-05-07", kAuthor, &ShowRDate},
      {414, "Adding branch to account", "2012-05-10", kAuthor, &AccountBranch},
      {415, "Adding Sync bransh id", "2012-05-13", kAuthor, &SyncBranch},
      {416, "Adding Special Currency for bransh", "2012-05-14", kAuthor, &BranchCurrency},
      {417, "Adding Special Price for bransh", "2012-05-14", kAuthor, &BranchPrices},
      {418, "Adding Currency to pos discount", "2012-05-15", kAuthor, &PosDiscountCurrency},
      {419, "Adding Index To branch_matprice", "2012-05-16", kAuthor, &BranchPriceIndex},
      {420, "Adding billtype to tb section", "2012-05-19", kAuthor, &SectionBillType},
      {421, "Adding Index to acc money moves", "2012-05-20", kAuthor, &MoneyMovesIndex},
      {422, "Adding Series to acc bond", "2012-05-21", kAuthor, &BondSeries},
      {423, "Adding Indexto acc confirmity", "2012-05-21", kAuthor, &ConformityIndex},
      {424, "Adding Audit to acc bond", "2012-05-21", kAuthor, &BondAudit},
      {425, "Adding Select Question", "2012-05-26", kAuthor, &SelectQuestions},
      {426, "Adding modifiers to materials and classes", "2012-05-29", kAuthor, &Modifiers},
      {427, "Adding Desgin to Tb", "2012-05-30", kAuthor, &TableIndex},
      {428, "Adding Floor desgin to Tb sections", "2012-05-30", kAuthor, &FloorDesign},
      {429, "Adding expire date to manufacturing items", "2012-06-03", kAuthor, &ItemExpiry},
      {430, "Adding load ref storage to billtype", "2012-06-03", kAuthor, &RefOriginStore},
      {431, "Adding process type", "2012-06-04", kAuthor, &ProcessType},
      {432, "Adding guid to bill-bn,orders,proffers", "2012-06-05", kAuthor, &DocumentUuids},
      {433, "Adding editting and deleting to ptp", "2012-06-07", kAuthor, &TransactionsLog},
      {434, "Adding uuid to ptp log", "2012-06-10", kAuthor, &LogUuid},
      {435, "extend material ename to 100 char", "2012-06-10", kAuthor, &MatLatinName100},
      {436, "adding alternate items", "2012-06-18", kAuthor, &AlternateItems},
      {437, "adding Source Bank to paper note", "2012-06-23", kAuthor, &SourceBank},
      {438, "adding adding index for paper note", "2012-06-24", kAuthor, &PaperNoteIndexes},
      {439, "adding discount bill", "2012-07-01", kAuthor, &DiscountBill},
      {440, "add orice type to mat discount", "2012-07-02", kAuthor, &DiscountPriceType},
      {441, "add index to acc_money moves", "2012-07-04", kAuthor, &DocumentIndexes},
      {442, "Shift COlumn", "2012-07-05", kAuthor, &NoChange},
      {443, "extend material specifications", "2012-07-07", kAuthor, &MaterialSpecifications150},
      {444, "adding exp def dur", "2012-07-07", kAuthor, &ExpiryDuration},
      {445, "adding extral ref to acc bonds", "2012-07-11", kAuthor, &ExternalRefs},
      {447, "Adding modifers special quest", "2012-07-19", kAuthor, &ModifierQuestions},
      {449, "adding load client and bransh to ref", "2012-07-23", kAuthor, &RefOriginClient},
      {450, "trans Mat NetPrice", "2012-07-24", kAuthor, &TransferNetPrice},
      {451, "Adding ability to change vat in bills", "2012-07-31", kAuthor, &ChangeVat},
      {452, "extend commit length in activity tbl", "2012-08-03", kAuthor, &ActivityComment},
      {453, "extend Recycle context length", "2012-08-16", kAuthor, &RecycleContext},
      {454, "adding start number to bond", "2012-08-17", kAuthor, &BondStartNumber},
      {455, "adding groups filter and show to pos filter", "2012-08-28", kAuthor, &PosGroupFilter},
      {456, "adding close cash by users", "2012-09-04", kAuthor, &CloseByUser},
      {457, "adding cost center to bill details", "2012-09-05", kAuthor, &LineCostCentres},
      {458, "adding Discount for each item", "2012-09-17", kAuthor, &ItemDiscount},
  };
}

}  // namespace quenda::company_steps
