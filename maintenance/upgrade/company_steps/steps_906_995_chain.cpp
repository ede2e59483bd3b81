// Company upgrade steps 906 to 937. Each of them first repeats the work of the step before it
// (906 that of 905), whatever level the database was at, so an upgrade running any of them
// replays the whole chain up to it; the work that must happen once hangs on a column being added.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_906_995_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

namespace {

// Brings a company database forward through a chain of functions in which a step calls its
// predecessor before doing its own work; the root of the chain is step 905, taken from another
// list. Plain changes go through AddColumn, AddIndex and Run, while the larger moves of data are
// handed to conversion functions declared in the shared header. The work has to bear repeating:
// running 906, 907 and 908 in turn performs the work of 906 three times. Steps906To937 at the end
// binds the numbers to the functions.
void Step906(TDC_Account_update& u) {
  RunStepWork(u, Steps813To905(), 905);
  AddColumn(u, "custom_fields_groups", "CustomFieldsGroups_origin", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "custom_fields_groups", "CustomFieldsGroups_originid", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "custom_forms", "fm_fatherid", "INT(11) NOT NULL DEFAULT 0");
}

void Step907(TDC_Account_update& u) {
  Step906(u);
  // IF NOT EXISTS lets a replay pass over a table that is already there. For the same reason a
  // column added to this text later would not reach databases that have the table.
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS webhook (",
                                  "  wh_id INT(11) NOT NULL auto_increment,",
                                  "  wh_name varchar(255) NOT NULL default '',",
                                  "  wh_event INT(11) NOT NULL DEFAULT 0,",
                                  "  wh_class INT(11) NOT NULL DEFAULT 0,",
                                  "  wh_url varchar(255) NOT NULL default '',",
                                  "  wh_username varchar(255) NOT NULL default '',",
                                  "  wh_pwd varchar(255) NOT NULL default '',",
                                  "  wh_uuid VARCHAR(50) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (wh_id)",
                                  ") ENGINE = InnoDB;"});
}

void Step908(TDC_Account_update& u) {
  Step907(u);
  // Add_Column takes the column first and the table second, the reverse of the AddColumn helper,
  // and its true result marks the run that created close_posid. MovePosCloses has to hang on it,
  // because it inserts rows into tb_close and then empties pos_close.
  if (u.Connection().Add_Column("close_posid", "tb_close", "INT(11) NOT NULL DEFAULT 0")) MovePosCloses(u);
}

// Holds its place in the chain without work of its own; column types are changed by step 923,
// which tests for level 909.
void Step909(TDC_Account_update& u) { Step908(u); }

void Step910(TDC_Account_update& u) {
  Step909(u);
  AddIndex(u, "mat_balancing", "matbal_sn");
}

void Step911(TDC_Account_update& u) {
  Step910(u);
  AddColumn(u, "bond_type", "Bntype_SeriPerAcc", "SET('Y','N') DEFAULT 'N'");
  AddColumn(u, "bond_type", "Bntype_RaccList", "varchar(255) NOT NULL default ''");
  AddColumn(u, "bond_type", "Bntype_LoadRaccCur", "SET('Y','N') DEFAULT 'N'");
  TDC_Options::SaveOption_account(u.Connection(), "monitorfooter", "", "a_options");
}

void Step912(TDC_Account_update& u) {
  Step911(u);
  // The strings join into one UPDATE. It finds moves coded -4 on the account of the bill's
  // delegate, in bonds whose Bn_Orgin2 is 65, and recodes them to -59. Recoded rows no longer
  // match MM_BD_ID=-4, so a replay leaves them alone.
  Run(u, std::vector<std::string>{
             "update acc_moneymoves  inner join acc_bonds on acc_bonds.bn_id=mm_bn_id  inner join bill on "
             "(acc_bonds.Bn_OrginId=bill_id) and (acc_bonds.Bn_Orgin2=" +
                 std::to_string(65) + ") and  (bill.del_id!=0) ",
             " inner join delegate on (delegate.del_ID=bill.del_ID) and (del_Acc_ID=mm_acc_id) and (MM_BD_ID=-4) ",
             " set MM_BD_ID=" + std::to_string(-59)});
}

void Step913(TDC_Account_update& u) {
  Step912(u);
  AddColumn(u, "client", "client_taxid", "varchar(255) NOT NULL default ''");
}

void Step914(TDC_Account_update& u) {
  Step913(u);
  AddColumn(u, "pos_bill_post", "pbp_posid", "INT(11) NOT NULL DEFAULT 0");
}

void Step915(TDC_Account_update& u) {
  Step914(u);
  AddColumn(u, "currency", "per_level", "INT(10) NOT NULL DEFAULT 0");
}

void Step916(TDC_Account_update& u) {
  Step915(u);
  AddColumn(u, "user_permissions", "user_IsSupervisor", "set('Y','N') default 'N'");
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS supervisor_users (",
                                  "  SupUser_Id int(11) NOT NULL auto_increment,",
                                  "  Sup_Id INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  User_Id INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  PRIMARY KEY (SupUser_Id)",
                                  ") ENGINE = InnoDB;"});
}

void Step917(TDC_Account_update& u) {
  Step916(u);
  // pr_isaccepted starts as NULL, which is neither 'Y' nor 'N'. In SQL a comparison such as
  // pr_isaccepted<>'Y' does not return such rows, so queries have to test for NULL on its own.
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS permission_request (",
                                  "  pr_id int(11) NOT NULL auto_increment,",
                                  "  pr_datetime DATETIME DEFAULT NULL,",
                                  "  pr_istypeprivilege set('Y','N') default 'N',",
                                  "  pr_privilegetype INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  pr_privilegetypeid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  pr_privilegeid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  pr_userid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  pr_supervisorid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  pr_code varchar(20),",
                                  "  pr_Permission varchar(512),",
                                  "  pr_isaccepted set('Y','N') default NULL,",
                                  "  pr_uuid VARCHAR(50) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (pr_id)",
                                  ") ENGINE = InnoDB;"});
}

void Step918(TDC_Account_update& u) {
  Step917(u);
  // The table may be absent, so its existence is checked before its fields are listed. No new
  // column guards the conversion: a replay converts the table again, to the same character set.
  if (u.Connection().CheckTableIfExists("tmarluxstringgrid_options"))
    ConvertTableToUtf8(u, "tmarluxstringgrid_options");
}

void Step919(TDC_Account_update& u) {
  Step918(u);
  // Both calls can be replayed, because the function returns at once for a table whose address
  // column is no longer a varchar. They must come before step 920, which joins these addresses as
  // JSON.
  ConvertDeliveryAddressToJson(u, "pos_bill_delivery");
  ConvertDeliveryAddressToJson(u, "bill_delivery");
}

void Step920(TDC_Account_update& u) {
  Step919(u);
  // Filled only in the run that creates the column; a replay would otherwise overwrite lists
  // stored in client since then.
  if (u.Connection().Add_Column("client_deliveryaddress", "client", "json")) FillClientDeliveryAddresses(u);
}

void Step921(TDC_Account_update& u) {
  Step920(u);
  AddColumn(u, "client", "client_zipcode", "varchar(50)");
}

void Step922(TDC_Account_update& u) {
  Step921(u);
  for (const char* column : {"client_streetno", "client_floor", "client_apartment", "client_avenue"})
    AddColumn(u, "client", column, "varchar(50)");
}

void Step923(TDC_Account_update& u) {
  Step922(u);
  // Below 909 the double columns with cur_equal or curequal in their names become decimal(40,16).
  // From 909 on, decimal columns go back to double, except for those same names. The last argument
  // picks the side of the name test.
  if (u.LastUpdateId() < 909)
    ChangeColumnsType(u, "double", "decimal(40,16)", true);
  else
    ChangeColumnsType(u, "decimal", "double", false);
}

void Step924(TDC_Account_update& u) {
  Step923(u);
  AddIndex(u, "pos_bill", "bill_uuid");
}

void Step925(TDC_Account_update& u) {
  Step924(u);
  AddColumn(u, "currency", "cur_minlimit", "DECIMAL(25,10)");
  AddColumn(u, "currency", "cur_maxlimit", "DECIMAL(25,10)");
}

void Step926(TDC_Account_update& u) {
  Step925(u);
  // Shared by both updates below. The condition leaves out just the rows whose type has a store or
  // a bond, has BType_iO -1 and has WorkasResturn 'N'. With BType_Has_Store=1, BType_iO=-1 and
  // WorkasResturn='N' both halves are false and Bdel_stat stays; with BType_iO=1 instead, the
  // second half is true and it becomes 7.
  const std::string rest = std::to_string(7) +
                           " WHERE (not ((BType_Has_Store=1) or (BType_Has_Bond=1) )) or (not ((BType_iO=-1) and "
                           "(WorkasResturn='N') )) ";
  Run(u, "update bill INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)  INNER JOIN bill_Delivery ON "
         "(bill.Bill_Id = bill_Delivery.bdel_Billid) set bill_Delivery.Bdel_stat=" +
             rest);
  Run(u, "update pos_bill INNER JOIN bill_type ON (pos_bill.Bill_Type_ID = bill_type.BType_ID)  INNER JOIN "
         "pos_bill_Delivery ON (pos_bill.Bill_Id = pos_bill_Delivery.bdel_Billid) set pos_bill_Delivery.Bdel_stat=" +
             rest);
  // On a first run the index is built after the updates, which spares the server from maintaining
  // it for each changed row.
  AddIndex(u, "bill_Delivery", "Bdel_stat");
  AddIndex(u, "pos_bill_Delivery", "Bdel_stat");
}

void Step927(TDC_Account_update& u) {
  Step926(u);
  AddColumn(u, "scheduletask_tbl", "sch_LastErrorMsg", "varchar(255)");
}

void Step928(TDC_Account_update& u) {
  Step927(u);
  AddColumn(u, "barcode_groups", "bgroup_type", "int(1) default 0");
}

void Step929(TDC_Account_update& u) {
  Step928(u);
  // The 30 in the argument and the 30 in the statement must agree, since WidenColumn compares with
  // the one and runs the other.
  for (const char* table : {"bill_delivery", "pos_bill_delivery"})
    WidenColumn(u, table, "Bdel_clienttel", 30,
                std::string("ALTER TABLE ") + table +
                    " CHANGE column  Bdel_clienttel Bdel_clienttel VARCHAR(30) NOT NULL DEFAULT ''  ");
}

void Step930(TDC_Account_update& u) {
  Step929(u);
  AddColumn(u, "bond_type", "Bntype_ShowBrBills", "set('Y','N') default 'N'");
}

void Step931(TDC_Account_update& u) {
  Step930(u);
  AddColumn(u, "delegate", "del_ccid", "int(11) default 0");
}

void Step932(TDC_Account_update& u) {
  Step931(u);
  AddColumn(u, "tbl_pockets", "offers_lst", "varchar(255) default ''");
}

void Step933(TDC_Account_update& u) {
  Step932(u);
  // The renumbering rewrites and deletes templates, so it is tied to the creation of report_subid2
  // and not repeated on replay.
  if (u.Connection().Add_Column("report_subid2", "report_template", "int(11) DEFAULT 0")) RenumberReportTemplates(u);
}

void Step934(TDC_Account_update& u) {
  Step933(u);
  AddColumn(u, "currency", "cur_IsActive", "set('Y','N') NOT NULL DEFAULT 'Y'");
}

void Step935(TDC_Account_update& u) {
  Step934(u);
  AddIndex(u, "acc_moneymoves", "Client_accid");
}

void Step936(TDC_Account_update& u) {
  Step935(u);
  AddColumn(u, "insurance_comp", "inscomp_discount", "float(9,3) default 0");
}

void Step937(TDC_Account_update& u) {
  Step936(u);
  AddIndex(u, "bill_Delivery", "Bdel_Delivereddatetime");
  AddIndex(u, "pos_bill_Delivery", "Bdel_Delivereddatetime");
  // Step 965 asks for this same index to be dropped again.
  AddIndex(u, "client", "Cur_Id");
}

}  // namespace

Steps Steps906To937() {
  // The order of work is fixed by the calls between the functions, not by this list. A step
  // inserted here also has to be called by the one after it, or the later steps would pass over
  // its work.
  return {
      {906, "Adding custom forms grids", "2021-01-24", kAuthor, &Step906},
      {907, "Adding web hook", "2021-01-24", kAuthor, &Step907},
      {908, "Update Pos Cash Close", "2021-02-20", kAuthor, &Step908},
      {909, "Change double to Decimal", "2021-02-24", kAuthor, &Step909},
      {910, "Adding index to Mat Balance", "2021-03-13", kAuthor, &Step910},
      {911, "Adding Serial Per Account", "2021-03-17", kAuthor, &Step911},
      {912, "Correct Del Percent", "2021-05-26", kAuthor, &Step912},
      {913, "Adding Client Tax Id", "2021-07-06", kAuthor, &Step913},
      {914, "Adding POst bills Per Pos", "2021-07-15", kAuthor, &Step914},
      {915, "Adding Currency Per Level", "2021-07-24", kAuthor, &Step915},
      {916, "Adding Users Supervisor", "2021-08-01", kAuthor, &Step916},
      {917, "Adding Permissions Requests", "2021-08-04", kAuthor, &Step917},
      {918, "Chagne stringgrid table charset", "2021-09-21", kAuthor, &Step918},
      {919, "Chagne Client address to json", "2021-10-10", kAuthor, &Step919},
      {920, "add client delivery addresses", "2021-10-11", kAuthor, &Step920},
      {921, "add client post code", "2021-10-25", kAuthor, &Step921},
      {922, "add client address details", "2021-10-30", kAuthor, &Step922},
      {923, "ReChange Columns from Decimal To Double becz decimal need very larg space", "2021-11-15", kAuthor,
       &Step923},
      {924, "add index uuid to pos_bills", "2021-11-17", kAuthor, &Step924},
      {925, "adding min and max limit for currency", "2021-11-22", kAuthor, &Step925},
      {926, "adding in active stat for delivery", "2021-11-29", kAuthor, &Step926},
      {927, "adding to schedule error msg", "2021-12-07", kAuthor, &Step927},
      {928, "adding GS1 To Barcode", "2021-12-12", kAuthor, &Step928},
      {929, "Extended Client Tel", "2021-12-19", kAuthor, &Step929},
      {930, "Show Branch Bills", "2021-12-21", kAuthor, &Step930},
      {931, "Adding cc to Del", "2021-12-29", kAuthor, &Step931},
      {932, "Adding pocket id to pos offers", "2021-12-29", kAuthor, &Step932},
      {933, "Adding FIelds To Report Templates", "2022-01-01", kAuthor, &Step933},
      {934, "Adding Currency IS Active", "2022-01-25", kAuthor, &Step934},
      {935, "Adding Index For Client acc id", "2022-02-02", kAuthor, &Step935},
      {936, "Adding discount for Insurance companies", "2022-02-15", kAuthor, &Step936},
      {937, "Adding Index for delivery table", "2022-02-15", kAuthor, &Step937},
  };
}

}  // namespace quenda::company_steps
