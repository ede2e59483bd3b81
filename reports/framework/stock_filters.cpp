/*
 * Puts the shared stock filters on a report form, reads the chosen values into a TStockFilters and
 * turns them into SQL. The form side and the reading side meet only through the control names, so
 * a report must give both the same TStockFilterNames. After reading, ApplyPeriod settles the two
 * dates, and it has to run before they are used. The condition routines append to the caller's
 * SqlLines, and the text written here starts with "and", so the caller must have opened a where
 * clause first.
 */
#include "reports/framework/stock_filters.h"

#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "stock/forms/form_helpers.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

constexpr int kReservationOrigin = 11;

// The attribute lookups: name, caption term, item parameter of search tag 74 (the supplier
// has its own tag).
struct AttrControl {
  const char* name;
  int caption;
  int param;
};
// The order of the rows matters: ReadStockFilters stores row i at index i, and
// AddAttributeConditions picks the values by fixed index. The param is not that index, as frm_note
// is row 5 with param 6. A new row also needs larger arrays in TStockFilters and a higher loop
// bound.
constexpr AttrControl kAttrs[] = {{"frm_color", 556, 0},    {"frm_size", 557, 1},    {"frm_source", 253, 2},
                                  {"frm_percent", 558, 3},  {"frm_chemical", 559, 4}, {"frm_note", 494, 6},
                                  {"frm_manuComp", 561, 7}};

// Turns "(3,8)" into "3,8". The empty list is returned as it is, having no parentheses to strip.
std::string IdsWithoutParens(const std::string& list) { return list.empty() ? list : StripOuterChars(list); }

}  // namespace

// Items keep their parentheses, since AddItemCondition puts them straight behind "in", while
// classes lose theirs for AddClassCondition. From and To are as entered until ApplyPeriod has run.
TStockFilters ReadStockFilters(const TReportParams& p, const TStockFilterNames& n) {
  TStockFilters f;
  f.Items = p.SelectedIdList(n.Item, n.ItemMulti);
  f.Classes = IdsWithoutParens(p.SelectedIdList(n.Class, n.ClassMulti));
  f.Store = p.Int(n.Store);
  f.Branch = p.Int("frm_bransh");
  for (int i = 0; i < 7; ++i) {
    f.AttrIds[i] = p.Int(kAttrs[i].name);
    f.AttrTexts[i] = p.StrVal(kAttrs[i].name);
  }
  f.Supplier = p.Int("F_MatSupplier");
  // Six texts are pushed however many sections exist, so that the position tells the section:
  // frm_sec3 is always Sections[2].
  for (int i = 1; i <= 6; ++i) f.Sections.push_back(p.StrVal("frm_sec" + std::to_string(i)));
  f.Unit = p.Int("CB_Ut", 1);
  f.IgnorBuyRes = p.Bool("ch_IgnorBuyRes");
  f.IgnorSellRes = p.Bool("ch_IgnorSellRes");
  f.IgnorSellResBills = p.Bool("Ch_IgnorSellResBills");
  f.CostCentre = p.Int("Frm_cc");
  f.Period = p.Int("frm_period", n.PeriodDefault);
  f.From = p.FromDate(n.From);
  f.To = p.ToDate(n.To);
  f.BillTypes = p.IdList("Frm_Bills");
  f.Client = p.Int("F_Client");
  f.ClientGroup = p.Int("Fram_ClientGroup");
  f.Delegate = p.Int("Frame_Del");
  f.ItemGroup = p.Int("frm_itemgroup");
  f.Currency = p.Int("Frm_Currency", n.CurrencyDefault);
  f.CustomConditions = p.CustomFieldConditions(n.CustomCategory);
  return f;
}

// The list must bring its own parentheses: "(4,9)" gives " and column in (4,9)".
void AddItemCondition(SqlLines& sql, const std::string& itemColumn, const std::string& items) {
  if (!items.empty()) sql.Add(" and " + itemColumn + " in " + items);
}

// For "(9,4)" the text is FIELD(column,9,4), which is 1 for item 9, 2 for item 4 and 0 for an item
// outside the list. It therefore belongs with AddItemCondition on the same list.
std::string ChosenItemsOrder(const std::string& itemColumn, const std::string& items) {
  return items.empty() ? "" : "FIELD(" + itemColumn + "," + StripOuterChars(items) + ")";
}

void AddClassCondition(Tu_session& session, SqlLines& sql, const std::string& itemColumn, const std::string& classes) {
  if (classes.empty()) return;
  TBc_StorFunctions& stor = StorFunctions(session);
  // The chosen classes are first widened to their subclasses, and the condition is then put on the
  // items of that wider list.
  const std::string sons = stor.GetSubClassForClasslist(ParseIdList(classes));
  sql.Add(" and " + itemColumn + " In " + stor.GetProMAterialClass("(" + sons + ")", true));
}

std::string StoreWithSons(Tu_session& session, int store) {
  return "(" + TBc_StorFunctions::GetCashStorSons(session, store) + ")";
}

// Store 0 means no store is chosen, and the report then covers them all. Otherwise the sub-stores
// count with the chosen store.
void AddStoreCondition(Tu_session& session, SqlLines& sql, const std::string& storeColumn, int store) {
  if (store) sql.Add(" and (" + storeColumn + " IN " + StoreWithSons(session, store) + ") ");
}

void AddAttributeConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f, bool lineMode,
                            const std::string& lineTable) {
  TDc_StorFunctions::SpecFrame s;
  // The indexes are the row numbers of kAttrs, for the ids here and for the texts below; all must
  // change together.
  s.ColorId = f.AttrIds[0], s.SizeId = f.AttrIds[1], s.SourceId = f.AttrIds[2], s.PercentId = f.AttrIds[3];
  s.ChecmicalId = f.AttrIds[4], s.NoteId = f.AttrIds[5], s.ManuCompId = f.AttrIds[6];
  s.ColorTxt = f.AttrTexts[0], s.SizeTxt = f.AttrTexts[1], s.SourceTxt = f.AttrTexts[2];
  s.PercentTxt = f.AttrTexts[3], s.ChecmicalTxt = f.AttrTexts[4], s.NoteTxt = f.AttrTexts[5];
  s.ManuCompTxt = f.AttrTexts[6];
  s.MatSupid = f.Supplier;
  // Names the item's column and the bill line's column for these four attributes. The others keep
  // whatever SpecFrame starts with.
  s.MColor = "Material_Color", s.MColorId = "bd_colorid", s.MSize = "Material_Size", s.MSizeId = "bd_sizeid";
  s.MSource = "Material_Source", s.MSourceId = "bd_Sourceid", s.MPercent = "Material_Percent";
  s.MpercentId = "bd_percentid";
  StorFunctions(session).AddMatSpecificationConditionByFram(lineMode, &sql, s, lineTable);
}

void AddSectionConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f, const std::string& lineTable) {
  StorFunctions(session).addmatcolcondition(sql, f.Sections, lineTable, false, false);
}

void AddUnitCondition(SqlLines& sql, int unit) { TDc_Functions::Get_SQl_SpecialUnitOrder(&sql, unit, "units", true); }

void AddReservationConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f) {
  // Either of these two choices is enough to add the condition, and both are passed on so that
  // each can act alone. IgnorSellRes takes no part in it.
  if (f.IgnorBuyRes || f.IgnorSellResBills)
    AddBillOriginConditionsToSql(session, sql, f.IgnorBuyRes, "bill.", true, kReservationOrigin, f.IgnorSellResBills);
}

// The text from Get_CCsons follows "in" directly, so it has to come with its own parentheses,
// unlike the store list, which StoreWithSons wraps.
void AddCostCentreCondition(Tu_session& session, SqlLines& sql, int costCentre, const std::string& column) {
  if (costCentre) sql.Add(" and " + column + " in  " + AccFunctions(session).Get_CCsons(costCentre) + "  ");
}

// False means that no condition was added, so a caller that ignores it would report on every bill
// type.
bool AddBillTypeCondition(SqlLines& sql, const std::string& billTypes, const std::string& column) {
  if (billTypes == kAllBillTypes) return true;
  // Takes the list with or without parentheses: "(3,5)" and "3,5" both end as "in (3,5)".
  const IntArray ids = ParseIdList(billTypes.starts_with("(") ? StripOuterChars(billTypes) : billTypes);
  if (ids.empty()) return false;
  sql.Add(" and " + column + " in " + IdListInParens(ids));
  return true;
}

// The three choices are independent and joined by "and", so a client chosen together with a group
// must also belong to that group.
void AddClientConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f) {
  if (f.Client) sql.Add("AND (Bill.Client_ID = " + std::to_string(f.Client) + ") ");
  if (f.ClientGroup)
    sql.Add(" and (Bill.Client_ID in " + AccFunctions(session).GetClients(f.ClientGroup, 0, "", true) + ") ");
  if (f.Delegate) sql.Add("and bill.Del_id= " + std::to_string(f.Delegate) + " ");
}

void AddItemGroupCondition(Tu_session& session, SqlLines& sql, int itemGroup, const std::string& itemColumn) {
  if (itemGroup) StorFunctions(session).AddMatGroupCondition(&sql, itemGroup, itemColumn, "in");
}

void ApplyPeriod(Tu_session& session, TStockFilters& f) { SessionPeriodToDates(session, f.Period, f.From, f.To); }

// ---- the controls ----------------------------------------------------------------------------

void TStockFilterForm::Items(TReportForm& f, const TStockFilterNames& n, int level, int multiLevel) {
  f.Frame({.name = n.Item.c_str(), .caption = 52, .level = level, .tag = 16, .multi = true});
  // ReadStockFilters reads this control and the lookup above in one SelectedIdList call, so the
  // two go on the form as a pair.
  f.MultiFrame({.name = n.ItemMulti.c_str(), .caption = 52, .level = multiLevel, .tag = 16});
}

void TStockFilterForm::Classes(TReportForm& f, const TStockFilterNames& n, int level, int multiLevel) {
  f.Frame({.name = n.Class.c_str(), .caption = 53, .level = level, .tag = 96});
  f.MultiFrame({.name = n.ClassMulti.c_str(), .caption = 53, .level = multiLevel, .tag = 96});
}

void TStockFilterForm::Store(TReportForm& f, const TStockFilterNames& n, int level) {
  // The default of 0 is the value AddStoreCondition takes as no store, so an untouched control
  // does not narrow the report.
  f.Frame({.name = n.Store.c_str(), .caption = 185, .level = level, .tag = 8, .defaultId = 0});
}

void TStockFilterForm::Branch(TReportForm& f, int level) {
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = level});
}

void TStockFilterForm::Attributes(TReportForm& f, const std::string& category) {
  f.Category(category, 481);
  // The lookups come from the same table that ReadStockFilters walks, so their names cannot drift
  // apart. The supplier is in neither loop and is handled on its own in both places.
  for (const AttrControl& a : kAttrs)
    f.Frame({.name = a.name, .caption = a.caption, .tag = 74, .paramInt = a.param, .defaultId = 0});
  f.Frame({.name = "F_MatSupplier", .caption = 296, .tag = 159, .defaultId = 0});
}

void TStockFilterForm::Sections(TReportForm& f, const std::string& category, int captionTerm) {
  f.Category(category, captionTerm);
  Tu_session& s = f.Session();
  // When this is false the section lookups are still added but hidden.
  const bool visible = StorFunctions(s).CheckMatSection(false);
  TQuery q(&s.Connection());
  StorFunctions(s).GetMatSection(q);
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string name = q.FieldByName("Sec_Name").AsString();
    const int index = static_cast<int>(q.FieldByName("Sec_Index").AsInteger());
    // Sec_Index is used as counting from 0 and the control names from 1, so index 2 becomes
    // frm_sec3, the name ReadStockFilters looks for.
    const std::string control = "frm_sec" + std::to_string(index + 1);
    f.Frame({.name = control.c_str(), .captionText = name, .visible = visible, .tag = 111, .paramInt = index,
             .paramStr = name, .defaultId = 0});
  }
}

void AddSectionColumns(Tu_session& session, boost::json::object& header, TReportColumn col) {
  TQuery q(&session.Connection());
  StorFunctions(session).GetMatSection(q);
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    // The number counts the rows read, not Sec_Index: sections with indexes 0 and 2 give Mat_Col1
    // and Mat_Col2, though their lookups are frm_sec1 and frm_sec3.
    const std::string field = "Mat_Col" + std::to_string(++n);
    col.datafield = field.c_str();
    AddReportColumn(header, col, q.FieldByName("Sec_Name").AsString());
  }
}

void TStockFilterForm::Unit(TReportForm& f, int level, bool byOrder) {
  Tu_session& s = f.Session();
  f.Combo({.name = "Cb_Ut", .caption = 501, .level = level,
           .items = FillUnitsComboItems(s, 50000, !byOrder && s.Options().MatSecAsVariableut, byOrder),
           .selected = ""});
}

void TStockFilterForm::Reservations(TReportForm& f, bool ignoreBuyRes) {
  // Without reserved stock the boxes are hidden, not left out, so each still carries its default,
  // including the one set by ignoreBuyRes.
  const bool visible = f.Session().Options().UseResSotck;
  f.Check({.name = "ch_IgnorBuyRes", .caption = 511, .visible = visible, .def = ignoreBuyRes});
  f.Check({.name = "ch_IgnorSellRes", .caption = 513, .visible = visible, .def = false});
  f.Check({.name = "Ch_IgnorSellResBills", .caption = 512, .visible = visible, .def = false});
}

void TStockFilterForm::CostCentre(TReportForm& f, int level) {
  f.Frame({.name = "Frm_cc", .caption = 43, .level = level, .tag = 163, .defaultId = 0});
}

void TStockFilterForm::Period(TReportForm& f, const TStockFilterNames& n, int periodLevel) {
  const TBC_Options& o = f.Session().Options();
  // The group stays open until EndGroup, so the dates and the period choice must be added between
  // the two calls. The dates start as the first day of the accounting file and today.
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = n.From.c_str(), .caption = 25, .level = 10, .def = o.AccFileStartDate});
  f.Date({.name = n.To.c_str(), .caption = 26, .level = 10, .def = Today()});
  f.Period("frm_period", periodLevel);
  f.EndGroup();
}

void TStockFilterForm::BillTypes(TReportForm& f, int level) {
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .level = level, .items = FillDocTypeCheckList(f.Session(), dtkBill),
                .selected = "", .withFilter = true, .style = 1});
}

void TStockFilterForm::Client(TReportForm& f, int level) {
  f.Frame({.name = "F_Client", .caption = 134, .level = level, .tag = 9, .defaultId = 0});
}

void TStockFilterForm::ClientGroup(TReportForm& f, int level) {
  f.Frame({.name = "Fram_ClientGroup", .caption = 20, .level = level, .tag = 33, .defaultId = 0});
}

void TStockFilterForm::Delegate(TReportForm& f, int level) {
  f.Frame({.name = "Frame_Del", .caption = 190, .level = level, .tag = 37, .defaultId = 0});
}

void TStockFilterForm::Currency(TReportForm& f, int captionTerm, int level) {
  TBc_AccFunctions& acc = AccFunctions(f.Session());
  // The form starts with the basic currency, whereas ReadStockFilters falls back on
  // CurrencyDefault when no currency is sent; the two can differ.
  const int basic = acc.GetBasicCurrencyId();
  f.Frame({.name = "Frm_Currency", .caption = captionTerm, .level = level, .tag = 21, .defaultId = basic,
           .defaultText = acc.GetCurrencyCode(basic)});
}

void TStockFilterForm::ItemGroup(TReportForm& f, int level) {
  f.Frame({.name = "frm_itemgroup", .caption = 1874, .level = level, .tag = 102, .defaultId = 0});
}

void TStockFilterForm::CustomFields(TReportForm& f, const TStockFilterNames& n) {
  // ReadStockFilters asks for the custom conditions by this same category name, so a report that
  // renames it must pass its names to both.
  f.Category(n.CustomCategory, 194);
  f.CustomFields(0);
}

}  // namespace quenda
