// Report 13's script: matlist_temp holds the items that pass the item filters, Matbal_TEMP the
// bill lines' quantities per the chosen keys (before the period, in it and up to its end),
// unit_temp the row units (every unit when the balance is split into units); the final SELECT
// gives the quantities in the row's unit. The lines are read once: folded per their keys and
// their two stores before the store rows split them.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "common/variant.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_bal_report.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/unit_split_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// Composes one SQL script from the arguments and runs it at the end through script.Run(); the
// journal lookup is a separate query opened at once. The steps build on each other: matlist_temp
// limits the bill lines and the units, Matbal_TEMP holds quantities in the base measure, and the
// final SELECT divides them by the row unit's Ut_Equal. It works on a copy of the arguments,
// because the grouping and the period dates are adjusted on the way.
void GetMatBalReport(TQuery& qry, Tu_session& session, const TMatBalArgs& in, TReportOpen open) {
  TMatBalArgs a = in;
  TStockFilters& f = a.Filters;
  const TBC_Options& o = session.Options();
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  bool* by = a.By;
  // Units belong to an item, so unit rows need the item key as well; this must come before the
  // first test of by[mbItem].
  if (by[mbUnit]) by[mbItem] = true;
  // A single result has one ungrouped row, so there are no unit rows to spread the balance over.
  const bool split = by[mbUnit] && !a.SingleResult;
  // Has to run before From and To are turned into SQL text, since a chosen period is resolved into
  // those two dates here.
  SessionPeriodToDates(session, f.Period, f.From, f.To);
  const std::string d = SqlDateStr(f.From);
  const std::string n = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  // An empty set text means no store condition; the same holds for classSet below.
  const std::string storeSet = f.Store ? StoreWithSons(session, f.Store) : "";
  const std::string classSet = ClassItemList(session, f.Classes);
  std::string journalDate;
  if (a.FromTransaction > 0) {
    TQuery j(&session.Connection());
    j.SQL().Add("select tran_datetime from transactions_log where trlg_id=" + std::to_string(a.FromTransaction) + " ");
    j.Open();
    // When the transaction is not found the date falls back to zero, so no field is read from an
    // empty result.
    journalDate = SqlDateTimeStr(j.Eof() ? TDateTime(0) : j.FieldByName("tran_datetime").AsDateTime());
  }
  const std::string Q = a.QuantityKind == 1   ? "Bill_detail.Amount"
                        : a.QuantityKind == 2 ? "Bill_detail.Mat_Gift"
                                              : "Bill_detail.Amount+Bill_detail.Mat_Gift";
  // Appended to a column's skip test. With the opening shown apart, opening bills are skipped in
  // the period columns and counted in St_beginAMount.
  const std::string B = a.OpeningApart ? " Or BType_WorkAsBeginBalance='Y' " : "";
  // Applied to the incoming side alone; outgoing quantities are summed as they stand.
  const auto inWrap = [&](const std::string& x) { return GetBillOriginZeroExpr("(" + x + ")", f.IgnorSellRes, 11); };
  const std::string outN = a.Statistics ? "Bill_detail.Statistics_Amount" : "((" + Q + ")/ 1 )";
  // This text and in3 end with ",3)" but lack the opening "round(", which o3 and i3 add further
  // down; used alone they would leave the brackets unbalanced.
  const std::string out3 = outN + ",3)";
  const std::string in3 = a.Statistics ? inWrap("Bill_detail.Statistics_Amount") + " ,3)"
                                       : "((" + inWrap(Q) + " )/ 1 ),3)";
  // These are branches of a CASE on the store row's id, with the source tested first: if both
  // stores of a line were the same, the line would count as outgoing.
  const std::string whenOut = "               WHEN (Bill_detail.Store_From_ID) then ";
  const std::string whenIn = "               WHEN (Bill_detail.Store_TO_ID) then ";
  // True when Matbal_TEMP exposes the store as strid instead of Storage_ID. With items without
  // movement listed per store, unit_temp brings its own Storage_ID and Storage_Name, and a second
  // pair would make the final SELECT's unqualified names ambiguous.
  const bool storeRow = !by[mbStore] || a.ItemsWithoutMovement;
  const bool multi = o.EnabelMultiItemSpecification;
  // The four places follow the enum from mbColor to mbPercent, which is why mbColor + k finds the
  // matching key; specLine, specName and the joins use the same order.
  const bool specOn[4] = {multi && o.ThereISColor, multi && o.ThereISSize, multi && o.ThereISSource,
                          multi && o.ThereISPercent};
  const char* specLine[4] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
  const char* specName[4] = {"Mcolor", "Msize", "MSource", "MPercent"};
  bool bySpec[4];
  // A specification counts as a key when it is both chosen and switched on, so a caller that sets
  // By for a disabled one gets no such column.
  for (int k = 0; k < 4; ++k) bySpec[k] = by[mbColor + k] && specOn[k];

  TReportScript script(qry, open);
  SqlLines& sql = script.SQL();

  // ---- the items ----
  AddMemoryTableHead(sql, "matlist_temp");
  sql.Add("select material_id");
  sql.Add("from material");
  // The join can give an item several rows, so the list is grouped by item at its end; otherwise
  // the primary key added afterwards would fail on duplicates.
  if (!journalDate.empty()) sql.Add("  inner join mat_balancing on (mat_balancing.mat_id=material_id)");
  sql.Add("where material_id>0");
  if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
  if (a.Item) sql.Add("And (material_id = " + std::to_string(a.Item) + ")  ");
  AddAttributeConditions(session, sql, f, false);
  if (!classSet.empty()) sql.Add("And (material_id In " + classSet + ")  ");
  AddItemGroupCondition(session, sql, f.ItemGroup, "material.Material_id");
  AddItemCondition(sql, "material_id", f.Items);
  if (!journalDate.empty()) sql.Add(" AND (mat_balancing.mat_updatedt > " + journalDate + " ) ");
  // GeneralConditions governs the conditions here, on the bill lines and on the stores together; a
  // caller that clears it drops them in the three places.
  if (a.GeneralConditions) fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  if (!journalDate.empty()) sql.Add("group by material_id");
  sql.Add("); ");
  sql.Add("ALTER TABLE  matlist_temp");
  sql.Add("  ADD PRIMARY KEY (material_id);");

  // ---- the lines ----
  // Three steps, each on narrow rows: the lines folded per their keys and two stores, the
  // store rows of those folds per the chosen keys, then the store and bill-type names.
  TLineSums sums;
  // A quantity column: the store case over the folded sums of its two sides ("" counts 0).
  const auto column = [&](const std::string& skipIf, const std::string& out, bool outNegative, const std::string& inn,
                          const std::string& name) {
    // Suppose 5 pieces move from store 1 to store 2. Store 1's row takes the WHEN for the source
    // and gives -5 in a balance column, store 2's row gives +5; without the store key the two add
    // up to 0. skipIf is the test for lines that must not count, and an empty one counts every
    // line.
    sql.Add("     ,round(sum(Case Storage.Storage_ID");
    sql.Add(whenOut + (out.empty() ? "0" : (outNegative ? "-" : "") + sums.Sum(out, skipIf)));
    sql.Add(whenIn + (inn.empty() ? "0" : sums.Sum(inn, skipIf)));
    sql.Add("           end)," + n + ") As " + name);
  };
  // Quantities are rounded to 3 places inside the sums, and the column as a whole to the
  // configured number of decimals.
  const std::string o3 = "round(" + out3, i3 = "round(" + in3;
  AddWorkTableHead(sql, "Matbal_TEMP");
  sql.Add("SELECT Matbal_Lines.*");
  // The names are joined after the grouping is done, on the finished rows, which keeps them out of
  // the folding.
  if (!storeRow) sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("      ,bill_type.BType_IO");
  sql.Add("FROM (SELECT");
  sql.Add("      Bill_detail.process_material_id,");
  sql.Add("      Bill_detail.m_sn");
  sql.Add(storeRow ? "      ,Storage.Storage_ID as strid" : "      ,Storage.Storage_ID");
  sql.Add("      ,Bill_detail.Bill_Type_ID");
  // Despite its name, the text describes the lines to skip: those dated before From. With From on
  // 1 March, a line of 20 February is left out of St_InAmount and St_OutAmount and a line of 1
  // March is counted.
  const std::string inPeriod = "Bill.Movement_Date<" + d + B;
  column(inPeriod, o3, false, "", "St_OutAmount");
  column(inPeriod, "", false, i3, "St_InAmount");
  column(inPeriod, o3, true, i3, "St_Amount");
  // Skips bills that are not opening bills and tests no start date, so opening bills up to the end
  // date count here even when they are older than From.
  if (a.OpeningApart) column("not   BType_WorkAsBeginBalance='Y' ", o3, true, i3, "St_beginAMount");
  // Suppose 100 are brought forward and the period has 30 in and 10 out. Normally St_BAmount is
  // 100, St_Amount 20 and St_AAmount 120; with PeriodOnly the three earlier columns are 0 and
  // St_AAmount is 20. The zero columns are still written because the final SELECT names them.
  if (a.PeriodOnly) {
    for (const char* col : {"St_BOutAmount", "St_BInAmount", "St_BAmount"}) sql.Add("      ,round(0," + n + ") As " + col);
    column(inPeriod, o3, true, i3, "St_AAmount");
  } else {
    // The reverse skip test: lines on or after From are left out, and opening bills too when they
    // are shown apart.
    const std::string before = "Bill.Movement_Date>=" + d + B;
    column(before, o3, false, "", "St_BOutAmount");
    column(before, "", false, i3, "St_BInAmount");
    // The balance brought forward counts the opening bills too.
    column("Bill.Movement_Date>=" + d, o3, true, i3, "St_BAmount");
    // No line is skipped, opening bills included. The upper bound is the end date in the WHERE of
    // the folded lines, so this is the balance at the end of the period.
    column("", o3, true, i3, "St_AAmount");
  }
  column("", "round(Statistics_Amount,3)", true, "round(" + inWrap("Statistics_Amount") + ",3)", "Sat_AAmount");
  // A grouped specification's name and id from the joined specification row.
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) AddMatSpecSelectFieldsToSql(true, session.lang_id(), sql, k);
  if (by[mbMeasure]) {
    sql.Add(",m_length"), sql.Add(",m_width"), sql.Add(",m_height");
    // The count is signed like a quantity, negative for the outgoing side, while the three
    // dimensions are plain keys. Without the key all four columns are 0, so that the result can
    // select them in either case.
    column("", "round(m_count,3)", true, "round(" + inWrap("m_count") + ",3)", "m_count");
  } else {
    for (const char* col : {",0 as m_length", ",0 as m_width", ",0 as m_height", ",0 as m_count"}) sql.Add(col);
  }
  stor.addmatcolres(sql, false, false, false, "Bill_detail");
  // Items without movement also need the branch, because unit_temp may then be matched by it.
  // Where branch is not a key of the result, the final grouping adds the finer rows together
  // again.
  const bool byBranch = by[mbBranch] || a.ItemsWithoutMovement;
  if (byBranch) sql.Add(",Bill_detail.bill_brid");
  if (by[mbExpiry]) sql.Add(",Bill_detail.Expire_Date");
  // The folded lines: the section columns read the line's text of sections, and sections
  // counted as quantities keep each line apart.
  const std::string sections = MatColFieldsText(session);
  // Inside this subquery Bill_detail is the table; outside, the subquery takes the same name as
  // its alias, so the outer SELECT's references to Bill_detail read folded rows, not bill lines.
  sql.Add("FROM (SELECT Bill_detail.process_material_id,Bill_detail.Store_From_ID,Bill_detail.Store_TO_ID,"
          "Bill.Bill_Type_ID");
  sql.Add(by[mbSerial] ? ",Bill_detail.m_sn" : ",'' as m_sn");
  const bool sectionText = o.MatSecAsVariableut || stor.CheckMatSection(false);
  if (sectionText) sql.Add(",Bill_detail.mat_col");
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) sql.Add(std::string(",Bill_detail.") + specLine[k]);
  if (by[mbMeasure]) sql.Add(",Bill_detail.m_length,Bill_detail.m_width,Bill_detail.m_height");
  if (byBranch) sql.Add(",Bill.bill_brid");
  if (by[mbExpiry]) sql.Add(",Bill_detail.Expire_Date");
  if (by[mbUnit]) sql.Add(",Bill_detail.Unit_ID");
  // The column() calls above have to come first: they collect in sums the line sums that their
  // text refers to, and this writes them out. A column added after this point would refer to a sum
  // the subquery does not have.
  for (const std::string& col : sums.Columns()) sql.Add(col);
  for (const char* line : {"FROM", "    Bill_detail",
                           "  INNER JOIN matlist_temp ON (matlist_temp.material_id = bill_detail.process_material_id)",
                           "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)"})
    sql.Add(line);
  // Lets each optional condition below begin with "and", whichever of them are present.
  sql.Add("WHERE true");
  if (a.GeneralConditions) {
    fn.AddBranshBill(&sql);
    fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
    stor.AddBillGeneralConDtions(&sql, true, "bill", false);
    // Leaves out lines whose level is above the user's own.
    sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  }
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddAttributeConditions(session, sql, f, true);
  if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
  AddReservationConditions(session, sql, f);
  if (a.Show == 1) sql.Add("And Bill_detail.is_process='N'");
  if (a.Show == 2) sql.Add("And Bill_detail.is_process='Y'");
  // The join to matlist_temp already limits the lines to these items; the item, class and
  // item-list conditions here repeat that limit on the lines themselves and do not change the
  // outcome.
  if (a.Item) sql.Add("And (process_material_id = " + std::to_string(a.Item) + ")  ");
  if (!classSet.empty()) sql.Add(" And (process_material_id In " + classSet + ") ");
  if (!a.RefText.empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(a.RefText));
  AddCostCentreCondition(session, sql, f.CostCentre);
  // A fresh filter with just the three client fields, so that AddClientConditions acts on nothing
  // else from the report's filters.
  TStockFilters clients;
  clients.Client = f.Client;
  clients.ClientGroup = f.ClientGroup;
  clients.Delegate = f.Delegate;
  AddClientConditions(session, sql, clients);
  // Both bill bounds are inclusive, and 0 leaves that side open.
  if (a.FirstBill > 0) sql.Add("and bill.bill_id>=" + std::to_string(a.FirstBill));
  if (a.LastBill > 0) sql.Add("and bill.bill_id<=" + std::to_string(a.LastBill));
  AddItemCondition(sql, "process_material_id", f.Items);
  // A zero end date sets no upper bound. From is not a condition here, since earlier lines are
  // needed for the balance brought forward; the skip tests separate them.
  if (f.To.Value() != 0) sql.Add(" And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ") ");
  // A false return means that no bill type is allowed. The impossible id then yields an empty
  // report, where leaving out the condition would have counted bills of every type.
  if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add(" and (Bill.Bill_Type_ID in (-1))");
  AddSectionConditions(session, sql, f);
  // Trimmed first, so that a serial number made of blanks sets no condition.
  const std::string sn(TrimView(a.SerialNo));
  if (!sn.empty()) sql.Add(" and  bill_detail.m_sn= " + SqlQuotedStr(sn) + " ");
  if (a.CalcUnit) sql.Add(" and  bill_detail.CalcUt_id= " + std::to_string(a.CalcUnit) + " ");
  const std::pair<double, int> measures[] = {{a.Length, a.LengthOp}, {a.Width, a.WidthOp}, {a.Height, a.HeightOp}};
  const char* measureCols[] = {"m_length", "m_width", "m_height"};
  // A measure of 0 stands for "not asked", so lines cannot be searched for a dimension of exactly
  // 0.
  for (int k = 0; k < 3; ++k)
    if (measures[k].first != 0)
      sql.Add(std::string(" and  bill_detail.") + measureCols[k] + " " + TBc_Functions::GetOPeration(measures[k].second) +
              FloatToStr(measures[k].first) + " ");
  if (!a.LineConditions.empty()) sql.Add(a.LineConditions);
  // Both stores are fixed keys whatever the user chose: the CASE on the store needs them to tell
  // incoming from outgoing. The remaining keys match the optional columns selected above, and a
  // new one has to be added in both lists.
  sql.Add(KeyList("group by ", {{true, "process_material_id,Store_From_ID,Store_TO_ID"},
                               {by[mbSerial], "m_sn"},
                               {!sections.empty(), "mat_col"},
                               {o.MatSecAsVariableut, "Bill_detail.Bill_Detail_ID"},
                               {bySpec[0], "bd_colorid"},
                               {bySpec[1], "bd_sizeid"},
                               {bySpec[2], "bd_Sourceid"},
                               {bySpec[3], "bd_percentid"},
                               {by[mbMeasure], "m_length,m_width,m_height"},
                               {byBranch, "bill_brid"},
                               {by[mbExpiry], "Expire_Date"},
                               {by[mbUnit], "Unit_ID"}}));
  sql.Add(") Bill_detail");
  // The specification rows are joined to the folded lines, after the sums are made, and just for
  // the keys in use.
  for (int k = 0; k < 4; ++k)
    if (bySpec[k])
      AddMatSpecJoinsToSql(true, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", k);
  // Provides the Storage rows that the CASE in column() tests, so a line can be counted once for
  // its source and once for its target.
  AddLineStoresJoin(sql);
  sql.Add("WHERE true");
  if (a.GeneralConditions) fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  // The store filter acts on the store rows, not on the lines: for a transfer from a chosen store
  // to another one, the outgoing side stays and the incoming side is dropped.
  if (!storeSet.empty()) sql.Add("And (Storage.Storage_ID IN " + storeSet + ") ");
  // Without a GROUP BY the sums collapse into one row over all remaining lines.
  if (!a.SingleResult) {
    // The item stays a key even if the user did not choose it, because the final SELECT joins the
    // units by item and divides by that item's Ut_Equal before it adds different items together.
    sql.Add(KeyList("group by ", {{by[mbStore], "storage_id"},
                                     {by[mbExpiry], "Expire_Date"},
                                     {true, "process_material_id" + sections},
                                     {by[mbSerial], "m_sn"},
                                     {byBranch, "bill_brid"},
                                     {bySpec[0], "bd_colorid"},
                                     {bySpec[1], "bd_sizeid"},
                                     {bySpec[2], "bd_Sourceid"},
                                     {bySpec[3], "bd_percentid"},
                                     {by[mbMeasure], "m_length,m_width,m_height"},
                                     {by[mbUnit], "bill_detail.Unit_ID"}}));
  }
  sql.Add(") Matbal_Lines");
  if (!storeRow) sql.Add("  LEFT OUTER JOIN Storage ON (Storage.Storage_ID = Matbal_Lines.Storage_ID)");
  sql.Add("  LEFT OUTER JOIN bill_type ON (bill_type.BType_ID = Matbal_Lines.Bill_Type_ID)");
  sql.Add(") ; ");

  // ---- the units ----
  const bool unitBranch = by[mbBranch] && a.ItemsWithoutMovement, unitStore = by[mbStore] && a.ItemsWithoutMovement;
  // The key columns follow what a row stands for: a unit when the balance is split, otherwise an
  // item in its one row unit, and in addition the branch or store when each item is listed for
  // every one of them.
  AddWorkTableHead(sql, "unit_temp", std::string(split ? "ut_id" : "material_id") + (unitBranch ? ",br_id" : "") +
                                         (unitStore ? ",Storage_ID" : ""));
  sql.Add("select material.material_id,");
  sql.Add(LangName(session, "Material_aname", "Material_ename", "Material_aname"));
  sql.Add(",Material_Code");
  // Statistics quantities show the item's statistics unit, grouped by item or not.
  if (by[mbItem] || a.Statistics) sql.Add(",Material_unit2");
  for (const char* line : {",units.ut_id", ",units.ut_name", ",units.Ut_Equal", ",material.is_pr as Is_Process "})
    sql.Add(line);
  const std::string U = stor.GetBarcodeField("ut_barcode", "", false, false);
  const std::string I = stor.GetBarcodeField("Material_BarCode", "", false, false);
  // The unit's own barcode is preferred; the item's is used when the unit has an empty one.
  sql.Add(",cast(if(" + U + "=''," + I + "," + U + ") as char(499)) as barcode");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add(",material.Material_Class_ID");
  sql.Add(",material.Material_expired_Date");
  if (by[mbSupplier]) {
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "MSupName"));
    sql.Add(",Material_SupId");
  }
  // Both texts are filled by the call below and used later: the join goes into this table's FROM,
  // the captions into the final SELECT's column list. They stay empty without the item key.
  std::string customJoin, customCaptions;
  if (by[mbItem])
    TCustomFields::AddCustomFieldsToQuery(session, sql, customJoin, customCaptions, kItemCard, "", "", true);
  if (split) sql.Add(",ut_order");
  const std::string branchName = "ifnull(" +
                                 SqlFieldExpression(LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "n")) +
                                 "," + SqlQuotedStr(TermText(2929)) + ")";
  if (unitBranch) sql.Add(",br_id"), sql.Add("," + branchName + " as br_name");
  if (unitStore) {
    sql.Add("      ,Storage.Storage_ID");
    sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  }
  sql.Add("from material");
  sql.Add("inner join matlist_temp on (matlist_temp.material_id=material.material_id)");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  if (by[mbSupplier]) sql.Add("  left outer join client on (client.Client_ID=  Material_SupId)");
  if (!customJoin.empty()) sql.Add(customJoin);
  // Tables added by a comma with no join condition pair each item with each branch or store: 3
  // items and 2 stores give 6 rows, so an item that never moved still has a row in both. They
  // stand after the joins, since the ON of a join written after the comma could not refer to the
  // item tables.
  if (unitBranch) sql.Add(",comp_branchs");
  if (unitStore) sql.Add(",storage");
  sql.Add("where ");
  sql.Add(" material.Material_id>0");
  // A split needs the units of the item together, so the unit condition applies to unsplit rows
  // alone.
  if (!split) AddUnitCondition(sql, f.Unit);
  // Items without movement are listed in the chosen store (and its sub-stores) only.
  if (unitStore && !storeSet.empty()) sql.Add("And (Storage.Storage_ID IN " + storeSet + ") ");
  sql.Add(") ; ");

  // ---- the result ----
  if (split)
    AddWorkTableHead(sql, "MatUnits_Temp");
  else
    script.ResultHead();
  // With a split, this SELECT fills MatUnits_Temp and the actual result is read further down;
  // without one, it is the result itself.
  sql.Add("select  ");
  // An item without movement has no Matbal_TEMP row, so its id is taken from unit_temp.
  sql.Add(by[mbItem] ? "ifnull(process_material_id,material_id) as process_material_id" : "0 as process_material_id");
  sql.Add(",material_id");
  sql.Add(by[mbSerial] ? ",m_sn" : ",'' as m_sn");
  if (by[mbStore]) sql.Add(",Storage_ID"), sql.Add(",Storage_Name");
  sql.Add(",BType_Name");
  sql.Add(",BType_IO");
  // Ut_Equal is the size of the row's unit in base units: 30 pieces shown in a box of 12 give 2.5.
  // Each row is converted and rounded before the sum.
  for (const char* col : {"St_OutAmount", "St_InAmount", "St_Amount", "St_BOutAmount", "St_BInAmount", "St_BAmount"})
    sql.Add(std::string(",sum(round(") + col + " / Ut_Equal ," + n + ")) as " + col);
  // For a split the balance is left unrounded and named temp_St_AAmount, because the split works
  // on it and supplies the final St_AAmount itself.
  sql.Add(split ? ",sum(St_AAmount / Ut_Equal)  as temp_St_AAmount"
                : ",sum(round(St_AAmount / Ut_Equal ," + n + "))  as St_AAmount");
  sql.Add(",sum(round(Sat_AAmount  / Ut_Equal," + n + "))  as Sat_AAmount ");
  if (a.OpeningApart) sql.Add(",sum(round(St_beginAMount  / Ut_Equal," + n + "))  as St_beginAMount ");
  sql.Add(",Is_Process");
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) sql.Add(std::string(",") + specName[k] + "," + specName[k] + "id");
  for (int i = 1; i <= 6; ++i) sql.Add(",Mat_Col" + std::to_string(i));
  sql.Add(a.Statistics ? ",Material_unit2 as Ut_Name" : ",Ut_Name");
  for (const char* col : {",Ut_Equal", ",ut_id", ",Material_Code", ",barcode"}) sql.Add(col);
  if (by[mbItem]) sql.Add(",Material_unit2");
  sql.Add(",Material_aname");
  if (!customCaptions.empty()) sql.Add("," + customCaptions);
  for (const char* col : {",m_length", ",m_width", ",m_height", ",m_count", ",Material_Class_Name", ",Material_Class_ID"})
    sql.Add(col);
  if (by[mbExpiry]) sql.Add(",Expire_Date"), sql.Add(",Material_expired_Date");
  if (by[mbSupplier]) sql.Add(",MSupName"), sql.Add(",Material_SupId");
  if (split) sql.Add(",ut_order");
  // The name comes from unit_temp's rows when they carry branches, else from the joined branch;
  // lines of no listed branch show term 2929 either way.
  if (by[mbBranch]) sql.Add(unitBranch ? ",br_name" : "," + branchName + " as br_name"), sql.Add(",br_id");
  sql.Add("from unit_temp");
  // The outer join is what keeps items without movement: their quantity columns come out null.
  sql.Add(std::string(a.ItemsWithoutMovement ? "left outer join " : "inner join ") +
          "  Matbal_TEMP on (Matbal_TEMP.process_material_id=unit_temp.material_id )");
  // This and the store test continue the ON clause, so they must follow the join directly. As
  // WHERE conditions they would discard the null rows the outer join is there to keep.
  if (unitBranch) sql.Add("and  (Matbal_TEMP.bill_brid=unit_temp.br_id)");
  if (unitStore) sql.Add("and  (Matbal_TEMP.strid=unit_temp.Storage_ID)");
  // Used when unit_temp has no branches of its own; the outer join keeps rows whose branch is not
  // listed.
  if (by[mbBranch] && !unitBranch) sql.Add("left outer join  comp_branchs on (Matbal_TEMP.bill_brid=comp_branchs.br_id)");
  // The result's keys. The unit split carries a balance over the units of one key but the unit
  // only, so that one colour's (or size's...) units never lend to another's.
  std::vector<std::pair<bool, std::string>> keys = {{by[mbStore], "storage_id"},
                                                    {by[mbExpiry], "if(Material_expired_Date='Y',Expire_Date,0) "},
                                                    {by[mbItem], "material_id" + sections},
                                                    {by[mbSerial], "m_sn"},
                                                    {by[mbBranch], "br_id"},
                                                    {bySpec[0], "Mcolorid"},
                                                    {bySpec[1], "Msizeid"},
                                                    {bySpec[2], "MSourceid"},
                                                    {bySpec[3], "MPercentid"},
                                                    {by[mbMeasure], "m_length,m_width,m_height"},
                                                    {by[mbUnit], "ut_id"},
                                                    {by[mbClass], "Material_Class_ID"},
                                                    {by[mbSupplier], "Material_SupId"}};
  // Chosen items come first in the order given by ChosenItemsOrder, then the item code and the
  // chosen keys. The unit order is last, so that the units of one key follow one another.
  const std::string order = KeyList("ORDER BY ", {{!f.Items.empty(), ChosenItemsOrder("material_id", f.Items)},
                                                  {true, " Material_Code"},
                                                  {by[mbStore], "Storage_ID"},
                                                  {by[mbBranch], "br_id"},
                                                  {bySpec[0], "Mcolor"},
                                                  {bySpec[1], "Msize"},
                                                  {bySpec[2], "MSource"},
                                                  {bySpec[3], "MPercent"},
                                                  {by[mbClass], "Material_Class_ID"},
                                                  {by[mbSupplier], "Material_SupId"},
                                                  {by[mbMeasure], "m_length,m_width,m_height"},
                                                  {by[mbExpiry], "Expire_Date"},
                                                  {split, "ut_order desc"}});
  // A single result is one row, so grouping, hiding and ordering do not apply to it.
  if (!a.SingleResult) {
    sql.Add(KeyList("group by ", keys));
    // With a split, hiding has to wait until each unit's quantity is known. Here an item without
    // movement has a null balance, which fails either comparison, so both options remove it.
    if (!split && (a.HideZero || a.HideNegative)) {
      sql.Add("having true ");
      if (a.HideZero) sql.Add("and St_AAmount<>0 ");
      if (a.HideNegative) sql.Add("and St_AAmount>=0 ");
    }
    sql.Add(order);
  }
  if (split) {
    sql.Add(");");
    // The unit is recognised by the exact text "ut_id", so the entry in keys and this test must
    // change together. Removing it leaves the key within which a balance is divided among the
    // units.
    std::erase_if(keys, [](const auto& key) { return key.second == "ut_id"; });
    AddWorkTableHead(sql, "MatUnits_Temp2");
    AddUnitSplitSelect(session, sql, "MatUnits_Temp", "temp_St_AAmount", KeyList("", keys));
    sql.Add(");");
    script.ResultHead();
    // St_AAmount is calculated from the split columns at this point, and the other columns pass
    // through from MatUnits_Temp2.
    sql.Add("select " + UnitSplitQuantity() + " as St_AAmount, MatUnits_Temp2.*");
    sql.Add("from MatUnits_Temp2");
    sql.Add("where (1=1)  ");
    // Null counts as 0 here, unlike in the unsplit HAVING: hiding zeros removes such a row, hiding
    // negatives alone keeps it.
    if (a.HideZero) sql.Add("and (ifnull(" + UnitSplitQuantity() + ",0)!=0) ");
    if (a.HideNegative) sql.Add("and (ifnull(" + UnitSplitQuantity() + ",0)>=0) ");
    // The split rows come in the order the balance rows were filled in.
    sql.Add(order);
    // The script's own tables are registered for dropping once the result has been read; unit_temp
    // is not among them and stays on the connection.
    script.DropAfter("MatUnits_Temp");
    script.DropAfter("MatUnits_Temp2");
  }
  script.ResultTail();
  script.DropAfter("Matbal_TEMP");
  script.DropAfter("matlist_temp");
  // Executes what was collected above; until here the tables exist as script text alone.
  script.Run();
}

}  // namespace quenda
