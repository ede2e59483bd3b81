// The month company: what each document of the month is, in the order the month makes them.
// The figures the report tests expect are worked out by hand from these documents.
#include "startup/tests/month/month_company.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_mat_requests.h"
#include "bills/rules/tests/lookup_lines.h"
#include "core/db/connection.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/clients/client.h"
#include "masterdata/items/material.h"
#include "pos/bc_pos.h"
#include "pos/restaurant_cards.h"
#include "reports/framework/tests/report_documents.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"
#include "startup/business_startup.h"
#include "testsupport/scratch_db.h"
#include "admin/extensions/tests/extensions_fixture.h"
#include "admin/users/editing_list.h"
#include "testsupport/services.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/bond_type.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_note_type.h"
#include "vouchers/paper_operation.h"

namespace quenda::test {

TDateTime MonthDay(int day) { return Today().AddDays(1 - Today().Date().day).AddMonths(-1).AddDays(day - 1); }
TDateTime MonthEnd() { return Today().AddDays(-Today().Date().day); }

namespace {

// What has no card of its own: the stores, the branch, the item class and the sales
// representative with his target for the month.
constexpr const char* kRowsWithoutCards = R"sql(
INSERT INTO storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) VALUES
  (1,'Main store',0,0,uuid()),(2,'Back store',0,0,uuid()),(3,'North store',0,0,uuid());
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level,
  material_class_uuid) VALUES (1,'Goods',0,0,uuid());
)sql";

// Milk keeps four months past the month, so that it has not expired by the time the tests run.
const TDateTime kMilkExpiry = MonthDay(1).AddMonths(4);

class Builder {
 public:
  Builder(Tu_session& s, MonthIds& ids, MonthProfile profile)
      : s_(s), ids_(ids), costs_(profile == MonthProfile::StoreCosts), series_(profile == MonthProfile::BranchSeries) {}

  void Run() {
    Exec(kRowsWithoutCards);
    // The company charges VAT on the bill types that use it.
    SaveOption("EnableVat", s_.Options().EnableVat);
    ProfileOptions();
    Chart();
    Items();
    Clients();
    Exec("INSERT INTO delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) VALUES "
         "(1,'Rami',0,'N'," + std::to_string(ids_.sales) + ",1)");
    // His monthly target, which has no card either: 10 % of what he sells of any item, by value.
    Exec("INSERT INTO del_target (ID,del_id,IS_Del,del_target_count,del_target_datetype,del_accumulativePercent,"
         "del_target_CollectedBills) VALUES (1,1,'Y',1,1,'N','N');"
         "INSERT INTO del_target_detail (id,del_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,"
         "commision_perc,commision_val,commision_perunit,acc_id,cc_id) VALUES (1,1,4,0,2,0,100000,10,0,0," +
         std::to_string(ids_.sales) + ",0)");
    BillTypes();
    s_.Options().CheckUseContinousInvCost();  // as a login finds it, now that the types exist
    Documents();
  }

 private:
  void Exec(const std::string& sql) { s_.Connection().execute_script(sql); }
  // An option switched on as the option window saves it, and in this session's copy.
  void SaveOption(const char* key, bool& field) {
    s_.Options().SaveOption(key, "1");
    field = true;
  }
  void ProfileOptions() {
    TBC_Options& o = s_.Options();
    if (costs_) {
      SaveOption("SeperateMatCostForStor", o.SeperateMatCostForStor);
      SaveOption("SepeateCostByBr", o.SepeatecostByBr);
      SaveOption("FixCostDurSameDay", o.FixCostDurSameDay);
      SaveOption("matchCostwithconinv", o.MatchCostwithConinv);
      SaveOption("gettaxb4discount", o.gettaxb4discount);
    }
    if (series_) {
      SaveOption("EnableMultAccCur", o.EnabelMultiAccCurreny);
      SaveOption("SeperateAccsbyCur", o.SeperateAccsbyCur);
      SaveOption("BillSeriPerBranch", o.BillSeriPerBranch);
      SaveOption("BondSeriPerBranch", o.BondSeriPerBranch);
      SaveOption("MakeBond4mat", o.MakeBond4mat);
    }
  }

  // ---- chart of accounts -----------------------------------------------------------------
  int Account(const std::string& code, const std::string& name, int father, int final_acc = 0, int type = 0) {
    TBC_acc_chart a(s_);
    a.Acc_Code = code;
    a.Acc_Name = name;
    a.Acc_ename = name;
    a.Acc_FatherAcc = father;
    a.Acc_Type = type;
    a.Acc_FinalAcc = final_acc;
    const int id = a.insert(false, true, false, false, false, "");
    if (id <= 0) throw std::runtime_error("account " + code + " not saved");
    return id;
  }
  void Chart() {
    MonthIds& i = ids_;
    i.balanceSheet = Account("00", "Balance sheet", 0, 0, 1);
    i.profitLoss = Account("01", "Profit and loss", i.balanceSheet, 0, 1);
    i.trading = Account("02", "Trading", i.profitLoss, 0, 1);
    i.assets = Account("1", "Assets", 0, i.balanceSheet);
    i.cash = Account("11", "Cash", i.assets, i.balanceSheet);
    i.bank = Account("12", "Bank", i.assets, i.balanceSheet);
    i.customers = Account("13", "Customers", i.assets, i.balanceSheet);
    i.goods = Account("14", "Goods", i.assets, i.balanceSheet);
    i.cheques = Account("15", "Cheques received", i.assets, i.balanceSheet);
    i.branches = Account("16", "Branch current", i.assets, i.balanceSheet);
    i.liabilities = Account("2", "Liabilities", 0, i.balanceSheet);
    i.suppliers = Account("21", "Suppliers", i.liabilities, i.balanceSheet);
    i.capital = Account("22", "Capital", i.liabilities, i.balanceSheet);
    i.vat = Account("23", "VAT", i.liabilities, i.balanceSheet);
    i.revenue = Account("4", "Revenue", 0, i.trading);
    i.sales = Account("41", "Sales", i.revenue, i.trading);
    i.purchases = Account("42", "Purchases", i.revenue, i.trading);
    i.expenses = Account("5", "Expenses", 0, i.profitLoss);
    i.rent = Account("51", "Rent", i.expenses, i.profitLoss);
    i.discounts = Account("52", "Discounts", i.expenses, i.profitLoss);
    // Under continuous inventory the goods account holds the stock and sales book their cost.
    if (costs_) i.costOfSales = Account("43", "Cost of sales", i.revenue, i.trading);
  }

  // ---- items ------------------------------------------------------------------------------
  int Item(const std::string& code, const std::string& name, double sell, double buy,
           const std::function<void(TDC_material&)>& shape = {}) {
    TDC_material m(s_);
    m.Clear(false);
    m.Material_code = code;
    m.Material_aname = name;
    m.Material_ename = name;
    m.Material_Class_ID = 1;
    m.Material_Class_List = {1};
    m.Cur_Id = 1;
    m.Funits.AddItem(0, "piece", 1, sell, buy, 0, 0, 0, 0, 3, "", "", 0);
    if (shape) shape(m);
    if (!m.SaveData(MyInsert, true, false, "")) throw std::runtime_error("item " + code + " not saved");
    return m.Material_id;
  }
  int UnitOf(int item, int order) {
    return s_.Connection()
        .RunSelect("select Ut_Id from units where Ut_Mat_ID=" + std::to_string(item) + " order by UT_order,Ut_Id limit " +
                       std::to_string(order) + ",1",
                   Variant(0))
        .ToInt64();
  }
  void Items() {
    MonthIds& i = ids_;
    // Rice in kilograms and in bags of ten; the bag is its second unit. Rice bears 10 % VAT and
    // milk 5 %, charged only by bill types that use VAT.
    i.rice = Item("R1", "Rice", 3, 2, [](TDC_material& m) {
      m.Funits.AddItem(0, "bag", 10, 28, 20, 0, 0, 0, 0, 0, "", "", 0);
      m.mat_usevat = true;
      m.mat_vatper = 10;
    });
    i.phone = Item("P1", "Phone", 150, 100, [](TDC_material& m) { m.material_hassn = true; });
    i.milk = Item("M1", "Milk", 2, 1, [](TDC_material& m) {
      m.Material_expired_Date = true;
      m.mat_usevat = true;
      m.mat_vatper = 5;
    });
    i.riceKg = UnitOf(i.rice, 0);
    i.riceBag = UnitOf(i.rice, 1);
    i.phoneUnit = UnitOf(i.phone, 0);
    i.milkUnit = UnitOf(i.milk, 0);
    // A meal made of half a kilogram of rice and one milk.
    i.meal = Item("ME", "Meal", 12, 0, [&](TDC_material& m) {
      m.is_pr = true;
      m.Process_details.AddItem(i.rice, i.riceKg, 0, 0.5);
      m.Process_details.AddItem(i.milk, i.milkUnit, 0, 1);
    });
    i.mealUnit = UnitOf(i.meal, 0);
  }

  // ---- clients and suppliers ----------------------------------------------------------------
  void Client(const std::string& name, bool supplier, double limit, int& id, int& acc, int& ca,
              const std::function<void(TDC_Client&)>& shape = {}) {
    TDC_Client c(s_);
    c.Client_Name = name;
    c.IsSuplier = supplier;
    c.Client_MaxVal = limit;
    if (shape) shape(c);
    if (!c.SaveData(true)) throw std::runtime_error("client " + name + " not saved");
    id = c.Client_ID;
    acc = c.Client_Acc_ID;
    ca = s_.Connection()
             .RunSelect("select Client_accId from client_accs where client_id=" + std::to_string(id), Variant(0))
             .ToInt64();
  }
  void Clients() {
    MonthIds& i = ids_;
    s_.Options().ClientAcc = i.customers;
    // Discounts for paying early are booked on the discounts account.
    s_.Options().SaveOption("fastpayDiscount", std::to_string(i.discounts));
    s_.Options().fastpayDiscount = i.discounts;
    s_.Options().SupAcc = i.suppliers;
    // Ali pays within 30 days and earns 2 % paying within 10.
    Client("Ali", false, 1000, i.ali, i.aliAcc, i.aliCa, [](TDC_Client& c) {
      c.PaymentCondition.SetPaymentConditionVal(2, 1, 0, "|10|", "2", "0", true, 30);
    });
    Client("Omar", false, 100, i.omar, i.omarAcc, i.omarCa);
    Client("Zed", true, 0, i.zed, i.zedAcc, i.zedCa);
  }

  // ---- bill and voucher types ---------------------------------------------------------------
  int Type(const std::string& name, int io, int debit, int credit, const std::function<void(TDC_bill_type&)>& shape = {}) {
    TDC_bill_type t(s_);
    t.Clear();
    t.BType_Name = name;
    t.BType_iO = io;
    t.BType_Madeen_Acc = debit;
    t.BType_Daen_Acc = credit;
    t.BType_Def_Store = ids_.mainStore;
    t.BType_Has_Bond = true;
    t.BType_Has_Store = true;
    t.BType_autogeneratebn = true;
    t.BType_autoeffectstor = true;
    t.IsCashBill = true;
    t.Pr_Type = 1;
    if (shape) shape(t);
    t.SaveData(MyInsert);
    return t.BType_ID;
  }
  // Continuous inventory, where the profile keeps it: the type books the cost of the goods it moves
  // between the stock and the cost of sales, at the line's cost (price kind 16).
  void Perpetual(TDC_bill_type& t) const {
    if (!costs_) return;
    t.BType_continuousinv = true;
    t.BType_CostAcc = ids_.costOfSales;
    t.BType_StroageAcc = ids_.goods;
    t.BType_CostPrType = 16;
  }
  void BillTypes() {
    MonthIds& i = ids_;
    // The discount bill copies its purchase as a record: it moves neither stock nor money, and its
    // lines (at no price) stay out of the average cost.
    i.discountIn = Type("Purchase discount", 1, i.purchases, i.cash, [](TDC_bill_type& t) {
      t.BType_Has_Bond = false;
      t.BType_Has_Store = false;
      t.BType_autogeneratebn = false;
      t.BType_autoeffectstor = false;
      t.effect_avg = false;
    });
    // Under continuous inventory purchases go into the goods account net of their discounts, as
    // their goods are costed, and what a purchase return gets back beyond the cost of its goods
    // lowers the cost of sales.
    i.purchase = Type("Purchase", 1, costs_ ? i.goods : i.purchases, i.cash, [&](TDC_bill_type& t) {
      t.BType_workasdiscountbill = true;
      t.BType_discountbilltypeid = i.discountIn;
      t.Bill_DisAcc_Acc = i.discounts;
      t.BType_tranmatnet = t.BType_briefbill = costs_;
    });
    i.purchaseReturn = Type("Purchase return", -1, i.cash, costs_ ? i.costOfSales : i.purchases, [&](TDC_bill_type& t) {
      t.WorkasResturn = true;
      t.btype_refbills = "\"" + std::to_string(i.purchase) + "\"";
      Perpetual(t);
    });
    // A sale carries its client's payment condition.
    i.sale = Type("Sale", -1, i.cash, i.sales, [&](TDC_bill_type& t) {
      t.BType_pc_enable = true;
      Perpetual(t);
    });
    i.vatSale = Type("VAT sale", -1, i.cash, i.sales, [&](TDC_bill_type& t) {
      t.btype_usevat = true;
      t.BType_vat_Acc = i.vat;
      if (costs_) t.Bill_DisAcc_Acc = i.discounts;  // for the discount of its sale
      Perpetual(t);
    });
    i.saleReturn = Type("Sale return", 1, i.sales, i.cash, [&](TDC_bill_type& t) {
      t.WorkasResturn = true;
      t.btype_refbills = "\"" + std::to_string(i.sale) + "\"";
      Perpetual(t);
    });
    // Goods move between the stores at their average cost (price kind 13).
    i.exchangeIn = Type("Transfer in", 1, i.goods, i.goods, [&](TDC_bill_type& t) {
      t.BType_Def_Store = i.backStore;
      t.BType_Has_Bond = false;
      t.Pr_Type = 13;
    });
    i.exchange = Type("Transfer", -1, i.goods, i.goods, [&](TDC_bill_type& t) {
      t.BType_exchange = true;
      t.BType_inbillid = i.exchangeIn;
      t.BType_Has_Bond = false;
      t.Pr_Type = 13;
    });
    // Goods sent to the north branch at their average cost: each side books them against the
    // branches' current account in its own branch.
    i.branchIn = Type("Branch transfer in", 1, i.goods, i.branches, [&](TDC_bill_type& t) {
      t.BType_Def_Store = i.northStore;
      t.Pr_Type = 13;
    });
    i.branchOut = Type("Branch transfer", -1, i.branches, i.goods, [&](TDC_bill_type& t) {
      t.BType_exchange = true;
      t.BType_brxchange = true;
      t.BType_inbillid = i.branchIn;
      t.Pr_Type = 13;
    });
    // A sales order reserves its goods by moving them to the back store.
    i.order = Type("Sales order", -1, i.cash, i.sales, [&](TDC_bill_type& t) {
      t.BType_Has_Bond = false;
      t.BType_Has_Store = false;
      t.BType_autoeffectstor = false;
      t.btype_usestockres = true;
      t.btype_stockresbtypeid = i.exchange;
      t.btype_stockresfrmstor = i.mainStore;
      t.btype_stockrestostor = i.backStore;
    });
    i.pos = Type("Point of sale", -1, i.cash, i.sales, [&](TDC_bill_type& t) {
      t.AllowAmountChangePermssion = true;
      t.BType_DefaultItemQty = 1;
      Perpetual(t);
    });
    s_.Options().ResOptions.NormalBill = i.pos;
  }

  // ---- documents ----------------------------------------------------------------------------
  struct Line {
    int item, unit;
    double amount, price;
    std::string sn = "";
  };
  // The lines go through the bill's item lookup, as typed lines do.
  void AddLines(TBC_bill& b, const std::vector<Line>& lines) {
    std::vector<LookupLine> typed;
    for (const Line& l : lines)
      typed.push_back({.item = l.item, .unit = l.unit, .amount = l.amount, .price = l.price, .sn = l.sn,
                       .expiry = l.item == ids_.milk ? kMilkExpiry : TDateTime()});
    AddLookupLines(b, s_, typed);
  }
  std::unique_ptr<TBC_bill> Bill(int type, int day, const std::vector<Line>& lines, bool pos = false) {
    auto b = std::make_unique<TBC_bill>(s_, type, true, TShowStorListFunc{}, pos);
    b->SetMovement_Date(MonthDay(day));
    b->SetStorId(ids_.mainStore);
    AddLines(*b, lines);
    return b;
  }
  void OnCredit(TBC_bill& b, int client, int ca) {
    b.Setpay_type(false);
    b.SetClient(client, ca, false, true);
  }
  static void Save(TBC_bill& b, const char* what) {
    if (!b.SaveData(false, false, false, true, true, false, true, true, false, false))
      throw std::runtime_error(std::string(what) + " not saved");
  }
  // A voucher that `pays` a bill links its client line to the bill's voucher, as a payment
  // picked against that bill, which earns the bill's discount for paying early. Its currency is
  // the local one unless `cur` names another, at `rate`.
  int Voucher(int day, const std::vector<std::tuple<int, double, int>>& lines, int pays = 0, int cur = 1,
              double rate = 1) {
    TBC_Bond b(s_, true);
    b.SetBond_Type_ID(0);
    b.Bn_Date = MonthDay(day);
    b.Cur_Id = cur;
    b.Cur_Equal = rate;
    for (const auto& [acc, val, ca] : lines) {
      b.Acc_moneymovesList->Add(acc, val, 0, "", 0, b.Cur_Id, b.Cur_Equal, ca, "N", 0, b.Bn_Date, "", 0, 0, 0, true, 0,
                                0);
      if (pays != 0 && ca != 0)
        b.SpecialBondRelationList->FillBondRealationForBillPayment(pays, b.Cur_Id, b.Cur_Equal, -val, acc, b.Bn_Date,
                                                                   true);
    }
    b.SaveData(MyInsert, true, true, true, "getnewuuid", false, false, false, BEA_Default, true);
    if (b.Bn_Id <= 0) throw std::runtime_error("voucher not saved");
    return b.Bn_Id;
  }

  void Documents() {
    MonthIds& i = ids_;
    // Day 2: goods bought on credit from Zed.
    auto p1 = Bill(i.purchase, 2,
                   {{i.rice, i.riceKg, 100, 2},
                    {i.milk, i.milkUnit, 50, 1},
                    {i.phone, i.phoneUnit, 1, 100, "SN-1"},
                    {i.phone, i.phoneUnit, 1, 100, "SN-2"}});
    OnCredit(*p1, i.zed, i.zedCa);
    Save(*p1, "purchase");
    i.purchase1 = p1->bill_id;
    // Day 3: five milk back to Zed.
    auto pr = Bill(i.purchaseReturn, 3, {{i.milk, i.milkUnit, 5, 1}});
    OnCredit(*pr, i.zed, i.zedCa);
    Save(*pr, "purchase return");
    // Day 4: a cash sale, saved now and edited after later documents exist (below).
    auto back = Bill(i.sale, 4, {{i.rice, i.riceKg, 5, 3}});
    Save(*back, "back-dated sale");
    i.backDated = back->bill_id;
    // Day 5: a cash sale of ten kilograms and one bag of rice.
    auto s1 = Bill(i.sale, 5, {{i.rice, i.riceKg, 10, 3}, {i.rice, i.riceBag, 1, 28}});
    Save(*s1, "cash sale");
    i.cashSale = s1->bill_id;
    // Day 6: Ali buys on credit through the representative, who earns 5 %, and pays 50 at once.
    auto s2 = Bill(i.sale, 6, {{i.rice, i.riceKg, 20, 3}, {i.phone, i.phoneUnit, 1, 150, "SN-1"}});
    OnCredit(*s2, i.ali, i.aliCa);
    s2->SetDel_id(i.rep);
    s2->SetDel_Pers(5);
    s2->banklpayinfo().AddingCashPayment(1, 1, "", 50, false, false);
    s2->SetPayment_Val(50);
    Save(*s2, "credit sale");
    i.creditSale = s2->bill_id;
    // Day 8: Ali returns two kilograms of rice.
    auto sr = Bill(i.saleReturn, 8, {{i.rice, i.riceKg, 2, 3}});
    OnCredit(*sr, i.ali, i.aliCa);
    Save(*sr, "sale return");
    // Day 9: a cash sale with VAT: ten kilograms of rice at 10 % and five milk at 5 %.
    auto vs = Bill(i.vatSale, 9, {{i.rice, i.riceKg, 10, 3}, {i.milk, i.milkUnit, 5, 2}});
    if (costs_) vs->SetBillDiscount(4);  // which VAT is taken before
    Save(*vs, "VAT sale");
    // Day 10: ten kilograms of rice go to the back store.
    auto tr = Bill(i.exchange, 10, {{i.rice, i.riceKg, 10, 2}});
    tr->SetToStorId(i.backStore);
    Save(*tr, "transfer");
    // Day 11: Ali buys ten kilograms on credit; day 13 he pays them less the 2 % his payment
    // condition grants within ten days: 30 - 0.6 = 29.4.
    auto s3 = Bill(i.sale, 11, {{i.rice, i.riceKg, 10, 3}});
    OnCredit(*s3, i.ali, i.aliCa);
    Save(*s3, "credit sale paid early");
    i.earlyPaidSale = s3->bill_id;
    Voucher(13, {{i.cash, 29.4, 0}, {i.aliAcc, -29.4, i.aliCa}}, i.earlyPaidSale);
    // Day 11: Omar orders five kilograms: they are reserved in the back store.
    auto order = Bill(i.order, 11, {{i.rice, i.riceKg, 5, 3}});
    order->SetClient(i.omar, i.omarCa, false, true);
    Save(*order, "order");
    // Day 12: two counter bills of the point of sale.
    auto pos1 = Bill(i.pos, 12, {{i.meal, i.mealUnit, 2, 12}}, true);
    Save(*pos1, "point-of-sale bill");
    auto pos2 = Bill(i.pos, 12, {{i.milk, i.milkUnit, 3, 2}}, true);
    Save(*pos2, "point-of-sale bill");
    TableBill();
    // Day 14: a purchase that earns a discount bill.
    auto p2 = Bill(i.purchase, 14, {{i.rice, i.riceKg, 50, 2}});
    p2->SetBillDiscount(5);
    Save(*p2, "discounted purchase");
    // Day 15: Ali pays 100 in cash; day 16: Zed is paid 300; day 18: the rent.
    i.receipt = Voucher(15, {{i.cash, 100, 0}, {i.aliAcc, -100, i.aliCa}});
    i.payment = Voucher(16, {{i.zedAcc, 300, i.zedCa}, {i.cash, -300, 0}});
    i.journal = Voucher(18, {{i.rent, 40, 0}, {i.cash, -40, 0}});
    PaperNotes();
    NorthBranch();
    // Day 20: a voucher and a bill made by mistake, deleted again.
    i.deletedVoucher = Voucher(20, {{i.rent, 999, 0}, {i.cash, -999, 0}});
    if (!DeleteBondById(s_, i.deletedVoucher, false, false, true, "getnewuuid", false))
      throw std::runtime_error("voucher not deleted");
    auto wrong = Bill(i.sale, 20, {{i.rice, i.riceKg, 7, 3}});
    Save(*wrong, "mistaken sale");
    i.deletedBill = wrong->bill_id;
    if (!wrong->DelBill(TDelBillArgs{})) throw std::runtime_error("bill not deleted");
    // Day 21: the back-dated sale of day 4 is corrected to six kilograms.
    auto edit = std::make_unique<TBC_bill>(s_, i.sale, true, TShowStorListFunc{}, false);
    if (!edit->LoadBill(i.backDated, false, false, true, false, true, true, false, true)) throw std::runtime_error("sale not loaded");
    edit->bill_detailsList().GetItem(0).SetAmount(6);
    Save(*edit, "edited sale");
    if (series_) {
      InDollars();
      NorthSale();
    }
    // The moving-average cost of the month's items, recalculated.
    TBC_bill::RecalcMatCost(s_, MonthDay(1), MonthEnd(), IntArray{i.rice, i.milk, i.phone}, 0, {}, {}, {}, false);
  }

  // Day 27: the north branch opens with its own store, which takes the branch transfers, and
  // receives ten milk from the main store.
  void NorthBranch() {
    MonthIds& i = ids_;
    // Where it sells too (a profile's own sale), the sale is among the bill types it may use.
    const std::string sale = series_ ? ",\"" + std::to_string(i.sale) + "\"" : "";
    const std::string types =
        "'\"" + std::to_string(i.branchIn) + "\",\"" + std::to_string(i.branchOut) + "\"" + sale + "'";
    Exec("INSERT INTO comp_branchs (br_id,br_code,br_fatherid,br_createdt,br_name,br_latinname,br_bills,br_sotre,"
         "br_curid,br_uuid) VALUES (" + std::to_string(i.north) + ",'01',0,now(),'North branch','North branch'," +
         types + ",'\"" + std::to_string(i.northStore) + "\"',1,uuid())");
    s_.Branch()->SetBranshInfo(0);
    auto out = Bill(i.branchOut, 27, {{i.milk, i.milkUnit, 10, 1}});
    out->Setbill_tobrid(i.north);
    out->SetToStorId(i.northStore);
    Save(*out, "branch transfer");
    i.branchTransfer = out->bill_id;
  }

  // Day 22: Ali buys ten kilograms on credit in dollars, at 1 dollar (4 in the local currency) a
  // kilogram; day 23 he pays 6 dollars of it.
  void InDollars() {
    MonthIds& i = ids_;
    i.dollar = SaveCurrency(s_, "USD", "Dollar", 4);
    auto sale = std::make_unique<TBC_bill>(s_, i.sale, true, TShowStorListFunc{}, false);
    sale->SetMovement_Date(MonthDay(22));
    sale->SetStorId(i.mainStore);
    OnCredit(*sale, i.ali, i.aliCa);  // before the currency, which the client's would replace
    sale->Setcur_id(i.dollar);
    sale->SetCur_Equal(4);
    AddLines(*sale, {{i.rice, i.riceKg, 10, 1}});
    Save(*sale, "sale in dollars");
    Voucher(23, {{i.cash, 6, 0}, {i.aliAcc, -6, i.aliCa}}, 0, i.dollar, 4);
  }

  // Day 28: the north branch sells two milk for cash from its own store, under its own numbers.
  void NorthSale() {
    MonthIds& i = ids_;
    auto sale = Bill(i.sale, 28, {{i.milk, i.milkUnit, 2, 2}});
    sale->Setbill_brid(i.north);
    sale->SetStorId(i.northStore);
    Save(*sale, "sale of the north branch");
    i.northSale = sale->bill_id;
  }

  // Day 13: a restaurant table bill of rice and milk, moved from table T1 to T2, split in two
  // (the milk and the rice) and both parts closed.
  void TableBill() {
    MonthIds& i = ids_;
    TDC_HallCard hall(s_);
    hall.Sec_Name = "Hall";
    hall.SaveData(MyInsert, true, false, "getnewuuid");
    auto table = [&](const std::string& code) {
      TDC_TableCard t(s_);
      t.TB_Code = code;
      t.TB_SecID = hall.Sec_ID;
      t.TB_IsActive = true;
      t.SaveData(MyInsert, true, false, "getnewuuid");
      return t.Tb_ID;
    };
    const int t1 = table("T1"), t2 = table("T2");
    TBC_Pos pos(s_, i.pos);
    if (!pos.TableLoadBill(t1, 0, 0)) throw std::runtime_error("table bill not opened");
    pos.SetTableEditMode(true);
    pos.SetStorId(i.mainStore);
    pos.SetMovement_Date(MonthDay(13));
    AddLines(pos, {{i.rice, i.riceKg, 1, 3}, {i.milk, i.milkUnit, 2, 2}});
    if (!pos.TableSaveBill(false, true)) throw std::runtime_error("table bill not saved");
    if (!pos.TableMoveToOtherTabel(t2, 0)) throw std::runtime_error("table bill not moved");
    const auto part = [](int item, int unit, double amount, double price) {
      TbRec r;
      r.Tb_MAt.push_back({.Mat_Id = item, .mat_amount = amount, .ut_id = unit, .Price = price});
      return r;
    };
    TbArr split;
    split.tblist = {part(i.milk, i.milkUnit, 2, 2), part(i.rice, i.riceKg, 1, 3)};
    split.Bill_Id = pos.bill_id;
    split.tbid = t2;
    pos.SplitTbl(split, 0);
    i.table = t2;
    const int bills = s_.Connection()
                          .RunSelect("select count(*) from pos_bill where TB_ID=" + std::to_string(t2), Variant(0))
                          .ToInt64();
    for (int n = 0; n < bills; ++n) {
      TBC_Pos closing(s_, i.pos);
      const int bill = s_.Connection()
                           .RunSelect("select min(pos_bill.bill_id) from pos_bill inner join pos_add_tb on "
                                      "pos_add_tb.bill_id=pos_bill.bill_id where isnull(tb_Closedt) and TB_ID=" +
                                          std::to_string(t2),
                                      Variant(0))
                           .ToInt64();
      if (!closing.TableLoadBill(t2, bill, 0)) throw std::runtime_error("split bill not loaded");
      bool deleted = false;
      if (!closing.TableClose(deleted, 0, 0, 0, "", true)) throw std::runtime_error("split bill not closed");
    }
  }

  // Day 19: Omar hands over two cheques, 60 and 40; day 25 the first is collected into the bank
  // and day 26 the second is given back to him.
  void PaperNotes() {
    MonthIds& i = ids_;
    const auto operation = [&](const std::string& name, int to_acc) {
      TDC_OperationType op(s_);
      op.Pnop_name = name;
      op.Pnop_direction = -1;
      op.Pnop_divisible = true;
      op.Pnop_FAccType = 0;
      op.Pnop_SAccType = 1;
      op.Pnop_SAccId = to_acc;
      op.SaveData();
      return op.Pnop_id();
    };
    const int collect = operation("Collect", i.bank), giveBack = operation("Give back", i.omarAcc);
    TBC_PaperNoteType type(s_);
    type.pnt_name = "Cheque";
    type.pnt_recacc = i.cheques;
    type.pnt_type = 0;
    type.pnt_defcurid = 1;
    type.pnt_Optypes = std::to_string(collect) + "," + std::to_string(giveBack);
    if (!type.SaveData(true)) throw std::runtime_error("note type not saved");
    const auto note = [&](const std::string& number, double value) {
      TBC_PaperNote n(s_);
      n.SetPaperTypeId(type.pnt_id);
      n.pn_number = number;
      n.pn_value = value;
      n.pn_InOut = 0;
      n.pn_fto_accid = i.omarAcc;
      n.pn_ClientId = i.omar;
      n.pn_Client_accid = i.omarCa;
      n.pn_releasedate = MonthDay(19);
      n.pn_MaturityDate = MonthDay(25);
      if (!n.SaveData(true, 0, nullptr, true, true, nullptr, true, false, false, true))
        throw std::runtime_error("note not saved");
      return n.pn_id;
    };
    i.note = note("CH-1", 60);
    const int second = note("CH-2", 40);
    const auto apply = [&](int pn, int op, int day) {
      TDC_GetPaper p(s_, pn, op, 0, "");
      p.SetMaturityDate(MonthDay(day));
      if (!p.Save()) throw std::runtime_error("note operation not saved");
    };
    apply(i.note, collect, 25);
    apply(second, giveBack, 26);
  }

  Tu_session& s_;
  MonthIds& ids_;
  const bool costs_, series_;
};

MonthCompany Build(MonthProfile profile) {
  StartBusinessLayer();
  SetTermTranslator([](int term) { return "T" + std::to_string(term); });
  ExtensionSettings().ServerService = TestServiceSettings();  // the stations' callback channel
  MonthCompany c;
  c.profile = profile;
  const std::string tag = profile == MonthProfile::Default ? "" : std::string("_") + ProfileName(profile);
  c.db = CompanyDatabase("month" + tag);
  c.master = MasterDatabase("month_master" + tag);
  // The year's file starts on the first of January of the month's year.
  RawSql(c.db).Exec("replace into a_options (OP_Var,OP_Value) values ('accSyear','" +
                    FormatDateTime("yyyy-01-01", MonthDay(1)) + "')");
  auto s = MonthSession(c);
  Builder(*s, c.ids, profile).Run();
  return c;
}

}  // namespace

std::unique_ptr<Tu_session> MonthSession(const MonthCompany& c) {
  auto session = NewSession(c.db, c.master);
  if (!session->OpenCompanyConnection()) throw std::runtime_error("no connection to the month company");
  session->user().SetUserInfo(1);
  session->Options().loadoption(false);  // the company's options, as a login reads them
  return session;
}

const char* ProfileName(MonthProfile p) {
  switch (p) {
    case MonthProfile::StoreCosts: return "StoreCosts";
    case MonthProfile::BranchSeries: return "BranchSeries";
    default: return "Default";
  }
}

const MonthCompany& TheMonthCompany(MonthProfile profile) {
  static std::map<MonthProfile, MonthCompany> companies;
  static std::map<MonthProfile, std::string> failures;  // a month that failed is not made again
  static std::mutex guard;
  const std::lock_guard<std::mutex> lock(guard);
  if (failures.contains(profile)) throw std::runtime_error(failures[profile]);
  auto it = companies.find(profile);
  if (it == companies.end()) {
    try {
      it = companies.emplace(profile, Build(profile)).first;
    } catch (const std::exception& e) {
      failures[profile] = e.what();
      throw;
    }
  }
  return it->second;
}

std::unique_ptr<Tu_session> MonthSession() { return MonthSession(TheMonthCompany()); }

}  // namespace quenda::test
