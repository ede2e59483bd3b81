// One voucher, one transaction: sessions saving at once never share a number, a new voucher's
// journal row names the uuid it was stored with, and a server error in the middle of a save
// leaves nothing of the voucher behind.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "admin/extensions/ptp_launcher.h"
#include "vouchers/bond_relations.h"
#include "vouchers/multi_paper.h"
#include "testsupport/err_code.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class BondTransactionTest : public VouchersDbTest {};

TEST_F(BondTransactionTest, SessionsSavingAtOnceGetDistinctNumbers) {
  constexpr int kSessions = 8, kEach = 50;
  const int type = BondType("Receipts");
  // Every other voucher has no type: its number is its series, drawn on the server.
  const std::vector<std::string> errors = AtOnce(kSessions, [&](Tu_session& s, int) {
    for (int n = 0; n < kEach; ++n) {
      TBC_Bond b(s, true);
      if (n % 2 == 0) b.SetBond_Type_ID(type);
      AddLine(b, 10, 10 + n);
      AddLine(b, 30, -(10 + n) / 2.0);
      AddLine(b, 20, -(10 + n) / 2.0);
      Save(b);
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from acc_bonds"), kSessions * kEach);
  EXPECT_EQ(Int("select count(distinct Bn_Origin) from acc_bonds where Bond_Type_ID=" + std::to_string(type)),
            kSessions * kEach / 2);
  EXPECT_EQ(Int("select max(Bn_Origin) from acc_bonds where Bond_Type_ID=" + std::to_string(type)),
            kSessions * kEach / 2);
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bond_Type_ID=0 and Bn_Origin=bn_series"), kSessions * kEach / 2);
  EXPECT_EQ(Int("select count(distinct bn_series) from acc_bonds"), kSessions * kEach);
  EXPECT_EQ(Int("select max(bn_series) from acc_bonds"), kSessions * kEach);
  EXPECT_EQ(Int("select count(*) from (select MM_Bn_Id from acc_moneymoves group by MM_Bn_Id "
                "having count(*)=3 and abs(sum(MM_Val))<0.000001) as balanced"),
            kSessions * kEach);
}

TEST_F(BondTransactionTest, ANewVouchersJournalRowNamesTheUuidItWasStoredWith) {
  ASSERT_NE(session->Ptp(), nullptr);
  session->Ptp()->PtpEnabled = true;
  session->Ptp()->HaveSync = true;
  auto b = Voucher({{10, 5}, {20, -5}});
  b->bn_uuid = "getnewuuid";  // as a bill's voucher asks for one
  const std::string id = std::to_string(Save(*b));
  session->Ptp()->PtpEnabled = false;
  const std::string stored =
      db().RunSelect("select bn_uuid from acc_bonds where Bn_Id=" + id, Variant("")).ToString();
  EXPECT_EQ(stored.size(), 36u);
  EXPECT_EQ(b->bn_uuid, stored);
  EXPECT_EQ(Int("select count(*) from transactions_log where tran_id=" + id + " and tran_uuid='" + stored + "'"), 1);
}

TEST_F(BondTransactionTest, AServerErrorMidSaveLeavesNothingBehind) {
  Exec(R"(DELIMITER $$
CREATE TRIGGER zz_third_line BEFORE INSERT ON acc_moneymoves FOR EACH ROW
BEGIN
  IF (SELECT COUNT(*) FROM acc_moneymoves WHERE MM_Bn_Id = NEW.MM_Bn_Id) >= 2 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure';
  END IF;
END $$
DELIMITER ;)");
  const int paid = Save(*Voucher({{20, 300}, {30, -300}}));
  Exec("delete from acc_moneymoves where MM_Bn_Id<>" + std::to_string(paid));
  const int64_t bonds_before = Int("select count(*) from acc_bonds");

  auto b = Voucher({{10, 200}, {20, -200}});
  b->MutiPaper->SetPaperTypeId(1);
  TBC_PaperNote* note = b->MutiPaper->CreatePaperNote();
  note->pn_number = "CH-9";
  note->pn_value = 50;
  note->pn_fto_accid = 20;
  note->pn_Client_accid = 1;
  note->pn_ClientId = 1;
  b->SpecialBondRelationList->Add(false, paid, 0, 1, 1, 0, 0, 0, "", b->Bn_Date, 300, 200, 0, "", "", 20, 1, false,
                                  false);
  EXPECT_THROW(Save(*b), EDatabaseError);
  Exec("DROP TRIGGER zz_third_line");

  EXPECT_EQ(Int("select count(*) from acc_bonds"), bonds_before);
  EXPECT_EQ(Int("select count(*) from acc_moneymoves where MM_Bn_Id<>" + std::to_string(paid)), 0);
  EXPECT_EQ(Int("select count(*) from paper_note"), 0);
  EXPECT_EQ(Int("select count(*) from bond_relations"), 0);

  Save(*Voucher({{10, 1}, {30, -1}}));  // the session goes on working
  EXPECT_EQ(Int("select count(*) from acc_bonds"), bonds_before + 1);
}

// A save whose lines wait past the lock wait time-out runs again from the start: the voucher is
// stored once, with the id and number the object holds.
TEST_F(BondTransactionTest, ASaveThatLostItsLocksOnceIsStoredByTheSecondRun) {
  Save(*Voucher({{10, 1}, {30, -1}}));
  auto b = Voucher({{10, 40}, {30, -40}});
  int id = 0;
  {
    // The end of the journal: the new voucher's header is written, its lines wait.
    TBriefRowLock other(CompanyDb(), "select count(*) from acc_moneymoves where MM_Id>=0 for update",
                        session->Connection());
    id = Save(*b);
  }
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 2);
  EXPECT_EQ(Int("select bn_series from acc_bonds where Bn_Id=" + std::to_string(id)), b->bn_series);
  EXPECT_EQ(Int("select count(distinct bn_series) from acc_bonds"), 2);
  EXPECT_EQ(StoredLines(id), "10:40 30:-40");
}

// Station A edits a voucher that station B has open too: B's copy is stale and its save is
// refused, as is an edit of a voucher deleted since it was loaded; nothing is overwritten or
// brought back.
TEST_F(BondTransactionTest, AStaleCopyOfAVoucherIsRefusedWhole) {
  const int id = Save(*Voucher({{10, 100}, {30, -100}}));
  auto s1 = NewStation(), s2 = NewStation();
  // A station's copy of the voucher, its lines set to `value`.
  const auto copy = [&](Tu_session& s) {
    auto b = std::make_unique<TBC_Bond>(s, true);
    EXPECT_TRUE(b->LoadBond(id));
    return b;
  };
  const auto edit = [](TBC_Bond& b, double value) {
    b.Acc_moneymovesList->GetItem(0)->SetMM_Val(value);
    b.Acc_moneymovesList->GetItem(1)->SetMM_Val(-value);
    return ErrCodeOf([&] { b.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true); });
  };
  auto a = copy(*s1), b = copy(*s2);
  EXPECT_EQ(edit(*a, 120), 0);
  EXPECT_EQ(edit(*b, 150), 1403);
  EXPECT_EQ(StoredLines(id), "10:120 30:-120");
  EXPECT_EQ(edit(*a, 130), 0);  // the copy that saved last is current

  auto late = copy(*s2);
  ASSERT_TRUE(copy(*s1)->DeleteBondRecord(false, false, true, "getnewuuid"));
  EXPECT_EQ(edit(*late, 140), 1403);
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Id=" + std::to_string(id)), 0);
  EXPECT_EQ(Int("select count(*) from acc_moneymoves where MM_Bn_Id=" + std::to_string(id)), 0);

  // Two stations saving their copies at the same moment: one wins, the other is refused.
  const int raced = Save(*Voucher({{10, 10}, {30, -10}}));
  for (int round = 0; round < 5; ++round) {
    int codes[2] = {-1, -1};
    std::atomic<int> loaded{0};
    const std::vector<std::string> errors = AtOnce(2, [&](Tu_session& s, int i) {
      TBC_Bond mine(s, true);
      EXPECT_TRUE(mine.LoadBond(raced));
      ++loaded;
      while (loaded.load() < 2) std::this_thread::yield();
      codes[i] = edit(mine, 20 + round * 2 + i);
    });
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    EXPECT_EQ((codes[0] == 0) + (codes[1] == 0), 1) << round;
    EXPECT_EQ(codes[0] + codes[1], 1403) << round;
    const int won = 20 + round * 2 + (codes[0] == 0 ? 0 : 1);
    EXPECT_EQ(StoredLines(raced), "10:" + std::to_string(won) + " 30:-" + std::to_string(won)) << round;
  }
}

}  // namespace
}  // namespace quenda::test
