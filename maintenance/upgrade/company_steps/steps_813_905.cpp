// Company upgrade steps 813 to 905: multi-payment vouchers, the price-change history, production
// orders, the point-of-sale bill store, VAT on accounts, stock substitution, replication servers,
// driver targets and the custom-form catalogue.
#include <exception>

#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_813_905_p.h"
#include "admin/users/privilege_texts.h"

namespace quenda::company_steps {

// Builds the ordered list of database changes 813 to 905, where an entry pairs a number, title,
// date and author with the function that does the work. The functions receive the upgrade object,
// reach the database through it and share no state in memory. Many steps add a column and fill the
// old rows only when AddColumn reports it as new, so a repeat leaves later edits alone. Some build
// on tables or columns of earlier steps, so the order of the numbers counts. The point-of-sale
// custom-field routine of the preceding range also picks steps from this list.
void Change(TDC_Account_update& u, const std::string& table, const std::string& column, const std::string& statement) {
  u.Connection().alter_Column(column, table, statement);
}

// The prefix agrees with the index name that step 819 spells out by hand,
// UK_client_points_Client_Id.
void AddKey(TDC_Account_update& u, const std::string& table, const std::string& column) {
  u.Connection().AddIndex(table, column, "UK_", false);
}

namespace {

// MySQL gives existing rows the default of a newly added column. The choice between this constant
// and kYesNoYes therefore also decides whether old records start with the option off or on.
const std::string kYesNoNo = "set('Y','N') default 'N'";
const std::string kYesNoYes = "set('Y','N') default 'Y'";
const std::string kIntZero = "INT (11) NOT NULL DEFAULT 0";

void Step813(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "Bntype_MultiPayments", kYesNoNo);
  AddColumn(u, "bond_type", "Bntype_MultiPaymentsAccs", "varchar(50) DEFAULT NULL");
}

void Step814(TDC_Account_update& u) {
  // Existing types start with the value of WorkAsbillpayment. Tying the copy to the new column
  // keeps a repeated run from overwriting settings changed since.
  if (AddColumn(u, "bond_type", "WorkAsclientpayment", kYesNoNo))
    Run(u, "update bond_type set WorkAsclientpayment=WorkAsbillpayment");
  AddColumn(u, "bond_type", "Bntype_ShowPN", kYesNoNo);
  AddColumn(u, "bond_type", "Bntype_Pntid", "int(11) DEFAULT NULL");
}

void Step815(TDC_Account_update& u) {
  // The old price columns are renamed, not replaced, so their history stays. CHANGE needs the full
  // column definition, which is why the type is stated again.
  Change(u, "mat_reprice_det", "mat_price",
         "ALTER TABLE mat_reprice_det CHANGE  mat_price mat_oldsellprice double DEFAULT NULL");
  Change(u, "mat_reprice_det", "mat_final",
         "ALTER TABLE mat_reprice_det CHANGE  mat_final mat_sellprice double DEFAULT NULL");
  // Five more pairs of old and new price beside the selling price. History rows written before
  // this step hold null in them, which tells "not recorded" apart from a price of 0.
  AddColumns(u, "mat_reprice_det",
             {"mat_oldbuyprice", "mat_buyprice", "mat_oldhgprice", "mat_hgprice", "mat_oldgprice", "mat_gprice",
              "mat_olddisprice", "mat_disprice", "mat_oldexpprice", "mat_expprice"},
             "double DEFAULT NULL");
  // These columns on the head table must exist before step 816, which copies their values down to
  // the detail rows.
  AddColumn(u, "mat_reprice", "User_ID", "int(11) DEFAULT NULL");
  AddColumn(u, "mat_reprice", "Create_Date", "datetime DEFAULT NULL");
}

void Step816(TDC_Account_update& u) {
  AddColumn(u, "mat_reprice_det", "User_ID", "int(11) DEFAULT NULL");
  AddColumn(u, "mat_reprice_det", "Create_Date", "datetime DEFAULT NULL");
  // Both updates share this opening and append their own assignment and condition. The trailing
  // blank after "set" separates it from the appended text.
  const std::string join =
      "update mat_reprice_det inner join mat_reprice on (mat_reprice.id=mat_reprice_det.reprice_id) set ";
  // A detail row without a user takes that of its head: if change 12 was made by user 3, its empty
  // rows get 3. Rows that already have a value keep it, so running the step again is harmless to
  // them.
  Run(u, join + "mat_reprice_det.User_ID=mat_reprice.User_ID where isnull(mat_reprice_det.User_ID)");
  Run(u, join + "mat_reprice_det.Create_Date=mat_reprice.Create_Date where isnull(mat_reprice_det.Create_Date)");
}

void Step817(TDC_Account_update& u) { AddColumn(u, "mat_reprice_det", "mrd_Orgin", "int(11) DEFAULT NULL"); }

void Step818(TDC_Account_update& u) { CopyVoucherFieldsToCollation(u); }

void Step819(TDC_Account_update& u) {
  // The empty fallback comes back when no index row matches. The check is needed because MySQL
  // rejects a second index of the same name and the step would fail.
  const Variant found = u.Connection().RunSelect(
      "show index from client_points where Key_name=" + SqlQuotedStr("UK_client_points_Client_Id"),
      Variant(std::string()));
  if (found.AsString().empty())
    Run(u, "ALTER TABLE client_points  ADD INDEX UK_client_points_Client_Id (Client_Id);");
}

// Several entries of the step list share this function, and step 822 and the point-of-sale routine
// reach the same work too. UpgradeCustomFields must therefore stand being run repeatedly on one
// database.
void StepCustomFields(TDC_Account_update& u) { UpgradeCustomFields(u); }

void AddUuidColumn(TDC_Account_update& u, const std::string& table, const std::string& column) {
  // MySQL evaluates UUID() anew for each updated row, so the rows get different values. The
  // condition leaves out rows that already carry one.
  if (AddColumn(u, table, column, kUuid))
    Run(u, "update " + table + " set " + column + "=UUID() where " + column + "=''");
}

void Step821(TDC_Account_update& u) {
  AddUuidColumn(u, "industry_cards", "indc_uuid");
  AddUuidColumn(u, "industry_making", "ind_uuid");
}

void Step822(TDC_Account_update& u) {
  // The order table has to be there before the columns below are added to it.
  Run(u, tables::kIndustryOrder);
  Run(u, tables::kIndustryOrderDetails);
  AddColumns(u, "industry_making", {"MAKING_Orgin", "MAKING_OrginId"}, "int(11) DEFAULT NULL");
  AddColumns(u, "industry_order", {"io_Client_ID", "io_Orgin", "io_OrginId"}, "int(11) DEFAULT NULL");
  UpgradeCustomFields(u);
}

void Step823(TDC_Account_update& u) {
  // The report is recognised by its reference number, as its own id is not fixed here. The lookup
  // falls back to 0 when there is no such report; without it a repeated run would insert the
  // report again.
  if (u.Connection().RunSelect("select rep_id from tbl_reports where rep_ref_id=534", Variant(0)).AsInt64() != 0)
    return;
  Run(u,
      "INSERT INTO tbl_reports(rep_id, rep_caption, rep_ref_id, rep_cat_id, rep_result_type) VALUES (null, 1908, "
      "534, NULL, 1);");
}

void Step824(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "MenuEName", "varchar(255) default Null");
  AddColumn(u, "bond_type", "MenuEName", "varchar(255) default Null");
}

void Step827(TDC_Account_update& u) {
  // Unlike AddUuidColumn, this takes the group's own id as its identifier, so group 7 gets '7'.
  // The values are as distinct as the ids, and the same id gives the same value in any database.
  if (AddColumn(u, "custom_fields_groups", "CustomFieldsGroups_uuid", kUuid))
    Run(u,
        "update custom_fields_groups set CustomFieldsGroups_uuid=CustomFieldsGroups_ID where "
        "CustomFieldsGroups_uuid=''");
}

void Step828(TDC_Account_update& u) { AddColumn(u, "pos_conditiondiscount", "pcd_setgift", kYesNoNo); }

void Step829(TDC_Account_update& u) { MovePosPermissions(u); }

void Step830(TDC_Account_update& u) { UpdateAllUserPerm(u.Connection(), 841, true); }

void Step831(TDC_Account_update& u) {
  if (AddColumn(u, "client_points", "cp_uuid", kUuid)) Run(u, "update client_points set cp_uuid=uuid() where cp_uuid=''");
}

void Step832(TDC_Account_update& u) { Run(u, tables::kTempOptions); }

void Step833(TDC_Account_update& u) { AddKey(u, "activety", "activety_Tran_uuid"); }

// Points of origin 0 come from bills, of origin 1 from paper notes.
void FillClientPoints(TDC_Account_update& u, const std::string& from_bill, const std::string& from_note) {
  // The caller's text follows the join condition directly, so it must begin with a blank before
  // "set". The inner joins leave points whose bill or note no longer exists at the column default.
  Run(u, "update client_points inner join bill on bill.bill_id=cp_origin_id and cp_origin=0" + from_bill);
  Run(u, "update client_points inner join paper_note on paper_note.pn_id=cp_origin_id and cp_origin=1" + from_note);
}

void Step834(TDC_Account_update& u) {
  // The branch and the date are checked separately, so a run that stopped after the first column
  // still adds and fills the second.
  if (AddColumn(u, "client_points", "cp_brid", "int(11) DEFAULT 0"))
    FillClientPoints(u, " set cp_brid=bill_brid ", " set cp_brid=pn_brid ");
  if (AddColumn(u, "client_points", "cp_date", "date DEFAULT NULL"))
    FillClientPoints(u, " set cp_date=Movement_Date ", " set cp_date=pn_releasedate ");
}

void Step835(TDC_Account_update& u) { AddColumn(u, "pos_conditiondiscount", "pcd_autosetgift", kYesNoNo); }

void Step837(TDC_Account_update& u) {
  // Copies the identifier through the bill number held in the log row. Log rows without a matching
  // bill keep the column's default.
  if (AddColumn(u, "res_activitylog", "rml_bill_uuid", kUuid))
    Run(u, "update res_activitylog inner join bill on bill.bill_id=res_activitylog.rml_billid set rml_bill_uuid=bill_uuid");
}

void Step838(TDC_Account_update& u) {
  // An existing column ends the step at once, so neither the key nor the fill below is repeated.
  if (!AddColumn(u, "bond_relations", "br_Client_accid", "int(11) DEFAULT 0")) return;
  AddKey(u, "bond_relations", "br_Client_accid");
  // The path runs from the relation's account to the client that owns it, and from there to that
  // client's row in client_accs. Relations whose account belongs to no client keep 0.
  Run(u,
      "update bond_relations inner join client on bond_relations.br_accid=client.Client_Acc_ID "
      "inner join client_accs on client_accs.client_id=client.client_id "
      "set bond_relations.br_Client_accid=client_accs.Client_accId");
}

void Step839(TDC_Account_update& u) {
  // IS_client decides which table client_ID refers to. A target with client_ID 5 and 'N' joins
  // customer group 5 and not client 5, so client_Name is null and ifnull yields the group name;
  // with 'Y' it is the other way round. In MySQL, concat gives null when neither name is found.
  if (AddColumn(u, "client_target", "client_target_name", "varchar(255)"))
    Run(u,
        "update client_target left outer join client on (client_target.client_ID=client.client_ID and "
        "client_target.IS_client='Y') left outer join cust_group on (client_target.client_ID=cust_group.ID and "
        "client_target.IS_client='N')  set client_target_name=concat(" +
            SqlQuotedStr(UpgradeTerm(u, 8359, TermLanguage::kSelected)) + ",ifnull(Group_Name,client_Name))  ");
  // Stands outside the condition above, so the dates are added even when the name column was
  // already there.
  AddColumns(u, "client_target", {"client_target_sdate", "client_target_edate"}, "datetime DEFAULT NULL");
}

void Step840(TDC_Account_update& u) {
  Run(u, tables::kReplicationServers);
  // Covers a replication_servers table that was created earlier without a port. 3306 is MySQL's
  // standard port, so servers already listed get that one.
  AddColumn(u, "replication_servers", "repserv_port", "int(11) default 3306 after repserv_dbname");
}

// The default marks the log rows that already exist as active.
void Step841(TDC_Account_update& u) { AddColumn(u, "transactions_log", "tran_isactive", kYesNoYes); }
void Step842(TDC_Account_update& u) { AddColumn(u, "bill_detail", "bd_Ref_uuid", kUuid); }
void Step843(TDC_Account_update& u) { AddColumn(u, "mat_discount", "discount_brid", "int(11) DEFAULT 0"); }
void Step844(TDC_Account_update& u) { ConvertDashboardSections(u); }
void Step845(TDC_Account_update& u) { PosBillTables(u); }
void Step846(TDC_Account_update& u) { GrantPosPrivileges(u); }

void Step847(TDC_Account_update& u) {
  AddColumn(u, "acc_account", "acc_vatper", "double default 0");
  AddColumn(u, "bond_type", "bn_vat_Acc", kIntZero);
  AddColumn(u, "acc_account", "acc_vatper", "double default 0");
  AddColumns(u, "acc_moneymoves", {"mm_vatper", "mm_vatval"}, "Double DEFAULT 0");
  AddColumn(u, "bond_type", "bn_usevat", kYesNoNo);
}

// Written out because kYesNoNo allows null and this column does not.
void Step848(TDC_Account_update& u) { AddColumn(u, "bond_type", "bn_changevatper", "set('Y','N') NOT NULL default 'N'"); }
void Step849(TDC_Account_update& u) { AddColumn(u, "pos_activitylog", "pml_bill2_uuid", "varchar(50) NOT NULL DEFAULT ''"); }

void Step850(TDC_Account_update& u) {
  Run(u, tables::kInventorySub);
  Run(u, tables::kInventorySubDet);
}

void Step851(TDC_Account_update& u) { AddColumn(u, "paytype", "pt_pic", "blob"); }
void Step852(TDC_Account_update& u) { PosBillPayments(u); }

void Step853(TDC_Account_update& u) {
  // The table name is spelled this way in the database, so the string must keep the spelling.
  AddColumns(u, "inventroysub",
             {"invsub_inbillCashAcc", "invsub_inbillPackageAcc", "invsub_outbillCashAcc", "invsub_outbillPackageAcc"},
             "int(11) NOT NULL default 0");
}

void Step854(TDC_Account_update& u) {
  Run(u, tables::kCcSons);
  AddColumn(u, "acc_costcenter", "cc_type", "INT (2) DEFAULT 0");
}

void Step856(TDC_Account_update& u) { AddColumn(u, "delegate", "del_IsActive", "set('Y','N') NOT NULL DEFAULT 'Y'"); }
void Step857(TDC_Account_update& u) { AddColumn(u, "client", "client_vatstat", "INT (1) NOT NULL DEFAULT 0"); }

void Step858(TDC_Account_update& u) {
  // Stores the upper-case MD5 text of each password that does not yet look like one. The result is
  // 32 hexadecimal digits, and Hex32Pattern must go on matching that form, or a second run would
  // hash the hashes. A null password makes the comparison null, so that row is left as it is.
  Run(u, "update user_permissions set Password=UPPER(md5(Password)) where (Password REGEXP " +
             SqlQuotedStr(Hex32Pattern()) + ")=0 ");
}

void Step859(TDC_Account_update& u) {
  const std::string list = "varchar(255) NOT NULL DEFAULT ''";
  // The list starts with the one currency the account had: cur_id 3 becomes the text '3'. Because
  // the fill depends on the new column, lists extended later are not cut back to a single
  // currency.
  if (AddColumn(u, "acc_account", "acc_curlist", list)) Run(u, "update acc_account set acc_curlist=cur_id");
  if (AddColumn(u, "client", "client_curlist", list)) Run(u, "update client set client_curlist=cur_id");
}

void Step860(TDC_Account_update& u) { AddColumn(u, "res_activitylog", "rml_adminid", "int(11) DEFAULT NULL"); }
void Step861(TDC_Account_update& u) { Run(u, "DROP TABLE IF EXISTS tbl_app_commands;"); }

void Step862(TDC_Account_update& u) {
  AddColumn(u, "assets_class", "ac_Sons", "int(11) NOT NULL default '0'");
  // The stored procedure receives the table and its id, parent and count columns by name. The
  // count column must be in place before the call, as the procedure is told to work on it.
  Run(u, "call acc_CorrectSonsCount( " + SqlQuotedStr("assets_class") + "," + SqlQuotedStr("AC_Id") + "," +
             SqlQuotedStr("Father_id") + "," + SqlQuotedStr("ac_Sons") + ");");
}

void Step863(TDC_Account_update& u) {
  // Existing bill types get the mail option switched off, with 'client' already entered as
  // receiver for when it is switched on.
  AddColumn(u, "bill_type", "BType_SendEmail", kYesNoNo);
  AddColumn(u, "bill_type", "BType_EmailReceivers", "varchar(255) NOT NULL default 'client'");
  AddColumn(u, "bill_type", "BType_EmailTemplateId", "int(11) NOT NULL default '0'");
}

void Step864(TDC_Account_update& u) { AddColumn(u, "bill_addmmdetails", "bamm_origin", "int(11) NOT NULL default '0'"); }

void Step865(TDC_Account_update& u) {
  // Old lines are marked by whether they carry a tax amount. A negative amount counts too, since
  // the test is for anything other than 0.
  if (AddColumn(u, "add_tb", "havetax", kYesNoNo)) Run(u, "update add_tb set add_tb.havetax='Y' where bill_tax<>0 ");
}

void Step866(TDC_Account_update& u) {
  // The block is optional: whatever fails in it, the step counts as done.
  try {
    // The three statements run in order, and a failure in one skips those after it. Exceptions not
    // derived from std::exception still leave the step.
    Run(u, tables::kPosAddTb);
    AddKey(u, "pos_add_tb", "Bill_id");
    // Closes the lines of bills that have a bond and no closing time yet. They share the moment of
    // the upgrade as their time, and lines with a time keep it.
    Run(u,
        "update  bill  inner join add_tb on bill.bill_id=add_tb.bill_id set tb_Closedt=now() where "
        "(bill.bill_bonds_id>0) and isnull(tb_Closedt) ;");
  } catch (const std::exception&) {
  }
}

void Step867(TDC_Account_update& u) {
  Run(u, tables::kPosBillDelivery);
  AddKey(u, "pos_bill_Delivery", "bdel_Billid");
  AddKey(u, "pos_bill_Delivery", "Bdel_DriverId");
}

void Step868(TDC_Account_update& u) {
  AddKey(u, "client_accs", "Client_Id");
  // The three columns get separate keys, not one combined key, so a lookup by any one of them can
  // use an index.
  for (const char* column : {"cps_clientid", "cps_groupid", "cps_matid"}) AddKey(u, "clientspecialpr", column);
}

void Step869(TDC_Account_update& u) {
  // The existing table also stands for the copied rows: without this return, a second run would
  // insert the items' classes again.
  if (u.Connection().CheckTableIfExists("material_class_relations")) return;
  Run(u, tables::kMaterialClassRelations);
  // Gives each item one relation row with its present class and 0 as the third value. The insert
  // names no columns, so the selected values must follow the column order of
  // kMaterialClassRelations.
  Run(u, "insert into material_class_relations (select material_id,Material_Class_ID,0 from material)");
}

void Step870(TDC_Account_update& u) { Run(u, tables::kPosBillAddMoneyMoves); }
void Step872(TDC_Account_update& u) { AddKey(u, "payment_conditions", "pc_Bnid"); }
void Step873(TDC_Account_update& u) { AddKey(u, "bill_detail", "m_sn"); }
void Step874(TDC_Account_update& u) { NumberIndustryOrders(u); }
void Step875(TDC_Account_update& u) { AddColumn(u, "industry_order", "io_status", "INT (1) NOT NULL DEFAULT 0"); }
void Step876(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_RefLoadDate", kYesNoNo); }
void Step877(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_RefLoadDisAddcAccs", kYesNoYes); }

void Step878(TDC_Account_update& u) {
  // The delete is tied to the new column, so it happens when the column is first added and later
  // runs leave bond_relations untouched.
  if (AddColumn(u, "section", "sec_ccid", kIntZero)) Run(u, "delete from bond_relations where br_value<=0");
}

void Step879(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "pnt_customfields", "varchar(255) NOT NULL default ''");
}

void Step880(TDC_Account_update& u) {
  AddColumn(u, "delegate", "Del_IsSupervisor", kYesNoNo);
  // Holds the links between supervisors and delegates beside the flag, so it is created in the
  // same step.
  Run(u, tables::kSupervisorDels);
}

void Step881(TDC_Account_update& u) { AddColumn(u, "driver", "driver_acc_id", kIntZero); }

void Step882(TDC_Account_update& u) {
  Run(u, tables::kDriverTarget);
  Run(u, tables::kDriverTargetDetail);
}

void Step883(TDC_Account_update& u) {
  AddColumns(u, "driver", {"driver_Cur_id", "driver_group_id"}, kIntZero);
  // Drivers start with currency 1 in place of the column default 0. The group stays at 0, and a
  // driver who already has another currency keeps it.
  Run(u, "update driver set driver_Cur_id=1 where driver_Cur_id=0");
}

void Step884(TDC_Account_update& u) { AddColumn(u, "tbl_pockets", "driver_id", kIntZero); }

void Step885(TDC_Account_update& u) {
  // Replaces each hyphen in the text, so '3-7-12' becomes '3#7#12'. Once converted, such a text
  // has no hyphen left and a repeat does not alter it.
  Run(u, "update activetylog_option set activetylog_Props3=replace(activetylog_Props3," + SqlQuotedStr("-") + "," +
             SqlQuotedStr("#") + ")");
}

void Step886(TDC_Account_update& u) { AddColumn(u, "asset_operation", "cc_id", kIntZero); }
void Step887(TDC_Account_update& u) { AddKey(u, "client_address", "ca_fatherid"); }
void Step888(TDC_Account_update& u) { AddColumn(u, "bill_account", "acc_effectcost", "SET('Y','N') DEFAULT 'Y'"); }

void Step889(TDC_Account_update& u) {
  // Ordinary and point-of-sale deliveries are kept in two tables, and the same column goes into
  // both so that they stay alike.
  for (const char* table : {"bill_delivery", "pos_bill_Delivery"})
    AddColumn(u, table, "Bdel_clientcountry", "varchar(255) NOT NULL default ''");
}

void Step891(TDC_Account_update& u) {
  AddColumn(u, "mat_specdef", "msd_color", kIntZero);
  // Touches log rows of type 6 alone; others holding 810 keep it. After the first run none of type
  // 6 has 810 left, so a repeat finds nothing to change.
  Run(u, "update pos_activitylog set  pml_matid=841 where pml_matid=810 and pml_recordtype=6");
}

void Step892(TDC_Account_update& u) { CopyItemPictures(u); }
void Step893(TDC_Account_update& u) { LinkItemPictures(u); }

void Step894(TDC_Account_update& u) {
  // The same option goes to all three kinds of target: delegates, clients and drivers. Existing
  // targets start with it off.
  AddColumn(u, "del_target", "del_target_CollectedBills", kYesNoNo);
  AddColumn(u, "client_target", "client_target_CollectedBills", kYesNoNo);
  AddColumn(u, "driver_target", "driver_target_CollectedBills", kYesNoNo);
}

void Step895(TDC_Account_update& u) { AddLaterOrderDeliveries(u); }

void Step896(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_RefCond_Note", "varchar(255) NOT NULL default ''");
}

void Step897(TDC_Account_update& u) { CopyCardPreviewPrivileges(u); }
void Step898(TDC_Account_update& u) { AddColumn(u, "cust_reports", "rep_brid", kIntZero); }

// Index work on large tables shows the progress display, which closes whatever happens.
void IndexWithProgress(TDC_Account_update& u, const std::vector<std::pair<const char*, const char*>>& keys) {
  // Opened before the try block, so the handler below does not close a display that failed to
  // open.
  u.DoShowProgress(2);
  try {
    for (const auto& [table, column] : keys) AddKey(u, table, column);
  } catch (...) {
    u.DoCloseProgress();
    // Rethrown so that the failure still reaches the caller and is not hidden by closing the
    // display.
    throw;
  }
  u.DoCloseProgress();
}

void Step899(TDC_Account_update& u) { IndexWithProgress(u, {{"bill", "bill_tid"}}); }

void Step900(TDC_Account_update& u) {
  // The type key on bill itself comes from step 899; this step adds its point-of-sale counterpart
  // and the branch keys of both tables.
  IndexWithProgress(u, {{"pos_bill", "bill_tid"}, {"pos_bill", "bill_brid"}, {"bill", "bill_brid"}});
}

void Step901(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_LoadClientCur", kYesNoYes); }

void Step903(TDC_Account_update& u) {
  // The key on pc_Bnid of this table was added by step 872; these three cover lookups by origin
  // and by account.
  IndexWithProgress(
      u, {{"payment_conditions", "pc_Orgin"}, {"payment_conditions", "pc_Orginid"}, {"payment_conditions", "pc_raccid"}});
}

void Step904(TDC_Account_update& u) { CustomForms(u); }

void Step905(TDC_Account_update& u) {
  // Repeats the work of step 904 before adding to it, so CustomForms has to tolerate a second run
  // on the same database.
  CustomForms(u);
  Run(u, tables::kCustomForms);
}

}  // namespace

// Entries stand in ascending order without gaps. Numbers with nothing to do here hold NoChange
// instead of being left out, and five entries share StepCustomFields. Steps 820, 826 and 871 are
// also looked up by number from PosBillCustomFields, so renumbering them or changing their
// functions affects step 805 as well.
Steps Steps813To905() {
  return {
      {813, "Adding Multi Payments to PayBond", "2018-01-27", kAuthor, &Step813},
      {814, "Adding Paper Payments to PayBond", "2018-02-02", kAuthor, &Step814},
      {815, "Update mat_reprice", "2018-02-07", kAuthor, &Step815},
      {816, "Update mat_reprice", "2018-02-11", kAuthor, &Step816},
      {817, "Update mat_reprice", "2018-02-14", kAuthor, &Step817},
      {818, "Update CUstom Fields Collection", "2018-02-14", kAuthor, &Step818},
      {819, "Adding index for Client Poinit", "2018-02-17", kAuthor, &Step819},
      {820, "Expanding Custom Fields", "2018-02-26", kAuthor, &StepCustomFields},
      {821, "Adding uuid for Industry", "2018-03-10", kAuthor, &Step821},
      {822, "Adding Industry Order", "2018-03-15", kAuthor, &Step822},
      {823, "Adding Collation Report To Excel", "2018-04-12", kAuthor, &Step823},
      {824, "Adding Emenu Name To Types", "2018-04-21", kAuthor, &Step824},
      {825, "Correct units", "2018-05-01", kAuthor, &NoChange},
      {826, "Adding uuid to custom fields", "2018-05-03", kAuthor, &StepCustomFields},
      {827, "Adding uuid to custom fields groups", "2018-05-03", kAuthor, &Step827},
      {828, "Add givr gift option to pos discount", "2018-05-10", kAuthor, &Step828},
      {829, "update POs Permissions", "2018-05-14", kAuthor, &Step829},
      {830, "update POs Permissions", "2018-05-31", kAuthor, &Step830},
      {831, "Adding Client Points To Sync", "2018-06-03", kAuthor, &Step831},
      {832, "Adding Data Variables Table", "2018-06-05", kAuthor, &Step832},
      {833, "Add Index To Activity", "2018-06-11", kAuthor, &Step833},
      {834, "Add Branch to Client Points", "2018-06-12", kAuthor, &Step834},
      {835, "Add Auto add gifts to pos disocunts", "2018-07-08", kAuthor, &Step835},
      {836, "Correct Transaction log for exchange bills", "2018-07-28", kAuthor, &NoChange},
      {837, "Adding Fast Food to Activity", "2018-08-02", kAuthor, &Step837},
      {838, "Adding Client to Bond Realtion", "2018-08-07", kAuthor, &Step838},
      {839, "Update Client Targets", "2018-08-11", kAuthor, &Step839},
      {840, "Adding Replication Servers", "2018-08-11", kAuthor, &Step840},
      {841, "Adding Last Tranaction Active Record", "2018-09-16", kAuthor, &Step841},
      {842, "Adding Bill Details Ref Guild for Multi Ref", "2018-09-20", kAuthor, &Step842},
      {843, "Adding branch to mat Discounts", "2018-09-30", kAuthor, &Step843},
      {844, "Updating DashBord", "2018-10-29", kAuthor, &Step844},
      {845, "Change Innodb Table to myisam", "2018-11-01", kAuthor, &Step845},
      {846, "adding pos permissions to user", "2018-11-20", kAuthor, &Step846},
      {847, "adding Vat to account", "2019-02-02", kAuthor, &Step847},
      {848, "Change Vat Percent from Bond", "2019-02-24", kAuthor, &Step848},
      {849, "Adding Replace Report", "2019-03-05", kAuthor, &Step849},
      {850, "Adding Invertorysub tables", "2019-03-07", kAuthor, &Step850},
      {851, "Adding paytype logos", "2019-03-10", kAuthor, &Step851},
      {852, "Correcting pos payment det", "2019-03-27", kAuthor, &Step852},
      {853, "Adding Accs To Invertorysub", "2019-04-22", kAuthor, &Step853},
      {854, "Adding Group CCs", "2019-05-08", kAuthor, &Step854},
      {855, "Adding MAtch Cont Price", "2019-05-10", kAuthor, &NoChange},
      {856, "Adding Del Is Active", "2019-05-23", kAuthor, &Step856},
      {857, "Adding Cust Vat Stat", "2019-06-23", kAuthor, &Step857},
      {858, "Adding Passowrd Encode", "2019-07-15", kAuthor, &Step858},
      {859, "Adding MultiCurrency to Accounts", "2019-08-05", kAuthor, &Step859},
      {860, "Extend Resturant activiy log", "2019-08-27", kAuthor, &Step860},
      {861, "Remove Commnad Table", "2019-09-05", kAuthor, &Step861},
      {862, "Adding asset class Sons counts", "2019-09-24", kAuthor, &Step862},
      {863, "Adding Send Email at end of bill", "2019-09-25", kAuthor, &Step863},
      {864, "Adding Db id to bill_addmmdetails", "2019-10-24", kAuthor, &Step864},
      {865, "Adding Add Tax To Add Tb", "2019-10-28", kAuthor, &Step865},
      {866, "Adding Pos add_tb", "2019-11-04", kAuthor, &Step866},
      {867, "Adding bill_Delivery Pos add_tb", "2019-11-07", kAuthor, &Step867},
      {868, "Adding Indexs to Client Accs And Specs Prices", "2019-11-13", kAuthor, &Step868},
      {869, "Adding Multiclasses to Material", "2019-11-17", kAuthor, &Step869},
      {870, "Adding Pos Moneny Moves", "2019-12-09", kAuthor, &Step870},
      {871, "Adding Custom Fields", "2019-12-11", kAuthor, &StepCustomFields},
      {872, "Adding Payment Condition Index", "2020-01-04", kAuthor, &Step872},
      {873, "Adding m_sn Index", "2020-02-10", kAuthor, &Step873},
      {874, "Adding Industry Order Id", "2020-02-12", kAuthor, &Step874},
      {875, "Adding Industry Order Status", "2020-02-12", kAuthor, &Step875},
      {876, "Adding Ref Load Date", "2020-02-13", kAuthor, &Step876},
      {877, "Adding Ref Load Discount and Add Accs", "2020-02-19", kAuthor, &Step877},
      {878, "Adding Cost Center To Resturant Sections", "2020-02-19", kAuthor, &Step878},
      {879, "Adding Paper Notes Custom Fields", "2020-03-17", kAuthor, &Step879},
      {880, "Adding Del Supervisors", "2020-03-26", kAuthor, &Step880},
      {881, "Adding Driver Acc Id", "2020-03-28", kAuthor, &Step881},
      {882, "Adding Driver Targets", "2020-03-29", kAuthor, &Step882},
      {883, "Adding Driver Cur and groups Field", "2020-03-29", kAuthor, &Step883},
      {884, "Adding Driver Id to Pocket Pc", "2020-03-30", kAuthor, &Step884},
      {885, "Change Activity Perms Delimiter", "2020-04-30", kAuthor, &Step885},
      {886, "Adding cc to asset operation", "2020-05-13", kAuthor, &Step886},
      {887, "adding index to client address", "2020-05-16", kAuthor, &Step887},
      {888, "adding effect cost to bill type", "2020-05-30", kAuthor, &Step888},
      {889, "adding Country to Country to bill_delivery", "2020-06-18", kAuthor, &Step889},
      {890, "adding Cards to Custom Fields", "2020-07-09", kAuthor, &StepCustomFields},
      {891, "adding Color To Mat Specification", "2020-07-22", kAuthor, &Step891},
      {892, "update Material Images 1", "2020-07-26", kAuthor, &Step892},
      {893, "update Material Images 2", "2020-07-26", kAuthor, &Step893},
      {894, "update Targets adding Collected Bills", "2020-08-06", kAuthor, &Step894},
      {895, "update Later Orders", "2020-08-07", kAuthor, &Step895},
      {896, "Adding condition to Refrence", "2020-10-25", kAuthor, &Step896},
      {897, "Adding Pewview for cards", "2020-10-25", kAuthor, &Step897},
      {898, "Adding Branches to Custom Reports", "2020-11-22", kAuthor, &Step898},
      {899, "Adding Index to Bill_tid", "2020-12-14", kAuthor, &Step899},
      {900, "Adding Index to bill_brid", "2020-12-15", kAuthor, &Step900},
      {901, "Adding Currency Load", "2020-12-23", kAuthor, &Step901},
      {902, "Adding show custom fields in reports", "2020-12-24", kAuthor, &StepCustomFields},
      {903, "Adding index to payment conditions", "2020-12-24", kAuthor, &Step903},
      {904, "Adding custom forms", "2021-01-04", kAuthor, &Step904},
      {905, "Adding custom forms menu", "2021-01-19", kAuthor, &Step905},
  };
}

}  // namespace quenda::company_steps
