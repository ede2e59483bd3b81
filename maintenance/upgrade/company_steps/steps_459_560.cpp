// Company upgrade steps 459 to 560: the merged list, the verbs the range shares and the simple
// steps up to 499.
#include <algorithm>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

namespace r459 {


void AddPlainIndex(TDC_Account_update& u, const std::string& table, const std::string& column) {
  Run(u, "Alter table " + table + " add index(" + column + ");");
}

void AddBlankUuidColumn(TDC_Account_update& u, const std::string& table, const std::string& column) {
  AddColumn(u, table, column, "varchar(50) NOT NULL default ''");
}

void FillUuid(TDC_Account_update& u, const std::string& table, const std::string& column) {
  Run(u, "update " + table + " set " + column + "=uuid();");
}



void SaveBranchOption(TDC_Account_update& u, const std::string& key, const std::string& value) {
  TDC_Options::SaveOption_account(u.Connection(), key, value, "branch_a_options");
}

void CopyOptionToBranch(TDC_Account_update& u, const std::string& key, const std::string& def) {
  SaveBranchOption(u, key, Option(u, key, def));
}

std::string UserOptionsTable(const std::string& name) {
  return "CREATE TABLE IF NOT EXISTS " + name +
         " (\n"
         "  ID INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,\n"
         "  USER_ID INT(10) UNSIGNED DEFAULT 0,\n"
         "  CONTROL_ID INT(10) UNSIGNED DEFAULT NULL,\n"
         "  CONTROL_VALUE TEXT NOT NULL,\n"
         "  PRIMARY KEY (ID)\n"
         ") ENGINE=InnoDB;";
}

}  // namespace r459

namespace {

using namespace r459;

void Step459(TDC_Account_update& u) { AddColumn(u, "paper_notetype", "pnt_bntypeid", "int(11) default 0"); }

void Step460(TDC_Account_update& u) {
  Run(u, "update acc_bonds set Bn_OrginId=Bn_Origin,Bn_Orgin2=65,bn_extref1=Bond_Type_ID where Bn_Type=3;");
  Run(u, "update acc_bonds set Bond_Type_ID=0,Bn_Type=1 where Bn_Type=3;");
  AddColumn(u, "bill_type", "BType_bntype", "int(11) default 0");
}

void Step461(TDC_Account_update& u) {
  for (const char* column : {"Bn_OrginId", "Bond_Type_ID", "bn_extref1", "bn_extref2"})
    AddPlainIndex(u, "acc_bonds", column);
  AddPlainIndex(u, "permission_details", "per_type_det");
}

void Step463(TDC_Account_update& u) {
  if (!u.Connection().CheckColumnIfExists("mat_discount_per", "mat_discount_det"))
    RenameColumn(u, "mat_discount_det", "mat_discount_val", "mat_discount_per", "DOUBLE DEFAULT 0");
  AddColumn(u, "mat_discount_det", "mat_discount_val", "DOUBLE DEFAULT 0");
}

void Step465(TDC_Account_update& u) { AddColumn(u, "assets", "ass_brid", "int(10) unsigned default '0'"); }

void Step466(TDC_Account_update& u) { AddColumn(u, "bill", "bill_tobrid", "int(11) unsigned default 0"); }

void Step467(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS mat_limits (\n"
      "  ml_id int(11) NOT NULL auto_increment,\n"
      "  ml_matid int(11) NOT NULL default 0,\n"
      "  ml_strid int(11) NOT NULL default 0,\n"
      "  ml_minlimit Double NOT NULL default 0,\n"
      "  ml_maxlimit Double NOT NULL default 0,\n"
      "  PRIMARY KEY (ml_id)\n"
      ") ENGINE=InnoDB;");
  AddPlainIndex(u, "mat_limits", "ml_matid");
  AddPlainIndex(u, "mat_limits", "ml_strid");
}

void Step470(TDC_Account_update& u) { AddColumn(u, "bill_detail", "bd_delvstor", "int(11) DEFAULT 0"); }

void Step472(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_showstoritem", "set('Y','N') NOT NULL default 'N'");
}

void Step473(TDC_Account_update& u) {
  AddColumn(u, "delegate", "del_target_count", "int(10) unsigned NOT NULL default '0'");
  AddColumn(u, "delegate", "del_target_datetype", "int(10) unsigned NOT NULL default '0'");
  Run(u,
      "CREATE TABLE IF NOT EXISTS del_target_detail (\n"
      "  id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  del_id INT(11) NOT NULL DEFAULT 0,\n"
      "  mat_id INT(11) NOT NULL DEFAULT 0,\n"
      "  mat_type INT(11) NOT NULL DEFAULT 0,\n"
      "  target_val DOUBLE DEFAULT 0,\n"
      "  minimum_target DOUBLE NOT NULL DEFAULT 0,\n"
      "  maximum_target DOUBLE NOT NULL DEFAULT 0,\n"
      "  commision_perc DOUBLE NOT NULL DEFAULT 0,\n"
      "  commision_val DOUBLE NOT NULL DEFAULT 0,\n"
      "  PRIMARY KEY (id)\n"
      ") ENGINE=InnoDB;");
}

void Step474(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS Attachments (\n"
      "  att_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  att_filename VARCHAR(255) NOT NULL DEFAULT '',\n"
      "  att_fileuuid VARCHAR(50) NOT NULL DEFAULT '',\n"
      "  att_fileorigin INT(11) NOT NULL DEFAULT 0,\n"
      "  att_fileoriginid INT(11) NOT NULL DEFAULT 0,\n"
      "  att_uId INT(11) NOT NULL DEFAULT 0,\n"
      "  per_level INT(10) NOT NULL DEFAULT 0,\n"
      "  PRIMARY KEY (att_id)\n"
      ") ENGINE=InnoDB;");
}

void Step475(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS tbl_custom_payments (\n"
      "  cp_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  cp_arname VARCHAR(255) NOT NULL,\n"
      "  cp_enname VARCHAR(255) NOT NULL,\n"
      "  pre_level INT(11) NOT NULL DEFAULT 0,\n"
      "  acc_id INT(11) NOT NULL,\n"
      "  cash_acc_id INT(11) DEFAULT NULL,\n"
      "  pos_id INT(11) DEFAULT NULL,\n"
      "  branch_id INT(11) NOT NULL DEFAULT 0,\n"
      "  cp_type INT(11) NOT NULL DEFAULT 0 COMMENT 'Income or expense',\n"
      "  bond_type_id INT(11) DEFAULT NULL,\n"
      "  PRIMARY KEY (cp_id)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS del_group (\n"
      "  ID INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  ID_PARENT INT(11) NOT NULL DEFAULT 0,\n"
      "  HasChildren INT(11) NOT NULL DEFAULT 0,\n"
      "  Group_Code VARCHAR(20) NOT NULL DEFAULT '',\n"
      "  Group_Name VARCHAR(100) NOT NULL DEFAULT '',\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
  AddColumn(u, "delegate", "del_group_id", "int(11) NOT NULL default '0'");
  DropColumn(u, "delegate", "del_target_count");
  DropColumn(u, "delegate", "del_target_datetype");
  RenameColumn(u, "del_target_detail", "del_id", "del_target_id", "INT(11) NOT NULL DEFAULT 0");
  Run(u, "Truncate table del_target_detail;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS del_target (\n"
      "  ID INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  del_id INT(11) NOT NULL DEFAULT 0,\n"
      "  IS_Del SET('Y','N') NOT NULL DEFAULT 'Y',\n"
      "  del_target_count int(10) unsigned NOT NULL default '0',\n"
      "  del_target_datetype int(10) unsigned NOT NULL default '0',\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
}

void Step476(TDC_Account_update& u) {
  AddBlankUuidColumn(u, "tbl_custom_payments", "cp_uuid");
  FillUuid(u, "tbl_custom_payments", "cp_uuid");
}

void Step477(TDC_Account_update& u) {
  AddColumn(u, "units", "Ut_Dis_Price", "FLOAT UNSIGNED DEFAULT 0");
  AddColumn(u, "units", "Ut_Exp_Price", "FLOAT UNSIGNED DEFAULT 0");
  AddColumn(u, "branch_matprice", "brp_Dis_Price", "FLOAT UNSIGNED DEFAULT 0");
  AddColumn(u, "branch_matprice", "brp_Exp_Price", "FLOAT UNSIGNED DEFAULT 0");
}

void Step478(TDC_Account_update& u) {
  const char* kDefinition = "int(10) unsigned default '0'";
  AddColumn(u, "client", "client_brid", kDefinition);
  AddColumn(u, "banks", "banks_brid", kDefinition);
  AddColumn(u, "insurance_comp", "inscomp_brid", kDefinition);
  AddColumn(u, "delegate", "del_brid", kDefinition);
  Run(u, "update acc_account inner join delegate on delegate.del_Acc_ID=acc_account.acc_id set Acc_Type=12;");
}

void Step479(TDC_Account_update& u) {
  ChangeColumn(u, "acc_moneymoves", "MM_Note", "VARCHAR(250) NOT NULL DEFAULT ''");
}

void Step480(TDC_Account_update& u) {
  AddColumn(u, "assets_location", "loation_brid", "int(10) unsigned default '0'");
}

void Step482(TDC_Account_update& u) { Run(u, "update bill set Operation_Kind=1 where tb_id>0;"); }

void Step484(TDC_Account_update& u) { AddColumn(u, "paytype", "Pt_brid", "int(11) DEFAULT 0"); }

void Step485(TDC_Account_update& u) { ModifyColumn(u, "units", "ut_barcode", "VARCHAR(255) NOT NULL DEFAULT ''"); }

void Step486(TDC_Account_update& u) { AddColumn(u, "material", "mat_usevat", "SET('Y', 'N') DEFAULT 'Y'"); }

void Step487(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS custom_fields (\n"
      "  CustomFields_ID INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  CustomFields_Name VARCHAR(100) DEFAULT NULL,\n"
      "  CustomFields_EName VARCHAR(100) DEFAULT NULL,\n"
      "  CustomFields_FieldName VARCHAR(100) DEFAULT NULL,\n"
      "  CustomFields_Index INT(11) NOT NULL DEFAULT 0,\n"
      "  CustomFields_CardID INT(11) DEFAULT NULL,\n"
      "  CustomFields_Type INT(11) DEFAULT NULL,\n"
      "  CustomFields_ENumValues VARCHAR(255) DEFAULT NULL,\n"
      "  CustomFields_Reciure SET('Y','N') DEFAULT NULL,\n"
      "  CustomFields_Unique SET('Y','N') DEFAULT NULL,\n"
      "  PRIMARY KEY (CustomFields_ID)\n"
      ") ENGINE=InnoDB;");
}

void Step488(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "pnt_underpayacc", "INT(11) NOT NULL DEFAULT 0");
}

void Step489(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS packing_list (\n"
      "  pl_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  pl_name VARCHAR(255) NOT NULL,\n"
      "  pl_date DATE NOT NULL,\n"
      "  pl_br_id INT(11) NOT NULL,\n"
      "  per_level INT(11) DEFAULT NULL,\n"
      "  PRIMARY KEY (pl_id)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS packing_list_bills (\n"
      "  ID INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  pl_id INT(11) NOT NULL,\n"
      "  bill_id INT(11) NOT NULL,\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
  Run(u,
      "CREATE TABLE IF NOT EXISTS packing_list_details (\n"
      "  pld_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  plid INT(11) NOT NULL,\n"
      "  pld_list_id INT(11) NOT NULL,\n"
      "  pld_mat_id INT(11) NOT NULL,\n"
      "  pld_ut_id INT(11) NOT NULL,\n"
      "  pld_qunt FLOAT NOT NULL,\n"
      "  pld_pack_from INT(11) NOT NULL,\n"
      "  pld_pack_to INT(11) NOT NULL,\n"
      "  PRIMARY KEY (pld_id)\n"
      ") ENGINE=InnoDB;");
}

void Step490(TDC_Account_update& u) {
  ModifyColumn(u, "comp_branchs", "br_sotre", "VARCHAR(254) DEFAULT ''");
  Run(u, "update comp_branchs set br_sotre=concat('\"',br_sotre,'\"');");
}

void Step491(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "rec_type", "INT(11) NOT NULL DEFAULT 0 COMMENT '0 material, 1 group'");
  Run(u, "update pos_conditiondiscount set rec_type=1;");
}

void Step492(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_delperacc", "int(11) default 0"); }

void Step493(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS bill_Delivery (\n"
      "  bdel_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  bdel_Billid INT(11) NOT NULL DEFAULT 0,\n"
      "  Bdel_DriverId INT(11) NOT NULL DEFAULT 0,\n"
      "  Bdel_value Double NOT NULL DEFAULT 0,\n"
      "  Bdel_requestdatetime DATETIME DEFAULT null,\n"
      "  Bdel_Deliverdatetime DATETIME DEFAULT null,\n"
      "  Bdel_Delivereddatetime DATETIME DEFAULT null,\n"
      "  Bdel_stat INT(1) NOT NULL DEFAULT 0 COMMENT '0 is equested , 1 on the way ,2 delivered ',\n"
      "  Bdel_clientaddress VARCHAR(255) NOT NULL DEFAULT '',\n"
      "  Bdel_clienttel VARCHAR(15) NOT NULL DEFAULT '',\n"
      "  PRIMARY KEY (bdel_id)\n"
      ") ENGINE=InnoDB;");
  AddPlainIndex(u, "bill_Delivery", "bdel_Billid");
  AddPlainIndex(u, "bill_Delivery", "Bdel_DriverId");
}

void Step494(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS driver (\n"
      "  driver_id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  driver_name VARCHAR(25) NOT NULL DEFAULT '',\n"
      "  driver_ename VARCHAR(25) NOT NULL DEFAULT '',\n"
      "  driver_tel VARCHAR(25) NOT NULL DEFAULT '',\n"
      "  driver_mobile VARCHAR(25) NOT NULL DEFAULT '',\n"
      "  driver_address VARCHAR(50) NOT NULL DEFAULT '',\n"
      "  driver_note VARCHAR(100) NOT NULL DEFAULT '',\n"
      "  driver_uuid VARCHAR(50) NOT NULL DEFAULT '',\n"
      "  PRIMARY KEY (driver_id)\n"
      ") ENGINE=InnoDB;");
  SaveOption(u, "showDoneLOrd", "0");
}

void Step496(TDC_Account_update& u) { AddColumn(u, "paper_note", "pn_delid", "int(11) default 0"); }

void Step497(TDC_Account_update& u) { AddColumn(u, "tbnotes", "Note_clientid", "int(11) default 0"); }

void Step498(TDC_Account_update& u) { AddColumn(u, "acc_plugin", "pl_applicationid", "int(11) default 0"); }

void Step499(TDC_Account_update& u) {
  for (const char* column : {"pnt_bnrectypeid", "pnt_bnpaytypeid", "pnt_bnunderpaytypeid"})
    AddColumn(u, "paper_notetype", column, "int(11) default 0");
  Run(u,
      "update paper_notetype set pnt_bnrectypeid=pnt_bntypeid,pnt_bnpaytypeid=pnt_bntypeid,"
      "pnt_bnunderpaytypeid=pnt_bntypeid;");
}

}  // namespace

Steps r459::SchemaRows459() {
  return {
      {459, "adding bond type to paper note", "2012-09-24", kAuthor, &Step459},
      {460, "Fix bill bond organiz", "2012-09-25", kAuthor, &Step460},
      {461, "add index to acc bond", "2012-09-27", kAuthor, &Step461},
      {462, "add discount and add and tax to bill details rep", "2012-09-28", kAuthor, &NoChange},
      {463, "add discount val to mat discounts", "2012-10-01", kAuthor, &Step463},
      {464, "Shift del col", "2012-10-06", kAuthor, &NoChange},
      {465, "Adding bransh to asset", "2012-10-07", kAuthor, &Step465},
      {466, "Adding branch to ref", "2012-10-08", kAuthor, &Step466},
      {467, "Adding Items stor ilmits", "2012-10-13", kAuthor, &Step467},
      {469, "Shift matStat col", "2012-10-19", kAuthor, &NoChange},
      {470, "Adding Delv stor to bill details", "2012-10-19", kAuthor, &Step470},
      {471, "Adding Ut Eqaul to bill", "2012-10-27", kAuthor, &NoChange},
      {472, "Adding show stor item to billtype", "2012-10-28", kAuthor, &Step472},
      {473, "Adding Del Targets", "2012-10-31", kAuthor, &Step473},
      {474, "Adding Attachemtns", "2012-11-07", kAuthor, &Step474},
      {475, "adding del groups", "2012-11-07", kAuthor, &Step475},
      {476, "adding Guid To Custom payments", "2012-11-09", kAuthor, &Step476},
      {477, "adding addtional units", "2012-11-10", kAuthor, &Step477},
      {478, "adding Branshs to cleint", "2012-11-12", kAuthor, &Step478},
      {479, "Extend bn note to 250 char", "2012-11-13", kAuthor, &Step479},
      {480, "adding br to asset location", "2012-11-17", kAuthor, &Step480},
      {481, "Shift column", "2012-11-18", kAuthor, &NoChange},
      {482, "Fix tb bills", "2012-11-21", kAuthor, &Step482},
      {484, "adding bransh to paytype", "2012-12-05", kAuthor, &Step484},
      {485, "Extend ut barcode", "2012-12-05", kAuthor, &Step485},
      {486, "Adding No Vat to mats", "2012-12-06", kAuthor, &Step486},
      {487, "Adding Custom Fields", "2012-12-08", kAuthor, &Step487},
      {488, "Adding under pay to PaperNote", "2012-12-10", kAuthor, &Step488},
      {489, "Add Packing list", "2012-12-16", kAuthor, &Step489},
      {490, "Add Packing list", "2012-12-17", kAuthor, &Step490},
      {491, "Add Materials to pos discount", "2012-12-26", kAuthor, &Step491},
      {492, "Add Del per acc", "2013-01-05", kAuthor, &Step492},
      {493, "Add Delivery table", "2013-01-05", kAuthor, &Step493},
      {494, "Add Driver table", "2013-01-06", kAuthor, &Step494},
      {496, "Add del to paper note", "2013-01-15", kAuthor, &Step496},
      {497, "Adding Client TO appoitments", "2013-01-15", kAuthor, &Step497},
      {498, "Adding application id to plugin", "2013-01-15", kAuthor, &Step498},
      {499, "adding bntype to papernoteoperation", "2013-01-16", kAuthor, &Step499},
  };
}

Steps Steps459To560() {
  Steps steps;
  for (Steps part : {r459::SchemaRows459(), r459::SchemaRows500(), r459::DataRows(), r459::AssetRows(),
                     r459::FileRows()})
    steps.insert(steps.end(), part.begin(), part.end());
  std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  return steps;
}

}  // namespace quenda::company_steps
