// Company upgrade steps 263 to 330.
//
// Tables are created as InnoDB (a document saves whole or not at all) in the database's own
// character set.
#include <string>

#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_198_330_p.h"

namespace quenda::company_steps {
namespace {

// Three independent tables, each created by its own script. A table that already exists keeps its
// columns and rows.
void CreatePocketTables(TDC_Account_update& u) {
  // Options are rows of code and text. There is no unique key on option_code, so the code that
  // writes them has to keep one row for each code.
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_pocket_options (
  option_id INT(11) NOT NULL AUTO_INCREMENT,
  option_code INT(11) NOT NULL DEFAULT 0,
  option_value VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (option_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  // Short-lived: DropPocketUsers removes this table again in step 274, so a company that passes
  // through the whole range ends without it.
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_pocket_users (
  user_id INT(11) NOT NULL AUTO_INCREMENT,
  user_name VARCHAR(50) NOT NULL DEFAULT '',
  user_pwd VARCHAR(50) NOT NULL DEFAULT '',
  user_r_name VARCHAR(100) NOT NULL DEFAULT '',
  user_tel VARCHAR(50) NOT NULL DEFAULT '',
  user_mobile VARCHAR(50) NOT NULL DEFAULT '',
  user_father VARCHAR(50) NOT NULL DEFAULT '',
  user_mother VARCHAR(50) NOT NULL DEFAULT '',
  user_address VARCHAR(50) NOT NULL DEFAULT '',
  user_permission VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (user_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  // The number id is the key, while pocket_id is free text beside it; the two must not be mixed up
  // in queries. The export_ columns hold one character and start empty, so a new row has neither a
  // yes nor a no in them. Steps 272, 275, 281, 283, 324 and 326 add further columns.
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_pockets (
  id INT(11) NOT NULL AUTO_INCREMENT,
  pocket_id VARCHAR(100) NOT NULL DEFAULT '',
  pocket_name VARCHAR(50) NOT NULL DEFAULT '',
  bill_type_id INT(11) NOT NULL DEFAULT 0,
  return_type_id INT(11) NOT NULL DEFAULT 0,
  voucher_id INT(11) NOT NULL DEFAULT 0,
  transfer_id INT(11) NOT NULL DEFAULT 0,
  client_groups VARCHAR(255) NOT NULL DEFAULT '',
  mat_groups VARCHAR(255) NOT NULL DEFAULT '',
  export_mat VARCHAR(1) NOT NULL DEFAULT '',
  export_cust VARCHAR(1) NOT NULL DEFAULT '',
  export_users VARCHAR(1) NOT NULL DEFAULT '',
  export_logo VARCHAR(1) NOT NULL DEFAULT '',
  export_options VARCHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// All three share a length of 20. Step 297 widens Client_email to 65, while the fax and website
// columns keep this length through step 330.
void AddClientContacts(TDC_Account_update& u) {
  AddColumns(u, "client", {"Client_fax", "Client_website", "Client_email"}, "VARCHAR(20) NOT NULL DEFAULT ''");
}

// The column allows NULL, so a test for "not rounded" has to cover NULL as well as 'N'. Types
// already defined get 'N'.
void AddBillRounding(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "RoundTonearest", "set('Y','N') default 'N'");
}

// The same three line tables as in step 202, but a separate column: add_Total and MatAdd exist
// side by side. Lines saved earlier get 0.
void AddLineAdds(TDC_Account_update& u) {
  AddToTables(u, {"bill_detail", "pr_detail", "or_detail"}, "MatAdd", "double NOT NULL default '0'");
}

// Belongs to the bill as a whole, beside the MatAdd of its lines from step 266. Bills saved
// earlier get 0, so summing the column needs no care for NULL.
void AddBillAdd(TDC_Account_update& u) { AddColumn(u, "bill", "BillAdd", "double NOT NULL default '0'"); }

// Bill types already defined get 0, so code that posts to this account has to handle a type for
// which none was chosen.
void AddBillAddAccount(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "Bill_AddAcc_Acc", "INT(11) NOT NULL DEFAULT 0");
}

// As with Bill_AddAcc_Acc, 0 is what a type holds until an account is entered.
void AddBillDelegateAccount(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "Bill_Del_Acc", "INT(11) NOT NULL DEFAULT 0");
}

void AddCreationTimes(TDC_Account_update& u) {
  // One definition for the three documents. Those saved before the step get the zero date, not a
  // real creation time, so a report by creation time has to expect it. The server's SQL mode must
  // accept zero dates as a default.
  const char* definition = "datetime NOT NULL default '0000-00-00 00:00:00'";
  AddColumn(u, "bill", "bill_cdatetime", definition);
  AddColumn(u, "pr_offer", "pr_cdatetime", definition);
  AddColumn(u, "cust_or", "or_cdatetime", definition);
}

// Assets entered earlier show the zero date until someone fills in the real one, so a calculation
// from the buying date must test for it first.
void AddAssetBuyDate(TDC_Account_update& u) {
  AddColumn(u, "assets", "ass_buydate", "date NOT NULL default '0000-00-00'");
}

// Needs the table from step 263. A pocket set up earlier gets storage 0.
void AddPocketStorage(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "stor_id", "INT(11) NOT NULL DEFAULT 0");
}

// IF EXISTS lets the step pass on a database where the table is already gone. Its rows go with it;
// no step of this range copies them elsewhere.
void DropPocketUsers(TDC_Account_update& u) { Run(u, "drop table  IF EXISTS tbl_pocket_users ;"); }

// Follows the other export_ columns of tbl_pockets: one character, empty until it is set.
void AddPocketReasons(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "export_resons", "VARCHAR(1) NOT NULL DEFAULT ''");
}

// The numbers of device, client, bill and user may be NULL, so an entry can be saved without, for
// instance, a bill. No foreign key is set, so log rows stay when the bill they name is deleted.
void CreatePocketLogs(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_pocketslogs (
  id INT(11) NOT NULL AUTO_INCREMENT,
  dev_id int(11) default NULL,
  cust_id int(11) default NULL,
  bill_id int(11) default NULL,
  logindate datetime default NULL,
  logoutdate datetime default NULL,
  note varchar(255) NOT NULL default '',
  user_id int(11) unsigned default NULL,
  logtype int(11) unsigned default NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Numbers already stored turn into their digits, 15 into '15'. From here on comparing and sorting
// go by text, which puts '10' before '9', and queries should pass a quoted value.
void ReferenceIdsToText(TDC_Account_update& u) {
  ModifyColumn(u, "acc_bonds", "bond_r_id", "VARCHAR(20) default ''");
  ModifyColumn(u, "bill", "R_ID", "VARCHAR(20) default ''");
}

// The built-in waste bill type goes only while it keeps its built-in name and no bill uses it.
void DeleteWasteBillType(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The default "" covers a company with no type 10: it differs from the name, and the step ends.
  // The comparison is exact, so a renamed type, even by one space, is left alone. The literal and
  // the text read from the server must be in the same encoding to match.
  if (c.RunSelect("select BType_Name from bill_type where BType_ID=10", "").ToString() != "إتلاف تصنيع") return;
  // One bill of this type is enough to keep it; deleting it would leave that bill with a type
  // number that has no row.
  if (c.RunSelect("select count(*) from bill where Bill_Type_ID=10", 0).ToInt64() != 0) return;
  // Both tests have passed by now. The type and its account rows are removed by two scripts, and
  // both are needed, because rows left in bill_account would refer to a type that no longer
  // exists.
  Run(u, "DELETE FROM bill_type WHERE BType_ID = 10 ;");
  Run(u, "DELETE FROM bill_account WHERE bill_type_id = 10 ;");
}

// Text of up to 100 characters, empty for the currencies already saved.
void AddCurrencyParts(TDC_Account_update& u) {
  AddColumn(u, "currency", "Cur_Parts", "VARCHAR(100) NOT NULL DEFAULT ''");
}

// The ids of device, client and user are plain numbers without foreign keys or an index of their
// own. Step 282 adds the end date and the repetition to this table.
void CreateDeliveryWays(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_delways (
  id INT(11) NOT NULL AUTO_INCREMENT,
  dev_id int(11) default NULL,
  mdate date default NULL,
  client_id int(11) unsigned default NULL,
  user_id int(11) unsigned default NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// The two switches go to tbl_pockets, not to the tbl_delways of the step before, so they apply to
// a pocket and not to a single visit.
void AddDeliveryWayOptions(TDC_Account_update& u) {
  AddColumns(u, "tbl_pockets", {"Active_schedule", "ForeDelway"}, "VARCHAR(1) NOT NULL DEFAULT ''");
}

// Extends the table of step 280. Rows saved earlier get no end date, 0 for mode and count, and
// seven characters '1' in repdayes, whose ten places leave three unused.
void AddDeliverySchedule(TDC_Account_update& u) {
  AddColumn(u, "tbl_delways", "edate", "date default NULL");
  AddColumn(u, "tbl_delways", "repeatationmode", "int(1) default 0");
  AddColumn(u, "tbl_delways", "repcount", "int(11) default 0");
  AddColumn(u, "tbl_delways", "repdayes", "VARCHAR(10) NOT NULL DEFAULT '1111111'");
}

// The 2 in int(2) is a display width in MySQL, not a limit; the column stores the full range of an
// int.
void AddPocketPrice(TDC_Account_update& u) { AddColumn(u, "tbl_pockets", "pocket_Price", "int(2) default 0"); }

// br_bills, br_bonds, br_pos and br_orders are text of up to 255 characters, whereas br_sotre and
// br_cc hold one number each. A br_fatherid of 0 matches no branch, as auto_increment starts at 1.
// Steps 294 and 303 add br_mat, br_Class and br_Pn as text in the same way.
void CreateBranches(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS comp_branchs (
  br_id INT(11) NOT NULL AUTO_INCREMENT,
  br_code VARCHAR(30) NOT NULL DEFAULT '',
  br_fatherid int(11) unsigned default 0,
  br_createdt datetime default NULL,
  br_name VARCHAR(30) NOT NULL DEFAULT '',
  br_latinname VARCHAR(30) NOT NULL DEFAULT '',
  br_postions VARCHAR(50) NOT NULL DEFAULT '',
  br_tel VARCHAR(50) NOT NULL DEFAULT '',
  br_fax VARCHAR(50) NOT NULL DEFAULT '',
  br_note VARCHAR(200) NOT NULL DEFAULT '',
  br_bills VARCHAR(255) NOT NULL DEFAULT '',
  br_sotre int(11) unsigned default NULL,
  br_cc int(11) unsigned default NULL,
  br_bonds VARCHAR(255) NOT NULL DEFAULT '',
  br_pos VARCHAR(255) NOT NULL DEFAULT '',
  br_orders VARCHAR(255) NOT NULL DEFAULT '',
  br_fbalance int(11) unsigned default NULL,
  br_fwings int(11) unsigned default NULL,
  br_fmot int(11) unsigned default NULL,
  br_femp int(11) unsigned default NULL,
  user_id int(11) unsigned default NULL,
  per_level int(11) unsigned default NULL,
  PRIMARY KEY (br_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Shared by the branch columns of steps 285 to 289, so they keep one type. The default 0 matches
// no br_id of comp_branchs, so records saved before branches existed belong to no branch row.
constexpr const char* kBranchColumn = "int(10) unsigned default '0'";

// Users already present start with branch 0, so code that limits a user to a branch must decide
// what 0 means.
void AddUserBranch(TDC_Account_update& u) { AddColumn(u, "user_permissions", "user_brid", kBranchColumn); }

// The four document tables each use their own prefix for the column, so a query over several of
// them cannot use one common name.
void AddDocumentBranches(TDC_Account_update& u) {
  AddColumn(u, "bill", "bill_brid", kBranchColumn);
  AddColumn(u, "acc_bonds", "bond_brid", kBranchColumn);
  AddColumn(u, "cust_or", "or_brid", kBranchColumn);
  AddColumn(u, "pr_offer", "pr_brid", kBranchColumn);
}

// Sections saved earlier get 0, as the documents do.
void AddSectionBranch(TDC_Account_update& u) { AddColumn(u, "section", "sec_brid", kBranchColumn); }

// Here the branch belongs to a manufacturing run; the card it is made from gets its own column,
// indc_brid, in step 289, and nothing in these steps keeps the two equal.
void AddManufacturingBranch(TDC_Account_update& u) { AddColumn(u, "industry_making", "ind_brid", kBranchColumn); }

void AddCardBranch(TDC_Account_update& u) { AddColumn(u, "industry_cards", "indc_brid", kBranchColumn); }

// Sets a length of 25, which step 297 later raises to 65. The order matters: run after that step,
// this one would cut the column back and longer codes would no longer fit.
void ResizeAccountCode(TDC_Account_update& u) {
  ModifyColumn(u, "acc_account", "Acc_Code", "varchar(25) NOT NULL default ''");
}

// The table has a path of up to 200 characters and no column for a document's contents, unlike
// barcodetemp, which keeps its data in blobs. Moving the files therefore means updating temp_path.
void CreateWordTemplates(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS word_templates (
  temp_id int(11) NOT NULL AUTO_INCREMENT,
  temp_name varchar(100) DEFAULT NULL,
  temp_path varchar(200) DEFAULT NULL,
  temp_cat int(11) DEFAULT NULL,
  temp_sub_id varchar(100) DEFAULT NULL,
  PRIMARY KEY (temp_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// A note saved without a type gets -1 in both columns, which leaves 0 free to be a real type
// number.
void CreateNotes(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS tbl_notes (
  id int(11) NOT NULL AUTO_INCREMENT,
  note_ar varchar(200) DEFAULT NULL,
  note_en varchar(200) DEFAULT NULL,
  Type_class int(11) NOT NULL DEFAULT -1,
  Type_id int(11) NOT NULL DEFAULT -1,
  PRIMARY KEY (id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Both are text columns with an empty default, like the other 255-character columns of
// comp_branchs.
void AddBranchMaterials(TDC_Account_update& u) {
  AddColumns(u, "comp_branchs", {"br_mat", "br_Class"}, "varchar(255) NOT NULL default ''");
}

// Clients already saved get 0. The step sets no foreign key, so the number has to be checked by
// the code that saves it.
void AddClientSalesman(TDC_Account_update& u) {
  AddColumn(u, "client", "salesman_id", "int(11) NOT NULL default '0'");
}

// The group of clients gets a delegate of its own, apart from the salesman_id that step 295 puts
// on each client. When both are set, the reader has to choose between them.
void AddGroupDelegate(TDC_Account_update& u) { AddColumn(u, "cust_group", "cg_delid", "int(11) NOT NULL default '0'"); }

// A change replaces the full definition, so NOT NULL and the empty default are stated again with
// the new length. Client_email was created with 20 characters in step 264 and Acc_Code was set to
// 25 in step 290.
void WidenCodeAndEmail(TDC_Account_update& u) {
  ChangeColumn(u, "acc_account", "Acc_Code", "varchar(65) NOT NULL default ''");
  ChangeColumn(u, "client", "Client_email", "varchar(65) NOT NULL default ''");
}

// Takes out every occurrence of the character, and the where leaves codes without it untouched.
// Codes that differed by nothing else end up equal. A second run finds no match and changes
// nothing.
void RemoveCode157(TDC_Account_update& u) {
  Run(u, "update acc_account set acc_code=replace(acc_code,char(157),'') where LOCATE(char(157), acc_code)>0");
}

// A bill with alteruid 0 and a NULL alterdatetime has no recorded alteration; that includes all
// bills saved before the step, even if they were altered then.
void AddBillAlteration(TDC_Account_update& u) {
  AddColumn(u, "bill", "alteruid", "int(11) NOT NULL default '0'");
  AddColumn(u, "bill", "alterdatetime", "DATETIME DEFAULT NULL");
}

// Unlike most number columns on bill added in this range, this one allows NULL, so "no reservation
// line" can be 0 or NULL.
void AddBillReservationLine(TDC_Account_update& u) { AddColumn(u, "bill", "bill_resdetid", "INT(11) DEFAULT 0"); }

// With NOT NULL and a default of 0 these accounts can no longer be NULL, so code tests for 0 alone
// to see that no account is set.
void AlterMaterialAccounts(TDC_Account_update& u) {
  ChangeColumn(u, "mat_account", "mat_acc_Cost", "INT(11) NOT NULL DEFAULT 0");
  ChangeColumn(u, "mat_account", "mat_acc_Storage", "INT(11) NOT NULL DEFAULT 0");
}

void AddBranchPaperNotes(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_Pn", "VARCHAR(255) DEFAULT ''"); }

void CreatePaperNotes(TDC_Account_update& u) {
  // Apart from the key, every column allows NULL, so the server accepts an incomplete note and the
  // saving code must see that value, currency and dates are there. AVG_ROW_LENGTH is a sizing hint
  // for the server and does not limit a row.
  Run(u, R"(CREATE TABLE IF NOT EXISTS paper_note (
  pn_id INT(11) NOT NULL AUTO_INCREMENT,
  pn_type INT(11) DEFAULT NULL,
  pn_tid INT(11) DEFAULT NULL,
  pn_number VARCHAR(20) DEFAULT NULL,
  pn_releasedate DATE DEFAULT NULL,
  pn_MaturityDate DATE DEFAULT NULL,
  pn_InOut INT(11) DEFAULT NULL,
  pn_fto_accid INT(11) DEFAULT NULL,
  pn_fto_ccid INT(11) DEFAULT NULL,
  pn_accid INT(11) DEFAULT NULL,
  pn_ccid INT(11) DEFAULT NULL,
  pn_value DOUBLE DEFAULT NULL,
  pn_curid INT(11) DEFAULT NULL,
  pn_curequal DOUBLE DEFAULT NULL,
  pn_note VARCHAR(100) DEFAULT NULL,
  pn_prelevel INT(11) DEFAULT NULL,
  pn_uid INT(11) DEFAULT NULL,
  pn_brid INT(11) DEFAULT NULL,
  pn_Cdatetime DATETIME DEFAULT NULL,
  pb_bnid INT(11) DEFAULT NULL,
  pn_stat INT(11) DEFAULT NULL,
  pn_orgin INT(11) DEFAULT NULL,
  pn_orginid INT(11) DEFAULT NULL,
  pn_ComValue DOUBLE DEFAULT NULL,
  pn_remainVal DOUBLE DEFAULT NULL,
  PRIMARY KEY (pn_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1 AVG_ROW_LENGTH = 236;)");
  // The four switches pnt_genbn, pnt_recability, pnt_forwordabel and pnt_refoundabel default to
  // 'Y', so a new type starts with all of them on. The Latin name has 20 characters, half of the
  // 40 for pnt_name.
  Run(u, R"(CREATE TABLE IF NOT EXISTS paper_notetype (
  pnt_id INT(11) NOT NULL AUTO_INCREMENT,
  pnt_name VARCHAR(40) DEFAULT NULL,
  pnt_ename VARCHAR(20) DEFAULT NULL,
  pnt_recacc INT(11) DEFAULT NULL,
  pnt_payacc INT(11) DEFAULT NULL,
  pnt_menu VARCHAR(40) DEFAULT NULL,
  pnt_emenu VARCHAR(40) DEFAULT NULL,
  pnt_genbn SET('Y','N') DEFAULT 'Y',
  pnt_type INT(11) DEFAULT NULL,
  pnt_recability SET('Y','N') DEFAULT 'Y',
  pnt_forwordabel SET('Y','N') DEFAULT 'Y',
  pnt_refoundabel SET('Y','N') DEFAULT 'Y',
  pnt_comacc INT(11) DEFAULT NULL,
  pnt_acomacc INT(11) DEFAULT NULL,
  PRIMARY KEY (pnt_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Moves already posted get delegate 0, so totals by delegate need a place for that group.
void AddMoveDelegate(TDC_Account_update& u) { AddColumn(u, "acc_moneymoves", "mm_delid", "INT(11) DEFAULT 0"); }

// Each row is a percentage for a range from dcp_FromVal to dcp_ToVal. The table has no key over
// the delegate and the bounds, so it takes ranges that overlap or leave gaps; whoever saves or
// reads them must settle which row applies.
void CreateCollectionPercents(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS delcolper (
  dcp_id int(11) NOT NULL auto_increment,
  dcp_delid INT(11) DEFAULT NULL,
  dcp_FromVal double NOT NULL default '0',
  dcp_ToVal double NOT NULL default '0',
  dcp_per double NOT NULL default '0',
  PRIMARY KEY (dcp_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// The default 'N' also goes to delegates already saved, so none of them changes its way of working
// through the step alone.
void AddDelegateCollectionType(TDC_Account_update& u) {
  AddColumn(u, "delegate", "del_coltype", "set('Y','N') DEFAULT 'N'");
}

// DEFAULT NULL is the one default MySQL accepts for a TEXT column, so auto_params must stay
// without any other value there.
void CreateAutoReporting(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS auto_reporting (
  auto_id INT(11) NOT NULL AUTO_INCREMENT,
  auto_name VARCHAR(200) DEFAULT NULL,
  auto_mail VARCHAR(255) DEFAULT NULL,
  auto_params TEXT DEFAULT NULL,
  auto_rep_type INT(11) DEFAULT NULL,
  PRIMARY KEY (auto_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Types already defined get 'N', so this behaviour has to be chosen for a type on purpose.
void AddDeleteOriginBill(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "DelOrginbill", "set('Y','N') NOT NULL default 'N'");
}

// Nine characters '0' in a field of 30, so more positions can follow without a wider column. The
// groups saved earlier take the same nine. Needs the table of step 224.
void AddGroupCheckParams(TDC_Account_update& u) {
  AddColumn(u, "material_group", "checkparam", "VARCHAR(30) DEFAULT '000000000'");
}

// This column lives for three steps: MoveOrderSerialsToRef drops it in step 315 and puts RefId in
// its place.
void AddOrderSerials(TDC_Account_update& u) { AddColumn(u, "or_detail", "m_sn", "varchar(125) NOT NULL default ''"); }

void AddOrderStorage(TDC_Account_update& u) { AddColumn(u, "cust_or", "or_storageid", "INT(11) DEFAULT 0"); }

// Each table by its own script, so that one the server refuses does not keep the others out.
void CreateReportBuilderTables(TDC_Account_update& u) {
  // The head of a report; the rows of reports_detail point back to its Rep_ID.
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports (
  Rep_ID INT(11) NOT NULL AUTO_INCREMENT,
  Rep_Name VARCHAR(100) DEFAULT NULL,
  Rep_EName VARCHAR(100) DEFAULT NULL,
  Rep_FromDate DATE DEFAULT NULL,
  Rep_ToDate DATE DEFAULT NULL,
  PRIMARY KEY (Rep_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports_advoper (
  Report_AdvOper_ID INT(11) NOT NULL AUTO_INCREMENT,
  Oper_Name VARCHAR(50) DEFAULT NULL,
  Oper_EName VARCHAR(50) DEFAULT NULL,
  Oper_SQL VARCHAR(20) DEFAULT NULL,
  Oper_Descrip TEXT DEFAULT NULL,
  Oper_EDescrip TEXT DEFAULT NULL,
  Oper_ParamNum INT(11) DEFAULT NULL,
  Oper_Condtionals VARCHAR(50) DEFAULT NULL,
  Oper_ParamDesc TEXT DEFAULT NULL,
  Oper_ParamEDesc TEXT DEFAULT NULL,
  Oper_CondtionalsDesc VARCHAR(200) DEFAULT NULL,
  Oper_CondtionalsEDesc VARCHAR(200) DEFAULT NULL,
  Oper_ParamName VARCHAR(200) DEFAULT NULL,
  Oper_ParamEName VARCHAR(200) DEFAULT NULL,
  PRIMARY KEY (Report_AdvOper_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  // Rep_ID ties a line to its report and RepDetail_IDX is a separate number beside the key. There
  // is no foreign key, so deleting a report does not delete its lines; the deleting code must do
  // both.
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports_detail (
  RepDetail_ID INT(11) NOT NULL AUTO_INCREMENT,
  Rep_ID INT(11) DEFAULT NULL,
  Rep_DetailName VARCHAR(100) DEFAULT NULL,
  Rep_DetailEName VARCHAR(100) DEFAULT NULL,
  Rep_FieldName VARCHAR(100) DEFAULT NULL,
  Rep_Exper VARCHAR(200) DEFAULT NULL,
  Rep_ExperLinkID INT(11) DEFAULT NULL,
  RepDetail_IDX INT(11) DEFAULT NULL,
  PRIMARY KEY (RepDetail_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports_exper (
  Reports_Exper_ID INT(11) NOT NULL AUTO_INCREMENT,
  Exper_Name VARCHAR(100) DEFAULT NULL,
  Exper_EName VARCHAR(100) DEFAULT NULL,
  PRIMARY KEY (Reports_Exper_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  // The parts of an expression, tied to reports_exper by Reports_Exper_ID. One row has room for
  // four operands, OperVar1 to OperVar4, all kept as text, and unused ones may stay NULL.
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports_exper_detail (
  Reports_Exper_Detail_ID INT(11) NOT NULL AUTO_INCREMENT,
  Reports_Exper_ID INT(11) DEFAULT NULL,
  OperName VARCHAR(50) DEFAULT NULL,
  OperFunction INT(11) DEFAULT NULL,
  OperVar1 VARCHAR(50) DEFAULT NULL,
  OperVar2 VARCHAR(50) DEFAULT NULL,
  OperVar3 VARCHAR(50) DEFAULT NULL,
  OperVar4 VARCHAR(50) DEFAULT NULL,
  OperCondational VARCHAR(5) DEFAULT NULL,
  Detail_Text VARCHAR(50) DEFAULT NULL,
  Detail_ExperType INT(11) DEFAULT NULL,
  Detail_LinkID INT(11) DEFAULT NULL,
  PRIMARY KEY (Reports_Exper_Detail_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  Run(u, R"(CREATE TABLE IF NOT EXISTS reports_variabls (
  RepVar_ID INT(11) NOT NULL AUTO_INCREMENT,
  Var_Type INT(11) DEFAULT NULL,
  Var_Params TEXT DEFAULT NULL,
  Var_Name VARCHAR(100) DEFAULT NULL,
  Var_EName VARCHAR(100) DEFAULT NULL,
  PRIMARY KEY (RepVar_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// Shared by steps 315 and 316, so that the reference has one type and length in orders, bills and
// manufacturing. It must stay long enough for the longest of them.
constexpr const char* kRefColumn = "varchar(125) NOT NULL default ''";

void MoveOrderSerialsToRef(TDC_Account_update& u) {
  // What was entered in m_sn since step 312 is lost here; RefId starts empty on order and bill
  // lines alike and takes no value over from it.
  DropColumn(u, "or_detail", "m_sn");
  AddToTables(u, {"or_detail", "bill_detail"}, "RefId", kRefColumn);
}

// Just the "making" table of manufacturing gets the reference; industry_details stays without it,
// although step 233 gave both tables the same columns.
void AddManufacturingRef(TDC_Account_update& u) { AddColumn(u, "industry_details_making", "RefId", kRefColumn); }

void AddPosUserPermissions(TDC_Account_update& u) {
  // A company without the table is passed over, as in step 230. The default is a text of 27
  // characters '1', built by the string constructor so that the number can be read in the code.
  // Users already present get all 27, and the 100 places leave room for more.
  if (u.Connection().CheckTableIfExists("pos_users"))
    AddColumn(u, "pos_users", "pu_permissions", "VARCHAR(100) NOT NULL DEFAULT '" + std::string(27, '1') + "'");
}

// Existing types start in the order of their ids: bill type 7 gets 7. Both columns must be there
// before the updates. Running the step again would reset an order chosen since, and types added
// later start at 0.
void AddTypeOrder(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_order", "INT(11) DEFAULT 0");
  AddColumn(u, "bond_type", "bondType_order", "INT(11) DEFAULT 0");
  Run(u, "update bill_type set BType_order=BType_ID");
  Run(u, "update bond_type set bondType_order=bn_typeid");
}

// Each row pairs a parent class with a son and a class_Per. No unique key covers the pair, so the
// same pair can be stored twice unless the saving code prevents it. Classes already defined get
// material_classtype 0.
void CreateClassSons(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS class_sons (
  classSon_Id INT(11) NOT NULL AUTO_INCREMENT,
  class_FId INT(11) NOT NULL DEFAULT 0,
  class_Id INT(11) NOT NULL DEFAULT 0,
  class_Per DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (classSon_Id)
) ENGINE=InnoDB;)");
  AddColumn(u, "material_class", "material_classtype", "INT(2) DEFAULT 0");
}

// Created one step before paper notes refer to it. The names may be NULL as well as empty, while
// the account and level are never NULL.
void CreateBanks(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS banks (
  bank_id INT(11) NOT NULL AUTO_INCREMENT,
  bank_name varchar(100) default '',
  bank_ename varchar(100) default '',
  bank_accid INT(11) NOT NULL DEFAULT 0,
  per_level INT(11) NOT NULL DEFAULT 0,
  bank_address varchar(100) default '',
  bank_Note varchar(100) default '',
  PRIMARY KEY (bank_id)
) ENGINE=InnoDB;)");
}

// Touches three tables, so steps 304 and 320 must have run. On paper_note the new columns start
// with pnt_, like those of paper_notetype, though its own columns start with pn_; an unqualified
// name in a join is easy to misplace. Notes saved earlier get bank 0, which matches no bank_id.
void AddBankDetails(TDC_Account_update& u) {
  AddColumn(u, "banks", "bank_accno", "varchar(50) default ''");
  AddColumn(u, "paper_notetype", "pnt_cashaccid", "INT(2) DEFAULT 0");
  AddColumn(u, "paper_note", "pnt_enternalnum", "varchar(50) default ''");
  AddColumn(u, "paper_note", "pnt_bankid", "INT(2) DEFAULT 0");
}

// Types already defined get 1.
void AddBillStartNumber(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_startbillid", "INT(11) DEFAULT 1");
}

// Laid out like delcolper, with ranges from pdis_FromVal to pdis_ToVal, but each row has both a
// pdis_per and a pdis_val. Nothing in the table rules out overlapping ranges or a row with both
// filled, so the reading code decides.
void CreatePosDiscounts(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS posdiscount (
  pdis_id int(11) NOT NULL auto_increment,
  pdis_FromVal double NOT NULL default '0',
  pdis_ToVal double NOT NULL default '0',
  pdis_per double NOT NULL default '0',
  pdis_val double NOT NULL default '0',
  PRIMARY KEY (pdis_id)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

// The three marks start at 0, below any id auto_increment gives out, so a pocket set up earlier
// begins as if nothing had come in yet.
void AddPocketSync(TDC_Account_update& u) {
  AddColumns(u, "tbl_pockets", {"lastimpbillid", "lastimpvoucherid", "lastimplogid"}, "INT(11) NOT NULL DEFAULT 0");
}

// The column allows NULL; points of sale already defined get 'N'.
void AddPosExchange(TDC_Account_update& u) { AddColumn(u, "pos", "posexchangemat", "set('Y','N') default 'N'"); }

void AddPocketSyncFile(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "syncfileid", "INT(11) NOT NULL DEFAULT 0");
}

// Needs the table of step 210. Templates saved earlier all become type 0, so that number has to go
// on meaning the kind that existed before.
void AddBarcodeTemplateType(TDC_Account_update& u) {
  AddColumn(u, "barcodetemp", "temptype", "INT(11) NOT NULL DEFAULT 0");
}

// The storage and bill type matter together with or_useres. Order types already defined get 'N'
// and 0 for both, so switching the option on also calls for filling in the two numbers.
void AddOrderReservation(TDC_Account_update& u) {
  AddColumn(u, "or_type", "or_useres", "set('Y','N') default 'N'");
  AddColumns(u, "or_type", {"or_resstorid", "or_resbilltypeid"}, "INT(11) NOT NULL DEFAULT 0");
}

// mat_color is a number and a different column from the text Material_Color that step 248 works
// on; the names are easy to confuse in a query.
void AddColors(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_color", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "material_class", "Material_Class_color", "INT(11) NOT NULL DEFAULT 0");
}

// The default is 'Y', unlike the other switches on bill_type in this range, so the check is on at
// once for every bill type already defined.
void AddCheckReference(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_checkref", "set('Y','N') NOT NULL default 'Y'");
}

}  // namespace

// Called by Steps198To330, which appends this list to its own, so it must begin at 263 and rise
// without a gap. The dates are plain text in mixed forms: "2011-1-04" sorts after "2011-01-13" as
// text, so the number and not the date gives the order. Steps with nothing to change use NoChange.
Steps Steps263To330() {
  return {
      {263, "update pocket to ver2", "2010-12-18", kAuthor, &CreatePocketTables},
      {264, "update ClientInformation", "2010-12-21", kAuthor, &AddClientContacts},
      {265, "update Bill Rounds", "2010-12-22", kAuthor, &AddBillRounding},
      {266, "Adding Bills Adds ", "2010-12-26", kAuthor, &AddLineAdds},
      {267, "Adding Bills Add ", "2010-12-26", kAuthor, &AddBillAdd},
      {268, "Adding Add Acc to bills", "2010-12-26", kAuthor, &AddBillAddAccount},
      {269, "Adding Del to btype and resort coloption", "2010-12-27", kAuthor, &AddBillDelegateAccount},
      {270, "Adding create date time to billOrdersPr", "2011-1-04", kAuthor, &AddCreationTimes},
      {271, "Adding assets buying date", "2011-1-06", kAuthor, &AddAssetBuyDate},
      {272, "Adding Storage id to pocket tb", "2011-1-12", kAuthor, &AddPocketStorage},
      {273, "update permission", "2011-01-13", kAuthor, &NoChange},
      {274, "Drop table pocket users ", "2011-01-13", kAuthor, &DropPocketUsers},
      {275, "add export non sell reson ", "2011-01-13", kAuthor, &AddPocketReasons},
      {276, "add table pocket logs ", "2011-01-13", kAuthor, &CreatePocketLogs},
      {277, "Change bill r id to string ", "2011-01-15", kAuthor, &ReferenceIdsToText},
      {278, "delete etlaf bill", "2011-01-16", kAuthor, &DeleteWasteBillType},
      {279, "Adding Currency parts", "2011-01-18", kAuthor, &AddCurrencyParts},
      {280, "Adding Del ways table", "2011-01-19", kAuthor, &CreateDeliveryWays},
      {281, "Adding Del ways options", "2011-01-19", kAuthor, &AddDeliveryWayOptions},
      {282, "adding schedue to del ways", "2011-01-20", kAuthor, &AddDeliverySchedule},
      {283, "adding price option to pocket", "2011-01-23", kAuthor, &AddPocketPrice},
      {284, "adding branches", "2011-01-24", kAuthor, &CreateBranches},
      {285, "adding bransh to user", "2011-01-25", kAuthor, &AddUserBranch},
      {286, "adding bransh to bill,orders,bonds,pr ", "2011-01-25", kAuthor, &AddDocumentBranches},
      {287, "adding BranchTo tb Seciotns ", "2011-01-29", kAuthor, &AddSectionBranch},
      {288, "adding BranchTo Manufacutring", "2011-01-29", kAuthor, &AddManufacturingBranch},
      {289, "adding BranchTo Manufacutring cards", "2011-01-30", kAuthor, &AddCardBranch},
      {290, "expand acc account code field", "2011-02-01", kAuthor, &ResizeAccountCode},
      {291, "adding word template", "2011-02-06", kAuthor, &CreateWordTemplates},
      {292, "update permission", "2011-02-07", kAuthor, &NoChange},
      {293, "adding auto complete notes", "2011-02-21", kAuthor, &CreateNotes},
      {294, "adding mat and class to bransh", "2011-03-03", kAuthor, &AddBranchMaterials},
      {295, "update Client Card", "2011-03-03", kAuthor, &AddClientSalesman},
      {296, "adding del to groups", "2011-03-05", kAuthor, &AddGroupDelegate},
      {297, "Expanding acc_code length and client email", "2011-03-22", kAuthor, &WidenCodeAndEmail},
      {298, "Correct acc_code 157", "2011-03-22", kAuthor, &RemoveCode157},
      {299, "adding bill modified uid and datetime", "2011-03-22", kAuthor, &AddBillAlteration},
      {300, "adding bill ResDetID", "2011-04-12", kAuthor, &AddBillReservationLine},
      {301, "Alter mat_account", "2011-04-13", kAuthor, &AlterMaterialAccounts},
      {302, "Update permission", "2011-04-16", kAuthor, &NoChange},
      {303, "Adding Papernote to bransh", "2011-04-21", kAuthor, &AddBranchPaperNotes},
      {304, "Adding Papernote ", "2011-04-21", kAuthor, &CreatePaperNotes},
      {305, "Adding Latin name to Bill ", "2011-04-28", kAuthor, &NoChange},
      {306, "Adding Delegate to mm ", "2011-04-30", kAuthor, &AddMoveDelegate},
      {307, "Adding collecting per to del ", "2011-05-01", kAuthor, &CreateCollectionPercents},
      {308, "Adding coll type to del ", "2011-05-01", kAuthor, &AddDelegateCollectionType},
      {309, "Adding Auto Reporting emails ", "2011-05-12", kAuthor, &CreateAutoReporting},
      {310, "adding delorginbill to billtype", "2011-05-16", kAuthor, &AddDeleteOriginBill},
      {311, "adding expire and sn to material_group", "2011-05-17", kAuthor, &AddGroupCheckParams},
      {312, "adding  sn to orders", "2011-05-21", kAuthor, &AddOrderSerials},
      {313, "adding  storage to orders", "2011-05-21", kAuthor, &AddOrderStorage},
      {314, "Adding Report Builder Tables", "2011-05-24", kAuthor, &CreateReportBuilderTables},
      {315, "Re adjust orders ref", "2011-05-26", kAuthor, &MoveOrderSerialsToRef},
      {316, "Adding ref to manufacture", "2011-05-26", kAuthor, &AddManufacturingRef},
      {317, "Adding More permissions to pos users", "2011-06-16", kAuthor, &AddPosUserPermissions},
      {318, "Adding Order col to billtype and bond and order and pos", "2011-06-16", kAuthor, &AddTypeOrder},
      {319, "Adding Order Group classes", "2011-07-02", kAuthor, &CreateClassSons},
      {320, "Adding banks to paper notes", "2011-07-06", kAuthor, &CreateBanks},
      {321, "Adding banks details to paper notes", "2011-07-08", kAuthor, &AddBankDetails},
      {322, "Adding Bill Start Id number", "2011-07-13", kAuthor, &AddBillStartNumber},
      {323, "Adding pos discount", "2011-07-18", kAuthor, &CreatePosDiscounts},
      {324, "Adding auto sync to pocketpc", "2011-07-20", kAuthor, &AddPocketSync},
      {325, "Adding exchange pos mats option", "2011-07-21", kAuthor, &AddPosExchange},
      {326, "Adding auto sync guid to pocketpc", "2011-07-21", kAuthor, &AddPocketSyncFile},
      {327, "Adding Client Barcode", "2011-07-30", kAuthor, &AddBarcodeTemplateType},
      {328, "Adding Order reservation", "2011-08-03", kAuthor, &AddOrderReservation},
      {329, "Adding Colors to mat and classes", "2011-08-06", kAuthor, &AddColors},
      {330, "check refrence with orgin bill", "2011-08-11", kAuthor, &AddCheckReference},
  };
}

}  // namespace quenda::company_steps
