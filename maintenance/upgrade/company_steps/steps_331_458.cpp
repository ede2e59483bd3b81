// Company upgrade steps 331 to 399 that add columns, indexes and tables, and the merged list of
// the whole range. Tables are created InnoDB so that a document saves whole or not at all.
#include <algorithm>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_331_458_p.h"

namespace quenda::company_steps {
namespace {


void OrderOrigin(TDC_Account_update& u) { AddColumns(u, "cust_or", {"or_Orgin", "or_OrginId"}, kInt0); }
void UnitsIndex(TDC_Account_update& u) { Run(u, "ALTER TABLE  Units  ADD INDEX (Ut_Mat_ID);"); }
void MatBalancingIndex(TDC_Account_update& u) { Run(u, "ALTER TABLE  mat_balancing  ADD INDEX (mat_id);"); }
void MatLatinName60(TDC_Account_update& u) {
  ChangeColumn(u, "material", "Material_ename", "varchar(60) NOT NULL default ''");
}
void AccountNote(TDC_Account_update& u) { AddColumn(u, "acc_account", "acc_note", "varchar(200) default ''"); }
void BillTypeRefBills(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "btype_refbills", "varchar(250) default ''");
}
void MatCostCentre(TDC_Account_update& u) { AddColumn(u, "mat_account", "mat_cc", kInt0); }
void TempTables(TDC_Account_update& u) { AddColumn(u, "tb", "Tb_Temp", "INT(1) NOT NULL DEFAULT 0"); }
void PrinterClass(TDC_Account_update& u) {
  AddColumn(u, "res_printer", "Isclass", "set('Y','N') NOT NULL default 'Y'");
}
void OrderAmountDouble(TDC_Account_update& u) {
  ChangeColumn(u, "pr_detail", "Amount", "double NOT NULL default '0'");
  ChangeColumn(u, "or_detail", "Amount", "double NOT NULL default '0'");
}
void ManagementTable(TDC_Account_update& u) { AddColumn(u, "tb", "Tb_ismangment", "INT(1) NOT NULL DEFAULT 0"); }

// An older notes table without the Arabic text column is replaced by the current one.
void CorrectNotes(TDC_Account_update& u) {
  if (u.Connection().CheckColumnIfExists("note_ar", "tbl_notes")) return;
  Run(u, "DROP TABLE IF EXISTS tbl_notes");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `tbl_notes` (\n"
      "  `id` int(11) NOT NULL AUTO_INCREMENT,\n"
      "  `note_ar` varchar(200) DEFAULT NULL,\n"
      "  `note_en` varchar(200) DEFAULT NULL,\n"
      "  `Type_class` int(11) NOT NULL DEFAULT -1,\n"
      "  `Type_id` int(11) NOT NULL DEFAULT -1,\n"
      "  PRIMARY KEY (`id`)\n"
      ") ENGINE=InnoDB AUTO_INCREMENT=1;");
}

void BillDefaultLevel(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "DefBillPerlevel", "int(10) unsigned default '0'");
}
void CustomReports(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `cust_reports` (\n"
      "  `rep_id` INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  `rep_name` VARCHAR(200) DEFAULT NULL,\n"
      "  `rep_ename` VARCHAR(200) DEFAULT NULL,\n"
      "  `auto_params` TEXT DEFAULT NULL,\n"
      "  `rep_type` INT(11) DEFAULT NULL,\n"
      "  `MenuName` VARCHAR(200) DEFAULT NULL,\n"
      "  PRIMARY KEY (`rep_id`)\n"
      ") ENGINE=InnoDB AUTO_INCREMENT=1;");
}
void LineSpecifications(TDC_Account_update& u) {
  AddColumns(u, "bill_detail", {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"}, kInt0);
  AddColumns(u, "or_detail", {"or_colorid", "or_sizeid", "or_Sourceid", "or_percentid"}, kInt0);
  AddColumns(u, "pr_detail", {"pr_colorid", "pr_sizeid", "pr_Sourceid", "pr_percentid"}, kInt0);
  for (const char* table : {"industry_details", "industry_details_making"})
    AddColumns(u, table, {"Item_colorid", "Item_sizeid", "Item_Sourceid", "Item_percentid"}, kInt0);
}
void PosVisibleFields(TDC_Account_update& u) {
  AddColumn(u, "pos", "pos_fields", "varchar(255) NOT NULL DEFAULT " + SqlQuotedStr("11000011111100", true));
}
void BarcodeGroup(TDC_Account_update& u) { AddColumn(u, "barcode_combination", "Bc_groupid", kInt0); }
void ItemGroups(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `mat_group` (\n"
      "  `mg_ID` int(11) NOT NULL auto_increment,\n"
      "  `mg_ID_PARENT` int(11) NOT NULL default '0',\n"
      "  `mg_HasChildren` tinyint(1) default '0',\n"
      "  `mg_Code` varchar(20) NOT NULL default '',\n"
      "  `mg_Name` varchar(100) NOT NULL default '',\n"
      "  `mg_eName` varchar(100) NOT NULL default '',\n"
      "  PRIMARY KEY (`mg_ID`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `mat_group_det` (\n"
      "  `mgd_ID` int(11) NOT NULL auto_increment,\n"
      "  `mg_ID` int(11) NOT NULL default '0',\n"
      "  `mat_ID` int(11) NOT NULL default '0',\n"
      "  PRIMARY KEY (`mgd_ID`)\n"
      ") ENGINE=InnoDB;");
}
void PosConditionDiscount(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `pos_conditionDiscount` (\n"
      "  `pcd_id` int(11) NOT NULL auto_increment,\n"
      "  `mg_ID` int(11) NOT NULL default '0',\n"
      "  `mat_count` double NOT NULL default '0',\n"
      "  `discountval` double NOT NULL default '0',\n"
      "  PRIMARY KEY (`pcd_id`)\n"
      ") ENGINE=InnoDB;");
}
void BalancingSpecifications(TDC_Account_update& u) {
  AddColumns(u, "mat_balancing", {"mat_colorid", "mat_sizeid", "mat_Sourceid", "mat_percentid"}, kInt0);
}
void SignLevel(TDC_Account_update& u) { AddColumn(u, "user_sign", "sign_PreLevel", kInt0); }
void QuantityDiscount(TDC_Account_update& u) { AddColumn(u, "pos_conditiondiscount", "quan_discount", kSwitchN); }
void PaymentConditions(TDC_Account_update& u) {
  AddColumn(u, "client", "client_pc_type", kInt0);
  AddColumns(u, "client", {"client_pc_count", "client_pc_datetype"}, kInt0);
  AddColumns(u, "client", {"client_pc_disdayscount", "client_pc_disper", "client_pc_disval"}, "varchar(250) default ''");
  AddColumn(u, "bill_type", "BType_pc_enable", kSwitchN);
  AddColumns(u, "bill_type", {"BType_pc_type", "BType_pc_count", "BType_pc_datetype"}, kInt0);
  AddColumns(u, "bill_type", {"BType_pc_disdayscount", "BType_pc_disper", "BType_pc_disval"},
             "varchar(250) default ''");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `payment_conditions` (\n"
      "  `pc_id` int(11) NOT NULL auto_increment,\n"
      "  `pc_Orgin` int(11) NOT NULL default 0,\n"
      "  `pc_Orginid` int(11) NOT NULL default 0,\n"
      "  `pc_value` double NOT NULL default 0,\n"
      "  `pc_MaturityDate` date DEFAULT null,\n"
      "  `pc_CreateDate` date DEFAULT null,\n"
      "  `pc_Date` date DEFAULT null,\n"
      "  `pc_type` int(11) DEFAULT null,\n"
      "  `pc_count` int(11) DEFAULT null,\n"
      "  `pc_datetype` int(11) DEFAULT null,\n"
      "  `pc_disdayscount` varchar(250) DEFAULT null,\n"
      "  `pc_disper` varchar(250) DEFAULT null,\n"
      "  `pc_disval` varchar(250) DEFAULT null,\n"
      "  `pc_note` varchar(250) DEFAULT null,\n"
      "  `pc_stat` int(11) DEFAULT null,\n"
      "  `pc_Clientid` int(11) DEFAULT null,\n"
      "  `pc_raccid` int(11) DEFAULT null,\n"
      "  `pc_ccid` int(11) DEFAULT null,\n"
      "  `pc_per_level` int(11) DEFAULT null,\n"
      "  `pc_brid` int(11) DEFAULT null,\n"
      "  `pc_uid` int(11) DEFAULT null,\n"
      "  PRIMARY KEY (`pc_id`)\n"
      ") ENGINE=InnoDB;");
}
void BondRelations(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `Bond_relations` (\n"
      "  `br_id` int(11) NOT NULL auto_increment,\n"
      "  `br_fbn_id` int(11) NOT NULL default 0,\n"
      "  `br_sbn_id` int(11) NOT NULL default 0,\n"
      "  `br_value` double NOT NULL default 0,\n"
      "  `br_accid` int(11) DEFAULT null,\n"
      "  `br_Cur_id` int(11) DEFAULT null,\n"
      "  `br_Cur_equal` double NOT NULL default 0,\n"
      "  PRIMARY KEY (`br_id`)\n"
      ") ENGINE=InnoDB;");
}
void BondAsBillPayment(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "WorkAsbillpayment", "set('Y','N') NOT NULL default 'N'");
}
void AutoBondRelation(TDC_Account_update& u) {
  AddColumn(u, "bond_relations", "br_autorec", "set('Y','N') NOT NULL default 'N'");
}
void PaymentConditionBond(TDC_Account_update& u) {
  AddColumn(u, "payment_conditions", "pc_Cur_id", "int(11) default NULL");
  AddColumn(u, "payment_conditions", "pc_Cur_equal", "double NOT NULL default 0");
  AddColumns(u, "payment_conditions", {"pc_Bnid", "pc_accid"}, "int(11) default NULL");
}
void BarcodeUnit(TDC_Account_update& u) { AddColumn(u, "barcodetemp", "barcodeunit", kInt0); }
void ClientAccountIndex(TDC_Account_update& u) { Run(u, "ALTER TABLE  client ADD INDEX (client_acc_id);"); }
void PosSupervisor(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `pos_supervisor` (\n"
      "  `ps_id` int(11) NOT NULL auto_increment,\n"
      "  `ps_name` varchar(100) DEFAULT null,\n"
      "  `ps_ename` varchar(100) DEFAULT null,\n"
      "  `ps_pwd` varchar(100) DEFAULT null,\n"
      "  `ps_shour` time NOT NULL default '00:00:00',\n"
      "  `ps_ehour` time NOT NULL default '00:00:00',\n"
      "  `ps_vaild_dayes` varchar(7) NOT NULL default '1111111',\n"
      "  `ps_note` varchar(100) DEFAULT null,\n"
      "  PRIMARY KEY (`ps_id`)\n"
      ") ENGINE=InnoDB;");
}
void AutoUpdatePermissions(TDC_Account_update& u) {
  AddColumn(u, "user_permissions", "autoupdate_template", "set('Y','N') NOT NULL default 'N'");
}
void AccountingPeriods(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `acc_periods` (\n"
      "  `acper_id` int(11) NOT NULL auto_increment,\n"
      "  `acper_name` varchar(100) DEFAULT null,\n"
      "  `acper_ename` varchar(100) DEFAULT null,\n"
      "  `acper_sdate` date DEFAULT null,\n"
      "  `acper_esdate` date DEFAULT null,\n"
      "  PRIMARY KEY (`acper_id`)\n"
      ") ENGINE=InnoDB;");
}
void AccountingCollations(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `acc_collation` (\n"
      "  `acol_id` int(11) NOT NULL auto_increment,\n"
      "  `acol_name` varchar(100) DEFAULT null,\n"
      "  `acol_ename` varchar(100) DEFAULT null,\n"
      "  `per_level` int(11) DEFAULT 0,\n"
      "  PRIMARY KEY (`acol_id`)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `acc_collation_det` (\n"
      "  `acold_id` int(11) NOT NULL auto_increment,\n"
      "  `acold_acolid` int(11) DEFAULT null,\n"
      "  `acold_accid` int(11) DEFAULT null,\n"
      "  `acold_ccid` int(11) DEFAULT null,\n"
      "  `acold_brid` int(11) DEFAULT null,\n"
      "  `acold_curid` int(11) DEFAULT null,\n"
      "  `acold_acperid` int(11) DEFAULT null,\n"
      "  `acold_val` Double DEFAULT null,\n"
      "  PRIMARY KEY (`acold_id`)\n"
      ") ENGINE=InnoDB;");
}
void TemplatePosPermissions(TDC_Account_update& u) {
  AddColumn(u, "user_pertemplate", "pos_permissions",
            "VARCHAR(100) NOT NULL DEFAULT '" + std::string(27, '1') + "'");
}
void CollationValues(TDC_Account_update& u) {
  DropColumn(u, "acc_collation_det", "acold_val");
  AddColumns(u, "acc_collation_det", {"acold_Mval", "acold_Dval"}, "Double DEFAULT 0");
  AddColumn(u, "acc_collation_det", "acold_note", "varchar(255)");
}
void RefShow(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_ref_show", kSwitchN); }
void BondTypeAutoIncrement(TDC_Account_update& u) {
  ChangeColumn(u, "bond_type", "bn_typeid", "int(11) NOT NULL AUTO_INCREMENT");
}
void EnforceRef(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_enforce_ref_use", kSwitchN); }
void BillNumberingTypes(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "btype_billnumberingtype", "varchar(250) default ''");
}
void PosTouch(TDC_Account_update& u) {
  AddColumn(u, "pos", "pos_showtouch", kSwitchN);
  AddColumns(u, "pos", {"pos_touchmat", "pos_touchclasses"}, "varchar(250) default ''");
}
void CloseDateTimes(TDC_Account_update& u) {
  for (const char* table : {"tb_close", "pos_close"})
    AddColumns(u, table, {"close_frmdatetime", "close_todatetime"}, "datetime default NULL");
}
void OrderDefaultStore(TDC_Account_update& u) { AddColumn(u, "or_type", "or_defstorid", kInt0); }
void OrderAlerts(TDC_Account_update& u) { AddColumns(u, "or_type", {"or_alertnegmat", "or_prevnegmat"}, kSwitchN); }
void ManufacturingCostCentre(TDC_Account_update& u) {
  AddColumn(u, "industry_account", "cc_id", kInt0);
  AddColumn(u, "industry_account_making", "cc_id", kInt0);
}
void SonsCostCentre(TDC_Account_update& u) { AddColumn(u, "acc_sons", "acc_ccid", kInt0); }
void DefaultCurrencies(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "bt_defcurid", kInt0);
  AddColumn(u, "or_type", "or_defcurid", kInt0);
  AddColumn(u, "paper_notetype", "pnt_defcurid", kInt0);
  AddColumn(u, "bond_type", "bn_defcurid", kInt0);
}
void ClassAccounts(TDC_Account_update& u) {
  AddColumn(u, "mat_account", "recordtype", "INT(1) NOT NULL DEFAULT 0");
  DropColumn(u, "mat_account", "mat_proc");
}
void BalancingTotalCost(TDC_Account_update& u) { AddColumn(u, "mat_balancing", "mat_totalcost", "double DEFAULT 0"); }
void BillTypeAverage(TDC_Account_update& u) {
  Run(u, "update bill_type set effect_avg='Y' where (BType_Has_Bond=1) and (BType_iO!=0) ");
}
void BranchSync(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_enablesync", "set('Y','N') default 'Y'"); }
void BillStatus(TDC_Account_update& u) { AddColumn(u, "bill", "bill_status", "INT(1) NOT NULL DEFAULT 0"); }
void HideClosedRefBills(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "btype_hiderefclosedbills", "set('Y','N') NOT NULL default 'Y'");
  ModifyColumn(u, "bill_type", "BType_checkref", "set('Y','N') NOT NULL default 'Y'");
  Run(u, "update bill_type set BType_checkref='Y' ");
}
void CurrencyRounding(TDC_Account_update& u) { AddColumn(u, "currency", "cur_defroundval", "double DEFAULT 0"); }
void BillLineIndexes(TDC_Account_update& u) {
  Run(u, "Alter table bill_detail add index(process_material_id);Alter table bill_detail add index(unit_id);");
}
void LongerLineNote(TDC_Account_update& u) {
  ChangeColumn(u, "bill_detail", "Acc_Notes", "VARCHAR(255) NOT NULL DEFAULT ''");
}
void BondDefaultLevel(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "bn_DefPerlevel", "int(3) unsigned default '0'");
}
void BillTypeConditions(TDC_Account_update& u) {
  AddColumns(u, "bill_type", {"BType_enforce_client", "BType_enforce_del"}, kSwitchN);
}
void OptionsIndex(TDC_Account_update& u) { Run(u, "Alter table a_options add index(OP_Var);"); }
void Vat1(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_vatper", "Double DEFAULT 0");
  AddColumn(u, "bill_type", "BType_vat_Acc", kInt0);
}
void Vat2(TDC_Account_update& u) {
  AddColumns(u, "bill_detail", {"bd_vatper", "bd_vatval"}, "Double DEFAULT 0");
  AddColumn(u, "bill", "bill_vatval", "Double DEFAULT 0");
  AddColumns(u, "bill_type", {"btype_usevat", "btype_usettc"}, kSwitchN);
}
void Vat3(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "btype_showvatstat", kSwitchN);
  AddColumn(u, "bill", "bill_vatstat", "INT(2) NOT NULL DEFAULT 0");
}

}  // namespace

Steps Steps331To458Schema() {
  return {
      {331, "adding origin to orders", "2011-08-12", kAuthor, &OrderOrigin},
      {332, "adding indexing to table units", "2011-08-13", kAuthor, &UnitsIndex},
      {333, "adding indexing to table mat balancing", "2011-08-15", kAuthor, &MatBalancingIndex},
      {334, "expanding mat latin name", "2011-08-17", kAuthor, &MatLatinName60},
      {335, "adding note to account", "2011-08-22", kAuthor, &AccountNote},
      {336, "adding refrence bills to bill type ", "2011-08-24", kAuthor, &BillTypeRefBills},
      {337, "adding cc to every mat", "2011-08-29", kAuthor, &MatCostCentre},
      {338, "adding temp tables", "2011-09-04", kAuthor, &TempTables},
      {339, "adding Mat to res printers", "2011-09-07", kAuthor, &PrinterClass},
      {340, "change order amount column to double", "2011-09-10", kAuthor, &OrderAmountDouble},
      {341, "adding mangment table", "2011-09-14", kAuthor, &ManagementTable},
      {342, "correct tbl note", "2011-10-01", kAuthor, &CorrectNotes},
      {343, "adding bill default pre_level", "2011-10-02", kAuthor, &BillDefaultLevel},
      {344, "adding Custom Reports", "2011-10-16", kAuthor, &CustomReports},
      {345, "Adding Mat Specification to bill details", "2011-10-23", kAuthor, &LineSpecifications},
      {346, "Adding column Visible to pos", "2011-10-25", kAuthor, &PosVisibleFields},
      {348, "Adding barcode Print field", "2011-10-26", kAuthor, &BarcodeGroup},
      {349, "Adding Item Groups", "2011-10-27", kAuthor, &ItemGroups},
      {350, "Adding Pos condition discount", "2011-10-28", kAuthor, &PosConditionDiscount},
      {351, "Adding Mat specification to Matbalancing", "2011-10-28", kAuthor, &BalancingSpecifications},
      {352, "Adding PreLevel to user_sign", "2011-11-29", kAuthor, &SignLevel},
      {353, "Adding amont discount pos_conditiondiscount", "2011-11-29", kAuthor, &QuantityDiscount},
      {354, "Adding Payment Conditions", "2011-12-04", kAuthor, &PaymentConditions},
      {355, "Adding Bond Relations", "2011-12-08", kAuthor, &BondRelations},
      {356, "Adding Bill payment type to bond", "2011-12-12", kAuthor, &BondAsBillPayment},
      {357, "Adding Auto bond realtion system", "2011-12-13", kAuthor, &AutoBondRelation},
      {358, "Adding Bond id to payment conditions ", "2011-12-13", kAuthor, &PaymentConditionBond},
      {359, "Adding group by unit to barcode ", "2011-12-17", kAuthor, &BarcodeUnit},
      {360, "Adding index to client_acci_id ", "2011-12-18", kAuthor, &ClientAccountIndex},
      {362, "Adding pos supervisor ", "2011-12-24", kAuthor, &PosSupervisor},
      {365, "Auto update user permisssion from template", "2011-12-26", kAuthor, &AutoUpdatePermissions},
      {366, "Adding Acountting periods", "2011-12-28", kAuthor, &AccountingPeriods},
      {367, "Adding Acountting collations", "2011-12-29", kAuthor, &AccountingCollations},
      {368, "Adding pos permissions to template", "2011-12-31", kAuthor, &TemplatePosPermissions},
      {369, "change option work localy if disconnected to account_m", "2012-1-03", kAuthor, &NoChange},
      {370, "update Collation", "2012-1-07", kAuthor, &CollationValues},
      {371, "Adding ref show to bill type", "2012-1-08", kAuthor, &RefShow},
      {372, "set bond type id as auto increment", "2012-1-13", kAuthor, &BondTypeAutoIncrement},
      {373, "Enforce use of Ref", "2012-1-16", kAuthor, &EnforceRef},
      {374, "adding bill numbering types", "2012-1-16", kAuthor, &BillNumberingTypes},
      {375, "Adding touch option to pos", "2012-1-26", kAuthor, &PosTouch},
      {376, "Adding date time close to cash close", "2012-1-27", kAuthor, &CloseDateTimes},
      {377, "Adding Default storage to order", "2012-2-05", kAuthor, &OrderDefaultStore},
      {378, "Adding Alert to Res orders", "2012-2-06", kAuthor, &OrderAlerts},
      {380, "Adding Cost Center to manufacturing accounts", "2012-2-07", kAuthor, &ManufacturingCostCentre},
      {381, "Adding Cc to acc_sons", "2012-2-07", kAuthor, &SonsCostCentre},
      {382, "Adding Default Currency to bills,bonds,pn,orders", "2012-2-07", kAuthor, &DefaultCurrencies},
      {383, "Adding Adding Accounts to Classes", "2012-2-07", kAuthor, &ClassAccounts},
      {384, "fixing client statment ddefault column", "2012-2-15", kAuthor, &NoChange},
      {385, "Adding total cost to material balancing", "2012-2-16", kAuthor, &BalancingTotalCost},
      {386, "Adding special update to make billtype effect avg", "2012-2-21", kAuthor, &BillTypeAverage},
      {387, "adding enabel sync option to each branch", "2012-2-24", kAuthor, &BranchSync},
      {389, "adding bill_stat to bill tbl", "2012-2-29", kAuthor, &BillStatus},
      {390, "Hide refrence closed bills", "2012-2-29", kAuthor, &HideClosedRefBills},
      {391, "Adding Default cur part to round", "2012-03-06", kAuthor, &CurrencyRounding},
      {392, "Adding Index to bill details", "2012-03-26", kAuthor, &BillLineIndexes},
      {393, "Extend note in bill details", "2012-03-27", kAuthor, &LongerLineNote},
      {394, "adding default bond prelevel", "2012-03-29", kAuthor, &BondDefaultLevel},
      {395, "adding conditions to bill type", "2012-03-29", kAuthor, &BillTypeConditions},
      {396, "adding index to a_optins", "2012-03-30", kAuthor, &OptionsIndex},
      {397, "adding Vat fields", "2012-04-03", kAuthor, &Vat1},
      {398, "adding Vat fields2", "2012-04-03", kAuthor, &Vat2},
      {399, "adding Vat fields3", "2012-04-07", kAuthor, &Vat3},
  };
}

Steps Steps331To458() {
  Steps steps = Steps331To458Schema();
  for (Steps part : {Steps331To458LaterSchema(), Steps331To458Conversions()})
    steps.insert(steps.end(), part.begin(), part.end());
  std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  return steps;
}

}  // namespace quenda::company_steps
