// quenda-host-check: a host program on the installed business layer, as an installation runs it.
// It reads everything from the settings file of its data folder (config.ini: the server, its
// port and the administrator account) and from its application files folder (found from its own
// folder), and on a server without a master database:
//   makes the master from AccM.pft, makes a company from its template, logs in, saves a bill,
//   opens it for editing under its record lock against a second station, runs a report
//   through the dispatcher, prints it to a PDF file through the report library,
//   runs the company upgrade again, and finds a company that a newer program moved on refused
//   with 301.
// Usage: quenda-host-check OUTPUT_PDF. Each step prints "ok: ..." or "FAILED: ..."; the exit
// code is the number of failed steps (1 at least when a step raised).
#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "admin/users/editing_list.h"
#include "bills/rules/bc_bill.h"
#include "core/db/query.h"
#include "core/json/rep_variables.h"
#include "core/types/account_exception.h"
#include "grid/control/string_grid.h"
#include "helpers/company/company.h"
#include "maintenance/company/company_operations.h"
#include "maintenance/upgrade/session_hooks.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/printing/marlux_rep.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "startup/business_startup.h"

namespace quenda {
namespace {

int g_failed = 0;

void Check(const std::string& what, bool ok) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failed;
}

// The bill opened for editing with its lock on, as a workstation opens it: the lock logs in as
// the record-lock account that the master's creation made, and another station is refused.
void CheckEditLock(Tu_session& session, int company_id, int type, int bill_id) {
  TBC_bill editing(session, type, true, TShowStorListFunc{});
  editing.SetLockOnEdit(true);
  Check("the saved bill loads", editing.LoadBill(bill_id, false, false, true, false, true, true, false, false));
  editing.SetEditMode(true);
  SessionSettings settings;
  Tu_session station(settings);
  station.ConnectToAccountM();
  bool refused = false;
  if (station.ConnectToCompany(company_id) && station.authenticate("admin", "pw", 0)) {
    int object = 0;
    try {
      station.EditingList()->Add(39, editing.bill_uuid, &object);
    } catch (const EAccountException& e) {
      refused = e.ErrCode() == 1403 && e.Message().find(session.user().Name) != std::string::npos;
    }
  }
  Check("a bill opened for editing is locked against another station (1403)", refused);
  editing.SetEditMode(false);
}

int Run(const std::string& pdf) {
  StartBusinessLayer();
  SessionSettings settings;
  settings.LoadDlls = true;
  Tu_session session(settings);
  const std::string files = session.ini_option().ApplicationFilesDir();
  Check("the application files folder is the installation's (" + files + ")",
        std::filesystem::exists(files + "AccM.pft") && std::filesystem::exists(files + "SrAcc.pft"));

  Check("the master database is made from AccM.pft", session.CheckAccountServer(session.ServerDB()));
  session.ConnectToAccountM();

  TBC_company& company = *session.company();
  company.Clear();
  company.Comp_Name = "Installed";
  company.comp_type = DC_company::CompanyTypeText(6);
  TNewCompanyCurrency currency;
  currency.DataBaseCurName = "Riyal";
  currency.DataBaseCurCode = "SAR";
  currency.Cur_Single = "riyal";
  currency.Cur_Plural = "riyals";
  currency.Cur_Frace = "halala";
  currency.Cur_fracpularl = "halalas";
  const TDateTime today = Today();
  const TDateTime start = TDateTime::FromDate(today.Date().year, 1, 1);
  const TDateTime end = TDateTime::FromDate(today.Date().year, 12, 31);
  Check("a company is made from its template",
        TCompanyOperations(company).Insert(SessionUpgradeEnvironment(session), start, end, "admin", "pw", 0, {},
                                           currency));
  const int company_id = company.Comp_Id;
  Check("the company opens, upgraded", session.ConnectToCompany(company_id));
  Check("the administrator logs in", session.authenticate("admin", "pw", 0));
  auto* bridge = dynamic_cast<TMarluxRep*>(session.Report());
  Check("the login loaded the installed report library", bridge != nullptr && bridge->LibraryLoaded());

  // What has no card of its own; the item and the bill go through their objects.
  session.Connection().execute_script(
      "INSERT INTO storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) VALUES "
      "(1,'Main store',0,0,uuid());"
      "INSERT INTO material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level, "
      "material_class_uuid) VALUES (1,'Goods',0,0,uuid());");
  test::ReportDocuments docs(session);
  const int item = test::SaveItem(session, "T1", "Tea", 1, {{"box", 1, 12.5, 8}});
  const int type = test::StockBillType(docs, "Sale", -1);
  auto bill = docs.Bill(type, today, {{item, test::UnitOf(session, item, 1), 4, 12.5}});
  const int bill_id = test::ReportDocuments::Save(*bill);
  Check("a bill is saved", bill_id > 0);
  CheckEditLock(session, company_id, type, bill_id);

  TBC_Report report(session, kAccListReportId);
  report.get_param_search(false, true, false);
  auto q = session.Connection().CreateQuery();
  boost::json::object result;
  report.DoSearch(*q, &result, nullptr, nullptr, nullptr, nullptr, false, true);
  Check("a report runs through the dispatcher", !result.empty());

  TMarluxStringGrid grid;
  grid.AddCol("bill", "Bill", 80);
  grid.AddCol("total", "Total", 60);
  grid.SetRowCount(grid.FixedRows() + 1);
  grid.SetCells(0, grid.FirstDataRow(), std::to_string(bill_id));
  grid.SetCells(1, grid.FirstDataRow(), "50");
  TPrintFastReportArgs args;
  args.StringGrid = &grid;
  args.RepName = "InstalledCheck";
  args.ExportToFile = pdf;
  bridge->PrintFastReport(args);
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  Check("the report library prints the report to a PDF file", head == "%PDF");

  Check("the company upgrade runs again", session.ConnectToCompany(company_id));
  TDC_Options::SaveOption_account(session.Connection(), "quendaversion", "999.0.0.0", "a_options");
  int code = 0;
  try {
    session.ConnectToCompany(company_id);
  } catch (const EAccountException& e) {
    code = e.ErrCode();
  }
  Check("a company a newer program moved on is refused with 301", code == 301);
  return g_failed;
}

}  // namespace
}  // namespace quenda

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quenda-host-check OUTPUT_PDF\n");
    return 2;
  }
  QApplication app(argc, argv);
  try {
    return quenda::Run(argv[1]);
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return quenda::g_failed + 1;
  }
}
