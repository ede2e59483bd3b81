// Client rows, their account links and the client delete.
#include "core/types/account_exception.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/client_writers.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {


class ClientWritersTest : public WritersTest {
 protected:
  std::string Client(int64_t id, const std::string& columns) {
    return Text("select concat_ws('|'," + columns + ") from client where Client_ID=" + N(id));
  }
};

TEST_F(ClientWritersTest, NewClientWritesEveryColumnAndAnEmptyAddressAsAnEmptyObject) {
  TClientRow r;
  r.Client_Name = "  Sami's shop ";
  r.Client_Age = TDateTime::FromDate(1990, 4, 3);
  r.Client_Acc_ID = 310;
  r.IsSuplier = "Y";
  r.client_deliveryaddress = "";
  r.Client_MaxVal = 2500.75;
  const int64_t id = insup_Client(session(), 1, 0, r, "getnewuuid", true, true);
  EXPECT_EQ(Client(id, "Client_Name,Client_Age,Client_Acc_ID,IsSuplier,client_deliveryaddress,Client_MaxVal"),
            "Sami's shop|1990-04-03|310|Y|{}|2500.75");
  EXPECT_EQ(Client(id, "length(client_uuid)"), "36");
  EXPECT_EQ(Text("select concat(acc_id,'|',IsSuplier,'|',length(client_accs_uuid)) from client_accs where client_id=" +
                 N(id)),
            "310|Y|36");

  r.client_deliveryaddress = "{\"a\":\r\n1}";
  const int64_t second = insup_Client(session(), 1, id, r);  // the id exists: a new one
  EXPECT_NE(second, id);
  EXPECT_EQ(Client(second, "client_deliveryaddress"), "{\"a\":\n1}");
}

TEST_F(ClientWritersTest, UpdateLeavesMarkedColumnsAndTheUuid) {
  TClientRow r;
  r.Client_Acc_ID = 311;
  r.Client_MaxVal = 900;
  r.IsSuplier = "Y";
  r.pr_type = 3;
  r.client_taxid = "T-1";
  r.client_deliveryaddress = "";  // the column holds JSON: the marker is no value to insert
  const int64_t id = insup_Client(session(), 1, 0, r, "c-uuid");
  TClientRow edit;  // every marked column at its marker
  edit.Client_Name = "renamed";
  EXPECT_EQ(insup_Client(session(), 2, id, edit, "other"), id);
  EXPECT_EQ(Client(id, "Client_Name,Client_Acc_ID,Client_MaxVal,IsSuplier,pr_type,client_taxid,client_deliveryaddress,"
                       "client_uuid"),
            "renamed|311|900|Y|3|T-1|{}|c-uuid");
}

TEST_F(ClientWritersTest, AccountLinkUpdateFindsTheLinkByClient) {
  const int64_t link = insup_client_accs(session(), 1, 0, 4000, 320, "client", false);
  EXPECT_EQ(insup_client_accs(session(), 2, 0, 4000, 321, "supplier", true), link);
  EXPECT_EQ(Text("select concat(acc_id,'|',client_acc_type,'|',IsSuplier) from client_accs where Client_accId=" +
                 N(link)),
            "321|supplier|Y");
}

// Records what the chart was asked to do.
class RecordingChart : public TClientAccountChart {
 public:
  bool MakeOrdinary(Tu_session&, int64_t acc_id) override {
    log += "ordinary " + N(acc_id) + ";";
    return true;
  }
  void Delete(Tu_session&, int64_t acc_id) override { log += "delete " + N(acc_id) + ";"; }
  std::string log;
};

class DeleteClientTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    SetClientAccountChart(&chart_);
    db().execute_script(
        "delete from client; delete from client_accs; delete from acc_moneymoves; delete from bill; delete from cust_or;"
        "insert into client (Client_ID, Client_Acc_ID, client_uuid) values (90, 500, 'u-90'), (91, 510, 'u-91');"
        "insert into client_accs (Client_accId, client_id, acc_id, client_accs_uuid) values (60, 90, 500, 'a-60'), "
        "(61, 91, 510, 'a-61');"
        "insert into acc_moneymoves (MM_Acc_Id, Client_accid) values (510, 61);"
        "insert into cust_or (client_id, Client_accid) values (91, 61)");
  }
  void TearDown() override { SetClientAccountChart(nullptr); }
  RecordingChart chart_;
};

TEST_F(DeleteClientTest, ClientWithoutMoneyMovesLosesItsAccount) {
  RecordingAttachmentStore attachments;
  EXPECT_TRUE(DeleteClient(session(), 90));
  EXPECT_EQ(attachments.asked, "2/90;");
  EXPECT_EQ(Count("client", "Client_ID=90") + Count("client_accs", "client_id=90"), 0);
  EXPECT_EQ(chart_.log, "ordinary 500;delete 500;");
  EXPECT_EQ(JournalRows(), "7/90/3/u-90");
}

TEST_F(DeleteClientTest, ClientWithMoneyMovesAsksAndKeepsItsAccount) {
  EXPECT_FALSE(DeleteClient(session(), 91, "getnewuuid", [](const std::string&, bool) { return false; }));
  EXPECT_EQ(Count("client", "Client_ID=91"), 1);
  EXPECT_EQ(Count("cust_or", "client_id=91"), 1);
  EXPECT_EQ(chart_.log, "");

  EXPECT_TRUE(DeleteClient(session(), 91, "getnewuuid", [](const std::string&, bool) { return true; }));
  EXPECT_EQ(Count("client", "Client_ID=91"), 0);
  EXPECT_EQ(Text("select concat(client_id,'|',Client_accid) from cust_or"), "0|0");
  EXPECT_EQ(Text("select Client_accid from acc_moneymoves"), "0");
  EXPECT_EQ(chart_.log, "ordinary 510;");
}

TEST_F(DeleteClientTest, AClientWhoseRowIsRefusedKeepsItsAccounts) {
  db().execute_script("DELIMITER $$\ncreate trigger client_keep before delete on client for each row "
                      "begin signal sqlstate '45000' set message_text = 'kept'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(DeleteClient(session(), 90));
  db().execute_script("drop trigger client_keep");
  EXPECT_EQ(Count("client", "Client_ID=90") + Count("client_accs", "client_id=90"), 2);
  EXPECT_EQ(Count("transactions_log"), 0);
}

TEST_F(DeleteClientTest, RefusalsComeBeforeAnyChange) {
  db().execute_script("insert into bill (Bill_ID, Client_ID) values (1, 90)");
  EXPECT_EQ(ErrCodeOf([&] { DeleteClient(session(), 90); }), 1430);
  db().execute_script("insert into client_accs (client_id, acc_id, client_accs_uuid) values (92, 510, 'a-92')");
  const auto no = [](const std::string&, bool) { return false; };
  EXPECT_FALSE(DeleteClient(session(), 91, "getnewuuid", no));  // asked, not refused: the option is off
  session().Options().UseSameAccForClients = true;
  EXPECT_EQ(ErrCodeOf([&] { DeleteClient(session(), 91, "getnewuuid", no); }), 1430);
  EXPECT_EQ(Count("client"), 2);
  EXPECT_EQ(Count("transactions_log"), 0);
}

}  // namespace
}  // namespace quenda::test
