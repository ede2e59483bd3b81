// The exact text of the currency and account-domain SQL pieces.
#include <gtest/gtest.h>

#include <string>

#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda {
namespace {

using F = TDc_AccFunctions;

// The helpers return text, so no database is needed. The common form is value times own rate,
// divided by the wanted rate; when the currencies match, the own rate is used for both and cancels
// out. With the bulletin flag the bulletin's rate comes first and the given rate is only the
// fallback for null. Spaces and parentheses count, since the comparison is exact.
TEST(CurrencySql, ConversionExpressions) {
  // The helpers run while this array is being filled, so an exception from any of them ends the
  // test before the first comparison.
  struct Case {
    std::string got, want;
  } cases[] = {
      {F::CorrectFieldCurrency("v", "c", "e", 2, 3.75, false), "(v*e / if(c=2,e,3.75))"},
      {F::CorrectFieldCurrency("v", "c", "e", 2, 3.75, true), "(v*e / if(c=2,e,ifnull(cb_CurEqaul,3.75)))"},
      {F::CorrectFieldCurrency("v", "c", "e", 2, 3.75, true, "currency_bulletin cb"),
       "(v*e / if(c=2,e,ifnull(cb.cb_CurEqaul,3.75)))"},
      {F::CorrectFieldCurrency("v", "c", "e", "b.cur_id", "b.cur_equal", false), "(v*e / if(c=b.cur_id,e,b.cur_equal))"},
      {F::CorrectMMValForCurrency(2, 0.5, "acc_moneymoves.MM_Val", false, "", true),
       "(if(acc_bonds.Bn_Orgin2=56,0,acc_moneymoves.MM_Val)*acc_moneymoves.cur_equal / "
       "if(acc_moneymoves.cur_id=2,acc_moneymoves.cur_equal,0.5))"},
      // Into the basic currency the difference vouchers count; other columns are never fixed.
      {F::CorrectMMValForCurrency(1, 1, "mm_val", false, "", true), "(mm_val*acc_moneymoves.cur_equal / "
                                                                    "if(acc_moneymoves.cur_id=1,acc_moneymoves.cur_equal,1))"},
      {F::CorrectMMValForCurrency(2, 2, "m_amount", false, "", true, "r", "c"), "(m_amount*r / if(c=2,r,2))"},
      {F::CorrectMMValForCurrency("acc_bonds.cur_id", "acc_bonds.cur_equal", "MM_Val", true, "currency_bulletin",
                                  true, "acc_moneymoves.cur_equal", "acc_moneymoves.cur_id"),
       "(if((acc_bonds.Bn_Orgin2=56) and (acc_bonds.cur_id<>1),0,MM_Val)*acc_moneymoves.cur_equal / "
       "if(acc_moneymoves.cur_id=acc_bonds.cur_id,acc_moneymoves.cur_equal,"
       "ifnull(currency_bulletin.cb_CurEqaul,acc_bonds.cur_equal)))"},
      {F::GetCurrBulletinEqual("currency.Cur_Equal"), "ifnull(cb_CurEqaul,currency.Cur_Equal)"},
      {F::AddCurrBulletinjoin(nullptr, "m.mm_Date", "m.cur_id", "currency_bulletin cb"),
       "left outer join currency_bulletin cb on ((m.cur_id=cb.cb_curid) and (ifnull(cb.cb_Sdate,ADDdate(m.mm_Date,-1))"
       "<=m.mm_Date and ifnull(cb.cb_Edate,ADDdate(m.mm_Date,+1))>= m.mm_Date))"},
      {F::AddCurrBulletinjoin(nullptr, TDateTime::FromDate(2026, 2, 3), "2"),
       "left outer join currency_bulletin on ((2=currency_bulletin.cb_curid) and (ifnull(currency_bulletin.cb_Sdate,"
       "ADDdate('2026-02-03',-1))<='2026-02-03' and ifnull(currency_bulletin.cb_Edate,ADDdate('2026-02-03',+1))>= "
       "'2026-02-03'))"},
      {F::AddCurrBulletinjoin(nullptr, TDateTime(), "2", "cb").substr(0, 85),
       "left outer join cb on ((2=cb.cb_curid) and (ifnull(cb.cb_Sdate,ADDdate(CurDate(),-1))"},
      {F::CorrectCurrency(2, nullptr), " and (acc_bonds.Bn_Orgin2<>56)"},
      {F::CorrectCurrency(1, nullptr), ""},
      {F::AddPostedBnCondition(nullptr), " and (acc_bonds.bn_isposted='Y')"},
      {F::GetAccDomainCondition("1.3", true, true),
       " and ((acc_account.acc_domain  = '1.3' ) OR (acc_account.acc_domain   like concat('1.3','.','%')))"},
      {F::GetAccDomainCondition("p.acc_domain", false, false, "a"),
       " ((a.acc_domain  = p.acc_domain ) OR (a.acc_domain   like concat(p.acc_domain,'.','%')))"},
      {F::GetAccountLevel("a"), "(length(replace(a.acc_domain,'.','..'))-length(a.acc_domain)+1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Covers both ways of passing the value: as quoted text and as a column name.
TEST(CurrencySql, TextValuesCannotLeaveTheirLiteral) {
  // Each quote in the value is doubled, so the whole of it stays one literal in both places where
  // it appears. The last argument false leaves out the leading "and" seen in the exact-text cases.
  EXPECT_EQ(F::GetAccDomainCondition("1' or '1'='1", true, false),
            " ((acc_account.acc_domain  = '1'' or ''1''=''1' ) OR (acc_account.acc_domain   like "
            "concat('1'' or ''1''=''1','.','%')))");
  // Unquoted, the value must be a column name.
  EXPECT_THROW(F::GetAccDomainCondition("1) or (1=1", false, false), std::invalid_argument);
}

// The arguments are the value, its currency and rate, then the wanted currency and rate.
TEST(CurrencySql, CalcCurVal) {
  // With equal currencies the wanted rate 9 is ignored; using it would give 10 * 3.75 / 9, about
  // 4.17.
  EXPECT_DOUBLE_EQ(F::CalcCurVal(10, 2, 3.75, 2, 9), 10);
  // 10 * 3.75 / 1 = 37.5, and the next line goes back: 37.5 * 1 / 3.75 = 10.
  EXPECT_DOUBLE_EQ(F::CalcCurVal(10, 2, 3.75, 1, 1), 37.5);
  EXPECT_DOUBLE_EQ(F::CalcCurVal(37.5, 1, 1, 2, 3.75), 10);
}

// The steps build on each other, as each changes one field and keeps those set before, so their
// order matters.
TEST(CurrencySql, BasicCurrency) {
  SessionFilters f;
  // The connection may be null because this answer comes from the filters alone. The object is
  // created before the fields are set and still sees each change, so it refers to f and f must
  // outlive it.
  const TBc_AccFunctions acc(nullptr, f);
  // With no currency in the option, the answer falls back to 1.
  f.CurId = 0;
  EXPECT_EQ(acc.GetBasicCurrencyId(), 1);
  f.CurId = 3;
  EXPECT_EQ(acc.GetBasicCurrencyId(), 3);
  f.BranchCurrency = 4;  // a company without branches takes the option
  EXPECT_EQ(acc.GetBasicCurrencyId(), 3);
  f.HasBranches = true;  // the main branch (0) of a company with branches takes its own
  EXPECT_EQ(acc.GetBasicCurrencyId(), 4);
  // The branch's currency 4 applies to a numbered branch just as to the main one.
  f.BranchId = 2;
  EXPECT_EQ(acc.GetBasicCurrencyId(), 4);
  f.BranchCurrency = 0;  // a branch without a currency of its own takes the option
  EXPECT_EQ(acc.GetBasicCurrencyId(), 3);
}

}  // namespace
}  // namespace quenda
