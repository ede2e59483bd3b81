// A company of its own for the costing tests: three stores, two branches, two cost centres, two
// colours and one item (kg, sold with batch numbers and colours), the stock bill types, and the
// company options an installation would set, saved in the company's option table so that every
// session that logs in reads them. Bills are saved through the bill object.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/rules/bc_bill.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda::test {

// Stores 1 Main, 2 Shop, 3 Yard; branch 2 South besides the main one (0), using all three stores;
// cost centres 1 East and 2 West; colours 1 Red and 2 Blue; accounts for the continuous
// inventory: 60 cash, 61 sales, 62 cost of sales, 63 stock.
inline constexpr const char* kCostingCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Goods',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shop',0,0,uuid()), (3,'Yard',0,0,uuid());
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_sotre, br_uuid) values
 (2,'S','0','South',1,'1,2,3',uuid());
insert into acc_costcenter (CC_Id, cc_Code, CC_Name) values (1,'1','East'), (2,'2','West');
insert into mat_specdef (msd_id, msd_name) values (1,'Red'), (2,'Blue');
insert into acc_account
 (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (60,'60','Cash',0,'60',0,1,1,0,uuid()),(61,'61','Sales',0,'61',0,1,1,0,uuid()),
 (62,'62','Cost of sales',0,'62',0,1,1,0,uuid()),(63,'63','Stock',0,'63',0,1,1,0,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// The stock bill types of a costing company.
struct CostingTypes {
  int purchase = 0, sale = 0, saleReturn = 0, purchaseReturn = 0, transfer = 0;
};

// The kinds of stock bill: purchase, sale, sale return, purchase return, move.
enum DocKind { kBuy, kSell, kSellBack, kBuyBack, kMove };

// Where a line stands in the keys the options may separate.
struct CostingKey {
  std::string batch;  // the line's serial (batch) number
  int cc = 0, branch = 0, colour = 0;
};

class CostingCompany {
 public:
  // `options`: option names of the company's option table, each set to "1"; costs are
  // recalculated after every save that changes earlier ones. With `continuous` the sales and
  // returns post their cost of sales to the stock account and the purchases their value.
  // `tag` names the company's database apart from another one the test keeps at once.
  explicit CostingCompany(const std::vector<std::string>& options, bool continuous = false,
                          const std::string& tag = "company") {
    db_ = CreateCompanyDbWith(kCostingCompany, tag);
    {
      auto first = ReportSession(db_);
      first->Options().SaveOption("autorecalccost", "1");
      for (const std::string& o : options) first->Options().SaveOption(o, "1");
    }
    session_ = LoggedInSession(db_);
    Tu_session& s = *session_;
    item_ = SaveItem(s, "T1", "Tea", 1, {{.name = "kg"}});
    unit_ = UnitOf(s, item_, 1);
    ReportDocuments docs(s);
    const auto type = [&](const char* name, int io, bool ret, bool avg, int debit, int credit) {
      return StockBillType(docs, name, io, [&](TDC_bill_type& t) {
        t.WorkasResturn = ret;
        t.effect_avg = t.effectlastpr = avg;
        if (!continuous) return;
        t.BType_Has_Bond = true;
        t.BType_autogeneratebn = true;
        t.BType_Madeen_Acc = debit;
        t.BType_Daen_Acc = credit;
        t.IsCashBill = true;
        t.BType_continuousinv = io == -1 || (io == 1 && ret);
        t.BType_CostPrType = 16;
        t.BType_CostAcc = 62;
        t.BType_StroageAcc = 63;
      });
    };
    // A purchase brings goods into the stock account at their price; what leaves or comes back
    // moves its cost between the stock account and the cost of sales, its price going to sales
    // or, for a purchase return, to the cost of sales.
    types_.purchase = type("Purchase", 1, false, true, 63, 60);
    types_.sale = type("Sale", -1, false, false, 60, 61);
    types_.saleReturn = type("Sale return", 1, true, false, 61, 60);
    types_.purchaseReturn = type("Purchase return", -1, true, true, 60, 62);
    types_.transfer = type("Transfer", 0, false, false, 0, 0);
    // The options read at login again, now that the types are there.
    session_ = LoggedInSession(db_);
  }

  const std::string& Db() const { return db_; }
  Tu_session& Session() { return *session_; }
  const CostingTypes& Types() const { return types_; }
  int TypeOf(DocKind kind) const {
    const int types[] = {types_.purchase, types_.sale, types_.saleReturn, types_.purchaseReturn, types_.transfer};
    return types[kind];
  }
  int Item() const { return item_; }

  // An assembled item, a piece of it made of `kg` kg of the tea, as the item card saves it; its id.
  int Assembled(const std::string& code, double kg) {
    const int kit = SaveItem(*session_, code, "Kit " + code, 1, {{.name = "pc"}},
                             [](TDC_material& m) { m.is_pr = true; });
    EditItem(*session_, kit, [&](TDC_material& m) { m.Process_details.AddItem(item_, unit_, 0, kg); });
    return kit;
  }

  // Saves a bill of `type` dated March `day`, 2024, of one line of `amount` kg at `price` from
  // (or into) `store`, to `to` for a transfer; its id. With `item` the line is of that item, in
  // its first unit, instead of the tea.
  int Save(int type, int day, double amount, double price, int store, int to = 0,
           const CostingKey& key = CostingKey(), int item = 0) {
    ReportDocuments docs(*session_);
    LookupLine line{.item = item ? item : item_, .unit = item ? UnitOf(*session_, item, 1) : unit_, .amount = amount,
                    .price = price};
    line.sn = key.batch;
    auto b = docs.Bill(type, TDateTime::FromDate(2024, 3, day), {line}, store, to);
    SetKey(*b, key);
    return ReportDocuments::Save(*b);
  }

  // A bill of `type` dated March `day`, 2024, of tea lines of (amount, price) from or into
  // `store`, in the tea's unit `unit` (its first by default); its id.
  int SaveLines(int type, int day, const std::vector<std::pair<double, double>>& lines, int store, int unit = 0) {
    ReportDocuments docs(*session_);
    std::vector<LookupLine> tea;
    for (const auto& [amount, price] : lines)
      tea.push_back({.item = item_, .unit = unit ? unit : unit_, .amount = amount, .price = price});
    return ReportDocuments::Save(*docs.Bill(type, TDateTime::FromDate(2024, 3, day), tea, store));
  }

  // Loads stored bill `id` of `type` and saves it again at `price`, as a user who corrects it.
  void Resave(int type, int id, double price) {
    Change(type, id, [price](TBC_bill& b) { b.bill_detailsList().GetItem(0).SetPrice(price); });
  }

  // Loads stored bill `id` of `type`, lets `edit` correct it and saves it again.
  void Change(int type, int id, const std::function<void(TBC_bill&)>& edit) {
    auto b = Load(type, id);
    edit(*b);
    ReportDocuments::Save(*b);
  }

  // Deletes stored bill `id` of `type` as a user does from the bill, its items' later costs
  // recalculated.
  void Delete(int type, int id) {
    TDelBillArgs a;
    a.ReCalcCost = true;
    if (!Load(type, id)->DelBill(a)) throw std::runtime_error("bill " + std::to_string(id) + " not deleted");
  }

  // Puts bill `b`'s first line in the keys of `key`; the main branch where it names none.
  static void SetKey(TBC_bill& b, const CostingKey& key) {
    b.Setbill_brid(key.branch);
    if (key.cc) b.SetCC_ID(key.cc);
    TDc_bill_detail& line = b.bill_detailsList().GetItem(0);
    line.Setm_sn(key.batch);
    if (key.colour) line.SetSpecification(key.colour, key.colour == 1 ? "Red" : "Blue", 0, "", 0, "", 0, "");
  }

  // Stored bill `id` of `type`, loaded as the bill form loads it.
  std::unique_ptr<TBC_bill> Load(int type, int id) {
    auto b = std::make_unique<TBC_bill>(*session_, type, true, TShowStorListFunc{});
    if (!b->LoadBill(id, false, false, true, false, true, true, false, false))
      throw std::runtime_error("bill " + std::to_string(id) + " not loaded");
    return b;
  }

 private:
  std::string db_;
  std::unique_ptr<Tu_session> session_;
  CostingTypes types_;
  int item_ = 0, unit_ = 0;
};

}  // namespace quenda::test
