// The voucher side of the stock library's writers and cascade deletes: installment plans,
// payment conditions with their own voucher, and the paper notes of a document.
#include "stock/writers/document_writers.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_operation.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class VoucherSideTest : public VouchersDbTest {
 protected:
  // Plan 4 with instalments 41 and 42, each paid by a voucher of origin 2.
  void Plan() {
    // The ids are fixed, so Plan can run twice in one test only if the earlier plan and instalment
    // rows are gone.
    Exec("insert into installment (Ins_id,Ins_Orgin,Ins_OrginId) values (4,3,9);"
         "insert into installment_details (Ind_Id,Ind_Ins_Id,Ind_Ispaied) values (41,4,'Y'),(42,4,'Y')");
    for (int detail : {41, 42}) {
      auto b = Voucher({{10, 50}, {20, -50}});
      // Origin kind and instalment id together tie the voucher to its instalment, and must be set
      // before Save writes them.
      b->Bn_Orgin2 = 2;
      b->Bn_OrginId = detail;
      Save(*b);
    }
  }
};

TEST_F(VoucherSideTest, InstallmentPlansTakeOrReleaseTheirVouchers) {
  Plan();
  // Without a dialog callback the plan is still deleted, but both vouchers stay behind with their
  // origin kind set to 0.
  EXPECT_TRUE(DeleteInstallment(*session, 4, false));  // no question to ask: released
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Orgin2=0"), 2);
  EXPECT_EQ(Int("select count(*) from installment") + Int("select count(*) from installment_details"), 0);

  // The released vouchers would spoil the later count of zero. DeleteInstallment has already
  // removed the plan's own rows, so the same ids can be inserted again.
  Exec("delete from acc_bonds; delete from acc_moneymoves");
  Plan();
  std::string asked;
  // Answering true to the question makes the vouchers go with the plan, where the call without a
  // callback only released them.
  EXPECT_TRUE(DeleteInstallment(*session, 4, false, [&](const std::string& text, bool) {
    asked = text;
    return true;
  }));
  // The 4 in the text is the plan's id, and U+061F is the Arabic question mark.
  EXPECT_EQ(asked, "T4725  4T4726\u061F");
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 0);

  Exec("insert into installment (Ins_id,Ins_Orgin,Ins_OrginId) values (5,3,9)");
  // With true as the last argument the plan row survives and only its origin is cleared, from 3/9
  // to 0/0.
  DeleteInstallment(*session, 5, true);
  EXPECT_EQ(Text("select concat(Ins_Orgin,'/',Ins_OrginId) from installment where Ins_id=5"), "0/0");
}

TEST_F(VoucherSideTest, PaymentConditionsOfTheirOwnBookAVoucher) {
  TPaymentCondition pc;
  pc.pc_Orgin = 3;
  pc.pc_Orginid = 12;
  pc.pc_value = 250;
  pc.pc_Date = TDateTime::FromDate(2025, 6, 1);
  pc.pc_accid = 10;
  pc.pc_raccid = 20;
  pc.pc_Client_accid = 1;
  pc.pc_Cur_id = 1;
  pc.pc_uuid = "getnewuuid";
  TPaymentConditionVoucher voucher;
  voucher.GenerateVoucher = true;
  // Id 0 asks for a new condition. The voucher's id is written back to pc_Bnid, which the next
  // query reads.
  const int64_t id = insup_payment_conditions(*session, 0, pc, "getnewuuid", voucher);
  const int bn = static_cast<int>(Int("select pc_Bnid from payment_conditions where pc_id=" + std::to_string(id)));
  ASSERT_GT(bn, 0);
  // Each line reads account, value, against-account, client account. Cash takes +250 against 20
  // and carries client account 1; the party takes -250 against 10 and carries none.
  EXPECT_EQ(StoredLines(bn, "MM_Acc_Id,':',MM_Val,':',MM_RAcc_Id,':',Client_accid"), "10:250:20:1 20:-250:10:0");
  EXPECT_EQ(Int("select Bn_Orgin2 from acc_bonds where Bn_Id=" + std::to_string(bn)), 62);

  // With id 0 the condition is found by its origin, 3/12. Its voucher goes too, and a second call
  // finds nothing and answers false.
  EXPECT_TRUE(DeletePaymentCondition(*session, 0, 3, 12));
  EXPECT_EQ(Int("select count(*) from acc_bonds") + Int("select count(*) from payment_conditions"), 0);
  EXPECT_FALSE(DeletePaymentCondition(*session, 0, 3, 12));
}

TEST_F(VoucherSideTest, NotesOfADocumentGoUnlessTheyHaveOperations) {
  std::vector<int> notes;
  // Both notes share origin kind 2 and id 9, so a single delete by origin covers them; only the
  // second is given an operation below.
  for (int i = 0; i < 2; ++i) {
    TBC_PaperNote n(*session);
    n.SetPaperTypeId(1);
    n.pn_number = "D-" + std::to_string(i);
    n.pn_value = 100;
    n.pn_fto_accid = 20;
    n.pn_Client_accid = 1;
    n.pn_orgin = 2;
    n.pn_orginid = 9;
    n.pn_releasedate = db().NowServer().DateOnly();
    ASSERT_TRUE(n.SaveData(false, 0, nullptr, true, true, nullptr, true, false, false, true));
    notes.push_back(n.pn_id);
  }
  TDC_OperationType op(*session);
  op.Pnop_name = "Endorse";
  op.Pnop_direction = -1;
  op.Pnop_SAccType = 1;
  op.Pnop_SAccId = 10;
  op.SaveData();
  TDC_GetPaper endorse(*session, notes[1], op.Pnop_id(), 0, "");
  endorse.SetMaturityDate(db().NowServer());
  endorse.Save();  // the second note has an operation now (state set, nothing remains)

  // Origin kind 0 is refused outright, and both notes are still there for the next call.
  EXPECT_FALSE(DeletePaperNotesByOrigin(*session, 0, 9, false));
  int before = 0;
  // The callback runs once for the whole call, not once per note. The answer is true although the
  // note with an operation stays.
  EXPECT_TRUE(DeletePaperNotesByOrigin(*session, 2, 9, false, [&] { ++before; }));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(Text("select group_concat(pn_id) from paper_note"), std::to_string(notes[1]));
  // Every note is tried; one booked by two vouchers is kept without the user's consent.
  EXPECT_TRUE(DeletePaperNotesByOrigin(*session, 2, 9, true));
  EXPECT_EQ(Int("select count(*) from paper_note"), 1);
  std::string asked;
  TPaperNoteDeleteEvents events;
  // The comma expression stores the question, then answers yes. The delete still returns false.
  events.DialogMsg = [&](const std::string& text, bool) { return asked = text, true; };
  EXPECT_FALSE(DeletePaperNote(*session, notes[1], false, true, true, "getnewuuid", true, {}, events));
  EXPECT_EQ(asked, "T4737");
}

}  // namespace
}  // namespace quenda::test
