/*
 * Maps the columns of a company row to fields of DC_company through one table of names and member
 * pointers, and derives both directions from it: filling the object from a result row, and
 * building the SQL text of an insert or update. A caller that writes first fetches the table's
 * real column names with CompanyTableColumns and hands them to the two list builders, which skip
 * entries the table lacks. Comp_Id stays outside the table: the reader fills it on its own and the
 * builders never emit it.
 */
#include "helpers/company/company_columns_p.h"

#include <variant>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "helpers/company/company.h"

namespace quenda {
namespace {

using C = DC_company;
// A flag stored as the text Y or N. The wrapper gives it a branch of its own in the visitors
// below.
struct YesNo {
  bool C::*member;
};
using Member = std::variant<std::string C::*, int C::*, TDateTime C::*, YesNo>;
struct Column {
  const char* name;
  Member member;
};

// The order here is the order of the generated lists. A new column needs an entry here, and a JSON
// one must also be named in ColumnValue.
const Column kColumns[] = {
    {"Comp_Name", &C::Comp_Name},           {"Comp_DataBase", &C::Comp_DataBase},
    {"Comp_Owner", &C::Comp_Owner},         {"Comp_Work", &C::Comp_Work},
    {"Comp_Tel1", &C::Comp_Tel1},           {"Comp_Tel2", &C::Comp_Tel2},
    {"Com_Mob", &C::Com_Mob},               {"Comp_Fax", &C::Comp_Fax},
    {"Comp_Box", &C::Comp_Box},             {"Comp_Add", &C::Comp_Add},
    {"Comp_Notes", &C::Comp_Notes},         {"Comp_Email", &C::Comp_Email},
    {"Comp_WebSite", &C::Comp_WebSite},     {"comp_cr", &C::comp_cr},
    {"comp_TaxId", &C::comp_TaxId},         {"comp_ir", &C::comp_ir},
    {"comp_alias_name", &C::comp_alias_name}, {"comp_type", &C::comp_type},
    {"comp_options", &C::comp_options},     {"comp_uniqueoptions", &C::comp_uniqueoptions},
    {"comp_AlternateDb", YesNo{&C::comp_AlternateDb}}, {"comp_RepDb", YesNo{&C::comp_RepDb}},
    {"comp_sort_num", &C::comp_sort_num},   {"comp_create_date", &C::comp_create_date},
    {"comp_begin_date", &C::comp_begin_date}, {"comp_end_date", &C::comp_end_date},
};

// Gives the SQL literal of one field. Text is trimmed before it is quoted, so outer blanks are
// never stored.
std::string SqlValue(const DC_company& c, const Member& m) {
  return std::visit(
      [&](auto member) -> std::string {
        if constexpr (std::is_same_v<decltype(member), YesNo>) {
          return c.*(member.member) ? "'Y'" : "'N'";
        } else {
          const auto& v = c.*member;
          using T = std::decay_t<decltype(v)>;
          // The last branch takes whatever is neither text nor int, which today means dates; a
          // further kind in Member would land there too.
          if constexpr (std::is_same_v<T, std::string>) return SqlQuotedStr(TrimView(v));
          else if constexpr (std::is_same_v<T, int>) return std::to_string(v);
          else return SqlDateStr(v);
        }
      },
      m);
}

void ReadValue(DC_company& c, const Member& m, const TField& f) {
  std::visit(
      [&](auto member) {
        if constexpr (std::is_same_v<decltype(member), YesNo>) {
          // Anything but a capital Y, an empty text included, reads as false.
          c.*(member.member) = f.AsString() == "Y";
        } else {
          auto& v = c.*member;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) v = f.AsString();
          else if constexpr (std::is_same_v<T, int>) v = f.AsInteger();
          else v = f.IsNull() ? TDateTime() : SqlStrToDate(f.AsString(), TDateTime());
        }
      },
      m);
}

// The JSON columns take no empty text: an empty one is stored as NULL.
std::string ColumnValue(const DC_company& c, const Column& col) {
  // The text is already trimmed at this point, so a field holding only blanks also arrives as ''
  // and becomes NULL.
  const std::string value = SqlValue(c, col.member);
  const bool json = SameText(col.name, "comp_options") || SameText(col.name, "comp_uniqueoptions");
  return json && value == "''" ? "NULL" : value;
}

// Both list builders go through this filter, so an insert and an update cover the same columns in
// the same order.
template <class Fn>
void ForPresent(const std::vector<std::string>& present, Fn fn) {
  for (const Column& col : kColumns)
    if (HasColumn(present, col.name)) fn(col);
}

}  // namespace

// Tests the row itself for each column, so it needs no column list; Comp_Id is read without such a
// test and must be in the result.
void ReadCompanyRow(DC_company& c, const TDataSet& row) {
  c.Comp_Id = row.FieldByName("Comp_Id").AsInteger();
  for (const Column& col : kColumns)
    if (row.FindField(col.name) >= 0) ReadValue(c, col.member, row.FieldByName(col.name));
}

std::vector<std::string> CompanyTableColumns(Tconnection& master) {
  auto q = master.CreateQuery();
  // database() is the schema selected on this connection, so the master database must be the
  // current one.
  q->SQL().Add("select column_name from information_schema.columns");
  q->SQL().Add("where table_schema=database() and table_name='company'");
  q->Open();
  std::vector<std::string> names;
  for (q->First(); !q->Eof(); q->Next()) names.push_back(q->Fields(0).AsString());
  return names;
}

bool HasColumn(const std::vector<std::string>& columns, const std::string& name) {
  for (const std::string& c : columns)
    if (SameText(c, name)) return true;
  return false;
}

// With only Comp_Name and comp_sort_num present, a name A and a sort number 3 give
// "Comp_Name,comp_sort_num" and "'A',3".
std::pair<std::string, std::string> CompanyInsertLists(const DC_company& c, const std::vector<std::string>& present) {
  std::string names, values;
  ForPresent(present, [&](const Column& col) {
    names += (names.empty() ? "" : ",") + std::string(col.name);
    values += (values.empty() ? "" : ",") + ColumnValue(c, col);
  });
  return {names, values};
}

// Covers every present column, changed or not: fields not loaded beforehand would overwrite the
// row with their defaults.
std::string CompanyAssignments(const DC_company& c, const std::vector<std::string>& present) {
  std::string out;
  ForPresent(present, [&](const Column& col) {
    out += (out.empty() ? "" : ",") + std::string(col.name) + "=" + ColumnValue(c, col);
  });
  return out;
}

}  // namespace quenda
