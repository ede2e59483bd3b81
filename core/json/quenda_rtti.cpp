/*
 * Turns Variants into JSON values and back, and writes a result set as an array of row objects.
 * The TDataSet overload only wraps the query in a cursor adapter, so both kinds of rows pass
 * through the same loop, which starts from First and leaves the cursor past the last row.
 */
#include "core/json/quenda_rtti.h"

#include "core/json/query_dataset.h"
#include "core/json/rep_dataset.h"

namespace quenda {

namespace bj = boost::json;

bj::value TQuendaRtti::VariantToJson(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Null: return nullptr;
    case Variant::Kind::Bool: return v.AsBool();
    case Variant::Kind::Int: return v.AsInt64();
    case Variant::Kind::Float: return v.AsFloat();
    // The day number is a plain double in JSON, so VariantFromJson brings it back as a number, not
    // as a date.
    case Variant::Kind::DateTime: return v.AsDateTime().Value();
    default: return bj::value(v.AsString());
  }
}

Variant TQuendaRtti::VariantFromJson(const bj::value& v) {
  switch (v.kind()) {
    case bj::kind::bool_: return v.get_bool();
    case bj::kind::int64: return v.get_int64();
    case bj::kind::uint64: return v.get_uint64();
    case bj::kind::double_: return v.get_double();
    case bj::kind::string: return std::string_view(v.get_string());
    // Null, arrays and objects all become an empty Variant.
    default: return Variant();
  }
}

bj::array TQuendaRtti::serialize(TDataSet& qry) const {
  TQueryRepDataSet rows(qry);
  return serialize(rows);
}

bj::array TQuendaRtti::serialize(TRepDataSet& qry) const {
  bj::array rows;
  for (bool more = qry.First(); more; more = qry.Next()) {
    // Rows and cells share the array's storage; with different storages the moves below would turn
    // into deep copies.
    bj::object row(rows.storage());
    for (int i = 0; i < qry.FieldCount(); ++i) {
      std::string_view text = qry.Text(i);
      if (qry.IsNull(i)) {
        row.emplace(qry.FieldName(i), nullptr);
        continue;
      }
      // The text is wrapped as a JSON value so that the lenient reads can convert it: an Integer
      // cell "42" becomes the number 42, a Date cell stays text. emplace keeps the first of two
      // columns with the same name.
      bj::value v(bj::string_view(text), rows.storage());
      switch (qry.FieldKind(i)) {
        case TRepFieldKind::Integer: row.emplace(qry.FieldName(i), json::ToInt(&v)); break;
        case TRepFieldKind::Float: row.emplace(qry.FieldName(i), json::ToFloat(&v)); break;
        default: row.emplace(qry.FieldName(i), std::move(v));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace quenda
