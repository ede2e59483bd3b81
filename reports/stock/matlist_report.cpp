// Report 710: items with their card, the six prices of a chosen unit and their balance. Any
// movement filter limits the list to items with bill lines that match it; a change-journal entry
// limits it to items whose balances changed after that entry.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/item_activity_sql_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_matlist {

// Writes the movement filters; true when any was written (the chosen items alone are none).
bool AddMatlistMovementConditions(Tu_session& session, SqlLines& sql, const TMatlistArgs& a) {
  const TStockFilters& f = a.Filters;
  AddItemCondition(sql, "process_material_id", f.Items);
  // The count is taken after the item condition, so a request that names items but sets no
  // movement filter leaves it unchanged and the function returns false.
  const size_t before = sql.Count();
  AddCostCentreCondition(session, sql, f.CostCentre, "bill.cc_id");
  if (f.Branch) AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddAttributeConditions(session, sql, f, true);
  // With a journal entry the store is not a movement filter: GetMatlistReport then narrows by
  // store through the balance join alone, so an item needs no bill line in that store to be
  // listed.
  if (a.FromTransaction == 0) AddStoreCondition(session, sql, "Storage.Storage_ID", f.Store);
  AddReservationConditions(session, sql, f);
  AddClientConditions(session, sql, f);
  AddPayTypeCondition(sql, a.PayType);
  if (f.From.Value() > 0) sql.Add("And (Bill.Movement_Date >= " + SqlDateStr(f.From) + ")  ");
  if (f.To.Value() > 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
  AddSectionConditions(session, sql, f);
  // This check must stay above the general conditions. The access-level line below is added
  // unconditionally, so a check placed after it would return true for each request. On false the
  // caller leaves the collected lines unused, so the half-written condition list does no harm.
  if (sql.Count() == before) return false;
  TBc_Functions& fn = Functions(session);
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  fn.AddBranshBill(&sql);
  AddBranchConditions(session, sql, "bill_brid", 0);
  AddItemGroupCondition(session, sql, f.ItemGroup, "process_material_id");
  return true;
}

}  // namespace detail_matlist

// The control names are a contract with DoMatlistReport, which reads Fram_Mat, F_MSMats,
// Fram_Store and fromtransactionid by the same text. A control renamed on one side only would no
// longer feed its filter.
void GetMatlistReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  TStockFilterForm::Period(f, {}, 10);
  f.Frame({.name = "Fram_Mat", .caption = 52, .level = 20, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 10, .tag = 96, .multi = true});
  f.Frame({.name = "Fram_Store", .caption = 185, .level = 1, .tag = 8, .defaultId = 0});
  TStockFilterForm::Client(f);
  TStockFilterForm::Branch(f, 20);
  TStockFilterForm::Unit(f, 1);
  AddMovementOptionControls(f);
  // Zero stands for no journal entry: the balance join then stays an outer one and no change time
  // is looked up.
  json.AddIntegerVariable("fromtransactionid", 0);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f, "Tab_MatSction", 603);
  TStockFilterForm::Attributes(f);
  f.Category("Tab_Package", 510);
  TStockFilterForm::Reservations(f);
  TStockFilterForm::CustomFields(f);
}

// The names match the columns and aliases that GetMatlistReport selects, so an alias changed there
// has to change here too. The select also returns ut_equal, which gets no column.
void GetMatlistReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"Material_id"});
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Material_Class_Name", 53, 1, true, 5},
      {"ut_name", 501, 1},
      {"Material_BarCode", 275, 1},
      {"Manufactured_BY", 561, 1},
      {"Material_Color", 556, 1},
      {"Material_Size", 557, 1},
      {"Material_Source", 253, 1},
      {"Material_Percent", 558, 1},
      {"Material_chemical", 559, 1},
      {"Material_Note", 105, 1},
      {"Material_expired_Date", 3179, 1},
      {"Ut_Sell_Price", 3260, 3, true, 5},
      {"Ut_BuyPrice", 3261, 3},
      {"Ut_HG_Price", 410, 3},
      {"Ut_G_Price", 409, 3},
      {"Ut_Exp_Price", 411, 3},
      {"Ut_Dis_Price", 412, 3},
      {"mat_ammount", 1306, 3, true, 5},
  });
}

void DoMatlistReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TMatlistArgs a;
  // The custom-field filters count wherever the request puts them, not on their own page only.
  a.Filters =
      ReadStockFilters(p, {.Item = "Fram_Mat", .ItemMulti = "F_MSMats", .Store = "Fram_Store", .CustomCategory = ""});
  a.PayType = p.Int("Cb_BillPayType");
  a.FromTransaction = p.Int("fromtransactionid");
  GetMatlistReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetMatlistReportColumnHeader)));
}

void GetMatlistReport(TQuery& qry, Tu_session& session, const TMatlistArgs& a, TReportOpen open) {
  TStockFilters f = a.Filters;
  ApplyPeriod(session, f);
  // The movement conditions need the filters as ApplyPeriod left them, while the caller's
  // arguments are const, so a copy carries the adjusted filters on.
  TMatlistArgs resolved = a;
  resolved.Filters = f;
  TBc_Functions& fn = Functions(session);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // The movement query is gathered apart from the script because only the conditions themselves
  // tell whether it is needed. Without a movement filter nothing of it reaches the script and the
  // list covers items that have no bill lines at all.
  SqlLines moved;
  for (const char* line : {"select", "  distinct(bill_detail.Process_Material_ID) as Mid"}) moved.Add(line);
  AddMovedLineSources(moved);
  moved.Add("WHERE");
  // This supplies the first condition after WHERE. The ones that follow start with And, so the
  // order of these calls has to stay.
  AddLineStoreJoinCondition(moved);
  const bool byMovement = detail_matlist::AddMatlistMovementConditions(session, moved, resolved);
  if (byMovement) {
    AddMemoryTableHead(sql, "MatList_TEMP");
    for (const std::string& line : moved.Lines()) sql.Add(line);
    sql.Add("     );");
    sql.Add("ALTER TABLE  MatList_TEMP");
    // The key is possible because the select is distinct: an item with three matching lines gives
    // one row. It also keeps the join to material from multiplying the balance rows that are
    // summed per item.
    sql.Add("  ADD PRIMARY KEY (Mid);");
    script.DropAfter("MatList_TEMP");
  }

  script.ResultHead();
  sql.Add("select material_id as Material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("  ,`units`.`ut_name`");
  sql.Add("  ,material.`Material_code` AS Material_code");
  sql.Add(StorFunctions(session).GetBarcodeField("material.Material_BarCode", "Material_BarCode", true, true));
  sql.Add("  ,material.Manufactured_BY");
  sql.Add("  ,material.Material_Color");
  sql.Add("  ,material.Material_Size");
  sql.Add("  ,if(material.Material_expired_Date='Y'," + SqlQuotedStr(TermText(3901)) + "," +
          SqlQuotedStr(TermText(2424)) + ") as Material_expired_Date");
  // Each balance is divided by the unit's size before the sum. With ut_equal 12, balances of 24
  // and 12 give 2 + 1 = 3. An item whose outer join finds no balance row would sum to null, which
  // ifnull turns into 0.
  for (const char* line : {"  ,material.Material_chemical", "  ,material.Material_Source", "  ,material.Material_Percent",
                           "  ,material.Material_Note", "  ,units.ut_equal",
                           "  ,ifnull(SUM(mat_balancing.mat_amount / ut_equal),0) as mat_ammount"})
    sql.Add(line);
  sql.Add("  ," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  const std::pair<int, const char*> prices[] = {{1, "Ut_Sell_Price"}, {0, "Ut_BuyPrice"}, {2, "Ut_HG_Price"},
                                                {3, "Ut_G_Price"},    {17, "Ut_Exp_Price"}, {18, "Ut_Dis_Price"}};
  for (const auto& [kind, name] : prices) sql.Add("  ," + fn.AddPricetoSql(kind, name, true, true));
  sql.Add("from material");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("  INNER JOIN `material_class` ON (material.`Material_Class_ID`=material_class.`Material_Class_ID`)");
  if (byMovement) sql.Add("  INNER JOIN MatList_TEMP ON (material.`material_id`=MatList_TEMP.mid)");
  // Without a journal entry the outer join keeps items that have no balance row. With one, the
  // inner join drops them, as they have no change time to compare.
  sql.Add(std::string("  ") + (a.FromTransaction < 1 ? "left outer" : "inner") +
          " join mat_balancing on (mat_balancing.mat_id=material_id)");
  // These extend the balance join: balances of other stores leave the sum, not the item.
  fn.AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, f.Branch);
  fn.AddGeneralMatCondtions(&sql, false, "mat_balancing.mat_id", false);
  // Still part of the join's ON clause, so it has to be written before the where line. With the
  // outer join, an item stocked only in other stores stays listed with a balance of 0; moved below
  // the where, it would drop that item.
  if (f.Store) sql.Add(" AND (mat_balancing.storage_id IN " + StoreWithSons(session, f.Store) + ") ");
  sql.Add("where 1=1");
  AddUnitCondition(sql, f.Unit);
  AddMatCardConditions(session, sql, f);
  if (a.FromTransaction > 0) {
    const Variant when = session.Connection().RunSelect(
        "select tran_datetime from transactions_log where trlg_id=" + std::to_string(a.FromTransaction) + " ",
        Variant(0));
    // The time may arrive as a date value or as something that converts to a number, so both kinds
    // are brought to TDateTime. A result that is not above zero adds no time limit, though the
    // inner join chosen above still applies.
    const TDateTime t = when.kind() == Variant::Kind::DateTime ? when.AsDateTime() : TDateTime(when.ToFloat(0));
    // As a where condition this works on balance rows before they are grouped: the sum takes the
    // rows changed after the entry, and an item with no such row leaves the list.
    if (t.Value() > 0) sql.Add(" AND (mat_balancing.mat_updatedt > " + SqlDateTimeStr(t) + " ) ");
  }
  // Unit name, size and prices are selected outside any aggregate, so one row per item relies on
  // the unit condition above leaving one unit for each item.
  sql.Add("group by Material_id");
  const std::string chosen = ChosenItemsOrder("material_id", f.Items);
  // Explicitly chosen items bring their own order, which goes ahead of the code; otherwise the
  // code alone sorts the list.
  sql.Add("ORDER BY " + (chosen.empty() ? "" : chosen + ",") + "Material_code");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
