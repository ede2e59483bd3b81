// Company upgrade steps 331 to 458 that convert stored data where a field changed its meaning:
// barcode layout options, point-of-sale rights, tasks and fields, currency origins, the
// calculation kind of manufacturing accounts and unit counts. Their reads raise, so a failing
// read leaves the step unrecorded and the next upgrade runs it again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/lang/languages_list.h"
#include "helpers/words/currency_names.h"
#include "maintenance/upgrade/company_steps/steps_331_458_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {
namespace {

std::unique_ptr<TClientDataSet> Read(TDC_Account_update& u, const std::string& sql) {
  auto rows = std::make_unique<TClientDataSet>();
  u.Connection().execute_query(sql, *rows);
  return rows;
}

// The composite-barcode reader used to take its part positions from options; each part with
// both ends set becomes a row of barcode_combination.
struct BarcodePart {
  const char* start_option;
  int start_default;
  const char* end_option;
  int end_default;
  int kind;
};
constexpr BarcodePart kBarcodeParts[] = {
    {"SABV", 1, "EABV", 13, 1},  {"SAWV", 14, "EAWV", 17, 2}, {"SAWPV", 18, "EAWPV", 20, 15},
    {"SAPV", 0, "EAPV", 0, 3},   {"SAPPV", 0, "EAPPV", 0, 16}, {"SASV", 0, "EASV", 0, 5},
    {"SAYV", 0, "EAYV", 0, 8},   {"SAMV", 0, "EAMV", 0, 9},   {"SADV", 0, "EADV", 0, 10},
    {"SREFV", 0, "EREFV", 0, 6},
};

void BarcodeCombination(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS `barcode_combination` (\n"
      "  `ID` int(10) unsigned NOT NULL auto_increment,\n"
      "  `bc_type` int(10) unsigned default NULL,\n"
      "  `bc_startcode` varchar(15) NOT NULL default '',\n"
      "  `bc_endcode` varchar(15) NOT NULL default '',\n"
      "  `bc_StartIndex` int(10) unsigned default NULL,\n"
      "  `bc_EndIndex` int(10) unsigned default NULL,\n"
      "  `bc_length` int(10) unsigned default NULL,\n"
      "  PRIMARY KEY (`ID`)\n"
      ") ENGINE=InnoDB;");
  std::vector<int> ends;
  for (const BarcodePart& part : kBarcodeParts) {
    ends.push_back(IntOption(u, part.start_option, part.start_default));
    ends.push_back(IntOption(u, part.end_option, part.end_default));
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(kBarcodeParts); ++i) {
    int start = ends[2 * i], end = ends[2 * i + 1];
    if (start == 0 || end == 0) continue;
    lines.push_back(
        "insert into barcode_combination (ID,bc_type,bc_startcode,bc_endcode,bc_StartIndex,bc_EndIndex,bc_length) "
        "values(null," +
        std::to_string(kBarcodeParts[i].kind) + "," + SqlQuotedStr("", true) + "," + SqlQuotedStr("", true) + "," +
        std::to_string(start) + "," + std::to_string(end) + ",0" + ");");
  }
  if (!lines.empty()) Run(u, lines);
}

// A currency's origin is the Arabic adjective of its country; its second-language form comes
// from the session's languages. A hand-made ("Custom") currency has no country: it gets no
// origin rather than the one of the row before it.
void CurrencyOrigins(TDC_Account_update& u) {
  AddColumn(u, "currency", "cur_origin", "varchar(255) NOT NULL default ''");
  AddColumn(u, "currency", "cur_eorigin", "varchar(255) NOT NULL default ''");
  auto rows = Read(u, "select Cur_id,Cur_Name,Cur_Tafkit_Index from currency");
  const TBC_LanguagesList* languages = u.Environment().Languages;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    TCurrency currency;
    currency.SetCountry(StrToCountry(rows->FieldByName("Cur_Tafkit_Index").AsString()));
    const std::string& origin = currency.ToOriginCountry();
    std::string translated = languages ? languages->TranslateLangByString(origin, false, -1, 1) : origin;
    Run(u, "update currency set cur_origin=" + SqlQuotedStr(origin, true) + ",cur_eorigin=" +
               SqlQuotedStr(translated, true) + " where Cur_id=" + std::to_string(rows->FieldByName("Cur_id").AsLargeInt()));
  }
}

// The six change flags of a point-of-sale user become places 13 to 18 of its rights text.
std::string PosUserRights(const TDataSet& row) {
  std::string permissions = row.FieldByName("pu_permissions").AsString();
  std::string rights;
  for (int i = 1; i <= 12; ++i) rights += StrToIntSafe(CharAtStr(permissions, i), 1) == 1 ? '1' : '0';
  for (const char* flag : {"Chg_Client", "Chg_Discount", "Chg_Gifts", "Chg_Price", "Chg_Quan", "mat_search"})
    rights += row.FieldByName(flag).AsString() == "Y" ? '1' : '0';
  return rights;
}

void PosUserPermissions(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckTableIfExists("pos_users") || c.RunSelect("SHOW COLUMNS FROM  pos_users like '%Chg_Price%' ").IsNull())
    return;
  auto rows = Read(u, "select * from pos_users");
  for (rows->First(); !rows->Eof(); rows->Next())
    Run(u, "update pos_users set pu_permissions=" + SqlQuotedStr(PosUserRights(*rows), true) +
               " where ID=" + std::to_string(rows->FieldByName("id").AsLargeInt()));
  for (const char* flag : {"Chg_Price", "Chg_Quan", "Chg_Gifts", "Chg_Discount", "Chg_Client", "mat_search"})
    DropColumn(u, "pos_users", flag);
}

void PosTasks(TDC_Account_update& u) {
  Run(u, "DROP TABLE IF EXISTS `pos_supervisor`;");
  AddColumn(u, "pos", "pos_tasks", "varchar(255) NOT NULL default ''");
  std::string tasks;
  for (int task : {1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    tasks += (tasks.empty() ? "\"" : ",\"") + std::to_string(task) + "\"";
  Run(u, "update pos set pos_tasks= " + SqlQuotedStr(tasks, true));
}

// The percent flag ('Y' percent, 'N' value) becomes a calculation kind (0 percent, 1 value).
void CalculationKinds(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckColumnIfExists("Use_Percent", "industry_account")) return;
  auto accounts = Read(u, "select ID,Use_Percent from industry_account");
  auto making = Read(u, "select ID,Use_Percent from industry_account_making");
  RenameColumn(u, "industry_account", "Use_Percent", "calctype", "int(2) Default 0 ");
  RenameColumn(u, "industry_account_making", "Use_Percent", "calctype", "int(2) Default 0 ");
  std::vector<std::string> lines;
  const std::pair<const char*, TClientDataSet*> tables[] = {{"industry_account", accounts.get()},
                                                             {"industry_account_making", making.get()}};
  for (auto [table, rows] : tables)
    for (rows->First(); !rows->Eof(); rows->Next())
      lines.push_back(std::string("update ") + table + " set calctype=" +
                      (rows->FieldByName("Use_Percent").AsString() == "Y" ? "0" : "1") +
                      " where ID=" + std::to_string(rows->FieldByName("ID").AsLargeInt()) + ";");
  if (lines.empty()) return;
  lines.push_back("commit;");
  Run(u, lines);
}

// Items with more than one unit get their unit count; one-unit items keep the default 1.
void UnitCounts(TDC_Account_update& u) {
  AddColumn(u, "units", "UT_count", "int(11) NOT NULL default '1'");
  auto rows = Read(u,
                             "SELECT count(ut_id) as utcount,material.material_id\n"
                             "FROM `units`\n"
                             "inner join material on material.material_id=units.ut_mat_id\n"
                             "group by material_id\n"
                             "having utcount>1");
  std::vector<std::string> lines;
  auto flush = [&] {
    lines.push_back("commit;");
    Run(u, lines);
    lines.clear();
  };
  for (rows->First(); !rows->Eof(); rows->Next()) {
    lines.push_back("update units set UT_count=" + std::to_string(rows->FieldByName("utcount").AsLargeInt()) +
                    " where ut_mat_id=" + std::to_string(rows->FieldByName("material_id").AsLargeInt()) + ";");
    if (lines.size() > 200) flush();
  }
  if (!lines.empty()) flush();
}

// The flag text of visible fields becomes the list of the visible positions, counted from 0.
std::string VisiblePositions(const std::string& flags) {
  std::string list;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == '1') list += "\"" + std::to_string(i) + "\",";
  if (!list.empty()) list.pop_back();
  return list;
}

void PosFieldPositions(TDC_Account_update& u) {
  auto rows = Read(u, "select\nid,pos_fields\nfrom pos");
  for (rows->First(); !rows->Eof(); rows->Next())
    Run(u, "update pos set pos_fields=" + SqlQuotedStr(VisiblePositions(rows->FieldByName("pos_fields").AsString()), true) +
               " where id=" + std::to_string(rows->FieldByName("id").AsLargeInt()));
}

}  // namespace

Steps Steps331To458Conversions() {
  return {
      {347, "Adding barcode field", "2011-10-26", kAuthor, &BarcodeCombination},
      {361, "Adding Custom currencies ", "2011-12-18", kAuthor, &CurrencyOrigins},
      {363, "Fixing PosUser Permissions", "2011-12-25", kAuthor, &PosUserPermissions},
      {364, "adding custom show to pos tasks", "2011-12-25", kAuthor, &PosTasks},
      {379, "Adding manufacturing by accounts", "2012-2-07", kAuthor, &CalculationKinds},
      {388, "adding uits count to unit table", "2012-2-28", kAuthor, &UnitCounts},
      {446, "adding net payments to bills", "2012-07-12", kAuthor, &BillPayments},
      {448, "fixing posfield saving type", "2012-07-21", kAuthor, &PosFieldPositions},
  };
}

}  // namespace quenda::company_steps
