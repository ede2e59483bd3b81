/*
 * Appends the SQL text that the item activity reports have in common to a script the caller is
 * building. A caller writes the sources, then WHERE and the line-store pairing, and then the
 * moved-line filters, which continue that clause with "and". The item-card filters serve queries
 * on the material table instead. Nothing is run or kept here, so the order of the calls alone
 * decides whether the statement is valid.
 */
#include "reports/stock/item_activity_sql_p.h"

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// 0 adds nothing, 1 asks for 'Y', and every other value asks for 'N'.
void AddPayTypeCondition(SqlLines& sql, int payType) {
  if (payType == 1) sql.Add("and pay_type=" + SqlQuotedStr("Y"));
  else if (payType != 0) sql.Add("and pay_type=" + SqlQuotedStr("N"));
}

void AddMovementOptionControls(TReportForm& f) {
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::Delegate(f);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(f.Session())});
}

void AddMovedLineConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f, const TMovedLineOptions& opt) {
  TBc_Functions& fn = Functions(session);
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  fn.AddBranshBill(&sql);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddItemGroupCondition(session, sql, f.ItemGroup, "process_material_id");
  AddItemCondition(sql, "process_material_id", f.Items);
  AddCostCentreCondition(session, sql, f.CostCentre, "bill.cc_id");
  // The flag is true for conditions on bill lines, while AddMatCardConditions passes false for the
  // item card.
  AddAttributeConditions(session, sql, f, true);
  AddStoreCondition(session, sql, "Storage.Storage_ID", f.Store);
  AddReservationConditions(session, sql, f);
  AddClientConditions(session, sql, f);
  AddPayTypeCondition(sql, opt.PayType);
  // Callers that clear EmptyBillTypesNoBill get all bill types when the list sets no condition.
  if (!AddBillTypeCondition(sql, f.BillTypes) && opt.EmptyBillTypesNoBill) sql.Add("And (Bill.Bill_Type_ID in (''))");
  if (opt.WithDates) {
    if (f.From.Value() > 0) sql.Add("And (Bill.Movement_Date >= " + SqlDateStr(f.From) + ")  ");
    if (f.To.Value() > 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
  }
  AddSectionConditions(session, sql, f);
}

void AddMatCardConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f) {
  if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
  Functions(session).AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  AddItemGroupCondition(session, sql, f.ItemGroup, "Material_id");
  AddAttributeConditions(session, sql, f, false);
  AddItemCondition(sql, "Material_id", f.Items);
  AddClassCondition(session, sql, "Material_id", f.Classes);
}

void AddMovedLineSources(SqlLines& sql) {
  for (const char* line : {"FROM", "    Storage,", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)"})
    sql.Add(line);
}

// Writes neither WHERE nor a leading "and", so it can open a clause. The outer parentheses keep
// the OR together when more conditions follow.
void AddLineStoreJoinCondition(SqlLines& sql) {
  sql.Add("     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
  sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID))");
}

}  // namespace quenda
