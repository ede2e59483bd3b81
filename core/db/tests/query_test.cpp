/*
 * Takes TQuery from SQL text to rows: cursor moves, typed cells, named parameters, paging, clause
 * building, filters, scripts and the callback form of Open. Text gathers in SQL(), Open or Execute
 * sends it, and fields are then read at the cursor's row. Paging limits, the filter and its switch
 * stay with the object across opens, and several tests reuse one query to check that. Some tests
 * look only at the SQL text a query ends up with, others at the rows it returns.
 */
#include <gtest/gtest.h>

#include "core/db/query.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class QueryTest : public DbTest {
 protected:
  // The caller owns the returned query, which already stands on its first row if there is one. A
  // failing statement leaves as an exception, and the unique_ptr then frees the query.
  std::unique_ptr<TQuery> Open(const std::string& sql) {
    auto q = conn().CreateQuery();
    q->SQL().Add(sql);
    q->Open();
    return q;
  }
};

TEST_F(QueryTest, CursorStandsOnTheFirstRowWithBofUntilAForwardMove) {
  auto q = Open("select 1 as n union all select 2 union all select 3");
  EXPECT_TRUE(q->Bof());
  EXPECT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("n").AsInteger(), 1);
  q->Next();
  EXPECT_FALSE(q->Bof());
  EXPECT_EQ(q->FieldByName("N").AsInteger(), 2);
  q->Next();
  q->Next();  // past the last row: Eof, still on row 3
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(q->Fields(0).AsInteger(), 3);
  // Prior clears Eof and moves from row 3 to row 2, since the cursor had stayed on row 3. A
  // backward walk begun at Eof must therefore read the current row before its first Prior.
  q->Prior();
  EXPECT_FALSE(q->Eof());
  EXPECT_EQ(q->Fields(0).AsInteger(), 2);
  q->Prior();
  q->Prior();  // before the first row: Bof, still on row 1
  EXPECT_TRUE(q->Bof());
  EXPECT_EQ(q->Fields(0).AsInteger(), 1);
  // Last raises Eof at once although it stands on a valid row, so a loop on !Eof() started here
  // would run zero times.
  q->Last();
  EXPECT_TRUE(q->Eof());
  q->First();
  EXPECT_TRUE(q->Bof());
  EXPECT_EQ(q->RecNo(), 1u);

  std::vector<int> walked;
  // Works because Next onto row 3 leaves Eof false; it takes one more Next to raise it. Otherwise
  // the walk would lose the last row.
  for (q->First(); !q->Eof(); q->Next()) walked.push_back(q->Fields(0).AsInteger());
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
}

TEST_F(QueryTest, EmptyResultHasBothFlagsAndFieldsReadAsDefaults) {
  // A false condition yields columns without rows, so known names are still found and read as
  // null, while an unknown name throws even here.
  auto q = Open("select 1 as n, 'x' as s from dual where false");
  EXPECT_TRUE(q->Bof());
  EXPECT_TRUE(q->Eof());
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_EQ(q->RecordCount(), 0u);
  EXPECT_TRUE(q->FieldByName("n").IsNull());
  EXPECT_EQ(q->FieldByName("n").AsInteger(), 0);
  EXPECT_EQ(q->FieldByName("s").AsString(), "");
  EXPECT_THROW(q->FieldByName("missing"), EDatabaseError);
}

TEST_F(QueryTest, FieldsAreTypedByTheirColumns) {
  conn().RunCommand(
      "create table t (i bigint, u bigint unsigned, d decimal(12,4), f double, dt date, ts datetime, tm time, "
      "s varchar(20), b varbinary(10), n int, bits bit(10))");
  conn().RunCommand(
      "insert into t values (-5, 18446744073709551615, 12.5000, 0.25, '2024-02-29', '2024-03-01 13:45:10', "
      "'10:30:00', 'text', x'610062', null, b'1000000001')");
  auto q = Open("select * from t");
  EXPECT_EQ(q->FieldByName("i").AsLargeInt(), -5);
  EXPECT_EQ(q->FieldByName("i").Value(), Variant(-5));
  // A decimal is held as a floating number, which is why its text below is 12.5 and not the
  // column's 12.5000.
  EXPECT_EQ(q->FieldByName("d").DataType(), TFieldType::Float);
  EXPECT_DOUBLE_EQ(q->FieldByName("d").AsFloat(), 12.5);
  EXPECT_EQ(q->FieldByName("d").AsString(), "12.5");
  EXPECT_EQ(q->FieldByName("d").AsInteger(), 13);  // rounded
  EXPECT_DOUBLE_EQ(q->FieldByName("f").Value().AsFloat(), 0.25);
  EXPECT_EQ(q->FieldByName("dt").AsDateTime(), TDateTime::FromDate(2024, 2, 29));
  EXPECT_EQ(q->FieldByName("ts").AsDateTime(), TDateTime::FromDateTime(2024, 3, 1, 13, 45, 10));
  EXPECT_EQ(q->FieldByName("ts").Value().kind(), Variant::Kind::DateTime);
  // A time without a date is a fraction of a day: 10:30 is 10.5 hours, and 10.5 / 24 = 0.4375.
  EXPECT_NEAR(q->FieldByName("tm").AsDateTime().Value(), 10.5 / 24, 1e-9);
  EXPECT_EQ(q->FieldByName("s").AsString(), "text");
  // The length is given because a std::string built from the bare literal would stop at the zero
  // byte.
  EXPECT_EQ(q->FieldByName("b").AsString(), std::string("a\0b", 3));  // zero byte kept
  EXPECT_TRUE(q->FieldByName("n").IsNull());
  EXPECT_EQ(q->FieldByName("n").AsInteger(), 0);
  EXPECT_FALSE(q->FieldByName("n").AsBoolean());
  // The bits are 512 + 1 = 513, more than one byte holds, so both bytes of the cell must be read.
  EXPECT_EQ(q->FieldByName("bits").AsInteger(), 513);
  // This value is above INT64_MAX, so it is checked as text.
  EXPECT_EQ(q->FieldByName("u").AsString(), "18446744073709551615");
}

// Cells are typed by hand for speed; they must give what the date and number library gives.
TEST_F(QueryTest, DatesAndIntegersReadAsTheLibraryComputesThem) {
  struct Case {
    const char* text;
    int y, m, d, h, mi, s;
  };
  // Chosen at calendar edges: 2000 has a 29 February and 2100 has none, and the first and last
  // rows are the ends of the four-digit years.
  const Case dates[] = {{"0001-01-01 00:00:00", 1, 1, 1, 0, 0, 0},      {"1899-12-29 18:00:00", 1899, 12, 29, 18, 0, 0},
                        {"1899-12-30 00:00:00", 1899, 12, 30, 0, 0, 0}, {"1900-02-28 06:30:00", 1900, 2, 28, 6, 30, 0},
                        {"2000-02-29 23:59:59", 2000, 2, 29, 23, 59, 59}, {"2100-03-01 12:00:00", 2100, 3, 1, 12, 0, 0},
                        {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59}};
  for (const Case& c : dates) {
    auto q = Open(std::string("select cast('") + c.text + "' as datetime) as t, cast('" + c.text +
                  "' as date) as d");
    EXPECT_EQ(q->Fields(0).AsDateTime(), TDateTime::FromDateTime(c.y, c.m, c.d, c.h, c.mi, c.s)) << c.text;
    EXPECT_EQ(q->Fields(1).AsDateTime(), TDateTime::FromDate(c.y, c.m, c.d)) << c.text;
  }
  // INT64_MIN is here because its digits without the sign exceed INT64_MAX, so reading them as a
  // signed number and negating afterwards would overflow.
  for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{123456789012345678}, int64_t{-999999999999999999},
                    INT64_MAX, INT64_MIN}) {
    auto q = Open("select cast(" + std::to_string(n) + " as signed) as n");
    EXPECT_EQ(q->Fields(0).AsLargeInt(), n);
  }
}

TEST_F(QueryTest, CellLengthsHoldAcrossNullNeighbours) {
  // Null and '' both carry no bytes but must stay distinct, and a length miscounted at a null
  // would show up in the cell after it.
  auto q = Open("select null as a, 'xy' as b, null as c, '' as d, 'last' as e");
  EXPECT_TRUE(q->Fields(0).IsNull());
  EXPECT_EQ(q->Fields(1).AsString(), "xy");
  EXPECT_TRUE(q->Fields(2).IsNull());
  EXPECT_FALSE(q->Fields(3).IsNull());
  EXPECT_EQ(q->Fields(3).AsString(), "");
  EXPECT_EQ(q->Fields(4).AsString(), "last");
}

TEST_F(QueryTest, ParameterValuesRoundTripUnchanged) {
  conn().RunCommand("create table t (id int, s varchar(200)) default charset=utf8mb4");
  // Quotes and backslashes need escaping in a literal, the Arabic text needs multi-byte characters
  // kept whole, and the last value holds ':id', which must not be taken for a parameter once it
  // stands in the statement.
  const std::vector<std::string> values = {
      "O'Brien \"quoted\"", "back\\slash \\' and \\\\", "فاتورة رقم ١٢ 'مبيعات'", "'; drop table t; --", "a:b :id",
  };
  auto ins = conn().CreateQuery();
  ins->SQL().Add("insert into t values (:id, :s)");
  // One query is executed five times with new values, so the placeholders must outlive Execute.
  // ParamByName("S") finds :s, so names match without regard to case.
  for (size_t i = 0; i < values.size(); ++i) {
    ins->ParamByName("id").SetAsInteger(static_cast<int64_t>(i));
    ins->ParamByName("S") = Variant(values[i]);
    ins->Execute();
  }
  auto q = conn().CreateQuery();
  // A colon inside a comment or a quoted string makes no parameter. The literal ':x' differs from
  // all the stored values, so that condition removes no row.
  q->SQL().Add("select s from t where s = :v and id >= :low /* :notaparam */ and ':x' <> s");
  for (const std::string& v : values) {
    q->ParamByName("v").SetAsString(v);
    q->ParamByName("low").SetAsInteger(0);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1u) << v;
    EXPECT_EQ(q->Fields(0).AsString(), v);
  }
  EXPECT_THROW(q->ParamByName("notaparam"), EDatabaseError);
  EXPECT_THROW(q->ParamByName("x"), EDatabaseError);
  EXPECT_EQ(RawSql(db_).Scalar("select count(*) from t"), std::to_string(values.size()));
}

TEST_F(QueryTest, PagingAddsOrReplacesTheLimitLine) {
  struct Case {
    std::vector<std::string> lines;
    int from, count;
    std::string last_line;
  };
  const std::vector<Case> cases = {
      {{"select id from t"}, 200, 100, "/**/limit 200,100"},
      {{"select id from t", "/**/limit 0,5"}, 200, 100, "/**/limit 200,100"},
      {{"select id from t;"}, 200, 100, "select id from t;"},
      {{"select id from t", "LIMIT 3"}, 200, 100, "LIMIT 3"},
      {{"select id from t"}, 0, 0, "select id from t"},
      {{"select id from t"}, 0, 7, "/**/limit 0,7"},
  };
  conn().RunCommand("create table t (id int)");
  for (const Case& c : cases) {
    auto q = conn().CreateQuery();
    for (const auto& l : c.lines) q->SQL().Add(l);
    q->SetLimitFrom(c.from);
    q->SetLimitCount(c.count);
    q->Open();
    // Read after Open because Open is what edits the text.
    EXPECT_EQ(q->SQL()[q->SQL().Count() - 1], c.last_line) << c.lines[0];
  }
  // A second open replaces its own earlier line rather than adding another.
  auto q = conn().CreateQuery();
  q->SQL().Add("select id from t");
  q->SetLimitFrom(200);
  q->SetLimitCount(100);
  q->Open();
  q->SetLimitFrom(300);
  // Only the start was changed, so the count of 100 carries over from the first open.
  q->Open();
  EXPECT_EQ(q->SQL().Text(), "select id from t\n/**/limit 300,100");
}

TEST_F(QueryTest, PagingLimitsTheRows) {
  conn().RunCommand("create table t (id int); insert into t values (1),(2),(3),(4),(5)");
  auto q = conn().CreateQuery();
  q->SQL().Add("select id from t order by id");
  // The start counts rows to skip, so 1 passes over id 1 and the page holds 2 and 3.
  q->SetLimitFrom(1);
  q->SetLimitCount(2);
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2u);
  EXPECT_EQ(q->Fields(0).AsInteger(), 2);
}

TEST_F(QueryTest, ClauseBuildersAddOneLineEach) {
  // This query is never opened, so table t need not exist; only the built text matters.
  TQuery q(&conn());
  q.SQL().Add("select a, count(*) from t");
  q.AddWhereToSql("a > 1");
  // The second condition must join with "and", and the quoted word where is data that has to come
  // through unchanged.
  q.AddWhereToSql("b = 'where'");
  q.StartOrConditions("and");
  // The connective of the first condition in a group is dropped: the text shows (c = 1) and then
  // or (c = 2).
  q.AddOrConditions("c = 1", "or");
  q.AddOrConditions("c = 2", "or");
  q.EndOrConditions();
  q.StartOrConditions("and");  // no condition: the opening line goes again
  q.EndOrConditions();
  q.AddGroupByToSql("a");
  q.AddGroupByToSql("b");
  q.AddHavingCondition("count(*) > 1", "and");
  q.AddHavingCondition("sum(x) > 0", "or");
  // The caller holds this flag between calls. While false, the builder writes "order by" and sets
  // it; once true, the next column is added after a comma.
  bool ordered = false;
  q.AddOrderByToSql("a", ordered);
  q.AddOrderByToSql("b desc", ordered);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(q.SQL().Text(),
            "select a, count(*) from t\nwhere a > 1\nand b = 'where'\nand (\n(c = 1)\nor (c = 2)\n)\n"
            "group by a\n, b\nhaving count(*) > 1\n or sum(x) > 0\norder by a\n, b desc");
}

TEST_F(QueryTest, ExecuteAndTryMatchKeepsTheFilterOnlyForExactlyOneRow) {
  conn().RunCommand("create table m (code varchar(10), name varchar(20)); "
                    "insert into m values ('A1','Apple'),('A10','Apple pie'),('B1','Banana'),('B1x','Banana')");
  auto q = conn().CreateQuery();
  q->SQL().Add("select code, name from m where code like 'A1%' or name like 'Banana%' order by code");
  // A10 also begins with A1, yet one row remains, so a match needs the whole value of one of the
  // listed fields.
  q->ExecuteAndTryMatch({"code", "name"}, true, "A1");
  EXPECT_EQ(q->RecordCount(), 1u);
  EXPECT_EQ(q->FieldByName("code").AsString(), "A1");
  q->ExecuteAndTryMatch({"code", "name"}, true, "Banana");  // two rows match: filter dropped
  EXPECT_EQ(q->RecordCount(), 4u);
  EXPECT_FALSE(q->Filtered());
  // A1 would match exactly one row here too, so it is the false flag that keeps all four.
  q->ExecuteAndTryMatch({"code"}, false, "A1");
  EXPECT_EQ(q->RecordCount(), 4u);
}

TEST_F(QueryTest, FilterHidesRowsFromCursorAndCount) {
  // After C++ and SQL have both read the escapes, the last name is a, one backslash, b.
  auto q = Open(
      "select 1 as id, 'O''Brien' as name, 10.5 as amount union all select 2, 'Ann', 3 "
      "union all select 3, null, 7 union all select 4, 'a\\\\b', 1");
  struct Case {
    std::string filter;
    std::vector<int> ids;
  };
  // In "amount > 5 and not id = 3" the amounts leave rows 1 and 3, then "not" negates the whole
  // comparison and leaves row 1. "like 'a%'" finds both Ann and the lower-case name, so it ignores
  // case.
  const std::vector<Case> cases = {
      {"name = 'O''Brien'", {1}},
      {"(name='Ann') or (id=3)", {2, 3}},
      {"amount > 5 and not id = 3", {1}},
      {"name is null", {3}},
      {"name like 'a%'", {2, 4}},
      {"name = 'a\\\\b'", {4}},
      {"id <> 1 and id <= 3", {2, 3}},
      {"", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    q->SetFilter(c.filter);
    q->SetFiltered(true);
    std::vector<int> ids;
    for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->FieldByName("id").AsInteger());
    EXPECT_EQ(ids, c.ids) << c.filter;
    EXPECT_EQ(q->RecordCount(), c.ids.size()) << c.filter;
  }
  q->SetFiltered(false);
  EXPECT_EQ(q->RecordCount(), 4u);

  // The filter stays on across a new open, read against the new columns.
  q->SetFilter("id = 2");
  q->SetFiltered(true);
  q->SQL().Clear();
  // The id column moves from first to second place, so a filter still bound to the old position
  // would compare 'x' with 2.
  q->SQL().Add("select 'x' as other, 2 as id union all select 'y', 3");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1u);
  EXPECT_EQ(q->FieldByName("other").AsString(), "x");
  EXPECT_THROW(q->SetFilter("nosuch = 1"), EDatabaseError);
}

TEST_F(QueryTest, OpenRunsScriptsAndKeepsTheLastResult) {
  auto q = conn().CreateQuery();
  q->SQL().Add("create temporary table tmp (id int);");
  q->SQL().Add("insert into tmp values (7), (8);");
  q->SQL().Add("select sum(id) as total from tmp;");
  q->SQL().Add("drop temporary table tmp");
  q->Open();
  // The result comes from the select, 7 + 8 = 15, although the drop after it ran last and gave no
  // rows.
  EXPECT_EQ(q->FieldByName("total").AsInteger(), 15);
  EXPECT_THROW(Open("select * from nosuch"), EDatabaseError);
  q->close();
  EXPECT_FALSE(q->Active());
}

TEST_F(QueryTest, UnthreadedOpenCallsEndProcAlsoWhenOpenFails) {
  std::vector<std::string> calls;
  auto q = conn().CreateQuery();
  q->SQL().Add("select 5 as n");
  // The log must read p5 and then end p: the first callback gets the open query and can read its
  // row, and the closing one follows.
  q->Open(
      false, "", [&](TQuery& r, const std::string& p) { calls.push_back(p + r.Fields(0).AsString()); },
      [&](const std::string& p) { calls.push_back("end " + p); }, "p", false);
  q->SQL().Clear();
  q->SQL().Add("select nosuch");
  // On a failed open the row callback is skipped, the closing one still runs, and the exception
  // reaches the caller all the same.
  EXPECT_THROW(q->Open(
                   false, "", [&](TQuery&, const std::string&) { calls.push_back("proc"); },
                   [&](const std::string& p) { calls.push_back("end2 " + p); }, "q", false),
               EDatabaseError);
  EXPECT_EQ(calls, (std::vector<std::string>{"p5", "end p", "end2 q"}));
}

}  // namespace
}  // namespace quenda::test
