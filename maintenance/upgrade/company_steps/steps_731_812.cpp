// Company upgrade steps 731 to 812: paper-note operations, mobile-device visits, modifier
// templates, driver and consumption closes, client addresses, custom-field groups, delivery-route
// details, point-of-sale posts and activity log, and the move of texts to utf8mb4. The data
// conversions live in the other steps_731_812_*.cpp files.
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/numbers/number_text.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_731_812_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

namespace {

using namespace steps731;

// Existing rows take the default when such a column is added, so the choice between this and
// kYesNoY decides how old bill types, clients or offers behave right after the upgrade. Neither
// has NOT NULL, so a reader can still meet NULL if something writes it.
constexpr const char* kYesNoN = "set('Y','N') default 'N'";
constexpr const char* kYesNoY = "set('Y','N') default 'Y'";
// Adds a uuid column and, when it was added, gives every row a new uuid.
void AddUuidColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                   const std::string& fill) {
  // Add_Column takes the column first and the table second, the reverse of AddColumn; both are
  // strings, so a swap compiles. The fill runs only for a new column, because fresh uuids in an
  // old one would break whatever already refers to them. MySQL evaluates UUID() for each row, so
  // one statement gives different values.
  if (u.Connection().Add_Column(column, table, kUuid)) Run(u, fill);
}

// Adds the branch to res_printer and, separately, chooses an option for companies that have not
// started work yet.
void Step731(TDC_Account_update& u) {
  AddColumn(u, "res_printer", "res_brid", "int(11) DEFAULT 0");
  // Looks for one bill; the fallback 0 means that there is none. Only such an empty company gets
  // peditortype "1", while a company with bills keeps the value it has been using.
  if (u.Connection().RunSelect("select Bill_ID from bill limit 1", Variant(0)).AsInt64() == 0)
    SaveOption(u, "peditortype", "1");
}

void Step732(TDC_Account_update& u) { AddColumn(u, "bond_type", "Bntype_EnforceRid", kYesNoN); }

void Step734(TDC_Account_update& u) {
  AddUuidColumn(u, "paper_operationType", "Pnop_uuid", "update paper_operationType set Pnop_uuid=UUID()");
}

void Step735(TDC_Account_update& u) { AddColumn(u, "bond_type", "Bntype_EnforceCC", kYesNoN); }

// Prepares bill lines and offers for being tied together. Existing lines get bd_pofferid 0, as no
// offer was recorded for them, while existing offers, including those that Step709 made, receive a
// uuid at once.
void Step736(TDC_Account_update& u) {
  AddColumn(u, "bill_detail", "bd_pofferid", "int(11) DEFAULT 0");
  AddUuidColumn(u, "pos_offers", "poffer_uuid", "update pos_offers set poffer_uuid=UUID()");
  AddColumn(u, "pos_offers", "poffer_notRepdaycount", "int(11) NOT NULL default 0");
  AddColumn(u, "pos_conditiondiscount", "pcd_poffer_amount", "double default '0'");
}

void Step737(TDC_Account_update& u) {
  // The numbering of existing notes runs only when the column is new; a repeat could otherwise
  // disturb series already in use. Until then each old note holds 0. The arguments are column
  // first, then table, as this calls the connection directly.
  if (u.Connection().Add_Column("pn_mseries", "paper_note", "int(11) NOT NULL default 0")) MultiPaperNoteSeries(u);
}

void Step738(TDC_Account_update& u) {
  AddColumn(u, "client", "client_CreditLimit", "double NOT NULL default 0");
  AddColumn(u, "client", "client_StorId", "int(11) NOT NULL default 0");
}

void Step739(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_AppliePOsDiscount", kYesNoN); }

// Adds lists of types as text and single references as numbers with 0 for none. One of these
// columns, cost_pay_id, is short-lived: Step741 drops it again.
void Step740(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "bill_types", "varchar(255) NOT NULL DEFAULT ''");
  AddColumn(u, "tbl_pockets", "bond_types", "varchar(255) NOT NULL DEFAULT ''");
  AddColumn(u, "tbl_pockets", "cash_acc_id", "int(11) NOT NULL DEFAULT 0");
  AddColumn(u, "tbl_pockets", "cost_pay_id", "int(11) NOT NULL DEFAULT 0");
  AddColumn(u, "tbl_pockets", "pocket_type", "int(1) NOT NULL DEFAULT 0");
}

// Removes the single reference that Step740 added and adds a text column of up to 255 characters
// for payment types. No value is carried over from the dropped column.
void Step741(TDC_Account_update& u) {
  DropColumn(u, "tbl_pockets", "cost_pay_id");
  AddColumn(u, "tbl_pockets", "custpayments_types", "varchar(255) NOT NULL DEFAULT ''");
}

void Step743(TDC_Account_update& u) { AddColumn(u, "paper_notetype", "pnt_Optypes", "varchar(255) DEFAULT '-'"); }

// Moves one company option into the pocket options under number 41. Clearing the source makes the
// step repeatable: the next run reads an empty text and stops.
void Step744(TDC_Account_update& u) {
  const std::string reasons = Option(u, "pocketNonsallRes", "");
  // Returning here keeps an empty source from overwriting what pocket option 41 may already hold.
  if (reasons.empty()) return;
  // Saving comes before clearing, so a failure between the two leaves the text in the old option
  // and the move can be done again.
  TDC_Options::SavePocketOption(u.Connection(), Variant(41), Variant(reasons));
  SaveOption(u, "pocketNonsallRes", "");
}

void Step745(TDC_Account_update& u) { AddColumn(u, "delegate", "Del_UserId", "int(11) DEFAULT 0"); }

void Step746(TDC_Account_update& u) {
  // The condition adds a second limit to the fill: only rows with an empty uuid get one. NULL is
  // not equal to '' in SQL, so the statement counts on new rows holding an empty text. Step788
  // does the same for payment_conditions.
  AddUuidColumn(u, "tbl_pockets", "pocket_uuid", "update tbl_pockets set pocket_uuid=UUID() where pocket_uuid=''");
}

void Step747(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "Pnt_specialBanklist", "varchar(250) default ''");
}

// The coordinates are text, so an empty value means that no position is known and can't be
// mistaken for the real coordinate 0.
void Step748(TDC_Account_update& u) {
  AddColumn(u, "client", "Client_Latitude", "varchar(20) default ''");
  AddColumn(u, "client", "Client_Longitude", "varchar(20) default ''");
}

void Step749(TDC_Account_update& u) {
  for (const char* column : {"scheduletask_count", "scheduletask_executedcount", "scheduletask_UserId"})
    AddColumn(u, "scheduletask_tbl", column, "int(11) DEFAULT 0");
}

void Step750(TDC_Account_update& u) {
  AddColumn(u, "scheduletask_tbl", "scheduletask_StartDate", "date DEFAULT null");
}

void Step751(TDC_Account_update& u) { AddColumn(u, "report_template", "report_subid", "int(11) DEFAULT 0"); }

// Splits one flag of the material into four, for colour, size, source and percent, and gives each
// the old value, so a material with 'Y' ends up with 'Y' in all four.
void Step752(TDC_Account_update& u) {
  // The old column tells whether the split is still to be done: it exists until the last line of
  // the step. If a run stops halfway, the column is still there and the next run copies again.
  if (!u.Connection().CheckColumnIfExists("material_itemsepc_forcein", "material")) return;
  for (const char* column : {"material_forcecolor", "material_forcesize", "material_forcesource", "material_forcepercent"})
    AddColumn(u, "material", column, kYesNoN);
  // Overwrites the 'N' that the new columns got as their default. All four must exist before this
  // statement, or it fails as a whole.
  Run(u,
      "update material set material_forcecolor=material_itemsepc_forcein,material_forcesize=material_itemsepc_forcein,"
      "material_forcesource=material_itemsepc_forcein,material_forcepercent=material_itemsepc_forcein");
  // Dropping comes last, since the old column is the only source for the copy above. After it, a
  // repeated run ends at the first check.
  DropColumn(u, "material", "material_itemsepc_forcein");
}

void Step754(TDC_Account_update& u) {
  AddColumn(u, "comp_branchs", "br_Sons", "int(11) NOT NULL default '0'");
  // The stored routine receives the table, its key, its parent column and the column for the count
  // as text. br_Sons is one of these names, so it has to be added before the call.
  Run(u, "call acc_CorrectSonsCount( " + SqlQuotedStr("comp_branchs", true) + "," + SqlQuotedStr("br_id", true) + "," +
             SqlQuotedStr("br_fatherid", true) + "," + SqlQuotedStr("br_Sons", true) + ");");
}

void Step755(TDC_Account_update& u) {
  AddColumn(u, "res_activitylog", "rml_delid", "int(11) NOT NULL default '0'");
}

// Holds a start and an end bill id for each close of a driver. Ids default to 0 and the date to
// NULL, and nothing is entered for the time before the step.
void Step756(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS driver_close (", "  driver_closeid int(11) NOT NULL auto_increment,",
          "  start_billid int(11) NOT NULL default 0,", "  end_billid int(11) NOT NULL default 0,",
          "  close_date date default null,", "  driver_ID int(10) UNSIGNED NOT NULL DEFAULT 0,",
          "  PRIMARY KEY (driver_closeid)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

void Step758(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_refloadrnum", kYesNoN); }

void Step759(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "discount_unitid", "int(11) default 0");
}

void Step760(TDC_Account_update& u) { AddColumn(u, "activety", "activety_mac", "varchar(50) NOT NULL default ''"); }

void Step761(TDC_Account_update& u) { AddColumn(u, "sync", "sync_plugins", "varchar(255) NOT NULL default ''"); }

void Step762(TDC_Account_update& u) { AddColumn(u, "delcolper", "dcp_daycount", "int(11) default 0"); }

void Step763(TDC_Account_update& u) { AddColumn(u, "pos", "pos_showtaskbar", kYesNoY); }

void Step764(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "papernote_types", "varchar(255) NOT NULL DEFAULT ''");
}

// Creates the address table empty. The coordinates are not part of it and follow in Step786, so
// that step relies on this one.
void Step765(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS client_address (", "  ca_id int(11) NOT NULL auto_increment,",
          "  ca_name varchar(255) NOT NULL default '',", "  ca_type int(11) NOT NULL default 0,",
          "  ca_fatherid int(11) NOT NULL default 0,", "  PRIMARY KEY (ca_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

void Step766(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "Pnt_specialSourceBanklist", "varchar(250) default ''");
}

// The conversion covers what exists when it runs. Tables created by later steps, such as
// pos_bill_post in Step804, name no character set and take the default of the database.
void Step767(TDC_Account_update& u) { ConvertTablesToUtf8(u); }

void Step768(TDC_Account_update& u) { AddColumn(u, "bond_type", "Bntype_WorkAsBeginningBn", kYesNoN); }

void Step769(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_BillSeriPerBranch", kYesNoN); }

// Existing fields get group 0. The ids in custom_fields_groups start at 1 by auto_increment, so 0
// belongs to no group and those fields count as ungrouped.
void Step770(TDC_Account_update& u) {
  AddColumn(u, "custom_fields", "CustomFields_GroupId", "int(11) NOT NULL default 0");
  Run(u, {"CREATE TABLE IF NOT EXISTS custom_fields_groups (", "  CustomFieldsGroups_ID int(11) NOT NULL auto_increment,",
          "  CustomFieldsGroups_Name varchar(100) DEFAULT NULL,", "  CustomFieldsGroups_EName varchar(100) DEFAULT NULL,",
          "  CustomFieldsGroups_FatherGroupId int(11) DEFAULT NULL,", "  CustomFieldsGroups_CardID int(11) DEFAULT NULL,",
          "  CustomFieldsGroups_Index int(11) DEFAULT NULL,", "  PRIMARY KEY (CustomFieldsGroups_ID)", ") ENGINE = InnoDB;"});
}

// Old fields all get the same line number, 1000, so this column alone doesn't give them an order
// among themselves until someone sets other values.
void Step771(TDC_Account_update& u) {
  AddColumn(u, "custom_fields", "CustomFields_DisplayLineNo", "int(11) NOT NULL default 1000");
  AddColumn(u, "custom_fields", "CustomFields_DisplayWidth", "int(11) NOT NULL default 25");
}

// Fills in the delegate on money moves that belong to bonds with Bn_Orgin2=66, finding him by the
// account of the move. If delegate 7 has account 120, a move on account 120 with mm_delid 0 gets
// 7. The condition on 0 protects delegates already entered and makes a second run harmless for
// them.
void Step772(TDC_Account_update& u) {
  Run(u,
      "update acc_moneymoves inner join Acc_Bonds on (MM_Bn_ID = Bn_ID) inner join delegate on "
      "delegate.del_Acc_ID=acc_moneymoves.mm_acc_id set acc_moneymoves.mm_delid= delegate.del_ID where Bn_Orgin2=" +
          std::to_string(66) + " and acc_moneymoves.mm_delid=0");
}

void Step773(TDC_Account_update& u) {
  AddColumn(u, "del_target", "del_accumulativePercent", kYesNoN);
  AddColumn(u, "client_target", "client_accumulativePercent", kYesNoN);
}

void Step775(TDC_Account_update& u) { AddColumn(u, "acc_plugin", "pl_userslist", "varchar(255) NOT NULL default ''"); }

void Step776(TDC_Account_update& u) {
  // In each pair the caption number comes first and the report id second, so {6, 2} gives
  // rep_caption=6 where rep_id=2. An id that isn't in tbl_reports simply changes nothing.
  for (auto [caption, id] : {std::pair{1841, 1}, {6, 2}, {1391, 3}})
    Run(u, "update tbl_reports set rep_caption=" + std::to_string(caption) + " where rep_id=" + std::to_string(id));
}

void Step777(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_RefAllowPartLoad", kYesNoY); }

// Replaces the Home and End shortcuts in options 66 and 65 and leaves other keys that users chose
// alone. The new values no longer match the condition, so running the step again changes nothing.
void Step778(TDC_Account_update& u) {
  // Each update accepts both old keys, whichever of the two the option held. The option number
  // alone decides the new key: 66 gets Ctrl+PgDn and 65, below, gets Ctrl+PgUp.
  Run(u, "update branch_user_options set CONTROL_VALUE=" + SqlQuotedStr("Ctrl+PgDn", true) +
             " where ((CONTROL_VALUE='Home') or  (CONTROL_VALUE='End'))  and CONTROL_ID=" + std::to_string(66));
  Run(u, "update branch_user_options set CONTROL_VALUE=" + SqlQuotedStr("Ctrl+PgUp", true) +
             " where ((CONTROL_VALUE='Home') or  (CONTROL_VALUE='End')) and CONTROL_ID=" + std::to_string(65));
}

void Step779(TDC_Account_update& u) {
  // A company may not have this table, and a delete on a table that doesn't exist is an error in
  // MySQL, hence the check. The delete is narrow: saved settings of other grids, windows and AppID
  // values stay.
  if (u.Connection().CheckTableIfExists("tmarluxstringgrid_options"))
    Run(u,
        "delete from tmarluxstringgrid_options where AppID=0 and windowname='TBondFm' and ComponentName='Mg_Bills' ");
}

void Step780(TDC_Account_update& u) { AddColumn(u, "tbl_pockets", "mat_list", "VARCHAR (255) NOT NULL DEFAULT ''"); }

void Step781(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_RefAutoLink", kYesNoN); }

void Step782(TDC_Account_update& u) { AddColumn(u, "paper_note", "Pn_Sn", "varchar(10) default ''"); }

// Creates the table for consumption closes and derives the first value of AutoConsumption from the
// way the company has worked so far.
void Step783(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // Stops before the option too, not just before the table. Without it, each run would work out
  // AutoConsumption again and undo a later choice by the user.
  if (c.CheckTableIfExists("tb_close_consumptions")) return;
  Run(u, {"CREATE TABLE IF NOT EXISTS tb_close_consumptions (", "  ccon_id int(11) NOT NULL auto_increment,",
          "  ccon_startbillid int(11) DEFAULT 0,", "  ccon_endbillid int(11) DEFAULT 0,", "  ccon_billid int(11) DEFAULT 0,",
          "  ccon_brid int(11) DEFAULT 0,", "  ccon_datetime datetime DEFAULT NULL,",
          "  ccon_uuid varchar(50) NOT NULL DEFAULT '',", "  PRIMARY KEY (ccon_id)", ") ENGINE = InnoDB;"});
  // One bill line with a Process_Id other than 0 is enough, so the search stops at the first.
  // Lines with NULL don't match the comparison. If such a line has id 15, the result is 15 and the
  // option becomes "1"; with no line, the fallback 0 makes it "0".
  const bool consumed =
      c.RunSelect("select Bill_Detail_ID from bill_detail where Process_Id!=0 limit 1", Variant(0)).AsInt64() != 0;
  SaveOption(u, "AutoConsumption", consumed ? "1" : "0");
}

// The values in bfooter go with the column, as nothing copies them first. The two new columns
// leave existing types unmarked as exchanges, with 0 for the inbound bill reference.
void Step784(TDC_Account_update& u) {
  DropColumn(u, "bill_type", "bfooter");
  AddColumn(u, "bill_type", "BType_exchange", kYesNoN);
  AddColumn(u, "bill_type", "BType_inbillid", "int(11) default 0");
}

void Step785(TDC_Account_update& u) { AddColumn(u, "comp_branchs", "br_currentid", "int(11) default 0"); }

// Each value can be up to 2000 characters, against 20 for the client coordinates of Step748, so
// code that shares the two must not assume the shorter length.
void Step786(TDC_Account_update& u) {
  AddColumn(u, "client_address", "ca_lat", "varchar(2000) default ''");
  AddColumn(u, "client_address", "ca_long", "varchar(2000) default ''");
}

// The two lists start out differently: regions_lst is an empty text in existing rows, while
// polygons_lst, a text column without a default, is NULL. Readers have to cope with both.
void Step787(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "regions_lst", "varchar(255) default ''");
  AddColumn(u, "tbl_pockets", "polygons_lst", "text");
}

void Step788(TDC_Account_update& u) {
  AddUuidColumn(u, "payment_conditions", "pc_uuid", "update payment_conditions set pc_uuid=UUID() where pc_uuid=''");
}

// Removes all permission rows of user 1, not only repeated ones, and leaves other users alone. The
// delete has no further condition, so a repeated run also removes rows added since.
void Step789(TDC_Account_update& u) { Run(u, "delete from  permission_details where user_id=1"); }

void Step790(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_calccosttype", "int(11) default 0");
  // IF EXISTS lets the step pass in companies that don't have the table or have already dropped
  // it.
  Run(u, "drop table  IF EXISTS ds_users ;");
}

void Step791(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "pcd_gift_matlist", "varchar(255) NOT NULL default ''");
}

void Step792(TDC_Account_update& u) { AddColumn(u, "auto_reporting", "auto_printtemplateid", "int(11) default 0"); }

// Gives each target a readable name and room for a period. The dates of existing targets stay
// NULL.
void Step794(TDC_Account_update& u) {
  // The names are built only when the column is new, so names edited later survive a repeated run.
  // del_ID refers to a delegate when IS_Del is 'Y' and to a group when it is 'N', so at most one
  // of the two joins finds a row and ifnull takes the name from it. The prefix is term 551 in the
  // selected language, stored as plain text: changing the language later doesn't alter it. If
  // neither join matches, concat returns NULL.
  if (u.Connection().Add_Column("del_target_name", "del_target", "varchar(255)"))
    Run(u,
        "update del_target left outer join delegate on (del_target.del_ID=delegate.del_ID and del_target.IS_Del='Y') "
        "left outer join del_group on (del_target.del_ID=del_group.ID and del_target.IS_Del='N')  set "
        "del_target_name=concat(" +
            SqlQuotedStr(UpgradeTerm(u, 551, TermLanguage::kSelected), true) + ",ifnull(Group_Name,del_Name))  ");
  AddColumn(u, "del_target", "del_target_sdate", "datetime DEFAULT NULL");
  AddColumn(u, "del_target", "del_target_edate", "datetime DEFAULT NULL");
}

// Existing clients get 'Y', so paper notes stay allowed for them, together with a days limit of 0.
void Step795(TDC_Account_update& u) {
  AddColumn(u, "client", "client_pc_AllowPaperNote", kYesNoY);
  AddColumn(u, "client", "client_pc_PaperNoteDayslimit", "int(11) default 0");
}

void Step796(TDC_Account_update& u) {
  AddColumn(u, "mat_balancing", "mat_cc", "INT (11) NOT NULL DEFAULT 0");
  AddColumn(u, "mat_balancing", "mat_brid", "INT (11) NOT NULL DEFAULT 0");
}

void Step797(TDC_Account_update& u) { AddColumn(u, "pos_offers", "poffer_bills", "varchar(1000) DEFAULT NULL"); }

void Step798(TDC_Account_update& u) { AddNamedIndex(u, "add_tb", "UK_addtb_Bill_Id", "bill_id"); }

void Step799(TDC_Account_update& u) {
  AddColumn(u, "pos", "pos_voucher_autonbr", kYesNoY);
  // Widens the note to 510 characters. CHANGE wants both the old and the new name, hence eve_note
  // twice, and it sets the full definition, so the column is nullable afterwards.
  u.Connection().alter_Column("eve_note", "salesdelegate_events",
                              "ALTER TABLE salesdelegate_events CHANGE  eve_note eve_note varchar(510) DEFAULT NULL");
}

// These seven conditions default to NULL where most id columns of these steps use 0. Existing bill
// types thus have no condition set, and queries must test with IS NULL rather than compare with 0.
void Step800(TDC_Account_update& u) {
  for (const char* column : {"BType_RefCond_Classid", "BType_RefCond_CCid", "BType_RefCond_Storid",
                             "BType_RefCond_Colorid", "BType_RefCond_Sizeid", "BType_RefCond_Sourceid",
                             "BType_RefCond_Percentid"})
    AddColumn(u, "bill_type", column, "int(11) DEFAULT NULL");
}

void Step801(TDC_Account_update& u) { AddColumn(u, "material", "Material_SupId", "int(11) DEFAULT NULL"); }

void Step802(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_DefCalcUt", "int(11) DEFAULT NULL"); }

// Carries the older option Curpoint over to the pair groupperasper and pointperofbill. Curpoint
// itself is kept, so a repeated run writes the same two options again.
void Step803(TDC_Account_update& u) {
  const double points = MyFloat(NumberOptions{}, Option(u, "Curpoint", "0"), 0);
  // Zero stands for an option that is absent or set to 0. Such companies keep both options
  // untouched, including a groupperasper they chose themselves.
  if (points == 0) return;
  // With Curpoint at 5, groupperasper becomes "1" and pointperofbill gets the number 5 as text.
  // The copy that Step708 made into spendperasper is not updated here.
  SaveOption(u, "groupperasper", "1");
  SaveOption(u, "pointperofbill", FormatFloat("", points));
}

// Adds the table for posts of point-of-sale bills, which keeps a start and an end bill id, a time,
// a branch and a uuid, much like tb_close_consumptions from Step783.
void Step804(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS pos_bill_post (", "  pbp_id int(11) NOT NULL auto_increment,",
          "  pbp_startbillid int(11) DEFAULT 0,", "  pbp_endbillid int(11) DEFAULT 0,", "  pbp_datetime datetime DEFAULT NULL,",
          "  pbp_brid int(11) DEFAULT 0,", "  pbp_uuid varchar(50) NOT NULL DEFAULT '',", "  PRIMARY KEY (pbp_id)",
          ") ENGINE = InnoDB;"});
  // Picks the reports by rep_ref_id, not by rep_id as Step776 does. It sets a fixed value, so
  // running it twice gives the same result.
  Run(u, "UPDATE `tbl_reports` SET `rep_result_type` = 0 WHERE `rep_ref_id` in (509,488);");
}

void Step806(TDC_Account_update& u) {
  for (const char* column : {"mr_UnitIndex", "mr_FrmPrIndex", "mr_ToPrIndex"})
    AddColumn(u, "mat_reprice", column, "int(11) DEFAULT NULL");
}

// Bills are recorded by uuid, unlike Res_ActivityLog, which keeps a numeric bill id. The column
// names mix pml_ with Pml_, and the key is declared as Pal_id for pal_id; MySQL ignores case in
// column names, so both spellings mean the same column. In program code that compares names, case
// can still matter.
void Step807(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS Pos_ActivityLog (", "  pal_id int(11) NOT NULL auto_increment,",
          "  pml_recordtype int(11) DEFAULT NULL,", "  pml_bill_uuid varchar(50) NOT NULL DEFAULT '',",
          "  pml_matid int(11) DEFAULT NULL,", "  pml_posid int(11) DEFAULT NULL,", "  pml_userid int(11) DEFAULT NULL,",
          "  Pml_billval double DEFAULT NULL,", "  Pml_oldval double DEFAULT NULL,", "  Pml_newval double DEFAULT NULL,",
          "  Pml_datetime datetime DEFAULT NULL,", "  Pml_pcname varchar(255) DEFAULT NULL,",
          "  Pml_Qnt double DEFAULT NULL,", "  Pml_giftqnt double DEFAULT NULL,", "  PRIMARY KEY (Pal_id)",
          ") ENGINE = InnoDB;"});
}

// Needs the table from Step807. Entries logged before this step have NULL here, so they can be
// told from entries with an id.
void Step808(TDC_Account_update& u) { AddColumn(u, "Pos_ActivityLog", "pml_adminid", "int(11) DEFAULT NULL"); }

void Step809(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_RefLoadPrice", kYesNoY); }

// NULL means that no format was chosen for the bond type. Step812 adds the same column type for
// bills, and both start out NULL in existing rows.
void Step810(TDC_Account_update& u) { AddColumn(u, "bond_type", "Bntype_idformat", "varchar(20) DEFAULT NULL"); }

void Step812(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_idformat", "varchar(20) DEFAULT NULL"); }

}  // namespace

// Ids rise through the list but are not continuous: 774 and 811 are not used, so an entry must be
// found by its id, not by its position. Id 731 is at index 0, yet 812 is at 79, not 81. Ids 733,
// 742, 753, 757, 793 and 805 point straight at functions defined outside this unit. The order has
// to stay, since 741 drops a column from 740, 786 extends the table of 765 and 808 that of 807.
Steps Steps731To812() {
  return {
      {731, "Adding branch to res printer", "2016-05-12", kAuthor, &Step731},
      {732, "Adding inforce RId To bond type", "2016-06-09", kAuthor, &Step732},
      {733, "Adding Custom Paper Note operation", "2016-06-19", kAuthor, &PaperNoteOperations},
      {734, "Adding  uuid to Custom Paper Note operation", "2016-06-23", kAuthor, &Step734},
      {735, "Adding inforce CC To bond type", "2016-06-29", kAuthor, &Step735},
      {736, "Adding pos offer id to bill_details", "2016-07-09", kAuthor, &Step736},
      {737, "Adding Nummer to Multi Paper Notes", "2016-08-07", kAuthor, &Step737},
      {738, "Adding CLientLimit With out Pn and SPeical CLient Stor", "2016-08-09", kAuthor, &Step738},
      {739, "Adding Bill Type To Pos Discount", "2016-08-18", kAuthor, &Step739},
      {740, "Updating Pocket Pc", "2016-08-20", kAuthor, &Step740},
      {741, "Updating Pocket Pc", "2016-08-21", kAuthor, &Step741},
      {742, "Updating Pocket Pc 2", "2016-08-24", kAuthor, &PocketLogsToVisits},
      {743, "Adding To Paper Special OPeration Types", "2016-08-27", kAuthor, &Step743},
      {744, "Updating Pocket Pc 3", "2016-08-27", kAuthor, &Step744},
      {745, "Adding User To Delgate", "2016-09-03", kAuthor, &Step745},
      {746, "Adding UUId To Pocket", "2016-09-04", kAuthor, &Step746},
      {747, "Adding Specail bank list to paper note", "2016-09-21", kAuthor, &Step747},
      {748, "Adding Client coordinates", "2016-09-24", kAuthor, &Step748},
      {749, "Updateing Schedule", "2016-09-26", kAuthor, &Step749},
      {750, "Updateing Schedule2", "2016-10-03", kAuthor, &Step750},
      {751, "ADd sub id for report template", "2016-10-04", kAuthor, &Step751},
      {752, "Expand Materail Specifcation", "2016-10-05", kAuthor, &Step752},
      {753, "Update Modifier", "2016-10-10", kAuthor, &ModifierTemplates},
      {754, "Adding sons count to branch", "2016-11-09", kAuthor, &Step754},
      {755, "Adding del  to tb activity", "2016-11-09", kAuthor, &Step755},
      {756, "Adding Driver Close cash", "2016-11-13", kAuthor, &Step756},
      {757, "Make Cash Loan distinctive ", "2016-12-11", kAuthor, &CloseCashLoans},
      {758, "bill type load ref RNum", "2017-01-21", kAuthor, &Step758},
      {759, "Adding gift unit to discount amount", "2017-01-24", kAuthor, &Step759},
      {760, "Adding Mac Address to activity", "2017-01-25", kAuthor, &Step760},
      {761, "Adding Sync to Plugins", "2017-01-31", kAuthor, &Step761},
      {762, "Addgin validation day count for payment recive", "2017-02-06", kAuthor, &Step762},
      {763, "Show Taskbar to pos", "2017-02-09", kAuthor, &Step763},
      {764, "adding paper note to pocket", "2017-02-10", kAuthor, &Step764},
      {765, "adding client address", "2017-03-02", kAuthor, &Step765},
      {766, "adding Export Bank List to Paper Types", "2017-03-11", kAuthor, &Step766},
      {767, "Encoding To UTF8", "2017-04-15", kAuthor, &Step767},
      {768, "Adding Beginning Voucher", "2017-04-19", kAuthor, &Step768},
      {769, "Adding Bill Tid Per Branch", "2017-04-23", kAuthor, &Step769},
      {770, "Updateting Custom Fields", "2017-05-03", kAuthor, &Step770},
      {771, "Updateting Custom Fields 2", "2017-05-04", kAuthor, &Step771},
      {772, "Correct Delegate Target Bonds", "2017-05-21", kAuthor, &Step772},
      {773, "Add AccumulativePercent To Client and Del", "2017-05-25", kAuthor, &Step773},
      {775, "Adding User List to plugin", "2017-07-24", kAuthor, &Step775},
      {776, "correct names", "2017-08-16", kAuthor, &Step776},
      {777, "Part Load Ref", "2017-08-16", kAuthor, &Step777},
      {778, "Correct Shortcuts", "2017-08-20", kAuthor, &Step778},
      {779, "Update Recive Bond Colums", "2017-08-29", kAuthor, &Step779},
      {780, "Adding Mat list", "2017-09-07", kAuthor, &Step780},
      {781, "Auto Link With Ref", "2017-09-10", kAuthor, &Step781},
      {782, "Adding Pn Sn", "2017-09-13", kAuthor, &Step782},
      {783, "Adding Resturan Close Consumption", "2017-09-19", kAuthor, &Step783},
      {784, "Making Exchange Build 2 bills", "2017-09-28", kAuthor, &Step784},
      {785, "Adding Branch account", "2017-10-01", kAuthor, &Step785},
      {786, "Adding Location To Client Adresse", "2017-10-04", kAuthor, &Step786},
      {787, "Adding Location To PocketPc", "2017-10-05", kAuthor, &Step787},
      {788, "Adding UUid to payment_conditions", "2017-10-05", kAuthor, &Step788},
      {789, "delete duplication to permission_details", "2017-10-29", kAuthor, &Step789},
      {790, "adding calc cost type to bill type", "2017-11-12", kAuthor, &Step790},
      {791, "adding special gift mat list to offers", "2017-11-21", kAuthor, &Step791},
      {792, "adding template id to auto report", "2017-11-22", kAuthor, &Step792},
      {793, "Update Del Wayes", "2017-11-25", kAuthor, &DeliveryRoutes},
      {794, "Update Del Targets", "2017-11-29", kAuthor, &Step794},
      {795, "Update client Payment Conditions", "2017-12-04", kAuthor, &Step795},
      {796, "Add Sperate cost by CC and Branch", "2017-12-16", kAuthor, &Step796},
      {797, "Add bill types to pos discount", "2017-12-17", kAuthor, &Step797},
      {798, "Add Index To Add Tb", "2017-12-23", kAuthor, &Step798},
      {799, "Adding option for auto generate voucher number", "2017-12-23", kAuthor, &Step799},
      {800, "Adding condition to Refrence", "2017-12-25", kAuthor, &Step800},
      {801, "Adding Suplier to Material", "2017-12-27", kAuthor, &Step801},
      {802, "Adding Bill Type Def CalcUnit", "2017-12-30", kAuthor, &Step802},
      {803, "Correcting POints OPtions", "2018-01-01", kAuthor, &Step803},
      {804, "Adding Sperate Pos", "2018-01-03", kAuthor, &Step804},
      {805, "Adding Custom Fields For POs Bills", "2018-01-15", kAuthor, &PosBillCustomFields},
      {806, "Update mat_reprice", "2018-01-18", kAuthor, &Step806},
      {807, "adding Pos activiy log", "2018-01-22", kAuthor, &Step807},
      {808, "Extend Pos activiy log", "2018-01-23", kAuthor, &Step808},
      {809, "Adding To Refrence Load Price option", "2018-01-23", kAuthor, &Step809},
      {810, "Adding Id fromat for Bonds", "2018-01-23", kAuthor, &Step810},
      {812, "Adding Id fromat for Bills", "2018-01-24", kAuthor, &Step812},
  };
}

}  // namespace quenda::company_steps
