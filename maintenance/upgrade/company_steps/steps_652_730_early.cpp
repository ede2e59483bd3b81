// Company upgrade steps 652 to 688: currency bulletin, dashboard, internal mail, stock balances
// by item and place, and the one-off data fixes of that period.
#include "common/datetime.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/transaction.h"
#include "maintenance/upgrade/company_steps/steps_652_730_p.h"

namespace quenda::company_steps {
namespace {

void WidenTo500(TDC_Account_update& u, const std::string& table, const std::string& column) {
  Tconnection& c = u.Connection();
  if (c.Get_Column_length(column, table) < 500)
    c.alter_Column(column, table,
                   "ALTER TABLE " + table + " MODIFY COLUMN  " + column + " varchar(500) NOT NULL default '' ");
}

void Step652(TDC_Account_update& u) {
  WidenTo500(u, "material", "mat_modifiers");
  WidenTo500(u, "material_class", "Material_Class_modifier");
}

void Step653(TDC_Account_update& u) {
  if (AddColumn(u, "attachments", "att_uuid", "varchar(50) NOT NULL default ''"))
    Run(u, "update attachments set att_uuid=UUID()");
}

void Step654(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `Currency_Bulletin` (",
                                  "  `cb_id` int(11) NOT NULL auto_increment,",
                                  "  `cb_curId` int(11) NOT NULL DEFAULT 0,",
                                  "  `cb_CurEqaul` double NOT NULL DEFAULT 0,",
                                  "  `cb_Sdate` Date DEFAULT NULL,",
                                  "  `cb_Edate` Date DEFAULT NULL,",
                                  "  PRIMARY KEY (`cb_id`)",
                                  ") ENGINE=InnoDB ;"});
  Tconnection& c = u.Connection();
  const int64_t currencies = c.RunSelect("select count(distinct(Cur_id)) FROM currency", 0).ToInt64();
  const int64_t bulletins = c.RunSelect("select count(distinct(cb_curId)) FROM Currency_Bulletin", 0).ToInt64();
  if (currencies != bulletins)
    Run(u, "insert into Currency_Bulletin(cb_curId,cb_CurEqaul)   select Cur_id,Cur_Equal from currency where cur_id>1");
}

void Step656(TDC_Account_update& u) {
  Run(u,
      "update  `shortcuts` set ShortCut_ParamStr= concat('DynamicPos_',right(ShortCut_ParamStr,CHAR_LENGTH("
      "ShortCut_ParamStr)-3)) where left(ShortCut_ParamStr,3)='pos' and left(ShortCut_ParamStr,11)!='DynamicPos_'");
  Run(u,
      "update  `shortcuts` set ShortCut_ParamStr= concat('ExternalDll_',ShortCut_ParamStr) where "
      "Locate('DLL',ShortCut_ParamStr)>1 and left(ShortCut_ParamStr,12) !='ExternalDll_';");
}

void Step657(TDC_Account_update& u) {
  for (int control : {110, 122})
    Run(u, "update  user_options set CONTROL_VALUE='0' where CONTROL_ID=" + std::to_string(control));
}

void Step658(TDC_Account_update& u) {
  SaveOption(u, "quendaversion", "1.0.0.0");
  const TDateTime today = Today();
  const TDateTime start = SqlStrToDate(Option(u, "accSyear", SqlDateStr(today, false)), today);
  SaveOption(u, "bdate", SqlDateStr(start, false));
}

void Step659(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_enforce_Sotr", "set('Y','N') default 'N'"); }
void Step662(TDC_Account_update& u) { AddColumn(u, "bill_detail", "bd_delvtostor", "int(11) DEFAULT 0"); }
void Step670(TDC_Account_update& u) { AddColumn(u, "sync", "sync_Brid", "int(11) DEFAULT 0"); }
void Step671(TDC_Account_update& u) { AddColumn(u, "mat_balancing", "mat_zerocostamount", "double DEFAULT 0"); }

void Step672(TDC_Account_update& u) {
  AddColumn(u, "attachments", "att_extref1", "int(11) DEFAULT 0");
  AddColumn(u, "attachments", "att_extref2", "int(11) DEFAULT 0");
}

void Step673(TDC_Account_update& u) {
  u.UpdateStoredProcedures(true);
  Run(u, "call acc_ReBuildAccDomain(0)");
}

// Per group of item and place: in and out totals signed by return bills, and the average cost
// of the bill types that count for it.
std::string MatLastSelect(bool separate_store_cost) {
  const std::string sign = "if(WorkasResturn='Y',-1,1)";
  const std::string in_row = "((mat_amount>0 and WorkasResturn='N') or (mat_amount<0 and WorkasResturn='Y'))";
  const std::string out_row = "((mat_amount<0 and WorkasResturn='N') or (mat_amount>0 and WorkasResturn='Y'))";
  auto sum_of = [&](const std::string& when, const std::string& column, const std::string& as) {
    return "sum(if(" + when + "," + sign + "*abs(" + column + "),0)) as " + as;
  };
  const std::string cost_value =
      "case BType_iO when 1 then if(WorkasResturn='N',mat_totalprice,mat_totalcost)"
      " when -1 then if(WorkasResturn='N',mat_totalcost,mat_totalprice) when 0 then " +
      std::string(separate_store_cost ? "mat_totalcost" : "NULL") + " end";
  // A zero quantity gives no average (NULL) on every server instead of a division error.
  return "select mat_id,storage_id,mat_col,mat_colorid,mat_sizeid,mat_Sourceid,mat_percentid,matbal_sn,"
         "\n" + sum_of(in_row, "mat_amount", "mat_inamount") + ",\n" + sum_of(out_row, "mat_amount", "mat_outamount") +
         ",\n" + sum_of(in_row, "mat_totalprice", "mat_intotalprice") + ",\n" +
         sum_of(out_row, "mat_totalprice", "mat_outtotalprice") + ",\nsum(" + sign +
         "*abs(mat_statstic)) as mat_statstic,\nround(cast(sum(if(effect_avg='Y'," + cost_value +
         ",0)) / nullif(round(sum(if(effect_avg='Y',mat_amount-mat_zerocostamount,0)),10),0) / 1 as DECIMAL(65,10)),10)"
         " as MP"
         "\nfrom mat_balancing inner join bill_type on bill_type.BType_ID=mat_balancing.mat_bill_type_id"
         "\ngroup by mat_id,storage_id,mat_col,mat_colorid,mat_sizeid,mat_Sourceid,mat_percentid,matbal_sn";
}

void Step674(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckColumnIfExists("mat_zerocostamount", "mat_balancing")) return;
  for (const char* column : {"mat_inamount", "mat_outamount", "mat_intotalprice", "mat_outtotalprice", "mat_lastcost"})
    AddColumn(u, "mat_balancing", column, "double DEFAULT 0");
  const bool separate = Option(u, "seperatematcostforstor", "0") == "1";
  const std::string drop_temp = "drop table   IF  EXISTS  MatLast_TEMP  ;";
  c.execute_script(SqlLines{drop_temp, "CREATE Temporary TABLE  IF NOT EXISTS MatLast_TEMP  ENGINE = MEMORY  AS (" +
                                           MatLastSelect(separate) + ");"});
  {
    // Emptying and refilling is one transaction, so a failing insert leaves the old rows.
    TTransactionScope tx(c);
    c.execute_script(SqlLines{
        "delete from mat_balancing;",
        "insert into mat_balancing (mat_id,mat_amount,mat_totalprice,storage_id,mat_statstic,mat_col,mat_colorid,"
        "mat_sizeid,mat_Sourceid,mat_percentid,matbal_sn,mat_inamount,mat_outamount,mat_intotalprice,"
        "mat_outtotalprice,mat_lastcost)",
        "select mat_id,mat_inamount-mat_outamount,mat_intotalprice-mat_outtotalprice,storage_id,mat_statstic,mat_col,"
        "mat_colorid,mat_sizeid,mat_Sourceid,mat_percentid,matbal_sn,mat_inamount,mat_outamount,mat_intotalprice,"
        "mat_outtotalprice,MP from MatLast_TEMP;"});
    tx.Commit();
  }
  c.execute_script(drop_temp);
  for (const char* column : {"mat_zerocostamount", "last_modify", "mat_bill_type_id", "mat_proc", "mat_totalcost"})
    DropColumn(u, "mat_balancing", column);
}

void Step675(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `user_dashboard` (",
                                  "  `user_snap_id` int(11) NOT NULL auto_increment,",
                                  "  `user_snap_funcid` int(11) DEFAULT NULL,",
                                  "  `user_snap_Order` int(11) DEFAULT NULL,",
                                  "  `user_id` int(11) DEFAULT NULL,",
                                  "  `user_snap_isvisible` set ('Y', 'N') DEFAULT NULL,",
                                  "  `user_snap_data` varchar(255) NOT NULL DEFAULT '',",
                                  "  `user_func_params` text DEFAULT NULL,",
                                  "  `user_snap_caption` varchar(255) DEFAULT NULL,",
                                  "  PRIMARY KEY (`user_snap_id`)",
                                  ");"});
  Run(u,
      "update  `user_permissions` set Permision=concat(Permision,repeat('1',778-CHAR_LENGTH(Permision))) where "
      "locate(Permision,';')<=0");
}

void Step676(TDC_Account_update& u) {
  if (u.Connection().CheckTableIfExists("users_rss")) return;
  Run(u, std::vector<std::string>{
             "CREATE TABLE IF NOT EXISTS `users_rss` (",
             "  `rss_id` int(11) NOT NULL auto_increment,",
             "  `user_id` int(11) DEFAULT NULL,",
             "  `rss_title` varchar(255) DEFAULT NULL,",
             "  `rss_link` varchar(255) DEFAULT NULL,",
             "  `rss_description` text DEFAULT NULL,",
             "  PRIMARY KEY (`rss_id`)",
             ") ENGINE = InnoDB;",
             "CREATE TABLE IF NOT EXISTS `mail_attachments` (",
             "  `ma_id` int(11) NOT NULL auto_increment,",
             "  `mail_id` int(11) DEFAULT NULL,",
             "  `ma_type` int(11) DEFAULT NULL COMMENT '1 bil, 2 bond, 3 security',",
             "  `attachment` int(11) DEFAULT NULL,",
             "  PRIMARY KEY (`ma_id`)",
             ") ENGINE = InnoDB;",
             "CREATE TABLE IF NOT EXISTS `mail_folders` (",
             "  `folder_id` int(11) NOT NULL auto_increment,",
             "  `folder_name` varchar(50) DEFAULT NULL,",
             "  `parent_folder` int(11) DEFAULT NULL,",
             "  `user_id` int(11) DEFAULT NULL,",
             "  PRIMARY KEY (`folder_id`)",
             ") ENGINE = InnoDB;",
             "INSERT INTO `mail_folders` (`folder_id`, `folder_name`, `parent_folder`, `user_id`) VALUES",
             "  (1, 'Inbox', 0, 0),",
             "  (2, 'Trash', 0, 0);",
             "CREATE TABLE IF NOT EXISTS `mail_to` (",
             "  `mailto_id` int(11) NOT NULL auto_increment,",
             "  `mail_id` int(11) DEFAULT NULL,",
             "  `mail_to_id` int(11) DEFAULT NULL,",
             "  `mail_folder_id` int(11) DEFAULT NULL,",
             "  `mail_is_read` tinyint(4) DEFAULT NULL,",
             "  PRIMARY KEY (`mailto_id`)",
             ") ENGINE = InnoDB;",
             "CREATE TABLE IF NOT EXISTS `mails` (",
             "  `mail_id` int(11) NOT NULL auto_increment,",
             "  `mail_from_user_id` int(11) DEFAULT NULL,",
             "  `mail` text DEFAULT NULL,",
             "  `mail_subject` text DEFAULT NULL,",
             "  `mail_uuid` varchar(255) DEFAULT NULL,",
             "  `mail_date` datetime DEFAULT NULL,",
             "  `mail_recipients` varchar(255) DEFAULT NULL,",
             "  `is_deleted` int(11) DEFAULT 0,",
             "  PRIMARY KEY (`mail_id`)",
             ") ENGINE = InnoDB;"});
}

void Step677(TDC_Account_update& u) { Run(u, "call Acc_ReBuildCurrBulletin"); }

void Step679(TDC_Account_update& u) {
  AddColumn(u, "Report_Template", "report_Isdefault", "set ('Y', 'N') DEFAULT 'N'");
}

void Step680(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  c.AddIndex("activety", "activety_uuid", "UK_", false);
  c.AddIndex("transactions_log", "tran_uuid", "UK_", false);
  c.AddIndex("transactions_log", "trlg_uuid", "UK_", false);
}

void Step681(TDC_Account_update& u) {
  AddColumn(u, "user_privileges", "is_operation", "tinyint(1) NOT NULL DEFAULT 0");
  u.UpdatePackagedFile("Perm.dll", "Acc_UserPermissions", true, "acc_permfilever");
}

void Step682(TDC_Account_update& u) {
  u.Connection().alter_Column("is_operation", "user_privileges",
                              "ALTER TABLE user_privileges CHANGE  is_operation record_type int(11) default 0 ");
}

void Step683(TDC_Account_update& u) { AddColumn(u, "acc_plugin", "pl_pcslist", "varchar(255) NOT NULL default ''"); }

void Step684(TDC_Account_update& u) {
  if (!AddColumn(u, "bond_type", "Bntype_customfields", "varchar(255) NOT NULL default ''")) return;
  TClientDataSet fields;
  u.Connection().execute_query(std::vector<std::string>{"select ", "CustomFields_ID", "from custom_fields ",
                                                        "where CustomFields_CardID=3", "and  CustomFields_Type!=4",
                                                        "order by CustomFields_Index"},
                               fields);
  if (fields.IsEmpty()) return;
  std::string list;
  for (fields.First(); !fields.Eof(); fields.Next()) {
    if (!list.empty()) list += ",";
    list += fields.Fields(0).AsString();
  }
  Run(u, "update bond_type set Bntype_customfields=" + SqlQuotedStr(list, true));
}

void Step685(TDC_Account_update& u) { SaveOption(u, "bdate", SqlDateStr(u.Connection().NowServer(), false)); }

void Step686(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_WorkAsBeginBalance", "set('Y','N') default 'N'");
}

void Step687(TDC_Account_update& u) { AddColumn(u, "pos", "pos_clientgroup", "int(11) NOT NULL DEFAULT 0"); }

// The first free money move of each paper-note voucher takes the voucher's origin. The lowest
// id per voucher comes from a grouped minimum, which every server evaluates alike.
void Step688(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{
             "drop table   IF  EXISTS  tbl1_TEMP  ;",
             "CREATE Temporary TABLE  tbl1_TEMP  ENGINE = MEMORY  AS (",
             "Select  mm_id,MM_Bn_ID from  acc_moneymoves inner join acc_bonds on mm_bn_id=bn_id where MM_BD_ID=0 and "
             "Bn_Orgin2 in (58,59,60,71,72)",
             "order by MM_Bn_ID,mm_id);",
             "drop table   IF  EXISTS  tbl2_TEMP  ;",
             "CREATE Temporary TABLE  tbl2_TEMP  ENGINE = MEMORY  AS (",
             "select min(mm_id) as mm_id from tbl1_TEMP group by MM_Bn_ID);",
             "update acc_moneymoves inner join acc_bonds on (mm_bn_id=bn_id )",
             "inner join tbl2_TEMP on (tbl2_TEMP.mm_id=acc_moneymoves.mm_id)",
             "set MM_BD_ID=Bn_OrginId ;",
             "drop table   IF  EXISTS  tbl1_TEMP  ;",
             "drop table   IF  EXISTS  tbl2_TEMP  ;"});
}

}  // namespace

Steps Steps652To688() {
  return {
      {652, "Extend Modifires OFr class and items", "2014-12-01", kAuthor, &Step652},
      {653, "Adding uuid to Attachments", "2014-12-02", kAuthor, &Step653},
      {654, "Adding Currency bulletin", "2014-12-06", kAuthor, &Step654},
      {655, "", "2014-12-15", kAuthor, &NoChange},
      {656, "Updating menus", "2014-12-23", kAuthor, &Step656},
      {657, "Updating Snap Shot", "2014-12-25", kAuthor, &Step657},
      {658, "Updating Version", "2015-01-05", kAuthor, &Step658},
      {659, "Adding inforce Store use for bills", "2015-01-07", kAuthor, &Step659},
      {660, "Change Printer Index To Printer Name", "2015-01-19", kAuthor, &NoChange},
      {661, "", "2015-01-19", kAuthor, &NoChange},
      {662, "", "2015-01-28", kAuthor, &Step662},
      {670, "", "2015-01-29", kAuthor, &Step670},
      {671, "adding zero cost amount in mat_balancing for cost", "2015-02-04", kAuthor, &Step671},
      {672, "", "2015-02-05", kAuthor, &Step672},
      {673, "", "2015-02-08", kAuthor, &Step673},
      {674, "changing costting save way", "2015-02-16", kAuthor, &Step674},
      {675, "", "2015-02-08", kAuthor, &Step675},
      {676, "", "2015-03-01", kAuthor, &Step676},
      {677, "", "2015-03-02", kAuthor, &Step677},
      // The step converted user_dashboard to MyISAM; the table stays InnoDB.
      {678, "", "2015-03-21", kAuthor, &NoChange},
      {679, "", "2015-03-30", kAuthor, &Step679},
      {680, "", "2015-04-07", kAuthor, &Step680},
      {681, "Adding to privilage table", "2015-04-14", kAuthor, &Step681},
      {682, "Adding to privilage table", "2015-04-21", kAuthor, &Step682},
      {683, "Update Acc plugin", "2015-04-24", kAuthor, &Step683},
      {684, "Adding Custom Select For Bn Type", "2015-05-07", kAuthor, &Step684},
      {685, "Correct Backup Date option", "2015-05-12", kAuthor, &Step685},
      {686, "Add Begin Balance Invoices", "2015-05-12", kAuthor, &Step686},
      {687, "Addig client group to pos", "2015-05-18", kAuthor, &Step687},
      {688, "Updating paper notes", "2015-05-23", kAuthor, &Step688},
  };
}

}  // namespace quenda::company_steps
