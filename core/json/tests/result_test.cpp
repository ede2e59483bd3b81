/*
 * Runs small MySQL tables through the TJsonHelper result writers and checks the JSON that comes
 * out. Typically a test declares columns in a result object and opens a query, and
 * QryRepToJsonByCol walks the rows, filling DATA, calling the row callback and adding up totals.
 * The TRepJsonEnv passed along decides date format, rounding, aliases and whether rows go into the
 * object or are streamed as text. In the streamed case ResultText has to join the two parts.
 * ResultJson provides the scratch database and the raw connection; StreamedRows adds a table of
 * extreme values.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/db/query.h"
#include "core/json/query_dataset.h"
#include "core/json/json_helper.h"
#include "core/json/rep_json_env.h"
#include "core/json/tests/mysql_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Its slashes make dates that went through the env distinguishable from the default form
// 2024-03-11.
class DayMonthYear : public TRepJsonEnv {
 public:
  std::string DateToStr(TDateTime d) const override { return FormatDateTime("dd/mm/yyyy", d); }
};

class ResultJson : public ::testing::Test {
 protected:
  // The database is made once for the whole suite, so tests must not change its rows; db_ is
  // static because this function is.
  static void SetUpTestSuite() {
    db_ = test::ScratchDatabase("result");
    test::RawSql sql(db_);
    sql.Exec(
        "create table moves (id int, name varchar(20), `Acc Name` varchar(20), amount decimal(12,2),"
        " day date, posted tinyint, note varchar(10));"
        "insert into moves values (1,'first','cash',1000.50,'2024-03-11',1,null),"
        " (2,'second','bank',234.25,'2024-12-31',0,'n'), (3,'third',null,-0.75,null,1,'n');");
  }
  void SetUp() override { link_ = std::make_unique<test::MysqlLink>(db_); }
  std::unique_ptr<TMysqlDataSet> Open(const std::string& sql) { return link_->Open(sql); }

  static std::string db_;
  std::unique_ptr<test::MysqlLink> link_;
};
std::string ResultJson::db_;

// The columns a report unit would declare for the table above.
void Declare(bj::object& res) {
  TJsonHelper::AddRefColumn(res, "id");
  TJsonHelper::AddColumn(res, "Name", "name", 1, "center", "center", 0, 5, ftNormal);
  // The query field is called "Acc Name"; the underscore in the declared key is matched with the
  // space.
  TJsonHelper::AddColumn(res, "Account", "acc_name", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Amount", "Amount", 3, "right", "right", true, 0, "0", ftCurrency);
  TJsonHelper::AddColumn(res, "Day", "day", 4, "center", "center", true, 0, "-1", true, "textbox");
  TJsonHelper::AddColumn(res, "Posted", "posted", 5, "center", "center", 0, 7, ftNormal);
  // A column without a query field stays declared but gets no member in the rows.
  TJsonHelper::AddColumn(res, "Missing", "no_such_field", 2, "center", "center", 0, 5, ftNormal);
}

TEST_F(ResultJson, RowsAreKeyedByDataFieldsAndTypedByTheirDeclaration) {
  auto qry = Open("select id, name, `Acc Name`, amount, day, posted from moves order by id");
  bj::object res;
  Declare(res);
  // The first total keeps the default CalcType, a sum; CalcType 2 over the ids 1, 2 and 3 gives 3,
  // where a sum would give 6.
  TRepTotals sums(2);
  sums[0].fieldname = "amount";
  sums[0].fieldcaption = "Total";
  sums[1].fieldname = "id";
  sums[1].CalcType = 2;
  TJsonHelper::QryRepToJsonByCol(DayMonthYear(), *qry, res, &sums, true);

  const bj::array& data = res.at("DATA").as_array();
  ASSERT_EQ(data.size(), 3u);
  const bj::object& r0 = data[0].as_object();
  EXPECT_EQ(r0.at("id"), "1");  // a reference column is text
  EXPECT_EQ(r0.at("name"), "first");
  EXPECT_EQ(r0.at("acc_name"), "cash");  // found as "Acc Name"
  EXPECT_DOUBLE_EQ(r0.at("Amount").as_double(), 1000.5);
  EXPECT_EQ(r0.at("day"), "11/03/2024");
  EXPECT_EQ(r0.at("posted"), true);
  EXPECT_FALSE(r0.contains("no_such_field"));
  EXPECT_EQ(data[1].as_object().at("posted"), false);
  const bj::object& r2 = data[2].as_object();
  // NULL is written as empty text for text and date columns, unlike the unknown field above, which
  // is left out.
  EXPECT_EQ(r2.at("acc_name"), "");
  EXPECT_EQ(r2.at("day"), "");

  // 1000.50 + 234.25 - 0.75 = 1234.00. The raw sum stays in res, while the totals array carries it
  // as text with separators and two decimals.
  EXPECT_DOUBLE_EQ(sums[0].res, 1234.0);
  EXPECT_DOUBLE_EQ(sums[1].res, 3);
  const bj::array& totals = res.at("totals").as_array();
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0], bj::parse(R"({"controlname":"amount","val":"1,234.00","controlcaption":"Total"})"));
  EXPECT_EQ(totals[1].as_object().at("val"), "3.00");
}

// Type 2 rounds to whole numbers with halves going away from zero: 1000.5 gives 1001, 234.25 gives
// 234 and -0.75 gives -1.
TEST_F(ResultJson, IntegersComeOutAsNumbers) {
  auto qry = Open("select id, amount from moves order by id");
  bj::object res;
  TJsonHelper::AddColumn(res, "Id", "id", 2, "c", "c", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Amount", "amount", 2, "c", "c", 0, 5, ftNormal);
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *qry, res);
  EXPECT_EQ(bj::serialize(res.at("DATA")), R"([{"id":1,"amount":1001},{"id":2,"amount":234},{"id":3,"amount":-1}])");
}

TEST_F(ResultJson, RowsAreAppendedToDataAlreadyThereAndARepeatedFieldKeepsItsFirstValue) {
  // With "name" the two columns have different keys. With "id" both want the same key, and the
  // integer written by the first column wins over the text of the second.
  for (const char* again : {"name", "id"}) {
    bj::object res;
    TJsonHelper::AddColumn(res, "Id", "id", 2, "c", "c", 0, 5, ftNormal);
    TJsonHelper::AddColumn(res, "Again", again, 1, "c", "c", 0, 5, ftNormal);
    TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *Open("select id, name from moves where id = 1"), res);
    TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *Open("select id, name from moves where id > 1 order by id"), res);
    EXPECT_EQ(bj::serialize(res.at("DATA")),
              std::string(again) == "id"
                  ? R"([{"id":1},{"id":2},{"id":3}])"
                  : R"([{"id":1,"name":"first"},{"id":2,"name":"second"},{"id":3,"name":"third"}])");
  }
}

TEST_F(ResultJson, WithoutFillOnlyTheDeclarationsAndTheSumsAreMade) {
  auto qry = Open("select id, amount from moves");
  bj::object res;
  Declare(res);
  TRepTotals sums(1);
  sums[0].fieldname = "amount";
  sums[0].CalcType = 3;
  int calls = 0;
  // The last argument turns off the writing of rows, yet the query is still walked: the callback
  // runs three times and the average is computed. DATA is left as an empty array, and the first
  // false keeps totals out of res.
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *qry, res, &sums, false, nullptr, nullptr, nullptr, false,
                                 [&](TRepDataSet&, int, bj::object&, TJsonHelper*, const TRepJsonEnv&) { ++calls; },
                                 nullptr, false);
  EXPECT_TRUE(res.at("DATA").as_array().empty());
  EXPECT_EQ(res.at("columns").as_array().size(), 7u);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(sums[0].res, 1234.0 / 3, 1e-9);
  EXPECT_FALSE(res.contains("totals"));
}

TEST_F(ResultJson, ConditionAndChangeFieldsLimitWhatATotalCounts) {
  auto qry = Open("select id, amount, note, posted from moves order by id");
  bj::object res;
  TRepTotals t(3);
  t[0].fieldname = "amount";
  t[0].ConditionField = "note";
  t[0].ConditionFieldVal = "n";
  t[1].fieldname = "amount";
  t[1].OnChangeField = "posted";  // rows 2 and 3 differ from the row before, row 1 starts
  t[2].fieldname = "amount";
  t[2].CalcType = 5;
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *qry, res, nullptr, false, nullptr, nullptr, &t, true);
  // Rows 2 and 3 have the note n: 234.25 - 0.75 = 233.5. The NULL note of row 1 does not match.
  EXPECT_DOUBLE_EQ(t[0].res, 233.5);
  EXPECT_DOUBLE_EQ(t[1].res, 1234.0);
  EXPECT_DOUBLE_EQ(t[2].res, -0.75);
  EXPECT_EQ(res.at("totals").as_array()[2].as_object().at("val"), "-0.75");
}

TEST_F(ResultJson, AliasDictionaryRenamesTheWrittenFields) {
  auto qry = Open("select id, name from moves order by id");
  bj::object res;
  TJsonHelper::AddColumn(res, "Id", "id", 1, "c", "c", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Name", "name", 1, "c", "c", 0, 5, ftNormal);
  // Fields without an entry keep their name, as id does here. The new name has to appear in
  // datafields and in the rows alike, or a reader could not match them.
  TAliasDictionary names{{"name", "value"}};
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), *qry, res, nullptr, false, nullptr, nullptr, nullptr, false, nullptr,
                                 nullptr, true, &names);
  EXPECT_EQ(res.at("datafields").as_array()[1].as_object().at("name"), "value");
  EXPECT_EQ(res.at("DATA").as_array()[0].as_object().at("value"), "first");
  EXPECT_EQ(res.at("DATA").as_array()[0].as_object().at("id"), "1");
}

TEST_F(ResultJson, ColumnsCanBeTakenFromTheQueryItself) {
  auto qry = Open("select id, `Acc Name`, amount, day from moves order by id");
  bj::object res;
  std::vector<std::string> seen;
  TJsonHelper::QryRepToJsonByQry(
      TRepJsonEnv(), *qry, res, nullptr,
      [&](int col, const std::string& field, int count, bj::object&) { seen.push_back(field + "/" + std::to_string(count)); });
  const bj::array& cols = res.at("columns").as_array();
  // Four query fields plus the leading rowstyle column, which shifts each query field one place
  // up. rowstyle is only declared; the rows carry no value for it.
  ASSERT_EQ(cols.size(), 5u);
  EXPECT_EQ(cols[0].as_object().at("datafield"), "rowstyle");
  // A space in a field name becomes an underscore in the key, while the caption keeps it.
  EXPECT_EQ(cols[2].as_object().at("datafield"), "Acc_Name");
  EXPECT_EQ(cols[2].as_object().at("text"), "Acc Name");
  EXPECT_EQ(res.at("datafields").as_array()[1].as_object().at("type"), "int");
  EXPECT_EQ(res.at("datafields").as_array()[4].as_object().at("type"), "date");
  EXPECT_EQ(seen.front(), "id/4");
  const bj::object& r0 = res.at("DATA").as_array()[0].as_object();
  EXPECT_EQ(r0.at("Acc_Name"), "cash");
  EXPECT_EQ(r0.at("day"), "2024-03-11");
  EXPECT_FALSE(r0.contains("rowstyle"));
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

class RoundsToCents : public TRepJsonEnv {
 public:
  bool ReportsRoundResults() const override { return true; }
  double RoundFloat(double v, Floattype kind) const override {
    kinds.push_back(kind);
    return std::round(v * 100) / 100;
  }
  // It is mutable because RoundFloat is const; it records which number kind the writer passed.
  mutable std::vector<Floattype> kinds;
};

TEST_F(ResultJson, FloatsAreRoundedByTheirNumberKindWhenTheSessionRounds) {
  auto qry = Open("select 1.23456 as v");
  boost::json::object res;
  TJsonHelper::AddColumn(res, "V", "v", 3, "c", "c", 0, 5, ftAmount);
  RoundsToCents env;
  TJsonHelper::QryRepToJsonByCol(env, *qry, res);
  EXPECT_DOUBLE_EQ(res.at("DATA").as_array()[0].as_object().at("v").as_double(), 1.23);
  EXPECT_EQ(env.kinds, std::vector<Floattype>{ftAmount});
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

TEST_F(ResultJson, QueriesOfTheDataLayerWriteTheSameResult) {
  Tconnection conn(test::TestSettings(db_));
  auto q = conn.CreateQuery();
  q->SQL().Add("select id, name, `Acc Name`, amount, day, posted from moves order by id");
  q->Open();
  TQueryRepDataSet rows(*q);
  bj::object viaQuery;
  Declare(viaQuery);
  std::vector<std::string> names;
  TJsonHelper::QryRepToJsonByCol(DayMonthYear(), rows, viaQuery, nullptr, false, nullptr, nullptr, nullptr, false,
                                 [&](TRepDataSet& r, int, bj::object&, TJsonHelper*, const TRepJsonEnv&) {
                                   // The callback runs with the query on the current row, which is
                                   // why the names arrive in row order.
                                   names.push_back(r.Query()->FieldByName("name").AsString());
                                 });
  auto raw = Open("select id, name, `Acc Name`, amount, day, posted from moves order by id");
  // A separate result object is needed because a second run on viaQuery would append its rows.
  bj::object viaClient;
  Declare(viaClient);
  TJsonHelper::QryRepToJsonByCol(DayMonthYear(), *raw, viaClient);
  EXPECT_EQ(bj::serialize(viaQuery), bj::serialize(viaClient));
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

class AddsAliases : public TRepJsonEnv {
 public:
  bool ReportsAddAlias() const override { return true; }
};

TEST_F(ResultJson, CaptionAliasesRenameFieldsWhenTheSessionAsks) {
  auto qry = Open("select id, name from moves order by id");
  bj::object res;
  // Both captions are Name, so the second key is numbered Name_2. The new key has to match in
  // datafields, columns and rows.
  TJsonHelper::AddColumn(res, "Name", "id", 2, "c", "c", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Name", "name", 1, "c", "c", 0, 5, ftNormal);
  TJsonHelper::QryRepToJsonByCol(AddsAliases(), *qry, res);
  EXPECT_EQ(res.at("datafields").as_array()[1].as_object().at("name"), "Name_2");
  EXPECT_EQ(res.at("columns").as_array()[1].as_object().at("datafield"), "Name_2");
  EXPECT_EQ(bj::serialize(res.at("DATA").as_array()[0]), R"({"Name":1,"Name_2":"first"})");
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// The rows of an edge-value table, written once as objects and once streamed as text.
class StreamedRows : public ResultJson {
 protected:
  // This function hides the one of the base class, and gtest calls only this one, so the base
  // version must be called first to create the database.
  static void SetUpTestSuite() {
    ResultJson::SetUpTestSuite();
    test::RawSql(db_).Exec(
        "create table edges (id bigint, t varchar(40), d decimal(20,4), f double, day date, stamp datetime,"
        " flag tinyint);"
        "insert into edges values"
        " (1, 'plain', 1000.5, 0.1, '2024-03-11', '2024-03-11 08:30:00', 1),"
        " (-9223372036854775807, 'back\\\\slash only', -0.0001, -1e300, '0000-00-00', '0000-00-00 00:00:00', 0),"
        " (null, null, null, null, null, null, null),"
        " (9223372036854775807, 'say \"hi\"', 9999999999999999.9999, 3.14159265358979, '1899-12-30',"
        "  '2099-12-31 23:59:59', 5),"
        " (0, concat('tab\\tnew\\nline\\r', char(1), char(31), char(127), '/end'), 0, 1e-7, '2000-02-29', null, 0),"
        " (42, 'حساب الصندوق الرئيسي', 12.345, 123456789012.5, '2024-12-31', '2024-12-31 00:00:00', -1),"
        " (7, '', 1, 2, '2024-01-01', null, 1);");
  }

  static void DeclareEdges(bj::object& res) {
    TJsonHelper::AddColumn(res, "Id", "id", 2, "c", "c", 0, 5, ftNormal);
    TJsonHelper::AddColumn(res, "Text", "t", 1, "c", "c", 0, 5, ftNormal);
    TJsonHelper::AddColumn(res, "Dec", "d", 3, "c", "c", 0, 5, ftCurrency);
    TJsonHelper::AddColumn(res, "Float", "f", 3, "c", "c", 0, 5, ftAmount);
    TJsonHelper::AddColumn(res, "Day", "day", 4, "c", "c", 0, 5, ftNormal);
    TJsonHelper::AddColumn(res, "Stamp", "stamp", 4, "c", "c", 0, 5, ftNormal);
    TJsonHelper::AddColumn(res, "Flag", "flag", 5, "c", "c", 0, 5, ftNormal);
    // The field flag is read a second time under a key that differs only in case. That counts as a
    // key of its own, so streaming is still possible.
    TJsonHelper::AddColumn(res, "Flag as text", "Flag", 1, "c", "c", 0, 5, ftNormal);
  }

  // The result text both ways; the streamed one also tells whether rows went into the text.
  std::pair<std::string, std::string> BothWays(TRepJsonEnv& env, const std::string& sql, bool& streamed,
                                               void (*prepare)(bj::object&) = nullptr) {
    bj::object objects, texts;
    for (bj::object* res : {&objects, &texts}) {
      DeclareEdges(*res);
      if (prepare) prepare(*res);
    }
    TRepTotals sums(1), streamedSums(1);
    sums[0].fieldname = streamedSums[0].fieldname = "d";
    TJsonHelper::QryRepToJsonByCol(env, *Open(sql), objects, &sums, true);
    std::string rows;
    env.StreamRowsTo(&rows);
    TJsonHelper::QryRepToJsonByCol(env, *Open(sql), texts, &streamedSums, true);
    // env outlives rows, which is local, so the pointer has to be taken back before returning; it
    // also lets the next run write objects again.
    env.StreamRowsTo(nullptr);
    // Read this before the return statement moves rows away.
    streamed = !rows.empty();
    EXPECT_DOUBLE_EQ(sums[0].res, streamedSums[0].res);
    return {bj::serialize(objects), TJsonHelper::ResultText(texts, std::move(rows))};
  }
};

TEST_F(StreamedRows, GiveTheSameTextAsTheRowObjects) {
  DayMonthYear dates;
  RoundsToCents rounding;
  TRepJsonEnv plain;
  // The query runs twice, so its order must be fixed. The row with a NULL id ties with id 1, and t
  // decides between them.
  const std::string all = "select * from edges order by coalesce(id, 1), t";
  for (TRepJsonEnv* env : std::initializer_list<TRepJsonEnv*>{&plain, &dates, &rounding}) {
    // Many rows, one row and none test the commas and the empty case; without rows the string
    // stays empty and the text must still agree.
    for (const std::string& sql : {all, all + " limit 1", std::string("select * from edges where false")}) {
      bool streamed = false;
      auto [objects, text] = BothWays(*env, sql, streamed);
      EXPECT_EQ(text, objects) << sql;
      EXPECT_EQ(streamed, sql != "select * from edges where false") << sql;
    }
  }
}

TEST_F(StreamedRows, RowsAlreadyThereOrARepeatedKeyKeepTheObjects) {
  TRepJsonEnv env;
  const std::string sql = "select * from edges order by coalesce(id, 1), t";
  // Each entry prepares a result in which the writer must fall back to objects: DATA already holds
  // a row, or two columns share the key id.
  const std::pair<void (*)(bj::object&), const char*> cases[] = {
      {[](bj::object& res) { res["DATA"] = bj::array{bj::object{{"id", 0}}}; }, "rows already written"},
      {[](bj::object& res) { TJsonHelper::AddColumn(res, "Again", "id", 1, "c", "c", 0, 5, ftNormal); },
       "a repeated key"},
  };
  for (const auto& [prepare, what] : cases) {
    bool streamed = true;
    auto [objects, text] = BothWays(env, sql, streamed, prepare);
    EXPECT_FALSE(streamed) << what;
    EXPECT_EQ(text, objects) << what;
  }
}

TEST_F(StreamedRows, StandBeforeRowsAddedAfterThem) {
  TRepJsonEnv env;
  bj::object objects, texts;
  std::string rows;
  for (bj::object* res : {&objects, &texts}) {
    DeclareEdges(*res);
    env.StreamRowsTo(res == &texts ? &rows : nullptr);
    // This call yields the rows 1, 7, 42 and 9223372036854775807; the next one adds the two ids at
    // or below zero, and the NULL id matches neither.
    TJsonHelper::QryRepToJsonByCol(env, *Open("select * from edges where id > 0 order by id"), *res);
    TJsonHelper::QryRepToJsonByCol(env, *Open("select * from edges where id <= 0 order by id"), *res);
    (*res)["after"] = "the rows";
  }
  EXPECT_FALSE(rows.empty());
  // The member "after" follows DATA, so the streamed rows must be put inside DATA and not at the
  // end of the text.
  EXPECT_EQ(TJsonHelper::ResultText(texts, std::move(rows)), bj::serialize(objects));
}

}  // namespace
}  // namespace quenda
