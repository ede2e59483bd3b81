// Report 540's script: MatMM_TEMP sums the bill lines per first-stage group and store row,
// Mat_temp holds the items in their chosen unit, and the final SELECT joins the two and sums
// again by the chosen grouping.
#include <functional>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "core/lang/languages.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_group_balance_report.h"
#include "session/base/option_views.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// "group by a" then ",b" per line; nothing without items.
void AddGroupingLines(SqlLines& sql, const char* head, const std::vector<std::string>& items) {
  for (size_t i = 0; i < items.size(); ++i) sql.Add((i == 0 ? std::string(head) : ",") + items[i]);
}

// "process_material_id" with the section columns when sections are a stock dimension.
std::string ItemWithSections(const Tu_session& session) {
  // The helper's first line is appended directly to the item id, so it has to bring its own
  // leading comma. An empty list means that sections do not divide the stock.
  SqlLines cols;
  AddMatColFieldsToSql(session, cols);
  return cols.empty() ? "process_material_id" : "process_material_id" + cols[0];
}

// The four specifications in the order colour, size, source, percent.
struct SpecKey {
  // Pointers to members let one loop handle all four specifications: `by` picks the user's
  // grouping switch. A specification is taken either from the bill line (lineField) or from the
  // item's card (cardField).
  bool TMatGroupBalanceArgs::*by;
  bool TBC_Options::*option;
  const char* lineField;
  const char* name;
  const char* cardField;
};
// The position is meaningful: the same index is used for specOn and passed to the specification
// helpers, so the entries cannot be reordered on their own.
constexpr SpecKey kSpecKeys[] = {
    {&TMatGroupBalanceArgs::ByColor, &TBC_Options::ThereISColor, "bd_colorid", "Mcolor", "Material_Color"},
    {&TMatGroupBalanceArgs::BySize, &TBC_Options::ThereISSize, "bd_sizeid", "Msize", "Material_Size"},
    {&TMatGroupBalanceArgs::BySource, &TBC_Options::ThereISSource, "bd_Sourceid", "MSource", "Material_Source"},
    {&TMatGroupBalanceArgs::ByPercent, &TBC_Options::ThereISPercent, "bd_percentid", "MPercent", "Material_Percent"}};

// The branch name column in the session's language, without alias.
std::string BranchNameField(const Tu_session& session) {
  // Without a language object the plain br_name column is used.
  const TBC_Languages* lang = session.Languages();
  return lang ? lang->GetLangFieldName("br_name", "br_latinname", "", false, false) : "br_name";
}

}  // namespace

// Builds one script in three steps: MatMM_TEMP with sums per first-stage group, Mat_temp with one
// row per item, and a SELECT that joins them and sums again. Whatever the last step groups by must
// already be kept apart by the first, so a new grouping key usually needs an entry in both group
// lists.
void GetMatGroupBalanceReport(TQuery& qry, Tu_session& session, const TMatGroupBalanceArgs& a, TReportOpen open) {
  const TBC_Options& o = session.Options();
  const TStockFilters& f = a.Filters;
  TBc_StorFunctions& stor = StorFunctions(session);
  const int cur = f.Currency;
  const double rate = AccFunctions(session).GetCurEqual(cur, Now());
  // Local copies, because the period may replace both dates. Everything below that uses a date,
  // including the split into periods, must come after this.
  TDateTime from = f.From, to = f.To;
  SessionPeriodToDates(session, f.Period, from, to);
  TPeriodsArr periods;
  if (a.ByPeriod)
    GetPeriod(DateOptionsOf(o), from, to, periods, static_cast<TRepeatDateType>(a.PeriodUnit), a.PeriodLength, false);
  const std::string classItems = ClassItemList(session, f.Classes);
  const std::string level = std::to_string(session.user().per_level);
  const std::string N = std::to_string(o.COUNT_AFTER_COMMA_COUNT), P = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  // The ids are parsed to numbers and written out again, because the same text goes into two IN
  // lists and the field() ordering.
  const std::string itemIds = f.Items.empty() ? "" : IntsToCommaText(ParseIdList(StripOuterChars(f.Items)));

  // The parts of the first stage's sums.
  const std::string Q =
      a.StatisticsUnit ? "(Bill_detail.Statistics_Amount)" : "(Bill_detail.Amount+Bill_detail.Mat_Gift)";
  // An SQL expression for the line's direction; the sums compare it with 1 for in and -1 for out,
  // and multiply by it for net figures.
  const std::string D = GetBillLineDirectionExpr();
  const std::string fromText = SqlQuotedStr(DateToSqlStr(from));
  // A and B cut the movements at the from date. A line dated the day before goes to the previous
  // balance, and a line on the date itself goes to the ins or outs. Without the previous balance
  // both texts are empty, and the WHERE clause applies the lower date instead.
  const std::string A = a.PrevBalance ? "and  Bill.Movement_Date>=" + fromText : "";
  const std::string B = a.PrevBalance ? " Bill.Movement_Date<" + fromText : "";
  // RN and RY separate ordinary bills from returns. When returns are not shown apart RN is empty,
  // so the ordinary in and out columns include them.
  const std::string RN = a.ReturnsApart ? "and  bill_type.WorkasResturn=" + SqlQuotedStr("N") : "";
  const std::string RY = a.ReturnsApart ? "and  bill_type.WorkasResturn=" + SqlQuotedStr("Y") : "";
  // Wraps a price in the currency conversion. It refers to the alias Currency_Bulletin, so the
  // join added further down must use exactly that name.
  const auto V = [&](const std::string& x) {
    return TDc_StorFunctions::CorrectBillValForCurrency(cur, rate, x, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "Currency_Bulletin");
  };
  const std::string CB1 = stor.CorrectCostbuyPricePrivilage(false, false, false);
  const std::string CB2 = stor.CorrectCostbuyPricePrivilage(false, false, true);
  const std::string CP = session.user().CorrectCostPricePrivilage(
      false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
      "bill_detail.costprice", false, "bill_detail.Amount", "units.Ut_Equal", false);
  const std::string SP =
      session.user().CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type", "Bill_detail");
  // Price for the balance values: lines of cost-input bill types use CP, the others use CB2.
  const std::string CV = "IF(not " + GetCostInputBillTypesCondition(session) + "," + CB2 + "," + CP + ")";
  // The choice between cost and selling price affects only the in and out values; the previous and
  // end balances use CV either way.
  const std::string M = a.AtCost ? CP : SP;
  // Values use this quantity even when Q is the statistics quantity, because prices are divided by
  // Ut_Equal of the line's unit. A quantity of 24 at a price of 60 with a Ut_Equal of 12 gives 24
  // * 5 = 120.
  const std::string lineQty = "(Bill_detail.Amount+Bill_detail.Mat_Gift)";

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();

  // ---- first stage ----
  sql.Add("drop temporary table   IF  EXISTS  MatMM_TEMP  ;");
  // IF NOT EXISTS would keep a table left by the previous run, with its old rows; the drop before
  // it makes sure that a new one is filled.
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS MatMM_TEMP   AS (");
  for (const char* line : {"SELECT", "      process_material_id", "      ,Storage.Storage_ID", "     , bill_type.BType_ID"})
    sql.Add(line);
  AddLineStoreBillColumns(session, sql);
  sql.Add("      ,bill_type.WorkasResturn");
  sql.Add("      ,bill_type.BType_IO");
  sql.Add("      ,(" + V(CB1) + " / units.Ut_Equal) as costbuyprice,");
  // No leading comma here: the line before ends with one.
  sql.Add(LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("     , Client.Client_F_Name");
  sql.Add("     , bill.Client_id");
  // Carries no date test, so with the previous balance on it is the end balance: 10 before the
  // date, 5 in and 3 out give 12. Without the previous balance it is the net movement since the
  // from date.
  sql.Add("   ,sum(" + Q + "* " + D + "           ) As All_Amount");
  if (a.PrevBalance) {
    sql.Add("   ,sum(if( " + B + ", " + Q + "* " + D + "           ,0)) As pre_Amount");
    sql.Add(",sum(if( " + B + "," + lineQty + "* " + D + "   *   (" + V(CV) + " / units.Ut_Equal) " +
            "           ,0)) As pre_Pricess");
  } else {
    // The final SELECT reads both columns in either case, so they are filled with zeros instead of
    // being left out.
    sql.Add(",0 as pre_Amount");
    sql.Add(",0 as pre_Pricess");
  }
  // Out and in quantities, plain or (with RY) of returns, and their values.
  const auto amounts = [&](const std::string& R, const char* outAlias, const char* inAlias) {
    // D appears as a condition here and not as a factor, so outs are summed as positive
    // quantities.
    sql.Add("   ,sum(if(" + D + "=-1 " + A + " " + R + ", " + Q + "           ,0)) As " + outAlias);
    sql.Add("   ,sum(if(" + D + "=1 " + A + " " + R + ", " + Q + "           ,0)) As " + inAlias);
  };
  const auto values = [&](const std::string& R, const char* outAlias, const char* inAlias) {
    for (const auto& [dir, alias] : {std::pair{"=-1 ", outAlias}, std::pair{"=1 ", inAlias}})
      sql.Add("   ,sum(if(" + D + dir + A + " " + R + ", " + lineQty + "   *   (" + V(M) +
              " / units.Ut_Equal)            ,0)) As " + alias);
  };
  amounts(RN, "Out_Amount", "In_Amount");
  sql.Add("   ,sum(" + lineQty + "* " + D + "   *   (" + V(CV) + " / units.Ut_Equal)            ) As All_Pricess");
  values(RN, "Out_pricess", "In_pricess");
  // Splits the period's net value by pay type, counting only lines with Process_Id 0. It uses CP
  // whatever the cost option says.
  if (a.ByBillType) {
    for (const auto& [kind, alias] : {std::pair{"Y", "St_CashAmount"}, std::pair{"N", "St_LaterAmount"}})
      sql.Add(", sum(if(pay_type=" + SqlQuotedStr(kind) + " " + A + " and Process_Id=0,(" + lineQty + "* " + D +
              "   *   (" + V(CP) + " / units.Ut_Equal)            ),0)) As " + alias);
  }
  // The same two builders run again with the return condition, so the ordinary and the return
  // columns differ in that test alone.
  if (a.ReturnsApart) {
    amounts(RY, "Outr_Amount", "Inr_Amount");
    values(RY, "Outr_pricess", "Inr_pricess");
  }
  sql.Add(",bill.bill_tid");
  stor.addmatcolres(sql, false, false, false, "Bill_detail");
  if (a.ByPeriod) {
    // Writes one WHEN per period, so with periods starting on 1 January and 1 July a movement on
    // 15 August gets the second one's value, datindex 1. A date outside all periods gives NULL.
    // That includes the movements before the from date, which therefore form a group of their own
    // when the previous balance is on.
    const auto periodCase = [&](const char* alias, const std::function<std::string(size_t)>& value) {
      sql.Add(",Case ");
      for (size_t i = 0; i < periods.size(); ++i)
        sql.Add("when (Movement_Date >= " + SqlDateStr(periods[i].FrmDate) + ") and  (Movement_Date <=" +
                SqlDateStr(periods[i].ToDate) + ") then " + value(i));
      sql.Add(std::string("end as ") + alias);
    };
    periodCase("datindex", [](size_t i) { return std::to_string(i); });
    periodCase("frmdate", [&](size_t i) { return "date(" + SqlDateStr(periods[i].FrmDate) + ")"; });
    periodCase("Todate", [&](size_t i) { return "date(" + SqlDateStr(periods[i].ToDate) + ")"; });
  }
  sql.Add(",bill.bill_brid");
  // Only specifications enabled in the options are read from the bill line. The others come from
  // the item's card in Mat_temp, and the same test guards the joins below.
  for (int k = 0; k < 4; ++k)
    if (a.*kSpecKeys[k].by && specOn[k]) AddMatSpecSelectFieldsToSql(o.EnabelMultiItemSpecification, session.lang_id(), sql, k);

  sql.Add("FROM");
  sql.Add("    Bill_detail");
  sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(cur), "Currency_Bulletin");
  // Joins the unit in which the line was written, not the report's unit, because the line's prices
  // refer to it.
  sql.Add("  INNER join units on (Bill_detail.Unit_ID=  units.Ut_Id)");
  // A store of 0 is replaced by the line's delivery store, so that goods not yet assigned to a
  // store are counted at the delivery store.
  const std::string fromStore = a.DeliveryStores
                                    ? "if(Bill_detail.Store_From_ID=0,Bill_detail.bd_delvstor,Bill_detail.Store_From_ID)"
                                    : "Bill_detail.Store_From_ID";
  const std::string toStore = a.DeliveryStores
                                  ? "if(Bill_detail.Store_TO_ID=0,Bill_detail.bd_delvtostor,Bill_detail.Store_TO_ID)"
                                  : "Bill_detail.Store_TO_ID";
  // The OR matches either side of the line, so a transfer between two stores yields one row for
  // each of them. With delivery stores the outer join also keeps lines that match no store.
  sql.Add(std::string("  ") + (a.DeliveryStores ? "left outer" : "inner") + "  join Storage on (((" + fromStore +
          " = Storage.Storage_ID) OR");
  sql.Add("     (" + toStore + " = Storage.Storage_ID)) ");
  // The store and reservation conditions extend the store join's ON condition.
  Functions(session).AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  AddReservationConditions(session, sql, f);
  // Closes the ON condition, so it must follow the store and reservation conditions.
  sql.Add(")");
  for (int k = 0; k < 4; ++k)
    if (a.*kSpecKeys[k].by && specOn[k])
      AddMatSpecJoinsToSql(o.EnabelMultiItemSpecification, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid",
                           "Bill_detail.bd_Sourceid", "Bill_detail.bd_percentid", k);
  sql.Add("    LEFT OUTER JOIN Client ON (Bill.Client_ID = Client.Client_ID)");

  sql.Add("WHERE");
  // Gives the WHERE clause its first condition, so that each later one can begin with "and".
  sql.Add("   Bill.bill_id!=0   ");
  Functions(session).AddBranshBill(&sql);
  Functions(session).AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddAttributeConditions(session, sql, f, true);
  if (o.DEF_HASManf) sql.Add("And bill_detail.process_id=0");
  AddItemGroupCondition(session, sql, f.ItemGroup, "process_material_id");
  if (f.Store) sql.Add("and (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ") ");
  if (!classItems.empty()) sql.Add("and (process_material_id in " + classItems + " )  ");
  AddCostCentreCondition(session, sql, f.CostCentre);
  if (a.PayKind == 1) sql.Add("  AND(Bill.Pay_Type = " + SqlQuotedStr("Y") + ")");
  if (a.PayKind == 2) sql.Add("  AND(Bill.Pay_Type = " + SqlQuotedStr("N") + ")");
  if (a.Item) sql.Add("and (process_material_id = " + std::to_string(a.Item) + " )  ");
  if (!itemIds.empty()) sql.Add("and (process_material_id in (" + itemIds + ")) ");
  if (!a.Clients.empty()) sql.Add("and (Bill.Client_ID in (" + IntsToCommaText(a.Clients) + ")) ");
  // A fresh filter that holds only the client, its group and the delegate; the remaining fields
  // keep their defaults, so the helper gets nothing else to act on.
  TStockFilters clients;
  clients.Client = a.Client;
  clients.ClientGroup = f.ClientGroup;
  clients.Delegate = f.Delegate;
  AddClientConditions(session, sql, clients);
  if (a.User) sql.Add("  AND(bill.User_ID = " + std::to_string(a.User) + ")");
  // A lower bound here would remove the movements that make up the previous balance, so it is
  // written only when that balance is off. A zero date means no bound.
  if (!a.PrevBalance && from.Value() > 0) sql.Add("and (Bill.Movement_Date >= " + fromText + ") ");
  if (to.Value() > 0) sql.Add("and (Bill.Movement_Date <= " + SqlQuotedStr(DateToSqlStr(to)) + ") ");
  if (!TrimView(a.Ref).empty()) sql.Add(" and  bill_detail.RefId= " + SqlQuotedStr(a.Ref, true) + " ");
  AddSectionConditions(session, sql, f);
  stor.AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("and Bill_detail.per_level<= " + level + " ");
  if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add("  AND(Bill.Bill_Type_ID in (''))");
  // Values other than 1 and 2 fall back to "contains".
  if (!a.Note.empty()) {
    if (a.NoteMatch == 2)
      sql.Add("AND ( (Bill_detail.Acc_Notes  = " + SqlQuotedStr(a.Note) + "))");
    else
      sql.Add(std::string("AND ( ") + (a.NoteMatch == 1 ? "not" : "") + "(Bill_detail.Acc_Notes  LIKE " +
              SqlQuotedStr("%" + a.Note + "%") + "))");
  }
  std::vector<std::string> groups;
  bool itemBySpec = false;
  // Detects a chosen specification that is switched off in the options and so has to be read from
  // the item's card.
  for (int k = 0; k < 4; ++k) itemBySpec = itemBySpec || (a.*kSpecKeys[k].by && !specOn[k]);
  // Class and card specifications are known only through the join on the item. The items must
  // therefore stay separate in this stage even when the user did not group by item.
  if (a.ByItem || a.ByClass || itemBySpec) groups.push_back(ItemWithSections(session));
  if (a.ByBillType) groups.push_back("Bill.Bill_Type_ID");
  if (a.ByBill) groups.push_back("Bill.Bill_id");
  if (a.ByClient) groups.push_back("Bill.Client_ID");
  if (a.ByBranch) groups.push_back("Bill.bill_brid");
  if (a.ByStore) groups.push_back("storage_id");
  for (int k = 0; k < 4; ++k) {
    if (!(a.*kSpecKeys[k].by && specOn[k]) || !o.EnabelMultiItemSpecification) continue;
    groups.push_back(std::string("bill_detail.") + kSpecKeys[k].lineField);
  }
  if (a.ByPeriod) groups.push_back("datindex");
  AddGroupingLines(sql, "group by ", groups);
  sql.Add(");");

  // ---- the items in their chosen unit ----
  sql.Add("drop temporary table   IF  EXISTS  Mat_temp  ;");
  // Must end up with one row per item, since material_id becomes the primary key below. The unit
  // condition therefore has to leave a single unit for each item; a second row would make the
  // ALTER fail and would double the sums in the join.
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Mat_temp   AS (");
  sql.Add("select material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("      ,material.Material_Code as Mat_Code");
  // The statistics quantity is already in its own unit, so Ut_Equal is 1 and the division in the
  // final SELECT changes nothing.
  if (a.StatisticsUnit) {
    sql.Add(",Material_unit2 as Mat_Unit");
    sql.Add(",1 as Ut_Equal");
  } else {
    sql.Add(",units.ut_name as Mat_Unit");
    sql.Add(",Ut_Equal");
  }
  sql.Add(stor.GetMatBarcodeField("barcode", true, true));
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add(",material.Material_Class_ID");
  // The counterpart of the bill-line specifications: the test on specOn is reversed, so a chosen
  // one is supplied by exactly one of the two tables.
  for (int k = 0; k < 4; ++k)
    if (a.*kSpecKeys[k].by && !specOn[k])
      sql.Add(std::string("  , material.") + kSpecKeys[k].cardField + " as " + kSpecKeys[k].name);
  sql.Add("from material");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  sql.Add("where ");
  sql.Add("material.Material_id>0");
  AddUnitCondition(sql, f.Unit);
  AddAttributeConditions(session, sql, f, false);
  if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
  // The class and item filters are repeated so that the table is not filled with items that the
  // join would drop anyway.
  if (!classItems.empty()) sql.Add("and (material_id in " + classItems + " )  ");
  if (a.Item) sql.Add("and (material_id = " + std::to_string(a.Item) + " )  ");
  if (!itemIds.empty()) sql.Add("and (material_id in (" + itemIds + ")) ");
  Functions(session).AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  sql.Add("); ");
  sql.Add("ALTER TABLE  Mat_temp");
  sql.Add("  ADD PRIMARY KEY (material_id);");

  // ---- final SELECT ----
  script.ResultHead();
  for (const char* line : {"select  ", "process_material_id", ",Storage_ID", ",Storage_Name", ",Bill_ID",
                           ",Movement_Date", ",BType_Name", ",WorkasResturn,BType_IO"})
    sql.Add(line);
  // Converts and rounds each first-stage row before summing, so a total agrees with the rounded
  // parts. With two decimals and a Ut_Equal of 3, two rows of 1 give 0.33 + 0.33 = 0.66, not 0.67.
  const auto qty = [&](const std::string& expr, const std::string& alias) {
    sql.Add(",sum(round(" + expr + " / Ut_Equal," + N + ")) as " + alias);
  };
  // No division by the unit: a value is money for the entire line, whatever unit the item is shown
  // in.
  const auto value = [&](const std::string& expr, const std::string& alias) {
    sql.Add(",sum(round(" + expr + " ," + P + ")) as " + alias);
  };
  qty("All_Amount", "All_Amount");
  qty("pre_Amount", "pre_Amount");
  value("pre_Pricess", "pre_Pricess");
  qty("Out_Amount", "Out_Amount");
  qty("In_Amount", "In_Amount");
  value("All_Pricess", "All_Pricess");
  value("Out_pricess", "Out_pricess");
  value("In_pricess", "In_pricess");
  if (a.ReturnsApart) {
    // Returns are set against the opposite side: goods going out on a return reduce the ins. With
    // 100 in, 10 returned out, 60 out and 5 returned in, the nets are 90 and 55, and their
    // difference of 35 is the period's movement.
    qty("(In_Amount-Outr_Amount)", "net_inAmount");
    qty("(Out_Amount-Inr_Amount)", "net_outAmount");
    value("(In_pricess-Outr_pricess)", "net_inpricess");
    value("(Out_pricess-Inr_pricess)", "net_outpricess");
    qty("Outr_Amount", "Outr_Amount");
    qty("Inr_Amount", "Inr_Amount");
    value("Outr_pricess", "Outr_pricess");
    value("Inr_pricess", "Inr_pricess");
    // The All_in and All_out fields feed the report's totals. They take the net figures here and
    // the plain ones otherwise, so the names stay the same in both modes.
    qty("(In_Amount-Outr_Amount)", "All_inAmount");
    qty("(Out_Amount-Inr_Amount)", "All_outAmount");
    value("(In_pricess-Outr_pricess)", "All_inpricess");
    value("(Out_pricess-Inr_pricess)", "All_outpricess");
  } else {
    qty("In_Amount", "All_inAmount");
    qty("Out_Amount", "All_outAmount");
    value("In_pricess", "All_inpricess");
    value("Out_pricess", "All_outpricess");
  }
  if (a.ByBillType) {
    // Rounded after summing, unlike the other values.
    sql.Add(",round(sum((St_CashAmount))," + P + ") as CashVal");
    sql.Add(",round(sum((St_LaterAmount))," + P + ") as LaterVal");
  }
  for (const char* line : {",Client_Name", ",Client_F_Name", ",Client_id", ",bill_tid", ",Mat_Col1", ",Mat_Col2",
                           ",Mat_Col3", ",Mat_Col4", ",Mat_Col5", ",Mat_Col6", ",material_id", ",Mat_NAme",
                           ",Mat_Code", ",Mat_Unit", ",barcode,Ut_Equal,Material_Class_Name"})
    sql.Add(line);
  if (a.ByPeriod) {
    sql.Add(",datindex");
    sql.Add(",frmdate");
    sql.Add(",Todate");
  }
  // The branch table is joined with an outer join, so a bill without a matching branch shows a
  // substitute text instead of NULL.
  if (a.ByBranch)
    sql.Add(",ifnull(" + BranchNameField(session) + "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  for (int k = 0; k < 4; ++k) {
    if (!(a.*kSpecKeys[k].by)) continue;
    const std::string name = kSpecKeys[k].name;
    // A specification from the bill line also has an id column; one from the item's card has only
    // its name.
    sql.Add(specOn[k] ? "," + name + "," + name + "id" : "," + name);
  }
  sql.Add("from MatMM_TEMP");
  sql.Add("inner join  Mat_temp on (MatMM_TEMP.process_material_id=Mat_temp.material_id)");
  if (a.ByBranch) sql.Add("left outer join  comp_branchs on (MatMM_TEMP.bill_brid=comp_branchs.br_id)");
  sql.Add("where material_id!=0 ");
  // Works on first-stage rows, before the second grouping, and so drops a row with its previous
  // balance when nothing moved in the period. The group of movements before the from date has no
  // ins or outs and disappears here too.
  if (a.MovedOnly) {
    sql.Add("and (");
    sql.Add("(In_Amount!=0) or (Out_Amount!=0)");
    if (a.ReturnsApart) sql.Add(" or (Inr_Amount!=0) or (Outr_Amount!=0)");
    sql.Add(")");
  }
  if (a.NonZeroOnly) sql.Add("and All_Amount!=0");
  // The list is reused for the coarser second grouping. It names result columns instead of bill
  // columns, and the class can be a key now that Mat_temp is joined.
  groups.clear();
  if (a.ByItem) groups.push_back(ItemWithSections(session));
  if (a.ByBillType) groups.push_back("BType_ID");
  if (a.ByBill) groups.push_back("bill_id");
  if (a.ByClient) groups.push_back("Client_ID");
  if (a.ByBranch) groups.push_back("bill_brid");
  if (a.ByStore) groups.push_back("storage_id");
  if (a.ByClass) groups.push_back("Material_Class_ID");
  for (int k = 0; k < 4; ++k)
    if (a.*kSpecKeys[k].by) groups.push_back(kSpecKeys[k].name);
  if (a.ByPeriod) groups.push_back("datindex");
  AddGroupingLines(sql, "group by ", groups);
  std::vector<std::string> order;
  if (a.ByItem) {
    // field() returns the position in the chosen list, which keeps the items in the user's order;
    // the id then settles the rest.
    if (!itemIds.empty()) order.push_back("field(process_material_id," + itemIds + ")");
    order.push_back(ItemWithSections(session));
  }
  if (a.ByBillType) order.push_back("BType_ID");
  if (a.ByClient) order.push_back("Client_ID");
  if (a.ByBranch) order.push_back("bill_brid");
  if (a.ByStore) order.push_back("storage_id");
  for (int k = 0; k < 4; ++k)
    if (a.*kSpecKeys[k].by) order.push_back(kSpecKeys[k].name);
  if (a.ByClass) order.push_back("Material_Class_ID");
  if (a.ByPeriod) order.push_back("datindex");
  // Without periods the largest outgoing quantity comes first, but only among rows that are equal
  // in the keys before it. With periods, datindex has already put them in sequence.
  if (!a.ByPeriod) order.push_back(a.ReturnsApart ? "net_outAmount desc" : "Out_Amount desc");
  if (a.ByBill) order.push_back("Movement_Date,bill_id");
  AddGroupingLines(sql, "order by ", order);
  script.ResultTail();
  // MatMM_TEMP stays until the next run drops it.
  script.DropAfter("Mat_temp");
  script.Run();
}

}  // namespace quenda
