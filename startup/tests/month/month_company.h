// A small trading company and one month of its business, made the way users make it: the chart,
// items, clients and suppliers through their cards, bill and voucher types through their
// configuration objects, and every document through its business object (bills, vouchers,
// paper notes, the point-of-sale script and the restaurant table controller). Stores, the north
// branch and the sales representative have no card and are written as rows.
//
// The company is built once per test program and option profile; its month is the month before
// this one.
#pragma once

#include <memory>
#include <string>

#include "common/datetime.h"

namespace quenda {
class Tu_session;
}

namespace quenda::test {

struct MonthIds {
  // accounts
  int balanceSheet = 0, profitLoss = 0, trading = 0;  // final accounts "00", "01", "02"
  int assets = 0, cash = 0, bank = 0, customers = 0, goods = 0, cheques = 0, branches = 0;
  int liabilities = 0, suppliers = 0, capital = 0, vat = 0;
  int revenue = 0, sales = 0, purchases = 0, expenses = 0, rent = 0, discounts = 0;
  // stores and branches: the main branch is 0, the north branch keeps the north store
  int mainStore = 1, backStore = 2, northStore = 3, north = 1;
  // items and their units
  int rice = 0, phone = 0, milk = 0, meal = 0;
  int riceKg = 0, riceBag = 0, phoneUnit = 0, milkUnit = 0, mealUnit = 0;
  // clients and suppliers: client id, its account, its client account
  int ali = 0, aliAcc = 0, aliCa = 0, omar = 0, omarAcc = 0, omarCa = 0, zed = 0, zedAcc = 0, zedCa = 0;
  int rep = 1;
  // bill types
  int purchase = 0, purchaseReturn = 0, sale = 0, vatSale = 0, saleReturn = 0, exchange = 0, exchangeIn = 0,
      order = 0, discountIn = 0, pos = 0, branchOut = 0, branchIn = 0;
  // documents kept for the tests
  int purchase1 = 0, cashSale = 0, creditSale = 0, earlyPaidSale = 0, deletedBill = 0, backDated = 0, receipt = 0,
      payment = 0, journal = 0, deletedVoucher = 0, note = 0, table = 0, branchTransfer = 0;
  // what only some profiles make: the cost-of-sales account, the second currency, the north
  // branch's own sale
  int costOfSales = 0, dollar = 0, northSale = 0;
};

// The company options the month runs under: as the company comes, and two sets an installation
// would choose. The documents are the same under each, but for what a profile needs to show:
// a discount on the VAT sale where VAT is taken before discounts, and where accounts are kept
// per currency, a sale and a receipt of Ali's in dollars and a sale of the north branch.
enum class MonthProfile {
  Default,
  // Costs kept per store and per branch, a day's bills costed in cost order, continuous inventory
  // on the sales and returns (costed as the stock valuation costs them), VAT before discounts.
  StoreCosts,
  // Accounts kept per currency, bill and voucher numbers per branch, one voucher line per item.
  BranchSeries,
};
const char* ProfileName(MonthProfile p);

// The company database, its master database and the ids of what the month made.
struct MonthCompany {
  std::string db, master;
  MonthProfile profile = MonthProfile::Default;
  MonthIds ids;
};

// Builds the profile's company on first use; later calls answer the same one.
const MonthCompany& TheMonthCompany(MonthProfile profile = MonthProfile::Default);

// A session of the administrator on the month company.
std::unique_ptr<Tu_session> MonthSession();
std::unique_ptr<Tu_session> MonthSession(const MonthCompany& c);

// Day `day` of the month (the month's documents use days up to 28), and its last day.
TDateTime MonthDay(int day);
TDateTime MonthEnd();

}  // namespace quenda::test
