/*
 * Runs the record locks and the broker channel against a real database server and MQTT broker from
 * the test support. The lock and channel clients take their settings from TestSettings, which
 * prepares one master database per process, so the lock tests share one lock table and stay apart
 * through the company numbers they use. The callback tests add a main loop, because received
 * messages are handled there. Both halves end with servers that cannot be reached, where the calls
 * must raise.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>
#include <thread>

#include "common/main_thread.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/tests/db_fixture.h"
#include "core/service/broker.h"
#include "core/service/callback.h"
#include "core/service/entity_client.h"
#include "core/service/misc_functions.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

// The locks log in as the record-lock account, made on the test's master as the program's
// master creation makes it.
TServerServiceSettings TestSettings() {
  const test::DbServer& db = test::RequireDb();
  const test::MqttServer& mq = test::RequireMqtt();
  TServerServiceSettings s;
  s.db_host = db.host, s.db_port = db.port;
  // The static runs the lambda on the first call only; later calls reuse the name and do not
  // prepare the master again.
  static const std::string master = [&] {
    const std::string name = test::ScratchDatabase("master");
    Tconnection admin(test::TestSettings());
    TQuendaEntityMethodsClient::PrepareMaster(admin, name, s.entity_account);
    return name;
  }();
  s.master_database = master;
  s.broker_host = mq.host, s.broker_port = mq.port, s.ca_file = mq.ca_file;
  s.channel_account = {mq.user, mq.password};
  return s;
}

boost::json::object Parse(const std::string& text) { return boost::json::parse(text).as_object(); }

TEST(RecordLocks, ASecondSessionIsRefusedWithTheHolderUntilTheFirstEnds) {
  auto first = std::make_unique<TQuendaEntityMethodsClient>(TestSettings());
  TQuendaEntityMethodsClient second(TestSettings());
  EXPECT_EQ(Parse(first->AddEntity(1, 39, 500, "سامر / Ali", "uuid-bill-1"))["result"], "success");
  EXPECT_EQ(Parse(first->AddEntity(1, 39, 500, "سامر / Ali", "uuid-bill-1"))["result"], "success");  // again: ours

  // The refusal carries the text the holder passed; the Arabic letters also show that it survives
  // the trip through the database.
  auto refused = Parse(second.AddEntity(1, 39, 900, "Mona", "uuid-bill-1"));
  EXPECT_EQ(refused["result"], "failure");
  EXPECT_EQ(refused["value"], "سامر / Ali");
  // Another company, type or record is another lock.
  EXPECT_EQ(Parse(second.AddEntity(2, 39, 900, "Mona", "uuid-bill-1"))["result"], "success");
  EXPECT_EQ(Parse(second.AddEntity(1, 34, 900, "Mona", "uuid-bill-1"))["result"], "success");

  first.reset();  // the session ends: its connection and with it its locks go
  // The server drops a closed connection's locks a moment after the client has gone.
  std::string result;
  // The first try comes at once and each later one waits 20 ms, so the 99 pauses give the server
  // about two seconds. A success ends the loop early.
  for (int i = 0; i < 100 && result != "success"; ++i) {
    if (i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    result = boost::json::value_to<std::string>(Parse(second.AddEntity(1, 39, 900, "Mona", "uuid-bill-1"))["result"]);
  }
  EXPECT_EQ(result, "success");
}

TEST(RecordLocks, ReleasesByRecordObjectAndEditorText) {
  TQuendaEntityMethodsClient holder(TestSettings()), other(TestSettings());
  // Probes a lock by taking it from the other session. A lock won this way is given back at once,
  // or the probe itself would leave the record locked.
  auto free = [&](int type, const std::string& id) {
    std::string r = other.AddEntity(7, type, 1, "other", id);
    if (Parse(r)["result"] == "success") other.RemoveEntity(7, type, id);
    return Parse(r)["result"] == "success";
  };
  // a, b and c belong to object 1 and d to object 2, all of type 48, so a release by object can be
  // told from a release by type.
  for (const char* id : {"a", "b", "c", "d"}) holder.AddEntity(7, 48, id[0] == 'd' ? 2 : 1, "waiter 1", id);
  holder.AddEntity(7, 39, 3, "waiter 2", "e");

  holder.RemoveEntity(7, 48, "a");
  EXPECT_TRUE(free(48, "a"));
  EXPECT_FALSE(free(48, "b"));

  holder.RemoveEntityByObjectId(7, 48, 1);  // b and c
  EXPECT_TRUE(free(48, "b"));
  EXPECT_TRUE(free(48, "c"));
  EXPECT_FALSE(free(48, "d"));

  other.RemoveEntityByQuendaExtraData(7, "waiter 2");  // not other's lock: nothing happens
  EXPECT_FALSE(free(39, "e"));
  holder.RemoveEntityByQuendaExtraData(7, "waiter 2");
  EXPECT_TRUE(free(39, "e"));
  EXPECT_FALSE(free(48, "d"));
}

// The lock account reads and writes the lock table of its master and nothing else, and a
// second preparation leaves the account's password as the installation set it.
TEST(RecordLocks, TheLockAccountMayUseTheLockTableAlone) {
  const TServerServiceSettings s = TestSettings();
  Tconnection admin(test::TestSettings(s.master_database));
  // The table must exist, so that the select below fails for want of a right and not for want of a
  // table.
  admin.execute_script("CREATE TABLE IF NOT EXISTS company (Comp_Id int) ENGINE=InnoDB");
  // The same user with another password: the login further down with the first password shows that
  // this call did not change it.
  TQuendaEntityMethodsClient::PrepareMaster(admin, s.master_database, {s.entity_account.user, "another password"});
  EXPECT_EQ(test::TableRights(admin, "entity", s.master_database),
            "entity_locks:DELETE,entity_locks:INSERT,entity_locks:SELECT");

  ConnectionSettings entity = test::TestSettings(s.master_database);
  entity.user = s.entity_account.user;
  entity.password = s.entity_account.password;
  Tconnection lock(entity);
  EXPECT_EQ(lock.RunSelect("select count(*) from entity_locks where comp_id=-1", Variant(-1)).ToInt64(), 0);
  for (const char* refused : {"select * from company", "create table other (id int)", "drop table entity_locks",
                              "update entity_locks set comp_id=0", "select * from mysql.user"})
    EXPECT_THROW(lock.execute_script(refused), EDatabaseError) << refused;
}

TEST(RecordLocks, AnUnreachableServerRaises) {
  TServerServiceSettings s = TestSettings();
  // Changed only after TestSettings has prepared the master through the real port. Constructing
  // the client must not raise; the error belongs to the calls.
  s.db_port = 1;
  TQuendaEntityMethodsClient client(s);
  EXPECT_THROW(client.CheckConnection(), EDatabaseError);
  EXPECT_THROW(client.AddEntity(1, 39, 1, "x", "uuid"), EDatabaseError);
}

// Gives each test a main loop and a channel of its own. The queue is a pointer to loop_, so it is
// unset in TearDown, before the fixture and its loop are destroyed.
class CallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMainThreadQueue(&loop_); }
  void TearDown() override { SetMainThreadQueue(nullptr); }
  SimpleMainLoop loop_;
  const std::string channel_ = "test_" + NewSessionId().substr(0, 8);
};

TEST_F(CallbackTest, ABroadcastReachesTheOtherClientOnTheMainThread) {
  // These need no lock: the handler runs inside RunUntil on this thread, as the thread id check
  // confirms.
  std::vector<TDataSnapMsg> got;
  std::thread::id handled_on;
  TBC_CallBack listener(TestSettings(), {"PC-1", 5, "ahmad", 1, "c1"}, [&](const TDataSnapMsg& m) {
    handled_on = std::this_thread::get_id();
    got.push_back(m);
  }, false);
  TBC_CallBack sender(TestSettings(), {"PC-2", 5, "mona", 7, ""}, nullptr, true);
  listener.CreateDataSnapReciver(channel_);
  sender.CreateDataSnapReciver(channel_);

  sender.BroadCastMsg(10, "طاولة 4");
  // ASSERT ends the test when nothing arrives within five seconds, because the lines below read
  // got[0].
  ASSERT_TRUE(loop_.RunUntil([&] { return !got.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(handled_on, std::this_thread::get_id());
  EXPECT_EQ(got[0].Intval, 10);
  EXPECT_EQ(got[0].Strval, "طاولة 4");
  EXPECT_EQ(got[0].ClientId, sender.SessionId());
}

TEST_F(CallbackTest, ChannelClientsListsTheConnectedClientsOnly) {
  auto a = std::make_unique<TBC_CallBack>(TestSettings(), TCallBackIdentity{"PC-1", 5, "ahmad", 3, "cloud"}, nullptr, true);
  TBC_CallBack b(TestSettings(), {"PC-2", 6, "mona", 1, ""}, nullptr, false);
  a->CreateDataSnapReciver(channel_);
  b.CreateDataSnapReciver(channel_);
  // The parts are numbered from 0 at the session id: 1 is "PC-1", 5 is the "3" from the identity
  // and 6 is "cloud".
  EXPECT_EQ(a->Description(), a->SessionId() + "#PC-1#5#ahmad#1#3#cloud");

  TCallbackhelperClient helper(TestSettings());
  auto items = Parse(helper.ChannelClients(channel_))["items"].as_array();
  ASSERT_EQ(items.size(), 2u);
  std::set<std::string> programs;
  // A set, because the order in which the clients are listed is not part of the check. Part 5 is 3
  // for a and 1 for b.
  for (auto& item : items) programs.insert(TBC_CallBack::GetCallBackDetInfo(item.as_object(), 5));
  EXPECT_EQ(programs, (std::set<std::string>{"1", "3"}));
  // Part 6 is the last, so 7 answers an empty text instead of raising.
  EXPECT_EQ(TBC_CallBack::GetCallBackDetInfo(items[0].as_object(), 7), "");

  a.reset();
  items = Parse(helper.ChannelClients(channel_))["items"].as_array();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(TBC_CallBack::GetCallBackDetInfo(items[0].as_object(), 0), b.SessionId());
}

TEST_F(CallbackTest, UnreachableBrokersAndBadChannelNamesRaise) {
  TServerServiceSettings s = TestSettings();
  s.broker_port = 1;
  s.connect_timeout_ms = 500;
  TBC_CallBack client(s, {}, nullptr, false);
  EXPECT_THROW(client.CreateDataSnapReciver(channel_), std::runtime_error);
  EXPECT_THROW(TCallbackhelperClient(s).ChannelClients(channel_), std::runtime_error);
  TBC_CallBack good(TestSettings(), {}, nullptr, false);
  // The characters / and # are the level separator and a wildcard of MQTT topics, so such a name
  // would reach beyond one channel. invalid_argument is no runtime_error, so a failed connect
  // cannot pass for this refusal.
  EXPECT_THROW(good.CreateDataSnapReciver("a/#"), std::invalid_argument);
  EXPECT_NO_THROW(good.BroadCastMsg(1, "no channel yet: nothing happens"));
  EXPECT_THROW(TMiscfunctionsClient().UpdateDependencies("DataService", "mariadb", ""), std::runtime_error);
}

}  // namespace
}  // namespace quenda
