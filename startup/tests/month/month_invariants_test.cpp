// The month under each option profile against what must hold whatever the options: the books
// balance and agree with the journal, the stock and VAT accounts with their statements, each
// client's statement with its account. No figure here is worked out by hand: each report is
// held against another.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/session.h"
#include "startup/tests/month/month_company.h"
#include "vouchers/tests/balanced_vouchers.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;

// A figure of a row, whether the report gave it as a number or as text; 0 when missing.
double Figure(const bj::object& row, const char* field) {
  const bj::value* v = row.if_contains(field);
  if (v == nullptr) return 0;
  if (v->is_number()) return v->to_number<double>();
  if (v->is_string()) return std::atof(v->as_string().c_str());
  return 0;
}
double Cents(double v) { return std::round(v * 100) / 100; }
std::string Money(double v) { return ShortNumber(Cents(v)); }

const bj::array& Rows(const bj::object& res) { return res.at("DATA").as_array(); }

// Debit and credit of an account.
struct Turnover {
  double debit = 0, credit = 0;
  double Balance() const { return Cents(debit - credit); }
};

class MonthInvariants : public ::testing::TestWithParam<MonthProfile> {
 protected:
  void SetUp() override { session_ = MonthSession(Company()); }
  const MonthCompany& Company() const { return TheMonthCompany(GetParam()); }
  const MonthIds& Ids() const { return Company().ids; }
  bool Profile(MonthProfile p) const { return GetParam() == p; }

  bj::object Report(int repid, const std::map<std::string, Variant>& controls = {}) {
    return RunReport(*session_, repid, controls);
  }
  std::map<std::string, Variant> Month() const {
    return {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}};
  }
  std::string CodeOf(int account) {
    return session_->Connection()
        .RunSelect("select Acc_Code from acc_account where Acc_Id=" + std::to_string(account), Variant(""))
        .ToString();
  }

  // The trial balance's rows by account code, zero balances kept.
  std::map<std::string, Turnover> TrialBalance() {
    std::map<std::string, Turnover> rows;
    const bj::object res = Report(30, {{"ch_Options", Variant("4")}});
    for (const bj::value& v : Rows(res)) {
      const bj::object& r = v.as_object();
      rows[std::string(r.at("Acc_Code").as_string())] = {Figure(r, "Madean"), Figure(r, "Daen")};
    }
    return rows;
  }
  // An account's balance in the trial balance, debit positive.
  double Balance(int account) { return TrialBalance()[CodeOf(account)].Balance(); }

  std::unique_ptr<Tu_session> session_;
};

// The trial balance's leaves carry what the journal's lines add up to, account by account, and
// its debits equal its credits.
TEST_P(MonthInvariants, TheTrialBalanceBalancesAndEqualsTheJournal) {
  const bj::object journal = Report(26, Month());
  std::map<std::string, Turnover> lines;
  for (const bj::value& v : Rows(journal)) {
    const bj::object& r = v.as_object();
    const bj::value* code = r.if_contains("Acc_Code");
    if (code == nullptr || !code->is_string() || code->as_string().empty()) continue;  // the totals row
    Turnover& t = lines[std::string(code->as_string())];
    t.debit += Figure(r, "madean");
    t.credit += Figure(r, "daen");
  }
  ASSERT_FALSE(lines.empty());
  const std::map<std::string, Turnover> tb = TrialBalance();
  for (const auto& [code, t] : lines) {
    const auto row = tb.find(code);
    ASSERT_NE(row, tb.end()) << "account " << code << " is not in the trial balance";
    EXPECT_EQ(Money(row->second.debit), Money(t.debit)) << "debits of account " << code;
    EXPECT_EQ(Money(row->second.credit), Money(t.credit)) << "credits of account " << code;
  }
  std::map<std::string, std::string> totals;
  const bj::object tbAll = Report(30, {{"ch_Options", Variant("4")}});
  for (const bj::value& t : tbAll.at("totals").as_array())
    totals[std::string(t.at("controlname").as_string())] = std::string(t.at("val").as_string());
  EXPECT_EQ(totals["totalmaden"], totals["totaldaen"]);
  EXPECT_EQ(totals["balancemaden"], totals["balancedaen"]);
  const bj::object& last = Rows(journal).back().as_object();
  EXPECT_EQ(totals["totalmaden"], Money(Figure(last, "totalmadean")));
  EXPECT_EQ(totals["totaldaen"], Money(Figure(last, "totaldaen")));
}

TEST_P(MonthInvariants, EveryVoucherBalances) { ExpectEveryVoucherBalances(session_->Connection()); }

// Each client's statement ends on its account's balance in the trial balance.
TEST_P(MonthInvariants, EachClientsStatementEqualsItsAccount) {
  const MonthIds& i = Ids();
  for (const auto& [name, account, clientAccount] :
       {std::tuple{"Ali", i.aliAcc, i.aliCa}, {"Omar", i.omarAcc, i.omarCa}, {"Zed", i.zedAcc, i.zedCa}}) {
    std::map<std::string, std::string> totals;
    const bj::object statement = Report(63, {{"Frame_Acc_Client", Variant(clientAccount)}});
    for (const bj::value& t : statement.at("totals").as_array())
      totals[std::string(t.at("controlname").as_string())] = std::string(t.at("val").as_string());
    EXPECT_EQ(totals["total"], Money(Balance(account))) << name;
    // Kept per currency, each currency's running balance ends on what the account's lines in
    // that currency add up to.
    std::map<std::string, std::string> ends, lines;
    for (const bj::value& v : Rows(statement)) {
      const bj::object& r = v.as_object();
      const bj::value* code = r.if_contains("Cur_Code");
      if (r.contains("balcur") && code != nullptr && code->is_string())
        ends[std::string(code->as_string())] = Money(Figure(r, "balcur"));
    }
    if (ends.empty()) continue;
    auto q = session_->Connection().CreateQuery();
    q->SQL().Add("select if(m.Cur_Id=1,'',c.Cur_Code),sum(m.MM_Val) from acc_moneymoves m inner join currency c on "
                 "c.Cur_id=m.Cur_Id where m.MM_Acc_Id=" + std::to_string(account) + " group by m.Cur_Id");
    for (q->Open(); !q->Eof(); q->Next()) lines[q->Fields(0).AsString()] = Money(q->Fields(1).AsFloat());
    EXPECT_EQ(ends, lines) << name;
  }
}

// The VAT the statement counts on the month's bills is what the VAT account holds (sales only:
// goods out count positive, as the account's credit).
TEST_P(MonthInvariants, TheVatStatementEqualsTheVatAccount) {
  std::map<std::string, Variant> controls = Month();
  controls["ch_GroupBy"] = Variant("3,6");
  double vat = 0;
  const bj::object statement = Report(542, controls);
  for (const bj::value& v : Rows(statement)) vat += Figure(v.as_object(), "VatVal");
  EXPECT_EQ(Money(vat), Money(-Balance(Ids().vat)));
}

// Where bills book the cost of the goods they move (continuous inventory, costed as the valuation
// costs them), the goods account holds the stock at the cost the lines recorded, in all and in
// the north branch, whose goods came by the branch transfer. Periodic inventory books the stock
// only at closing: there the goods account holds no stock.
TEST_P(MonthInvariants, TheGoodsAccountEqualsTheStockValuation) {
  if (!Profile(MonthProfile::StoreCosts)) GTEST_SKIP() << "periodic inventory";
  const auto valued = [&](int branch) {
    const bj::object valuation = Report(10, {{"ch_GroupBy", Variant("0")}, {"frm_bransh", Variant(branch)}});
    double value = 0;
    for (const bj::value& v : Rows(valuation)) value += Figure(v.as_object(), "Mat_Amount");
    return Money(value);
  };
  EXPECT_EQ(valued(0), Money(Balance(Ids().goods)));
  // The goods account per branch, as the balances across branches show it (01: the north).
  std::string north;
  const bj::object branches = Report(704, Month());
  for (const bj::value& v : Rows(branches)) {
    const bj::value* code = v.as_object().if_contains("br_code");
    if (code != nullptr && code->is_string() && code->as_string() == "01")
      north = Money(Figure(v.as_object(), "Goods"));
  }
  EXPECT_EQ(valued(Ids().north), north);
}

// The valuation by item and by the keys its costs are kept by adds up to the valuation without
// keys, in quantity and value.
TEST_P(MonthInvariants, TheStockValuationsKeyedRowsAddUpToItsTotal) {
  const auto sums = [&](const char* keys) {
    double quantity = 0, value = 0;
    const bj::object valuation = Report(10, {{"ch_GroupBy", Variant(keys)}});
    for (const bj::value& v : Rows(valuation)) {
      quantity += Figure(v.as_object(), "St_TotAmount");
      value += Figure(v.as_object(), "Mat_Amount");
    }
    return "quantity " + Money(quantity) + " value " + Money(value);
  };
  const std::string whole = sums("");
  std::string keyed;
  for (const char* keys : {"0", "0,2", "2", "0,2,9"}) keyed += std::string(keys) + ": " + sums(keys) + "; ";
  std::string want;
  for (const char* keys : {"0", "0,2", "2", "0,2,9"}) want += std::string(keys) + ": " + whole + "; ";
  EXPECT_EQ(keyed, want);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MonthInvariants,
                         ::testing::Values(MonthProfile::Default, MonthProfile::StoreCosts,
                                           MonthProfile::BranchSeries),
                         [](const ::testing::TestParamInfo<MonthProfile>& p) { return ProfileName(p.param); });

}  // namespace
}  // namespace quenda::test
