/*
 * Saves, loads, deletes and caches currencies on a company database and checks rates against their
 * limits. A test begins with row 1 as the active basic currency, SYP at rate 1, and with an empty
 * cache. Currencies are written through TBC_currency and read back through TDC_currency or plain
 * SQL, and refusals are compared by error number, 0 standing for none. The cache is shared between
 * sessions and outlives a test, and SQL that changes a row directly doesn't reach it, so the order
 * of saves, clears and reads matters in the cache tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "core/db/dataset.h"
#include "core/types/term_text.h"
#include "masterdata/currency/bc_currency.h"
#include "masterdata/tests/currency_fixture.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

class CurrencyTest : public MasterDataDbTest {
 protected:
  void SetUp() override {
    MasterDataDbTest::SetUp();
    // Row 1 is reset rather than deleted, because the tests need a basic currency and the update
    // can't create one. Accounts on other currencies go too, since such an account blocks the
    // delete of its currency.
    Exec("delete from currency where Cur_id<>1; delete from currency_bulletin; delete from acc_account where cur_id>1;"
         "update currency set Cur_Code='SYP', Cur_Name='Pound', Cur_Equal=1, IsBasic='Y', cur_IsActive='Y' "
         "where Cur_id=1");
    // Without this, a currency cached by the previous test could be served for a row that has just
    // been reset.
    TBC_currency::ClearCachCurrencies();
  }

  // A valid new currency; tests change what they need.
  TBC_currency NewCurrency(const std::string& code = "USD") {
    TBC_currency c(db(), session.get());
    c.Clear();
    c.Cur_Code = code;
    // The name follows the code, so two currencies with different codes don't collide on the name
    // either.
    c.Cur_Name = code + " name";
    // The limit tests are built around this rate of 3: a minimum of 3.5 or a maximum of 2.5
    // refuses it.
    c.Cur_Equal = 3;
    c.IsBasic = "N";
    return c;
  }
  // A limit of 0 means no limit on that side, so the defaults accept a rate as small as 0.001 or
  // as large as 1e9.
  int Saved(const std::string& code, double min = 0, double max = 0) {
    TBC_currency c = NewCurrency(code);
    c.cur_minlimit = min, c.cur_maxlimit = max;
    return c.Save();
  }
};

TEST_F(CurrencyTest, SaveWritesEveryFieldAndLoadsItBack) {
  TBC_currency c = NewCurrency("EUR");
  c.Cur_Name = "Euro's \"name\"\\";  // quotes and a backslash stay text
  c.Cur_Equal = 1.2345;
  c.Cur_Tafkit_Index = "Europe";
  // Each text is different, so the joined comparison below would show two swapped columns.
  c.FracInPlural = "fp", c.FracInsingle = "fs", c.CurrInPlural = "cp", c.CurrInsingle = "cs";
  c.eFracInsingle = "cent", c.eCurrInsingle = "euro", c.Cur_Parts = "parts";
  c.cur_origin = "o", c.cur_eorigin = "eo", c.cur_uuid = "u-eur";
  c.cur_defroundval = 0.05, c.cur_minlimit = 1, c.cur_maxlimit = 2;
  c.FracsInUnit = 1000, c.per_level = 2, c.cur_IsActive = false;
  const int id = c.Save();
  ASSERT_GT(id, 1);

  TDC_currency back(db(), session.get());
  back.SetCurInfo(id);
  EXPECT_EQ(back.Cur_id, id);
  EXPECT_EQ(back.Cur_Code, "EUR");
  EXPECT_EQ(back.Cur_Name, c.Cur_Name);
  EXPECT_DOUBLE_EQ(back.Cur_Equal, 1.2345);
  EXPECT_EQ(back.IsBasic, "N");
  EXPECT_EQ(back.Cur_Tafkit_Index, "Europe");
  EXPECT_EQ(back.FracInPlural + back.FracInsingle + back.CurrInPlural + back.CurrInsingle, "fpfscpcs");
  EXPECT_EQ(back.eFracInsingle + back.eCurrInsingle + back.Cur_Parts, "centeuroparts");
  EXPECT_EQ(back.cur_origin + back.cur_eorigin + back.cur_uuid, "oeou-eur");
  EXPECT_DOUBLE_EQ(back.cur_defroundval, 0.05);
  EXPECT_DOUBLE_EQ(back.cur_minlimit, 1);
  EXPECT_DOUBLE_EQ(back.cur_maxlimit, 2);
  EXPECT_EQ(back.FracsInUnit, 1000);
  EXPECT_EQ(back.per_level, 2);
  EXPECT_FALSE(back.cur_IsActive);

  // An id above 0 updates the same row.
  TBC_currency update(db(), session.get());
  // Loading first fills the fields that aren't changed here, so the save writes them back as they
  // were.
  update.SetCurInfo(id);
  update.Cur_Name = "Euro";
  update.cur_IsActive = true;
  EXPECT_EQ(update.Save(), id);
  // A count of 1 shows that the save updated the row instead of adding a second one.
  EXPECT_EQ(Text("select concat(count(*),'|',max(Cur_Name),'|',max(cur_IsActive)) from currency where Cur_Code='EUR'"),
            "1|Euro|Y");
}

TEST_F(CurrencyTest, SetCurInfoOfAMissingIdLeavesTheCurrencyCleared) {
  TDC_currency c(db(), session.get());
  // Loads a real currency first, so the values checked below come from the clearing and not from a
  // fresh object.
  c.SetCurInfo(1);
  c.SetCurInfo(999);
  EXPECT_EQ(c.Cur_id, 0);
  EXPECT_EQ(c.Cur_Code, "");
  EXPECT_EQ(c.FracsInUnit, 100);
  EXPECT_TRUE(c.cur_IsActive);
}

TEST_F(CurrencyTest, RefusalsOfTheSaveBecomeErrors) {
  const int usd = Saved("USD");
  Exec("update currency set cur_uuid='u-usd' where Cur_id=" + std::to_string(usd));
  // Each change is applied to a valid GBP at rate 3, and code is the refusal it must lead to.
  struct Case {
    const char* what;
    std::function<void(TBC_currency&)> change;
    int code;
  };
  // Some cases set a second field to get past another check. The second basic currency has rate 1,
  // because a basic currency at any other rate is refused with 508. Crossed limits of 5 and 4 also
  // put the rate of 3 below the minimum, yet 512 comes before 514.
  const std::vector<Case> cases = {
      {"no code", [](TBC_currency& c) { c.Cur_Code = "  "; }, 503},
      {"no name", [](TBC_currency& c) { c.Cur_Name = ""; }, 504},
      {"rate 0", [](TBC_currency& c) { c.Cur_Equal = 0; }, 505},
      {"missing row", [](TBC_currency& c) { c.Cur_id = 999; }, 506},
      {"second basic", [](TBC_currency& c) { c.IsBasic = "Y", c.Cur_Equal = 1; }, 507},
      {"basic unmarked", [](TBC_currency& c) { c.Cur_id = 1, c.Cur_Equal = 1; }, 507},
      {"basic rate", [](TBC_currency& c) { c.Cur_id = 1, c.IsBasic = "Y"; }, 508},
      {"inactive basic", [](TBC_currency& c) { c.Cur_id = 1, c.IsBasic = "Y", c.Cur_Equal = 1, c.cur_IsActive = false; },
       509},
      {"code taken", [](TBC_currency& c) { c.Cur_Code = "USD"; }, 510},
      {"name taken", [](TBC_currency& c) { c.Cur_Name = "USD name"; }, 511},
      {"limits crossed", [](TBC_currency& c) { c.cur_minlimit = 5, c.cur_maxlimit = 4; }, 512},
      {"uuid taken", [](TBC_currency& c) { c.cur_uuid = "u-usd"; }, 513},
      {"below limit", [](TBC_currency& c) { c.cur_minlimit = 3.5; }, 514},
      {"above limit", [](TBC_currency& c) { c.cur_maxlimit = 2.5; }, 515},
  };
  for (const Case& k : cases) {
    TBC_currency c = NewCurrency("GBP");
    k.change(c);
    EXPECT_EQ(ErrCodeOf([&] { c.Save(); }), k.code) << k.what;
  }
  // Just SYP and USD remain, so no refused save left a row behind.
  EXPECT_EQ(Text("select count(*) from currency"), "2");

  TBC_currency low = NewCurrency("GBP");
  low.cur_minlimit = 4;
  try {
    low.Save();
    FAIL();
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.Message(), TermText(135) + ":" + TermText(2945));
  }
}

TEST_F(CurrencyTest, RatesOnTheLimitsPass) {
  TBC_currency c = NewCurrency("GBP");
  // Both limits are inclusive, and equal limits don't count as crossed.
  c.cur_minlimit = 3, c.cur_maxlimit = 3;
  EXPECT_GT(c.Save(), 0);
}

TEST_F(CurrencyTest, DeleteAnswersAndRefusals) {
  EXPECT_EQ(ErrCodeOf([&] { TBC_currency(db(), session.get()).Delete(); }), 500);

  TBC_currency basic(db(), session.get());
  basic.SetCurInfo(1);
  EXPECT_EQ(ErrCodeOf([&] { basic.Delete(); }), 501);

  TBC_currency used(db(), session.get());
  used.SetCurInfo(Saved("USD"));
  // One account in the currency is enough to block its delete.
  Exec("insert into acc_account (Acc_Id, cur_id) values (990, " + std::to_string(used.Cur_id) + ")");
  EXPECT_EQ(ErrCodeOf([&] { used.Delete(); }), 502);

  TBC_currency unused(db(), session.get());
  unused.SetCurInfo(Saved("EUR"));
  Exec("insert into currency_bulletin (cb_curId, cb_Sdate, cb_CurEqaul) values (" + std::to_string(unused.Cur_id) +
       ", '2026-01-01', 2)");
  EXPECT_TRUE(unused.Delete());
  EXPECT_EQ(Text("select count(*) from currency where Cur_Code='EUR'"), "0");
  EXPECT_EQ(Text("select count(*) from currency_bulletin"), "0");
  // A row that is gone gives false, not an exception. The object still holds its id here, as an id
  // of 0 would raise 500.
  EXPECT_FALSE(unused.Delete());  // gone already
}

TEST_F(CurrencyTest, ADeleteTheServerRefusesKeepsTheRateHistory) {
  TBC_currency c(db(), session.get());
  c.SetCurInfo(Saved("EUR"));
  Exec("insert into currency_bulletin (cb_curId, cb_Sdate, cb_CurEqaul) values (" + std::to_string(c.Cur_id) +
       ", '2026-01-01', 2)");
  // The trigger stops the delete of the currency row itself. The rate history must then still be
  // there, so the two deletes stand or fall together.
  Exec("DELIMITER $$\ncreate trigger currency_keep before delete on currency for each row "
       "begin signal sqlstate '45000' set message_text = 'kept'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(c.Delete());
  // The trigger has to go before the retry, and also because it would block the delete in the
  // SetUp of the next test.
  Exec("drop trigger currency_keep");
  EXPECT_EQ(Text("select count(*) from currency_bulletin"), "1");
  EXPECT_TRUE(c.Delete());
  EXPECT_EQ(Text("select count(*) from currency_bulletin"), "0");
}

TEST_F(CurrencyTest, DeleteOfAnUnsavedCurrencyNeverAsksTheDatabase) {
  // The variable belongs to this connection, which the currency uses too, so 7 stays only if
  // nothing run on it assigns another value.
  Exec("set @lvres=7");
  TBC_currency c = NewCurrency();
  EXPECT_EQ(ErrCodeOf([&] { c.Delete(); }), 500);
  EXPECT_EQ(Text("select @lvres"), "7");
}

TEST_F(CurrencyTest, CacheKeepsOneGenerationAndForgetsOnSave) {
  const int usd = Saved("USD");
  session->ClearCach();
  // Id 0 gives a null pointer, unlike an unknown id such as 999, which gives an empty currency.
  EXPECT_EQ(TBC_currency::GetCachCurrencies(*session, 0), nullptr);
  const auto first = TBC_currency::GetCachCurrencies(*session, usd);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Cur_Code, "USD");

  // Same generation: the cached object, even after the row changed behind it.
  Exec("update currency set Cur_Equal=9 where Cur_id=" + std::to_string(usd));
  // Compares pointers: the same object comes back, still with rate 3 although the row now says 9.
  EXPECT_EQ(TBC_currency::GetCachCurrencies(*session, usd), first);
  EXPECT_DOUBLE_EQ(first->Cur_Equal, 3);

  // A deletion leaves the cache alone.
  TBC_currency other(db(), session.get());
  other.SetCurInfo(Saved("EUR"));  // a save empties the cache ...
  const auto reread = TBC_currency::GetCachCurrencies(*session, usd);
  EXPECT_NE(reread, first);
  EXPECT_DOUBLE_EQ(reread->Cur_Equal, 9);
  EXPECT_TRUE(other.Delete());  // ... a delete does not
  EXPECT_EQ(TBC_currency::GetCachCurrencies(*session, usd), reread);
  EXPECT_DOUBLE_EQ(first->Cur_Equal, 3);  // a holder keeps its copy

  // Another session with another generation empties it first.
  auto second = NewSuiteSession();
  ASSERT_TRUE(second->OpenCompanyConnection());
  // Gives the second session a generation of its own, so its first read drops the cached rate of 9
  // and finds the 4 written below.
  second->ClearCach();
  Exec("update currency set Cur_Equal=4 where Cur_id=" + std::to_string(usd));
  EXPECT_DOUBLE_EQ(TBC_currency::GetCachCurrencies(*second, usd)->Cur_Equal, 4);

  // An id without a row is cached as an empty currency.
  const auto missing = TBC_currency::GetCachCurrencies(*second, 999);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Cur_id, 0);
}

TEST_F(CurrencyTest, RateLimitChecks) {
  const int free = Saved("USD");
  // The limits must enclose the rate of 3 that Saved uses, or this save would itself be refused.
  const int bounded = Saved("EUR", 2, 5);
  struct Case {
    int cur;
    double rate;
    int code;
  } const cases[] = {
      {0, 100, 0}, {free, 0.001, 0}, {free, 1e9, 0}, {bounded, 2, 0},
      {bounded, 5, 0}, {bounded, 1.99, 514}, {bounded, 5.01, 515}, {999, 100, 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(ErrCodeOf([&] { TBC_currency::CheckCurrencyEqualLimit(*session, k.cur, k.rate); }), k.code)
        << k.cur << " at " << k.rate;
}

TEST_F(CurrencyTest, AllCurrenciesLeaveOutLevelsAboveTheUser) {
  TBC_currency secret = NewCurrency("XAU");
  secret.per_level = 3;
  secret.Save();
  Saved("USD");
  // Lowered to 1 after the saves, so XAU at level 3 is above the user and drops out of the list.
  session->user().per_level = 1;
  TClientDataSet dt;
  TDC_currency::get_all_currency(dt, *session);
  std::string codes;
  for (dt.First(); !dt.Eof(); dt.Next()) codes += dt.FieldByName("Cur_Code").AsString() + ",";
  // The comparison fixes the order as well as the content; the loop leaves the last comma.
  EXPECT_EQ(codes, "SYP,USD,");
}

// Sessions on several threads share the cache; each thread uses a session of its own (made
// here, since the list of live sessions is kept by the thread that starts the program).
TEST_F(CurrencyTest, CacheIsSharedSafelyAcrossThreads) {
  const int usd = Saved("USD");
  std::vector<std::unique_ptr<Tu_session>> sessions;
  for (int t = 0; t < 6; ++t) {
    sessions.push_back(NewSuiteSession());
    ASSERT_TRUE(sessions.back()->OpenCompanyConnection());
  }
  // The threads only count mismatches, and the test checks the sum once they have ended.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      Tu_session* s = sessions[t].get();
      for (int i = 0; i < 200; ++i) {
        // Thread 0 empties the cache 20 times, at rounds 0, 10 and so on up to 190, while the
        // others read from it.
        if (t == 0 && i % 10 == 0) TBC_currency::ClearCachCurrencies();
        // Odd rounds ask for USD and even ones for row 1, so an entry filed under the wrong id
        // shows up as a wrong code.
        const auto c = TBC_currency::GetCachCurrencies(*s, i % 2 ? usd : 1);
        if (!c || c->Cur_Code != (i % 2 ? "USD" : "SYP")) ++wrong;
      }
    });
  // The threads use the sessions and the counter by reference, so they must end before either is
  // read or destroyed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quenda::test
