// The steps of the master database's registry. Tables are created as InnoDB so that every
// write to them can take part in a transaction.
#include <boost/json.hpp>

#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/service/misc_functions.h"
#include "maintenance/upgrade/account_m_update.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

// A backtick inside the name is not doubled, so a name read from a row must be checked before it
// comes here, as Step27 does with IsPlainName.
std::string Ticked(const std::string& name) { return "`" + name + "`"; }

bool TextHas(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Replaces the first occurrence only; a text without `from` comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The binary type a text column passes through on its way to another character set. Character
// columns pass through VARBINARY: a fixed BINARY would pad every value with zero bytes, which
// would then stay in the text.
std::string BinaryTypeOf(const std::string& type) {
  // Tested before the character types because a set or enum type carries its value list:
  // enum('char','text') would otherwise be taken for a char column.
  if (TextHas(type, "set") || TextHas(type, "enum")) return "blob";
  // Must stand before the "char" test, which "varchar" also passes: there varchar(100) would
  // become "varvarbinary(100)" instead of varbinary(100). The length is kept, so every value still
  // fits.
  if (TextHas(type, "varchar")) return Replaced(type, "varchar", "varbinary");
  if (TextHas(type, "char")) return Replaced(type, "char", "varbinary");
  if (TextHas(type, "mediumtext")) return "mediumblob";
  if (TextHas(type, "longtext")) return "longblob";
  // Reached by text and also by tinytext, for which blob is larger than needed and so cuts nothing
  // off.
  return "blob";
}

// Matches parts of the type's text, so "char" also finds varchar(50) and "text" also finds
// tinytext. Numbers, dates and blobs match nothing and are left out of the conversion.
bool IsMasterTextType(const std::string& type) {
  for (const char* kind : {"set", "enum", "char", "varchar", "text", "mediumtext", "longtext"})
    if (TextHas(type, kind)) return true;
  return false;
}

// True for the text family of any size. ConvertCharset asks this because MySQL takes no plain
// DEFAULT value on such columns; set, enum and char types are ruled out first, as their value
// lists could contain the word "text".
bool IsLongText(const std::string& type) {
  return !TextHas(type, "set") && !TextHas(type, "enum") && !TextHas(type, "char") && TextHas(type, "text");
}

// CHANGE takes the old and the new name, so giving the same one twice keeps it. The definition
// replaces the old one whole: nullability or a default that the caller leaves out is lost.
std::string ChangeColumn(const std::string& table, const std::string& column, const std::string& definition) {
  return "ALTER TABLE " + table + " change " + Ticked(column) + " " + Ticked(column) + " " + definition + " ;";
}

}  // namespace

void TDC_Account_m_update::Step1() {
  // This one column stands for the whole group: where it exists, the other four are not looked at.
  // A column added to this step later would not reach such a database.
  if (Fconnection.CheckColumnIfExists("comp_sort_num", "company")) return;
  Fconnection.Add_Column("comp_sort_num", "company", "int(11) NOT NULL default '0'");
  for (const char* column : {"comp_create_date", "comp_begin_date", "comp_end_date"})
    Fconnection.Add_Column(column, "company", "date NOT NULL default '0000-00-00'");
  Fconnection.Add_Column("comp_alias_name", "company", "varchar(100) NOT NULL default ''");
}

void TDC_Account_m_update::Step2() {
  CreateTable({"CREATE TABLE IF NOT EXISTS `company_options` (", "  `op_var` varchar(100) NOT NULL default '',",
               "  `op_value` TEXT,", "  PRIMARY KEY  (`op_var`)", ") ENGINE=InnoDB DEFAULT CHARSET=latin1;"});
}

void TDC_Account_m_update::Step3() {
  CreateTable({"CREATE TABLE IF NOT EXISTS `company_backup` (", "  `id` int(11) NOT NULL auto_increment,",
               "  `Comp_id` int(100) NOT NULL default '0',", "  `backup_name` varchar(100) NOT NULL default '',",
               "  `backup_path` varchar(100) NOT NULL default '',",
               "  `backup_date` date NOT NULL default '0000-00-00',",
               "  `backup_time` time NOT NULL default '00:00:00',",
               "  `backup_notice` varchar(100) NOT NULL default '',", "  PRIMARY KEY  (`id`)",
               ") ENGINE=InnoDB DEFAULT CHARSET=latin1;"});
}

// The order matters: comp_ir is placed after comp_cr, which must exist by then.
void TDC_Account_m_update::Step4() {
  Fconnection.Add_Column("comp_cr", "company", "varchar(255) default NULL after Comp_WebSite");
  Fconnection.Add_Column("comp_ir", "company", "varchar(255) default NULL after comp_cr");
}

// Goes through binary types, so the stored bytes stay and only their character set label changes.
// A byte C7 that a latin1 column shows as Ç is read as the Arabic letter alef afterwards.
void TDC_Account_m_update::Step5() { ConvertCharset("cp1256", true); }

void TDC_Account_m_update::Step6() {
  Fconnection.Add_Column("comp_type", "company", "varchar(100) NOT NULL default '10001010011111'");
}

void TDC_Account_m_update::Step11() {
  Fconnection.Add_Column("comp_AlternateDb", "company", "set('Y','N') NOT NULL default 'N'");
}

// A real conversion, where the server rewrites the bytes: alef goes from C7 in cp1256 to D8 A7 in
// utf8. It relies on the columns being labelled with the set their bytes are really in, which is
// what Step5 sees to, so the two must not change places.
void TDC_Account_m_update::Step12() { ConvertCharset("utf8", false); }

void TDC_Account_m_update::Step13() {
  Fconnection.Add_Column("comp_RepDb", "company", "set('Y','N') NOT NULL default 'N'");
}

// Service dependencies on the server machine; the server-service layer refuses what it has no
// counterpart for, and the step counts as applied either way.
void TDC_Account_m_update::Step15() {
  // One handler covers all three calls, so a throw from one of them also leaves out those after
  // it.
  try {
    TMiscfunctionsClient misc;
    misc.UpdateDependencies("DataService", FMySqlServiceName, "");
    misc.UpdateDependencies("QuendaBackup", "DataService", "");
    misc.UpdateDependencies("WQuenda", "DataService", "");
  } catch (...) {
  }
}

void TDC_Account_m_update::Step16() {
  if (Fconnection.CheckTableIfExists("info_log")) return;
  CreateTable({"CREATE TABLE IF NOT EXISTS `info_log` (", "  `info_log_id` int(11) unsigned NOT NULL AUTO_INCREMENT,",
               "  `info_log_val` text,", "  `info_log_cdt` datetime default NULL,",
               "  `info_log_pc` varchar(200) default NULL,", "  `info_log_db` varchar(50) default NULL,",
               "  `info_log_user` varchar(100) default NULL,", "  `info_log_branch` varchar(100) default NULL,",
               "  `info_log_app` int(10) default 0,", "  `info_log_type` int(10) default 0,",
               "  PRIMARY KEY (`info_log_id`)", ") ENGINE=InnoDB;"});
}

void TDC_Account_m_update::Step17() {
  // Leaves before the index as well as the table; IF NOT EXISTS alone would still go on to
  // AddIndex.
  if (Fconnection.CheckTableIfExists("info_print")) return;
  CreateTable({"CREATE TABLE IF NOT EXISTS `info_print` (",
               "  `info_print_id` int(11) unsigned NOT NULL AUTO_INCREMENT,", "  `info_print_val` text,",
               "  `info_print_uuid` varchar(50) NOT NULL default '',", "  `info_print_compid` int(10) default 0,",
               "  `info_print_adddt` datetime default NULL,", "  `info_print_printdt` datetime default NULL,",
               "  `info_print_printstat` int(1) default 0,", "  `info_print_except` text,",
               "  PRIMARY KEY (`info_print_id`)", ") ENGINE=InnoDB;"});
  Fconnection.AddIndex("info_print", "info_print_uuid", "UK_", false);
}

void TDC_Account_m_update::Step18() {
  Fconnection.alter_Column("info_log_db", "info_log",
                           "ALTER TABLE info_log CHANGE  info_log_db `info_log_db` varchar(250) default NULL");
}

void TDC_Account_m_update::Step19() {
  Fconnection.Add_Column("info_print_billid", "info_print", "int(11) default 0");
}

void TDC_Account_m_update::Step20() {
  for (const char* column : {"info_print_userid", "info_print_garsonid", "info_print_tbid"})
    Fconnection.Add_Column(column, "info_print", "int(11) default 0");
}

void TDC_Account_m_update::Step21() {
  Fconnection.Add_Column("info_print_printername", "info_print", "varchar(250) default NULL");
}

void TDC_Account_m_update::Step22() {
  // Also looks for apps_devices, the table that Step26 puts in this one's place, so that the old
  // table is not made again in a database that already has the new one.
  if (Fconnection.CheckTableIfExists("remoteaccess_devices") || Fconnection.CheckTableIfExists("apps_devices")) return;
  CreateTable({"CREATE TABLE IF NOT EXISTS `remoteaccess_devices` (", "  `device_id` varchar(255) NOT NULL default '',",
               "  `last_access_compid` int(11) default 0,", "  `last_access_userid` int(11) default 0,",
               "  `last_access_date` datetime default NULL", ") ENGINE=InnoDB;"});
  Fconnection.AddIndex("remoteaccess_devices", "device_id", "UK_", false);
}

void TDC_Account_m_update::Step23() {
  CreateTable({"CREATE TABLE IF NOT EXISTS `quendanews` (", "  `username` varchar(255) NOT NULL default '',",
               "  `newsguide` varchar(255) NOT NULL default '',", "  `userid` int(11) default 0,",
               "  `rmid` int(11) default 0", ") ENGINE=InnoDB;"});
}

void TDC_Account_m_update::Step24() {
  // Token_info starts as text here; Step27 recognises the old shape by this varchar type and turns
  // the column into json.
  CreateTable({"CREATE TABLE IF NOT EXISTS `Feed_tokens` (", "  `Token` VARCHAR(50) NULL DEFAULT NULL,",
               "  `Token_info` VARCHAR(512) NULL DEFAULT NULL", ") ENGINE=InnoDB;"});
}

void TDC_Account_m_update::Step25() {
  Fconnection.Add_Column("comp_taxid", "company", "varchar(250) default NULL");
}

void TDC_Account_m_update::Step26() {
  // No old table means nothing to move, and apps_devices is not made here in that case.
  if (!Fconnection.CheckTableIfExists("remoteaccess_devices")) return;
  if (!Fconnection.CheckTableIfExists("apps_devices")) {
    // The old rows are read before the new table is made, and are copied one by one below. The id
    // is left to auto_increment.
    auto old_rows = Fconnection.CreateQuery();
    old_rows->SQL().Add("select * from remoteaccess_devices");
    old_rows->Open();
    CreateTable({"CREATE TABLE IF NOT EXISTS `apps_devices` (", "  `id` int(11) NOT NULL auto_increment,",
                 "  `app_id` int(11) default 0,", "  `device_id` varchar(100) NOT NULL default '',",
                 "  `last_access_compid` int(11) default 0,", "  `last_access_userid` int(11) default 0,",
                 "  `last_access_date` datetime default NULL,", "  PRIMARY KEY (`id`)", ") ENGINE=InnoDB;"});
    Fconnection.AddIndex("apps_devices", "app_id", "UK_", false);
    Fconnection.AddIndex("apps_devices", "device_id", "UK_", false);
    for (old_rows->First(); !old_rows->Eof(); old_rows->Next()) {
      // The old table has no app column, so each copied row gets the same app_id, 15. The device
      // id is text from a row and must go through SqlQuotedStr.
      Fconnection.RunCommand(
          "insert into  apps_devices set app_id=" + std::to_string(15) +
          ",device_id=" + SqlQuotedStr(old_rows->FieldByName("device_id").AsString()) +
          ",last_access_compid=" + std::to_string(old_rows->FieldByName("last_access_compid").AsLargeInt()) +
          ",last_access_userid=" + std::to_string(old_rows->FieldByName("last_access_userid").AsLargeInt()) +
          ",last_access_date=" + SqlDateTimeStr(old_rows->FieldByName("last_access_date").AsDateTime()));
    }
  }
  Fconnection.DropTableIfExists("remoteaccess_devices");
}

// Rewrites each token's details from a user name, password, branch and company to plain ids, then
// makes the column json. The type is lowercased first so that the test below does not depend on
// how it is spelled.
void TDC_Account_m_update::Step27() {
  std::string type = Fconnection.GetColumnType("Token_info", "feed_tokens");
  std::string lower;
  for (char c : type) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The varchar type marks a table that is not converted yet. Once the column is json, a further
  // run skips the rewriting and only reaches the Add_Column at the end.
  if (lower.rfind("varchar", 0) == 0) {
    auto tokens = Fconnection.CreateQuery();
    tokens->SQL().Add("select Token_info,Token from feed_tokens");
    tokens->Open();
    for (tokens->First(); !tokens->Eof(); tokens->Next()) {
      std::string token = tokens->FieldByName("Token").AsString();
      boost::system::error_code ec;
      boost::json::value parsed = boost::json::parse(tokens->FieldByName("Token_info").AsString(), ec);
      if (ec || !parsed.is_object()) continue;  // nothing to read the company and user from
      boost::json::object& info = parsed.as_object();
      // Takes a number or a number in quotes: 5 and "5" both give 5. A missing key, a text that
      // does not start with a number, or another JSON kind such as 5.0 gives 0.
      auto number = [&](const char* key) -> int64_t {
        const boost::json::value* v = info.if_contains(key);
        if (!v) return 0;
        if (v->is_int64()) return v->as_int64();
        if (v->is_uint64()) return static_cast<int64_t>(v->as_uint64());
        if (v->is_string()) return std::atoll(v->as_string().c_str());
        return 0;
      };
      // Gives an empty text for a missing key and for a value that is not a string, so a numeric
      // user name counts as empty.
      auto text = [&](const char* key) -> std::string {
        const boost::json::value* v = info.if_contains(key);
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
      };
      // Each company has its own database, and its users are in that database's user_permissions
      // table, so the name is needed before the user can be looked up. No matching company gives
      // an empty name, and the row is then left as it is.
      std::string database =
          Fconnection.RunSelect("select Comp_DataBase from company where Comp_Id=" + std::to_string(number("company")),
                                Variant(std::string()))
              .ToString();
      // A name that is no plain identifier is treated as no company: it never reaches SQL.
      if (database.empty() || !IsPlainName(database)) continue;
      // The password may be clear text or already an MD5 hash. 32 hex digits are taken as a hash
      // and used unchanged; anything else is hashed to upper-case hex before it is compared with
      // the stored one.
      std::string pwd = text("pwd");
      if (!IsHex32Str(pwd)) pwd = Md5HexUpper(pwd);
      int64_t user = Fconnection
                         .RunSelect("select User_Permissions_ID from " + Ticked(database) +
                                        ".user_permissions where User_Name=" + SqlQuotedStr(text("username")) +
                                        " and Password=" + SqlQuotedStr(pwd),
                                    Variant(0))
                         .ToInt64();
      // 0 is the default of the lookup above, so no user matched the name and password. The token
      // is then deleted, unlike one whose company is not found, which stays.
      if (user == 0) {
        Fconnection.RunCommand("delete from  feed_tokens where  Token = " + SqlQuotedStr(token));
        continue;
      }
      // The ids are written while the old keys are still there, because number() reads "branch"
      // and "company" from this same object. With user id 7, a branch of "2" and a company of 5
      // become userid 7, branchid 2 and companyid 5.
      info["userid"] = user;
      info["branchid"] = number("branch");
      info["companyid"] = number("company");
      // Takes the user name and password out of the stored details, so that only ids remain; keys
      // not named here stay.
      for (const char* key : {"username", "pwd", "branch", "company"}) info.erase(key);
      // a JSON column takes the text as it is on both servers
      Fconnection.RunCommand("update feed_tokens set Token_info = " + SqlQuotedStr(boost::json::serialize(info)) +
                             " where Token= " + SqlQuotedStr(token));
    }
    // The type changes only after the loop, since varchar is the mark of unconverted rows: changed
    // earlier, an interrupted run would leave rows that the next one skips.
    Fconnection.alter_Column("Token_info", "feed_tokens",
                             "ALTER TABLE feed_tokens CHANGE column  Token_info Token_info json");
    Fconnection.AddIndex("feed_tokens", "Token", "UK_", true);
  }
  // Outside the test on purpose of order: a table whose column is already json still gets this
  // column.
  Fconnection.Add_Column("Token_last_access_date", "feed_tokens", "datetime default NULL");
}

void TDC_Account_m_update::Step28() {
  Fconnection.Add_Column("comp_options", "company", "json");
  Fconnection.Add_Column("comp_uniqueoptions", "company", "json");
}

// Kitchen and bill print jobs name the branch they were queued in.
void TDC_Account_m_update::Step29() {
  Fconnection.Add_Column("info_print_brid", "info_print", "int(11) default 0");
}

// Each company's link to its previous year, which the option LastYearFile is checked against.
void TDC_Account_m_update::Step30() {
  // The key is the pair, so a company may be linked to several year databases but to each only
  // once. 64 characters is MySQL's limit for a database name.
  CreateTable({"CREATE TABLE IF NOT EXISTS `company_year_files` (", "  `cyf_database` varchar(64) NOT NULL default '',",
               "  `cyf_year_database` varchar(64) NOT NULL default '',",
               "  PRIMARY KEY (`cyf_database`,`cyf_year_database`)", ") ENGINE=InnoDB DEFAULT CHARSET=utf8;"});
}

// Collects the whole conversion as a list of statements and runs it at the end. With `via_binary`
// each text column keeps its bytes and gets a new label; without it the server converts the
// characters.
void TDC_Account_m_update::ConvertCharset(const std::string& charset, bool via_binary) {
  // These come first in the script because they set the character set of this connection, under
  // which the statements after them are read.
  std::vector<std::string> script = {"set character_set_server= " + charset + " ;", "set names " + charset + " ;"};
  std::vector<std::string> tables;
  if (via_binary) {
    auto list = Fconnection.CreateQuery();
    list->SQL().Add("SHOW tables");
    list->Open();
    for (list->First(); !list->Eof(); list->Next()) tables.push_back(list->Fields(0).AsString());
  } else {
    Fconnection.GetTablesList(tables);
  }
  for (const std::string& table : tables) {
    auto fields = Fconnection.CreateQuery();
    fields->SQL().Add("SHOW FIELDS FROM " + Ticked(table));
    fields->Open();
    for (fields->First(); !fields->Eof(); fields->Next()) {
      // SHOW FIELDS gives name, type, nullability, key and default in this order, hence the
      // indexes 0, 1, 2 and 4.
      std::string column = fields->Fields(0).AsString();
      std::string type = fields->Fields(1).AsString();
      bool nullable = fields->Fields(2).AsString() == "YES";
      std::string def = SqlQuotedStr(fields->Fields(4).AsString());
      if (!IsMasterTextType(type)) continue;
      if (via_binary) {
        // The two statements belong together in this order. The first drops the character set
        // while keeping the bytes, and the second restores the original type under the new set.
        // Changing the type directly would make the server convert the characters instead.
        script.push_back(ChangeColumn(table, column, BinaryTypeOf(type)));
        script.push_back(ChangeColumn(table, column,
                                      type + " CHARACTER SET " + charset + " " +
                                          (nullable ? "NULL" : "NOt NULL") + "  DEFAULT " + def));
      } else {
        // Only a NOT NULL column outside the text family has its default written out. For utf8, a
        // varchar(100) that is NOT NULL with an empty default becomes "varchar(100) CHARACTER SET
        // utf8 NOt NULL  DEFAULT ''".
        std::string attributes = IsLongText(type) ? (nullable ? "NULL" : "NOt NULL")
                                                  : (nullable ? "NULL" : "NOt NULL  DEFAULT " + def);
        script.push_back(ChangeColumn(table, column, type + " CHARACTER SET " + charset + " " + attributes));
      }
    }
    // The table's default does not touch existing columns, which is why each was changed above; it
    // counts for columns added later without a character set of their own.
    script.push_back("ALTER TABLE " + table + " DEFAULT CHARACTER SET " + charset + "  ;");
  }
  std::string database = Fconnection.RunSelect("select database()", Variant(std::string())).ToString();
  // Likewise, this only sets what tables created later start from.
  script.push_back("ALTER DATABASE " + Ticked(database) + " DEFAULT CHARACTER SET " + charset + "  ;");
  // Nothing is altered before this point, so the lists of tables and fields are read from a
  // database that is still unchanged.
  Fconnection.RunCommand(script);
}

}  // namespace quenda
