// Report 765: the numbers missing from the numbering of general vouchers, of each voucher type and
// of each chosen bill type. The gaps are found by walking the ordered numbers here; each gap
// becomes one insert of the script.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_missing_records {

constexpr const char* kTable = "MissingRecord_TEMP";

// The numbers 0..last as the column seq of a derived table made of digit tables, a form both
// server families accept (MariaDB's seq_0_to_N tables exist nowhere else).
std::string NumbersUpTo(int64_t last) {
  const std::string digit = "(select 0 as d union all select 1 union all select 2 union all select 3 union all "
                            "select 4 union all select 5 union all select 6 union all select 7 union all select 8 "
                            "union all select 9)";
  std::string expr = "d0.d", from = digit + " d0";
  int k = 1;
  for (int64_t scale = 10; scale <= last; scale *= 10, ++k) {
    expr += "+" + std::to_string(scale) + "*d" + std::to_string(k) + ".d";
    from += " cross join " + digit + " d" + std::to_string(k);
  }
  return "(select " + expr + " as seq from " + from + ") numbers where seq<=" + std::to_string(last);
}

// Walks the opened rows (number, type id, name[, start number]) ordered by type and number and
// adds the numbers missing between the expected one and each row's number.
void AddGaps(TQuery& rows, SqlLines& out, bool withStart) {
  int previousType = -1;
  int64_t expected = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const int type = rows.Fields(1).AsInteger();
    if (type != previousType) {
      previousType = type;
      expected = withStart ? (rows.Fields(3).IsNull() ? 0 : rows.Fields(3).AsLargeInt()) : 1;
    }
    const int64_t number = rows.Fields(0).AsLargeInt();
    // One statement per gap, whatever its length: a single document numbered far above its
    // start must not turn into millions of script lines. The result is read in insertion order,
    // and the join of the digit tables promises none: the numbers go in sorted.
    if (number != expected && number - 1 >= expected)
      out.Add("insert into " + std::string(kTable) + " select cast(seq as signed)+(" + std::to_string(expected) + ")," +
              SqlQuotedStr(rows.Fields(2).AsString(), true) + " from " + NumbersUpTo(number - 1 - expected) + " order by seq;");
    expected = number + 1;
  }
}

}  // namespace detail_missing_records

void GetMissingRecordReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
}

void GetMissingRecordReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddReportColumns(dest, {
      {"Type_Name", 1535, 1, true, 5},
      {"Record_Number", 537, 2, true, 5},
  });
}

void DoMissingRecordReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  GetMissingRecordReport(run.Qry, run.Session, TypeListParam(p, "Frm_bn"), p.Ids("Frm_Bills"),
                         OpenWithFill(run, HeaderFill(run, &GetMissingRecordReportColumnHeader)));
}

void GetMissingRecordReport(TQuery& qry, Tu_session& session, const std::optional<IntArray>& voucherTypes,
                            const IntArray& billTypes, TReportOpen open) {
  using namespace detail_missing_records;
  TBc_Functions& fn = Functions(session);
  const std::string level = std::to_string(session.user().per_level);
  TQuery work(&session.Connection());
  SqlLines& w = work.SQL();

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.MemoryTable(kTable);
  sql.Add("select bn_typeid as Record_Number,bn_name as Type_Name from bond_type where bn_typeid=-1);");

  // General vouchers by series, the other voucher types by their own numbers.
  const auto vouchers = [&](const std::string& number, const std::string& name, const std::string& typeCond) {
    work.close();
    w.Clear();
    for (const std::string& line : {std::string("select"), number, std::string(",bond_type_id"), "," + name,
                                    std::string("FROM"), std::string("  Acc_Bonds "),
                                    std::string("  inner join bond_type on bn_typeid=bond_type_id "),
                                    "where " + typeCond + " and Acc_Bonds.per_level<= " + level})
      w.Add(line);
    fn.AddAccResourceFilter(voucherTypes, std::nullopt, &w);
    AddBranchConditions(session, w, "bond_brid", 0);
    w.Add("order by bond_type_id," + number);
    work.Open();
    AddGaps(work, sql, false);
  };
  vouchers("bn_series", SqlQuotedStr(TermText(99)), "bond_type_id=0");
  vouchers("Bn_Origin", LangName(session, "bn_name", "bn_Ename", "bn_name"), "bond_type_id>0");

  work.close();
  w.Clear();
  for (const std::string& line : {std::string("select"), std::string("bill_tid"), std::string(",Bill_Type_ID"),
                                  "," + LangName(session, "BType_Name", "BType_EName", "BType_Name"),
                                  std::string(",BType_startbillid"), std::string("FROM"), std::string("   Bill "),
                                  std::string("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) "),
                                  std::string("where bill.bill_id!=0")})
    w.Add(line);
  StorFunctions(session).AddBillGeneralConDtions(&w, true, "bill", false);
  // No bill type chosen: no bill numbering is examined.
  w.Add(billTypes.empty() ? "  AND(BType_ID in (''))" : "  AND(BType_ID in (" + IntsToCommaText(billTypes) + "))");
  fn.AddBranshBill(&w);
  AddBranchConditions(session, w, "bill_brid", 0);
  w.Add("order by Bill_Type_ID,bill_tid");
  work.Open();
  AddGaps(work, sql, true);
  work.close();

  script.ResultHead();
  sql.Add("select * from MissingRecord_TEMP ");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
