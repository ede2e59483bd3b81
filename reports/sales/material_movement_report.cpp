// Report 14's unit. Three work tables: the movements of each line per store (grouped, so that a
// move between two stores gives a row for each), the item data, and the movements with item data
// numbered in card order (LineSeq). The final SELECT computes the group changes, the group
// numbers and the running balances with window functions over that numbering, partitioned by the
// movement group's key.
#include "reports/sales/material_movement_report.h"

#include <boost/json.hpp>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "bills/model/bill.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/rep_dataset.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/stock_filters.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/sales/sales_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_material_movement {

// The form, the column header and statement 1 all pass this same card number for the bill line's
// custom fields. Change it in one place only, so that the fields offered, shown and selected stay
// the same set.
constexpr int kBillLineCard = 7;
// Unit choices from this value up are not unit numbers but item sections: the part above the base
// is the section's index, so 1000003 means section 3.
constexpr int kSectionUnitBase = 1000000;

// One part of the movement group's key: how statement 1 groups by it and its column afterwards.
struct KeyPart {
  // Must be an expression that statement 1 can resolve among its joined tables.
  std::string group;
  // The name under which statement 1 leaves the value in MatMM_TEMP; the ordering of statement 3
  // and the window partitions use it, as the joined tables are gone by then.
  std::string column;
};

// Returns the parts that, besides the item, split stock into separate balances under the session's
// options. The same list feeds the GROUP BY, the card order and the window partitions, so a part
// added here reaches all three, provided that statement 1 also selects its column. With no option
// set the list is empty and the item alone forms the group.
std::vector<KeyPart> MovementKeys(Tu_session& session) {
  const TBC_Options& o = session.Options();
  std::vector<KeyPart> keys;
  if (StorFunctions(session).CheckMatSection(false))
    for (int k = 1; k <= 6; ++k) keys.push_back({"mat_col" + std::to_string(k), "Mat_Col" + std::to_string(k)});
  if (o.SeperateMatCostForStor) keys.push_back({"Storage_ID", "Storage_ID"});
  // Lines carry specification ids (and statement 1 selects them) only with multi-item
  // specifications; without them every line of an item has the same specification.
  if (o.SepeatecostBySpecifications && o.EnabelMultiItemSpecification) {
    if (o.ThereISColor) keys.push_back({"Mcolorid", "Mcolorid"});
    if (o.ThereISSize) keys.push_back({"Msizeid", "Msizeid"});
    if (o.ThereISSource) keys.push_back({"MSourceid", "MSourceid"});
    if (o.ThereISPercent) keys.push_back({"MPercentid", "MPercentid"});
  }
  // The line's own cost centre; a bare "cc_id" would group by the bill's.
  if (o.SepeatecostByCC) keys.push_back({"if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)", "cc_id"});
  if (o.SepeatecostByBr) keys.push_back({"bill.bill_brid", "bill_brid"});
  return keys;
}

// Each entry brings its own leading comma, so the result can be appended straight after the item
// column and is an empty text when there are no keys. With the keys Storage_ID and cc_id, no
// grouping and the prefix "MatMM_TEMP." it gives ",MatMM_TEMP.Storage_ID,MatMM_TEMP.cc_id". The
// prefix is ignored when grouping, because the group expressions name their tables themselves.
std::string KeyList(const std::vector<KeyPart>& keys, bool grouping, const std::string& prefix = "") {
  std::string list;
  for (const KeyPart& k : keys) list += "," + (grouping ? k.group : prefix + k.column);
  return list;
}

// An opening-balance row keeps only the item fields, the quantities and the group number.
void FixLastBalPro(TRepDataSet& q, int rowsBefore, boost::json::object& json, TJsonHelper*, const TRepJsonEnv&) {
  const int pre = RepFieldIndex(q, "IsPreBalance");
  // A result without the flag column, or a row of the period itself, passes through unchanged.
  if (pre < 0 || q.Text(pre) != "1") return;
  boost::json::array* data = json.contains("DATA") ? json["DATA"].if_array() : nullptr;
  if (!data || data->size() != static_cast<size_t>(rowsBefore) + 1) return;  // rows not written
  // The row is built anew rather than trimmed: an opening row is many lines merged into one, so
  // its bill, client, date and prices would be those of some single line and mean nothing for the
  // sum.
  boost::json::object row;
  for (const char* f : {"Material_aname", "Material_Code", "barcode", "Material_Class_Name"}) {
    const int i = RepFieldIndex(q, f);
    row[f] = i < 0 ? "" : std::string(q.Text(i));
  }
  // Unlike the fields above, an attribute missing from the result is left out of the row instead
  // of being written as an empty text.
  for (const char* f : {"Mcolor", "Msize", "MSource", "MPercent"})
    if (const int i = RepFieldIndex(q, f); i >= 0) row[f] = std::string(q.Text(i));
  for (const char* f : {"InAmount", "OutAmount", "balance", "changedid"}) {
    const int i = RepFieldIndex(q, f);
    // A missing or null quantity becomes 0.0, so these fields stay numbers in the JSON.
    row[f] = i < 0 || q.IsNull(i) ? 0.0 : std::strtod(std::string(q.Text(i)).c_str(), nullptr);
  }
  row["Acc_Notes"] = TermText(1689);
  data->back() = std::move(row);
}

// Finds the section by its position in the section query, counting from 1, not by an id. An index
// beyond the last row gives an empty name. It uses a query of its own, so the caller's report
// query is not disturbed.
std::string SectionName(Tu_session& session, int index) {
  TQuery q(&session.Connection());
  StorFunctions(session).GetMatSection(q);
  int i = 0;
  for (q.First(); !q.Eof(); q.Next())
    if (++i == index) return q.FieldByName("Sec_Name").AsString();
  return "";
}

// The form and the parameter reader both take their control names from here; a name changed in
// only one of them would make the reader miss what the user entered.
TStockFilterNames MovementNames() {
  TStockFilterNames n;
  n.ItemMulti = "F_MultiSelect1";
  n.PeriodDefault = 0;
  n.CustomCategory = "TabCustomFieldsBillDet";
  return n;
}

}  // namespace detail_material_movement

// The control names are the contract with DoMaterialMovementReport, which reads the values back by
// the same texts. Renaming a control here without changing the reader leaves that filter at its
// default.
void GetMaterialMovementReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  const TStockFilterNames n = detail_material_movement::MovementNames();
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96});
  f.Frame({.name = "F_Storage", .caption = 185, .level = 100, .tag = 8});
  f.Frame({.name = "F_Client", .caption = 134, .level = 20, .tag = 9, .multi = true});
  TStockFilterForm::Branch(f, 20);
  f.Frame({.name = "frm_Sn", .caption = 248, .level = 100, .tag = 128});
  f.Category("PageAdvanced", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 204);
  f.MultiFrame({.name = "F_MultiClient", .caption = 134, .level = 100, .tag = 5});
  TStockFilterForm::Sections(f, "PageItemsSection", 503);
  f.Category("PageOtherOpts", 143);
  TStockFilterForm::CostCentre(f);
  f.Frame({.name = "Fram_ClientGroup", .caption = 20, .level = 100, .tag = 33});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .level = 100, .defaultId = 0});
  f.Text({.name = "edt_rid", .caption = 107});
  f.Text({.name = "edt_ref", .caption = 354, .visible = o.MatBalInOrders});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "Frame_Del", .caption = 190, .level = 100, .tag = 37});
  // Unticked: no expiry filter until the user asks for one.
  json.AddType_Date("Frm_ExpDate", TermText(3179), true, false, Now(), "", true, 100);
  f.Group("GroupBox3", 0, 3);
  // Zero leaves a price bound open: the report adds a condition only for a bound above zero, so
  // either end can be used alone.
  f.Float({.name = "edt_frmVal", .caption = 179, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 180, .def = 0.0});
  f.EndGroup();
  TStockFilterForm::Attributes(f, "PageItemsSpecSearch");
  f.Category("PageItemsMeasurmentsSearch", 504);
  const bool measures = o.ISThereMeasurementUnit;
  f.Frame({.name = "frm_calcUt", .caption = 504, .visible = measures, .tag = 106});
  // One operator and one value per dimension. The value starts at 0, for which the report adds no
  // condition, so an operator chosen alone filters nothing.
  const auto measure = [&](const char* group, const char* op, int caption, const char* edit) {
    f.Group(group, 0, 2, measures);
    f.Combo({.name = op, .caption = caption, .items = FillCompareOperatorComboItems()});
    f.Float({.name = edit, .def = 0.0});
    f.EndGroup();
  };
  measure("RzPanel19", "cb_lenoperation", 506, "edt_Length");
  measure("RzPanel20", "cb_widthoperation", 508, "edt_Width");
  measure("RzPanel24", "cb_Heighoperation", 509, "edt_Height");
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  f.Category("PageAdvancedOptions", 189);
  f.Combo({.name = "Cb_GiftMat", .caption = 22,
           .items = TermItems({{521, mgAll}, {502, mgQuantityOnly}, {3497, mgGiftOnly}}, mgAll)});
  f.Combo({.name = "CB_Ut", .caption = 501, .level = 30,
           .items = FillUnitsComboItems(session, 50000, o.MatSecAsVariableut), .selected = ""});
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  // Offers modes 0 (note contains the text) and 1 (note does not contain it). The report also
  // understands mode 2, an exact match, for callers that fill the arguments themselves.
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}}, 0)});
  f.Text({.name = "ENote"});
  f.EndGroup();
  f.Check({.name = "Ch_showPastBal", .caption = 1334, .def = false});
  f.Check({.name = "Ch_MatCostPR", .caption = 518, .def = true});
  f.Check({.name = "ch_ShowNonStorMoves", .caption = 517, .def = false});
  f.Check({.name = "CH_StatisticsUT", .caption = 516, .def = false});
  // This control and FrmBillID below are not visible, yet the report reads both, so a request can
  // still set them.
  f.Check({.name = "ch_groupbysn", .caption = 1823, .visible = false, .def = false});
  f.Int({.name = "FrmBillID", .caption = 1735, .visible = false, .def = 0});
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  f.Category("PageOther", 3526);
  TStockFilterForm::Period(f, n, 5);
  f.Category("TabCustomFieldsBillDet", TermText(449) + " - " + TermText(194));
  f.CustomFields(detail_material_movement::kBillLineCard, "BillDetails");
}

// The field names here must match the column names of the final SELECT. Columns that depend on an
// option take it as their visibility flag, so the list keeps the same shape in every session.
void GetMaterialMovementReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  using F = TColFilter;
  const TBC_Options& o = session.Options();
  AddRefColumns(dest, {"process_material_id", "Is_Process", "Bill_id", "Bill_Detail_ID", "con_id", "changedid"});
  AddReportColumns(dest, {
      {"bill_tid", 176, 1, true, 5},
      {"BType_Name", 178, 1, true, 5},
      {"r_id", 107, 1, false},
      {"Movement_Date", 352, 4, true, 5},
      {"br_name", 61, 1, false},
      {"tobr_name", 355, 1, false, 100, F::Untyped, ShowBranches(session)},
      {"Material_aname", 52, 1, true, 5},
      {"Material_Code", 243, 1, false},
      {"barcode", 275, 1, false},
      {"Material_Class_Name", 53, 1, false},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"m_length", 506, 1, false},
      {"m_width", 508, 1, false},
      {"m_height", 509, 1, false},
      {"m_count", 278, 1, false},
  });
  AddCustomFieldColumns(session, dest, detail_material_movement::kBillLineCard, "center", true, false, nullptr, false);
  AddSectionColumns(session, dest, {"", 0, 1, false});
  // The value of the balance is shown when the cost price index is 12, or when continuous
  // inventory costing is on and the bill type check returns false. The query computes AllPrice in
  // either case; only the column's visibility depends on this.
  const bool costShown = o.BillcostPrIndex == 12 ||
                         (o.UseContinousInvCost && !TDc_bill::CheckIfAllTTypeUseActualMedBuyPriceCost(session));
  AddReportColumns(dest, {
      {"m_sn", 248, 1, false},
      {"Expire_Date", 3179, 4, false},
      {"RefId", 354, 1, false, 100, F::Textbox, o.MatBalInOrders},
      {"CC_Name", 43, 1, false},
      {"Client_Name", 220, 1, false},
      {"Storage_Name", 185, 1, false},
      {"Ut_Name", 501, 1, false},
      {"Acc_Notes", 105, 1, false},
      {"Bill_Note", 4278, 1, false},
      {"bd_sellprice", 395, 3, false, 100, F::Textbox, o.SetSnPriceFromBuyBills},
      {"Amount", 128, 3, false, 100, F::Untyped, true, ftAmount},
      {"Gift", 3010, 3, false, 100, F::Untyped, true, ftAmount},
      {"InAmount", 3220, 3, true, 100, F::Untyped, true, ftAmount},
      {"OutAmount", 525, 3, true, 100, F::Untyped, true, ftAmount},
      {"balance", 82, 3, true, 5, F::Textbox, true, ftAmount},
      {"InPrice", 2706, 3, true},
      {"OutPrice", 528, 3, true},
      {"Price", 127, 3, true},
      {"AllPrice", 529, 3, true, 5, F::Textbox, costShown},
  });
}

// Turns the request into arguments, prepares the totals and the row hook, and hands both to
// GetMaterialMovementReport, which does the querying. Keeping the request out of that function
// lets other code run the report with arguments of its own.
void DoMaterialMovementReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TMaterialMovementArgs a;
  a.Filters = ReadStockFilters(p, detail_material_movement::MovementNames());
  // Replaces the item list set by ReadStockFilters, because this form has two item controls,
  // F_Material and F_MultiSelect1, and both must count. The clients are gathered the same way.
  a.Filters.Items = ChosenIds(p, "F_Material", "F_MultiSelect1");
  a.Clients = ChosenIds(p, "F_Client", "F_MultiClient");
  // A negative client number is turned into 0 before the client conditions are built.
  a.Filters.Client = std::max(a.Filters.Client, 0);
  a.ToBranch = p.Int("frm_tobr");
  a.StatisticsUnit = p.Bool("CH_StatisticsUT");
  // The default of true repeats the form's ticked box, so a request that lacks the parameter
  // behaves like an untouched form.
  a.CostPrices = p.Bool("Ch_MatCostPR", true);
  a.NonStoreMoves = p.Bool("ch_ShowNonStorMoves");
  a.PastBalance = p.Bool("Ch_showPastBal");
  a.Gift = p.Int("Cb_GiftMat");
  a.GroupBySerial = p.Bool("ch_groupbysn");
  a.CalcUnit = p.Int("frm_calcUt");
  a.Length = p.Float("edt_Length");
  a.Width = p.Float("edt_Width");
  a.Height = p.Float("edt_Height");
  a.LengthOp = p.Int("cb_lenoperation");
  a.WidthOp = p.Int("cb_widthoperation");
  a.HeightOp = p.Int("cb_Heighoperation");
  a.PriceFrom = p.Float("edt_frmVal");
  a.PriceTo = p.Float("edt_toval");
  a.Note = p.Text("ENote");
  a.NoteMode = p.Int("cb_notestate");
  a.Serial = p.StrVal("frm_Sn");
  a.Ref = p.StrVal("edt_ref");
  a.ExpiryDate = p.Date("Frm_ExpDate", TDateTime());
  a.FirstBill = p.Int("FrmBillID");
  a.RefNo = p.StrVal("edt_rid");
  using detail_material_movement::FixLastBalPro;
  TReportFill fill = HeaderFill(run, &GetMaterialMovementReportColumnHeader);
  // Balances and values count once per movement group: the group's last row.
  const auto total = [](const char* field, int caption, bool last) {
    TRepTotal t;
    t.fieldname = field;
    t.fieldcaption = TermText(caption);
    // The condition keeps running values from being added up. If the balances in one group run 5,
    // 8, 6, the total must take 6, the last one, and not 19. Plain movements such as InAmount
    // carry no condition and are summed over all rows.
    if (last) t.ConditionField = "GroupLast", t.ConditionFieldVal = "1";
    return t;
  };
  fill.RowTotals({total("InAmount", 524, false), total("OutAmount", 525, false), total("balance", 526, true),
                  total("InTotalPrice", 527, false), total("OutTotalPrice", 528, false),
                  total("AllPrice", 529, true)})
      .General(&FixLastBalPro, nullptr);
  GetMaterialMovementReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

void GetMaterialMovementReport(TQuery& qry, Tu_session& session, const TMaterialMovementArgs& in, TReportOpen open) {
  using namespace detail_material_movement;
  // A working copy, because the period, the dates and the unit are rewritten below while the
  // caller's arguments are const. f refers into this copy, so changes through f show in a.Filters
  // as well.
  TMaterialMovementArgs a = in;
  TStockFilters& f = a.Filters;
  const TBC_Options& o = session.Options();
  TBc_Functions& fn = Functions(session);
  TBc_StorFunctions& stor = StorFunctions(session);
  const TBC_user& user = session.user();
  // Has to come before the dates are used: it settles From and To from the chosen period, and both
  // the conditions and the opening-balance flag are built from them.
  SessionPeriodToDates(session, f.Period, f.From, f.To);
  // The chosen currency's rate is read once, as of now, and passed to every conversion; rates at
  // the bill's date come in through the Currency_Bulletin join.
  const double rate = AccFunctions(session).GetCurEqual(f.Currency, Now());
  const bool bySerial = a.GroupBySerial && o.GroupSn;
  const std::vector<KeyPart> keys = MovementKeys(session);

  // The quantity that moves the balance (Q), the unit name (N) and the unit's size (E).
  std::string Q = "(Bill_detail.Amount+Bill_detail.Mat_Gift)", N = "units.ut_name", E = "units.Ut_Equal";
  // For a line with Amount 10 and Mat_Gift 2, the balance moves by 12 by default, by 10 with
  // quantities only and by 2 with gifts only.
  if (a.Gift == mgQuantityOnly) Q = "Bill_detail.Amount";
  if (a.Gift == mgGiftOnly) Q = "Bill_detail.Mat_Gift";
  // Must stand before the section test: in statistics mode a chosen section is thereby overridden,
  // and a negative unit never reaches the unit condition.
  if (a.StatisticsUnit || f.Unit < 0) f.Unit = 1;
  bool sectionUnit = false;
  if (f.Unit >= kSectionUnitBase) {
    // The section's amount takes the place of Q, so the gift choice made above no longer affects
    // the quantity.
    const int k = f.Unit - kSectionUnitBase;
    Q = TDc_StorFunctions::Get_Sql_MatSecAmt(k, "0");
    N = SqlQuotedStr(SectionName(session, k));
    // How many section units one bill unit holds, worked out per line. With Amount 24 in a unit of
    // 12 the line has 2 units; a section amount of 6 makes E 3, so a unit price of 60 becomes 20
    // per section unit.
    E = "((" + Q + ")/(Bill_detail.Amount/units.Ut_Equal))";
    f.Unit = 1;
    sectionUnit = true;
  }
  // Wraps a price expression in SQL that converts it from the bill's currency. The alias
  // Currency_Bulletin must be the one given to the bulletin join in statement 1.
  const auto inCurrency = [&](const std::string& value) {
    return TDc_StorFunctions::CorrectBillValForCurrency(f.Currency, rate, value, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "Currency_Bulletin");
  };
  const auto costOf = [&](const std::string& field) {
    return user.CorrectCostPricePrivilage(false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                          "bill_type.per_level", field, false, "bill_detail.Amount", "units.Ut_Equal",
                                          false);
  };
  const std::string C = costOf("bill_detail.costprice");
  const std::string L = user.CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type",
                                                   "Bill_detail");
  const std::string L2 = user.CorrectPricePrivilage(false, false, false, true, false, "Ut_Equal", "bill_type",
                                                    "Bill_detail");
  // A line without a stored selling price falls back to the line price expression L2, except where
  // BType_iO is 1; there the zero is kept. The result then passes through the same cost rights as
  // C.
  const std::string S = costOf("if(bd_sellprice=0 and (BType_iO!=1)," + L2 + ",bd_sellprice)");
  const std::string K = stor.CorrectCostbuyPricePrivilage(false, false, true);
  // The price behind InPrice, OutPrice and their totals: the cost price, or the line's own price
  // when cost prices are switched off.
  const std::string P = a.CostPrices ? C : L;
  // The sign of a movement. Quantities are multiplied by it when summed, so later statements tell
  // goods in from goods out only by whether the amount is above or below zero.
  const std::string D = GetBillLineDirectionExpr();
  // One text serves the date condition, the IsPreBalance flag and the grouping. They must cut at
  // the same moment, or lines merged into the opening balance would not be flagged as such.
  const std::string from = SqlDateStr(f.From);
  const std::string classItems =
      f.Classes.empty() ? ""
                        : stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(ParseIdList(f.Classes)) + ")", true);
  const std::string emptyList = "(" + SqlQuotedStr("") + ")";

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();

  // 1. One row per line and store (or per key before the first date, for the opening balance).
  AddWorkTableHead(sql, "MatMM_TEMP");
  sql.Add("SELECT");
  sql.Add("      (Bill_Detail.Bill_Detail_ID) as Bdetid");
  sql.Add("      ,process_material_id");
  sql.Add("      ,Storage.Storage_ID");
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add("      ,Bill.Bill_ID");
  sql.Add("      ,Bill.Movement_Date");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  // The branch columns and their two joins depend on the same flag; selecting the names without
  // the joins would make the statement fail.
  const bool branches = ShowBranches(session);
  if (branches) {
    sql.Add("," + LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "br_name"));
    sql.Add(",ifnull(" + LangExpr(session, "comp_tobranchs.br_name", "comp_tobranchs.br_latinname") + "," +
            SqlQuotedStr(TermText(2929)) + ") as tobr_name");
  }
  sql.Add("      ,bill_type.WorkasResturn");
  sql.Add("      ,bill_type.BType_IO,");
  // In statistics mode the line's value is spread over its statistics amount: price 3 times
  // quantity 20 over 5 gives 12. Otherwise the price is divided by the size of the bill's unit,
  // which makes lines entered in different units comparable.
  if (a.StatisticsUnit)
    sql.Add("      ((" + inCurrency(P) + "  *" + Q + ") / (Bill_detail.Statistics_Amount)) as MAtProPr,");
  else
    sql.Add("      (" + inCurrency(P) + "  / " + E + ") as MAtProPr,");
  sql.Add("      (" + inCurrency(S) + "  / " + E + ") as bd_sellpr,");
  if (a.StatisticsUnit)
    sql.Add("      (( " + inCurrency(L) + " *" + Q + ") / (Bill_detail.Statistics_Amount)) as Mpr,");
  else
    sql.Add("      ( " + inCurrency(L) + " / " + E + ") as Mpr,");
  sql.Add("      (" + inCurrency(K) + " / " + E + ") as costbuypr,");
  sql.Add(LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("     , Client.Client_F_Name");
  sql.Add("     , bill.Client_id");
  // Signed and still in base units. For an ordinary row the sum covers one line in one store; for
  // an opening row it is the net of everything before the first date.
  sql.Add("   ,sum(" + std::string(a.StatisticsUnit ? "Bill_detail.Statistics_Amount" : Q) + "* " + D +
          "           ) As St_Amt");
  sql.Add("   ,sum(Bill_detail.Amount* " + D + "           ) As St_justAmt");
  sql.Add("   ,sum(Bill_detail.Mat_Gift* " + D + "           ) As St_justgift");
  sql.Add(",Bill_Detail.Is_Process");
  sql.Add(",bill.bill_tid");
  sql.Add(",bill.R_ID");
  // A subquery with a limit rather than a join: a line with two conformity records would otherwise
  // appear twice and double its sums.
  sql.Add(",      (select Mc_id from material_conformity where");
  sql.Add("       material_conformity.bill_details_id = Bill_Detail.Bill_Detail_ID");
  sql.Add("        limit 1 ) as Mc_id");
  sql.Add("        ,Bill_Detail.Acc_Notes");
  // A row grouped by bill can cover several serial numbers, so none is shown, but the column must
  // remain because the later statements and the header expect it.
  sql.Add(bySerial ? "        ,'' as m_sn" : "        ,Bill_Detail.m_sn");
  sql.Add("        ,Bill_Detail.Expire_Date as MExp");
  sql.Add("        ,Bill_Detail.RefId");
  stor.addmatcolres(sql, true, false, false, "Bill_detail");
  // The aliases cc_id and bill_brid at the end of this list are the names by which MovementKeys
  // refers to these values after statement 1.
  for (const char* line : {",BType_order", ",BType_Has_Store", ",m_length", ",m_width", ",m_height", ",m_count",
                           ",Bill_Orgin", ",if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid) as cc_id",
                           ",bill.Notes Bill_Note", ",bill.bill_brid"})
    sql.Add(line);
  if (o.EnabelMultiItemSpecification)
    for (int k = 0; k < 4; ++k) AddMatSpecSelectFieldsToSql(true, session.lang_id(), sql, k);
  sql.Add(",effect_avg");
  // The call below adds the custom fields to the select list and also yields the join they need,
  // which can only be written after FROM. That is why the join text is kept until then.
  std::string customJoin, captions;
  TCustomFields::AddCustomFieldsToQuery(session, sql, customJoin, captions, kBillLineCard);
  sql.Add(",Movement_Date<" + from + " as IsPreBalance");
  sql.Add("FROM");
  sql.Add("    Bill_detail");
  sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(f.Currency), "Currency_Bulletin");
  sql.Add("  INNER join units on (Bill_detail.Unit_ID=  units.Ut_Id)");
  if (branches) {
    sql.Add("left outer join  comp_branchs on (bill.bill_brid=comp_branchs.br_id)");
    // The branch table is joined a second time, for the destination. The outer join keeps bills
    // without a destination branch, for which the select list supplies a fixed text instead of a
    // name.
    sql.Add("left outer join  comp_branchs comp_tobranchs on (bill.bill_tobrid=comp_tobranchs.br_id)");
  }
  AddLineStoreJoin(session, sql, "Bill_detail", a.NonStoreMoves);
  if (o.EnabelMultiItemSpecification)
    for (int k = 0; k < 4; ++k)
      AddMatSpecJoinsToSql(true, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", k);
  sql.Add("    LEFT OUTER JOIN Client ON (Bill.Client_ID = Client.Client_ID)");
  if (!customJoin.empty()) sql.Add(customJoin);
  sql.Add("WHERE");
  // Gives WHERE a first condition, so each optional piece that follows can begin with "and",
  // whichever of them are present.
  sql.Add("   Bill.bill_id!=0   ");
  fn.AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddDestinationBranchCondition(session, sql, "bill_tobrid", a.ToBranch);
  AddAttributeConditions(session, sql, f, true);
  if (a.ExpiryDate.Value() != 0) sql.Add("and bill_detail.Expire_Date=" + SqlDateStr(a.ExpiryDate));
  if (o.DEF_HASManf) sql.Add("And bill_detail.process_id=0");
  AddReservationConditions(session, sql, f);
  // The filter works on the store of the row, not of the bill: with one store chosen, a move to a
  // store outside it and its sub-stores shows only the chosen store's side.
  if (f.Store) sql.Add("and (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ") ");
  if (a.Gift == mgQuantityOnly) sql.Add("and (Bill_detail.Amount<>0 or Bill_detail.Statistics_Amount<>0) ");
  if (a.Gift == mgGiftOnly) sql.Add("and (Bill_detail.Mat_Gift<>0) ");
  // A line with no amount in the section would make E zero, and its prices are divided by E.
  if (sectionUnit) sql.Add(" and " + Q + "!=0");
  if (!classItems.empty()) sql.Add("and (process_material_id in " + classItems + " )  ");
  AddCostCentreCondition(session, sql, f.CostCentre, "if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)");
  if (!f.Items.empty() && f.Items != emptyList) sql.Add(" And (process_material_id In " + f.Items + ")  ");
  if (!a.Clients.empty() && a.Clients != emptyList) sql.Add("and (Bill.Client_ID in " + a.Clients + ") ");
  AddClientConditions(session, sql, f);
  // With the opening balance wanted, earlier movements must stay in, since they are what it is
  // summed from; the end date applies in both cases.
  if (f.From.Value() > 0 && !a.PastBalance) sql.Add("and (Bill.Movement_Date >= " + from + ") ");
  if (f.To.Value() > 0) sql.Add("and (Bill.Movement_Date <= " + SqlDateStr(f.To) + ") ");
  if (!a.RefNo.empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(a.RefNo));
  if (const std::string s(TrimView(a.Serial)); !s.empty()) sql.Add(" and  bill_detail.m_sn= " + SqlQuotedStr(s) + " ");
  if (const std::string r(TrimView(a.Ref)); !r.empty()) sql.Add(" and  bill_detail.RefId= " + SqlQuotedStr(r) + " ");
  if (a.FirstBill > 0) sql.Add("and  Bill.Bill_id >= " + std::to_string(a.FirstBill) + " ");
  AddSectionConditions(session, sql, f);
  stor.AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("and Bill_detail.per_level<= " + std::to_string(user.per_level) + " ");
  AddBillTypeCondition(sql, f.BillTypes);
  // Mode 0 looks for the text anywhere in the line's note, mode 2 wants the whole note equal, and
  // any other mode excludes notes containing the text.
  if (!a.Note.empty()) {
    if (a.NoteMode == 2)
      sql.Add("AND ( (Bill_detail.Acc_Notes  = " + SqlQuotedStr(a.Note) + "))");
    else
      sql.Add(std::string("AND ( ") + (a.NoteMode != 0 ? "not" : "") + "(Bill_detail.Acc_Notes  LIKE " +
              SqlQuotedStr("%" + a.Note + "%") + "))");
  }
  if (a.CalcUnit > 0) sql.Add(" and  bill_detail.CalcUt_id= " + std::to_string(a.CalcUnit) + " ");
  const auto measure = [&](const char* column, double value, int op) {
    if (value != 0) sql.Add(std::string(" and  bill_detail.") + column + " " + TBc_Functions::GetOPeration(op) +
                            FloatToStr(value) + " ");
  };
  measure("m_length", a.Length, a.LengthOp);
  measure("m_width", a.Width, a.WidthOp);
  measure("m_height", a.Height, a.HeightOp);
  if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
  const std::string keyGroups = KeyList(keys, true);
  if (bySerial)
    sql.Add("group by " +
            std::string(a.PastBalance ? "if(Bill.Movement_Date<" + from + ",0,bill.Bill_ID ) " : "bill.Bill_ID") +
            ",Process_Material_ID" + keyGroups);
  else if (a.PastBalance)
    sql.Add("group by if(Bill.Movement_Date<" + from + ",0,Bill_Detail_ID ) ,Process_Material_ID" + keyGroups +
            ",Storage_ID");
  else
    sql.Add("group by Bill_Detail_ID,Storage_ID");
  // These conditions use Mpr and St_Amt, which are aliases of the select list, and St_Amt is a
  // sum, so they belong in HAVING and not in WHERE. Bounds of 5 and 9 give "Mpr >=5 And Mpr <=9".
  std::string having;
  if (a.PriceFrom > 0) having += "Mpr >=" + FloatToStr(a.PriceFrom) + " ";
  if (a.PriceFrom > 0 && a.PriceTo > 0) having += "And ";
  if (a.PriceTo > 0) having += "Mpr <=" + FloatToStr(a.PriceTo) + " ";
  if (a.Filters.IgnorSellResBills)
    having += std::string(having.empty() ? "" : "and ") + "(not((Bill_Orgin=11) And (btype_io=0) And (St_Amt>0)))";
  if (!having.empty()) sql.Add("having " + having);
  sql.Add(");");
  script.DropAfter("MatMM_TEMP");

  // 2. The item data, one row per item.
  AddWorkTableHead(sql, "Mat_temp");
  sql.Add("select material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("      ,material.Material_Code as Mat_Code");
  // Statistics amounts are already in the item's second unit, so that unit's name is shown and
  // Ut_Equal is fixed at 1, which leaves the scaling in statement 3 without effect.
  if (a.StatisticsUnit) {
    sql.Add(",material.Material_unit2 as Mat_Unit");
    sql.Add(stor.GetBarcodeField("Material_BarCode", "barcode", true, true));
    sql.Add(",1 as Ut_Equal");
  } else {
    sql.Add("," + N + " as Mat_Unit");
    const std::string unitCode = stor.GetBarcodeField("ut_barcode", "", false, false);
    // The barcode of the chosen unit comes first; the item's own is used when the unit has none.
    sql.Add(",if(" + unitCode + "=''," + stor.GetBarcodeField("Material_BarCode", "", false, false) + "," + unitCode +
            ") as barcode");
    sql.Add(",Ut_Equal");
  }
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add(",Material_expired_Date");
  // With an attribute's option off, its text comes from the item. The same four tests recur in
  // statement 3, and the two lists must change together: a column selected there has to exist
  // here.
  if (!o.ThereISColor) sql.Add("  , material.Material_Color as Mcolor");
  if (!o.ThereISSize) sql.Add("  , material.Material_Size as Msize");
  if (!o.ThereISSource) sql.Add("  , material.Material_Source as MSource");
  if (!o.ThereISPercent) sql.Add("  , material.Material_Percent MPercent");
  sql.Add("from material");
  // An item has a row in units for each of its units, so the unit condition below must leave one
  // per item.
  if (!a.StatisticsUnit) sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  sql.Add("where ");
  sql.Add("material.Material_id>0");
  if (a.ExpiryDate.Value() > 0) sql.Add("and Material_expired_Date='Y'");
  if (!a.StatisticsUnit) AddUnitCondition(sql, f.Unit);
  AddAttributeConditions(session, sql, f, false);
  if (!classItems.empty()) sql.Add("and (material_id in " + classItems + " )  ");
  if (!f.Items.empty() && f.Items != emptyList) sql.Add(" And (material_id In " + f.Items + ")  ");
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  sql.Add("); ");
  sql.Add("ALTER TABLE  Mat_temp");
  // Besides serving the join, the key guards the rule of one row per item: a second row would be
  // refused here, where otherwise it would double the item's movements in statement 3.
  sql.Add("  ADD PRIMARY KEY (material_id);");
  script.DropAfter("Mat_temp");

  // 3. Movements with item data, numbered in card order.
  std::string order;
  // Chosen items lead the order, so the cards follow the user's selection; without a selection
  // they follow the item id.
  if (!f.Items.empty() && f.Items != emptyList) order += ChosenItemsOrder("material_id", f.Items) + ",";
  // Item and keys come before the date, which keeps each group together. An opening row still
  // carries the date of one of its lines, and since that lies before the first date, it sorts
  // ahead of the period's movements in its group.
  order += "   MatMM_TEMP.process_material_id" + KeyList(keys, false, "MatMM_TEMP.") + "  ,MatMM_TEMP.Movement_Date ";
  // Within one day the direction expression comes before the bill id, so the balance then follows
  // that order and not the order in which bills were entered.
  if (o.FixCostDurSameDay) order += "," + TDc_Functions::GetBillTypeCostDirectionExpr(false, false, false);
  // The store last: the two rows of a move between stores keep one order.
  order += "  ,MatMM_TEMP.Bill_id   ,MatMM_TEMP.Bdetid,MatMM_TEMP.Storage_ID";
  AddWorkTableHead(sql, "MatMM2_TEMP");
  sql.Add("select  ");
  sql.Add("Bdetid as Bill_Detail_ID");
  sql.Add(",row_number() over (order by " + order + ") as LineSeq");
  // Prices per base unit are multiplied by the size of the chosen unit and quantities divided by
  // it. A box of 12 at 60 gives 5 per piece; shown in packs of 6 that is 30, and an amount of 24
  // becomes 4 packs.
  for (const char* line :
       {",(MAtProPr * Ut_Equal) as MAtProPrice ", ",(Mpr * Ut_Equal) as Mprice ",
        ",(bd_sellpr * Ut_Equal) as bd_sellprice ", ",(costbuypr * Ut_Equal) as costbuyprice",
        ",(St_Amt / Ut_Equal) as St_Amount", ",(St_justAmt / Ut_Equal) as Amount", ",(St_justgift / Ut_Equal) as gift",
        ",Mat_NAme as Material_aname", ",Mat_Code as Material_Code", ",Mat_Unit AS Ut_Name",
        ",barcode,Ut_Equal,Material_Class_Name", ",if(Material_expired_Date='Y',MExp,null ) AS Expire_Date"})
    sql.Add(line);
  if (!o.ThereISColor) sql.Add("  ,  Mcolor");
  if (!o.ThereISSize) sql.Add("  , Msize");
  if (!o.ThereISSource) sql.Add("  , MSource");
  if (!o.ThereISPercent) sql.Add("  , MPercent");
  // Carries the keys, the flags and the bill data on. The scaled columns above need names
  // different from their sources, such as St_Amount beside St_Amt, because a table cannot hold two
  // columns of one name.
  sql.Add(",MatMM_TEMP.*");
  sql.Add("  ," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  sql.Add("from MatMM_TEMP");
  sql.Add("inner join  Mat_temp on (MatMM_TEMP.process_material_id=Mat_temp.material_id)");
  // An outer join, so that movements without a matching cost centre keep their row.
  sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=MatMM_TEMP.cc_id)");
  sql.Add("  );");
  script.DropAfter("MatMM2_TEMP");

  // The movement group of a row: its item and the key parts in use. Rows of a group are
  // consecutive in LineSeq order, so its first row is where the key changes.
  const std::string group = "process_material_id" + KeyList(keys, false);
  // Adds up the signed amounts within the group in LineSeq order: movements of 10, -4 and 3 give
  // balances of 10, 6 and 9. The expression is text that is used twice below, since a select list
  // cannot refer to its own alias.
  const std::string balance = RunningSum("St_Amount", "LineSeq", group);
  script.ResultHead();
  sql.Add(" select ");
  sql.Add(" (LineSeq=GroupStart) as ischanged");
  sql.Add(" ,dense_rank() over (order by GroupStart) as changedid");
  sql.Add(" ," + balance + " as balance ");
  // An amount of -4 gives 0 in and 4 out. The price of the unused side is null rather than zero,
  // which makes that side's total null too; an amount of zero leaves both prices null.
  sql.Add(",if(St_Amount>0,St_Amount,0) as InAmount");
  sql.Add(",if(St_Amount<0,St_Amount*-1,0) as OutAmount");
  sql.Add(",if(St_Amount>0,MAtProPrice,null) as InPrice");
  sql.Add(",if(St_Amount<0,MAtProPrice,null) as OutPrice");
  sql.Add(",if(St_Amount>0,MAtProPrice,null)*if(St_Amount>0,St_Amount,0) as InTotalPrice");
  sql.Add(",if(St_Amount<0,MAtProPrice,null)*if(St_Amount<0,St_Amount*-1,0) as OutTotalPrice");
  sql.Add(",(costbuyprice) as  Price");
  // The value of the stock after this row, at this row's own buying price, which is why only the
  // group's last row may enter the total.
  sql.Add(",(costbuyprice*" + balance + ")as  AllPrice");
  // The flag on which the totals of the balance and its value depend; it is 1 on one row of each
  // group.
  sql.Add(",(LineSeq=GroupEnd) as GroupLast");
  // GroupStart and GroupEnd are window results themselves, so they must be ready in an inner
  // select before the outer one can compare and rank by them. The inner select keeps the table's
  // name, so the outer column references stay valid.
  sql.Add(" ,MatMM2_TEMP.* from (select MatMM2_TEMP.*, min(LineSeq) over (partition by " + group +
          ") as GroupStart, max(LineSeq) over (partition by " + group + ") as GroupEnd from MatMM2_TEMP) MatMM2_TEMP");
  sql.Add("order by LineSeq");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
