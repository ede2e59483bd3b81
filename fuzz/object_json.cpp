// Objects read from JSON by their declared properties, and the typed member getters of the
// JSON that peers send.
#include <boost/json.hpp>

#include "common/json_util.h"
#include "core/json/quenda_rtti.h"
#include "fuzz/fuzz_target.h"

namespace quenda::fuzz::detail_object_json {

// The enumerators are described and have the values 0, 1 and 2. TFuzzMode below is scoped, rests
// on short and has no description here, so the document carries two different sorts of enum.
BOOST_DEFINE_ENUM(TFuzzKind, fkCash, fkBank, fkCheque)
enum class TFuzzMode : short { Off, On };

struct TFuzzLine {
  int id = 0;
  double amount = 0;
  BOOST_DESCRIBE_CLASS(TFuzzLine, (), (id, amount), (), ())
};

// One member of every kind the serializer handles.
struct TFuzzDoc {
  std::string name;
  bool posted = false;
  int64_t number = 0;
  short small = 0;
  TFuzzKind kind = fkCash;
  TFuzzMode mode = TFuzzMode::Off;
  TDateTime day;
  Variant extra;
  std::vector<TFuzzLine> lines;
  std::vector<std::string> tags;
  // Null in a fresh document, so both the missing and the present object can occur. It also makes
  // TFuzzDoc movable but not copyable.
  std::unique_ptr<TFuzzLine> head;
  TFuzzLine last;
};
// Boost.Describe knows the members named in this list and no others. A field added to the struct
// must be added here too, or code that goes by the description passes over it.
BOOST_DESCRIBE_STRUCT(TFuzzDoc, (), (name, posted, number, small, kind, mode, day, extra, lines, tags, head, last))

}  // namespace quenda::fuzz::detail_object_json

QUENDA_FUZZ_TARGET(object_json) {
  using quenda::fuzz::detail_object_json::TFuzzDoc;
  // With an error code, malformed text is reported in ec instead of being thrown. Valid JSON whose
  // top level is an array or a plain value also ends the run, since get_object needs an object.
  boost::system::error_code ec;
  const boost::json::value v = boost::json::parse(quenda::fuzz::Text(data, size), ec);
  if (ec || !v.is_object()) return 0;
  const boost::json::object& o = v.get_object();
  quenda::TQuendaRtti rtti;
  TFuzzDoc doc;
  rtti.DeSerialize(o, doc);
  boost::json::serialize(rtti.serialize(doc));
  // The getters are called on the member's key whatever its JSON type, so a string is also asked
  // for as a number, a flag and a date.
  for (const auto& member : o) {
    quenda::TQuendaRtti::VariantFromJson(member.value());
    std::string s;
    int32_t n = 0;
    double f = 0;
    bool b = false;
    quenda::TDateTime t;
    quenda::JsonGetStr(o, member.key(), s);
    quenda::JsonGetInt(o, member.key(), n);
    quenda::JsonGetFloat(o, member.key(), f);
    quenda::JsonGetBool(o, member.key(), b);
    quenda::JsonGetDate(o, member.key(), t);
    quenda::JsonGetTime(o, member.key(), t);
  }
  return 0;
}

QUENDA_FUZZ_SEEDS(object_json) {
  using namespace quenda::fuzz::detail_object_json;
  TFuzzDoc d;
  d.name = "bill";
  d.posted = true;
  d.number = 1234567890123;
  d.small = -3;
  d.kind = fkBank;
  d.mode = TFuzzMode::On;
  d.day = quenda::TDateTime::FromDateTime(2024, 3, 11, 10, 30, 0);
  d.extra = "x";
  d.lines = {{1, 2.5}, {2, -1}};
  d.tags = {"a", "b"};
  d.head = std::make_unique<TFuzzLine>(TFuzzLine{9, 9.5});
  boost::json::object put;
  quenda::JsonPutStr(put, "s", "نص");
  // 5000000000 is above the 32-bit maximum of 2147483647, while the target reads members into an
  // int32_t, so this seed already holds a number that does not fit.
  quenda::JsonPutInt(put, "i", 5000000000LL);
  quenda::JsonPutFloat(put, "f", 1.25);
  quenda::JsonPutBool(put, "b", true);
  quenda::JsonPutDate(put, "d", d.day);
  quenda::JsonPutDateTime(put, "dt", d.day);
  quenda::JsonPutTime(put, "t", d.day);
  quenda::JsonPutIdName(put, "cur", 3, "USD");
  return {{"described", boost::json::serialize(quenda::TQuendaRtti().serialize(d))},
          {"put-helpers", boost::json::serialize(put)},
          // Numbers beyond the 64-bit range were cast to integers.
          {"regress-int-1e50", R"({"":1E50})"},
          {"regress-int-2-64", R"({"number":18446744073709551616,"kind":-1e20})"}};
}
