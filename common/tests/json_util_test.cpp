#include "common/json_util.h"
#include "common/sql_text.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace quenda {
namespace {

namespace bj = boost::json;

TEST(JsonGet, ChangesTheTargetOnlyWhenTheKeyIsPresent) {
  auto obj = bj::parse(R"({"s":"x","n":12,"ns":"34","f":2.5,"b":1,"b2":2,"bt":true,"nul":null})").as_object();
  std::string s = "keep";
  int32_t n = -1;
  double f = -1;
  bool b = false;
  JsonGetStr(obj, "missing", s);
  JsonGetInt(obj, "missing", n);
  JsonGetFloat(obj, "missing", f);
  JsonGetBool(obj, "missing", b);
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(n, -1);
  EXPECT_EQ(f, -1);
  EXPECT_FALSE(b);

  JsonGetStr(obj, "s", s);
  EXPECT_EQ(s, "x");
  JsonGetStr(obj, "n", s);
  EXPECT_EQ(s, "12");
  JsonGetInt(obj, "ns", n);
  EXPECT_EQ(n, 34);
  JsonGetDouble(obj, "f", f);
  EXPECT_EQ(f, 2.5);
  JsonGetInt(obj, "s", n);
  EXPECT_EQ(n, 0);  // a present key that is no number reads as 0
  JsonGetBool(obj, "b", b);
  EXPECT_TRUE(b);
  JsonGetBool(obj, "b2", b);
  EXPECT_FALSE(b);  // only the integer 1 is true
  JsonGetBool(obj, "bt", b);
  EXPECT_TRUE(b);
  JsonGetStr(obj, "nul", s);
  EXPECT_EQ(s, "");
}

TEST(JsonPut, WritesTheWireForms) {
  bj::object obj;
  TDateTime t = TDateTime::FromDateTime(2024, 3, 9, 7, 5, 3);
  JsonPutStr(obj, "s", "نص");
  JsonPutInt(obj, "i", 5000000000LL);
  JsonPutFloat(obj, "f", 1.25);
  JsonPutBool(obj, "b", true);
  JsonPutBool(obj, "nb", false);
  JsonPutDate(obj, "d", t);
  JsonPutDateTime(obj, "dt", t);
  JsonPutTime(obj, "t", t);
  JsonPutIdName(obj, "cur", 3, "USD");
  EXPECT_EQ(bj::serialize(obj),
            R"({"s":"نص","i":5000000000,"f":1.25E0,"b":1,"nb":0,"d":"'2024-03-09'","dt":"'2024-03-09 07:05:03'",)"
            R"("t":"'07:05:03'","cur":{"id":3,"name":"USD"}})");
}

TEST(JsonDates, ReadBackWhatThePutHelpersWrite) {
  bj::object obj;
  TDateTime t = TDateTime::FromDateTime(2024, 3, 9, 7, 5, 3);
  JsonPutDate(obj, "d", t);
  JsonPutTime(obj, "t", t);
  obj["plain"] = "2024-12-31";
  obj["bad"] = "0";
  TDateTime d, tm, plain, bad = t;
  JsonGetDate(obj, "d", d);
  JsonGetTime(obj, "t", tm);
  JsonGetDate(obj, "plain", plain);
  JsonGetTime(obj, "bad", bad);
  EXPECT_EQ(d, TDateTime::FromDate(2024, 3, 9));
  EXPECT_EQ(SqlTimeStr(tm, false), "07:05:03");
  EXPECT_EQ(plain, TDateTime::FromDate(2024, 12, 31));
  EXPECT_EQ(bad.Value(), 0);
}

TEST(JsonGet, IntegersOutsideTheirRangeReadAsZero) {
  // Beyond 64 bits (1E50, 2^64 and more) a cast would be undefined; beyond 32 bits it would wrap.
  struct Case {
    const char* json;
    int32_t n;
  } cases[] = {{R"({"":1E50})", 0},
               {R"({"":-1e20})", 0},
               {R"({"":18446744073709551616})", 0},
               {R"({"":18446744073709551615})", 0},
               {R"({"":4294967297})", 0},
               {R"({"":4294967297.5})", 0},
               {R"({"":2147483647})", INT32_MAX},
               {R"({"":-2147483648.7})", INT32_MIN},
               {R"({"":1.9})", 1}};
  for (const auto& c : cases) {
    auto obj = bj::parse(c.json).as_object();
    int32_t n = -1;
    bool b = false;
    JsonGetInt(obj, "", n);
    JsonGetBool(obj, "", b);
    EXPECT_EQ(n, c.n) << c.json;
    EXPECT_EQ(b, c.n == 1) << c.json;
  }
}

}  // namespace
}  // namespace quenda
