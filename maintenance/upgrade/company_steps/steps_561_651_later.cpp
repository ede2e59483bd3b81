// Company upgrade steps 599 to 651.
#include <charconv>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/steps_561_651_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

namespace {

using namespace range561;


void AddSwitch(TDC_Account_update& u, const std::string& table, const std::string& column, char def) {
  AddColumn(u, table, column, std::string("set('Y','N') default '") + def + "'");
}

void Step599(TDC_Account_update& u) { AddSwitch(u, "bill_type", "BType_refmultiref", 'N'); }

void Step600(TDC_Account_update& u) { AddSwitch(u, "bill_type", "BType_askforpayment", 'N'); }

void Step601(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "allowedamount", "DOUBLE NOT NULL DEFAULT 0");
}

void Step602(TDC_Account_update& u) { ModifyColumn(u, "bill", "bill_tid", "INT(11) DEFAULT 0"); }

void Step603(TDC_Account_update& u) { AddColumn(u, "pos", "pos_cur_id", "INT(11) DEFAULT 0"); }

void Step604(TDC_Account_update& u) { AddColumn(u, "industry_making", "MAKING_Client_id", "INT(11) DEFAULT 0"); }

void Step605(TDC_Account_update& u) {
  ModifyColumn(u, "material", "Material_Min", "Double DEFAULT NULL");
  ModifyColumn(u, "material", "Material_Max", "Double DEFAULT NULL");
}

// The activity-log settings move from three company options into a table of their own.
void Step606(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `activetylog_option` (",
                                  "  `activetylog_id` int(11) NOT NULL AUTO_INCREMENT,",
                                  "  `activetylog_Props1` VARCHAR(355) NOT NULL DEFAULT '',",
                                  "  `activetylog_Props2` VARCHAR(355) NOT NULL DEFAULT '',",
                                  "  `activetylog_Props3` VARCHAR(355) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (`activetylog_id`)", ") ENGINE=InnoDB;"});
  const std::vector<std::string> keys = {"ActiveyProps1", "ActiveyProps2", "ActiveyProps3"};
  std::string values;
  for (const std::string& key : keys) values += (values.empty() ? "" : ",") + SqlQuotedStr(Option(u, key, ""));
  // The options stay unless their copy was written.
  if (!Run(u, "insert into activetylog_option values (null," + values + " );")) return;
  for (const std::string& key : keys) Run(u, "delete from a_options where OP_Var=" + SqlQuotedStr(key));
}

void Step607(TDC_Account_update& u) {
  Run(u,
      std::vector<std::string>{
          "CREATE TABLE IF NOT EXISTS `bill_addmmdetails` (", "  `bamm_id` int(11) NOT NULL AUTO_INCREMENT,",
          "  `bamm_bill_id` INT(11) UNSIGNED NOT NULL DEFAULT 0,",
          "  `bamm_acc_id` INT(11) UNSIGNED NOT NULL DEFAULT 0,", "  `bamm_cc_id` INT(11) UNSIGNED NOT NULL DEFAULT 0,",
          "  `bamm_val` DOUBLE NOT NULL DEFAULT 0,", "  `bamm_effect_cost` SET('Y', 'N') NOT NULL DEFAULT 'Y',",
          "  `bamm_date` DATE NOT NULL DEFAULT '0000-00-00',", "  `bamm_racc_id` INT(11) UNSIGNED NOT NULL DEFAULT 0,",
          "  `bamm_cur_id` INT(11) UNSIGNED NOT NULL DEFAULT 0,", "  `bamm_cur_Equal` DOUBLE DEFAULT 1,",
          "  `bamm_note` VARCHAR(250) NOT NULL DEFAULT '',", "  PRIMARY KEY (`bamm_id`)", ") ENGINE=InnoDB;"});
}

void Step608(TDC_Account_update& u) { AddColumn(u, "mat_account", "mat_acc_vat", "INT(11) NOT NULL DEFAULT 0"); }

void Step611(TDC_Account_update& u) {
  AddColumn(u, "assets", "asset_vat_val", "FLOAT UNSIGNED DEFAULT 0");
  AddColumn(u, "assets", "assetout_vat_val", "FLOAT UNSIGNED DEFAULT 0");
}

void Step612(TDC_Account_update& u) {
  ModifyColumn(u, "activety", "Notes", "LONGTEXT DEFAULT NULL");
  ModifyColumn(u, "activety", "Notes2", "LONGTEXT DEFAULT NULL");
  ModifyColumn(u, "assets", "Ass_Detail", "LONGTEXT DEFAULT NULL");
  ModifyColumn(u, "calcut", "CalcUt_Equation", "TEXT DEFAULT NULL");
  ModifyColumn(u, "recycle", "Title2", "TEXT DEFAULT NULL");
  ModifyColumn(u, "recycle", "Context", "LONGTEXT DEFAULT NULL");
}

void Step613(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "pnt_bnforwardtypeid", "int(11) default 0");
  Run(u, "update paper_notetype set pnt_bnforwardtypeid=pnt_bntypeid");
}

void Step614(TDC_Account_update& u) { AddColumn(u, "tbl_pockets", "OrderDev", "VARCHAR (1) NOT NULL DEFAULT ''"); }

// The old line addition is spread over the line's quantity in its unit and added to the price.
// Lines without a quantity keep their price (the division would make it NULL, stored as 0),
// and the addition is dropped only when the fold was accepted.
void Step615(TDC_Account_update& u) {
  for (const std::string table : {"bill_detail", "pr_detail", "or_detail"}) {
    if (!u.Connection().CheckColumnIfExists("add_Total", table)) continue;
    if (Run(u, "update " + table + " inner join units on (units.ut_id=" + table + ".Unit_ID) " +
                   "set Price=round(Price+(add_Total/(Amount/Ut_Equal)),10) where add_Total<>0" +
                   " and Amount<>0 and Ut_Equal<>0"))
      DropColumn(u, table, "add_Total");
  }
}

const char* const kUnitPrices[] = {"Ut_Sell_Price", "Ut_BuyPrice",  "Ut_HG_Price",
                                   "Ut_G_Price",    "Ut_Dis_Price", "Ut_Exp_Price"};

int IntOr(const std::string& text, int def) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : def;
}

void Step616(TDC_Account_update& u) {
  for (const char* column : kUnitPrices) ModifyColumn(u, "units", column, "DOUBLE UNSIGNED DEFAULT 0");
  const std::string digits =
      Str(IntOr(TDC_Options::GetOption_Account("comma_price", "2", u.Connection(), "branch_a_options"), 2) + 2);
  std::vector<std::string> update;
  for (const char* column : kUnitPrices)
    update.push_back(std::string(update.empty() ? "update units set " : ", ") + column + "=round(" + column + "," +
                     digits + ")");
  Run(u, update);
}

void Step619(TDC_Account_update& u) { AddColumn(u, "currency", "FracsInUnit", "int(11) default 0"); }

void Step621(TDC_Account_update& u) {
  DropColumn(u, "bond_type", "Bntype_autoeffectaccs");
  DropColumn(u, "acc_bonds", "bn_effectaccs");
  AddSwitch(u, "bond_type", "Bntype_autopost", 'Y');
  AddSwitch(u, "acc_bonds", "bn_isposted", 'Y');
}

void Step622(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{
             "CREATE TABLE IF NOT EXISTS `pos_voucherdiscount` (", "  `pvhr_id` INT(11) NOT NULL AUTO_INCREMENT,",
             "  `pvhr_FromVal` DOUBLE NOT NULL DEFAULT 0,", "  `pvhr_ToVal` DOUBLE NOT NULL DEFAULT 0,",
             "  `pvhr_per` DOUBLE NOT NULL DEFAULT 0,", "  `pvhr_val` DOUBLE NOT NULL DEFAULT 0,",
             "  `pvhr_curid` INT(11) DEFAULT 1,", "  PRIMARY KEY (`pvhr_id`)", ") ENGINE=InnoDB;"});
}

void Step624(TDC_Account_update& u) {
  for (const char* column :
       {"pos_return_voucher_acc", "pos_return_voucher_type", "pos_discount_voucher_acc", "pos_discount_voucher_type"})
    AddColumn(u, "pos", column, "INT(11) NOT NULL DEFAULT 0");
}

void Step626(TDC_Account_update& u) { AddSwitch(u, "bill_type", "BType_refmanualclose", 'N'); }

void AddPermissionColumns(TDC_Account_update& u, const std::vector<std::string>& columns) {
  for (const char* table : {"user_permissions", "user_pertemplate"})
    for (const std::string& column : columns) AddColumn(u, table, column, "LONGTEXT");
}

void Step628(TDC_Account_update& u) {
  AddPermissionColumns(u, {"Perm_BranchCard", "Perm_AccCard", "Perm_CcCard", "Perm_ClassCard"});
}

void Step629(TDC_Account_update& u) { AddPermissionColumns(u, {"Perm_StorCard"}); }

void Step630(TDC_Account_update& u) {
  if (HasNamedIndex(u, "mat_balancing", "mat_bill_type_id")) Run(u, "DROP INDEX mat_bill_type_id ON mat_balancing ;");
}

void Step631(TDC_Account_update& u) {
  if (u.Connection().Add_Column("mat_winper", "mat_reprice_det", "Double NOT NULL DEFAULT 0"))
    Run(u, "update mat_reprice_det set mat_winper=ifnull(((mat_final-mat_add-mat_price)*100)/mat_price,0)");
}

void Step632(TDC_Account_update& u) {
  for (const char* column : {"pn_FPOnly", "pn_DueDate", "pn_CO"}) AddSwitch(u, "paper_note", column, 'N');
}

void Step633(TDC_Account_update& u) { AddSwitch(u, "bill_type", "BType_UseDefCalcUt", 'Y'); }

void Step635(TDC_Account_update& u) {
  SaveOption(u, "enablesecdes", "1");
  SaveOption(u, "destbwidth", "75");
  SaveOption(u, "destbheight", "75");
}

void Step636(TDC_Account_update& u) {
  SaveOption(u, "ffmcellwidth", "90");
  SaveOption(u, "ffcellhieght", "60");
}

void Step637(TDC_Account_update& u) {
  Run(u, "update a_options set OP_Value=replace(OP_Value,'quendabalance','%balance%') where OP_Var='Smstxt'");
}

void Step638(TDC_Account_update& u) {
  AddColumn(u, "branch_matprice", "brp_uuid", "varchar(50) NOT NULL default ''");
  Run(u, "update branch_matprice set brp_uuid=UUID()");
}

void Step639(TDC_Account_update& u) { AddColumn(u, "client", "Client_cc_id", "int(11) NOT NULL DEFAULT 0"); }

void Step640(TDC_Account_update& u) {
  if (u.Connection().Get_Column_length("Material_Note", "material") < 250)
    ModifyColumn(u, "material", "Material_Note", "VARCHAR(450) NOT NULL DEFAULT ''");
}

// Deletes, for every origin held by several payment conditions, the one with the lowest id.
void Step641(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{
             "drop table   IF  EXISTS  MatLast_TEMP  ;",
             "CREATE Temporary TABLE  IF NOT EXISTS MatLast_TEMP  ENGINE = MEMORY  AS (",
             "select count(*) as x,cast(SUBSTRING_INDEX(group_concat(pc_id order by pc_id),',',1) as DECIMAL(40)) as b",
             "from", "payment_conditions", "group by pc_orginid,pc_orgin", "having x>1", ");",
             "delete from  payment_conditions where pc_id in", "(select b from MatLast_TEMP)"});
}

void Step642(TDC_Account_update& u) { AddColumn(u, "required_mat", "rm_user_id", "int(11) NOT NULL DEFAULT 1"); }

void Step644(TDC_Account_update& u) {
  AddColumn(u, "add_tb", "tb_opendt", "DATETIME DEFAULT null");
  AddColumn(u, "add_tb", "tb_Closedt", "DATETIME DEFAULT null");
}

void Step645(TDC_Account_update& u) { AddSwitch(u, "bill_type", "BType_RefloadServiceItems", 'Y'); }

void Step646(TDC_Account_update& u) { AddColumn(u, "mat_sec_det", "Mat_type", "int(1) default 1"); }

void Step647(TDC_Account_update& u) {
  AddNamedIndex(u, "material", "UK_Material_code", "Material_code");
  AddNamedIndex(u, "acc_account", "UK_Acc_Code", "Acc_Code");
}

void Step648(TDC_Account_update& u) {
  if (!u.Connection().CheckColumnIfExists("Bill_Id", "client_points")) return;
  DropColumn(u, "client_points", "IS_process");
  u.Connection().alter_Column("Bill_Id", "client_points",
                              "ALTER TABLE client_points CHANGE  Bill_Id cp_origin_id int(11) default 0 ");
  AddColumn(u, "client_points", "cp_origin", "int(11) default 0");
}

void Step649(TDC_Account_update& u) {
  if (!u.Connection().CheckColumnIfExists("banks_Cur_id", "banks")) {
    AddColumn(u, "banks", "banks_Cur_id", "int(11) default 0");
    Run(u,
        "update banks inner join acc_account on (acc_account.acc_id=banks.bank_accid) "
        "set banks_Cur_id=acc_account.Cur_Id ;");
  }
  AddColumn(u, "banks", "banks_Group_id", "int(11) default 0");
  AddColumn(u, "banks", "Bank_facilities_limit", "Double DEFAULT 0");
  AddColumn(u, "banks", "bank_IBAN", "varchar(100) default ''");
  for (const char* column : {"client_bank", "client_bankAccNum", "client_bankIBAN"})
    AddColumn(u, "client", column, "varchar(100) default ''");
  AddColumn(u, "client", "client_bankNote", "varchar(255) default ''");
  Run(u,
      std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `bank_group` (", "  `ID` int(11) NOT NULL AUTO_INCREMENT,",
                               "  `ID_PARENT` int(11) NOT NULL DEFAULT 0,", "  `Group_Code` varchar(20) DEFAULT '',",
                               "  `Group_Name` varchar(100) DEFAULT '',", "  PRIMARY KEY (`ID`)", ") ENGINE=InnoDB;"});
}

void Step650(TDC_Account_update& u) {
  AddColumn(u, "acc_account", "acc_domain", "varchar(255) default ''");
  u.UpdateStoredProcedures(true);
  AddNamedIndex(u, "acc_account", "UK_Acc_domain", "acc_domain");
}

}  // namespace

namespace range561 {

Steps Steps599To651() {
  return {
      {599, "Adding multi Ref to Bill", "2014-3-11", kAuthor, &Step599},
      {600, "ask for payment in bills", "2014-3-13", kAuthor, &Step600},
      {601, "Add Limit For Pos Discounts", "2014-3-13", kAuthor, &Step601},
      {602, "Renumbering bills", "2014-3-19", kAuthor, &Step602},
      {603, "Adding Cur to pos", "2014-4-1", kAuthor, &Step603},
      {604, "Adding Client to Industry", "2014-4-3", kAuthor, &Step604},
      {605, "expanding material min and max", "2014-4-4", kAuthor, &Step605},
      {606, "siplit activity options", "2014-4-14", kAuthor, &Step606},
      {607, "Adding discount table to non bond bills", "2014-4-14", kAuthor, &Step607},
      {608, "Adding special vat acc to items", "2014-4-21", kAuthor, &Step608},
      {609, "Adding Client Group To instalmment report", "2014-4-30", kAuthor, &Unchanged},
      {610, "Adding Count to sales report", "2014-5-05", kAuthor, &Unchanged},
      {611, "adding vat to assets", "2014-5-08", kAuthor, &Step611},
      {612, "Finxing Blobs", "2014-5-25", kAuthor, &Step612},
      {613, "Adding Forwarding bond type to PN", "2014-5-28", kAuthor, &Step613},
      {614, "Adding order Dec", "2014-6-09", kAuthor, &Step614},
      {615, "Remove Add_total", "2014-6-16", kAuthor, &Step615},
      {616, "Remove Add_total", "2014-6-22", kAuthor, &Step616},
      {617, "Change findbill to mg", "2014-6-26", kAuthor, &Unchanged},
      {618, "Add Col To Bill Cols", "2014-6-27", kAuthor, &Unchanged},
      {619, "Adding Fraction In Units", "2014-7-09", kAuthor, &Step619},
      {620, "Adding AccTransfer to Bonds", "2014-7-12", kAuthor, &Unchanged},
      {621, "Change Post names", "2014-7-20", kAuthor, &Step621},
      {622, "Adding Vouchers To Pos", "2014-7-21", kAuthor, &Step622},
      {623, "Change Pn Search", "2014-7-25", kAuthor, &Unchanged},
      {624, "Adding Special types For Vouchers", "2014-7-26", kAuthor, &Step624},
      {625, "Adding nets to Salles Report", "2014-8-17", kAuthor, &Unchanged},
      {626, "Adding ref manual Close", "2014-8-20", kAuthor, &Step626},
      {627, "Adding mat Sepcification to ref report", "2014-8-24", kAuthor, &Unchanged},
      {628, "Adding Advanced Permission", "2014-8-30", kAuthor, &Step628},
      {629, "Adding Advanced Stor Permission", "2014-9-01", kAuthor, &Step629},
      {630, "Delete mat_bill_type_id Index", "2014-9-07", kAuthor, &Step630},
      {631, "update Matreprice", "2014-9-13", kAuthor, &Step631},
      {632, "update Paper Note", "2014-9-16", kAuthor, &Step632},
      {633, "adding option to use default mat cal ut", "2014-9-21", kAuthor, &Step633},
      {634, "adding Branch To MM,AT", "2014-9-27", kAuthor, &Unchanged},
      {635, "Change table desgin", "2014-10-9", kAuthor, &Step635},
      {636, "Change table desgin", "2014-10-15", kAuthor, &Step636},
      {637, "Updating SMS", "2014-10-16", kAuthor, &Step637},
      {638, "Adding branch prices to ptp", "2014-10-22", kAuthor, &Step638},
      {639, "Adding cc to client", "2014-10-22", kAuthor, &Step639},
      {640, "Extend Notes in material card", "2014-10-25", kAuthor, &Step640},
      {641, "remove duplication from payment conditions", "2014-10-26", kAuthor, &Step641},
      {642, "Adding user to Required Mats", "2014-10-26", kAuthor, &Step642},
      {643, "Adding net Cost to bill", "2014-11-02", kAuthor, &Unchanged},
      {644, "Adding tb open and close date time", "2014-11-04", kAuthor, &Step644},
      {645, "Adding Load Process Consumed To Ref", "2014-11-15", kAuthor, &Step645},
      {646, "Adding Class To mat Sec", "2014-11-18", kAuthor, &Step646},
      {647, "Adding Class To mat Sec", "2014-11-18", kAuthor, &Step647},
      {648, "Adjust Clients point System", "2014-11-22", kAuthor, &Step648},
      {649, "develop Bank Syatem", "2014-11-23", kAuthor, &Step649},
      {650, "Adding Acc Domain", "2014-11-25", kAuthor, &Step650},
      {651, "Adding Sync Card", "2014-11-27", kAuthor, &Step651},
  };
}

}  // namespace range561

}  // namespace quenda::company_steps
