/*
 * Drives TDC_Ptp against a company database and checks the settings it loads, the rows its writers
 * leave in `transactions_log` and the refusal to edit a document already sent. SetUp empties the
 * tables involved, and journaling stays off until a test calls EnableSync, which stores the
 * options and sync cards and then loads them. The writers work through the session's connection,
 * while Row and Rows read the result back as plain text to compare.
 */
#include "session/sync/ptp.h"

#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

// The rows of a select as "a|b|c" lines, read past our own data layer.
std::vector<std::string> Rows(const std::string& db, const std::string& sql) {
  std::vector<std::string> out;
  for (const test::Row& r : test::RawSql(db).Query(sql)) {
    std::string line;
    // A null column prints as NULL, so it differs from an empty text: the values 4, null and ""
    // give "4|NULL|".
    for (size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + r[i].value_or("NULL");
    out.push_back(line);
  }
  return out;
}
std::string Row(const std::string& db, const std::string& sql) {
  const auto rows = Rows(db, sql);
  // No row and a row with one empty column both give "", so only a non-empty expected text proves
  // that a row exists.
  return rows.empty() ? "" : rows.front();
}

class PtpTest : public test::SessionDbTest {
 protected:
  void SetUp() override {
    session_ = NewSuiteSession();
    // The ptp options go too: a "ptp_enabled" and "ptp_syncid" left by another test would turn
    // journaling on where a test expects it off.
    c().execute_script(
        "delete from transactions_log; delete from sync; delete from a_options where OP_Var like 'ptp%';"
        "delete from acc_bonds; delete from bill;");
    ptp_ = std::make_unique<TDC_Ptp>(*session_);
  }
  Tconnection& c() { return session_->Connection(); }
  // Both cards are always stored; sync_id only chooses which of them this server is, so 2 makes it
  // a branch beside the main server.
  void EnableSync(int sync_id) {
    TDC_Options::SaveOption_account(c(), "ptp_enabled", "1", "a_options");
    TDC_Options::SaveOption_account(c(), "ptp_syncid", std::to_string(sync_id), "a_options");
    c().execute_script(
        "insert into sync set sync_id=1, sync_uuid='main-uuid';"
        "insert into sync set sync_id=2, sync_expbills='3,7', sync_exppns='4', sync_ImpTbls='5,7',"
        " sync_plugins='12,15', sync_syncactivity='Y';");
    // Must come last, since it copies the options and the card's row into the fields of ptp_.
    ptp_->GetPtpOptions();
  }
  int64_t JournalRows() { return c().RunSelect("select count(*) from transactions_log").ToInt64(); }

  std::unique_ptr<Tu_session> session_;
  // Declared after session_ so that it is destroyed first: TDC_Ptp keeps a reference to the
  // session.
  std::unique_ptr<TDC_Ptp> ptp_;
};

TEST_F(PtpTest, LoadsTheSettingsOfThisServersSyncCard) {
  EnableSync(2);
  EXPECT_TRUE(ptp_->PtpEnabled);
  EXPECT_TRUE(ptp_->HaveSync);
  EXPECT_FALSE(ptp_->ISMainSyncServer);
  EXPECT_EQ(ptp_->Expbills, "3,7");
  EXPECT_EQ(ptp_->Exppn, "4");
  EXPECT_EQ(ptp_->ImpTbls, "5,7");
  EXPECT_EQ(ptp_->SyncPluginArr, (IntArray{12, 15}));
  EXPECT_TRUE(ptp_->ExportServerInfo);
  // The answer is the uuid of card 1, although this server is card 2.
  EXPECT_EQ(ptp_->GetMainServer(), "main-uuid");

  // No reload follows, so the empty answer shows that GetMainServer reads the table at each call.
  c().execute_script("delete from sync");
  EXPECT_EQ(ptp_->GetMainServer(), "");
}

TEST_F(PtpTest, EveryWriterWritesNothingWhileJournalingIsOff) {
  // Enabled without a sync card is still off.
  TDC_Options::SaveOption_account(c(), "ptp_enabled", "1", "a_options");
  ptp_->GetPtpOptions();
  ASSERT_FALSE(ptp_->JournalingOn());
  EXPECT_EQ(ptp_->insup_transactions_log(1, 0, 5, "u", 1, Now(), 5, 0, MyInsert, "getnewuuid"), 0);
  EXPECT_EQ(ptp_->AddBillToTransactions_log(MyInsert, 0, 1, "b", 3, "getnewuuid", false), 0);
  EXPECT_EQ(ptp_->AddBnToTransactions_log(MyInsert, 0, 0, 1, "v", 3, "getnewuuid"), 0);
  EXPECT_EQ(ptp_->AddPaperToTransactions_log(MyDel, 0, 1, "p", 2, "getnewuuid"), 0);
  EXPECT_EQ(ptp_->AddPaymentCondtionToTransactions_log(Myedit, 1, "getnewuuid", "c"), 0);
  // This writer returns nothing, so only the row count below speaks for it.
  ptp_->AddBnArrToTransactions_log({1, 2});
  EXPECT_EQ(JournalRows(), 0);
}

TEST_F(PtpTest, InsertsThenUpdatesAJournalRow) {
  EnableSync(2);
  const TDateTime when = TDateTime::FromDateTime(2024, 3, 5, 10, 20, 30);
  // The quote inside the uuid shows that text reaches the database unchanged.
  const int64_t id = ptp_->insup_transactions_log(1, 0, 44, "rec-'uuid", 9, when, 5, 0, MyDel, "getnewuuid");
  ASSERT_GT(id, 0);
  // MyDel is stored as 3, the operation plus one; Y marks a row not yet sent, and 36 is the length
  // of the uuid made for "getnewuuid".
  EXPECT_EQ(Row(CompanyDb(), "select tran_id, tran_uuid, tran_user_id, tran_datetime, tran_orgin, tran_type, tran_isactive,"
                    " length(trlg_uuid) from transactions_log where trlg_id=" + std::to_string(id)),
            "44|rec-'uuid|9|2024-03-05 10:20:30|5|3|Y|36");

  // Mode 2 rewrites the row of the given id and answers that same id; a uuid other than the
  // placeholder is stored as given.
  EXPECT_EQ(ptp_->insup_transactions_log(2, id, 45, "x", 9, when, 7, 2, MyInsert, "given"), id);
  EXPECT_EQ(Row(CompanyDb(), "select tran_id, tran_orgin, tran_orgin_type, tran_type, trlg_uuid from transactions_log"),
            "45|7|2|1|given");
}

TEST_F(PtpTest, WritersJournalWithTheirOriginUserAndServerTime) {
  EnableSync(2);
  session_->user().UserID = 6;
  struct Case {
    int64_t id;
    std::string expected;  // id|uuid|origin|origin type|type|user
  };
  // The writers run while the array is built, so all five rows are stored before the first check.
  // The second bill shows that IsPos decides the journal origin: it is written as 8, not as 1 nor
  // as the 18 passed in.
  const Case cases[] = {
      {ptp_->AddBillToTransactions_log(MyInsert, 0, 10, "bill", 3, "getnewuuid", false), "10|bill|1|3|1|6"},
      {ptp_->AddBillToTransactions_log(Myedit, 18, 11, "pos", 4, "getnewuuid", true), "11|pos|8|4|2|6"},
      {ptp_->AddBnToTransactions_log(MyDel, 0, 0, 12, "bond", 5, ""), "12|bond|2|5|3|6"},
      {ptp_->AddPaperToTransactions_log(Myedit, 0, 13, "paper", 2, "getnewuuid"), "13|paper|4|2|2|6"},
      {ptp_->AddPaymentCondtionToTransactions_log(MyInsert, 14, "getnewuuid", "pc"), "14|pc|12|0|1|6"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Row(CompanyDb(), "select tran_id, tran_uuid, tran_orgin, tran_orgin_type, tran_type, tran_user_id"
                      " from transactions_log where trlg_id=" + std::to_string(k.id)),
              k.expected);
  // These writers take no time argument, so a filled column shows that they set it themselves.
  EXPECT_EQ(Row(CompanyDb(), "select count(*) from transactions_log where tran_datetime is null"), "0");
}

TEST_F(PtpTest, VouchersOfABillJournalTheBill) {
  EnableSync(2);
  c().execute_script(
      "insert into bill set Bill_ID=7, Bill_Type_ID=3, bill_uuid='b7';"
      "insert into acc_bonds set Bn_Id=1, Bond_Type_ID=2, bn_uuid='v1';"
      "insert into acc_bonds set Bn_Id=2, Bond_Type_ID=9, bn_uuid='v2', Bn_Orgin2=65, Bn_OrginId=7;");
  // Voucher 1 has no source and is journalled as itself, "2:1:v1:2". Voucher 2 points to bill 7,
  // so the row carries the bill's origin, id and uuid, "1:7:b7:2". Voucher 99 does not exist and
  // leaves no row.
  ptp_->AddBnArrToTransactions_log({1, 2, 99});
  EXPECT_EQ(Rows(CompanyDb(), "select concat(tran_orgin,':',tran_id,':',tran_uuid,':',tran_type) from"
                               " transactions_log order by trlg_id"),
            (std::vector<std::string>{"2:1:v1:2", "1:7:b7:2"}));
}

TEST_F(PtpTest, ADocumentSentToOtherBranchesCannotBeEdited) {
  EnableSync(2);
  ptp_->AddPaperToTransactions_log(MyInsert, 0, 21, "p", 1, "getnewuuid");
  EXPECT_TRUE(ptp_->CheckTrasferdEditPer(21, PtpOriginPaperNote));
  // Plays the part of the synchronisation program, which marks a row N once it is sent.
  c().execute_script("update transactions_log set tran_isactive='N' where tran_id=21");
  EXPECT_EQ(test::ErrCodeOf([&] { ptp_->CheckTrasferdEditPer(21, PtpOriginPaperNote); }), 1405);
  // The same id under another origin is not blocked, because the check matches origin and id
  // together.
  EXPECT_TRUE(ptp_->CheckTrasferdEditPer(21, PtpOriginBill));
}

}  // namespace
}  // namespace quenda
