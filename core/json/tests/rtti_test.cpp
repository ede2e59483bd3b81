/*
 * Turns described structs and query rows into JSON with TQuendaRtti and reads the structs back,
 * checking both directions. The types at the top supply the cases: plain, container and pointer
 * members, a class with its own JSON methods, and a member described as private. The last test
 * fills a scratch MySQL database, so it needs a reachable server.
 */
#include "core/json/quenda_rtti.h"

#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/db/query.h"
#include "core/json/tests/mysql_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda {
namespace {

namespace bj = boost::json;

BOOST_DEFINE_ENUM(TKind, kindCash, kindBank)

struct TLine {
  int id = 0;
  double amount = 0;
  BOOST_DESCRIBE_CLASS(TLine, (), (id, amount), (), ())
};

struct TDoc {
  std::string name;
  bool posted = false;
  int64_t number = 0;
  TKind kind = kindCash;
  TDateTime day;
  Variant extra;
  std::vector<TLine> lines;
  std::vector<std::string> tags;
  std::unique_ptr<TLine> head;
  int hiddenCount = 0;  // not declared: never written
};
// The serializer sees only the members named here, so a new field of TDoc has to join this list to
// be written and read.
BOOST_DESCRIBE_STRUCT(TDoc, (), (name, posted, number, kind, day, extra, lines, tags, head))

class TStamp {
 public:
  int value = 7;
  void AsQuendaJson(bj::object& o) const { o["stamp"] = "v" + std::to_string(value); }
  // Reverses AsQuendaJson: "v7" loses its first character and "7" becomes 7. A missing key throws.
  void FromQuendaJson(const bj::object& o) { value = std::stoi(std::string(o.at("stamp").as_string()).substr(1)); }
  BOOST_DESCRIBE_CLASS(TStamp, (), (value), (), ())
};

struct THolder {
  TStamp stamp;
  int secret = 1;
  // The access the serializer goes by comes from these lists: secret stands in the private one,
  // although the struct itself leaves it public.
  BOOST_DESCRIBE_CLASS(THolder, (), (stamp), (), (secret))
};

TEST(QuendaRtti, DescribedClassRoundTrips) {
  TDoc d;
  d.name = "bill";
  d.posted = true;
  d.number = 1234567890123;
  d.kind = kindBank;
  d.day = TDateTime::FromDate(2024, 3, 11);
  d.extra = "x";
  d.lines = {{1, 2.5}, {2, -1}};
  d.tags = {"a", "b"};
  d.head = std::make_unique<TLine>(TLine{9, 9.5});
  d.hiddenCount = 3;
  TQuendaRtti rtti;
  bj::object o = rtti.serialize(d);
  EXPECT_EQ(o.at("kind"), "kindBank");
  // Days count from 1899-12-30: 2024-01-01 is 45292, and 70 days later is 45362.
  EXPECT_EQ(o.at("day"), 45362.0);
  EXPECT_EQ(o.at("lines").as_array()[1], bj::parse(R"({"id":2,"amount":-1.0})"));
  EXPECT_FALSE(o.contains("hiddenCount"));

  TDoc back;
  rtti.DeSerialize(o, back);
  EXPECT_EQ(back.name, "bill");
  EXPECT_TRUE(back.posted);
  EXPECT_EQ(back.number, 1234567890123);
  EXPECT_EQ(back.kind, kindBank);
  EXPECT_EQ(back.day, d.day);
  EXPECT_EQ(back.extra, Variant("x"));
  // ASSERT ends the test here on a wrong size, before lines[0] is read from a vector that could be
  // empty.
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_DOUBLE_EQ(back.lines[0].amount, 2.5);
  EXPECT_EQ(back.tags, d.tags);
  ASSERT_TRUE(back.head);
  EXPECT_EQ(back.head->id, 9);
  EXPECT_EQ(bj::serialize(rtti.serialize(back)), bj::serialize(o));
}

TEST(QuendaRtti, ReadsKeysInAnyCaseAndKeepsWhatIsMissing) {
  TDoc d;
  d.name = "kept";
  // The JSON types differ from the members' types: the text "12" becomes 12, 1 becomes true, and 1
  // becomes kindBank, the second enumerator.
  TQuendaRtti().DeSerialize(bj::parse(R"({"NUMBER":"12","Posted":1,"KIND":1})").as_object(), d);
  EXPECT_EQ(d.number, 12);
  EXPECT_TRUE(d.posted);
  EXPECT_EQ(d.kind, kindBank);
  EXPECT_EQ(d.name, "kept");
}

TEST(QuendaRtti, OwnJsonMethodsComeFirst) {
  TStamp s;
  TQuendaRtti rtti;
  EXPECT_EQ(bj::serialize(rtti.serialize(s)), R"({"stamp":"v7"})");
  // With false the class's own methods are passed over and its described members are written
  // instead.
  EXPECT_EQ(bj::serialize(rtti.serialize(s, false)), R"({"value":7})");
  THolder h;
  h.stamp.value = 3;
  bj::object o = rtti.serialize(h);
  EXPECT_EQ(bj::serialize(o), R"({"stamp":{"stamp":"v3"}})");  // nested too; the private member stays out
  THolder back;
  rtti.DeSerialize(o, back);
  EXPECT_EQ(back.stamp.value, 3);
  EXPECT_TRUE(TQuendaRtti(nullptr, boost::describe::mod_any_access).serialize(h).contains("secret"));
}

TEST(QuendaRtti, QueryRowsBecomeObjectsByFieldName) {
  std::string db = test::ScratchDatabase("rtti");
  test::RawSql(db).Exec("create table t (id int, price double, name varchar(5));"
                        "insert into t values (1, 1.5, 'a'), (2, null, 'b')");
  test::MysqlLink link(db);
  auto qry = link.Open("select id, price, name from t order by id");
  // Boost.JSON writes the double 1.5 as 1.5E0. Comparing text also pins the key order to the
  // select order, for both kinds of query.
  const char* expected = R"([{"id":1,"price":1.5E0,"name":"a"},{"id":2,"price":null,"name":"b"}])";
  EXPECT_EQ(bj::serialize(TQuendaRtti().serialize(*qry)), expected);

  Tconnection conn(test::TestSettings(db));
  auto q = conn.CreateQuery();
  q->SQL().Add("select id, price, name from t order by id");
  q->Open();
  EXPECT_EQ(bj::serialize(TQuendaRtti().serialize(*q)), expected);
}

}  // namespace
}  // namespace quenda
