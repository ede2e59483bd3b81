// Journal lines: the list, merging, against-accounts, and writing a line spread over cost
// centres, sub-accounts and VAT.
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

// Builds vouchers in memory with the fixture's Voucher and AddLine, then either works on the line
// list and compares it through Describe, or saves the voucher and compares the written rows
// through StoredLines. Debits are positive and credits negative. Stored rows can differ from the
// lines in memory, because saving spreads amounts and splits VAT off, while loading can fold VAT
// back. The expected strings depend on line order as well as on values.
class MoneyMovesTest : public VouchersDbTest {
 protected:
  TDc_Acc_moneymovesList& Lines(TDC_Bond& b) { return *b.Acc_moneymovesList; }
  // "account:value:against" of every line in memory.
  static std::string Describe(const TDc_Acc_moneymovesList& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
      const TDc_Acc_moneymoves& m = *list.GetItem(i);
      char value[32];
      // %g prints 25 as "25", where std::to_string would give "25.000000".
      std::snprintf(value, sizeof value, "%g", m.MM_Val());
      out += (out.empty() ? "" : " ") + std::to_string(m.MM_Acc_Id()) + ":" + value + ":" +
             std::to_string(m.mm_RAcc_id());
    }
    return out;
  }
};

TEST_F(MoneyMovesTest, ListBasics) {
  auto b = Voucher({});
  EXPECT_EQ(Lines(*b).GetAccList(), "");
  EXPECT_EQ(Lines(*b).GetBAsicAcc(), 0);
  AddLine(*b, 12, 0.0001);
  AddLine(*b, 15, -0.0004);
  AddLine(*b, 12, 0);
  EXPECT_EQ(Lines(*b).GetAccList(), "12,15,12");
  EXPECT_FALSE(Lines(*b).CheckIfTherNonZeroValues());  // every value rounds to 0
  Lines(*b).GetItem(1)->SetIS_Basic("Y");
  Lines(*b).GetItem(2)->SetIS_Basic("Y");
  EXPECT_EQ(Lines(*b).GetBAsicAcc(), 15);

  auto other = Voucher({{10, 5}});
  // Deleting a line that belongs to another voucher must change nothing here.
  Lines(*b).Delete(Lines(*other).GetItem(0));  // not in this list
  EXPECT_EQ(Lines(*b).Count(), 3);

  TDc_Acc_moneymoves* dated = Lines(*b).GetItem(0);
  dated->AddMmDet(0.0001, b->Bn_Date);
  dated->Setmm_date(TDateTime());
  EXPECT_EQ(dated->mm_date(), b->Bn_Date);  // date 0 stands for the voucher's
  // Add returns the new line, so the total is read from the copy while the original still has its
  // detail of 0.0001.
  EXPECT_EQ(Lines(*b).Add(*dated)->GetMMDetTotal(), 0);  // a copy has no details
}

TEST_F(MoneyMovesTest, CompressMergesTheSameMovement) {
  struct Case {
    const char* what;
    bool compare_note;
    std::vector<std::tuple<int, double, int, std::string>> lines;  // account, value, against, note
    std::string expected;
    std::string note_after;
  };
  // Lines merge when account and against-account agree: 10 + 15 gives 25. If notes are not
  // compared, the merged line loses its note; if they are, differing notes keep lines apart. A
  // debit and a credit that cancel leave one line of value 0, not an empty list.
  const Case cases[] = {
      {"two debits", false, {{10, 10, 0, "a"}, {10, 15, 0, "b"}}, "10:25:0", ""},
      {"notes differ", true, {{10, 10, 0, "a"}, {10, 15, 0, "b"}}, "10:10:0 10:15:0", "a"},
      {"same notes", true, {{10, 10, 0, "a"}, {10, 15, 0, "a"}}, "10:25:0", "a"},
      {"debit and credit, same against", false, {{10, 10, 30, ""}, {10, -10, 30, ""}}, "10:0:30", ""},
      {"same side, other against", false, {{10, 10, 30, ""}, {10, 5, 40, ""}}, "10:10:30 10:5:40", ""},
  };
  for (const Case& c : cases) {
    auto b = Voucher({});
    for (const auto& [acc, val, against, note] : c.lines) AddLine(*b, acc, val, 0, 0, note)->Setmm_RAcc_id(against);
    Lines(*b).Compress(c.compare_note);
    EXPECT_EQ(Describe(Lines(*b)), c.expected) << c.what;
    EXPECT_EQ(Lines(*b).GetItem(0)->MM_Note(), c.note_after) << c.what;
  }
  auto apart = Voucher({{10, 10}, {10, 15}});
  Lines(*apart).GetItem(1)->Setmm_mm_delid(4);  // lines of different delegates stay apart
  Lines(*apart).Compress(false);
  EXPECT_EQ(Lines(*apart).Count(), 2);
}

TEST_F(MoneyMovesTest, AgainstAccountsFollowTheBalancingLines) {
  struct Case {
    std::vector<std::pair<int, double>> lines;
    std::string expected;
  };
  // A line that alone balances all the lines before it becomes their against-account. In the
  // second case -60 and -40 are met by 100, so accounts 20 and 21 get 10, while account 10 faces
  // two accounts and gets 0. With the large line first, as in the last case, nothing is filled in.
  const Case cases[] = {
      {{{10, 100}, {30, -100}}, "10:100:30 30:-100:10"},
      {{{20, -60}, {21, -40}, {10, 100}}, "20:-60:10 21:-40:10 10:100:0"},
      {{{10, 60}, {21, 40}, {30, -100}}, "10:60:30 21:40:30 30:-100:0"},
      {{{10, 100}, {20, -60}, {21, -40}}, "10:100:0 20:-60:0 21:-40:0"},
  };
  for (const Case& c : cases) {
    auto b = Voucher({});
    for (const auto& [acc, val] : c.lines) AddLine(*b, acc, val);
    Lines(*b).CorrectAgainstAcc(*session);
    EXPECT_EQ(Describe(Lines(*b)), c.expected);
  }
  auto kept = Voucher({{10, 100}, {30, -100}, {0, 5}});
  // An against-account already set is kept; the other two lines, one of them with account 0, stay
  // at 0.
  Lines(*kept).GetItem(0)->Setmm_RAcc_id(99);
  Lines(*kept).CorrectAgainstAcc(*session);
  EXPECT_EQ(Describe(Lines(*kept)), "10:100:99 30:-100:0 0:5:0");
}

TEST_F(MoneyMovesTest, WrittenRowsSpreadOverCostCentresAndSubAccounts) {
  auto b = Voucher({{70, 100}, {80, 60}, {30, -160}});
  AddLine(*b, 70, 10, 0, 3);                   // has its own cost centre: not spread
  // Balances the 10 just added, so the voucher still sums to 0.
  AddLine(*b, 30, -10);
  Lines(*b).GetItem(1)->SetClient_accid(1);    // the father's client account stays off the sons
  AddLine(*b, 10, 0);                          // writes nothing
  const int id = Save(*b);
  // Account 70 is spread as 30 and 30 over cost centres 1 and 2, with the remaining 40 under
  // centre 0. Account 80 is replaced by its sons 81 and 82 with 30 each. The parts add up to the
  // original 100 and 60, so the written rows still balance.
  EXPECT_EQ(StoredLines(id, "MM_Acc_Id,':',MM_Val,':',MM_CC,':',Client_accid"),
            "70:30:1:0 70:30:2:0 70:40:0:0 81:30:0:0 82:30:3:0 30:-160:0:0 70:10:3:0 30:-10:0:0");
}

TEST_F(MoneyMovesTest, VatFoldedIntoLinesIsWrittenAsAnOwnRow) {
  session->Options().EnableVat = true;
  // Both the flag and the account are needed: a voucher's copy of the type switches VAT off when
  // either is missing.
  const int type = BondType("Sales with VAT", "", 1, [](TDC_bond_type& t) {
    t.bn_usevat = true;
    t.bn_vat_Acc = 40;
  });
  auto b = Voucher({}, type);
  b->SetLoadVatAccs(false);
  // The credit of 115 includes its VAT. It is written as -100 with mm_vatval -15, plus a row of
  // -15 on the VAT account 40 marked by MM_BD_ID -53; with the debit of 115 the rows sum to 0.
  b->Acc_moneymovesList->Add(30, -115, 0, "", 0, 1, 1, 0, "N", 0, b->Bn_Date, "", 0, 0, 0, true, 15, 0);
  AddLine(*b, 10, 115);
  const int id = Save(*b);
  EXPECT_EQ(StoredLines(id, "MM_Acc_Id,':',MM_Val,':',MM_BD_ID,':',mm_vatval"),
            "30:-100:0:-15 40:-15:-53:0 10:115:0:0");

  TBC_Bond loaded(*session, true);
  loaded.SetLoadVatAccs(false);
  ASSERT_TRUE(loaded.LoadBond(id));
  EXPECT_EQ(Describe(*loaded.Acc_moneymovesList), "30:-115:0 10:115:0");  // VAT folded back, its row hidden
  // The text is matched exactly, line break included, so reformatting the query breaks this test.
  // Rows marked -53 still load when their mm_vatper is 0.
  EXPECT_NE(loaded.LoadBondDetaildSql(id).find(" and ((MM_BD_ID != -53)\n or (MM_BD_ID = -53 and mm_vatper=0))"),
            std::string::npos);
  // With VAT accounts loaded the filter is gone, and the VAT row is no longer held back.
  loaded.SetLoadVatAccs(true);
  EXPECT_EQ(loaded.LoadBondDetaildSql(id).find("MM_BD_ID != -53"), std::string::npos);
}

TEST_F(MoneyMovesTest, DetailsAreWrittenOnlyWhenTheyMakeUpTheLine) {
  auto b = Voucher({{10, 100}, {30, -100}});
  // 60 + 40 equals the line's 100, so both details are stored; the -30 below falls short of -100
  // and is dropped.
  Lines(*b).GetItem(0)->AddMmDet(60, TDateTime::FromDate(2025, 3, 1));
  Lines(*b).GetItem(0)->AddMmDet(40, TDateTime::FromDate(2025, 4, 1));
  Lines(*b).GetItem(1)->AddMmDet(-30, TDateTime::FromDate(2025, 3, 1));  // not the whole line
  const int id = Save(*b);
  // The inner join returns only lines that have details, so the absence of account 30 shows that
  // none were written for it. Ordering by mmdet_id keeps the order of entry.
  EXPECT_EQ(Text("select group_concat(concat(MM_Acc_Id,':',round(mmdet_mm_val),':',mmdet_mm_date) order by mmdet_id) "
                 "from acc_mmdet inner join acc_moneymoves on MM_Id=mmdet_mm_id where MM_Bn_Id=" + std::to_string(id)),
            "10:60:2025-03-01,10:40:2025-04-01");
  TBC_Bond loaded(*session, true);
  ASSERT_TRUE(loaded.LoadBond(id));
  // The stored details come back with the line and again make up its whole value.
  EXPECT_EQ(loaded.Acc_moneymovesList->GetItem(0)->GetMMDetTotal(), 100);
}

}  // namespace
}  // namespace quenda::test
