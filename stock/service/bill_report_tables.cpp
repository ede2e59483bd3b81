// The instalment and paper-note tables of a bill printout.
#include <functional>

#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/sql_lines.h"
#include "core/db/query.h"
#include "core/json/rep_records.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {
namespace {

constexpr int kBillOrigin = 3;           // instalments of a bill
constexpr int kPaperNoteBillOrigin = 2;  // paper notes of a bill

// Captions of the tables and their columns.
constexpr int kInstallmentsCaption = 4727;
constexpr int kPaperNotesCaption = 9343;
constexpr int kValueCaption = 3037;
constexpr int kDateCaption = 7547;
constexpr int kNumberCaption = 2593;

// A table with its captions row and its column names row.
TReportTable HeaderedTable(const TDc_StorFunctions& s, int caption, const std::vector<std::pair<int, std::string>>& cols,
                           int BillId, int CurId, double CurEqual) {
  // Row 0 takes the captions and row 1 the column names, filled in one loop so that they stay
  // equally long. The order of cols fixes the column order, which the row functions of the two
  // Fill methods must follow.
  TReportTable t;
  t.TableCaption = s.Term(caption);
  t.TableArray.resize(2);
  for (const auto& [term, name] : cols) {
    t.TableArray[0].push_back(s.Term(term));
    t.TableArray[1].push_back(name);
  }
  // The bill id has to come first, as FillTable reads it from there.
  t.Params = {BillId, CurId, CurEqual};
  return t;
}

// Cuts the table back to its headers and adds a row per record of the bill in Params[0]; with
// no bill the table stays as it is.
using RowOf = std::function<std::vector<std::string>(TQuery& q, const NumberOptions& n, const DateOptions& d)>;
void FillTable(const TDc_StorFunctions& s, T2DStringArray& TableArray, const std::vector<Variant>& Params,
               const std::function<SqlLines(const std::string& id)>& sql, const RowOf& row) {
  // Missing parameters count as no bill, the same as id 0.
  const int64_t id = Params.empty() ? 0 : Params[0].ToInt64();
  if (id == 0) return;
  // Makes a second fill replace the data rows where it would otherwise append them again. The two
  // rows kept are the ones HeaderedTable made.
  if (TableArray.size() > 2) TableArray.resize(2);
  const NumberOptions numbers = NumberOptionsOf(s.Options());
  const DateOptions dates = DateOptionsOf(s.Options());
  auto q = s.Connection().CreateQuery();
  // The caller's function only supplies the statement. The id went through a number first, so what
  // it receives is that number written as text.
  q->SQL() = sql(std::to_string(id));
  q->Open();
  for (; !q->Eof(); q->Next()) TableArray.push_back(row(*q, numbers, dates));
}

std::string Money(const NumberOptions& n, const TField& f) { return Format_price_thousand(n, ftNormal, f.AsFloat()); }

}  // namespace

// Adds the table with its headers only; the rows are read when ExecProc is run.
void TDc_StorFunctions::AddBillINstallmentToReport(TReportTables& Tables, int BillId, int CurId,
                                                   double CurEqual) const {
  TReportTable t = HeaderedTable(*this, kInstallmentsCaption, {{kValueCaption, "Ind_Value"}, {kDateCaption, "Ind_date"}},
                                 BillId, CurId, CurEqual);
  // The lambda keeps this, so the object must live as long as the tables may still be filled. It
  // works on the table passed in because t itself is moved into the list on the next line.
  t.ExecProc = [this](TReportTable& table) { FillInstallmentToRep(table.TableArray, table.Params); };
  Tables.push_back(std::move(t));
}

// Works like AddBillINstallmentToReport, with three columns and its own fill method, and the same
// demand on the object's lifetime.
void TDc_StorFunctions::AddBillPaperNoteToReport(TReportTables& Tables, int BillId, int CurId, double CurEqual) const {
  TReportTable t = HeaderedTable(
      *this, kPaperNotesCaption,
      {{kNumberCaption, "pn_number"}, {kValueCaption, "pn_value"}, {kDateCaption, "pn_MaturityDate"}}, BillId, CurId,
      CurEqual);
  t.ExecProc = [this](TReportTable& table) { FillPaperNoteToRep(table.TableArray, table.Params); };
  Tables.push_back(std::move(t));
}

void TDc_StorFunctions::FillInstallmentToRep(T2DStringArray& TableArray, const std::vector<Variant>& Params) const {
  FillTable(
      *this, TableArray, Params,
      [](const std::string& id) {
        // The origin test is needed beside the id, because the ids of other origins may have the
        // same number. Value and date are selected in the order of the headers.
        return SqlLines{"  Select ",
                        "  Ind_Value,Ind_date ",
                        " FROM   ",
                        " installment  ",
                        "  INNER JOIN installment_details ON (installment.Ins_id = installment_details.Ind_Ins_Id)       ",
                        "  Where Ins_Orgin=" + std::to_string(kBillOrigin),
                        "and Ins_OrginId= " + id,
                        " order By Ins_id "};
      },
      [](TQuery& q, const NumberOptions& n, const DateOptions& d) {
        return std::vector<std::string>{Money(n, q.Fields(0)), Date2Str(d, q.Fields(1).AsDateTime())};
      });
}

// Runs through FillTable as the instalments do, so it can be repeated without doubling rows.
void TDc_StorFunctions::FillPaperNoteToRep(T2DStringArray& TableArray, const std::vector<Variant>& Params) const {
  FillTable(
      *this, TableArray, Params,
      [](const std::string& id) {
        return SqlLines{"  Select ",
                        "  pn_number,pn_MaturityDate,pn_value ",
                        " FROM   ",
                        " paper_note  ",
                        "  Where pn_orgin=" + std::to_string(kPaperNoteBillOrigin),
                        "and pn_orginid= " + id,
                        " order By pn_id "};
      },
      [](TQuery& q, const NumberOptions& n, const DateOptions& d) {
        // The select gives number, date, value, but the headers say number, value, date. Fields 2
        // and 1 are therefore swapped here; a change to either order has to be matched in this
        // line.
        return std::vector<std::string>{q.Fields(0).AsString(), Money(n, q.Fields(2)),
                                        Date2Str(d, q.Fields(1).AsDateTime())};
      });
}

}  // namespace quenda
