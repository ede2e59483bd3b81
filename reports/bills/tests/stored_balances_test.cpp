// The books of a small trading company made only through its documents (purchases, sales, a
// credit sale partly paid in cash, a sales return, a receipt voucher and a journal voucher):
// every account's stored figures equal its journal, and the trial balance lists them with equal
// debit and credit totals; editing and deleting a bill keeps them so.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "reports/accounts/account_reports.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/tests/balance_check.h"

namespace quenda::test {
namespace {

class CompanyBooks : public BillRulesReportTest {
 protected:
  static void SetUpTestSuite() {
    BillRulesReportTest::SetUpTestSuite();
    RegisterAccountReports();
  }
  void SetUp() override {
    BillRulesReportTest::SetUp();
    // The fixture's accounts are plain ledger accounts of the chart (type 0) with their tree code.
    Exec("update acc_account set Acc_Type=0 where Acc_Type=1;"
         "update acc_account set acc_domain=Acc_Id where ifnull(acc_domain,'')=''");
    purchase_type = SaleType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
    });
  }
  int Bill(int type, int item, double amount, double price, bool credit = false, double paid_in_cash = 0) {
    auto b = Sale(type, {{item, amount, price}});
    if (credit) {
      b->Setpay_type(false);
      b->SetClient(1, 1, false, true);
    }
    if (paid_in_cash != 0) {
      b->banklpayinfo().AddingCashPayment(1, 1, "", paid_in_cash, false, false);
      b->SetPayment_Val(paid_in_cash);
    }
    EXPECT_TRUE(SaveUnchecked(*b));
    return b->bill_id;
  }
  int Voucher(std::initializer_list<std::pair<int, double>> lines) {
    TBC_Bond b(*session, true);
    b.SetBond_Type_ID(0);
    for (const auto& [acc, val] : lines)
      b.Acc_moneymovesList->Add(acc, val, 0, "", 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, b.Bn_Date, "", 0, 0, 0, true,
                                0, 0);
    b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
    return b.Bn_Id;
  }
  std::string Drift() { return BalanceDrift(db()); }
  int purchase_type = 0;
};

TEST_F(CompanyBooks, DocumentsKeepTheStoredFiguresAndTheTrialBalanceListsThem) {
  Bill(purchase_type, 1, 10, 8);
  Bill(purchase_type, 2, 5, 6);
  Bill(sale_type, 1, 2, 15);
  Bill(sale_type, 2, 1, 12);
  Bill(sale_type, 1, 3, 15, true, 20);  // on credit, 20 of 45 paid in cash
  auto back = Sale(return_type, {{1, 1, 15}});
  EXPECT_TRUE(SaveUnchecked(*back));
  Voucher({{10, 15}, {12, -15}});  // the client pays 15 and still owes 10
  Voucher({{13, 5}, {10, -5}});    // a discount given from the cash box
  EXPECT_EQ(Drift(), "");

  const boost::json::object res =
      RunReport(*session, 30, {{"DFrom", TDateTime::FromDate(2000, 1, 1)}, {"DTo", Now().AddDays(1)}});
  // Every account with a balance, with its stored balance on the side it lies.
  auto q = db().CreateQuery();
  q->SQL().Add("select Acc_Code, Acc_Balance from acc_account where round(Acc_Balance,2)<>0 and Acc_Type<>1 "
               "order by Acc_Code");
  q->Open();
  std::vector<std::string> want, got;
  for (; !q->Eof(); q->Next()) {
    const double balance = q->FieldByName("Acc_Balance").AsFloat();
    want.push_back("Acc_Code=" + q->FieldByName("Acc_Code").AsString() + " MAllBal=" +
                   (balance > 0 ? ShortNumber(balance) : "0") + " DAllBal=" + (balance < 0 ? ShortNumber(-balance) : "0"));
  }
  for (const auto& row : res.at("DATA").as_array()) {
    const auto& o = row.as_object();
    auto number = [&](const char* k) {
      const boost::json::value* v = o.if_contains(k);
      return v && v->is_number() ? ShortNumber(std::round(v->to_number<double>() * 100) / 100) : std::string("0");
    };
    got.push_back("Acc_Code=" + std::string(o.at("Acc_Code").as_string()) + " MAllBal=" + number("MAllBal") +
                  " DAllBal=" + number("DAllBal"));
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(got.size(), 4u) << ::testing::PrintToString(got);  // cash, the client, the discount, goods
  const auto total = [&](const char* name) {
    for (const auto& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
    return std::string("missing");
  };
  EXPECT_EQ(total("totalmaden"), total("totaldaen"));
  EXPECT_EQ(total("balancemaden"), total("balancedaen"));
}

TEST_F(CompanyBooks, EditingAndDeletingABillKeepTheFigures) {
  const int id = Bill(sale_type, 1, 2, 15, true, 10);
  EXPECT_EQ(Drift(), "");
  {
    auto edit = NewRulesBill(sale_type);
    ASSERT_TRUE(edit->LoadBill(id, false, false, true, false, true, true, false, false));
    edit->bill_detailsList().GetItem(0).SetAmount(4);
    edit->bill_detailsList().GetItem(0).SetPrice(11);
    ASSERT_TRUE(SaveUnchecked(*edit));
  }
  EXPECT_EQ(Drift(), "");
  EXPECT_NEAR(Num("select sum(MM_Val) from acc_moneymoves inner join bill on Bill_Bonds_ID=MM_Bn_Id "
                  "where MM_Val>0 and Bill_ID=" + std::to_string(id)),
              44 + 10, 0.001);  // the client owes 44, of which 10 are paid in cash
  auto gone = NewRulesBill(sale_type);
  ASSERT_TRUE(gone->LoadBill(id, false, false, true, false, true, true, false, false));
  ASSERT_TRUE(gone->DelBill(id));
  EXPECT_EQ(Drift(), "");
  EXPECT_EQ(Count("select count(*) from bill where Bill_ID=" + std::to_string(id)), 0);
}

}  // namespace
}  // namespace quenda::test
