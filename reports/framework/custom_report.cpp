// User-defined reports of the definition kind: a definition of fields, formulas, conditions,
// grouping and order compiled into a SELECT over the table catalogue. A formula reaches SQL only
// through its tokens: numbers, the operators + - * / and parentheses, and one-letter codes that
// stand for catalogue fields; anything else refuses the definition.
#include "reports/framework/custom_report.h"

#include <boost/json.hpp>
#include <cctype>
#include <cstring>
#include <map>

#include "catalogue/data_builder_query.h"
#include "catalogue/data_builder_tables.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "stock/forms/form_helpers.h"
#include "helpers/numbers/number_text.h"
#include "reports/framework/custom_report_p.h"
#include "reports/framework/report.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;
using Query = TMarluxDataBuliderQuery;
using SQLT = TMarluxDataBuliderSQL;

namespace {

// Depth starts at 0 and only a greater depth is refused, so levels 0 to 8 pass, nine in all, and a
// tenth throws. This bounds the recursion between EquationText and DomainText.
constexpr int kMaxEquationDepth = 8;

// Never returns, and callers rely on that: EquationText, for one, uses its map iterator right
// after refusing the end iterator.
[[noreturn]] void Refuse(const std::string& what) { throw EMarluxDataBuilder("user report refused: " + what); }

// A missing value or one of another type reads as an empty object, so lookups can be chained
// without null checks. The result refers into the value passed in, which must outlive it; the
// empty object is static for the same reason.
const bj::object& ObjectOf(const bj::value* v) {
  static const bj::object empty;
  return v && v->is_object() ? v->get_object() : empty;
}
// A definition without the key gives an empty array, so a loop over it simply does nothing. The
// reference points into the object, which must stay alive during the loop.
const bj::array& ArrayOf(const bj::object& o, const char* key) {
  static const bj::array empty;
  const bj::value* v = json::FindKey(o, key);
  return v && v->is_array() ? v->get_array() : empty;
}

// A dotted path of catalogue names: the builder resolves every part through the catalogue.
bool PlainDomain(const std::string& d) {
  if (!TMarluxFieldDomain::IsDomainText(d) || d.front() == '.' || d.back() == '.') return false;
  // Spaces, quotes, parentheses and operators all fail here, so a domain cannot carry an
  // expression: "item.name" passes, "item.name+1" does not.
  for (char c : d)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return true;
}

// Matches the exact, case-sensitive names stored in definitions. An unknown or empty name gives
// ftNone, which the condition step reads as no type of its own.
SQLT::TFieldType FieldTypeByName(const std::string& name) {
  static const std::map<std::string, SQLT::TFieldType> names = {
      {"ftPrimaryKey", SQLT::ftPrimaryKey},   {"ftKeyForeign", SQLT::ftKeyForeign},
      {"ftKeyInnerTree", SQLT::ftKeyInnerTree}, {"ftStringMainField", SQLT::ftStringMainField},
      {"ftStringField", SQLT::ftStringField}, {"ftIntegerField", SQLT::ftIntegerField},
      {"ftFloatField", SQLT::ftFloatField},   {"ftBooleanField", SQLT::ftBooleanField},
      {"ftDateField", SQLT::ftDateField},     {"ftTimeField", SQLT::ftTimeField},
      {"ftDateTimeField", SQLT::ftDateTimeField}, {"ftOneSelection", SQLT::ftOneSelection},
      {"ftAllGroupsNames", SQLT::ftAllGroupsNames}, {"ftAllGroupsIDs", SQLT::ftAllGroupsIDs},
      {"ftGUIDField", SQLT::ftGUIDField}};
  auto it = names.find(name);
  return it == names.end() ? SQLT::ftNone : it->second;
}

bool IsEquationRef(const bj::object& ref) { return json::GetStr(ref, "recordtype") == "rtEquation"; }

// The equation is JSON text held in a string of the outer JSON, so it needs a parse of its own.
// The object is returned by value because the parsed value ends with this function.
bj::object EquationOf(const bj::object& ref) {
  boost::system::error_code ec;
  bj::value v = bj::parse(json::GetStr(ref, "equation"), ec);
  if (ec || !v.is_object()) Refuse("an equation that is not a JSON object");
  return v.get_object();
}

// Declared ahead because the two functions call each other: a formula's code may stand for another
// formula.
std::string DomainText(const bj::object& ref, int depth);

// The formula with its codes replaced by the fields they stand for; refuses any other name or
// character.
std::string EquationText(const bj::object& ref, int depth) {
  // Tested before parsing, so a definition nested too deep stops before any more work is done on
  // it.
  if (depth > kMaxEquationDepth) Refuse("equations nested too deep");
  const bj::object eq = EquationOf(ref);
  // Keyed by lower-case letter, so "A" and "a" are the same code, and a later entry for a letter
  // replaces an earlier one.
  std::map<char, std::string> codes;
  for (const auto& f : ArrayOf(eq, "fields")) {
    const bj::object& entry = ObjectOf(&f);
    const std::string code = json::GetStr(entry, "code");
    if (code.size() != 1 || !std::isalpha(static_cast<unsigned char>(code[0]))) Refuse("the code \"" + code + "\"");
    const bj::object& field = ObjectOf(json::FindKey(entry, "field"));
    // A nested formula is wrapped in parentheses to keep its precedence. If c stands for "a+b"
    // over t.x and t.y, then "c*2" becomes "( t.x + t.y ) *2"; without the parentheses only t.y
    // would be doubled.
    std::string text = DomainText(field, depth + 1);
    codes[static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])))] =
        IsEquationRef(field) ? "(" + text + ")" : text;
  }
  const std::string formula = json::GetStr(eq, "equation");
  std::string out;
  for (size_t i = 0; i < formula.size();) {
    // The character tests need an unsigned value; a negative char from non-ASCII text would be
    // undefined behaviour.
    const unsigned char c = static_cast<unsigned char>(formula[i]);
    if (std::isspace(c) || std::strchr("+-*/()", c)) {
      // Tabs and line breaks also become a plain space, so the expression stays on one line.
      out += std::isspace(c) ? ' ' : static_cast<char>(c);
      ++i;
    } else if (std::isdigit(c) || c == '.') {
      size_t j = i;
      int dots = 0;
      while (j < formula.size() && (std::isdigit(static_cast<unsigned char>(formula[j])) || formula[j] == '.'))
        dots += formula[j++] == '.';
      // A number may hold one dot and must not run into a letter or underscore: "1.5" passes,
      // while "1.2.3", "2a" and "1e5" are refused. The text quoted in the error includes the
      // character after the number.
      if (dots > 1 || (j < formula.size() && (std::isalpha(static_cast<unsigned char>(formula[j])) || formula[j] == '_')))
        Refuse("the number \"" + formula.substr(i, j - i + 1) + "\"");
      out += formula.substr(i, j - i);
      i = j;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < formula.size() && (std::isalnum(static_cast<unsigned char>(formula[j])) || formula[j] == '_')) ++j;
      // Only a one-character word is looked up, so longer words are refused even if each letter is
      // a code. This also keeps out function names: "sum(a)" stops at "sum".
      auto it = j - i == 1 ? codes.find(static_cast<char>(std::tolower(c))) : codes.end();
      if (it == codes.end()) Refuse("the name \"" + formula.substr(i, j - i) + "\"");
      out += " " + it->second + " ";
      i = j;
    } else {
      Refuse(std::string("the character \"") + static_cast<char>(c) + "\"");
    }
  }
  return out;
}

// Gives one text for both kinds of reference, a checked catalogue path or a finished expression.
// The compile step hands either to the builder as a domain, so formulas take the same route as
// fields.
std::string DomainText(const bj::object& ref, int depth) {
  if (IsEquationRef(ref)) return EquationText(ref, depth);
  const std::string domain = json::GetStr(ref, "domain");
  if (!PlainDomain(domain)) Refuse("the field \"" + domain + "\"");
  return domain;
}

// Only a formula states its type in the definition; a plain field gives ftNone. The equation is
// parsed again here, so a malformed one is refused here too.
SQLT::TFieldType RefFieldType(const bj::object& ref) {
  return IsEquationRef(ref) ? FieldTypeByName(json::GetStr(EquationOf(ref), "fieldtype")) : SQLT::ftNone;
}

// The type a field shows as: a count or a list is what the builder made of it (an integer, a
// text); a foreign key shows the name of the record it points to.
SQLT::TFieldType EffectiveType(const Query::TSelectField& S) {
  // Without a catalogue field, as for a formula, the select field's own type is used. Sum,
  // average, maximum and minimum go on to the catalogue's type, so the maximum of a date field is
  // still a date.
  if (!S.Field || S.AggregateType == Query::atCount || S.AggregateType == Query::atGroupConcat) return S.FieldType;
  return S.Field->FieldType == SQLT::ftKeyForeign ? SQLT::ftStringMainField : S.Field->FieldType;
}

// The caption of a select field: its own, else the catalogue's; a field reached through a
// foreign key is named after that key, followed by its own caption unless it is the name of the
// record the key points to.
std::string CaptionOf(const bj::object& ref, Query::TSelectField& S) {
  std::string caption = json::GetStr(ref, "caption");
  if (!caption.empty() || IsEquationRef(ref) || !S.Field) return caption;
  if (S.Field->FieldType == SQLT::ftKeyForeign) return S.Field->Caption;
  const Query::TSelectTable* T = S.SelectedTable;
  if (T && T->JoinType != Query::jtMaster && T->JoinTable) {
    // Names the field after the key it was reached through. With a key captioned "Customer", the
    // record's main name shows as "Customer" and its city as "Customer (City)". A join over the
    // table's own master key gets no such prefix and falls to the field's caption.
    SQLT::PSQLField key = T->JoinTable->Table->GetFieldByName(T->JoinField);
    if (key && key != T->JoinTable->Table->KeyMasterField())
      return S.Field == T->Table->MainStringField() ? key->Caption : key->Caption + " (" + S.Field->Caption + ")";
  }
  return S.Field->Caption;
}

// Maps the function code stored in the definition. Codes outside 2 to 7 mean no aggregate, so the
// column is selected as it is.
Query::TAggregateType AggregateOf(int64_t code) {
  switch (code) {
    case 2: return Query::atSum;
    case 3: return Query::atAvg;
    case 4: return Query::atCount;
    case 5: return Query::atMax;
    case 6: return Query::atMin;
    case 7: return Query::atGroupConcat;
    default: return Query::atNone;
  }
}

// The operator is picked from these literals, so the definition supplies a number and never
// operator text. Any code not listed compares for equality.
const char* OperatorOf(int64_t code) {
  switch (code) {
    case 1: return "in";
    case 2: return "not in";
    case 3: return ">";
    case 4: return ">=";
    case 5: return "<";
    case 6: return "<=";
    case 8: return "!=";
    default: return "=";
  }
}

// The %s marks the place of the field. An empty format is given for unlisted codes, which means no
// date part is taken.
std::string GroupFormatOf(int64_t code) {
  switch (code) {
    case 2: return "day(%s)";
    case 3: return "month(%s)";
    case 4: return "year(%s)";
    case 5: return "hour(%s)";
    default: return "";
  }
}

// The column type the header passes to the grid. Types without a case, among them time and
// date-time, share 1 with the text types.
int DataTypeOf(SQLT::TFieldType t) {
  switch (t) {
    case SQLT::ftIntegerField: return 2;
    case SQLT::ftFloatField: return 3;
    case SQLT::ftBooleanField: return 5;
    case SQLT::ftDateField: return 4;
    default: return 1;
  }
}

bj::object Definition(Tu_session& session, int rep_id) {
  boost::system::error_code ec;
  bj::value v = bj::parse(GetCustomReportParams(session, rep_id), ec);
  // GetCustomReportParams gives "0" when there is no row. That is valid JSON but not an object, so
  // a missing report also ends in this exception.
  if (ec || !v.is_object()) throw EMarluxDataBuilder("user report " + std::to_string(rep_id) + " has no definition");
  return v.get_object();
}

// Turns one condition entry into where fields. A visible condition takes its value from the
// request under the field's SQL name, which is also the name GetDefinitionForm gives the control;
// a hidden one uses the value stored in the definition.
void AddCondition(Tu_session& session, Query& B, TJsonHelper& form, const bj::object& entry, Query::TSelectField& S,
                  const std::string& domain) {
  const bool visible = json::GetBool(entry, "visible");
  const std::string text = json::GetStr(entry, "value");
  const std::string op = OperatorOf(json::GetInt(entry, "condition"));
  const TReportParams p(session, form);
  const std::string& name = S.SQLFieldName;
  // Every condition holds: a second one on a field already filtered (the end of a range, or a
  // definition's own second condition) is added beside the first, not dropped.
  auto where = [&](Query::TReferanceType ref, const std::string& oper, const Variant& value) {
    B.AddFurtherWhereField(domain, ref, Query::ctAnd, oper, value);
  };
  const SQLT::TFieldType type = EffectiveType(S);
  switch (type) {
    case SQLT::ftStringMainField:
    case SQLT::ftIntegerField: {
      // Zero and below mean no choice, which covers the default id -1 of the record frame, so no
      // condition is added. A name field is compared by key because the value is a record id, not
      // a text.
      const int64_t v = visible ? p.Int(name, 0) : Variant(text).ToInt64(0);
      if (v > 0) where(type == SQLT::ftStringMainField ? Query::rtByKey : Query::rtBySelf, op, v);
      break;
    }
    case SQLT::ftStringField: {
      const std::string v = visible ? p.Text(name) : text;
      if (!v.empty()) where(Query::rtBySelf, op, v);
      break;
    }
    case SQLT::ftFloatField:
    case SQLT::ftTimeField: {
      // A stored value is text and is read with the session's number options. As with integers,
      // only a value above zero filters.
      const double v = visible ? p.Float(name, 0) : MyFloat(NumberOptionsOf(session.Options()), text, 0);
      if (v > 0) where(Query::rtBySelf, op, v);
      break;
    }
    case SQLT::ftBooleanField: {
      // Unlike the other types, a boolean has no value that means unset, so this condition is
      // added every time. From the form it compares with "Y" or "N".
      const std::string v = visible ? (p.Bool(name, true) ? "Y" : "N") : text;
      where(Query::rtBySelf, op, v);
      break;
    }
    case SQLT::ftDateField:
    case SQLT::ftDateTimeField: {
      // Dates ignore the operator code and form a range. A hidden condition stores only a period
      // code, while a visible one may also send its two dates; both pass through
      // SessionPeriodToDates, which can change them. Each end above zero becomes its own where
      // field, so a range may be open on either side.
      const int period = visible ? p.Int(name + "_period", 0) : static_cast<int>(Variant(text).ToInt64(0));
      TDateTime from = visible ? p.Date(name + "_frm", TDateTime()) : TDateTime();
      TDateTime to = visible ? p.Date(name + "_to", TDateTime()) : TDateTime();
      SessionPeriodToDates(session, period, from, to);
      if (from.Value() > 0) where(Query::rtBySelf, ">=", from);
      if (to.Value() > 0) where(Query::rtBySelf, "<=", to);
      break;
    }
    default:
      break;
  }
}

// Grouping and ordering a name field go by its key, so two records that share a name remain two
// groups.
Query::TReferanceType RefTypeOf(const Query::TSelectField& S) {
  return EffectiveType(S) == SQLT::ftStringMainField ? Query::rtByKey : Query::rtBySelf;
}

TMarluxDataBuliderTables& Catalogue(Tu_session& session) {
  if (!session.QuendaTables()) throw EMarluxDataBuilder("the session has no table catalogue");
  return *session.QuendaTables();
}

// The shown select fields with their definition entries, in order.
template <class Fn>
void ForEachShown(Query& B, Fn fn) {
  // Fields added only for a condition, a group or an order may not be shown. Skipping them keeps
  // the header and the totals in step with the visible columns.
  for (Query::TSelectField* S : B.SelectFields())
    if (S->IsShown) fn(*S);
}

}  // namespace

// Both results are set on every call, to 0 when the row is missing. A base id of -1 marks a report
// of the definition kind; other ids name the report that a view is built on.
void GetCustomReportBase(Tu_session& session, int rep_id, int& repid, int& subrepid) {
  TQuery q(&session.Connection());
  q.SQL().Add("select rep_repid,rep_subrepid from cust_reports where rep_id=" + std::to_string(rep_id));
  q.Open();
  repid = q.Eof() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
  subrepid = q.Eof() ? 0 : static_cast<int>(q.Fields(1).AsInteger());
}

void GetStoredCustomReportBase(Tu_session& session, int rep_id, int& repid, int& subrepid) {
  GetCustomReportBase(session, rep_id, repid, subrepid);
  if (repid == 0) throw EAccountException("user report " + std::to_string(rep_id) + " not found", 0);
}

// The fallback "0" stands for a missing row or value; Definition relies on it not being a JSON
// object.
std::string GetCustomReportParams(Tu_session& session, int rep_id) {
  return session.Connection()
      .RunSelect("select auto_params from cust_reports where rep_id=" + std::to_string(rep_id), Variant("0"))
      .ToString("0");
}

// Fills the caller's builder from the stored definition. The run, header and form each compile
// into a builder of their own and depend on getting the same field names. Selected fields go in
// first, so later sections find them again instead of adding them. With a null sql the fields are
// prepared but no statement is written.
void CompileCustomReport(Tu_session& session, SqlLines* sql, int rep_id, Query& B, TJsonHelper& form) {
  const bj::object def = Definition(session, rep_id);
  const bj::object& options = ObjectOf(json::FindKey(def, "reportoptions"));
  if (json::GetBool(options, "showreportcur")) {
    const int basic = AccFunctions(session).GetBasicCurrencyId();
    // The request's choice wins; without one the basic currency is used. The parameter name must
    // match the frame that GetDefinitionForm adds.
    B.QueryCurrency = TMarluxDataBuilderCurrency(TReportParams(session, form).Int("RerportCurrency", basic));
  }
  for (const auto& item : ArrayOf(def, "select")) {
    const bj::object& e = ObjectOf(&item);
    const bj::object& ref = ObjectOf(json::FindKey(e, "field"));
    const std::string domain = DomainText(ref, 0);
    Query::TSelectField* S = B.AddSelectField(domain, json::GetStr(ref, "caption"), AggregateOf(json::GetInt(e, "function")),
                                              RefFieldType(ref));
    // Set again after adding, because CaptionOf needs the catalogue field and join that the
    // builder has resolved by then.
    S->SetCaption(CaptionOf(ref, *S));
    // The tag carries the statistics code to RunDefinition, which turns it into a total.
    S->SetTag(static_cast<int>(json::GetInt(e, "statistics")));
    const int64_t cur = json::GetInt(e, "currency");
    if (cur == -2) S->FieldCurrency = TMarluxDataBuilderCurrency(csSource);
    if (cur == -1) S->FieldCurrency = TMarluxDataBuilderCurrency(csMainTable);
    // Below -2 no currency has that id: the column keeps the catalogue's currency.
    if (cur > 0) S->FieldCurrency = TMarluxDataBuilderCurrency(static_cast<int32_t>(cur));
  }
  for (const auto& item : ArrayOf(def, "conditions")) {
    const bj::object& e = ObjectOf(&item);
    const bj::object& ref = ObjectOf(json::FindKey(e, "field"));
    const std::string domain = DomainText(ref, 0);
    // A condition may use a field that is not selected; the builder then adds it.
    Query::TSelectField* S = B.GetFindOrAddFieldByDomain(domain);
    if (!S) Refuse("the condition field \"" + domain + "\"");
    // The stated type of a formula decides which branch of AddCondition handles it, so it must be
    // set before that call.
    if (RefFieldType(ref) != SQLT::ftNone) S->FieldType = RefFieldType(ref);
    // A caption from the select section is kept; only a field without one gets a derived caption,
    // which the form then shows beside its control.
    if (S->Caption().empty()) S->SetCaption(CaptionOf(ref, *S));
    AddCondition(session, B, form, e, *S, domain);
  }
  for (const auto& item : ArrayOf(def, "groupby")) {
    const bj::object& e = ObjectOf(&item);
    const std::string domain = DomainText(ObjectOf(json::FindKey(e, "field")), 0);
    Query::TSelectField* S = B.GetFindOrAddFieldByDomain(domain);
    // With value code 3 the format is "month(%s)", so the group is the month of the date rather
    // than the date.
    B.AddGroupField(domain, RefTypeOf(*S), GroupFormatOf(json::GetInt(e, "value")));
  }
  // The key is spelled this way in the definitions read here; any other spelling reads as an empty
  // list and leaves the report without an order.
  for (const auto& item : ArrayOf(def, "orderbyby")) {
    const std::string domain = DomainText(ObjectOf(json::FindKey(ObjectOf(&item), "field")), 0);
    Query::TSelectField* S = B.GetFindOrAddFieldByDomain(domain);
    B.AddOrderField(domain, Query::otAscending, RefTypeOf(*S));
  }
  if (sql) B.BuildSQLStrings(sql);
}

// Compiles the definition again into a builder of its own and describes its shown fields. Column
// names are the builder's SQL names, so they match the statement only while both compile from the
// same definition and request.
void GetDefinitionHeader(Tu_session& session, bj::object& header, TJsonHelper& form, int rep_id) {
  Query B(session.Connection(), Catalogue(session));
  SqlLines sql;  // writing the statement names the key columns
  CompileCustomReport(session, &sql, rep_id, B, form);
  std::vector<std::string> keys;
  auto addKey = [&](const std::string& key) {
    TJsonHelper::AddRefColumn(header, key);
    keys.push_back(key);
  };
  // The master table's key goes in first and is recorded, so no later column adds it twice.
  if (B.MasterTable()) addKey(B.MasterTable()->KeyFieldName);
  ForEachShown(B, [&](Query::TSelectField& S) {
    std::string additional;
    TMarluxDataBuliderTable* table = S.SelectedTable ? S.SelectedTable->Table : nullptr;
    const std::string key = S.SelectedTable ? S.SelectedTable->KeyFieldName : "";
    // A table's name column brings along the key of its record and the data to look it up. This
    // happens once per key: a second name column over the same key adds neither.
    if (table && table->MainStringField() && S.FieldName == table->MainStringField()->ViewName() && !key.empty() &&
        std::find(keys.begin(), keys.end(), key) == keys.end()) {
      addKey(key);
      additional = "{ \"isSearchField\": \"true\",\"idFieldName\": \"" + key +
                   "\",\"SearchTag\": " + std::to_string(table->DefSearchUniqueID()) + "}";
    }
    TJsonHelper::AddColumn(header, S.Caption(), S.SQLFieldName, DataTypeOf(EffectiveType(S)), "center", "center", true, 0,
                           5, "0", false, "textbox", "", "style_func", false, "", false, additional, ftNormal);
  });
}

void GetDefinitionForm(Tu_session& session, TJsonHelper& json, int rep_id) {
  Query B(session.Connection(), Catalogue(session));
  // Passes no statement, since only names, types and captions are needed. It must run before the
  // loop below, which looks the condition fields up in this builder.
  CompileCustomReport(session, nullptr, rep_id, B, json);
  const bj::object def = Definition(session, rep_id);
  TReportForm f(session, json);
  // The category is opened by the first control that needs it, so a report without visible
  // parameters shows no empty tab.
  bool opened = false;
  auto open = [&] {
    if (!opened) f.Category("Tab_GenearlConditionss", 133);
    opened = true;
  };
  const bj::object& options = ObjectOf(json::FindKey(def, "reportoptions"));
  if (json::GetBool(options, "showreportcur")) {
    TBc_AccFunctions& acc = AccFunctions(session);
    // A stored id of 0 means that the definition names no currency, and the basic one is
    // preselected.
    int cur = static_cast<int>(json::GetInt(options, "reportcurid"));
    if (cur == 0) cur = acc.GetBasicCurrencyId();
    open();
    f.Frame({.name = "RerportCurrency", .caption = 9396, .level = 5, .tag = 21, .multi = true, .defaultId = cur,
             .defaultText = acc.GetCurrencyName(cur)});
  }
  for (const auto& item : ArrayOf(def, "conditions")) {
    const bj::object& e = ObjectOf(&item);
    // A hidden condition has a fixed value in the definition, so the user gets no control for it.
    if (!json::GetBool(e, "visible")) continue;
    Query::TSelectField* S = B.GetFieldByDomain(DomainText(ObjectOf(json::FindKey(e, "field")), 0));
    if (!S) continue;
    open();
    const std::string name = S->SQLFieldName;
    const std::string caption = S->Caption();
    // The same type decides in AddCondition how the value is read back, so a type added here needs
    // its branch there as well.
    switch (EffectiveType(*S)) {
      case SQLT::ftStringMainField: {
        TMarluxDataBuliderTable* table = S->SelectedTable ? S->SelectedTable->Table : nullptr;
        f.Frame({.name = name.c_str(), .captionText = caption, .level = 5, .tag = 165,
                 .paramInt = table ? table->DefSearchUniqueID() : 0, .multi = true, .defaultId = -1});
        break;
      }
      case SQLT::ftStringField: f.Text({.name = name.c_str(), .captionText = caption}); break;
      case SQLT::ftIntegerField: f.Int({.name = name.c_str(), .captionText = caption, .def = 0}); break;
      case SQLT::ftFloatField: f.Float({.name = name.c_str(), .captionText = caption, .def = 0}); break;
      case SQLT::ftBooleanField: f.Check({.name = name.c_str(), .captionText = caption, .def = false}); break;
      case SQLT::ftTimeField:
        json.AddType_Time(name, caption, false, true, TDateTime(), "", true, 5, false);
        break;
      case SQLT::ftDateField:
      case SQLT::ftDateTimeField: {
        // For a field "d" the controls are "d_frm", "d_to" and "d_period", the three names
        // AddCondition reads. Changing a suffix on one side only would silently drop the filter.
        const std::string frm = name + "_frm", to = name + "_to";
        f.Group(name + "_grp", 24, 4);
        f.Date({.name = frm.c_str(), .caption = 25, .level = 5});
        f.Date({.name = to.c_str(), .caption = 26, .level = 5});
        json.AddCombo(name + "_period", TermText(130), FillPeriodsComboItems(session, true), "0", "", true, 5, false);
        f.EndGroup();
        break;
      }
      default:
        break;
    }
  }
}

// The hook owns shares of the record and the fill step, so both live until the query has run, even
// after the caller has returned.
TAfterExecutePro CustomRecordAfter(const TCustomRunRecordPtr& rec, std::shared_ptr<TReportFill> fill) {
  return [rec, fill](TQuery& q, const std::string& text) {
    // The order matters: the result is filled first, then the temporary table is dropped, and the
    // hook that the run came with is called last.
    if (rec->Res && fill) (*fill)(q, *rec->Res);
    if (!rec->SourceTable.empty() && q.Connection())
      q.Connection()->RunCommand("drop temporary table   IF  EXISTS  " + rec->SourceTable + "  ;");
    if (rec->After) rec->After(q, text);
  };
}

// Compiles the statement, prepares the header and totals from the same definition, and runs the
// script with CustomRecordAfter as its hook. The statement is compiled first, so the field names
// are settled when the totals refer to them.
void RunDefinition(TReportRun& run, const TCustomRunRecordPtr& rec) {
  Query B(run.Session.Connection(), Catalogue(run.Session));
  SqlLines select;
  CompileCustomReport(run.Session, &select, rec->RepId, B, run.Json);
  bj::object header;
  if (run.res) GetDefinitionHeader(run.Session, header, run.Json, rec->RepId);
  auto fill = std::make_shared<TReportFill>(run, std::move(header));
  ForEachShown(B, [&](Query::TSelectField& S) {
    // Zero or less means that the column has no total.
    const int code = S.Tag();
    if (code <= 0) return;
    // 2 counts the rows, 4 and 5 give the largest and smallest value, any other code sums
    const int calc = code == 2 || code == 4 || code == 5 ? code : 0;
    // A copy, because the total's function keeps the name and is called after this loop has ended.
    const std::string field = S.SQLFieldName;
    fill->Sum(field, calc).Total(field, S.Caption(), [field](const TRepTotals& s) { return SumOf(s, field); });
  });
  TReportOpen open = run.Open;
  // Replaces the hook in a copy of the run's open settings. The replaced hook is not lost: the
  // record holds it and the new one calls it.
  open.AAfterExecutePro = CustomRecordAfter(rec, fill);
  TReportScript script(run.Qry, std::move(open));
  script.ResultHead();
  for (const std::string& line : select.Lines()) script.Add(line);
  script.ResultTail();
  script.Run();
}

namespace {

// A view's base report may be another user report, whose form, header or run is built inside
// this one. Stored rows can point back at themselves, so the nesting stops after a few levels
// instead of running the stack out.
constexpr int kMaxUserReportNesting = 16;
// Counted per thread, so reports running at the same time on other threads do not use up each
// other's levels.
thread_local int tUserReportNesting = 0;

// One level of that nesting, for a row that must exist.
struct TUserReportLevel {
  int repid = 0, sub = 0;
  TUserReportLevel(Tu_session& session, int rep_id) {
    // Checked before the query and before counting. With 16 levels open the next one throws. A
    // constructor that throws runs no destructor, so the counter is raised only as the last step,
    // once nothing more can fail.
    if (tUserReportNesting >= kMaxUserReportNesting)
      throw EAccountException("user report " + std::to_string(rep_id) + " is a view over itself", 0);
    GetStoredCustomReportBase(session, rep_id, repid, sub);
    ++tUserReportNesting;
  }
  ~TUserReportLevel() { --tUserReportNesting; }
  // A copy would lower the counter a second time when destroyed.
  TUserReportLevel(const TUserReportLevel&) = delete;
  TUserReportLevel& operator=(const TUserReportLevel&) = delete;
};

}  // namespace

// Gathers the run into a shared record and sends it to the definition or the view path. The record
// points to the run's form and session without owning them, so both must outlive it.
void DoCustomReport(TReportRun& run) {
  auto rec = std::make_shared<TCustomRunRecord>();
  rec->Report = run.Report;
  rec->RepId = run.SubId;
  rec->FillData = run.AFillData;
  rec->Form = &run.Json;
  rec->Session = &run.Session;
  rec->Res = run.res;
  // Saved before the run starts, because RunDefinition installs its own hook and calls this one
  // from it.
  rec->After = run.Open.AAfterExecutePro;
  // Must be a named local: it holds the nesting level until the function returns, so any user
  // report run inside this one counts as deeper. It also throws when the row is missing.
  const TUserReportLevel row(run.Session, rec->RepId);
  if (row.repid == -1)
    RunDefinition(run, rec);
  else if (run.Report)
    RunView(run, rec, row.repid, row.sub);
}

// Chooses as DoCustomReport does, so the header fits the data. A view without a report object
// leaves the header unchanged.
void GetCustomReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form, int rep_id,
                                 TBC_Report* report) {
  const TUserReportLevel row(session, rep_id);
  if (row.repid == -1)
    GetDefinitionHeader(session, header, form, rep_id);
  else if (report)
    GetViewHeader(session, header, *report, "", nullptr);
}

void GetCustomReportParamSearch(Tu_session& session, TJsonHelper& form, int rep_id, TBC_Report* report) {
  // Counts a level here too, because a view's form may be built from the form of another user
  // report.
  const TUserReportLevel row(session, rep_id);
  if (row.repid == -1)
    GetDefinitionForm(session, form, rep_id);
  else if (report)
    GetViewForm(session, form, *report);
}

}  // namespace quenda
