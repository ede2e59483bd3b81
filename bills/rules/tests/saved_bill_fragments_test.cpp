// The SQL pieces of the helper and stock layers run over bills and vouchers saved through their
// objects: the note of a voucher line, and the bills a user's level and own bills admit.
#include <gtest/gtest.h>

#include "bills/rules/tests/rules_fixture.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "vouchers/bc_bond.h"

namespace quenda::test {
namespace {

class SavedBillFragmentsTest : public RulesDbTest {
 protected:
  // The note of each line of voucher `bond`, in line order, as the bill-note fragment reads it.
  std::string LineNotes(int bond) {
    return Text("select group_concat(" + TDc_Functions::GetBondNoteSQl(true) +
                " order by MM_Id separator '|') from acc_moneymoves inner join acc_bonds on "
                "acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id where MM_Bn_Id=" + std::to_string(bond));
  }
  // A general voucher noted `note`, of two lines, debit 10 and credit 20, with the given line notes.
  int SaveVoucher(const std::string& note, const std::string& debit_note, const std::string& credit_note) {
    TBC_Bond b(*session, true);
    b.SetBond_Type_ID(0);
    b.Bn_Note = note;
    for (const auto& [acc, val, note] : {std::tuple{10, 7.0, debit_note}, std::tuple{20, -7.0, credit_note}})
      b.Acc_moneymovesList->Add(acc, val, 0, note, 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, b.Bn_Date, "", 0, 0, 0, true,
                                0, 0);
    EXPECT_TRUE(b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true));
    return b.Bn_Id;
  }
};

// The bill writer notes its voucher as "<bill> <type><no.><number>", followed by the bill's own
// notes in brackets when it has any: a line without a note of its own shows those notes, or the
// whole description when there are none.
TEST_F(SavedBillFragmentsTest, AVoucherLineWithoutANoteFallsBackToItsBillsNote) {
  const int type = SaleType();
  for (const std::string notes : {"", "door delivery"}) {
    auto b = Sale(type, {{1, 2, 10}});
    b->SetNotes(notes);
    ASSERT_TRUE(SaveChecked(*b));
    const std::string bn = std::to_string(b->Bill_Bonds_ID);
    ASSERT_EQ(Count("select Bn_Orgin2 from acc_bonds where Bn_Id=" + bn), 65) << notes;
    ASSERT_EQ(Count("select count(*) from acc_moneymoves where ifnull(MM_Note,'')<>'' and MM_Bn_Id=" + bn), 0);
    const std::string description = "T4709 typeT4710" + std::to_string(b->bill_tid());
    ASSERT_EQ(Text("select Bn_Note from acc_bonds where Bn_Id=" + bn),
              notes.empty() ? description : description + " (" + notes + ")");
    const std::string shown = notes.empty() ? description : notes;
    const int lines = Count("select count(*) from acc_moneymoves where MM_Bn_Id=" + bn);
    ASSERT_GE(lines, 2);
    std::string expected = shown;
    for (int i = 1; i < lines; ++i) expected += "|" + shown;
    EXPECT_EQ(LineNotes(b->Bill_Bonds_ID), expected) << notes;
  }
}

TEST_F(SavedBillFragmentsTest, AVoucherLineKeepsItsOwnNoteAndAPlainVoucherFallsBackToNothing) {
  // Brackets in a plain voucher's note are no bill's notes.
  const int own = SaveVoucher("rent (march)", "own", "");
  ASSERT_EQ(Text("select concat(Bn_Orgin2,' ',Bn_Note) from acc_bonds where Bn_Id=" + std::to_string(own)),
            "0 rent (march)");
  EXPECT_EQ(LineNotes(own), "own|");
}

// Bills saved by users 7 and 8 at the levels their types give (0, 3, 5) and one sent on at the
// routed level 1000; the reader is user 7 at level 3.
TEST_F(SavedBillFragmentsTest, TheGeneralBillConditionAdmitsTheUsersLevelTheRoutedBillsAndOwnBills) {
  auto at_level = [&](int level) { return SaleType([level](TDC_bill_type& t) { t.DefBillPerlevel = level; }); };
  const int level0 = at_level(0), level3 = at_level(3), level5 = at_level(5);
  std::string ids;
  auto save_as = [&](int user, int type, bool routed) {
    session->user().UserID = user;
    auto b = Sale(type, {{1, 1, 10}});
    if (routed) b->Setper_level(1000);
    ASSERT_TRUE(SaveChecked(*b));
    ids += (ids.empty() ? "" : ",") + std::to_string(b->bill_id);
  };
  save_as(7, level0, false);
  save_as(8, level3, false);
  save_as(7, level5, false);
  save_as(7, level0, true);
  ASSERT_EQ(Text("select group_concat(concat(per_level,'/',User_ID) order by Bill_ID) from bill where Bill_ID in (" +
                 ids + ")"),
            "0/7,3/8,5/7,1000/7");
  session->user().UserID = 7;
  session->user().per_level = 3;
  auto count = [&](bool routed) {
    return Count("select count(*) from bill where Bill_ID in (" + ids + ")" +
                 session->StorFunctions()->AddBillGeneralConDtions(nullptr, true, "bill", routed));
  };
  EXPECT_EQ(count(false), 2);
  EXPECT_EQ(count(true), 3);
  session->Options().User_HideOtherUsersBills = true;
  EXPECT_EQ(count(true), 2);
}

}  // namespace
}  // namespace quenda::test
