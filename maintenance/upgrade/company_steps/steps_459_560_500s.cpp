// Company upgrade steps 500 to 560 that only change columns, tables and single rows.
#include <utility>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/app_writers.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"

namespace quenda::company_steps {
namespace {

using namespace r459;

void Step500(TDC_Account_update& u) {
  for (const char* column : {"br_bills", "br_bonds", "br_pos", "br_orders", "br_expbills", "br_expbn", "br_exporders",
                             "br_exppr", "br_impbills", "br_impbn", "br_imporders"})
    ModifyColumn(u, "comp_branchs", column, "VARCHAR(400) NOT NULL DEFAULT ''");
}

void Step501(TDC_Account_update& u) {
  Run(u, UserOptionsTable("User_options"));
  Run(u,
      "insert into User_options (USER_ID,CONTROL_ID,CONTROL_VALUE) "
      "select USER_ID,CONTROL_ID,CONTROL_VALUE from controls_options where User_id>0;\n"
      "delete from controls_options where User_id>0;");
}

void Step502(TDC_Account_update& u) {
  AddColumn(u, "paper_note", "pn_drawer", "VARCHAR(50) DEFAULT ''");
  AddColumn(u, "paper_note", "pn_drawee", "VARCHAR(50) DEFAULT ''");
}

void Step503(TDC_Account_update& u) { AddColumn(u, "tbnotes", "Note_Time", "TIME default NULL"); }

void Step504(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "pnt_transferpayacc", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "paper_notetype", "pnt_bntransfertypeid", "int(11) default 0");
  Run(u, "update paper_notetype set pnt_bntransfertypeid=pnt_bntypeid;");
}

void Step505(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS Report_Template (\n"
      "  ID INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,\n"
      "  USER_ID INT(10) UNSIGNED DEFAULT 0,\n"
      "  report_ID INT(10) UNSIGNED DEFAULT NULL,\n"
      "  report_name VARCHAR(50) DEFAULT '',\n"
      "  report_params TEXT,\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
}

void Step506(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_briefbill", "set('Y','N') NOT NULL default 'N'");
  Run(u, "delete from pos_taskmenu where taskid=20;");
}

void Step507(TDC_Account_update& u) {
  AddColumn(u, "comp_branchs", "br_locksyncb4date", "date DEFAULT null");
  AddColumn(u, "comp_branchs", "br_syncedit", "set('Y','N') default 'Y'");
  AddColumn(u, "comp_branchs", "br_syncdel", "set('Y','N') default 'Y'");
}

void Step509(TDC_Account_update& u) {
  AddColumn(u, "acc_moneymoves", "mm_audit", "INT (1) NOT NULL DEFAULT 0");
  Run(u, "update acc_moneymoves inner join acc_bonds on acc_bonds.bn_id=acc_moneymoves.MM_Bn_Id "
         "set acc_moneymoves.mm_audit=acc_bonds.bn_audit;");
  DropColumn(u, "acc_bonds", "bn_audit");
}

void Step510(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS terms (\n"
      "  ID INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,\n"
      "  frm_term VARCHAR(50) DEFAULT '',\n"
      "  to_term VARCHAR(50) DEFAULT '',\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
  for (const char* name :
       {"mcard",        "mcode",       "Mname",         "Mlatinename",   "Mmanufacture", "Mbarcode",   "Mcolore",
        "Msize",        "Msource",     "Mpercent",      "Mchemical",     "Mweight",      "Mnote",      "mcard2",
        "mcode2",       "Mname2",      "Mlatinename2",  "Mmanufacture2", "Mbarcode2",    "Mcolore2",   "Msize2",
        "Msource2",     "Mpercent2",   "Mchemical2",    "Mweight2",      "Mnote2",       "client_comp", "client_tel1",
        "client_tel2",  "client_fax",  "client_mob",    "client_web",    "client_note",  "client_region",
        "client_street", "client_city", "client_country", "madcap",      "daecap"})
    Run(u, "delete from a_options where OP_Var=" + SqlQuotedStr(name));
}

void Step511(TDC_Account_update& u) { AddColumn(u, "assets", "ass_cc", "INT(11) NOT NULL DEFAULT 0"); }

void Step512(TDC_Account_update& u) {
  ModifyColumn(u, "acc_bonds", "Bn_Note", "VARCHAR(250) NOT NULL DEFAULT ''");
}

void Step513(TDC_Account_update& u) {
  AddColumn(u, "pos", "pos_voucher_acc", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "pos", "pos_voucher_type", "INT(11) NOT NULL DEFAULT 0");
  ModifyColumn(u, "paper_note", "pn_number", "VARCHAR(50) DEFAULT NULL");
  ModifyColumn(u, "bill", "R_ID", "VARCHAR(50) DEFAULT ''");
  ModifyColumn(u, "acc_bonds", "bond_r_id", "VARCHAR(50) DEFAULT ''");
}

void Step515(TDC_Account_update& u) {
  AddBlankUuidColumn(u, "paper_note", "pn_uuid");
  FillUuid(u, "paper_note", "pn_uuid");
  AddColumn(u, "comp_branchs", "br_imppns", "VARCHAR(400) DEFAULT ''");
  AddColumn(u, "comp_branchs", "br_exppns", "VARCHAR(400) DEFAULT ''");
}

void Step517(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_refloadbillstoritem", "set('Y','N') NOT NULL default 'N'");
}

void Step519(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_refloadbillitems", "set('Y','N') NOT NULL default 'Y'");
}

void Step520(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_cashacc", "int(11) DEFAULT 0"); }

void Step521(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_index", "int(11) NOT NULL default -1");
  AddColumn(u, "material_class", "Material_Class_index", "int(11) NOT NULL default -1");
  SaveBranchOption(u, "showbillorderno", Option(u, "resetbillno", "0"));
}

void Step523(TDC_Account_update& u) {
  static const std::pair<const char*, const char*> kColumns[] = {
      {"acc_account", "acc_uuid"},         {"banks", "bank_uuid"},
      {"bill_type", "btype_uuid"},         {"bond_type", "bntype_uuid"},
      {"client", "client_uuid"},           {"comp_branchs", "br_uuid"},
      {"currency", "cur_uuid"},            {"delegate", "del_uuid"},
      {"garcon", "garcon_uuid"},           {"insurance_comp", "inscomp_uuid"},
      {"material", "material_uuid"},       {"material_class", "material_class_uuid"},
      {"paper_notetype", "paper_notetype_uuid"}, {"paytype", "pt_uuid"},
      {"pos", "pos_uuid"},                 {"storage", "storage_uuid"},
      {"tb", "tb_uuid"},                   {"units", "ut_uuid"}};
  for (const auto& [table, column] : kColumns) AddBlankUuidColumn(u, table, column);
  for (const auto& [table, column] : kColumns) FillUuid(u, table, column);
}

void Step524(TDC_Account_update& u) {
  static const std::pair<const char*, const char*> kIndexes[] = {
      {"acc_bonds", "Bn_Date"},       {"acc_moneymoves", "mm_Date"},      {"bill", "Movement_Date"},
      {"bill", "Bill_Madeen_Acc"},    {"bill", "Bill_Dean_Acc"},          {"bill", "Bill_Type_ID"},
      {"mat_balancing", "mat_bill_type_id"}, {"mat_balancing", "storage_id"}};
  for (const auto& [table, column] : kIndexes) AddPlainIndex(u, table, column);
}

void Step525(TDC_Account_update& u) {
  AddColumn(u, "bill", "bill_extref1", "int(11) DEFAULT 0");
  AddColumn(u, "bill", "bill_extref2", "int(11) DEFAULT 0");
}

void Step527(TDC_Account_update& u) {
  if (Option(u, "useoutlook", "1") == "0") SaveOption(u, "useTLS_SSL", "0");
}

void Step529(TDC_Account_update& u) {
  AddColumn(u, "mat_balancing", "matbal_sn", "varchar(255) NOT NULL default ''");
}

void Step531(TDC_Account_update& u) {
  if (!u.Connection().RunSelect("show index  from bill where Key_name=" + SqlQuotedStr("Bill_Type_ID_2")).IsNull())
    Run(u, "DROP INDEX Bill_Type_ID_2 ON bill ;");
  ModifyColumn(u, "assets_class", "AC_Name", "VARCHAR(100) NOT NULL DEFAULT ''");
}

void Step532(TDC_Account_update& u) {
  AddColumn(u, "material", "material_sn_forceonin", "set('Y','N') default 'N'");
  AddColumn(u, "material", "material_sn_forceonout", "set('Y','N') default 'N'");
  if (Option(u, "forecsn", "0") == "1")
    Run(u, "update material set material_sn_forceonin='Y',material_sn_forceonout='Y' where material_hassn='Y';");
}

void Step533(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS branch_matvat (\n"
      "  brv_ID int(11) NOT NULL auto_increment,\n"
      "  brv_brid int(11) NOT NULL default '0',\n"
      "  brv_matid int(11) NOT NULL default '0',\n"
      "  brv_vatper Double DEFAULT 0,\n"
      "  brv_vatval Double DEFAULT 0,\n"
      "  PRIMARY KEY (brv_ID)\n"
      ") ENGINE=InnoDB;");
}

void Step535(TDC_Account_update& u) {
  Run(u, "update tb_closecash set tcs_TotalcashString=concat('\"',tcs_Totalavilable,'\"');");
  Run(u, "update bill set Notes='' where Pos_id!=0;");
}

void Step536(TDC_Account_update& u) {
  if (AddColumn(u, "storage", "storage_code", "VARCHAR(50) NOT NULL DEFAULT ''"))
    RebuildStorageCodes(u.Connection(), 0);
}

void Step537(TDC_Account_update& u) {
  static const std::pair<const char*, const char*> kColumns[] = {
      {"acc_costcenter", "cc_uuid"}, {"insurance_class", "ic_uuid"}, {"mat_specdef", "msd_uuid"},
      {"or_type", "ortype_uuid"}};
  for (const auto& [table, column] : kColumns) {
    AddBlankUuidColumn(u, table, column);
    FillUuid(u, table, column);
  }
}

void Step538(TDC_Account_update& u) {
  AddBlankUuidColumn(u, "acc_sons", "accson_uuid");
  FillUuid(u, "acc_sons", "accson_uuid");
}

void Step539(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_Defcc", "int(11) NOT NULL default 0");
  AddColumn(u, "bond_type", "Bntype_Defcc", "int(11) NOT NULL default 0");
}

void Step540(TDC_Account_update& u) {
  for (const char* column : {"BType_enforce_cc", "BType_enforce_Rid", "BType_distinct_Rid"})
    AddColumn(u, "bill_type", column, "set('Y','N') default 'N'");
}

void Step541(TDC_Account_update& u) {
  AddColumn(u, "delegate", "Del_Barcode", "varchar(255) NOT NULL default ''");
}

void Step543(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_autoeffectstor", "set('Y','N') default 'Y'");
  AddColumn(u, "bill_type", "BType_autogeneratebn", "set('Y','N') default 'Y'");
}

void Step544(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_refUseOrginid", "set('Y','N') default 'N'");
  AddColumn(u, "bill_type", "BType_refOrginvalidationDays", "INT(3) NOT NULL DEFAULT 0");
}

void Step545(TDC_Account_update& u) {
  if (!AddColumn(u, "bill_type", "BType_customfields", "varchar(255) NOT NULL default ''")) return;
  const std::string fields =
      u.Connection()
          .RunSelect("select group_concat(CustomFields_ID order by CustomFields_Index separator ',') "
                     "from custom_fields where CustomFields_CardID=2 and CustomFields_Type!=4",
                     "")
          .AsString();
  if (!fields.empty()) Run(u, "update bill_type set BType_customfields=" + SqlQuotedStr(fields) + ";");
}

void Step546(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS area_delivery_prices (\n"
      "  areaid INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  area_name VARCHAR(255) DEFAULT NULL,\n"
      "  area_cur_id INT(11) DEFAULT NULL,\n"
      "  area_price DOUBLE DEFAULT NULL,\n"
      "  PRIMARY KEY (areaid)\n"
      ") ENGINE=InnoDB;");
}

void Step549(TDC_Account_update& u) {
  AddColumn(u, "acc_costcenter", "cc_Sons", "int(11) NOT NULL default '0'");
  Run(u, "call acc_CorrectSonsCount('acc_costcenter','CC_Id','cc_Fatherid','cc_Sons');");
  AddColumn(u, "storage", "storage_Sons", "int(11) NOT NULL default '0'");
  Run(u, "call acc_CorrectSonsCount('storage','Storage_ID','Storage_father_ID','storage_Sons');");
  Run(u, "set @@global.max_sp_recursion_depth := 1000;");
}

void Step550(TDC_Account_update& u) {
  const std::string name = SqlQuotedStr("Remote Support");
  if (u.Connection().RunSelect("select count(*) from tools_external where app_name=" + name, 0).AsInt() == 0)
    Run(u, "insert into tools_external (app_name,app_path,id_sort) values (" + name + "," +
               SqlQuotedStr("support.exe") + ",2);");
}

void Step551(TDC_Account_update& u) {
  if (AddColumn(u, "material", "material_itemsepc_forcein", "set('Y','N') default 'N'") &&
      Option(u, "forceItemSpcInput", "0") == "1")
    Run(u, "update material set material_itemsepc_forcein='Y';");
}

void Step553(TDC_Account_update& u) {
  AddColumn(u, "pos_close", "close_cashdif_bnid", "int(11) NOT NULL default 0");
  AddColumn(u, "tb_close", "close_cashdif_bnid", "int(11) NOT NULL default 0");
}

void Step554(TDC_Account_update& u) { RebuildAccountDomain(u.Connection(), false); }

void Step555(TDC_Account_update& u) { AddColumn(u, "del_target_detail", "target_type", "tinyint(2) default 1"); }

void Step556(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS required_mat (\n"
      "  rm_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  rm_mat_id int(11) NOT NULL default 0,\n"
      "  rm_unit_id int(11) NOT NULL default 0,\n"
      "  rm_str_id int(11) NOT NULL default 0,\n"
      "  rm_br_id int(11) NOT NULL default 0,\n"
      "  rm_amount Double DEFAULT 0,\n"
      "  PRIMARY KEY (rm_id)\n"
      ") ENGINE=InnoDB;");
}

void Step557(TDC_Account_update& u) {
  if (!u.Connection().CheckColumnIfExists("target_val", "del_target_detail")) return;
  Run(u, "update del_target_detail set minimum_target=if(minimum_target=0,target_val,minimum_target),"
         "maximum_target=if(maximum_target=0,target_val,maximum_target);");
  DropColumn(u, "del_target_detail", "target_val");
}

void Step558(TDC_Account_update& u) {
  AddColumn(u, "paper_note", "pn_iscache", "set('Y','N') default 'N'");
  AddColumn(u, "paper_notetype", "pnt_defbankid", "int(11) default 0");
  AddColumn(u, "paper_notetype", "pnt_autocollect", "set('Y','N') default 'N'");
}

void Step559(TDC_Account_update& u) {
  AddBlankUuidColumn(u, "tbl_pocketslogs", "pl_uuid");
  FillUuid(u, "tbl_pocketslogs", "pl_uuid");
}

void Step560(TDC_Account_update& u) {
  for (const char* table : {"tb_close", "pos_close"}) {
    AddColumn(u, table, "close_cacheloan", "Double DEFAULT 0");
    AddColumn(u, table, "close_curid", "int(11) default 0");
    AddColumn(u, table, "close_curequal", "Double DEFAULT 0");
    if (AddColumn(u, table, "close_cachedif", "Double DEFAULT 0"))
      Run(u, std::string("update ") + table + " set close_curid=1,close_curequal=1;");
  }
}

}  // namespace

Steps r459::SchemaRows500() {
  return {
      {500, "Expanding branshs", "2013-01-20", kAuthor, &Step500},
      {501, "adding branshuseroptions ", "2013-01-23", kAuthor, &Step501},
      {502, "adding drawer and Drawee to pn ", "2013-01-25", kAuthor, &Step502},
      {503, "adding time to appoitments ", "2013-01-27", kAuthor, &Step503},
      {504, "adding paper Transfer note ", "2013-01-30", kAuthor, &Step504},
      {505, "adding template to reports ", "2013-01-31", kAuthor, &Step505},
      {506, "adding Brief to billtype ", "2013-02-02", kAuthor, &Step506},
      {507, "adding Modify and delete to sync", "2013-02-07", kAuthor, &Step507},
      {508, "adding Modify and delete to sync", "2013-02-07", kAuthor, &NoChange},
      {509, "move audit from bn to mm", "2013-03-05", kAuthor, &Step509},
      {510, "Adding terms", "2013-03-06", kAuthor, &Step510},
      {511, "Adding cc to asset", "2013-03-07", kAuthor, &Step511},
      {512, "Extend Bn Note", "2013-03-08", kAuthor, &Step512},
      {513, "Adding Return voucher", "2013-03-13", kAuthor, &Step513},
      {515, "Adding uuid to paper note", "2013-03-28", kAuthor, &Step515},
      {516, "Fix customer statment column", "2013-03-31", kAuthor, &NoChange},
      {517, "add just load Ref bill stor items", "2013-04-01", kAuthor, &Step517},
      {518, "Add Client to mat age", "2013-04-04", kAuthor, &NoChange},
      {519, "Add load ref bill to bill type", "2013-04-06", kAuthor, &Step519},
      {520, "Add Cash accont to branch", "2013-04-08", kAuthor, &Step520},
      {521, "Add material_order", "2013-04-10", kAuthor, &Step521},
      {523, "Adding guid to all types", "2013-04-15", kAuthor, &Step523},
      {524, "Adding indexs", "2013-04-15", kAuthor, &Step524},
      {525, "Adding Refrence Fields to bill", "2013-05-02", kAuthor, &Step525},
      {527, "Set SSL for email", "2013-05-23", kAuthor, &Step527},
      {529, "adding sn to cost", "2013-06-04", kAuthor, &Step529},
      {530, "Change column Eqaul to rate", "2013-06-10", kAuthor, &NoChange},
      {531, "Correct Indexing", "2013-06-12", kAuthor, &Step531},
      {532, "adding sn option to material card", "2013-06-22", kAuthor, &Step532},
      {533, "Adding Vat To branches", "2013-06-23", kAuthor, &Step533},
      {535, "Adding Equations", "2013-06-29", kAuthor, &Step535},
      {536, "Adding Storage Code", "2013-07-04", kAuthor, &Step536},
      {537, "Adding uuid to cc", "2013-07-04", kAuthor, &Step537},
      {538, "Adding uuid to acc sons", "2013-07-08", kAuthor, &Step538},
      {539, "Adding default cc to btype and bondtype", "2013-07-08", kAuthor, &Step539},
      {540, "Adding enforce cc to btype", "2013-07-09", kAuthor, &Step540},
      {541, "Adding barcode to delegate", "2013-07-15", kAuthor, &Step541},
      {543, "Adding transfer to bill", "2013-07-19", kAuthor, &Step543},
      {544, "Adding option to ref btype", "2013-07-23", kAuthor, &Step544},
      {545, "Adding Custom Fields btype", "2013-07-25", kAuthor, &Step545},
      {546, "Adding delivary pricess", "2013-07-28", kAuthor, &Step546},
      {549, "adding sons to cost ceneter and storage", "2013-08-20", kAuthor, &Step549},
      {550, "adding remote support", "2013-08-29", kAuthor, &Step550},
      {551, "adding option to force items spec input", "2013-08-30", kAuthor, &Step551},
      {553, "adding cash def bn", "2013-09-05", kAuthor, &Step553},
      {554, "correct Accs", "2013-09-07", kAuthor, &Step554},
      {555, "Add value target to delegates", "2013-09-08", kAuthor, &Step555},
      {556, "adding required items list", "2013-09-12", kAuthor, &Step556},
      {557, "alter del target table", "2013-09-15", kAuthor, &Step557},
      {558, "adding cach check to pn", "2013-09-19", kAuthor, &Step558},
      {559, "adding guid to pocket log", "2013-09-19", kAuthor, &Step559},
      {560, "updateting cache loan", "2013-09-23", kAuthor, &Step560},
  };
}

}  // namespace quenda::company_steps
