// The VAT statement (report 542): for a date range, the value before VAT and the VAT of the
// bill lines of VAT-using bill types, the taxes added on whole bills and the VAT lines that
// vouchers post on the VAT accounts (through the ledger builder), summed per bill type,
// direction, bill, item or item class, optionally spread into one column per VAT rate and
// category found in the database. With VAT due on collection the bills are those collected in
// the range on the chosen accounts, with the collected value and its VAT share.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kVatStatementReportId = 542;

// One rate column: the rows it counts and whether it sums the value or the VAT.
struct TVatRec {
  std::string VatCaption, QryFieldName;
  std::string BillStatVal, bd_vatper, mat_usevat, mat_usevatper;  // empty: no condition
  bool GetItemVal = false;                                        // the value, else the VAT
  bool ReverseCondition = false;
};
using TVatRecs = std::vector<TVatRec>;

// The rate columns of the database the session works on.
TVatRecs LoadVatRecs(Tu_session& session);

struct TVatStatArgs {
  int Period = 0;
  TDateTime From, To;
  int CurId = 1;
  double CurEqual = 0;  // 0: the currency's present rate
  int Store = 0, Branch = 0, CostCentre = 0;
  std::string Classes;        // comma list of class ids
  std::string Items, Clients;  // "(" ids ")" or ""
  std::string Serial;
  int TaxType = 0;  // 1 percentage items, 2 the others
  double VatPercent = 0;
  std::string Note;
  int NoteMode = 0;  // 0 contains, 1 lacks, 2 equals
  IntArray BillVatStates;
  int TransferState = 0;  // 1 posted bills and vouchers, 2 waiting for their voucher
  int ClientGroup = 0, Salesman = 0;
  int AttrIds[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string AttrTexts[7];
  int Supplier = 0;
  IntArray BillTypes;                     // empty: no bill rows
  std::optional<IntArray> VoucherTypes;   // nullopt: not given (that kind left out)
  // Items 1 bill type, 2 direction, 3 bill, 4 item, 5 item class, 6 rate columns.
  std::set<int> GroupBy;
  int ClassLevel = 0;
  int CollectAccount = 0;
};

void GetVatStatReport(TQuery& qry, Tu_session& session, const TVatStatArgs& args, const TVatRecs& rates,
                      TReportOpen open);
void GetVatStatReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form,
                                  const TVatRecs& rates);
void GetVatStatReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoVatStatReport(TReportRun& run);

}  // namespace quenda
