// The data conversions of company upgrade steps 908 to 933.
#include <cctype>
#include <map>
#include <memory>

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/steps_906_995_p.h"
#include "session/base/sql_names.h"

namespace quenda::company_steps {

namespace {

// Moves existing rows into new shapes for the upgrade chain: point-of-sale closings, delivery
// addresses, character sets, number types and report ids. The functions are called by the steps
// and share nothing but the database behind u.Connection(). They look at what is there, through a
// query or the server's own column data, then build SQL text and run it. Where progress is shown,
// WithFinally closes it even if a statement fails. Some would do damage if repeated and rely on
// the calling step, or on a test of the column type, to run once.
constexpr int kNoColour = 536870911;  // 0x1FFFFFFF

// Runs `work` and then `finally`, also when `work` raises.
template <typename Work, typename Finally>
void WithFinally(Work work, Finally finally) {
  // The success path calls finally outside the try block, so an exception thrown by finally itself
  // can't cause a second call. On failure the cleanup runs first and then the original exception
  // goes on to the caller.
  try {
    work();
  } catch (...) {
    finally();
    throw;
  }
  finally();
}

std::string Int(const TQuery& q, const char* field) { return std::to_string(q.FieldByName(field).AsLargeInt()); }

}  // namespace

void WidenColumn(TDC_Account_update& u, const std::string& table, const std::string& column, int length,
                 const std::string& statement) {
  // Only widens: with length 30 a VARCHAR(25) column is changed, while one of 30 or 50 is left
  // alone, as is a missing column.
  Tconnection& c = u.Connection();
  if (c.CheckColumnIfExists(column, table) && c.Get_Column_length(column, table) < length)
    c.alter_Column(column, table, statement);
}

void MovePosCloses(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  auto q = c.CreateQuery();
  // Sorting by the old id makes the automatic ids of tb_close follow the order of the old
  // closings.
  q->SQL().Add("select pos_close.*,cash_accid,close_acc from pos_close inner join pos on (pos.id=pos_ID) order by "
               "Pos_closeid");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    // The values are strung together by position, so the loops below must keep to the column list
    // of the INSERT: null for the automatic id, then the two bill ids, the date and so on.
    // cash_accid, for example, lands in Close_Cashid.
    std::string values = "null,";
    for (const char* field : {"start_billid", "end_billid"}) values += Int(*q, field) + ",";
    values += SqlDateStr(q->FieldByName("close_date").AsDateTime()) + ",";
    for (const char* field : {"bn_id", "cash_accid", "close_bond_id"}) values += Int(*q, field) + ",";
    for (const char* field : {"close_frmdatetime", "close_todatetime"})
      values += SqlDateTimeStr(q->FieldByName(field).AsDateTime()) + ",";
    for (const char* field : {"close_userid", "close_curid"}) values += Int(*q, field) + ",";
    values += FloatToStr(q->FieldByName("close_curequal").AsFloat()) + ",";
    values += Int(*q, "pos_ID") + ",";
    c.ExecuteInsert("INSERT INTO tb_close (  tb_closeid ,start_billid ,end_billid ,close_date ,bn_id ,Close_Cashid "
                    ",close_bond_id ,close_frmdatetime ,close_todatetime ,close_userid ,close_curid ,close_curequal "
                    ",close_posid ,close_uuid) VALUES ( " +
                    values + "uuid()" + ")");
  }
  q->close();
  // Emptying pos_close has to wait until the loop has copied its rows; if an insert raises, the
  // function is left before this point with the old rows still in place.
  Run(u, "truncate table pos_close");
  const std::string colour = std::to_string(kNoColour);
  // These three updates depend on the calling step to run once. Repeated later, they would also
  // turn a 0 stored since then into 536870911.
  Run(u, "update mat_specdef set msd_color=" + colour + " where msd_color=0");
  Run(u, "update material set mat_color=" + colour + " where mat_color=0");
  Run(u, "update material_class set Material_Class_color=" + colour + " where Material_Class_color=0");
}

namespace {

// The null clause of a text column converted to utf8mb4, by the first matching type kind.
std::string Utf8NullClause(const std::string& type, bool nullable, const Variant& def) {
  if (nullable) return "NULL";
  for (const char* kind : {"set", "enum", "varchar", "char"})
    if (type.find(kind) != std::string::npos) return "NOt NULL  DEFAULT " + SqlQuotedStr(def.ToString());
  // What remains are types such as longtext, for which MySQL takes no literal default.
  return "NOt NULL";
}

// Substring tests cover the variants: varchar(50) matches by char and longtext by text, while
// int(11) or datetime match nothing and are skipped.
bool IsTextType(const std::string& type) {
  for (const char* kind : {"set", "enum", "char", "text"})
    if (type.find(kind) != std::string::npos) return true;
  return false;
}

}  // namespace

// utf8mb4 rather than the three-byte utf8: the narrower set would lose characters that the
// columns can hold today, and "set names utf8" would narrow the upgrade's own connection.
void ConvertTableToUtf8(TDC_Account_update& u, const std::string& table) {
  Tconnection& c = u.Connection();
  u.DoShowProgress(1);
  WithFinally(
      [&] {
        std::vector<std::string> lines{"set character_set_server= utf8mb4 ;", "set names utf8mb4 ;"};
        auto q = c.CreateQuery();
        q->SQL().Add("SHOW FIELDS FROM " + QuotedName(table));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
          const std::string type = q->FieldByName("Type").AsString();
          if (!IsTextType(type)) continue;
          const std::string field = QuotedName(q->FieldByName("Field").AsString());
          // CHANGE redefines the whole column, so name, type and null clause are restated from
          // what SHOW FIELDS reported: a varchar(50) that is NOT NULL with default x gets all
          // three again beside the new character set. The lines are only collected here and run as
          // one script after the loop.
          lines.push_back("ALTER TABLE " + QuotedName(table) + " change " + field + " " + field + " " + type +
                          " CHARACTER SET utf8mb4 " +
                          Utf8NullClause(type, q->FieldByName("Null").AsString() == "YES",
                                         q->FieldByName("Default").Value()) +
                          " ;");
        }
        // The table default covers only columns added later, which is why the existing ones are
        // changed one by one above.
        lines.push_back("ALTER TABLE " + QuotedName(table) + " DEFAULT CHARACTER SET utf8mb4  ;");
        SqlLines script;
        for (const auto& line : lines) script.Add(line);
        c.execute_script(script);
        u.DoIncProgress(true);
        c.execute_script("ALTER DATABASE " + QuotedName(c.database()) + " DEFAULT CHARACTER SET utf8mb4  ;");
      },
      [&] { u.DoCloseProgress(); });
}

namespace {

// The member `name` (an SQL text literal) taking part `index` of the old " - " joined text.
std::string AddressMember(const std::string& name, int index) {
  // The name has to arrive already quoted, because it is pasted into the SQL as it stands: the
  // fixed names bring double quotes, the custom ones go through SqlQuotedStr. Line breaks inside a
  // part are removed.
  return name + ",replace(Acc_GetStrbyIndex(Bdel_clientaddress,' - '," + std::to_string(index) + "),'\\n','')";
}

}  // namespace

void ConvertDeliveryAddressToJson(TDC_Account_update& u, const std::string& table) {
  Tconnection& c = u.Connection();
  // This test ends a replay: after a full run the column is json, its type no longer contains
  // varchar and no row is touched.
  if (c.GetColumnType("Bdel_clientaddress", table).find("varchar") == std::string::npos) return;
  // The JSON text holds member names beside the address parts, so it can outgrow the old column;
  // the widening makes room for the copy back from Bdel_Temp.
  c.alter_Column("Bdel_clientaddress", table,
                 "ALTER TABLE " + table + " CHANGE  Bdel_clientaddress Bdel_clientaddress VARCHAR(9000) NOT NULL "
                                          "DEFAULT ''");
  WithFinally(
      [&] {
        u.DoShowProgress(5);
        // text, not varchar(9000): two such columns pass the row size limit in utf8mb4
        DropColumn(u, table, "Bdel_Temp");
        AddColumn(u, table, "Bdel_Temp", "text");
        u.DoIncProgress(true);
        // The members are not in the order of the parts: index 0 goes to city, 1 to street, 2 to
        // region and 3 to details.
        std::string members = AddressMember("\"city\"", 0) + "," + AddressMember("\"region\"", 2) + "," +
                              AddressMember("\"street\"", 1) + "," + AddressMember("\"details\"", 3);
        auto q = c.CreateQuery();
        q->SQL().Add("select CustomFields_FieldName");
        q->SQL().Add("from custom_fields where CustomFields_CardID=" + std::to_string(1));
        q->SQL().Add("and CustomFields_Type=" + std::to_string(1));
        q->SQL().Add("order by CustomFields_ID");
        q->Open();
        // Custom fields follow the four fixed parts: k starts at 1, so the first field reads index
        // 4 and the second index 5. The old text carries no names, so the sort by CustomFields_ID
        // alone decides which value gets which name.
        int k = 1;
        for (q->First(); !q->Eof(); q->Next(), ++k)
          members += "," + AddressMember(SqlQuotedStr(q->FieldByName("CustomFields_FieldName").AsString()), 3 + k);
        q->close();
        u.DoIncProgress(true);
        Run(u, "update " + table + " set Bdel_Temp=" + "JSON_OBJECT(" + members + ")");
        u.DoIncProgress(true);
        // Turning the filled text column into json makes the server check its values before the
        // addresses themselves are overwritten.
        c.alter_Column("Bdel_Temp", table, "ALTER TABLE " + table + " CHANGE column  Bdel_Temp Bdel_Temp json");
        RunStepWork(u, Steps813To905(), 826);  // the custom-field upgrade
        u.DoIncProgress(true);
        Run(u, "update " + table + " set  Bdel_clientaddress=Bdel_Temp");
        // Comes after the copy, because the old joined text would not pass as JSON.
        c.alter_Column("Bdel_clientaddress", table,
                       "ALTER TABLE " + table + " CHANGE column  Bdel_clientaddress Bdel_clientaddress json");
        u.DoIncProgress(true);
      },
      [&] {
        u.DoCloseProgress();
        DropColumn(u, table, "Bdel_Temp");
      });
}

// Collects for each client the distinct addresses of its bills: two deliveries to one address and
// a third to another give an items array with two members. Clients without a delivery are not
// reached by the inner join, and bills with client_id 0 are left out.
void FillClientDeliveryAddresses(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  u.DoShowProgress(2);
  WithFinally(
      [&] {
        // One stored point-of-sale bill is enough to take pos_bill and its delivery table as the
        // source; with none, the default 0 selects bill. The two sources are never combined.
        const bool pos = c.RunSelect("select bill_id from pos_bill limit 1", Variant(0)).ToInt64() > 0;
        const std::string b = pos ? "pos_bill" : "bill", d = pos ? "pos_bill_Delivery" : "bill_Delivery";
        u.DoIncProgress(true);
        // a list cut at the default limit would be no JSON and fail the whole update
        Run(u, "SET SESSION group_concat_max_len = 5000000");
        // the JSON text goes in as it is: both servers take a valid JSON text into a json column
        Run(u, std::vector<std::string>{
                   "UPDATE", "client inner join (", "SELECT", b + ".client_id,",
                   "concat('{', '\"items\": ', '[', group_concat(distinct bdel_clientaddress), ']', '}') AS x",
                   "from " + d, "INNER JOIN " + b + " ON " + b + ".bill_id=" + d + ".bdel_Billid",
                   "WHERE " + b + ".client_id>0", "group BY  " + b + ".client_id",
                   ") AS y ON client.client_id=y.client_id", "SET client_deliveryaddress=x"});
        u.DoIncProgress(true);
      },
      [&] { u.DoCloseProgress(); });
}

namespace {

// Works on a lower-cased copy, so Cur_Equal and close_curequal both match. The cast to unsigned
// char is required, as tolower is undefined for a negative char value.
bool IsCurEqual(std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name.find("cur_equal") != std::string::npos || name.find("curequal") != std::string::npos;
}

// True for 0 and 0.0000000000, false for 10 or 0.5. An empty text would count as zeros too, but
// ChangeLine deals with that case before calling this.
bool OnlyZeros(const std::string& text) { return text.find_first_not_of("0.") == std::string::npos; }

// One " change" line; a NOT NULL column without a default keeps having none, since "NOT NULL
// DEFAULT NULL" would make the server refuse the table's whole statement.
std::string ChangeLine(const TQuery& q, const std::string& new_type, bool first) {
  const std::string field = QuotedName(q.FieldByName("Field").AsString());
  const bool nullable = q.FieldByName("Null").AsString() == "YES";
  const Variant def = q.FieldByName("Default").Value();
  std::string line = "\n\r " + std::string(first ? "" : ",") + " change " + field + " " + field + " " + new_type +
                     " " + (nullable ? "NULL" : "Not NULL");
  if (def.IsNull() || def.ToString().empty()) return nullable ? line + "  DEFAULT NULL" : line;
  // A zero default can carry the scale of the old type: 0.0000000000 from a DECIMAL(25,10) is
  // written as '0', while 1.5000000000 is passed on unchanged.
  return line + "  DEFAULT " + SqlQuotedStr(OnlyZeros(def.ToString()) ? "0" : def.ToString());
}

}  // namespace

void ChangeColumnsType(TDC_Account_update& u, const std::string& pattern, const std::string& new_type,
                       bool cur_equal_only) {
  Tconnection& c = u.Connection();
  std::vector<std::string> statements;
  auto tables = c.CreateQuery();
  tables->SQL().Add("SHOW FULL TABLES WHERE Table_type ='BASE TABLE';");
  tables->Open();
  for (tables->First(); !tables->Eof(); tables->Next()) {
    // Read by position, as MySQL puts the database name into the heading of this column.
    const std::string table = QuotedName(tables->Fields(0).AsString());
    auto fields = c.CreateQuery();
    fields->SQL().Add("SHOW Full FIELDS FROM " + table + " where (type like '%" + pattern + "%')");
    fields->Open();
    std::string statement;
    for (fields->First(); !fields->Eof(); fields->Next()) {
      // Keeps the columns on the wanted side of the name test: with cur_equal_only false, those
      // named like cur_equal are passed over, not added to the others.
      if (IsCurEqual(fields->FieldByName("Field").AsString()) != cur_equal_only) continue;
      if (statement.empty()) statement = "ALTER TABLE " + table;
      // All changes to a table go into one statement. As long as it equals its bare head it has no
      // change line yet, which tells ChangeLine to leave out the comma.
      statement += ChangeLine(*fields, new_type, statement == "ALTER TABLE " + table);
    }
    if (!statement.empty()) statements.push_back(statement);
  }
  if (statements.empty()) return;
  u.DoShowProgress(static_cast<int>(statements.size()));
  WithFinally(
      [&] {
        for (const auto& statement : statements) {
          Run(u, statement);
          u.DoIncProgress(true);
        }
      },
      [&] { u.DoCloseProgress(); });
}

namespace {

// Old report id -> new report id; 0 retires the template.
const std::map<int, int>& ReportIds() {
  // The old ids start at 1011 and the new ones stay below 1000, so a renumbered row can't be taken
  // for an old one. The mapping is not one to one: 20212 and 85738 both become 207.
  static const std::map<int, int> ids = {
      {1017, 14},    {1020, 46},    {1021, 63},    {1220, 201},   {1316, 13},    {2017, 175},   {3562, 34},
      {5000, 25},    {8546, 26},    {8560, 10},    {8562, 11},    {8565, 28},    {8568, 429},   {8582, 483},
      {8583, 492},   {8590, 524},   {8591, 526},   {8592, 534},   {8593, 38},    {10001, 42},   {10201, 538},
      {10202, 539},  {10203, 197},  {10204, 540},  {10205, 149},  {20212, 207},  {20213, 186},  {20214, 587},
      {20215, 488},  {20216, 588},  {20217, 597},  {20218, 644},  {20219, 643},  {20221, 649},  {20225, 665},
      {20226, 60},   {20227, 399},  {20228, 30},   {20231, 683},  {20232, 187},  {85700, 493},  {85702, 509},
      {85703, 542},  {85704, 9},    {85705, 685},  {85706, 537},  {85707, 694},  {85711, 704},  {85712, 292},
      {85713, 707},  {85714, 708},  {85715, 709},  {85716, 710},  {85717, 289},  {85718, 711},  {85719, 713},
      {85720, 712},  {85721, 714},  {85722, 725},  {85723, 726},  {85724, 735},  {85725, 733},  {85726, 734},
      {85727, 727},  {85728, 728},  {85729, 729},  {85731, 730},  {85732, 731},  {85733, 732},  {85736, 82},
      {85737, 765},  {85738, 207},  {85739, 737},  {85740, 482},  {85741, 783},  {85742, 785},  {85743, 784},
      {85744, 786},  {85745, 787},  {85746, 789},  {85747, 12},   {85748, 33},   {85749, 32},   {85750, 31},
      {85751, 293},  {85752, 680},  {85753, 844},  {85754, 475},  {85755, 523},  {85756, 859},  {85757, 688},
      {85758, 870},  {85759, 734},  {85760, 872},  {85761, 369},  {85762, 7},    {85765, 900},  {85766, 901},
      {1011, 0},     {1566, 0},     {3563, 0},     {3564, 0},     {3565, 0},     {8550, 0},     {8561, 0},
      {8566, 0},     {10200, 0},    {10206, 0},    {10207, 0},    {10208, 0},    {10209, 0},    {10210, 0},
      {20210, 0},    {20220, 0},    {20222, 0},    {20223, 0},    {20224, 0},    {20229, 0},    {20233, 0},
      {85708, 0},    {85730, 0},    {85734, 0},    {85735, 0},    {85763, 0},    {85764, 0}};
  return ids;
}

}  // namespace

// A template whose report id is in neither list is kept as it is.
void RenumberReportTemplates(TDC_Account_update& u) {
  AddColumn(u, "report_template", "report_userlist", "varchar(512) default ''");
  AddColumn(u, "report_template", "report_options", "varchar(512) default ''");
  auto q = u.Connection().CreateQuery();
  q->SQL().Add("select ID,report_ID from report_template");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const auto found = ReportIds().find(q->FieldByName("report_ID").AsInteger());
    if (found == ReportIds().end()) continue;
    const std::string id = Int(*q, "ID"), old_id = std::to_string(found->first);
    if (found->second != 0) {
      const std::string new_id = std::to_string(found->second);
      Run(u, "update report_template set report_ID=" + new_id + " where ID=" + id);
      // These rows are matched by report id and not by template, so with several templates of one
      // report the first pass moves them all and the later passes find none.
      Run(u, "update tb_printsets set SetsTag=" + new_id + " where SetsTag=" + old_id);
    } else {
      Run(u, "delete from  report_template where ID=" + id);
      Run(u, "delete from  tb_printsets where SetsTag=" + old_id);
    }
  }
}

}  // namespace quenda::company_steps
