// Report 709: items side by side over consecutive periods. One sample list drives both the
// column header and the SQL, so that each sample is exactly one column and one expression.
#include <boost/json.hpp>

#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/item_fields_sql.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/item_activity_sql_p.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace detail_mat_compare {

// Ties a grid column to its SQL expression. FldName is the link: the query uses it as the alias
// and the header as the column's datafield, so a name has to be unique within one list.
struct TMatCompareSample {
  std::string ColCaption, ColCaption2;
  TDateTime fromDate, toDate;  // 0: no bound
  std::string FldName;
  int StorStat = 0;  // 0 net movement of the store, 1 input, 2 output
  int SampleGroup = 0;
  // GetJustRes is tested first when the expression is built, so it wins if both are set. With both
  // false, bills of every origin count.
  bool GetJustRes = false, ExcludeRes = false;
};
using TMatCompareSampleArr = std::vector<TMatCompareSample>;

// One constant serves both the "=" and the "!=" test, so that the reservation columns and the
// plain ones split on the same value.
constexpr int kCompareReservationOrigin = 11;

// The measure decides the shape of the list. For 0 to 2 it is an opening balance plus three
// columns per period, or five with separateRes; otherwise it is one column per period plus a
// closing sum. Two periods thus give 7, 11 or 3 samples. The order of the list is the order of the
// columns in both the header and the query.
TMatCompareSampleArr BuildMatCompareSamples(Tu_session& session, int unit, TDateTime from, TDateTime to, int length,
                                            int compareBy, bool separateRes, int colSortType) {
  TPeriodsArr periods;
  GetPeriod(DateOptionsOf(session.Options()), from, to, periods, static_cast<TRepeatDateType>(unit), length,
            colSortType == 1);
  TMatCompareSampleArr list;
  if (compareBy >= 0 && compareBy <= 2) {
    // The opening balance has no lower bound and ends one day before the first listed period, so a
    // period starting on 10 March gives 9 March. StorStat stays 0, which makes the column the net
    // of everything up to that day.
    TMatCompareSample old{.ColCaption = TermText(1689), .toDate = TDateTime(periods.front().FrmDate.Value() - 1),
                          .FldName = "OldBal", .SampleGroup = -1};
    list.push_back(old);
    for (size_t i = 0; i < periods.size(); ++i) {
      const TPeriods& p = periods[i];
      const std::string base = "AccPeriod" + std::to_string(i);
      // With `whole` the lower bound is left at zero, so the column runs from the first movement
      // to the period's end and shows a balance instead of the period's own movement. The suffix
      // keeps the names of one period apart, as in AccPeriod0in and AccPeriod0out.
      const auto add = [&](const char* suffix, int term, int stat, bool justRes, bool excludeRes, bool whole) {
        list.push_back({.ColCaption = p.Cap, .ColCaption2 = TermText(term), .fromDate = whole ? TDateTime() : p.FrmDate,
                        .toDate = p.ToDate, .FldName = base + suffix, .StorStat = stat,
                        .SampleGroup = static_cast<int>(i), .GetJustRes = justRes, .ExcludeRes = excludeRes});
      };
      if (separateRes) add("inres", 3903, 1, true, false, false);
      // separateRes is passed on as excludeRes: once reservations have their own column, they must
      // leave this one or they would show twice in the row. Without it, this column holds the
      // entire input.
      add("in", 1468, 1, false, separateRes, false);
      if (separateRes) add("outres", 1522, 2, true, false, false);
      add("out", 1467, 2, false, separateRes, false);
      // Closing balance of the period. For the first listed period it equals OldBal plus the
      // inputs minus the outputs, the reservation columns included when they are shown: 20 + 8 - 5
      // gives 23.
      add("All", 82, 0, false, false, true);
    }
    return list;
  }
  // The count measures need no store direction or origin, so only dates, caption and name are set
  // and the second caption stays empty.
  for (size_t i = 0; i < periods.size(); ++i)
    list.push_back({.ColCaption = periods[i].Cap, .fromDate = periods[i].FrmDate, .toDate = periods[i].ToDate,
                    .FldName = "AccPeriod" + std::to_string(i)});
  // The sum column is bounded by the dates passed in, not by adding up the period columns.
  list.push_back({.ColCaption = TermText(1130), .fromDate = from, .toDate = to, .FldName = "AllSum", .SampleGroup = -1});
  return list;
}

std::string CompareDate(TDateTime d) { return SqlDateStr(d); }

// Puts the sample's dates and direction inside the sum instead of the WHERE clause. That lets
// columns with different date ranges, such as OldBal and a single period, come from one pass over
// the same lines. The caller must pass a compareBy from 0 to 2.
std::string QuantitySampleExpr(const TMatCompareSample& s, int compareBy) {
  std::vector<std::string> c;
  // A zero date adds no condition, which is how the balance columns reach back without a start.
  if (s.fromDate.Value() != 0) c.push_back(" ( Bill.Movement_Date >=  " + CompareDate(s.fromDate) + ")");
  if (s.toDate.Value() != 0) c.push_back(" ( Bill.Movement_Date <=" + CompareDate(s.toDate) + ")");
  // A line belongs to the output if it leaves the store on an ordinary bill or enters it on a
  // return bill. The input test below is the mirror image.
  if (s.StorStat == 2)
    c.push_back(" (((Store_From_ID = Storage_ID) and (WorkasResturn='N'))  or ((Store_To_ID = Storage_ID) and "
                "(WorkasResturn='Y')))");
  if (s.StorStat == 1)
    c.push_back(" (((Store_To_ID = Storage_ID) and (WorkasResturn='N'))  or (( Store_From_ID= Storage_ID) and "
                "(WorkasResturn='Y')))");
  std::string cond;
  // Only the second and later pieces get an "and" before them, so any piece may be the first.
  for (const std::string& piece : c) cond += (cond.empty() ? "" : " and ") + piece;
  const std::string origin = std::to_string(kCompareReservationOrigin);
  // An origin condition alone still needs a first piece to follow.
  if (s.GetJustRes) cond += (cond.empty() ? " 1=1" : "") + std::string(" and Bill_Orgin=") + origin;
  else if (s.ExcludeRes) cond += (cond.empty() ? " 1=1" : "") + std::string(" and Bill_Orgin!=") + origin;
  // Indexed by compareBy: amount with gifts, amount alone, gifts alone. Dividing by Ut_Equal turns
  // the stored quantity into the chosen unit, so 24 with a Ut_Equal of 12 shows as 2.
  static const char* kBase[] = {"(Amount+Mat_Gift) / Ut_Equal", "(Amount) / Ut_Equal", "(Mat_Gift) / Ut_Equal"};
  // For an input or output column a return counts negatively, so 10 going out and 3 coming back on
  // a return give an output of 7. A net column takes its sign from the store side alone, +1 for
  // entering and -1 for leaving, and needs no test for returns.
  const std::string q = std::string(kBase[compareBy]) +
                        (s.StorStat != 0 ? "* (if(WorkasResturn='Y',-1,1)) "
                                         : "* (if(Store_to_ID = Storage_ID,1,0)+if(Store_From_ID = Storage_ID,-1,0) )");
  // The leading comma continues the select list, so a fixed column must already stand before the
  // first sample.
  return "," + (cond.empty() ? "sum(" + q + ")" : "sum(if(" + cond + "," + q + ",0))") + " as " + s.FldName;
}

// Header and query both come through here, so the same settings reach the builder in the same
// order. The dates are separate parameters because the query first resolves the chosen period.
TMatCompareSampleArr SamplesOf(Tu_session& session, const TMatCompareArgs& a, TDateTime from, TDateTime to) {
  return BuildMatCompareSamples(session, a.PeriodUnit, from, to, a.PeriodLength, a.CompareBy, a.SeparateRes,
                                a.ColSortType);
}

TMatCompareArgs ReadMatCompareArgs(const TReportParams& p) {
  TMatCompareArgs a;
  // These names must match the controls that the form function below creates.
  a.Filters = ReadStockFilters(p, {.Item = "Fram_Mat", .ItemMulti = "F_muti", .Store = "Fram_Store", .CustomCategory = ""});
  a.PayType = p.Int("Cb_BillPayType");
  a.PeriodUnit = p.Int("cboEvery", 1);
  a.PeriodLength = p.Int("edtEvery", 1);
  a.CompareBy = p.Int("Cb_CompareBy");
  a.SeparateRes = p.Bool("Ch_SeparateRes");
  a.ColSortType = p.Int("cb_ColSortType");
  return a;
}

}  // namespace detail_mat_compare

// The control names set here are the keys by which ReadMatCompareArgs finds the values again;
// renaming one means changing both places.
void GetMatCompareReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TBC_Options& o = session.Options();
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = o.AccFileStartDate, .withCheck = false});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = Today(), .withCheck = false});
  f.Period("frm_period", 5);
  f.Group("RzPanel_grouprep_accbal5", 0, 5);
  f.Int({.name = "edtEvery", .captionText = TermText(514) + " " + TermText(2186), .def = 1});
  // The unit's own items preselect months (the combo selects by position otherwise).
  f.Combo({.name = "cboEvery", .items = FillPeriodUnitComboItems(session), .selected = ""});
  // Closes the inner panel; the next call closes GroupBox1, which was opened before it.
  f.EndGroup();
  f.EndGroup();
  f.Frame({.name = "Fram_Mat", .caption = 52, .level = 10, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 10, .tag = 96, .multi = true});
  f.Frame({.name = "Fram_Store", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  f.Frame({.name = "F_Client", .caption = 134, .level = 1, .tag = 9, .defaultId = 0});
  TStockFilterForm::Branch(f, 20);
  // The item values are the CompareBy codes: 0 to 2 select quantities, 3 to 5 counts. The sample
  // builder and the query both branch on these ranges.
  f.Combo({.name = "Cb_CompareBy", .caption = 2085,
           .items = TermItems({{5050, 0}, {128, 1}, {3010, 2}, {1458, 3}, {3900, 4}, {4951, 5}}, 0)});
  TStockFilterForm::Unit(f, 20);
  AddMovementOptionControls(f);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_muti", .caption = 52, .level = 20, .tag = 16});
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  TStockFilterForm::Sections(f, "Tab_MatSction", 603);
  TStockFilterForm::Attributes(f);
  f.Category("Tab_Package", 510);
  TStockFilterForm::Reservations(f);
  // Starts unticked, which leaves reservations inside the ordinary input and output columns.
  f.Check({.name = "Ch_SeparateRes", .caption = 2076, .visible = o.UseResSotck, .def = false});
  TStockFilterForm::CustomFields(f);
  f.Group("Pnl_ColSortType", 0, 4);
  f.Combo({.name = "cb_ColSortType", .caption = 202, .items = FillColSortTypeComboItems(session)});
  f.EndGroup();
}

void GetMatCompareReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using namespace detail_mat_compare;
  const TReportParams p(session, json);
  const TMatCompareArgs a = ReadMatCompareArgs(p);
  AddRefColumns(dest, {"Material_id"});
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"Ut_Name", 501, 1, false, 100, TColFilter::None},
  });
  // The dates as sent: the header matches the data when they hold the chosen period's bounds.
  for (const TMatCompareSample& s : SamplesOf(session, a, a.Filters.From, a.Filters.To))
    AddReportColumn(dest, {.datafield = s.FldName.c_str(), .caption = 0, .type = 3, .level = 5, .dynamic = true},
                    s.ColCaption + " " + s.ColCaption2);
}

void DoMatCompareReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  GetMatCompareReport(run.Qry, run.Session, detail_mat_compare::ReadMatCompareArgs(p),
                      OpenWithFill(run, HeaderFill(run, &GetMatCompareReportColumnHeader)));
}

void GetMatCompareReport(TQuery& qry, Tu_session& session, const TMatCompareArgs& a, TReportOpen open) {
  using namespace detail_mat_compare;
  // The arguments are const, so the period is resolved on a copy. This has to happen before the
  // samples are built, because they carry the final dates.
  TStockFilters f = a.Filters;
  ApplyPeriod(session, f);
  const TMatCompareSampleArr samples = SamplesOf(session, a, f.From, f.To);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("       Select");
  sql.Add("       material.Material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",material.Material_code");
  sql.Add(",units.ut_name");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Mat_Class"));
  AddMaterialSpecFieldsToSql(session, sql, false);
  for (const TMatCompareSample& s : samples) {
    // The same range test as in the sample builder; the two must agree, since the samples of the
    // other measures are not meant for QuantitySampleExpr.
    if (a.CompareBy >= 0 && a.CompareBy <= 2) {
      sql.Add(QuantitySampleExpr(s, a.CompareBy));
    } else if (a.CompareBy >= 3 && a.CompareBy <= 5) {
      // Counts joined lines, not bills: a bill with three lines of one item adds 3. Both bounds
      // are written without a zero test.
      sql.Add("  ,Sum( if (( (Bill.Movement_Date >= " + CompareDate(s.fromDate) + ") and (Bill.Movement_Date <= " +
              CompareDate(s.toDate) + "))");
      sql.Add(a.CompareBy == 3   ? "              , 1 "
              : a.CompareBy == 4 ? "              , if((bill_type.BType_IO = 1 ) ,1 ,0) "
                                 : "              , if((bill_type.BType_IO = -1) ,1 ,0) ");
      sql.Add("              , 0 ");
      sql.Add("            )  ");
      sql.Add("      ) as " + s.FldName);
    } else {
      // An unknown measure keeps its columns, empty.
      sql.Add(",null as " + s.FldName);
    }
  }
  AddMovedLineSources(sql);
  sql.Add("    INNER JOIN material ON (bill_detail.process_material_id = material.Material_id)");
  sql.Add("    INNER JOIN `material_class` ON (material.`Material_Class_ID`=material_class.`Material_Class_ID`)");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("WHERE");
  AddLineStoreJoinCondition(sql);
  AddUnitCondition(sql, f.Unit);
  AddMatCardConditions(session, sql, f);
  // The date filter stays off here because each sample holds its own dates. A lower bound in the
  // WHERE clause would remove the earlier movements that OldBal and the balance columns add up.
  AddMovedLineConditions(session, sql, f, {.PayType = a.PayType, .WithDates = false, .EmptyBillTypesNoBill = false});
  sql.Add(" Group by process_material_id");
  // Items picked by the user come in the order chosen; the item code sorts the rest, or everything
  // when no item was picked.
  const std::string chosen = ChosenItemsOrder("material_id", f.Items);
  sql.Add("Order By " + (chosen.empty() ? "" : chosen + ",") + "Material_Code");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
