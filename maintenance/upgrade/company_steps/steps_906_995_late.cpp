// Company upgrade steps 938 to 995.
#include "common/datetime.h"
#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/lang/languages_list.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/number_options.h"
#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"
#include "maintenance/upgrade/company_steps/steps_906_995_p.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/privilege_texts.h"
#include "stock/writers/bill_side_writers.h"
#include "stock/writers/master_writers.h"

namespace quenda::company_steps {

namespace {

// Carries a company database on by steps that stand alone: unlike the chain before them, none
// calls another, so a step relies on its predecessors having been run. Step 941, for example,
// extends the taxes table that 940 creates, and 995 renames a column that 977 adds. Simple
// additions go through small helpers, and many moves of data are tied to a marker, such as an old
// column that disappears or a new one that appears with the move, so that they happen once. The
// list at the end gives the numbers to the functions.
void AddColumnTo(TDC_Account_update& u, std::initializer_list<const char*> tables, const std::string& column,
                 const std::string& definition) {
  for (const char* table : tables) AddColumn(u, table, column, definition);
}

void Step938(TDC_Account_update& u) {
  // MySQL answers a MATCH from a full-text index only if both name the same columns, so a search
  // over client has to be changed together with this list.
  u.Connection().AddFullTextIndex(
      "client", "Client_Name,Client_EName,client_f_name,ClientBarcode,Client_TEL,Client_Mobile,Client_tel2", "UK_");
  AddIndex(u, "pos_conditiondiscount", "pcd_poffer_id");
  AddIndex(u, "pos_conditiondiscount", "mg_ID");
}

// a","b","c (the stored list form) -> "a","b","c"; blank stays empty.
std::string QuotedList(std::string rest) {
  std::string items;
  while (rest.find_first_not_of(" \t\r\n") != std::string::npos) {
    // For 1","2","3 the first quote is at position 1, so 1 is taken and the rest starts at 1+3=4,
    // behind the three characters that part two items. The size test keeps substr inside the text
    // when only a closing quote follows: 5" yields the item 5 and an empty rest.
    const size_t quote = rest.find('"');
    const std::string item = quote == std::string::npos ? rest : rest.substr(0, quote);
    rest = quote == std::string::npos ? "" : (quote + 3 < rest.size() ? rest.substr(quote + 3) : "");
    items += (items.empty() ? "\"" : ",\"") + item + "\"";
  }
  return items;
}

// Pairs a key of the settings file with the number of the computer option that takes its value.
struct ComputerKey {
  const char* key;
  int option;
};

// The order counts: Step939 treats the first four entries as lists to be quoted. The numbers have
// a gap at 4074, so an option can't be worked out from its position.
constexpr ComputerKey kComputerKeys[] = {
    {"Pos_Classes", 4061},        {"Pos_Stor", 4062},           {"Pos_TbSections", 4063},
    {"Pos_Paytypes", 4064},       {"Use_PosProperty", 4065},    {"Pos_Cash", 4066},
    {"Pos_CashClose", 4067},      {"Pos_CostCenter", 4068},     {"Pos_FastFood", 4069},
    {"Pos_Res", 4070},            {"Pos_pos", 4071},            {"Pos_Del", 4072},
    {"Pos_CustGrp", 4073},        {"LaterPayForFastFood", 4075}, {"LaterOrderClientid", 4076},
    {"BranchId", 4077},           {"Last_User", 4078},          {"BlackCells_0", 4079},
    {"COM_AutoPrintBill", 4080},  {"KetSatheight", 4081},       {"CD_Header", 4082},
    {"CD_Flash", 4083},           {"CD_PicDir", 4084},          {"CD_Footer", 4085},
    {"CD_logo", 4086},            {"pos_logo", 4087},           {"Cd_Enabled", 4088},
    {"Roll_CashHeader", 4089},    {"Roll_CashFooter", 4090},    {"Sync_Notification", 4091}};

// This computer's point-of-sale settings move from the settings file's section of the company
// database into the computer options, once per computer.
void Step939(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  const std::string database = c.database();
  // The database name is also the section name in the settings file, so without it there is
  // nothing to read.
  if (database.empty()) return;
  // The options are stored per computer. The session names the computer if there is one; otherwise
  // the address is read from the machine on which the upgrade runs.
  const std::string computer =
      u.ParentSession() ? u.ParentSession()->UserPcMac() : TComputerInfo().MacAddress();
  // Option 4078 is itself among those written below, so a value other than the default -1 shows
  // that this computer has been handled, and settings changed since then are not overwritten.
  if (TDC_Options::ReadComputerOption_Account(c, 4078, "-1", computer) != "-1") return;
  int index = 0;
  for (const ComputerKey& k : kComputerKeys) {
    std::string value = TIni_option::GetVal(database, k.key, "");
    // Entries 0 to 3, Pos_Classes to Pos_Paytypes, hold lists. The index is counted up inside the
    // test, so it advances for each entry.
    if (index++ < 4) value = QuotedList(value);
    TDC_Options::WriteComputerOption_Account(c, k.option, value, computer);
  }
}

// The row is given without column names, so its nine values must fit the nine columns of the table
// that Step940 creates. Once step 941 has added a tenth column, the same INSERT would be refused.
std::string NewTaxRow(const std::string& name, int account, double percent) {
  return "insert into taxes values(null," + SqlQuotedStr(name) + "," + std::to_string(account) + "," +
         FloatToStr(percent) + ",'N',0,0,1,uuid()" + ");";
}

void Step940(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // Money_From belongs to the old layout and is missing from the CREATE below, so a second run
  // stops here instead of dropping the new table with its rows.
  if (!c.CheckTableIfExists("taxes") || !c.CheckColumnIfExists("Money_From", "taxes")) return;
  // Has to be read before the table is dropped, as it is the one value of the old layout that is
  // carried over. An empty table gives 0 and so no row for it below.
  const double p = c.RunSelect("select Present from taxes", Variant(0)).ToFloat();
  c.DropTableIfExists("taxes");
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS taxes (",
                                  "  tax_id int(11) NOT NULL auto_increment,",
                                  "  tax_name varchar(250),",
                                  "  tax_accid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  tax_percent DOUBLE NOT NULL DEFAULT 0,",
                                  "  tax_round set('Y','N') default 'N',",
                                  "  tax_roundtype INT(1) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  tax_roundto DOUBLE NOT NULL DEFAULT 0,",
                                  "  tax_userid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  tax_uuid VARCHAR(50) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (tax_id)",
                                  ") ENGINE = InnoDB;"});
  const double r = MyFloat(NumberOptions{}, Option(u, "restax", "0"), 0);
  // A row needs both a rate and an account above 0. With restax 10 and DEF_Tax 25 a row for
  // account 25 with tax_percent 10 is made; with DEF_Tax 0 there is none.
  if (r > 0)
    if (int a = StrToIntSafe(Option(u, "DEF_Tax", "0"), 0); a > 0)
      Run(u, NewTaxRow(UpgradeTerm(u, 3745, TermLanguage::kSelected), a, r));
  // The same rule applies to the rate kept from the old table, with the account from DEF_classtax,
  // so the new table can start with two rows, one or none.
  if (p > 0)
    if (int b = StrToIntSafe(Option(u, "DEF_classtax", "0"), 0); b > 0)
      Run(u, NewTaxRow(UpgradeTerm(u, 7075, TermLanguage::kSelected), b, p));
}

void Step941(TDC_Account_update& u) { AddColumn(u, "taxes", "tax_brid", "int(11) default 0"); }

// The old lock date becomes a locked period from the accounting year's start.
void Step942(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The new column is the marker for the whole step. The options read below are deleted at its
  // end, so a second run would have only defaults to work with.
  if (!c.Add_Column("acc_locked", "acc_periods", "set('Y','N') default 'N'")) return;
  AddColumn(u, "acc_periods", "acc_showinreports", "set('Y','N') default 'N'");
  if (Option(u, "lockdatab4startaccdate", "1") == "1") {
    // January 1 of the current year stands in for a date that has not been stored.
    const TDateTime year_start = SqlStrToDate(FormatDateTime("yyyy", Today()) + "-01-01", Today());
    const std::string def = SqlDateStr(year_start, false);
    const TDateTime d = SqlStrToDate(Option(u, "accSyear", def), year_start);
    const TDateTime g = SqlStrToDate(Option(u, "filelockdate", def), year_start);
    // For accSyear 2022-01-01 and filelockdate 2022-03-31 a locked period from the one to the
    // other is written. If both options are missing, both dates are the year's start, the test
    // fails and no period is made.
    if (g > d)
      Run(u, "insert into acc_periods set acper_name='Posted' , acper_sdate=" + SqlDateStr(d) +
                 ",acper_esdate=" + SqlDateStr(g) + ",acc_showinreports='N',acc_locked='Y'");
  }
  // Both options go even when no period was written.
  TDC_Options::DeleteOption_Account("lockdatab4startaccdate", c, "a_options");
  TDC_Options::DeleteOption_Account("filelockdate", c, "a_options");
}

void Step943(TDC_Account_update& u) {
  AddIndex(u, "client_points", "cp_origin_id");
  AddIndex(u, "client_points", "cp_origin");
}

// The replication account: its password is the installation's setting "ReplicationPassword"
// (settings file, section "Account"); without one no account is made. It gets what replication
// and the read-only slave connection need, not every privilege.
void Step944(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // An existing account is left entirely as it is, password and privileges included.
  if (c.CheckUserIfExists("slave")) return;
  const std::string password = TIni_option::GetVal("Account", "ReplicationPassword", "");
  if (password.empty()) return;
  // MySQL grants REPLICATION SLAVE and REPLICATION CLIENT only for the whole server, hence *.* in
  // the GRANT; the other privileges in the same statement thereby cover every database too.
  Run(u, std::vector<std::string>{
             "CREATE USER 'slave'@'%' IDENTIFIED BY " + SqlQuotedStr(password) + ";",
             "GRANT SELECT, SHOW VIEW, EXECUTE, CREATE TEMPORARY TABLES, REPLICATION SLAVE, REPLICATION CLIENT ON "
             "*.* TO 'slave'@'%';",
             "FLUSH PRIVILEGES;"});
}

void Step945(TDC_Account_update& u) {
  AddColumn(u, "driver", "driver_IsActive", "set('Y','N') NOT NULL DEFAULT 'Y'");
}

void Step946(TDC_Account_update& u) { u.Connection().DropTableIfExists("tbl_reports"); }

void Step947(TDC_Account_update& u) {
  AddColumn(u, "client", "client_accesscode", "VARCHAR(50) NOT NULL DEFAULT ''");
  AddIndex(u, "client", "client_accesscode");
}

void Step948(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The copies and drops run only if both columns were created just now, since they read
  // start_billid and end_billid, which are gone afterwards.
  if (c.Add_Column("start_delivereddatetime", "driver_close", "datetime DEFAULT NULL") &&
      c.Add_Column("end_delivereddatetime", "driver_close", "datetime DEFAULT NULL")) {
    // The delivery times come from bill_Delivery if the option is 1, which is also the default,
    // and from pos_bill_Delivery for any other value.
    const std::string t =
        Option(u, "AutoPostPosBills", "1", "branch_a_options") != "1" ? "pos_bill_Delivery" : "bill_Delivery";
    Run(u, "update " + t +
               " inner join driver_close on bdel_Billid=start_billid set start_delivereddatetime=Bdel_Delivereddatetime");
    Run(u, "update " + t +
               " inner join driver_close on bdel_Billid=end_billid set end_delivereddatetime=Bdel_Delivereddatetime");
    // Dropped only now, as the two updates above join on these columns.
    DropColumn(u, "driver_close", "start_billid");
    DropColumn(u, "driver_close", "end_billid");
  }
  AddColumn(u, "driver_close", "user_check", "int(11) default 0");
}

void Step949(TDC_Account_update& u) {
  for (const char* table : {"user_permissions", "user_pertemplate"}) {
    AddColumn(u, table, "checkworkingstimes", "set('Y','N') default 'N'");
    // Existing rows get the default too, a 1 in all seven positions.
    AddColumn(u, table, "workingdays", "VARCHAR(7) NOT NULL DEFAULT '1111111'");
    AddColumn(u, table, "workingstime", "time DEFAULT null");
    AddColumn(u, table, "workingetime", "time DEFAULT null");
  }
}

void Step950(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_DefaultItemQty", "int(11) NOT NULL default '1'");
}

void Step951(TDC_Account_update& u) {
  // Automatic ids begin at 1, so the default 0 in Bdel_DelCompId and dcsp_delcompid matches no
  // company. The server does not enforce the link, as no foreign key is declared.
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS delivery_comp (",
                                  "  delcomp_id int(11) NOT NULL auto_increment,",
                                  "  delcomp_name varchar(100),",
                                  "  delcomp_ename varchar(100),",
                                  "  delcomp_tel varchar(25),",
                                  "  delcomp_mobile varchar(25),",
                                  "  delcomp_accid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  delcomp_curid INT(11) UNSIGNED NOT NULL DEFAULT 0,",
                                  "  delcomp_percent DOUBLE NOT NULL DEFAULT 0,",
                                  "  delcomp_value DOUBLE NOT NULL DEFAULT 0,",
                                  "  delcomp_brid INT(11) NOT NULL DEFAULT 0,",
                                  "  delcomp_note VARCHAR(255) NOT NULL DEFAULT '',",
                                  "  delcomp_isactive set('Y','N') NOT NULL DEFAULT 'Y',",
                                  "  delcomp_uuid VARCHAR(50) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (delcomp_id)",
                                  ") ENGINE = InnoDB;"});
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `deliverycompspecialpr` (",
                                  "  `dcsp_id` INT(11) NOT NULL AUTO_INCREMENT,",
                                  "  `dcsp_utid` INT(11) NOT NULL DEFAULT '0',",
                                  "  `dcsp_price` DOUBLE NOT NULL DEFAULT '0',",
                                  "  `dcsp_delcompid` INT(11) NOT NULL DEFAULT '0',",
                                  "  PRIMARY KEY (`dcsp_id`) USING BTREE,",
                                  "  INDEX `UK_dcsp_delcompid` (`dcsp_delcompid`) USING BTREE,",
                                  "  INDEX `UK_dcsp_utid` (`dcsp_utid`) USING BTREE",
                                  ")", "ENGINE=InnoDB", ";"});
  for (const char* table : {"bill_delivery", "pos_bill_delivery"}) {
    AddColumn(u, table, "Bdel_DelCompId", "INT(11) NOT NULL DEFAULT '0'");
    // These amounts are stored on the delivery itself beside the company's id, so a later change
    // to a delivery_comp row doesn't alter them.
    for (const char* column : {"Bdel_DelCompPercent", "Bdel_DelCompFixedValue", "Bdel_DelCompValue"})
      AddColumn(u, table, column, "DOUBLE NOT NULL DEFAULT '0'");
  }
}

void Step952(TDC_Account_update& u) {
  AddIndex(u, "bill_detail", "Store_From_ID");
  AddIndex(u, "bill_detail", "Store_To_ID");
}

void Step953(TDC_Account_update& u) {
  AddColumnTo(u, {"bill_delivery", "pos_bill_delivery"}, "Bdel_DriverPayments", "json");
}

void Step954(TDC_Account_update& u) {
  AddIndex(u, "branch_matvat", "brv_brid");
  AddIndex(u, "branch_matvat", "brv_matid");
}

void Step955(TDC_Account_update& u) { AddColumn(u, "driver_close", "bn_id", "int(11) default 0"); }

void Step956(TDC_Account_update& u) {
  AddIndex(u, "transactions_log", "tran_orgin");
  AddIndex(u, "transactions_log", "tran_orgin_type");
}

void Step957(TDC_Account_update& u) { AddColumn(u, "garcon", "garcon_UserId", "int(11) DEFAULT 0"); }

// A term in the Arabic or English language of the upgrade; the selected language's text when
// there is no such language.
std::string TermIn(TDC_Account_update& u, int term, bool arabic) {
  return UpgradeTerm(u, term, arabic ? TermLanguage::kArabic : TermLanguage::kEnglish);
}

// The values for one custom_forms row: uuid identifies it, id is handed to the writer apart from
// the row, and term supplies both names.
struct AddedCustomForm {
  const char* uuid;
  int id, order;
  bool iscard;
  const char* table;
  int term;
};

void AddCustomForm(TDC_Account_update& u, const AddedCustomForm& f) {
  Tconnection& c = u.Connection();
  // The uuid decides whether the form is there, not the id or the name, so a second run adds
  // nothing and a renamed form is not doubled.
  if (c.RunSelect("select fm_id from custom_forms where fm_uuid=" + SqlQuotedStr(f.uuid), Variant(0)).ToInt64() != 0)
    return;
  TCustomFormRow row;
  // The term's number is kept beside its two texts, which are fixed in the row as they read at the
  // time of the upgrade.
  row.fm_langid = f.term;
  row.fm_name = TermIn(u, f.term, true);
  row.fm_ename = TermIn(u, f.term, false);
  row.fm_tbname = f.table;
  row.fm_iscard = f.iscard;
  row.fm_uuid = f.uuid;
  row.fm_canshow = true;
  row.fm_orderid = f.order;
  insup_custom_forms(c, false, f.id, row);
}

void Step958(TDC_Account_update& u) {
  AddCustomForm(u, {"94e2e29f-af75-11ed-8975-7cd30a2b3bca", 15, 13, false, "acc_account", 1727});
}

void Step959(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The default is an empty text, so an empty result means that the index is missing. A unique
  // index can only be built if no client_accs_uuid value occurs twice; MySQL refuses the ALTER
  // otherwise.
  if (c.RunSelect("show index  from client_accs where Key_name=" + SqlQuotedStr("UK_client_accs_uuid"),
                  Variant(std::string()))
          .ToString()
          .empty())
    Run(u, "ALTER TABLE  client_accs  ADD UNIQUE INDEX UK_client_accs_uuid (client_accs_uuid);");
  AddIndex(u, "branch_user_options", "USER_ID,CONTROL_ID");
  AddIndex(u, "permission_details", "user_id,per_type,per_type_det");
}

void Step960(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // Without this return a second run would put the full list back over choices made for single
  // bill types since then.
  if (!c.Add_Column("BType_bdcustomfields", "bill_type", "varchar(255) NOT NULL default ''")) return;
  TClientDataSet fields;
  c.execute_query(std::vector<std::string>{"select ", "CustomFields_ID", "from custom_fields ",
                                           "where CustomFields_CardID=" + std::to_string(6),
                                           "and  CustomFields_Type!=" + std::to_string(4),
                                           "order by CustomFields_Index"},
                  fields);
  std::string ids;
  // Builds a list such as 3,7,12 in the order of CustomFields_Index, and the same list goes to
  // every bill type. With no matching fields the update is left out and the column keeps its empty
  // default.
  for (fields.First(); !fields.Eof(); fields.Next())
    ids += (ids.empty() ? "" : ",") + std::to_string(fields.Fields(0).AsLargeInt());
  if (!ids.empty()) Run(u, "update bill_type set BType_bdcustomfields=" + SqlQuotedStr(ids));
}

void Step961(TDC_Account_update& u) {
  AddColumn(u, "pos_offers", "poffer_autoinsert", "set('Y','N') NOT NULL DEFAULT 'Y'");
  AddColumn(u, "pos_offers", "poffer_note", "varchar(255) NOT NULL default ''");
  AddColumn(u, "pos_offers", "poffer_clientid", "int(11) unsigned default '0'");
}

using DiscountWriter = int64_t (*)(Tconnection&, bool, int64_t, const TBillDiscount&);

// The offer reference of each line becomes a discount row of origin 1 (a point-of-sale offer).
void MoveOfferReferences(TDC_Account_update& u, const std::string& lines, const std::string& discounts,
                         DiscountWriter write) {
  Tconnection& c = u.Connection();
  // The reference column is the marker: it is dropped as the last act, so once a table is done the
  // function returns here.
  if (!c.CheckColumnIfExists("bd_pofferid", lines)) return;
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `" + discounts + "` (",
                                  "  `bd_id` INT(11) NOT NULL AUTO_INCREMENT,",
                                  "  `bd_bill_id` INT(11) NOT NULL DEFAULT '0',",
                                  "  `bd_bill_details_id` INT(11) NOT NULL DEFAULT '0',",
                                  "  `bd_value` DOUBLE NOT NULL DEFAULT '0',",
                                  "  `bd_percent` DOUBLE NOT NULL DEFAULT '0',",
                                  "  `bd_gift` DOUBLE NOT NULL DEFAULT '0',",
                                  "  `bd_orgin` INT(11) NOT NULL DEFAULT '0',",
                                  "  `bd_orgin_Id` INT(11) NOT NULL DEFAULT '0',",
                                  "  PRIMARY KEY (`bd_id`) USING BTREE,",
                                  "  INDEX `UK_bd_bill_id` (`bd_bill_id`) USING BTREE,",
                                  "  INDEX `UK_bd_bill_details_id` (`bd_bill_details_id`) USING BTREE,",
                                  "  INDEX `UK_bd_orgin` (`bd_orgin`) USING BTREE,",
                                  "  INDEX `UK_bd_orgin_Id` (`bd_orgin_Id`) USING BTREE",
                                  ")", "ENGINE=InnoDB", ";"});
  // If an earlier run stopped before the column was dropped, all lines are read again, and its
  // rows would be doubled without this.
  Run(u, "TRUNCATE  " + discounts + ";");
  auto q = c.CreateQuery();
  // Lines with 0 or NULL in bd_pofferid get no discount row.
  q->SQL().Add("select Bill_Detail_ID,Bill_ID,bd_pofferid from " + lines + " where bd_pofferid>0");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    // Only the two line references and the origin pair are set; bd_value, bd_percent and bd_gift
    // keep what TBillDiscount starts with.
    TBillDiscount row;
    row.bd_bill_id = q->FieldByName("Bill_ID").AsLargeInt();
    row.bd_bill_details_id = q->FieldByName("Bill_Detail_ID").AsLargeInt();
    row.bd_orgin = 1;
    row.bd_orgin_Id = q->FieldByName("bd_pofferid").AsLargeInt();
    // The writer is passed in because the two discount tables have writers of their own with one
    // signature. It must belong to the table named in discounts, which has just been emptied.
    write(c, false, 0, row);
  }
  q->close();
  DropColumn(u, lines, "bd_pofferid");
}

void Step962(TDC_Account_update& u) {
  MoveOfferReferences(u, "bill_detail", "bill_discounts", &insup_bill_discounts);
  MoveOfferReferences(u, "pos_bill_detail", "pos_bill_discounts", &insup_pos_bill_discounts);
}

// Each voucher's total: its positive moves in the voucher's currency at the rate of the move's
// date, rounded to the price decimals.
void Step963(TDC_Account_update& u) {
  if (!u.Connection().Add_Column("bn_total", "acc_bonds", "double default '0'")) return;
  // The price decimals are the branch option the program itself reads, not the copy that the
  // company options kept from before branches had options of their own.
  NumberOptions numbers;
  // The rounding expression below is built from these options. Only the price decimals are set,
  // with 2 for a missing setting; the others keep their defaults.
  numbers.COUNT_AFTER_COMMA_PRICE = StrToIntSafe(Option(u, "comma_price", "2", "branch_a_options"), 2);
  // This yields SQL text, not a number. It refers to the currency bulletin, which is why the join
  // text from the next call has to go into the same FROM clause.
  const std::string value =
      TDc_AccFunctions::CorrectMMValForCurrency("acc_bonds.cur_id", "acc_bonds.cur_equal", "MM_Val", true,
                                                "currency_bulletin", true, "acc_moneymoves.cur_equal",
                                                "acc_moneymoves.cur_id");
  const std::string rates =
      TDc_AccFunctions::AddCurrBulletinjoin(nullptr, "acc_moneymoves.mm_Date", "acc_bonds.cur_id", "Currency_Bulletin");
  // The totals are grouped in a temporary table first and then joined back to the bonds. Moves of
  // 100, 50 and -150 in the bond's own currency give 150, as the negative one counts as 0. Bonds
  // without moves are missing from the inner join and keep the default 0. The leading drop clears
  // a matlist_temp still present on this connection.
  Run(u, std::vector<std::string>{
             "drop table   IF  EXISTS  matlist_temp  ;CREATE Temporary TABLE  IF NOT EXISTS matlist_temp  ENGINE = "
             "MEMORY  AS (select    round(sum(if(mm_val>0,",
             value, ",0)) ,", GetRoundPRiceExtraDigits(numbers), ") as total,bn_id  ",
             " from acc_bonds INNER JOIN acc_moneymoves ON (acc_bonds.Bn_Id = acc_moneymoves.MM_Bn_Id) ", rates,
             " group by bn_id);",
             "update acc_bonds INNER JOIN matlist_temp ON (acc_bonds.Bn_Id = matlist_temp.bn_id)", "   set bn_total=total; ",
             "drop table   IF  EXISTS  matlist_temp  ;"});
}

void Step964(TDC_Account_update& u) {
  AddColumn(u, "pos_offers", "poffer_quantity", "int(11) unsigned default '0'");
  AddColumn(u, "pos_offers", "poffer_clientquantity", "int(11) unsigned default '0'");
}

// Takes back the index on Cur_Id that step 937 adds to client.
void Step965(TDC_Account_update& u) { u.Connection().DropIndex("client", "Cur_Id", "UK_"); }

void Step966(TDC_Account_update& u) {
  // Turns a list like "4","9" into 4,9. A second run finds no quotes left to remove.
  Run(u, "update pos_offers set poffer_bills=replace(poffer_bills," + SqlQuotedStr("\"") + "," + SqlQuotedStr("") +
             ") ");
}

void Step967(TDC_Account_update& u) {
  AddColumn(u, "insurance_class_det", "icd_compdiscountval", "DOUBLE NOT NULL DEFAULT 0");
  // This option is reached through the session's own connection, not through the one being
  // upgraded, so without a session the deletion is left out.
  if (Tu_session* session = u.ParentSession())
    TDC_Options::DeleteOption_Account("checkdbdate", session->MConnection(), "company_options");
}

void Step968(TDC_Account_update& u) {
  // The server maintains both columns: an insert sets the current time and an update that changes
  // the row renews it, unless a statement sets the column itself. Rows already present get the
  // time at which the column is added.
  const std::string definition = "DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP";
  AddColumn(u, "acc_account", "acc_updatedt", definition);
  AddColumn(u, "mat_balancing", "mat_updatedt", definition);
}

void Step969(TDC_Account_update& u) {
  AddColumn(u, "payment_conditions", "pc_Client_accid", "int(11) unsigned default '0'");
}

// The back-bill flag keeps its own option rather than overwriting the later-bill copy.
void Step970(TDC_Account_update& u) {
  AddColumn(u, "comp_branchs", "br_options", "json");
  // Copies the two settings to new names; the old options are read but not deleted.
  SaveOption(u, "prventsavelaterbill", Option(u, "prventsavelaterbn", ""));
  SaveOption(u, "prventsavebackbill", Option(u, "prventsavebackbn", ""));
}

// Report type of a custom report -> report id; a type not listed keeps its row unchanged.
constexpr int kCustomReportIds[] = {10,  13,  26,  25,  28,  42,  488, 63,  289, 292, 509, 539, 540, 201, 704, 711,
                                    712, 713, 714, 707, 708, 709, 710, 688, 733, 538, 534, 475, 685, 0,   870, 542};

void Step971(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The rename below is the marker, and the renumbering must not run twice: type 0 becomes id 10,
  // and 10 read as a type again would become 509.
  if (!c.CheckColumnIfExists("rep_type", "cust_reports")) return;
  c.alter_Column("rep_type", "cust_reports",
                 "alter table cust_reports change column rep_type rep_repid INT(10) NULL DEFAULT NULL ");
  auto q = c.CreateQuery();
  // After the rename rep_repid still holds the old types, which the loop replaces row by row.
  q->SQL().Add("select rep_id,rep_repid from cust_reports");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const int64_t type = q->FieldByName("rep_repid").AsLargeInt();
    // The range is tested before the array is read, so the order of these conditions matters.
    // Types 0 to 31 have a place in the table; 29 is entered there as 0 and stays 29, just as 32
    // and above stay unchanged.
    if (q->FieldByName("rep_repid").IsNull() || type < 0 || type >= std::ssize(kCustomReportIds) ||
        kCustomReportIds[type] == 0)
      continue;
    Run(u, "update cust_reports set rep_repid=" + std::to_string(kCustomReportIds[type]) +
               " where rep_id=" + std::to_string(q->FieldByName("rep_id").AsLargeInt()));
  }
  q->close();
  // Stands behind the same marker, so a rerun can't overwrite a value saved under BillPreifBond
  // later.
  SaveOption(u, "BillPreifBond", Option(u, "bond4mat", ""));
}

void Step972(TDC_Account_update& u) {
  // The two tables are marked separately: existing rows take Bdel_Deliverdatetime as their
  // approval time only in the run that creates the column in that table.
  for (const char* table : {"bill_delivery", "pos_bill_delivery"})
    if (u.Connection().Add_Column("Bdel_Approveddatetime", table, "DATETIME DEFAULT NULL"))
      Run(u, std::string("update ") + table + " set Bdel_Approveddatetime=Bdel_Deliverdatetime");
}

void Step973(TDC_Account_update& u) {
  AddCustomForm(u, {"21e0e576-41ba-11ee-b1a9-7cd30a2b3bca", 16, 2, true, "assets", 272});
}

void Step974(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_LoadServices", "set('Y','N') default 'Y'");
  UpdateAllUserPerm(u.Connection(), 1025, true);
}

void Step975(TDC_Account_update& u) { AddColumn(u, "paytype", "pt_isactive", "set('Y','N') default 'Y'"); }

void Step976(TDC_Account_update& u) {
  WidenColumn(u, "inventroysub_det", "invsubdet_sn", 125,
              "alter table inventroysub_det CHANGE  column invsubdet_sn invsubdet_sn varchar(125) NOT NULL DEFAULT '' ");
}

void Step977(TDC_Account_update& u) { AddColumn(u, "paytype", "pt_ecrid", "int(11) default 0"); }

void Step978(TDC_Account_update& u) { AddColumn(u, "mat_account", "mat_brid", "int(11) default 0"); }

void Step979(TDC_Account_update& u) {
  // The columns are named without their table, so that one text serves both updates. Lines that
  // already have a bd_delvtostor are kept out, and so are those with either store id set.
  const std::string rest = "set bd_delvtostor=bd_delvstor, bd_delvstor=0  where Store_From_ID=0 and Store_To_ID=0 "
                           "and BType_iO=" +
                           std::to_string(1) + " and bd_delvstor!=0" + " and bd_delvtostor=0";
  Run(u, "update bill_detail inner join bill on bill_detail.bill_id=bill.bill_id inner join bill_type on "
         "BType_ID=bill_type_id " +
             rest);
  Run(u, "update pos_bill_detail inner join pos_bill on pos_bill_detail.bill_id=pos_bill.bill_id inner join "
         "bill_type on BType_ID=bill_type_id " +
             rest);
}

void Step980(TDC_Account_update& u) {
  u.Connection().alter_Column("sch_param", "ScheduleTask_tbl",
                              "alter table ScheduleTask_tbl CHANGE  column sch_param sch_param LONGTEXT NULL ");
}

void Step981(TDC_Account_update& u) {
  AddColumn(u, "material_class", "material_class_PicFileName", "varchar(50) NOT NULL default ''");
}

void Step982(TDC_Account_update& u) {
  // Existing conditions start with their mat_count; the copy is tied to the new column so that a
  // mat_tocount edited later survives a rerun.
  if (u.Connection().Add_Column("mat_tocount", "pos_conditiondiscount", "double default 0"))
    Run(u, "update pos_conditiondiscount set mat_tocount=mat_count");
}

void Step984(TDC_Account_update& u) { AddColumn(u, "acc_account", "acc_forcecc", "set('Y','N') default 'N'"); }

void Step985(TDC_Account_update& u) { AddColumn(u, "user_dashboard", "user_snap_source", "int default 0"); }

void Step987(TDC_Account_update& u) {
  // Step 985 added this column as an int; MySQL turns its numbers into text, 0 into '0'. The old
  // default is not restated, so rows inserted later without a value get NULL.
  u.Connection().alter_Column("user_snap_source", "user_dashboard",
                              "ALTER TABLE user_dashboard MODIFY COLUMN user_snap_source varchar(255) ");
  u.Connection().DropTableIfExists("user_dashboard_templates");
}

void Step988(TDC_Account_update& u) {
  u.Connection().alter_Column("auto_params", "cust_reports",
                              "ALTER TABLE cust_reports MODIFY COLUMN auto_params LONGTEXT NULL DEFAULT NULL ");
}

void Step989(TDC_Account_update& u) { AddColumn(u, "cust_reports", "rep_subrepid", "int(11) default 0"); }

void Step990(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_RefLoadPaymentsDetails", "set('Y','N') default 'N'");
}

void Step991(TDC_Account_update& u) {
  // One call per column, where step 959 passes several columns to one call as a list.
  for (const char* column : {"msd_sectionid", "msd_name", "msd_code"}) AddIndex(u, "mat_specdef", column);
}

void Step992(TDC_Account_update& u) { AddColumn(u, "mat_balancing", "mat_posamount", "double DEFAULT 0"); }

void Step993(TDC_Account_update& u) { AddColumn(u, "delcolper", "dcp_ccid", "int(11) default 0"); }

void Step994(TDC_Account_update& u) {
  // Existing rows take over bamm_effect_cost, separately for each table and only when the column
  // is created there. The default 'Y' is for rows inserted later without a value.
  for (const char* table : {"bill_addmmdetails", "pos_bill_addmmdetails"})
    if (u.Connection().Add_Column("bamm_effect_vat", table, "SET('Y', 'N') NOT NULL DEFAULT 'Y'"))
      Run(u, std::string("update ") + table + " set bamm_effect_vat=bamm_effect_cost");
}

void Step995(TDC_Account_update& u) {
  // Renames the column of step 977 and changes its type in one statement. Stored numbers are
  // carried along as text: 3 becomes '3', and the 0 of untouched rows becomes '0', not the new
  // empty default.
  u.Connection().alter_Column("pt_ecrid", "paytype",
                              "alter table paytype CHANGE  column pt_ecrid pt_ecruuid varchar(50) NOT NULL DEFAULT '' ");
}

}  // namespace

Steps Steps938To995() {
  // The numbers 983 and 986 point to NoChange, which keeps the sequence free of gaps. None of
  // these functions calls a predecessor, so a step that needs the table or column of another has
  // to carry a higher number and stand after it.
  return {
      {938, "Adding Index for Client Search", "2022-02-16", kAuthor, &Step938},
      {939, "change pc settings from ini to db", "2022-02-19", kAuthor, &Step939},
      {940, "Adding resturant taxes", "2022-03-12", kAuthor, &Step940},
      {941, "Adding Branch to resturant taxes", "2022-03-16", kAuthor, &Step941},
      {942, "Update Accs Periods", "2022-04-27", kAuthor, &Step942},
      {943, "Adding index to Client Points", "2022-07-30", kAuthor, &Step943},
      {944, "Adding Slave User", "2022-08-14", kAuthor, &Step944},
      {945, "Adding is Active to Drviers", "2022-09-04", kAuthor, &Step945},
      {946, "Remove Tabletbl_reports", "2022-09-07", kAuthor, &Step946},
      {947, "Adding Remote Access To Client", "2022-09-11", kAuthor, &Step947},
      {948, "Adding delivered datetime to Driver Closed Bills", "2022-10-22", kAuthor, &Step948},
      {949, "Adding working time to users", "2022-11-23", kAuthor, &Step949},
      {950, "Adding Default bill items quantity", "2022-11-23", kAuthor, &Step950},
      {951, "Adding Delivery Companies", "2022-11-29", kAuthor, &Step951},
      {952, "Adding Bill Details Index", "2022-12-21", kAuthor, &Step952},
      {953, "Adding Payments to Driver", "2022-12-29", kAuthor, &Step953},
      {954, "Adding Index to Branch Vat", "2023-01-01", kAuthor, &Step954},
      {955, "Adding Bn id to driver", "2023-01-01", kAuthor, &Step955},
      {956, "Adding index to transactionlog", "2023-01-01", kAuthor, &Step956},
      {957, "Adding user to Garson", "2023-01-23", kAuthor, &Step957},
      {958, "Adding custom fields to acc account", "2023-02-18", kAuthor, &Step958},
      {959, "Adding index to client accs uuid", "2023-02-20", kAuthor, &Step959},
      {960, "Adding Bill Details Custom Fields", "2023-03-16", kAuthor, &Step960},
      {961, "Adding Discount Voucher", "2023-03-18", kAuthor, &Step961},
      {962, "Adding Discount Voucher", "2023-03-19", kAuthor, &Step962},
      {963, "Adding Bond Total", "2023-03-22", kAuthor, &Step963},
      {964, "Adding using quantity to voucher", "2023-03-23", kAuthor, &Step964},
      {965, "Remove Index client", "2023-03-23", kAuthor, &Step965},
      {966, "update offers", "2023-03-23", kAuthor, &Step966},
      {967, "add insurance discount", "2023-03-23", kAuthor, &Step967},
      {968, "Adding altered datetime to stock and acc balance", "2023-05-11", kAuthor, &Step968},
      {969, "Adding altered datetime to stock and acc balance", "2023-06-07", kAuthor, &Step969},
      {970, "Adding branch options", "2023-06-13", kAuthor, &Step970},
      {971, "Adding branch options", "2023-06-24", kAuthor, &Step971},
      {972, "Adding Approving Date", "2023-08-22", kAuthor, &Step972},
      {973, "Adding Assets to Custom Forms", "2023-08-23", kAuthor, &Step973},
      {974, "Adding Load Services to Bill Types", "2023-08-23", kAuthor, &Step974},
      {975, "Adding is Active To Pay Types", "2023-08-28", kAuthor, &Step975},
      {976, "Extend m_sn", "2023-09-19", kAuthor, &Step976},
      {977, "Adding ECR", "2023-09-25", kAuthor, &Step977},
      {978, "Adding Brqnch to Mat accs", "2023-09-27", kAuthor, &Step978},
      {979, "Correct ToDelvStorID", "2023-10-04", kAuthor, &Step979},
      {980, "Extrend Sch param", "2023-10-17", kAuthor, &Step980},
      {981, "Adding Pic to Classes", "2023-11-08", kAuthor, &Step981},
      {982, "Adding Mat to count to pos discount", "2023-11-16", kAuthor, &Step982},
      {983, "Adding Dash board Templates", "2023-12-3", kAuthor, &NoChange},
      {984, "Adding Force CC For account", "2023-12-3", kAuthor, &Step984},
      {985, "Adding dashboard section source", "2023-12-3", kAuthor, &Step985},
      {986, "Adding Dashboard template feature to check", "2023-12-11", kAuthor, &NoChange},
      {987, "modify column", "2023-12-11", kAuthor, &Step987},
      {988, "Adding Grid options to Custom Report", "2023-12-20", kAuthor, &Step988},
      {989, "Adding Sub id to custom reports", "2023-12-28", kAuthor, &Step989},
      {990, "Adding load payment details to ref", "2024-01-13", kAuthor, &Step990},
      {991, "Adding index to mat spec", "2024-01-20", kAuthor, &Step991},
      {992, "Adding pos_amount", "2024-01-20", kAuthor, &Step992},
      {993, "Adding Cost Center To Del Collect", "2024-01-25", kAuthor, &Step993},
      {994, "Adding not effect Tax to bill discounts", "2024-03-04", kAuthor, &Step994},
      {995, "Adding paytype change ecr_id tp uuid", "2024-03-13", kAuthor, &Step995},
  };
}

}  // namespace quenda::company_steps
