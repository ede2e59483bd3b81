#include "pos/kitchen/pos_kitchen.h"

#include <algorithm>
#include <cmath>

#include "common/sql_text.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/json/rep_variables.h"
#include "core/types/term_text.h"
#include "grid/control/string_grid.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/number_text.h"
#include "masterdata/taxes/taxes.h"
#include "pos/kitchen/pos_names_p.h"
#include "pos/kitchen/print_variables.h"
#include "pos/kitchen/report_output.h"
#include "pos/kitchen/station_notify.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/report_bridge.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/plugin.h"
#include "stock/writers/pos_writers.h"

namespace quenda {

namespace detail_bill_print {

constexpr int kTaxPlugin = 49;
constexpr int kHotelPluginApp = 5;
constexpr int kLogBillPrinted = 1;

const std::vector<TPrintGridCol>& BillCols() {
  static const std::vector<TPrintGridCol> cols = {
      {"ColName", 126},          {"ColQuant", 128},          {"Colsprice", 4763},       {"Coltotal", 3916},
      {"Colgift", 3010},         {"Colvat", 3748},           {"Colvatper", 4764},       {"ColeName", 69, dtDefualt, false},
      {"ColCode", 592, dtString, false}, {"ColUnit", 501, dtDefualt, false}, {"ColNote", 105, dtDefualt, false}};
  return cols;
}

std::string Num(double v) { return FormatFloat("0.##########", v); }

std::string PrintedItemName(Tu_session& s, const TDc_bill_detail& l) {
  const std::string unit = l.Ut_Name();
  if (!s.Options().PrintResMatUnit || (!unit.empty() && unit[0] == '.')) return l.Material_AName;
  return l.Material_AName + " (" + unit + ")";
}

// Writes a row into the last (empty) row and keeps one empty row after it.
void AppendBillRow(TMarluxStringGrid& g, const std::vector<std::string>& cells) {
  const int r = g.RowCount() - 1;
  for (size_t c = 0; c < cells.size(); ++c)
    if (!cells[c].empty()) g.SetCells(static_cast<int>(c), r, cells[c]);
  g.SetRowCount(r + 2);
}

double CellNumber(const TMarluxStringGrid& g, int col, int row) { return g.GetFloatCellDef(col, row, 0); }

}  // namespace detail_bill_print

namespace dbp = detail_bill_print;

// What one print builds: the grid, the variables, the tables and the VAT groups.
struct TPosKitchen::TBillPrintRun {
  bool ForDesign = false;
  double RemainVal = 0;
  std::string PrinterName;
  std::string* BitmapStream = nullptr;
  int BitmapResolution = 94;
  std::unique_ptr<TMarluxStringGrid> Grid;
  TMarluxRepVariables Vars;
  TReportTables Tables;
  std::vector<std::pair<double, double>> VatGroups;  // percentage -> sum of VAT
  int Printed = 0;
};

std::unique_ptr<TMarluxStringGrid> TPosKitchen::BuildBillPrintGrid(bool WithLines) const {
  auto g = NewPrintGrid(dbp::BillCols(), 2);
  if (!WithLines) return g;
  Tu_session& s = FBill->Session();
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i) {
    const TDc_bill_detail& l = lines[i];
    const std::string name = dbp::PrintedItemName(s, l);
    const std::vector<std::string> tail = {l.Material_EName, l.Material_Code, l.Ut_Name(), l.Acc_Notes()};
    if (l.UnitAmount() > 0) {
      std::vector<std::string> row = {name,        dbp::Num(l.UnitAmount()), dbp::Num(l.Price()),
                                      dbp::Num(l.TotalPrice()), "",         dbp::Num(l.bd_vatval()),
                                      dbp::Num(l.bd_vatper())};
      row.insert(row.end(), tail.begin(), tail.end());
      dbp::AppendBillRow(*g, row);
    }
    if (l.UnitGift() > 0) {
      std::vector<std::string> row = {name, "", "", "", dbp::Num(l.UnitGift()), "", ""};
      row.insert(row.end(), tail.begin(), tail.end());
      dbp::AppendBillRow(*g, row);
    }
  }
  return g;
}

bool TPosKitchen::TablePrintBill(int AGarsonId, double RemainVal, int ASuperVisorId, const std::string& PrinterName,
                                 bool ForDesign, int ResTbprintstat, std::string* BitmapStream, int BitmapResolution) {
  // The held restaurant discount comes back whatever happens to the print.
  struct RestoreDiscount {
    const TPosPrintHost& host;
    ~RestoreDiscount() {
      if (host.RemoveResurantDiscountFromOtherAccs) host.RemoveResurantDiscountFromOtherAccs();
    }
  } restore{FHost};
  if (FHost.SetTbBillTId) FHost.SetTbBillTId();
  TBillPrintRun run;
  run.ForDesign = ForDesign;
  run.RemainVal = RemainVal;
  run.PrinterName = PrinterName;
  run.BitmapStream = BitmapStream;
  run.BitmapResolution = BitmapResolution;
  if (ForDesign) {
    run.Grid = BuildBillPrintGrid(false);
    BuildBillPrintVariables(run);
    return false;
  }
  if (FBill->bill_id == 0) return false;
  run.Grid = BuildBillPrintGrid(true);
  if (!BuildBillPrintVariables(run)) return true;
  SetTableBillPrinted(false, AGarsonId, ASuperVisorId, ResTbprintstat);
  if (!BitmapStream) {
    TDc_bill::IncBillPrintedCount(FBill->Session(), FBill->bill_id, run.Printed, FBill->GetBillTb(false));
    FBill->bill_printcount += run.Printed;
    if (FHost.NotifyStations) FHost.NotifyStations(Place().TbId, 0, 0, FBill->bill_id);
  }
  return true;
}

void TPosKitchen::CollectVatGroups(TBillPrintRun& run) const {
  const TDC_bill_type& type = FBill->bill_type();
  if (!type.btype_usevat && !type.btype_usettc) return;
  if (run.ForDesign) {
    TQuery q(&FBill->Session().Connection());
    q.SQL().Add("select distinct(mat_vatper) from ");
    q.SQL().Add("material");
    q.SQL().Add("where mat_usevatper='Y' and mat_vatper!=0 ");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) run.VatGroups.emplace_back(q.Fields(0).AsFloat(), 0.0);
    return;
  }
  TMarluxStringGrid& g = *run.Grid;
  const int per_col = g.GetColIndex("Colvatper"), vat_col = g.GetColIndex("Colvat");
  for (int r = 0; r < g.RowCount(); ++r) {
    const double per = dbp::CellNumber(g, per_col, r);
    if (per == 0) continue;
    auto it = std::find_if(run.VatGroups.begin(), run.VatGroups.end(), [&](const auto& p) { return p.first == per; });
    if (it == run.VatGroups.end()) it = run.VatGroups.insert(run.VatGroups.end(), {per, 0.0});
    it->second += dbp::CellNumber(g, vat_col, r);
  }
}

bool TPosKitchen::BuildBillPrintVariables(TBillPrintRun& run) {
  Tu_session& s = FBill->Session();
  const TBC_Options& o = s.Options();
  const TPosPlace place = Place();
  const DateOptions dates = DateOptionsOf(o);
  TMarluxRepVariables& v = run.Vars;
  auto text = [&](const std::string& name, int term, const std::string& value, TDefShow show = dsNone) {
    v.AddVar(name, TermText(term), Variant(value), show);
  };
  auto number = [&](const std::string& name, const std::string& caption, double value, TDefShow show = dsNone,
                    int group = 0) { v.AddVar(name, caption, Variant(value), show, group); };
  v.AddParentVar("RepName", TermText(350));
  text("BillDate", 352, Date2Str(dates, FBill->Movement_Date()), dsAutoReportTitle);
  text("BillNo", 176, std::to_string(FBill->bill_tid()));
  if (s.Branch() && s.Branch()->IsThereBranches())
    text("bill_branchname", 61, s.Branch()->Getbrname(FBill->bill_brid()));
  text("PersonsCount", 2243, std::to_string(FBill->AddTbInfo.Person_num));
  text("TbCode", 1787, place.TbCode, dsAutoReportTitle);
  text("HallName", 256, place.SecName);
  text("GarsonName", 192, GetGarsonName(s, FBill->AddTbInfo.garcon_id));
  number("TotalItems", TermText(360), FBill->BillDetialsTotal());
  const TDateTime opened = FBill->AddTbInfo.tb_opendt;
  text("CreateTime", 2995, opened.Value() == 0 ? "" : Time2Str(dates, opened));
  text("CreateDate", 531, opened.Value() == 0 ? "" : Date2Str(dates, opened));
  number("bill_pensum", TermText(360), FBill->BillDetialsTotal(), dsReportFooter, 2);
  number("bill_pendiscount", TermText(361), FBill->BillDetialsDiscount(), dsAutoReportFooter, 2);
  number("bill_penextra", TermText(362), FBill->BillDetialsAdd(), dsAutoReportFooter, 2);
  number("RoundVal", TermText(7893), FBill->BillRoundVal());
  const TTaxes* taxes = o.Taxes();
  const int tax_count = taxes ? taxes->Count() : 0;
  const struct {
    const char* val;
    const char* per;
    double value, percent;
  } tax_vars[] = {{"TaxVal", "TaxPer", FBill->AddTbInfo.TaxValue, FBill->AddTbInfo.TaxPer},
                  {"Tax2Val", "Tax2Per", FBill->AddTbInfo.SectionTaxVal, FBill->AddTbInfo.SectionTaxPer},
                  {"Tax3Val", "Tax3Per", FBill->AddTbInfo.NomainclasstaxVal, FBill->AddTbInfo.NomainclasstaxPer}};
  for (int i = 0; i < 3 && i < tax_count; ++i) {
    const std::string& name = (*taxes)[i].tax_name;
    number(tax_vars[i].val, name, tax_vars[i].value);
    number(tax_vars[i].per, name + " " + TermText(544), tax_vars[i].percent);
  }
  number("OrcstByTb", TermText(4762), FBill->AddTbInfo.orcst_tb);
  text("BillNote", 105, FBill->Notes());
  if (FBill->BillDiscount() > 0 || run.ForDesign)
    number("DiscountVal", TermText(1779), FBill->BillDiscount());
  else
    number("AddVal", TermText(3744), FBill->BillDiscount());
  const TDC_bill_type& type = FBill->bill_type();
  if (type.btype_usevat || type.btype_usettc || (run.ForDesign && o.EnableVat)) {
    number("Vat", TermText(3748), FBill->BillVat(), dsAutoReportFooter);
    CollectVatGroups(run);
    for (const auto& [per, sum] : run.VatGroups) {
      const std::string p = dbp::Num(per);
      number("bill_VatTotal" + p, TermText(2636) + " " + p, sum, dsAutoReportFooter);
    }
  }
  number("BillTotal", TermText(123), FBill->BillTotal(), dsAutoReportFooter);
  text("BillTafkit", 3032, s.Functions() ? s.Functions()->GetCurTafkit(FBill->cur_id(), FBill->BillTotal()) : "",
       dsAutoReportFooter);
  const double remain = s.Functions() ? s.Functions()->RoundVal(std::fabs(run.RemainVal), ftNormal) : 0;
  if ((remain != 0 && FBill->pay_type()) || run.ForDesign) number("RemainVal", TermText(367), remain);
  const TBillPayments& pays = FBill->banklpayinfo();
  text("PaymentType", 177, pays.GetPaymentTypeCap(FBill->pay_type()));
  text("PaymentDet", 3112, pays.GetPaymentDetTypeCap(FBill->pay_type(), true, true, nullptr));
  if (FBill->bill_resdetid() != 0)
    text("RoomCode", 3746,
         s.Connection()
             .RunSelect("select room_code from hot_room inner join hot_resdet on "
                        "(hot_resdet.resdet_room_id=hot_room.room_id) where resdet_id=" +
                            std::to_string(FBill->bill_resdetid()),
                        Variant(std::string()))
             .ToString());
  else if (run.ForDesign && s.Plugins() && s.Plugins()->CHeckIfPluginExits(dbp::kHotelPluginApp))
    text("RoomCode", 3746, "");
  AddDllPrint(v);
  TClientInfoArgs client;
  client.ClientId = FBill->Client_ID();
  client.OnlyName = run.ForDesign;
  client.ShowBalance = true;
  AddClientInfoToReport(s, client, v);
  AddBillPaymentsToReport(s, pays, FBill->pay_type(), false, run.Tables, s.AccFunctions() ? s.AccFunctions()->GetCurrencyCode(FBill->cur_id()) : std::string(),
                          FBill->Cur_Equal(), FBill->cur_id(), FBill->BillTotal());
  if (TablePrintBillbyServer) {
    const int n = QueueKitchenPrintJob(v, *run.Grid, "ResturantRep", 0, run.PrinterName, FBill->bill_uuid,
                                       o.User_AllowedBillPrintCount);
    run.Printed = n >= 1 ? n : 0;
    return true;
  }
  TPrintFastReportArgs a;
  a.DesignMode = run.ForDesign;
  a.PreviewReport = !run.ForDesign;
  a.PrinReport = !run.ForDesign;
  a.StringGrid = run.Grid.get();
  a.Variables = &v;
  a.ReportTables = &run.Tables;
  a.RepName = "ResturantRep";
  a.RepCaption = TermText(1420);
  a.PrinterID = 0;
  a.PrinterName = run.PrinterName;
  a.PrintGuild = run.ForDesign ? "forDesign" : FBill->bill_uuid;
  a.GetDefaultPrivilages = true;
  a.AllowDelete = a.AllowEdit = a.AllowNew = true;
  a.MaxCopiesAllowed = o.User_AllowedBillPrintCount;
  a.AllowExportPDF = a.AllowExportOthers = o.User_AllowedBillPrintCount == 0;
  a.BitmapStream = run.BitmapStream;
  a.BitmapResolution = run.BitmapResolution;
  a.AShowProgress = true;
  run.Printed = PrintThroughReportBridge(s, a);
  return true;
}

void TPosKitchen::SetTableBillPrinted(bool ForDesign, int AGarsonId, int ASuperVisorId, int ResTbprintstat) {
  if (ForDesign || FBill->bill_id == 0) return;
  Tu_session& s = FBill->Session();
  TResActivity row;
  row.recordtype = dbp::kLogBillPrinted;
  row.bill_uuid = FBill->bill_uuid;
  row.tbid = FBill->TB_ID;
  row.userid = s.user().UserID;
  row.garsonid = AGarsonId;
  row.billval = FBill->BillTotal();
  row.billstat = ResTbprintstat;
  row.delid = FBill->Del_id();
  row.adminid = ASuperVisorId;
  insup_Res_ActivityLog(s, 1, 0, row);
  FBill->SetBill_CheckTime(Now());
  // The time of day is kept: it says when the guests got the bill.
  TTransactionScope tx(s.Connection());
  FBill->CommitOwnChange(tx, [&] {
    s.Connection().execute_script("update " + FBill->GetBillTb(false) +
                                  " set Bill_CheckTime=" + SqlDateTimeStr(FBill->Bill_CheckTime()) +
                                  " where bill_id=" + std::to_string(FBill->bill_id));
    return true;
  });
}

bool TPosKitchen::AddDllPrint(TMarluxRepVariables& repvar) {
  TBC_Plugin* plugins = FBill->Session().Plugins();
  if (!plugins) return true;
  const TBC_bill& bill = *FBill;
  Variant answer;
  const TCallResult r = plugins->DllGetDataVar(
      "beforeprintbill", dbp::kTaxPlugin,
      [&bill](const std::string& name, TValueType type, const Variant& def) { return bill.SetDllVal(name, type, def); },
      answer, -1);
  if (r != crOk || answer.kind() != Variant::Kind::Text || answer.ToString().empty()) return true;
  repvar.AddFromJson(answer.ToString());
  return true;
}

}  // namespace quenda
