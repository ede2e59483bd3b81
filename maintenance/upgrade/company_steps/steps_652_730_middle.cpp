// Company upgrade steps 689 to 721: SMS and scheduled tasks, the restaurant log, point-of-sale
// offers, client targets and the column changes of that period.
#include <algorithm>
#include <tuple>
#include <utility>

#include "common/datetime.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "maintenance/upgrade/company_steps/steps_652_730_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda::company_steps {
namespace {

// The bill types whose bills send their client an SMS when invoices go out as SMS.
const char* const kClientBillTypes = "((BType_iO=-1) and (WorkasResturn='N') ) or ((BType_iO=1) and (WorkasResturn='Y') )";

void Step689(TDC_Account_update& u) { AddColumn(u, "pos_conditionDiscount", "TotalVal", "double DEFAULT 0"); }

// The account copy hangs on a column of another table: it runs when AddColumn reports true for
// assets.ass_depr_stat, so that column serves as the mark that the copy was done. The inner join
// leaves client_accs rows without a matching client as they are.
void Step690(TDC_Account_update& u) {
  if (AddColumn(u, "assets", "ass_depr_stat", "int(1) DEFAULT 0"))
    Run(u,
        "update client_accs inner join client on client_accs.client_id=client.client_id set "
        "client_accs.acc_id=client.Client_Acc_ID");
}

// Both columns have to be there before the updates below can set them. The updates don't look at
// AddColumn's result, so they run each time the step runs, with the option values of that moment.
void Step691(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_SendSmsForClient", "set('Y','N') default 'N'");
  AddColumn(u, "bill_type", "BType_SmsText", "varchar(255) NOT NULL default ''");
  // Turns the flag on for the types in the clause and leaves the rest at the column's default 'N'.
  // A type with BType_iO=-1 and WorkasResturn='N' matches, and so does 1 with 'Y'; -1 with 'Y'
  // doesn't. Step698 uses the same clause in the opposite direction.
  if (Option(u, "sendinvoicesassms", "0") == "1")
    Run(u, std::string("update bill_type set BType_SendSmsForClient='Y'  where ") + kClientBillTypes + " ");
  // There is no where clause: each bill type gets the same text, including types that don't send.
  // When the option is not set the fallback is an empty text, never NULL, which the NOT NULL
  // column would refuse.
  Run(u, "update bill_type set BType_SmsText=" + SqlQuotedStr(Option(u, "InvoiceSMS", ""), true) + " ");
}

// Inserts one task row, with repeat type 0 and period length 1 for each task. The name goes
// between double quotes unchanged, so callers pass plain literals without a quote in them.
// AddTask(u, "BackUp", 0, "bkuptime") gives values ("BackUp",0,0,1,...), ending in the time read
// from the option.
void AddTask(TDC_Account_update& u, const char* name, int kind, const std::string& time_option) {
  const TDateTime at = SqlStrToTime(Option(u, time_option, "0"), Now());
  Run(u, std::string("insert into ScheduleTask_tbl (sch_Name,sch_TypeId,sch_RepeatType,sch_PeriodLength,sch_Time) "
                     "values (\"") +
             name + "\"," + std::to_string(kind) + ",0,1," + SqlTimeStr(at) + ")");
}

// Creates the task table and then turns the company's existing backup and e-mail options into its
// first rows. Step693 builds on both the table and the type numbers chosen here.
void Step692(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `ScheduleTask_tbl` (",
                                  "  `sch_id` int(11) NOT NULL auto_increment,",
                                  "  `sch_Name` varchar(255) DEFAULT NULL,",
                                  "  `sch_TypeId` int(11) DEFAULT NULL,",
                                  "  `sch_RepeatType` int(11) DEFAULT NULL,",
                                  "  `sch_PeriodLength` int(11) DEFAULT NULL,",
                                  "  `sch_Time` time DEFAULT NULL,",
                                  "  `sch_LastExcute` datetime DEFAULT NULL,",
                                  "  PRIMARY KEY (`sch_id`)",
                                  ") ENGINE = InnoDB;"});
  // Seeds an empty table only. Without this check, running the step again would add a second
  // BackUp or Emailing row, or add tasks beside those already entered.
  if (u.Connection().RunSelect("select count(*) from ScheduleTask_tbl", 0).ToInt64() != 0) return;
  // Kind 0 is the backup task and kind 1 the e-mailing task. Step693 finds the backup row by
  // sch_TypeId=0, so the two numbers must not be swapped.
  if (Option(u, "activeautbk", "0") == "1") AddTask(u, "BackUp", 0, "bkuptime");
  if (Option(u, "enautorep", "0") == "1") AddTask(u, "Emailing", 1, "emailhour");
}

// Reads a folder option, with "C:/" as the fallback, and turns each backslash into a forward
// slash: D:\Data\Copy becomes D:/Data/Copy. A forward slash needs no escape inside a MySQL string
// literal, where a backslash does.
std::string SlashedPath(TDC_Account_update& u, const std::string& key) {
  std::string path = Option(u, key, "C:/");
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The task keeps its FTP password sealed with the installation's option key, as the task
// itself writes it; without a session that holds the key the password is left out rather than
// stored in clear.
std::string SealedFtpPassword(TDC_Account_update& u) {
  const std::string plain = Option(u, "onlinebkpwd", "");
  Tu_session* session = UpgradeSession(u);
  // An empty password and an absent session both give an empty string. Step693 still writes a
  // separator for it, so the password field stays in its place and is merely blank.
  if (plain.empty() || session == nullptr) return "";
  return session->Options().ProtectOptionSecret(plain);
}

// Packs the backup settings, until now separate options, into the single text sch_param of the
// backup task. It needs the table and the row that Step692 makes; with no backup row, the update
// changes nothing.
void Step693(TDC_Account_update& u) {
  // The new column marks the step as done. Without this return, a second run would replace
  // parameters that have been changed in the task since.
  if (!AddColumn(u, "ScheduleTask_tbl", "sch_param", "text")) return;
  std::string params;
  // The fields are known by position alone: first path, second path, online flag, server, user,
  // password. Each value is followed by "$$$", the last one too, and an empty value still adds its
  // separator so that later ones don't shift. With no options set, the text is "C:/$$$C:/$$$0"
  // followed by twelve dollar signs.
  for (const std::string& value :
       {SlashedPath(u, "Bpath"), SlashedPath(u, "Bpath2"), Option(u, "activeonlinebackup", "0"),
        Option(u, "ftpservername", ""), Option(u, "onlinebkuser", ""), SealedFtpPassword(u)})
    params += value + "$$$";
  // Type 0 is the backup kind from Step692. Rows of other kinds, such as Emailing with 1, keep
  // NULL in sch_param.
  Run(u, "update ScheduleTask_tbl set sch_param=" + SqlQuotedStr(params, true) + " where sch_TypeId=0");
}

void Step694(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `Res_MatsLimit` (",
                                  "  `rml_id` int(11) NOT NULL auto_increment,",
                                  "  `rml_matid` int(11) DEFAULT NULL,",
                                  "  `rml_permitamt` double DEFAULT NULL,",
                                  "  `rml_frmbillid` int(11) DEFAULT NULL,",
                                  "  PRIMARY KEY (`rml_id`)",
                                  ") ENGINE = InnoDB;"});
  // The index covers rml_matid, although its name speaks of rml_id; rml_id already has the primary
  // key. Code that looks for the index by name has to use the name as it stands here.
  AddNamedIndex(u, "Res_MatsLimit", "UK_rml_id", "rml_matid");
}

// The key column starts with ral_ while the other columns start with rml_, the prefix that
// Res_MatsLimit also uses, so a query joining the two tables must qualify rml_matid. An existing
// table is left as it is; later columns come through steps of their own, beginning with Step696.
void Step695(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `Res_ActivityLog` (",
                                  "  `ral_id` int(11) NOT NULL auto_increment,",
                                  "  `rml_recordtype` int(11) DEFAULT NULL,",
                                  "  `rml_billid` int(11) DEFAULT NULL,",
                                  "  `rml_matid` int(11) DEFAULT NULL,",
                                  "  `rml_tbid` int(11) DEFAULT NULL,",
                                  "  `rml_userid` int(11) DEFAULT NULL,",
                                  "  `rml_garsonid` int(11) DEFAULT NULL,",
                                  "  `rml_billval` double DEFAULT NULL,",
                                  "  `rml_oldval` double DEFAULT NULL,",
                                  "  `rml_newval` double DEFAULT NULL,",
                                  "  `rml_newbillid` int(11) DEFAULT NULL,",
                                  "  `rml_newtbid` int(11) DEFAULT NULL,",
                                  "  `rml_billstat` int(11) DEFAULT NULL,",
                                  "  `rml_datetime` datetime DEFAULT NULL,",
                                  "  `rml_note` varchar(255) DEFAULT NULL,",
                                  "  `rml_pcname` varchar(255) DEFAULT NULL,",
                                  "  PRIMARY KEY (`ral_id`)",
                                  ") ENGINE = InnoDB;"});
}

// Extends the table that Step695 creates, so it must come after it. Rows logged before this step
// get NULL in both quantities, which keeps "not recorded" apart from a real 0.
void Step696(TDC_Account_update& u) {
  AddColumn(u, "Res_ActivityLog", "rml_Qnt", "double DEFAULT NULL");
  AddColumn(u, "Res_ActivityLog", "rml_giftqnt", "double DEFAULT NULL");
}

// The defaults differ on purpose of the data: existing bill types start with the net-price flag
// off and the LoasdExp flag on, as MySQL fills old rows with the column default.
void Step697(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_RefloadNetPrice", "set('Y','N') default 'N'");
  AddColumn(u, "bill_type", "BType_RefloadLoasdExp", "set('Y','N') default 'Y'");
}

void Step698(TDC_Account_update& u) {
  // The new column of bill_detail is the mark for an update on bill_type: the && stops before the
  // option is read when AddColumn reports false. The update clears the SMS flag for types outside
  // the clause, for example BType_iO=-1 with WorkasResturn='Y'. If the clause comes out as NULL,
  // its negation is NULL too, and that type keeps its flag.
  if (AddColumn(u, "bill_detail", "bd_sellprice", "Double DEFAULT 0") && Option(u, "sendinvoicesassms", "0") == "1")
    Run(u, std::string("update bill_type set BType_SendSmsForClient='N'  where !(") + kClientBillTypes + ")");
}

void Step699(TDC_Account_update& u) {
  AddColumn(u, "custom_fields", "CustomFields_DefVal", "varchar(255) DEFAULT NULL");
}

void Step700(TDC_Account_update& u) {
  // Lowering pr_type is not repeatable, so it depends on the column being new. A client with
  // pr_type 3 goes to 2; a second pass would take it to 1. The column and the update concern
  // different tables and share nothing but this condition.
  if (AddColumn(u, "activety", "activety_Tran_uuid", "varchar(50) NOT NULL default ''"))
    Run(u, "update client set pr_type=pr_type-1");
}

void Step701(TDC_Account_update& u) { AddColumn(u, "delegate", "del_CreditBilllimit", "Double default 0"); }
void Step702(TDC_Account_update& u) { AddColumn(u, "paytype", "pt_shortcut", "varchar(20) NOT NULL default ''"); }

// Creates the table without rows. An entry added without cm_visible is visible, while the ids and
// the name stay NULL unless the insert gives them.
void Step703(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `custom_menu` (",
                                  "  `cm_id` int(11) NOT NULL auto_increment,",
                                  "  `cm_menuid` int(11) DEFAULT NULL,",
                                  "  `cm_fatherid` int(11) DEFAULT NULL,",
                                  "  `cm_Origin` int(11) DEFAULT NULL,",
                                  "  `cm_OriginId` int(11) DEFAULT NULL,",
                                  "  `cm_menuname` varchar(255) DEFAULT NULL,",
                                  "  `cm_visible` set('Y','N') default 'Y',",
                                  "  PRIMARY KEY (`cm_id`)",
                                  ") ENGINE = InnoDB;"});
}

void Step704(TDC_Account_update& u) { AddColumn(u, "mat_specdef", "msd_ename", "varchar(100) NOT NULL default ''"); }

// Column type for the references to branches, clients, offers and groups added below. Existing
// rows get 0, a value that auto_increment keys don't hand out by default, so 0 can be told from a
// real id. NULL is also allowed, as the type has no NOT NULL.
const char* const kUnsignedId = "int(11) unsigned default '0'";

void Step705(TDC_Account_update& u) {
  AddColumn(u, "driver", "driver_brid", kUnsignedId);
  AddColumn(u, "garcon", "garcon_brid", kUnsignedId);
}

// Gives each paper note the client and the client-account row behind its pn_fto_accid. Notes whose
// account is not found in client_accs keep the column default 0 in both columns.
void Step707(TDC_Account_update& u) {
  // pn_ClientId stands for the whole step: when AddColumn reports false here, neither the second
  // column nor the two fills below are reached.
  if (!AddColumn(u, "paper_note", "pn_ClientId", kUnsignedId)) return;
  AddColumn(u, "paper_note", "pn_Client_accid", kUnsignedId);
  // Both updates use the same join on the account and differ only in the value taken: first the
  // client's id, then Client_accId. The two columns must exist by now, so the updates stay after
  // both AddColumn calls.
  Run(u,
      "update paper_note inner join client_accs on client_accs.Acc_Id=paper_note.pn_fto_accid set "
      "pn_ClientId=client_accs.Client_Id");
  Run(u,
      "update paper_note inner join client_accs on client_accs.Acc_Id=paper_note.pn_fto_accid set "
      "pn_Client_accid=client_accs.Client_accId");
}

// Copies the value under a new option name and leaves the old option in place. A company that
// never set groupperasper gets an explicit "0".
void Step708(TDC_Account_update& u) { SaveOption(u, "spendperasper", Option(u, "groupperasper", "0")); }

// Gives the discounts that `select` finds one offer of `type` named `name` (a quoted literal).
void OfferFor(TDC_Account_update& u, const std::string& select, int type, const char* name,
              const std::string& update, const std::string& where) {
  Tconnection& c = u.Connection();
  // The select is asked only whether a row exists: RunSelect gives the first id found, or the
  // fallback 0 when there is none. Without discounts no offer is created, so a company that had
  // none doesn't end up with an empty offer.
  if (c.RunSelect(select, 0).ToInt64() == 0) return;
  // The name brings its own leading comma and quotes: type 0 and ",'Total discount'" join to
  // (0,'Total discount'). The date and time columns are not listed, so they stay NULL.
  const int64_t id = c.ExecuteInsert("insert into pos_offers (poffer_typeid,poffer_name)  values (" +
                                     std::to_string(type) + name + ")");
  // The new id goes between the two pieces, so update must end in "=" and where must be empty or
  // start with a space. With id 2 the result is "update pos_conditiondiscount set pcd_poffer_id=2
  // where quan_discount='N' ".
  Run(u, update + std::to_string(id) + where);
}

// Moves from loose discounts to offers: creates pos_offers, gives each of the three discount
// tables a link to it, and groups the existing discounts under up to four offers, numbered by type
// 0 to 3.
void Step709(TDC_Account_update& u) {
  // The table itself marks the step as done. Running on would insert the offers again and point
  // the discounts at the new ones.
  if (u.Connection().CheckTableIfExists("pos_offers")) return;
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `pos_offers` (",
                                  "  `poffer_id` int(11) NOT NULL auto_increment,",
                                  "  `poffer_typeid` int(11) DEFAULT NULL,",
                                  "  `poffer_name` varchar(255) DEFAULT NULL,",
                                  "  `poffer_sdate` date DEFAULT NULL,",
                                  "  `poffer_edate` date DEFAULT NULL,",
                                  "  `poffer_stime` time DEFAULT NULL,",
                                  "  `poffer_etime` time DEFAULT NULL,",
                                  "  PRIMARY KEY (`poffer_id`)",
                                  ") ENGINE = InnoDB;"});
  // The link column has to be added before the OfferFor call that fills it; the same order holds
  // for the two tables below. Discounts that get no offer keep 0.
  AddColumn(u, "posdiscount", "pdis_poffer_id", kUnsignedId);
  // With an empty where, all rows of posdiscount are linked to the one new offer. The voucher
  // discounts below are handled the same way.
  OfferFor(u, "select pdis_id from posdiscount", 0, ",'Total discount'", "update posdiscount set pdis_poffer_id=", "");
  AddColumn(u, "pos_voucherdiscount", "pvhr_poffer_id", kUnsignedId);
  OfferFor(u, "select pvhr_id from pos_voucherdiscount", 3, ",'Payment Receipt'",
           "update pos_voucherdiscount set pvhr_poffer_id=", "");
  AddColumn(u, "pos_conditiondiscount", "pcd_poffer_id", kUnsignedId);
  // pos_conditiondiscount holds two kinds in one table, so it can give two offers: type 1 for
  // quan_discount 'N' and type 2 for 'Y'. Only the first entry spells out std::tuple; the second
  // is converted to the type deduced from it.
  for (const auto& [flag, type, name] : {std::tuple{"'N' ", 1, ",'Value Discount'"}, {"'Y' ", 2, ",'Amount Discount'"}}) {
    // The same condition picks the rows that justify the offer and the rows linked to it, so an
    // offer is never created for one kind and attached to the other. Rows with NULL in
    // quan_discount match neither pass and keep 0.
    const std::string where = std::string(" where quan_discount=") + flag;
    OfferFor(u, "select pcd_id from pos_conditiondiscount" + where, type, name,
             "update pos_conditiondiscount set pcd_poffer_id=", where);
  }
}

// The default is 'Y', so existing bill types have all four flags on straight after the upgrade,
// and each one must be switched off where it isn't wanted.
void Step710(TDC_Account_update& u) {
  for (const char* column : {"BType_enforce_Color", "BType_enforce_Size", "BType_enforce_Source", "BType_enforce_Percent"})
    AddColumn(u, "bill_type", column, "set('Y','N') default 'Y'");
}

void Step711(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_RefloadLoasdPayType", "set('Y','N') default 'Y'");
}

// Needs pos_offers from Step709. Offers already present get group 0.
void Step712(TDC_Account_update& u) { AddColumn(u, "pos_offers", "poffer_clientgroupid", kUnsignedId); }
void Step713(TDC_Account_update& u) { AddColumn(u, "clientspecialpr", "cps_groupid", kUnsignedId); }

void Step714(TDC_Account_update& u) {
  AddColumn(u, "user_dashboard", "user_snap_group", "varchar(255) NOT NULL default ''");
}

void Step715(TDC_Account_update& u) {
  AddColumn(u, "paytype", "pt_chargelimit", "Double default 0");
  AddColumn(u, "bill_paymentsdet", "bp_limit", "Double default 0");
}

void Step716(TDC_Account_update& u) { AddNamedIndex(u, "acc_moneymoves", "UK_MM_BD_ID", "MM_BD_ID"); }

// User 1's value of a user option, read by the company's stored routine; empty when none.
std::string UserOneOption(TDC_Account_update& u, int control_id) {
  Tconnection& c = u.Connection();
  TClientDataSet result;
  // The three statements must run on one connection, because @res is a MySQL session variable. It
  // is set to null first, so that a value left by the previous call can't be taken for this one if
  // the routine doesn't assign it. The options table is passed as text, qualified with the current
  // database name.
  c.execute_query(std::vector<std::string>{"set @res=null;",
                                           "call acc_ReadUserOption( " + std::to_string(control_id) + "," +
                                               SqlQuotedStr("", true) + ",1," +
                                               SqlQuotedStr(c.database() + ".User_options", true) + ",@res);",
                                           "select @res;"},
                  result);
  // The answer is the first column of the final select; a result without rows gives an empty
  // string.
  return result.IsEmpty() ? std::string() : result.Fields(0).AsString();
}

// Besides the branch column for offers, this step copies three of user 1's settings to options
// saved under a name. The copy doesn't depend on AddColumn's result.
void Step718(TDC_Account_update& u) {
  AddColumn(u, "pos_offers", "poffer_brid", kUnsignedId);
  // Pairs the number by which the user option is read with the name under which it is saved. A
  // user option without a value is still saved, as an empty string, in place of whatever the named
  // option held.
  for (const auto& [control, option] : {std::pair{501, "UserSendMail"}, {502, "UserSendname"}, {4027, "MailPass"}})
    SaveOption(u, option, UserOneOption(u, control));
}

void Step719(TDC_Account_update& u) {
  // Seven text columns to widen, grouped by table: three in comp_branchs and four in sync. To
  // widen another one, add its name here; the loop builds the statement.
  const std::pair<const char*, std::vector<const char*>> tables[] = {
      {"comp_branchs", {"br_bills", "br_bonds", "br_pos"}},
      {"sync", {"sync_expbills", "sync_expbn", "sync_impbills", "sync_impbn"}}};
  // MySQL's CHANGE takes the old and the new name, so a column that keeps its name is written
  // twice, as in "CHANGE  br_pos br_pos varchar(1000) DEFAULT NULL". CHANGE also replaces the full
  // definition: the columns become nullable with default NULL, whatever they were before.
  for (const auto& [table, columns] : tables)
    for (const std::string column : columns)
      u.Connection().alter_Column(column, table, std::string("ALTER TABLE ") + table + " CHANGE  " + column + " " +
                                                     column + " varchar(1000) DEFAULT NULL ");
}

// Creates targets in two tables: a head row in client_target and its lines in
// client_target_detail. Both are made with IF NOT EXISTS, so existing tables keep their columns
// and rows.
void Step720(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `client_target` (",
                                  "  `ID` int(11) NOT NULL auto_increment,",
                                  "  `client_id` int(11) NOT NULL DEFAULT 0,",
                                  "  `IS_client` set ('Y', 'N') NOT NULL DEFAULT 'Y',",
                                  "  `client_target_count` int(10) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  `client_target_datetype` int(10) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  PRIMARY KEY (`ID`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  // Lines point to their head through client_target_id, which holds client_target.ID. No foreign
  // key is declared, so deleting a head does not remove its lines; the code that deletes has to do
  // that. target_type is the one number that starts at 1 instead of 0.
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `client_target_detail` (",
                                  "  `id` int(11) NOT NULL auto_increment,",
                                  "  `client_target_id` int(11) NOT NULL DEFAULT 0,",
                                  "  `mat_id` int(11) NOT NULL DEFAULT 0,",
                                  "  `mat_type` int(11) NOT NULL DEFAULT 0,",
                                  "  `minimum_target` double NOT NULL DEFAULT 0,",
                                  "  `maximum_target` double NOT NULL DEFAULT 0,",
                                  "  `discount_perc` double NOT NULL DEFAULT 0,",
                                  "  `discount_val` double NOT NULL DEFAULT 0,",
                                  "  `target_type` tinyint(2) DEFAULT 1,",
                                  "  `acc_id` int(10) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  `cc_id` int(10) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  `discount_perunit` double NOT NULL DEFAULT 0,",
                                  "  PRIMARY KEY (`id`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

// mmdet_mm_date may be NULL while the other columns may not. The index on mmdet_mm_id lets the
// rows that belong to one id be found without reading the whole table.
void Step721(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `acc_mmdet` (",
                                  "  `mmdet_id` int(11) NOT NULL auto_increment,",
                                  "  `mmdet_mm_id` int(11) NOT NULL DEFAULT 0,",
                                  "  `mmdet_mm_val` double NOT NULL DEFAULT 0,",
                                  "  `mmdet_mm_date` date,",
                                  "  PRIMARY KEY (`mmdet_id`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  AddNamedIndex(u, "acc_mmdet", "UK_mmdet_mm_id", "mmdet_mm_id");
}

}  // namespace

// The step functions have internal linkage and are reached only through this list, so a new step
// needs an entry here as well as a function. Order matters: 693 needs the table of 692, 696 that
// of 695, and 712 and 718 that of 709, while 698 works on the flag from 691. Ids 706 and 717 have
// no function above and use NoChange, which keeps the numbering from 689 to 721 unbroken.
Steps Steps689To721() {
  return {
      {689, "Adding total dicount val to pos", "2015-05-30", kAuthor, &Step689},
      {690, "Adding Monthly Depreciation", "2015-06-28", kAuthor, &Step690},
      {691, "Adding Sms To Bill Type", "2015-07-22", kAuthor, &Step691},
      {692, "Adding schedule", "2015-08-08", kAuthor, &Step692},
      {693, "Extend scheduler", "2015-08-10", kAuthor, &Step693},
      {694, "adding Resturant Mats Saless", "2015-08-17", kAuthor, &Step694},
      {695, "adding Resturant activiy log", "2015-08-18", kAuthor, &Step695},
      {696, "Extended Resturant activiy log", "2015-08-19", kAuthor, &Step696},
      {697, "adding option to ref For Net Load", "2015-08-26", kAuthor, &Step697},
      {698, "Adding sell price to buy bills", "2015-09-01", kAuthor, &Step698},
      {699, "Adding Default val to custom fields", "2015-09-06", kAuthor, &Step699},
      {700, "Adding activity Transaction uuid", "2015-09-07", kAuthor, &Step700},
      {701, "Max Limit For Later Bills", "2015-10-01", kAuthor, &Step701},
      {702, "adding SdhortCusts to payment methods", "2015-10-04", kAuthor, &Step702},
      {703, "adding CustomMenu Table", "2015-10-12", kAuthor, &Step703},
      {704, "adding latin name to mat spec", "2015-10-13", kAuthor, &Step704},
      {705, "adding Garson brid", "2015-10-31", kAuthor, &Step705},
      {706, "adding Client to Bonds", "2015-11-01", kAuthor, &NoChange},
      {707, "adding Client to PaperNote", "2015-11-04", kAuthor, &Step707},
      {708, "Specrate point option", "2015-11-08", kAuthor, &Step708},
      {709, "Adding Date and time to type to pos discounts", "2015-11-14", kAuthor, &Step709},
      {710, "Adding For e Specification By Bill Type", "2015-11-17", kAuthor, &Step710},
      {711, "Adding Load PayType option to Ref", "2015-11-23", kAuthor, &Step711},
      {712, "Adding Client Group to PosDiscount", "2015-11-24", kAuthor, &Step712},
      {713, "Adding Client Group to ClientSpecialPrice", "2015-12-09", kAuthor, &Step713},
      {714, "Updating Dach board", "2015-12-10", kAuthor, &Step714},
      {715, "Adding max Val To Bank Commision", "2015-12-12", kAuthor, &Step715},
      {716, "Adding index to acc_moneymoves MM_BD_ID", "2015-12-13", kAuthor, &Step716},
      {717, "Init Bill Rec Bonsd Cols", "2015-12-21", kAuthor, &NoChange},
      {718, "Adding Branch To POs Offers", "2015-12-22", kAuthor, &Step718},
      {719, "Extend Branch Fields Length", "2015-12-24", kAuthor, &Step719},
      {720, "Adding Clients Target", "2015-12-28", kAuthor, &Step720},
      {721, "Adding Acc Ages to Rout", "2015-12-30", kAuthor, &Step721},
  };
}

}  // namespace quenda::company_steps
