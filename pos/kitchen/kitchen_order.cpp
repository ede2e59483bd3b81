#include "pos/kitchen/pos_kitchen.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "pos/kitchen/pos_names_p.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_kitchen_order {

// The comma lists of the routing query: every class chain and every item id of the side.
struct TRoutingKeys {
  std::vector<int> classes;                    // distinct, in list order
  std::map<int, std::string> class_chains;     // class id -> its chain, itself first
  std::vector<int> items;                      // distinct, in list order
};

TRoutingKeys CollectRoutingKeys(Tu_session& s, const TBillMatList& list) {
  TRoutingKeys k;
  for (int i = 0; i < list.Count(); ++i) {
    const TBillMat& e = list.GetItem(i);
    if (e.Material_Class_ID != 0 && !k.class_chains.count(e.Material_Class_ID)) {
      k.classes.push_back(e.Material_Class_ID);
      k.class_chains[e.Material_Class_ID] =
          s.AccFunctions()->GetFatherList(e.Material_Class_ID, "Material_Class_ID", "Material_Class",
                                          "Material_Class_Father");
    }
    if (e.Material_ID != 0 && std::find(k.items.begin(), k.items.end(), e.Material_ID) == k.items.end())
      k.items.push_back(e.Material_ID);
  }
  return k;
}

void BuildRoutingSql(Tu_session& s, const TRoutingKeys& k, int hall, int branch, SqlLines& sql) {
  std::string class_text = "(", item_text = "(";
  for (int c : k.classes) class_text += k.class_chains.at(c) + ",";
  for (int m : k.items) item_text += std::to_string(m) + ",";
  class_text.back() = ')';
  item_text.back() = ')';
  sql.Add("SELECT ");
  sql.Add("  res_printer.Res_Printerid,");
  sql.Add("  res_printer.Printer_id,");
  sql.Add("  res_printer.Isclass,");
  sql.Add("  (GROUP_CONCAT(");
  sql.Add("   res_printer.MatClass_Id");
  for (int c : k.classes)
    sql.Add("     ,if((res_printer.Isclass='Y') and  (res_printer.MatClass_Id in (" + k.class_chains.at(c) +
            ") )  , " + SqlQuotedStr("," + std::to_string(c)) + ",'') ");
  sql.Add("   )) as mtclassid");
  sql.Add("  ");
  sql.Add("FROM");
  sql.Add("  res_printer");
  sql.Add("where");
  sql.Add(" ( (");
  sql.Add("  (res_printer.MatClass_Id in " + class_text + ")");
  sql.Add("  and  (Isclass='Y')");
  sql.Add("  )");
  sql.Add(" or");
  sql.Add("  (");
  sql.Add("  (res_printer.MatClass_Id in " + item_text + ")");
  sql.Add("  and  (Isclass='N')");
  sql.Add("  ))");
  sql.Add(" and res_printer.tbSec_Id=" + std::to_string(hall));
  if (s.Branch()) sql.Add(s.Branch()->adbranchConditionForCardToSql(branch, "res_brid", nullptr, ""));
  sql.Add("group by");
  sql.Add(s.Options().SeperatePrintByClass ? "Isclass,Printer_id,MatClass_Id" : "Isclass,Printer_id");
  sql.Add("order by isclass='Y'");
}

Ket_rec TicketLine(const TBillMat& e, double quantity) {
  Ket_rec r;
  r.MAtName = e.Material_AName;
  r.MAt_Code = e.Material_Code;
  r.MAteName = e.Material_EName;
  r.MatUNit = e.Ut_name();
  r.MatPrice = e.Price();
  r.MatTotalPrice = e.Mat_totalPrice;
  r.MatCount = quantity;
  r.MAt_Note = e.Acc_Notes();
  return r;
}

}  // namespace detail_kitchen_order

namespace dko = detail_kitchen_order;

TPosKitchen::TPosKitchen(TBC_bill& Bill, TPosPrintHost Host)
    : FBill(&Bill), FHost(std::move(Host)), FOrginalBillDetailsList(std::make_unique<TBillMatList>(Bill.Session())) {}

TPosKitchen::~TPosKitchen() = default;

TPosPlace TPosKitchen::Place() const { return FHost.Place ? FHost.Place() : TPosPlace(); }

void TPosKitchen::Clear() {
  FOrginalBillDetailsList->Clear();
  FSkipPrintList.clear();
  FISCombinedInvoice = false;
}

double TPosKitchen::QuantityOf(const TBillMat& e) const {
  return FBill->Session().Functions()->RoundCount(e.Mat_WantedAmt() + e.Material_giftAmount);
}

void TPosKitchen::SnapshotLines(TBillMatList& Target) const {
  Target.Clear();
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i) {
    const TDc_bill_detail& line = lines[i];
    if (std::find(FSkipPrintList.begin(), FSkipPrintList.end(), &line) != FSkipPrintList.end()) continue;
    TBillMat& e = Target.Add();
    e.Assgin(line);
    e.SetAcc_Notes(line.Acc_Notes());
    e.SetMat_WantedAmt(line.UnitAmount());
    e.Material_giftAmount = line.UnitGift();
    e.Mat_totalPrice = line.TotalPrice();
  }
}

void TPosKitchen::TakeKitchenSnapshot() { SnapshotLines(*FOrginalBillDetailsList); }

void TPosKitchen::ConsumeItemQuantity(TBillMat& e, double& a) const {
  if (QuantityOf(e) <= 0 || a <= 0) return;
  TBc_Functions& f = *FBill->Session().Functions();
  auto take = [&](double have, auto set) {
    if (have <= 0 || a <= 0) return;
    if (a < have) {
      set(f.RoundCount(have - a));
      a = 0;
    } else {
      a = a > have ? f.RoundCount(a - have) : 0;
      set(0.0);
    }
  };
  take(e.Mat_WantedAmt(), [&](double v) { e.SetMat_WantedAmt(v); });
  take(e.Material_giftAmount, [&](double v) { e.Material_giftAmount = v; });
}

void TPosKitchen::DropEmptyItems(TBillMatList& Items) const {
  for (int i = Items.Count() - 1; i >= 0; --i)
    if (QuantityOf(Items.GetItem(i)) <= 0) Items.Delete(&Items.GetItem(i));
}

void TPosKitchen::TablePerformKitechPrint(bool AForDelete) {
  if (!PrintInKitchen) return;
  const bool returns = FBill->bill_type().WorkasResturn;
  if (AForDelete) {
    RouteKitchenItems(*FOrginalBillDetailsList, !returns);
    return;
  }
  TBillMatList current(FBill->Session());
  SnapshotLines(current);
  try {
    TBillMatList& before = *FOrginalBillDetailsList;
    for (int i = 0; i < before.Count(); ++i) {
      TBillMat& o = before.GetItem(i);
      const double had = QuantityOf(o);
      if (had <= 0) continue;
      double a = had;
      for (int j = current.Count() - 1; j >= 0 && a > 0; --j) {
        TBillMat& c = current.GetItem(j);
        if (c.Material_ID == o.Material_ID && c.Unit_id() == o.Unit_id() && c.Acc_Notes() == o.Acc_Notes() &&
            QuantityOf(c) > 0)
          ConsumeItemQuantity(c, a);
      }
      double matched = had - a;
      ConsumeItemQuantity(o, matched);
    }
    DropEmptyItems(current);
    DropEmptyItems(before);
    FSkipPrintList.clear();
    RouteKitchenItems(before, !returns);
    RouteKitchenItems(current, returns);
  } catch (...) {
    TakeKitchenSnapshot();
    throw;
  }
  TakeKitchenSnapshot();
}

std::vector<Ket_Print> TPosKitchen::BuildKitchenTickets(const TBillMatList& Items, bool ACancel) {
  std::vector<Ket_Print> tickets;
  if (Items.Count() == 0) return tickets;
  Tu_session& s = FBill->Session();
  const dko::TRoutingKeys keys = dko::CollectRoutingKeys(s, Items);
  if (keys.classes.empty() || keys.items.empty()) return tickets;
  TQuery q(&s.Connection());
  dko::BuildRoutingSql(s, keys, Place().SecId, FBill->bill_brid(), q.SQL());
  q.Open();
  const bool by_class = s.Options().SeperatePrintByClass;
  std::map<int, std::string> own_printer;  // item id -> printer of its item row
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string printer = q.FieldByName("Printer_id").AsString();
    auto found = std::find_if(tickets.begin(), tickets.end(),
                              [&](const Ket_Print& t) { return t.PrinterName == printer; });
    if (by_class || found == tickets.end()) {
      tickets.emplace_back().PrinterName = printer;
      found = tickets.end() - 1;
    }
    const bool class_row = q.FieldByName("Isclass").AsString() == "Y";
    const std::vector<std::string> ids = CommaTextItems(q.FieldByName("mtclassid").AsString());
    const std::set<std::string> listed(ids.begin(), ids.end());
    for (int i = 0; i < Items.Count(); ++i) {
      const TBillMat& e = Items.GetItem(i);
      if (class_row) {
        if (!listed.count(std::to_string(e.Material_Class_ID)) || own_printer.count(e.Material_ID)) continue;
      } else {
        if (!listed.count(std::to_string(e.Material_ID))) continue;
        own_printer[e.Material_ID] = printer;
      }
      found->Ket_rec.push_back(dko::TicketLine(e, QuantityOf(e)));
    }
  }
  FISCombinedInvoice = tickets.size() > 1;
  if (s.Options().Res_HaveCorPrt && !s.Options().Res_CorPrt.empty()) {
    Ket_Print& all = tickets.emplace_back();
    all.PrinterName = s.Options().Res_CorPrt;
    for (int i = 0; i < Items.Count(); ++i)
      all.Ket_rec.push_back(dko::TicketLine(Items.GetItem(i), QuantityOf(Items.GetItem(i))));
  }
  std::erase_if(tickets, [](const Ket_Print& t) { return t.Ket_rec.empty(); });
  FillTicketHeaders(tickets, ACancel);
  return tickets;
}

void TPosKitchen::FillTicketHeaders(std::vector<Ket_Print>& Tickets, bool ACancel) const {
  Tu_session& s = FBill->Session();
  const TPosPlace place = Place();
  const DateOptions dates = DateOptionsOf(s.Options());
  std::string printers;
  for (const Ket_Print& t : Tickets) printers += (printers.empty() ? "" : ",") + t.PrinterName;
  if (Tickets.empty()) return;
  const TDateTime requested = FBill->DelivryRec.Bdel_requestdatetime;
  const std::string waiter = GetGarsonName(s, FBill->AddTbInfo.garcon_id);
  const std::string kind =
      s.StorFunctions() ? s.StorFunctions()->getoperationkindname(FBill->Operation_Kind(), true) : "";
  for (Ket_Print& t : Tickets) {
    t.ForTb = place.TbMode;
    t.GarsonName = waiter;
    t.OrderKind = TermText(ACancel ? 3726 : 3727);
    t.OrderType = kind;
    t.Orderid = FBill->R_ID();
    t.Billid = std::to_string(FBill->bill_tid());
    t.NOtes = FBill->Notes();
    t.IsCombinedInvoice = FISCombinedInvoice;
    t.IsModified = FBill->TB_ID == 0 && FBill->bill_id > 0;
    t.PrintersList = printers;
    t.TbName = place.TbCode;
    t.SecName = place.SecName;
    t.ClientName = FBill->ClientName();
    t.Delivery_ClientAddress = FBill->DelivryRec.Bdel_clientaddress;
    t.Delivery_ClientTel = FBill->DelivryRec.Bdel_clienttel;
    if (requested.Value() != 0) {
      t.Deliverdate = Date2Str(dates, requested);
      t.DeliverTime = Time2Str(dates, requested);
    }
  }
}

void TPosKitchen::RouteKitchenItems(const TBillMatList& Items, bool ACancel) {
  const std::vector<Ket_Print> tickets = BuildKitchenTickets(Items, ACancel);
  const TPrintFromVars writer = TablePrintKitbyServer ? JobWriter() : TPrintFromVars();
  for (const Ket_Print& t : tickets) PrintKitchenOrder(FBill->Session(), false, t, FBill->Client_ID(), writer);
}

int TPosKitchen::QueueKitchenPrintJob(TMarluxRepVariables& repvar, TMarluxStringGrid& Sg, const std::string& repname,
                                      int param1, const std::string& PrinterName, const std::string& ABill_uuid,
                                      int AAllowedPrintCount) {
  const TPosPlace place = Place();
  TPrintJobBill b;
  b.bill_id = FBill->bill_id;
  b.bill_tid = FBill->bill_tid();
  b.R_ID = FBill->R_ID();
  b.tb_id = FBill->TB_ID;
  b.tb_code = place.TbCode;
  b.garcon_id = FBill->AddTbInfo.garcon_id;
  b.AddDllPrintByKitbyServer = AddDllPrintByKitbyServer;
  return QueuePrintJob(FBill->Session(), b, repvar, Sg, repname, param1, PrinterName, AAllowedPrintCount);
}

TPrintFromVars TPosKitchen::JobWriter() {
  return [this](TMarluxRepVariables& repvar, TMarluxStringGrid& Sg, const std::string& repname, int param1,
                const std::string& PrinterName, const std::string& ABill_uuid, int AAllowedPrintCount) {
    return QueueKitchenPrintJob(repvar, Sg, repname, param1, PrinterName, ABill_uuid, AAllowedPrintCount);
  };
}

}  // namespace quenda
