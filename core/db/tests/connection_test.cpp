#include <gtest/gtest.h>

#include "common/datetime.h"
#include "core/db/dataset.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/tests/db_fixture.h"
#include "testsupport/scratch_server.h"

namespace quenda::test {
namespace {

class ConnectionTest : public DbTest {};

TEST_F(ConnectionTest, RunSelectGivesFirstColumnOfFirstRowOrTheDefault) {
  conn().RunCommand("create table t (id int primary key, name varchar(20), note varchar(20)) engine=InnoDB;"
                    "insert into t values (1,'a',null),(2,'b','x')");
  EXPECT_EQ(conn().RunSelect("select name, id from t order by id").AsString(), "a");
  EXPECT_EQ(conn().RunSelect("select id from t where id=9", 42).AsInt64(), 42);
  EXPECT_EQ(conn().RunSelect("select note from t where id=1", "none").AsString(), "none");
  EXPECT_EQ(conn().RunSelect("select id from t where id=2").kind(), Variant::Kind::Int);
  try {
    conn().RunSelect("select nosuchcolumn from t");
    FAIL() << "no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), 1054u);
  }
}

TEST_F(ConnectionTest, RunCommandSwallowsErrorsAndKeepsStatementsBeforeTheFailure) {
  EXPECT_TRUE(conn().RunCommand("   \n "));
  EXPECT_TRUE(conn().RunCommand("create table t (id int)"));
  EXPECT_FALSE(conn().RunCommand("insert into t values (1); insert into nosuch values (2); insert into t values (3)"));
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id) from t"), "1");
  EXPECT_FALSE(conn().RunCommand(SqlLines{"selec 1"}));
  EXPECT_TRUE(conn().RunCommand(std::vector<std::string>{"insert into t", "values (5)"}));
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id order by id) from t"), "1,5");
}

TEST_F(ConnectionTest, ErrorsNameTheStatementButNeverAPassword) {
  try {
    conn().RunSelect("select nosuch from dual");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("select nosuch from dual"), std::string::npos);
  }
  // Statements that carry a secret column or value, on tables and routines that do not exist, or
  // that repeat a stored secret.
  conn().RunCommand("create table wh (wh_pwd varchar(20) primary key); insert into wh values ('Secret-42')");
  for (const char* sql : {"alter user nosuch@'%' identified by 'Secret-42'",
                          "insert into no_webhook (wh_name, wh_pwd) values ('a', 'Secret-42')",
                          "update no_users set backup_password='Secret-42'",
                          "call no_SaveOption('MailPass', 'Secret-42', 'a_options')",
                          "delete from no_feed_tokens where Token='Secret-42'",
                          // the server's own text quotes these
                          "update no_users set backup_password= ,'Secret-42'",
                          "insert into wh (wh_pwd) values ('Secret-42')"}) {
    try {
      conn().execute_script(sql);
      FAIL() << sql;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()).find("Secret-42"), std::string::npos) << e.what();
      EXPECT_NE(e.ErrorCode(), 0u) << sql;
    }
  }
}

TEST_F(ConnectionTest, ExecuteInsertAnswersTheNewIdOrTheGivenValue) {
  conn().RunCommand("create table t (id int auto_increment primary key, v varchar(10))");
  conn().RunCommand("insert into t values (null,'x')");
  EXPECT_EQ(conn().ExecuteInsert("insert into t set id=null, v='y' ;commit", 0, true), 2);
  EXPECT_EQ(conn().ExecuteInsert("update t set v='z' where id=2 ;commit", 2, true), 2);
  EXPECT_EQ(conn().ExecuteInsert("insert into t set id=null, v='w'", 0, false), 0);
  EXPECT_EQ(RawSql(db_).Scalar("select count(*) from t"), "3");
  EXPECT_THROW(conn().ExecuteInsert("insert into nosuch set id=null", 0, true), EDatabaseError);
}

TEST_F(ConnectionTest, AfterConnectCommandRunsOnEveryConnectAndAtOnceWhenOpen) {
  Tconnection c(TestSettings(db_));
  c.SetAfterConnectCommand("SET @@group_concat_max_len = 5000000;set @marker = 7;");
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(c.RunSelect("select @marker").AsInt64(), 7);
  c.Close_connecttion();
  EXPECT_EQ(c.RunSelect("select @@session.group_concat_max_len").AsInt64(), 5000000);
  EXPECT_EQ(c.RunSelect("select @marker").AsInt64(), 7);
  c.SetAfterConnectCommand("set @marker = 8");
  EXPECT_EQ(c.RunSelect("select @marker").AsInt64(), 8);
  EXPECT_EQ(c.AfterConnectCommand(), "set @marker = 8");
}

TEST_F(ConnectionTest, PropertiesCloseTheConnectionAndCopyAsAsked) {
  Tconnection c(TestSettings(db_));
  c.Connect();
  EXPECT_TRUE(c.GetConnected());
  c.Setdatabase("");
  EXPECT_FALSE(c.Connected());
  c.Connect();
  EXPECT_FALSE(c.GetConnected());  // open, but no database selected

  Tconnection copy("elsewhere.invalid", 1);
  conn().SetAfterConnectCommand("set @from = 'source'");
  copy.AssginConnectionProperty(conn(), false, false);
  EXPECT_EQ(copy.server(), "elsewhere.invalid");
  EXPECT_EQ(copy.Getport(), RequireDb().port);
  EXPECT_EQ(copy.UserName(), RequireDb().user);
  EXPECT_EQ(copy.database(), "");
  EXPECT_EQ(copy.AfterConnectCommand(), "set @from = 'source'");
  copy.AssginConnectionProperty(conn(), true, true);
  EXPECT_EQ(copy.database(), db_);
  EXPECT_EQ(copy.RunSelect("select concat(database(), ':', @from)").AsString(), db_ + ":source");
}

TEST_F(ConnectionTest, OwnConnectionUsesTheAdministratorAccountSetting) {
  SetAdministratorAccount({RequireDb().user, RequireDb().password});
  Tconnection admin(RequireDb().host, RequireDb().port);
  EXPECT_EQ(admin.UserName(), RequireDb().user);
  EXPECT_EQ(admin.RunSelect("select 1").AsInt64(), 1);
  SetAdministratorAccount({"root", "wrong"});
  Tconnection refused(RequireDb().host, RequireDb().port);
  EXPECT_THROW(refused.Connect(), EDatabaseError);
  SetAdministratorAccount(DbAccount{});
  Tconnection nobody(RequireDb().host, RequireDb().port);
  try {
    nobody.Connect();
    ADD_FAILURE() << "connected without an account";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("AdminUser"), std::string::npos) << e.what();
  }
}

TEST_F(ConnectionTest, WrappedConnectionIsNeverFreedAndReportsErrorsToItsEvent) {
  TMyConnection raw(TestSettings(db_));
  std::vector<unsigned> errors;
  raw.SetOnError([&](const EDatabaseError& e) { errors.push_back(e.ErrorCode()); });
  {
    Tconnection wrapper(RequireDb().host, RequireDb().port, &raw);
    EXPECT_EQ(wrapper.get_my_connection(), &raw);
    wrapper.SetAfterConnectCommand("set @w = 1");
    EXPECT_EQ(wrapper.RunSelect("select @w").AsInt64(), 1);
    EXPECT_FALSE(wrapper.RunCommand("select * from nosuch"));
  }
  raw.Disconnect();
  raw.Connect();  // the wrapper's after-connect hook went with it
  raw.ExecuteStatement("select 1");
  EXPECT_EQ(errors, std::vector<unsigned>{1146});
}

TEST_F(ConnectionTest, NowServerFollowsTheComputerClockAndRereadsAfterAJump) {
  auto real_now = [] { return FromTimePoint(std::chrono::system_clock::now()); };
  auto base = std::chrono::steady_clock::now();
  double shift = 0;  // days the injected clock stands apart from the real one
  SetClock([&] {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - base).count() / 86400;
    return TDateTime(TDateTime::FromDate(2001, 1, 1).Value() + shift + elapsed);
  });
  auto selects = [&] {
    auto q = conn().CreateQuery();
    q->SQL().Add("show session status like 'Com_select'");
    q->Open();
    return q->Fields(1).AsInteger();
  };
  const double second = 1.0 / 86400;
  TDateTime first = conn().NowServer();
  EXPECT_NEAR(first.Value(), real_now().Value(), 2 * second);
  int before = selects();
  TDateTime again = conn().NowServer();  // the clock moved with the tick counter: no query
  EXPECT_EQ(selects(), before);
  EXPECT_NEAR(again.Value(), first.Value(), 2 * second);

  shift = 1.0 / 24;  // the computer's clock jumps an hour
  TDateTime after_jump = conn().NowServer();
  EXPECT_GT(selects(), before);
  EXPECT_NEAR(after_jump.Value(), real_now().Value(), 2 * second);
  SetClock(nullptr);
}

TEST_F(ConnectionTest, QueryCacheHandsOutTheOpenQueryUntilTheLastLevelEnds) {
  conn().RunCommand("create table t (v int); insert into t values (1)");
  conn().EnabelQueryCache(true);
  conn().EnabelQueryCache(true);
  EXPECT_EQ(conn().RunSelect("select v from t", 0, true).AsInt64(), 1);
  conn().RunCommand("update t set v = 2");
  EXPECT_EQ(conn().RunSelect("select v from t", 0, true).AsInt64(), 1);  // served from the cache
  EXPECT_EQ(conn().RunSelect("select v from t", 0, false).AsInt64(), 2);

  std::shared_ptr<TQuery> a = conn().CreateQuery();
  a->SQL().Add("select v from t");
  std::shared_ptr<TQuery> first = a;
  conn().OpenCacheQuery(a);
  EXPECT_NE(a, first);  // the cached query of the same text
  EXPECT_EQ(a->Fields(0).AsInteger(), 1);
  EXPECT_THROW(a->close(), std::logic_error);
  std::shared_ptr<TQuery> held = a;
  conn().CloseCacheQuery(a);
  EXPECT_NE(a, held);
  EXPECT_FALSE(a->Active());
  conn().FreeCacheQuery(held);
  EXPECT_EQ(held, nullptr);

  conn().EnabelQueryCache(false);
  EXPECT_EQ(conn().RunSelect("select v from t", 0, true).AsInt64(), 1);  // one level still on
  conn().EnabelQueryCache(false);
  EXPECT_EQ(conn().RunSelect("select v from t", 0, true).AsInt64(), 2);
}

TEST_F(ConnectionTest, ExecuteQueryFillsAClientDataSetThatReadsLikeAQuery) {
  TClientDataSet data;
  data.CreateDataSet({{"stale"}});
  EXPECT_TRUE(conn().execute_query(std::vector<std::string>{"create temporary table tmp (id int, name varchar(9));",
                                                             "insert into tmp values (1,'a'),(2,null),(3,'c');",
                                                             "select * from tmp order by id"},
                                   data));
  EXPECT_EQ(data.FieldCount(), 2);
  EXPECT_EQ(data.RecordCount(), 3u);
  EXPECT_TRUE(data.Bof());
  std::vector<std::string> seen;
  for (data.First(); !data.Eof(); data.Next())
    seen.push_back(data.FieldByName("id").AsString() + (data.FieldByName("name").IsNull() ? "-" : data.Fields(1).AsString()));
  EXPECT_EQ(seen, (std::vector<std::string>{"1a", "2-", "3c"}));
  EXPECT_EQ(data.FieldByName("id").Value().kind(), Variant::Kind::Int);
  data.SetFilter("id >= 2");
  data.SetFiltered(true);
  EXPECT_EQ(data.RecordCount(), 2u);
  EXPECT_THROW(conn().execute_query("select * from nosuch", data), EDatabaseError);
}

TEST_F(ConnectionTest, ScriptStatementsTravelTogetherInOrderAndStopAtTheFirstError) {
  conn().RunCommand("create table t (id int auto_increment primary key, v varchar(10))");
  std::vector<std::string> seen;
  conn().get_my_connection()->SetOnStatement([&seen](std::string_view sql) { seen.emplace_back(sql); });
  // A trailing comment must not swallow the statement after it; the last result is the answer.
  EXPECT_EQ(conn().RunSelect("insert into t (v) values ('a') -- first\n;insert into t (v) values ('b') # second\n;"
                             "set @n=(select count(*) from t); select @n*10")
                .AsInt64(),
            20);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(conn().ExecuteInsert("insert into t (v) values ('c')"), 3);
  EXPECT_THROW(conn().execute_script("insert into t (v) values ('d'); insert into nosuch values (1); "
                                     "insert into t (v) values ('e')"),
               EDatabaseError);
  conn().get_my_connection()->SetOnStatement(nullptr);
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(v order by id) from t"), "a,b,c,d");
}

// Without multi-statements the server takes exactly one statement per query, also after a
// reconnect, while scripts still run statement by statement.
TEST_F(ConnectionTest, WithoutMultiStatementsAQueryCarriesNoSecondStatement) {
  conn().RunCommand("create table t (id int)");
  TMyConnection& my = *conn().get_my_connection();
  my.SetMultiStatements(false);
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(my.ExecuteStatement("insert into t values (1); insert into t values (2)"), EDatabaseError);
    conn().execute_script("insert into t values (3); insert into t values (4)");
    my.Disconnect();
  }
  my.SetMultiStatements(true);
  my.ExecuteStatement("insert into t values (5); insert into t values (6)");
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id order by id) from t"), "3,3,4,4,5,6");
}

TEST_F(ConnectionTest, KeptReadsAnswerUntilTheProgramWritesTheirTableOrRollsBack) {
  conn().RunCommand("create table def (id int primary key, v int); insert into def values (1,10);"
                    "create table other (id int)");
  auto kept = [this] {
    TClientDataSet data;
    conn().OpenKept("select v from def where id=1", {"DEF"}, data);
    return data.IsEmpty() ? -1 : data.Fields(0).AsInteger();
  };
  EXPECT_EQ(kept(), 10);
  RawSql(db_).Exec("update def set v=20");  // another connection: not seen
  EXPECT_EQ(kept(), 10);
  conn().execute_script("insert into other values (1); select * from def");  // neither writes def
  EXPECT_EQ(kept(), 10);
  conn().execute_script("update def set v=30 where id=2");  // names def: read again
  EXPECT_EQ(kept(), 20);
  {
    TTransactionScope tx(conn());
    conn().execute_script("update def set v=40");
    EXPECT_EQ(kept(), 40);  // kept inside the transaction, dropped with its rollback
  }
  EXPECT_EQ(kept(), 20);
  RawSql(db_).Exec("update def set v=50");
  conn().ForgetKeptReads();
  EXPECT_EQ(kept(), 50);
  {
    TTransactionScope tx(conn());
    conn().DeferCommand("update def set v=60");
    EXPECT_EQ(kept(), 60);  // a kept write outdates the answer before it is sent
    tx.Commit();
  }

  // Data other workstations change is kept only for the transaction that read it.
  auto shared = [this] {
    TClientDataSet data;
    conn().OpenKept("select v from def where id=1", {"def"}, data, true);
    return data.Fields(0).AsInteger();
  };
  conn().ForgetKeptReads();
  EXPECT_EQ(shared(), 60);
  RawSql(db_).Exec("update def set v=70");
  EXPECT_EQ(shared(), 70);  // outside a transaction nothing is kept
  {
    TTransactionScope tx(conn());
    EXPECT_EQ(shared(), 70);
    RawSql(db_).Exec("update def set v=80");
    EXPECT_EQ(shared(), 70);  // asked again in the same save
    tx.Commit();
  }
  EXPECT_EQ(shared(), 80);  // the commit ended it
}

// Several kept reads share a table, some name two: a write drops each that names its table,
// including those asked after others of the same table went, and keeps the rest.
TEST_F(ConnectionTest, AWriteOutdatesEveryKeptReadThatNamesItsTable) {
  const std::string prices = "kept_prices_of_the_items", units = "kept_units_of_measure";
  conn().RunCommand("create table " + prices + " (v int); insert into " + prices + " values (1);" +
                    "create table " + units + " (v int); insert into " + units + " values (1)");
  struct Read {
    std::string sql;
    std::vector<std::string> tables;
    int after_write;
  };
  const std::vector<Read> reads = {
      {"select v from " + prices, {prices}, 3},
      {"select v+0 from " + prices, {prices}, 3},
      {"select v from " + units, {units}, 1},  // kept: the other station's change is not seen
      {"select p.v from " + prices + " p, " + units + " u", {units, prices}, 3},
      {"select u.v from " + units + " u, " + prices + " p", {prices, units}, 2},
      {"select v*1 from " + units, {units}, 1},
  };
  auto kept = [this](const Read& read) {
    TClientDataSet data;
    conn().OpenKept(read.sql, read.tables, data);
    return data.Fields(0).AsInteger();
  };
  for (const Read& read : reads) EXPECT_EQ(kept(read), 1) << read.sql;
  RawSql(db_).Exec("update " + prices + " set v=2");
  RawSql(db_).Exec("update " + units + " set v=2");
  conn().execute_script("update " + prices + " set v=3");
  for (const Read& read : reads) EXPECT_EQ(kept(read), read.after_write) << read.sql;
}

TEST_F(ConnectionTest, ReadsOpenedTogetherEachGetTheirOwnAnswer) {
  conn().RunCommand("create table t (id int primary key, v int); insert into t values (1,10),(2,20)");
  TTransactionScope tx(conn());
  // Kept writes go first, a locking read among them answering rows of its own.
  conn().DeferCommand("select id from t where id=1 for update");
  conn().DeferCommand("update t set v=v+1 where id=2");
  auto answers = conn().OpenTogether({"select v from t where id=2", "select id, v from t where id>5",
                                      "select count(*) from t"});
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]->Fields(0).AsInteger(), 21);
  EXPECT_TRUE(answers[1]->IsEmpty());
  EXPECT_EQ(answers[1]->FieldCount(), 2);
  EXPECT_EQ(answers[2]->Fields(0).AsInteger(), 2);
  EXPECT_THROW(conn().OpenTogether({"select 1", "select nosuch from t"}), EDatabaseError);
}

// Announced reads travel behind the next reads opened together (after the writes in front)
// and answer the kept reads of their transaction; they never outlive it.
TEST_F(ConnectionTest, AnnouncedReadsRideWithTheNextReadsOfTheirTransaction) {
  conn().RunCommand("create table def (id int primary key, v int); insert into def values (1,10),(2,20)");
  const std::string one = "select v from def where id=1", two = "select v from def where id=2";
  std::vector<std::string> seen;
  conn().get_my_connection()->SetOnStatement([&seen](std::string_view sql) { seen.emplace_back(sql); });
  auto kept = [this](const std::string& sql) {
    TClientDataSet data;
    conn().OpenKept(sql, {"def"}, data, true);
    return data.Fields(0).AsInteger();
  };
  conn().AnnounceKept(one, {"def"});  // no scope: nothing announced
  {
    TTransactionScope tx(conn());
    conn().AnnounceKept(one, {"def"});
    conn().AnnounceKept(two, {"def"});
    seen.clear();
    auto answers = conn().OpenTogether({"select 5"}, {"update def set v=11 where id=1"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->Fields(0).AsInteger(), 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"START TRANSACTION", "update def set v=11 where id=1", "select 5",
                                              one, two}));
    RawSql(db_).Exec("update def set v=21 where id=2");  // another station, after the read
    seen.clear();
    EXPECT_EQ(kept(one), 11);  // read behind the write in front
    EXPECT_EQ(kept(two), 20);
    EXPECT_TRUE(seen.empty());
    tx.Commit();
  }
  {
    TTransactionScope tx(conn());
    conn().AnnounceKept(two, {"def"});
    seen.clear();
    EXPECT_EQ(kept(one), 11);  // a kept read not answered yet takes the announced ones along
    EXPECT_EQ(seen, (std::vector<std::string>{"START TRANSACTION", one, two}));
    EXPECT_EQ(kept(two), 21);
    conn().AnnounceKept(one, {"def"});  // kept already: nothing to announce
    conn().AnnounceKept("select nosuch from def", {"def"});
  }  // rolled back: the announced read goes unsent
  seen.clear();
  {
    TTransactionScope tx(conn());
    conn().OpenTogether({"select 1"});
    tx.Commit();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"START TRANSACTION", "select 1", "COMMIT"}));
  conn().get_my_connection()->SetOnStatement(nullptr);
}

TEST_F(ConnectionTest, DeferredWritesRideWithTheNextStatementAndFailTheirScope) {
  conn().RunCommand("create table t (id int primary key, v int); insert into t values (1,0)");
  std::vector<std::string> seen;
  conn().get_my_connection()->SetOnStatement([&seen](std::string_view sql) { seen.emplace_back(sql); });
  {
    TTransactionScope tx(conn());
    seen.clear();
    EXPECT_TRUE(conn().DeferCommand("update t set v=v+1 where id=1"));
    EXPECT_TRUE(seen.empty());                                  // not sent yet
    EXPECT_EQ(conn().RunSelect("select v from t").AsInt64(), 1);  // sent before the read
    EXPECT_TRUE(conn().DeferCommand("update t set v=v+10 where id=1"));
    tx.Commit();  // the commit carries it
  }
  EXPECT_EQ(RawSql(db_).Scalar("select v from t"), "11");
  {
    TTransactionScope tx(conn());
    conn().execute_script("update t set v=100");
    conn().DeferCommand("update nosuch set v=1");
    EXPECT_THROW(tx.Commit(), EDatabaseError);  // the kept write failed: nothing of the scope stays
  }
  EXPECT_EQ(RawSql(db_).Scalar("select v from t"), "11");
  EXPECT_EQ(conn().RunSelect("select @@in_transaction").AsInt64(), 0);
  {
    TTransactionScope tx(conn());
    conn().DeferCommand("update t set v=200");
  }  // left without commit: dropped
  EXPECT_EQ(RawSql(db_).Scalar("select v from t"), "11");
  conn().get_my_connection()->SetOnStatement(nullptr);
  EXPECT_FALSE(conn().DeferCommand("update nosuch set v=1"));  // outside a scope: at once, swallowed
}

TEST_F(ConnectionTest, ReadAheadAnswersAreTakenOnceAndLiveOnlyInTheirScope) {
  auto answer = [](int v) {
    auto rows = std::make_shared<TClientDataSet>();
    rows->CreateDataSet({{"v"}});
    rows->AppendRecord({Variant(int64_t{v})});
    return rows;
  };
  TClientDataSet got;
  EXPECT_TRUE(conn().ReadAheadIds("items").empty());
  conn().PutReadAhead("select 1", answer(1));  // no scope: nothing kept
  EXPECT_FALSE(conn().TakeReadAhead("select 1", got));
  {
    TReadAheadScope scope(conn(), {{"items", {3, 4}}});
    EXPECT_EQ(conn().ReadAheadIds("items"), (std::vector<int64_t>{3, 4}));
    EXPECT_TRUE(conn().FirstReadAheadFetch("fetch"));
    EXPECT_FALSE(conn().FirstReadAheadFetch("fetch"));
    conn().PutReadAhead("select 3", answer(3));
    ASSERT_TRUE(conn().TakeReadAhead("select 3", got));
    EXPECT_EQ(got.Fields(0).AsInteger(), 3);
    EXPECT_FALSE(conn().TakeReadAhead("select 3", got));  // once
    conn().PutReadAhead("select 4", answer(4));
    TTransactionScope tx(conn());
    tx.Rollback();
    EXPECT_FALSE(conn().TakeReadAhead("select 4", got));  // a rollback drops what was read
    conn().PutReadAhead("select 4", answer(4));
  }
  EXPECT_FALSE(conn().TakeReadAhead("select 4", got));
  EXPECT_TRUE(conn().ReadAheadIds("items").empty());
}

// What the program's SQL expects of a server session, whatever mode the server was given.
constexpr const char* kSessionMode = "NO_ENGINE_SUBSTITUTION";

TEST_F(ConnectionTest, EverySessionRunsInTheProgramsModeAlsoAfterItWasKilled) {
  // The test server keeps a strict default, as a server installed as it comes does.
  EXPECT_NE(RawSql().Scalar("select @@GLOBAL.sql_mode").find("STRICT_TRANS_TABLES"), std::string::npos);
  EXPECT_EQ(conn().RunSelect("select @@SESSION.sql_mode").AsString(), kSessionMode);
  // What a strict mode refuses: an empty text into a number, a zero date, a division by zero.
  conn().execute_script("create table m (n int, d date default '0000-00-00'); insert into m (n) values ('')");
  EXPECT_EQ(conn().RunSelect("select concat(n, '|', d, '|', coalesce(1/0, 'null')) from m").AsString(),
            "0|0000-00-00|null");

  const unsigned long first = conn().get_my_connection()->ServerThreadId();
  RawSql().Exec("kill " + std::to_string(first));
  // The statement that finds the session gone fails; the next one runs on a new session, in
  // the same mode, and a transaction scope open across the loss fails instead of committing.
  EXPECT_THROW(conn().RunSelect("select 1"), EDatabaseError);
  EXPECT_EQ(conn().RunSelect("select @@SESSION.sql_mode").AsString(), kSessionMode);
  EXPECT_NE(conn().get_my_connection()->ServerThreadId(), first);
  {
    TTransactionScope scope(conn());
    conn().execute_script("insert into m (n) values (1)");
    RawSql().Exec("kill " + std::to_string(conn().get_my_connection()->ServerThreadId()));
    EXPECT_THROW(conn().execute_script("insert into m (n) values (2)"), EDatabaseError);
    conn().execute_script("insert into m (n) values (3)");
    EXPECT_THROW(scope.Commit(), EDatabaseError);
  }
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(n) from m"), "0");
}

TEST(ServerSettings, AServerWithCaseSensitiveTableNamesIsRefusedAtConnect) {
  ScratchServer server({"--lower-case-table-names=0"});
  ASSERT_TRUE(server.Running());
  ConnectionSettings s;
  s.socket = server.Socket();
  s.user = "root";
  TMyConnection connection(s);
  try {
    connection.Connect();
    FAIL() << "connected";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("lower_case_table_names=1"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(connection.Connected());
}

}  // namespace
}  // namespace quenda::test
