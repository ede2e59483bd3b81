#include "pos/kitchen/kitchen_ticket.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/json/rep_variables.h"
#include "core/types/term_text.h"
#include "grid/control/grid_enum_names.h"
#include "grid/control/string_grid.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/functions.h"
#include "masterdata/addresses/address.h"
#include "pos/kitchen/kit_print_server.h"
#include "pos/kitchen/print_variables.h"
#include "pos/kitchen/report_output.h"
#include "session/base/report_bridge.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/plugin.h"

namespace quenda {

namespace detail_kitchen_ticket {

constexpr int kHotelPlugin = 5;

void AddText(TMarluxRepVariables& v, const std::string& name, int term, const std::string& value) {
  v.AddVar(name, TermText(term), Variant(value));
}

bool HotelPluginLoaded(Tu_session& s) { return s.Plugins() && s.Plugins()->CHeckIfPluginExits(kHotelPlugin); }

// The columns of the job: every column that is not hidden, with its caption and data type.
boost::json::object JobGrid(TMarluxStringGrid& Sg) {
  boost::json::array cols, rows;
  std::vector<int> shown;
  for (int c = 0; c < Sg.ColCount(); ++c) {
    TMarluxGridCol* col = Sg.GetColObject(c);
    if (col->Hidden()) continue;
    shown.push_back(c);
    boost::json::object o;
    o["name"] = col->Name();
    o["caption"] = col->Title();
    o["datatype"] = GridEnumName(col->DataType());
    o["visible"] = col->Visible();
    cols.push_back(std::move(o));
  }
  for (int r = 1; r < Sg.RowCount(); ++r) {
    boost::json::array row;
    for (int c : shown) row.push_back(boost::json::object{{"value", Sg.GetCells(c, r)}});
    rows.push_back(std::move(row));
  }
  return {{"colums", std::move(cols)}, {"rows", std::move(rows)}};
}

}  // namespace detail_kitchen_ticket

namespace dkt = detail_kitchen_ticket;

std::unique_ptr<TMarluxStringGrid> BuildKitchenTicketGrid(const Ket_Print& PrintObject) {
  auto g = NewPrintGrid({{"ColName", 126},
                         {"ColEName", 69},
                         {"ColQuant", 128, dtFloat},
                         {"ColSprice", 4763, dtFloat},
                         {"ColUnit", 501},
                         {"Colnote", 105},
                         {"ColMcolde", 592, dtString},
                         {"ColTotalPrice", 3037, dtFloat}},
                        static_cast<int>(PrintObject.Ket_rec.size()) + 1);
  int r = 1;
  for (const Ket_rec& l : PrintObject.Ket_rec) {
    g->SetCells(0, r, l.MAtName);
    g->SetCells(1, r, l.MAteName);
    g->SetFloatCell(2, r, l.MatCount);
    g->SetFloatCell(3, r, l.MatPrice);
    g->SetCells(4, r, l.MatUNit);
    g->SetCells(5, r, l.MAt_Note);
    g->SetCells(6, r, l.MAt_Code);
    g->SetFloatCell(7, r, l.MatTotalPrice);
    ++r;
  }
  return g;
}

void AddKitchenTicketVariables(Tu_session& session, bool ForDesign, const Ket_Print& p, TMarluxRepVariables& v) {
  v.AddParentVar("RepName", TermText(350));
  dkt::AddText(v, "BillNo", 176, p.Billid);
  dkt::AddText(v, "OrderType", 193, p.OrderKind);
  dkt::AddText(v, "Note", 105, p.NOtes);
  if (p.IsModified || ForDesign) dkt::AddText(v, "IsModified", 8660, TermText(8660));
  if (p.IsCombinedInvoice || ForDesign) dkt::AddText(v, "IsCombinded", 8165, TermText(8165));
  dkt::AddText(v, "PrintersList", 4773, p.PrintersList);
  if (!p.RoomCode.empty() || (ForDesign && dkt::HotelPluginLoaded(session)))
    dkt::AddText(v, "RoomCode", 3746, p.RoomCode);
  if (p.ForTb) {
    dkt::AddText(v, "TableName", 1787, p.TbName);
    dkt::AddText(v, "HallName", 256, p.SecName);
    dkt::AddText(v, "GarsonNAme", 192, p.GarsonName);
    return;
  }
  dkt::AddText(v, "OrderNo", 3743, p.Orderid);
  dkt::AddText(v, "OrderStatus", 4772, p.OrderType);
  dkt::AddText(v, "DelivaryDate", 218, p.Deliverdate);
  dkt::AddText(v, "DelivaryTime", 3724, p.DeliverTime);
  v.AddParentVar("DelivaryInfo", TermText(2645));
  TDC_Address::AddressToReport(session, p.Delivery_ClientAddress, v);
  v.UpParent();
  v.AddVar("DeliTel", TermText(3619) + " " + TermText(1949), Variant(p.Delivery_ClientTel));
  dkt::AddText(v, "DeliDriver", 191, p.Delivery_Drtiver);
}

void PrintKitchenOrder(Tu_session& session, bool ForDesign, const Ket_Print& PrintObject, int ClientId,
                       const TPrintFromVars& APrintFromVars) {
  std::unique_ptr<TMarluxStringGrid> grid = BuildKitchenTicketGrid(PrintObject);
  TMarluxRepVariables vars;
  AddKitchenTicketVariables(session, ForDesign, PrintObject, vars);
  TClientInfoArgs client;
  client.ClientId = ClientId;
  client.OnlyName = ForDesign;
  AddClientInfoToReport(session, client, vars);
  const std::string repname = PrintObject.ForTb ? "KitResturantRep" : "KitFastfoodRep";
  if (APrintFromVars) {
    APrintFromVars(vars, *grid, repname, 0, PrintObject.PrinterName, "", 0);
    return;
  }
  TPrintFastReportArgs a;
  a.DesignMode = ForDesign;
  a.PreviewReport = !ForDesign;
  a.PrinReport = !ForDesign;
  a.StringGrid = grid.get();
  a.Variables = &vars;
  a.RepName = repname;
  a.RepCaption = TermText(4773);
  a.PrinterID = -1;
  a.PrinterName = PrintObject.PrinterName;
  a.GetDefaultPrivilages = true;
  a.AllowDelete = a.AllowEdit = a.AllowNew = true;
  a.BitmapResolution = 94;
  a.AShowProgress = true;
  PrintThroughReportBridge(session, a);
}

namespace detail_kitchen_ticket {

boost::json::object PrintJob(Tu_session& session, const TPrintJobBill& bill, const TMarluxRepVariables& repvar,
                             TMarluxStringGrid& Sg, const std::string& repname, int param1,
                             const std::string& PrinterName, int AAllowedPrintCount) {
  boost::json::object j;
  j["compid"] = session.company() ? session.company()->Comp_Id : 0;
  j["branchid"] = session.Branch() ? session.Branch()->br_id : 0;
  j["userid"] = session.user().UserID;
  if (bill.AddDllPrintByKitbyServer) {
    j["billid"] = bill.bill_id;
    j["adddllprintbykitbyserver"] = 1;
    j["tableid"] = bill.tb_id;
    j["waiterid"] = bill.garcon_id;
  }
  j["repname"] = repname;
  j["grid"] = dkt::JobGrid(Sg);
  j["repvar"] = boost::json::parse(repvar.AsJson());
  j["username"] = session.user().Login_Name;
  // The print server needs no login of the user: the password digest stays out of the queue.
  j["password"] = "";
  j["name"] = session.user().UserName();
  j["bill_tid"] = bill.R_ID.empty() ? std::to_string(bill.bill_tid) : bill.R_ID;
  j["bill_id"] = bill.bill_id;
  j["tb_code"] = bill.tb_code;
  j["tb_id"] = bill.tb_id;
  j["garcon_id"] = bill.garcon_id;
  j["param1"] = param1;
  j["printername"] = PrinterName;
  j["print_uuid"] = session.Functions() ? session.Functions()->GetNewUuid(false) : std::string();
  j["allowedprintcount"] = AAllowedPrintCount;
  j["print_mainvariables"] = ReportBridgeVariablesJson(session);
  return j;
}

}  // namespace detail_kitchen_ticket

std::string BuildPrintJobJson(Tu_session& session, const TPrintJobBill& bill, const TMarluxRepVariables& repvar,
                              TMarluxStringGrid& Sg, const std::string& repname, int param1,
                              const std::string& PrinterName, int AAllowedPrintCount) {
  return boost::json::serialize(
      dkt::PrintJob(session, bill, repvar, Sg, repname, param1, PrinterName, AAllowedPrintCount));
}

int QueuePrintJob(Tu_session& session, const TPrintJobBill& bill, TMarluxRepVariables& repvar, TMarluxStringGrid& Sg,
                  const std::string& repname, int param1, const std::string& PrinterName, int AAllowedPrintCount) {
  const boost::json::object j =
      dkt::PrintJob(session, bill, repvar, Sg, repname, param1, PrinterName, AAllowedPrintCount);
  auto num = [&](const char* key) { return std::to_string(j.at(key).to_number<int64_t>()); };
  const std::string sql =
      "insert into info_print set info_print_val=" + SqlQuotedStr(boost::json::serialize(j)) + "," +
      "info_print_uuid=" + SqlQuotedStr(j.at("print_uuid").as_string()) + ",info_print_printstat=0," +
      "info_print_compid=" + num("compid") + ",info_print_adddt=now()," +
      "info_print_billid=" + num("bill_id") + "," + "info_print_userid=" + num("userid") + "," +
      "info_print_garsonid=" + num("garcon_id") + "," + "info_print_tbid=" + num("tb_id") + "," +
      "info_print_brid=" + num("branchid") + "," + "info_print_printername=" + SqlQuotedStr(PrinterName);
  if (!session.MConnection().RunCommand(sql)) return 0;
  if (!TKitPrintServer::KitPrinterAsked()) {
    TKitPrintServer::CheckKitPrinter(session);
    TKitPrintServer::SetKitPrinterAsked(true);
  }
  return 1;
}

}  // namespace quenda
