// Writing the rows of a result set into a report result.
//
// Each declared data field is matched once to a column of the result set (names compared
// without regard to case, then with "_" read as a blank; fields that match nothing are
// skipped); every row then goes straight from the cursor's text into the row object (or, for a
// caller that takes the result as text, into that text), typed by the field's itype: 1 text,
// 2 integer, 3 double (rounded by its number kind when the session rounds results), 4 the
// session's date text, 5 Boolean.
#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/json/rep_dataset.h"
#include "core/json/rep_json_env.h"

namespace quenda {

namespace bj = boost::json;
using json::EnsureArray;
using json::FindKey;

namespace {

struct FieldPlan {
  int column = -1;  // in the result set
  int itype = 1;
  Floattype floatType = ftNormal;
  bj::string key;   // the name written in each row
  std::string field;
};

int FindField(const TRepDataSet& qry, std::string_view name) {
  for (int i = 0; i < qry.FieldCount(); ++i) {
    if (json::SameText(qry.FieldName(i), name)) return i;
  }
  if (name.find('_') == std::string_view::npos) return -1;
  std::string blank(name);
  for (char& c : blank) c = c == '_' ? ' ' : c;
  for (int i = 0; i < qry.FieldCount(); ++i) {
    if (json::SameText(qry.FieldName(i), blank)) return i;
  }
  return -1;
}

bool ParseInt(std::string_view s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

double ParseDouble(std::string_view s) {
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  return ec == std::errc() ? d : 0;
}

int64_t IntOf(std::string_view s) {
  int64_t n = 0;
  if (ParseInt(s, n)) return n;
  return std::llround(ParseDouble(s));
}

bool BoolOf(std::string_view s) {
  if (s.empty()) return false;
  if (json::SameText(s, "true") || json::SameText(s, "Y")) return true;
  return ParseDouble(s) != 0;
}

int Digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// "yyyy-mm-dd" with anything after it; false for the zero date and for texts that are no date.
bool DateOf(std::string_view s, TDateTime& out) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  int y = Digits(s, 0, 4), m = Digits(s, 5, 2), d = Digits(s, 8, 2);
  if (!TDateTime::IsValidDate(y, m, d)) return false;
  out = TDateTime::FromDate(y, m, d);
  return true;
}

// One cell, typed by its field; `put` receives a 64-bit integer, a double, a Boolean or a text.
template <class Put>
void Typed(const TRepJsonEnv& env, bool round, const FieldPlan& f, bool isNull, std::string_view text, Put&& put) {
  switch (f.itype) {
    case 2: return put(isNull ? int64_t{0} : IntOf(text));
    case 3: {
      double v = isNull ? 0 : ParseDouble(text);
      return put(round ? env.RoundFloat(v, f.floatType) : v);
    }
    case 4: {
      TDateTime d;
      if (isNull || !DateOf(text, d)) {
        // a zero date shows empty; a text that is no date is shown as it is
        return put(isNull || text.starts_with("0000") ? std::string_view() : text);
      }
      return put(std::string_view(env.DateToStr(d)));
    }
    case 5: return put(!isNull && BoolOf(text));
    default: return put(text);
  }
}

Variant VariantOf(const bj::value& v) {
  switch (v.kind()) {
    case bj::kind::int64: return v.get_int64();
    case bj::kind::double_: return v.get_double();
    case bj::kind::bool_: return v.get_bool();
    case bj::kind::string: return std::string_view(v.get_string());
    default: return Variant();
  }
}

// A data field's number kind, given by name ("ftCurrency") or by number.
Floattype FloattypeOf(const bj::value* v) {
  for (int k = ftNormal; k <= ftExtendRound; ++k) {
    if (v && v->is_string() && json::SameText(v->get_string(), FloattypeName(static_cast<Floattype>(k))))
      return static_cast<Floattype>(k);
  }
  int64_t n = json::ToInt(v, ftNormal);
  return n >= ftNormal && n <= ftExtendRound ? static_cast<Floattype>(n) : ftNormal;
}

void ResolveTotals(const TRepDataSet& qry, TRepTotals* totals) {
  if (!totals) return;
  for (auto& t : *totals) {
    t.fieldindex = FindField(qry, t.fieldname);
    t.ConditionFieldIndex = t.ConditionField.empty() ? -1 : FindField(qry, t.ConditionField);
    t.OnChangeFieldIndex = t.OnChangeField.empty() ? -1 : FindField(qry, t.OnChangeField);
  }
}

void Accumulate(const TRepDataSet& qry, TRepTotal& t) {
  if (t.fieldindex < 0 && t.CalcType != 2) return;
  if (!t.ConditionField.empty() &&
      (t.ConditionFieldIndex < 0 || qry.Text(t.ConditionFieldIndex) != t.ConditionFieldVal))
    return;
  double v = t.fieldindex < 0 || qry.IsNull(t.fieldindex) ? 0 : ParseDouble(qry.Text(t.fieldindex));
  if (t.OnChangeFieldIndex >= 0) {
    std::string key(qry.Text(t.OnChangeFieldIndex));
    if (t.counted > 0 && key == t.OnChangeFieldVal) return;  // same group as the row before
    t.OnChangeFieldVal = std::move(key);
    t.OnChangeLastVal = v;
  }
  switch (t.CalcType) {
    case 2: t.res += 1; break;
    case 4: t.res = t.counted == 0 ? v : std::max(t.res, v); break;
    case 5: t.res = t.counted == 0 ? v : std::min(t.res, v); break;
    default: t.res += v;
  }
  ++t.counted;
}

void Finish(TRepTotals* totals) {
  if (!totals) return;
  for (auto& t : *totals) {
    if (t.CalcType == 3) t.res = t.counted ? t.res / t.counted : 0;
  }
}

void AddTotals(const TRepJsonEnv& env, bj::object& json, const TRepTotals* totals) {
  if (!totals) return;
  for (const auto& t : *totals)
    TJsonHelper::AddTotal(json, t.fieldname, t.fieldcaption, env.FormatPriceThousand(t.res));
}

// Matches the declared data fields to the result set and decides the names written.
std::vector<FieldPlan> PlanFields(const TRepJsonEnv& env, const TRepDataSet& qry, bj::object& json,
                                  const TAliasDictionary* aliases) {
  std::vector<FieldPlan> plan;
  // Both made before either is held: adding a member may move the others.
  EnsureArray(json, "datafields");
  bj::array& columns = EnsureArray(json, "columns");
  bj::array& fields = EnsureArray(json, "datafields");
  TAliasDictionary captionAliases;
  bool useCaptions = !aliases && env.ReportsAddAlias();
  for (auto& v : fields) {
    if (!v.is_object()) continue;
    bj::object& f = v.get_object();
    FieldPlan p;
    p.field = json::GetStr(f, "name");
    p.column = FindField(qry, p.field);
    if (p.column < 0) continue;
    p.itype = static_cast<int>(json::GetInt(f, "itype", 1));
    p.floatType = FloattypeOf(FindKey(f, "floattype"));
    std::string out = p.field;
    if (aliases) {
      if (auto it = aliases->find(p.field); it != aliases->end()) out = it->second;
    } else if (useCaptions) {
      for (auto& c : columns) {
        if (!c.is_object() || json::GetStr(c.get_object(), "datafield") != p.field) continue;
        out = TJsonHelper::GetFieldAlias(c.get_object(), captionAliases);
        json::PutKey(c.get_object(), "datafield", bj::string(out));
        break;
      }
    }
    if (out != p.field) json::PutKey(f, "name", bj::string(out));
    p.key = out;
    plan.push_back(std::move(p));
  }
  return plan;
}

struct RowWriter {
  const TRepJsonEnv& env;
  TRepDataSet& qry;
  bj::object& json;
  const std::vector<FieldPlan>& plan;
  const TStyleJsonPro& style;
  bool round;

  // A row straight into the DOM, for callbacks that look at it while the rows are written.
  void Write(bj::array& data, int row) {
    bj::object& obj = data.emplace_back(bj::object(data.storage())).get_object();
    obj.reserve(plan.size());
    std::string_view text;
    for (const auto& f : plan) {
      bool isNull = !qry.Cell(f.column, text);
      Typed(env, round, f, isNull, text, [&](auto v) {
        if constexpr (std::is_same_v<decltype(v), std::string_view>) obj.emplace(f.key, bj::string_view(v));
        else obj.emplace(f.key, v);
      });
    }
    if (!style) return;
    int col = 0;
    for (const auto& f : plan) {
      // the callback may add to the result, so the row is looked up again for every cell
      const bj::value* v = FindKey(EnsureArray(json, "DATA").back().as_object(), f.key);
      style(row, col++, qry.RecordCount(), static_cast<int>(plan.size()), f.field, v ? VariantOf(*v) : Variant(),
            json);
    }
  }

  // A row onto a value stack, which builds each object whole instead of inserting key by key.
  // Only for plans without repeated keys: an insert keeps a repeated key's first value.
  void Push(bj::value_stack& stack) {
    std::string_view text;
    for (const auto& f : plan) {
      bool isNull = !qry.Cell(f.column, text);
      stack.push_key(f.key);
      Typed(env, round, f, isNull, text, [&](auto v) {
        if constexpr (std::is_same_v<decltype(v), std::string_view>) stack.push_string(v);
        else if constexpr (std::is_same_v<decltype(v), bool>) stack.push_bool(v);
        else if constexpr (std::is_same_v<decltype(v), double>) stack.push_double(v);
        else stack.push_int64(v);
      });
    }
    stack.push_object(plan.size());
  }
};

// Rows written straight as JSON text, byte for byte what serialising their objects gives: the
// serializer itself writes doubles and texts that need escapes, the rest is copied as it stands.
class RowText {
 public:
  RowText(std::string& out, const std::vector<FieldPlan>& plan) : out_(out) {
    for (const auto& f : plan) {
      heads_.push_back(heads_.empty() ? "{" : ",");
      heads_.back() += bj::serialize(bj::string_view(f.key)) + ":";
    }
  }

  void Write(const TRepJsonEnv& env, bool round, const TRepDataSet& qry, const std::vector<FieldPlan>& plan) {
    if (!out_.empty()) out_ += ',';
    std::string_view text;
    for (size_t i = 0; i < plan.size(); ++i) {
      out_ += heads_[i];
      bool isNull = !qry.Cell(plan[i].column, text);
      Typed(env, round, plan[i], isNull, text, [&](auto v) { Put(v); });
    }
    out_ += heads_.empty() ? "{}" : "}";
  }

 private:
  void Put(int64_t v) {
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  void Put(bool v) { out_ += v ? "true" : "false"; }
  void Put(double v) {
    bj::value jv(v);
    sr_.reset(&jv);
    Drain();
  }
  void Put(std::string_view v) {
    const auto plain = [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\'; };
    if (std::all_of(v.begin(), v.end(), plain)) {
      out_ += '"';
      out_ += v;
      out_ += '"';
      return;
    }
    sr_.reset(bj::string_view(v));
    Drain();
  }
  void Drain() {
    char buf[256];
    while (!sr_.done()) {
      bj::string_view part = sr_.read(buf);
      out_.append(part.data(), part.size());
    }
  }

  std::string& out_;
  std::vector<std::string> heads_;  // `{"key":` for the first field, `,"key":` for the others
  bj::serializer sr_;
};

bool DistinctKeys(const std::vector<FieldPlan>& plan) {
  for (size_t i = 0; i < plan.size(); ++i)
    for (size_t j = i + 1; j < plan.size(); ++j)
      if (plan[i].key == plan[j].key) return false;
  return true;
}

}  // namespace

void TJsonHelper::QryRepToJsonByCol(const TRepJsonEnv& env, TRepDataSet& qry, bj::object& json,
                                    TRepTotals* columnsumtotal, bool addtotalssumtojson, const TStyleJsonPro& StylePro,
                                    const TTotalJsonPro& TotalPro, TRepTotals* totalsarray, bool addtotalarraytojson,
                                    const TGeneralJsonPro& generalpro, TJsonHelper* jsoncontrol, bool AFillData,
                                    const TAliasDictionary* AAliasdictionary) {
  std::vector<FieldPlan> plan = PlanFields(env, qry, json, AAliasdictionary);
  EnsureArray(json, "DATA");
  ResolveTotals(qry, columnsumtotal);
  if (!TotalPro) ResolveTotals(qry, totalsarray);
  RowWriter writer{env, qry, json, plan, StylePro, env.ReportsRoundResults()};
  // Rows go onto a value stack and into "DATA" at the end, unless a callback may look at the
  // rows written so far.
  bool stacked = AFillData && !StylePro && !generalpro && DistinctKeys(plan);
  bj::array* data = &EnsureArray(json, "DATA");
  // Streamed only into an empty start: rows already there must keep standing before these.
  std::string* text = env.RowsText();
  std::optional<RowText> texts;
  if (stacked && text && text->empty() && data->empty()) texts.emplace(*text, plan);
  bj::value_stack stack(data->storage());
  stack.reset(data->storage());
  size_t stacked_rows = 0;
  int row = 0;
  for (bool more = qry.First(); more && !qry.Cancelled(); more = qry.Next(), ++row) {
    if (texts) {
      texts->Write(env, writer.round, qry, plan);
      // room for all rows once the first shows their size, instead of growing step by step
      if (row == 0 && qry.RecordCount() > 1) text->reserve(text->size() * qry.RecordCount() / 10 * 11);
    } else if (stacked) {
      writer.Push(stack);
      ++stacked_rows;
    } else if (AFillData) {
      writer.Write(EnsureArray(json, "DATA"), row);
    }
    if (columnsumtotal) {
      for (auto& t : *columnsumtotal) Accumulate(qry, t);
    }
    if (TotalPro) {
      if (totalsarray) TotalPro(*totalsarray, qry, row + 1, jsoncontrol);
    } else if (totalsarray) {
      for (auto& t : *totalsarray) Accumulate(qry, t);
    }
    if (generalpro) generalpro(qry, row, json, jsoncontrol, env);
  }
  if (stacked_rows > 0) {
    stack.push_array(stacked_rows);
    bj::array rows = std::move(stack.release().get_array());
    if (data->empty()) *data = std::move(rows);
    else for (auto& r : rows) data->push_back(std::move(r));
  }
  Finish(columnsumtotal);
  if (!TotalPro) Finish(totalsarray);
  if (addtotalssumtojson) AddTotals(env, json, columnsumtotal);
  if (addtotalarraytojson) AddTotals(env, json, totalsarray);
}

void TJsonHelper::QryRepToJsonByQry(const TRepJsonEnv& env, TRepDataSet& qry, bj::object& json,
                                    const TStyleJsonPro& StylePro, const TColJsonPro& ColPro,
                                    const TTotalJsonPro& TotalPro, TRepTotals* totalsarray, bool addtotalarraytojson,
                                    const TGeneralJsonPro& generalpro, TJsonHelper* jsoncontrol, bool AFillData,
                                    int ACollevel) {
  AddRefColumn(json, "rowstyle");
  int count = qry.FieldCount();
  for (int i = 0; i < count; ++i) {
    std::string datafield = qry.FieldName(i);
    for (char& c : datafield) c = c == ' ' ? '_' : c;
    int datatype = 1;
    switch (qry.FieldKind(i)) {
      case TRepFieldKind::Integer: case TRepFieldKind::Boolean: datatype = 2; break;
      case TRepFieldKind::Float: datatype = 3; break;
      case TRepFieldKind::Date: case TRepFieldKind::DateTime: datatype = 4; break;
      default: break;
    }
    AddColumn(json, qry.DisplayLabel(i), datafield, datatype, "center", "center", true, 0, ACollevel, "0", true,
              "textbox", "", "style_func", false, "", false, "", ftNormal);
    if (ColPro) ColPro(i, qry.FieldName(i), count, json);
  }
  QryRepToJsonByCol(env, qry, json, nullptr, false, StylePro, TotalPro, totalsarray, addtotalarraytojson, generalpro,
                    jsoncontrol, AFillData, nullptr);
}

std::string TJsonHelper::ResultText(const bj::object& json, std::string rows) {
  const bj::value* data = FindKey(json, "DATA");
  // Members before "DATA" go in front of the rows, the rest after them.
  std::string head = "{", tail;
  std::string* out = &head;
  bool placed = false;
  for (const auto& kv : json) {
    if (out->size() > 1 || out == &tail) *out += ',';
    *out += bj::serialize(kv.key());
    *out += ':';
    if (&kv.value() != data || rows.empty() || !data->is_array()) {
      *out += bj::serialize(kv.value());
      continue;
    }
    placed = true;
    head += '[';
    out = &tail;
    for (const auto& row : data->get_array()) {
      tail += ',';
      tail += bj::serialize(row);
    }
    tail += ']';
  }
  *out += '}';
  if (!placed) return head;
  rows.insert(0, head);
  rows += tail;
  return rows;
}

}  // namespace quenda
