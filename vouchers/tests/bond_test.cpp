// The voucher: a new voucher, loading, its checks, its numbers and its save.
#include "helpers/accounts/acc_functions.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/voucher_error.h"

namespace quenda::test {
namespace {

// Builds vouchers in memory, checks or saves them, and compares the object with the rows stored
// for it. A voucher carries its lines in Acc_moneymovesList, with debits positive and credits
// negative; CheckData throws an exception with a code when a rule is broken, and ErrCodeOf turns
// that into a number, 0 meaning that nothing was thrown. Saving draws the numbers, sets the posted
// state and links the voucher to its bill. Session options and voucher types change these rules,
// so tests set them just before the step they affect.
class BondTest : public VouchersDbTest {};

TEST_F(BondTest, NewVoucherAndItsType) {
  TBC_Bond b(*session, true);
  EXPECT_EQ(b.Bn_Type, 1);
  EXPECT_EQ(b.Cur_Id, 1);
  EXPECT_EQ(b.Cur_Equal, 1);
  EXPECT_TRUE(b.bn_isposted);
  EXPECT_EQ(b.Bn_UserId, 1);
  EXPECT_EQ(b.bn_uuid.size(), 36u);
  // Only the day is compared, and with the database server's clock, not the station's.
  EXPECT_EQ(b.Bn_Date.DateOnly(), db().NowServer().DateOnly());
  EXPECT_EQ(b.bond_type.bn_typeid(), 0);
  EXPECT_TRUE(b.bond_type.bn_name.empty());

  const int type = BondType("Journal");
  b.SetBond_Type_ID(type);
  EXPECT_EQ(b.bond_type.bn_name, "Journal");
  // The altered name serves as a marker: loading the type again would bring "Journal" back.
  b.bond_type.bn_name = "changed here";
  b.SetBond_Type_ID(type);  // the same type: not loaded again
  EXPECT_EQ(b.bond_type.bn_name, "changed here");

  // A failed load leaves an empty voucher, with id 0 and no lines.
  EXPECT_FALSE(b.LoadBond(4242));
  EXPECT_EQ(b.Bn_Id, 0);
  EXPECT_EQ(b.Acc_moneymovesList->Count(), 0);
}

TEST_F(BondTest, ImbalanceCountsLinesWithAnAccountInTheVoucherCurrency) {
  // The line of 40 has no account, so the imbalance leaves it out: 100 - 100 = 0.
  auto b = Voucher({{10, 100}, {30, -100}, {0, 40}});
  EXPECT_EQ(b->GetBonddef(), 0);
  b->Cur_Equal = 2;
  b->Acc_moneymovesList->GetItem(0)->SetCur_Equal(3);  // 100 at 3 is 150 at 2
  // The second line keeps rate 1, so its -100 becomes -50 at the voucher's rate of 2: 150 - 50 =
  // 100.
  EXPECT_EQ(b->GetBonddef(), 100);
  b->CalcTotal();
  // The total adds up the debits and, unlike the imbalance, includes the line without an account:
  // 40 at 1 is 20 at 2.
  EXPECT_EQ(b->bn_total, 150 + 20);
}

TEST_F(BondTest, DebitsLoadFirstWhenTheOptionAsks) {
  // The lines are stored as credit, debit, credit, so the stored order and the debits-first order
  // differ. The two credits keep their order among themselves.
  const int id = Save(*Voucher({{30, -50}, {10, 80}, {20, -30}}));
  TBC_Bond b(*session, true);
  b.LoadBond(id);
  EXPECT_EQ(b.Acc_moneymovesList->GetAccList(), "30,10,20");
  session->Options().OrderMMByMadeanThenDaen = true;
  // Loading into the same object replaces its lines; they do not add up to six.
  b.LoadBond(id);
  EXPECT_EQ(b.Acc_moneymovesList->GetAccList(), "10,30,20");
}

TEST_F(BondTest, ChecksOfNotesBranchesAndLines) {
  const std::string long_note(251, 'x');
  auto b = Voucher({{10, 100}, {30, -100}});
  // Notes may have 250 characters: substr(1) cuts the 251 down to exactly the limit. The voucher's
  // note and a line's note report different codes.
  b->Bn_Note = long_note.substr(1);
  EXPECT_TRUE(b->CheckData());
  b->Bn_Note = long_note;
  EXPECT_EQ(ErrCodeOf([&] { b->CheckData(); }), 1005);
  b->Bn_Note.clear();
  b->Acc_moneymovesList->GetItem(1)->SetMM_Note(long_note);
  EXPECT_EQ(ErrCodeOf([&] { b->CheckData(); }), 1006);
  b->Acc_moneymovesList->GetItem(1)->SetMM_Note("");

  // br_bonds lists the ids of the voucher types allowed in the branch, each in quotes. Only 77 is
  // listed, so the type created below is refused there.
  Exec("insert into comp_branchs (br_id,br_code,br_fatherid,br_bonds) values (5,'05',0,'\"77\"')");
  b->bond_brid = 5;
  EXPECT_TRUE(b->CheckData());  // the general voucher is allowed everywhere
  b->SetBond_Type_ID(BondType("Not in branch 5"));
  EXPECT_EQ(ErrCodeOf([&] { b->CheckData(); }), 1327);
  // The numbering test inserts a branch 5 of its own, so this one is removed.
  Exec("delete from comp_branchs where br_id=5");
}

TEST_F(BondTest, AVoucherWhoseDebitsAndCreditsDifferIsRefused) {
  const struct {
    std::vector<std::pair<int, double>> lines;
    int code;
  } cases[] = {
      {{{10, 100}}, 1007},                        // cash alone
      {{{10, 100}, {30, -99.99}}, 1007},          // off by one hundredth
      {{{10, 100}, {30, -60}, {20, -40}}, 0},     // balanced over three lines
      {{{10, 100.001}, {30, -100}}, 0},           // equal once rounded
      {{}, 0},                                    // nothing to post
  };
  for (const auto& c : cases) {
    auto b = Voucher({});
    for (const auto& [acc, val] : c.lines) AddLine(*b, acc, val);
    EXPECT_EQ(ErrCodeOf([&] { b->CheckData(); }), c.code) << c.lines.size();
  }
  // In another currency the lines balance in that currency.
  auto dollars = Voucher({});
  // Currency and rate are set before the lines are added. The ledger test adds its lines first and
  // therefore sets the currency on each line as well.
  dollars->Cur_Id = 2;
  dollars->Cur_Equal = 3.75;
  AddLine(*dollars, 25, 10);
  AddLine(*dollars, 30, -10);
  EXPECT_EQ(ErrCodeOf([&] { dollars->CheckData(); }), 0);
}

TEST_F(BondTest, AccountLimitsAndMaximumAmount) {
  Exec("update acc_account set acc_alertdirc=0,acc_maxval=1000 where acc_id=20");
  // Saved while the limit is not yet audited, so that account 20 already stands at 900 when the
  // next voucher is checked.
  Save(*Voucher({{20, 900}, {30, -900}}));  // the balance outside the new voucher
  session->Options().AuditClientMax = true;
  auto debit = Voucher({{20, 150}, {30, -150}});
  EXPECT_EQ(ErrCodeOf([&] { debit->CheckData(); }), 1333);  // 900 + 150 > 1000
  auto credit = Voucher({{20, -150}, {30, 150}});
  EXPECT_TRUE(credit->CheckData());  // the credit side is not limited

  // Account 30 now demands an MM_CC on its lines. The same voucher that just passed is refused
  // until its line on account 30, item 1, has one.
  Exec("update acc_account set acc_forcecc='Y' where acc_id=30");
  EXPECT_EQ(ErrCodeOf([&] { credit->CheckData(); }), 1333);
  credit->Acc_moneymovesList->GetItem(1)->SetMM_CC(1);
  EXPECT_TRUE(credit->CheckData());
  // The next voucher also posts to account 30 without an MM_CC, so the demand has to be lifted
  // first or code 1333 would hide the one expected there.
  Exec("update acc_account set acc_forcecc='N',acc_maxval=0 where acc_id in (20,30)");

  session->Options().MaxAllowedVal = 5000;
  // The limit applies to the sum per account in the base currency. The lines on account 10 come to
  // 2000 and 4000 at rate 2, each below 5000, but together they make 6000.
  auto big = Voucher({{10, 1000}, {10, 2000}, {30, -3000}});
  big->Cur_Id = 2;
  big->Cur_Equal = 2;
  for (int i = 0; i < 3; ++i) big->Acc_moneymovesList->GetItem(i)->SetCur_Equal(2);
  // Caught by hand because ErrCodeOf gives only the code, and the line named in SubObject has to
  // be checked too.
  try {
    big->CheckData();
    ADD_FAILURE() << "6000 above 5000 passed";
  } catch (const EAccountSubException& e) {
    EXPECT_EQ(e.ErrCode(), 1004);
    EXPECT_EQ(e.SubObject, big->Acc_moneymovesList->GetItem(0));  // the account's first line
  }
}

TEST_F(BondTest, NumbersFollowTheTypesFormat) {
  // YYMM comes from the voucher's date and the four # hold a counter that starts again each month:
  // the first of May 2024 is 2405 followed by 0001.
  const int monthly = BondType("Monthly", "YYMM####");
  auto number = [&](int day, int month) {
    auto b = Voucher({{10, 1}, {30, -1}}, monthly);
    b->Bn_Date = TDateTime::FromDate(2024, month, day);
    Save(*b);
    return b->Bn_Origin;
  };
  EXPECT_EQ(number(10, 5), 24050001);
  EXPECT_EQ(number(20, 5), 24050002);
  EXPECT_EQ(number(1, 6), 24060001);
  // Saved after the June voucher but dated in May, so it continues May's counter at 3. The date
  // decides, not the order of saving.
  EXPECT_EQ(number(30, 5), 24050003);

  const int plain = BondType("Plain", "", 70);
  // With true the call gives the type's next number, which is its starting number 70 as no voucher
  // of the type exists. With false it gives the next record id, whatever the type.
  EXPECT_EQ(TDC_Bond::GetNewBondId(*session, true, plain, 0, TDateTime::FromDate(2024, 1, 1), 0), 70);
  const int next_id = static_cast<int>(Int("select max(Bn_Id) from acc_bonds")) + 1;
  EXPECT_EQ(TDC_Bond::GetNewBondId(*session, false, plain, 0, TDateTime::FromDate(2024, 1, 1), 0), next_id);
}

TEST_F(BondTest, NumbersPerBasicAccountAndPerBranch) {
  const int receipts = BondType("Receipts", "", 1, [](TDC_bond_type& t) {
    t.WorkAsGeneralBn = false;
    t.bn_defacc = 10;
    t.Bntype_io = 1;
    t.Bntype_SeriPerAcc = true;
  });
  auto number = [&](int basic_acc, int branch) {
    auto b = Voucher({{basic_acc, 5}, {30, -5}}, receipts);
    // The line marked as basic names the account whose counter is used, so accounts 10 and 20 each
    // begin at 1.
    b->Acc_moneymovesList->GetItem(0)->SetIS_Basic("Y");
    b->bond_brid = branch;
    Save(*b);
    return b->Bn_Origin;
  };
  EXPECT_EQ(number(10, 0), 1);
  EXPECT_EQ(number(20, 0), 1);
  EXPECT_EQ(number(10, 0), 2);

  Exec("insert into comp_branchs (br_id,br_code,br_fatherid) values (5,'05',0),(6,'06',0)");
  session->Options().BondSeriPerBranch = true;
  Exec("update bond_type set Bntype_SeriPerAcc='N' where bn_typeid=" + std::to_string(receipts));
  // The update above goes straight to the table, so the cached type would still say that numbers
  // run per account.
  TDC_Bond::ClearCachBondType();
  // Branch 5 starts at 1 although receipts without a branch already used 1 and 2; each branch
  // counts only its own.
  EXPECT_EQ(number(10, 5), 1);
  EXPECT_EQ(number(10, 6), 1);
  EXPECT_EQ(number(10, 5), 2);
  Exec("delete from comp_branchs where br_id in (5,6)");
}

TEST_F(BondTest, SavingNumbersPostsAndLinks) {
  auto first = Voucher({{10, 1}, {30, -1}});
  Save(*first);
  auto second = Voucher({{10, 1}, {30, -1}});
  Save(*second);
  EXPECT_EQ(second->bn_series, first->bn_series + 1);
  EXPECT_EQ(second->Bn_Origin, second->bn_series);  // a general voucher shows its serial

  auto hidden = Voucher({{10, 1}, {30, -1}});
  // At this level the voucher is stored without numbers: the 77 given below is dropped and both
  // columns hold 0.
  hidden->per_level = 1000;
  hidden->bn_series = 77;
  Save(*hidden);
  EXPECT_EQ(Text("select concat(bn_series,'/',Bn_Origin) from acc_bonds where Bn_Id=" + std::to_string(hidden->Bn_Id)),
            "0/0");

  auto taken = Voucher({{10, 1}, {30, -1}});
  taken->bn_series = first->bn_series;  // already used: the next free serial
  Save(*taken);
  // The hidden voucher used up no serial, so the next free one directly follows the second
  // voucher's.
  EXPECT_EQ(taken->bn_series, second->bn_series + 1);

  const int typed = BondType("Typed");
  auto given = Voucher({{10, 1}, {30, -1}}, typed);
  // A number given in advance on a typed voucher is kept.
  given->Bn_Origin = 500;
  Save(*given);
  EXPECT_EQ(given->Bn_Origin, 500);

  Exec("insert into bill (bill_id,Bill_Bonds_ID,bill_uuid) values (31,0,uuid())");
  auto bill_voucher = Voucher({{20, 90}, {30, -90}});
  // Origin 65 with id 31 ties the voucher to bill 31; the save writes the new voucher's id back
  // into that bill.
  bill_voucher->Bn_Orgin2 = 65;
  bill_voucher->Bn_OrginId = 31;
  Save(*bill_voucher);
  EXPECT_EQ(Int("select Bill_Bonds_ID from bill where bill_id=31"), bill_voucher->Bn_Id);

  // A voucher stays unposted either because its type does not post automatically or because the
  // save asks for it with BEA_NotPosted.
  const int unposted_type = BondType("Drafts", "", 1, [](TDC_bond_type& t) { t.Bntype_autopost = false; });
  auto draft = Voucher({{10, 1}, {30, -1}}, unposted_type);
  Save(*draft);
  auto not_posted = Voucher({{10, 1}, {30, -1}});
  Save(*not_posted, BEA_NotPosted);
  EXPECT_EQ(Text("select group_concat(bn_isposted order by Bn_Id) from acc_bonds where Bn_Id in (" +
                 std::to_string(draft->Bn_Id) + "," + std::to_string(not_posted->Bn_Id) + "," +
                 std::to_string(first->Bn_Id) + ")"),
            "Y,N,N");
}

TEST_F(BondTest, PostingAStoredVoucher) {
  auto draft = Voucher({{10, 5}, {30, -5}});
  const int id = Save(*draft, BEA_NotPosted);
  EXPECT_FALSE(draft->bn_isposted);
  TBC_Bond unsaved(*session, true);
  unsaved.bn_isposted = false;
  // There is no stored voucher to post, so the call returns false even though the object is marked
  // unposted.
  EXPECT_FALSE(unsaved.SetBnPosted());
  EXPECT_TRUE(draft->SetBnPosted());
  EXPECT_EQ(Text("select bn_isposted from acc_bonds where Bn_Id=" + std::to_string(id)), "Y");
  // Set by hand, so the second call is refused on the object's own flag whatever the first call
  // left in it.
  draft->bn_isposted = true;
  EXPECT_FALSE(draft->SetBnPosted());  // already posted
}

TEST_F(BondTest, EditingRewritesLinesAndRecreatesAMissingVoucherBuiltInMemory) {
  auto b = Voucher({{10, 100}, {30, -100}});
  const int id = Save(*b);
  TBC_Bond edit(*session, true);
  ASSERT_TRUE(edit.LoadBond(id));
  // Both lines change by the same amount, since an edit must balance like a new voucher.
  edit.Acc_moneymovesList->GetItem(0)->SetMM_Val(120);
  edit.Acc_moneymovesList->GetItem(1)->SetMM_Val(-120);
  edit.Bn_Note = "edited";
  edit.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
  EXPECT_EQ(StoredLines(id), "10:120 30:-120");
  EXPECT_EQ(Text("select Bn_Note from acc_bonds where Bn_Id=" + std::to_string(id)), "edited");

  // A voucher another document builds in memory for its stored id, which is gone.
  Exec("delete from acc_bonds where Bn_Id=" + std::to_string(id) + "; delete from acc_moneymoves");
  auto rebuilt = Voucher({{10, 120}, {30, -120}});
  // The id is set by hand on a voucher that was never loaded, and this is what allows it to be
  // inserted again. A copy that was loaded and whose voucher has since been deleted is refused
  // with 1403.
  rebuilt->Bn_Id = id;
  rebuilt->SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
  EXPECT_EQ(rebuilt->Bn_Id, id);  // inserted again under its free id
  EXPECT_EQ(StoredLines(id), "10:120 30:-120");
}

TEST_F(BondTest, LedgerBalancesFollowTheSavedLines) {
  Save(*Voucher({{10, 500}, {20, -500}}));
  Save(*Voucher({{20, 120.5}, {30, -100}, {40, -20.5}}));
  auto dollars = Voucher({{25, 10}, {30, -10}});
  dollars->Cur_Id = 2;
  dollars->Cur_Equal = 3.75;
  // The voucher was built with its lines before its currency was set, so each line gets currency 2
  // and its rate here.
  for (int i = 0; i < 2; ++i) {
    dollars->Acc_moneymovesList->GetItem(i)->SetCur_Id(2);
    dollars->Acc_moneymovesList->GetItem(i)->SetCur_Equal(3.75);
  }
  Save(*dollars);
  // Balances are asked for in currency 1 at rate 1, so the dollar lines count converted: 10 at
  // 3.75 adds 37.5 to account 25 and takes 37.5 from account 30.
  auto balance = [&](int acc) {
    TeacherBookParams p;
    p.Acc_ID = acc;
    p.Pr_Id = 1;
    p.Pr_equal = 1;
    return session->AccFunctions()->Teacher_BookF(p);
  };
  EXPECT_DOUBLE_EQ(balance(10), 500);
  EXPECT_DOUBLE_EQ(balance(20), -500 + 120.5);
  EXPECT_DOUBLE_EQ(balance(30), -100 - 37.5);
  EXPECT_DOUBLE_EQ(balance(40), -20.5);
  EXPECT_DOUBLE_EQ(balance(25), 37.5);
}

}  // namespace
}  // namespace quenda::test
