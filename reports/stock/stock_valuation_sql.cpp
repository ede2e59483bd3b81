// Report 10's script: matlist_temp holds the items in scope with their currency, MatLast_TEMP
// the bill lines' signed balances per item, store and the chosen keys, unitlast_temp the row
// unit (every unit when split by unit) with its standard price, MatPr_temp the price list of the
// kind; the final SELECT values the balances. The unit split hands each item's balance down its
// units from the largest: window columns give every row the sizes of the larger units, so no
// session variable carries a value from row to row. The lines are read once: folded per their
// keys and their two stores before the store rows split them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/unit_split_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_stock_valuation_sql {

// The stores whose final account lies under the account (by code when given): "(" ids ")", or a
// list that matches no store; "" when stores name no final account.
std::string FinalAccStores(Tu_session& session, int accId, const std::string& code) {
  TQuery q(&session.Connection());
  // Company databases whose stores carry no final account have one stock for every final
  // account: no store condition.
  q.SQL().Add("select count(*) as n from information_schema.columns where table_schema=database()"
              " and table_name='storage' and column_name='Final_Acc'");
  q.Open();
  const bool linked = q.FieldByName("n").AsInteger() > 0;
  q.close();
  q.SQL().Clear();
  if (!linked) return "";
  if (!code.empty()) {
    q.SQL().Add("select acc_id from acc_account where acc_code=" + SqlQuotedStr(code));
    q.Open();
    accId = q.Eof() ? -1 : q.FieldByName("acc_id").AsInteger();
    q.close();
  }
  std::string ids;
  if (accId > 0) {
    const std::string sons = AccFunctions(session).Get_FinallAccSonsList(accId);
    q.SQL().Clear();
    q.SQL().Add("select Storage_ID from storage where Final_Acc in " + sons);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      ids += (ids.empty() ? "" : ",") + std::to_string(q.FieldByName("Storage_ID").AsInteger());
  }
  return "(" + (ids.empty() ? SqlQuotedStr("") : ids) + ")";
}

// The line where `condition` holds as a text that sorts by date, bill and line with its value
// (rounded to `digits`) at the end, NULL where it does not hold: the max of a group is its most
// recent line.
std::string LatestLine(const std::string& value, const std::string& condition, const std::string& digits) {
  return "if(" + condition + ",concat(ifnull(date_format(bill.Movement_Date,'%Y%m%d%H%i%s'),'00000000000000'),lpad(bill.bill_id,11,'0'),"
         "lpad(bill_detail.Bill_Detail_ID,11,'0'),round(" + value + "," + digits + ")),null)";
}

// The value of the most recent of the LatestLine texts, as DECIMAL(40, digits); 0 without any.
std::string LatestLineValue(const std::string& latestLine, const std::string& digits) {
  return "ifnull(cast(substring(max(" + latestLine + "),37) as DECIMAL(40," + digits + ")),0)";
}

// The kinds the form does not offer, which look up a client's or a bill's price, value as the
// nearest kind that stands without one.
int ValuationKind(int kind) {
  switch (kind) {
    case 12: return 13;  // first-in-first-out cost: the lines' recorded cost
    case 14: return 4;   // a client's last purchase price: the last purchase price
    case 15: return 19;  // the last line cost: the last purchase cost
    case 22: return 21;  // the last line price: the last purchase line price
    default: return kind;
  }
}

}  // namespace detail_stock_valuation_sql

std::vector<TMonthEnd> MonthEndPeriods(int count, TDateTime ref) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<TMonthEnd> out;
  const DateParts d = (ref.Value() == 0 ? Today() : ref).Date();
  for (int i = 0; i < count; ++i) {
    int m = d.month - i, y = d.year;
    while (m < 1) m += 12, --y;
    const TDateTime first = TDateTime::FromDate(y, m, 1);
    const TDateTime next = m == 12 ? TDateTime::FromDate(y + 1, 1, 1) : TDateTime::FromDate(y, m + 1, 1);
    char yy[8];
    std::snprintf(yy, sizeof yy, "%02d", y % 100);
    out.push_back({"f" + std::to_string(i), std::string(kMonths[m - 1]) + "-" + yy, first,
                   TDateTime(next.Value() - 1)});
  }
  return out;
}

void GetLastPerMatReport(TQuery& qry, Tu_session& session, const TStockValuationArgs& in, TReportOpen open) {
  using namespace detail_stock_valuation_sql;
  TStockValuationArgs a = in;
  const TBC_Options& o = session.Options();
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const TDc_StorPricing pricing(session);
  bool* by = a.By;
  if (by[svUnit]) by[svItem] = true;
  // One row of the whole value: the keys still part the balances, so that a zero or negative
  // balance is left out per key; only the split into units has no place in it.
  if (a.SingleResult) {
    by[svUnit] = false;
    a.MonthEnds = false;
  }
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const TDateTime refDate = a.To.Value() == 0 ? Today() : a.To;
  const std::vector<TMonthEnd> months =
      a.MonthEnds && a.MonthCount > 0 ? MonthEndPeriods(a.MonthCount, refDate) : std::vector<TMonthEnd>{};
  const int cur = a.Currency > 0 ? a.Currency : 1;
  const double rate = a.Rate != 0 ? a.Rate : AccFunctions(session).GetCurEqual(cur, refDate);
  bool grouped = false;
  for (bool b : a.By) grouped = grouped || b;
  const bool unitSplit = by[svUnit] && !a.SingleResult;
  if (a.BillTypes.empty()) a.BillTypes = "(-1)";
  int kind = ValuationKind(a.PriceKind);
  // With plain line costs the last incoming cost is the average. Not so with each store costed
  // apart: a move brings the sender's cost into the receiver's average, which no line carries,
  // and the lines' recorded cost values each store at its own.
  if (kind == 13 && !o.SeperateMatCostForStor &&
      stor.GetcostbuypriceField("bill_type", "bill_detail") == "bill_detail.costbuyprice")
    kind = 20;
  const std::string Q = a.QuantityKind == 1   ? "Bill_detail.Amount"
                        : a.QuantityKind == 2 ? "Bill_detail.Mat_Gift"
                                              : "Bill_detail.Amount+Bill_detail.Mat_Gift";
  const std::string classItems =
      a.Classes.empty() ? "" : stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(a.Classes) + ")", true);
  const std::string storeList = a.Stores.empty() ? "" : "(" + stor.GetSubStorForStorlist(a.Stores) + ")";
  const std::string finalStores =
      a.FinalAcc || !a.FinalAccCode.empty() ? FinalAccStores(session, a.FinalAcc, a.FinalAccCode) : "";
  const std::string d = fn.GetRoundPRiceExtraDigits();
  const std::string level = std::to_string(session.user().per_level);
  const bool standard = TDc_StorFunctions::CheckIfStandardPr(kind);
  const bool lastKinds = kind == 4 || kind == 5 || kind == 20 || kind == 21;
  const bool listKind = lastKinds || (kind >= 6 && kind <= 11) || kind == 16;
  const bool recorded = kind == 13;
  const bool lastCost = kind == 19;
  const bool storeSplit = by[svStore] || o.SeperateMatCostForStor;
  const bool snKey = by[svSerial] || o.SepeateCostBySn;
  const bool brKey = by[svBranch] || o.SepeatecostByBr;
  const bool ccKey = by[svCostCentre] || o.SepeatecostByCC;
  const bool needUnits1 = recorded || lastCost || a.InOut || a.SellPrice;
  // Item sections key the balances by the line's section texts (",mat_col1..."), or count as
  // quantities of their own, summed per line.
  const std::string sections = MatColFieldsText(session);
  const bool sectionQuantities = o.MatSecAsVariableut;
  const char* specNames[4] = {"Mcolor", "Msize", "MSource", "MPercent"};
  const char* specItemCols[4] = {"Material_Color", "Material_Size", "Material_Source", "Material_Percent"};
  const char* specLineCols[4] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
  // A specification kept per line (multi-specification and the kind in use) keys the balances
  // by the line's value when it is grouped or costs are separated by it; otherwise the item
  // card's text stands for it.
  const bool specInUse[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  bool lineSpec[4], specSeparated[4];
  for (int k = 0; k < 4; ++k) {
    specSeparated[k] = o.EnabelMultiItemSpecification && specInUse[k] && o.SepeatecostBySpecifications;
    lineSpec[k] = specSeparated[k] || (o.EnabelMultiItemSpecification && specInUse[k] && by[svColor + k]);
  }
  // Signed quantity of a line for the joined store row; entering quantities through the
  // reservation guard.
  const auto R = [&](const std::string& x) { return GetBillOriginZeroExpr(x, a.Attributes.IgnorSellRes, 11); };
  const std::string leaving = "(Bill_detail.Store_From_ID = Storage.Storage_ID)";
  const std::string entering = "(Bill_detail.Store_TO_ID = Storage.Storage_ID)";
  // The lines are folded per their keys and two stores first (TLineSums); a store row then takes
  // the folded sums of its side.
  TLineSums sums;
  const auto signedSum = [&](const std::string& x) {
    return "round(sum(if(" + leaving + ",-" + sums.Sum("(" + x + ")") + ",0)+if(" + entering + "," +
           sums.Sum(R("(" + x + ")")) + ",0)),6)";
  };
  const std::string itemCur = "matlist_temp.Mat_CurID", itemRate = "matlist_temp.Mat_CurEqual";
  // Names, codes and the row's shown columns only where rows are shown.
  const bool shown = !a.ValuesOnly;
  // Only line costs converted from the bill's currency look at the rate history.
  const bool lineRates = a.InOut || recorded || lastCost;
  // Every line of every item is read: in stored order, each line then finds its item and bill by
  // key, cheaper than reaching the lines through the items' index.
  const bool everyLine =
      a.ValuesOnly && !a.Item && a.Items.empty() && classItems.empty() && a.ItemCondition.empty();
  const char* join = everyLine ? "  STRAIGHT_JOIN " : "  INNER JOIN ";

  TReportScript script(qry, open);
  SqlLines& sql = script.SQL();

  // ---- the items in scope ----
  AddMemoryTableHead(sql, "matlist_temp");
  sql.Add("select material_id");
  if (o.UseMatCurForCost) {
    sql.Add(",currency.Cur_id as Mat_CurID");
    sql.Add("," + TDc_AccFunctions::GetCurrBulletinEqual("Cur_Equal") + " as Mat_CurEqual");
  } else {
    sql.Add(",1 as Mat_CurID");
    sql.Add(",1.00 as Mat_CurEqual");
  }
  sql.Add("from material");
  if (o.UseMatCurForCost) {
    sql.Add("  INNER JOIN currency ON (currency.Cur_id = material.Cur_id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, refDate, "currency.cur_id");
  }
  sql.Add("where material_id>0");
  AddAttributeConditions(session, sql, a.Attributes, false);
  if (a.Item) sql.Add("And material_id=" + std::to_string(a.Item) + " ");
  if (!a.ItemCondition.empty()) sql.Add(a.ItemCondition);
  if (a.UserRestrictions) fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  if (!classItems.empty()) sql.Add("And (material_id in " + classItems + " )  ");
  AddItemCondition(sql, "material_id", a.Items);
  AddItemGroupCondition(session, sql, a.ItemGroup, "material.Material_id");
  sql.Add("); ");
  sql.Add("ALTER TABLE  matlist_temp");
  sql.Add("  ADD PRIMARY KEY (material_id);");

  // ---- the balances ----
  AddWorkTableHead(sql, "MatLast_TEMP");
  sql.Add("select");
  sql.Add(signedSum(Q) + " as Real_Mat_Amount");
  if (shown) sql.Add("," + signedSum("bill_detail.Statistics_Amount") + " as Real_Mat_Amount2");
  for (const TMonthEnd& m : months)
    sql.Add("," + signedSum("if(bill.Movement_Date<=" + SqlDateStr(m.ToDate) + "," + Q + ",0)") + " as " + m.FldName +
            "bal");
  if (a.InOut) {
    // Rows not shown per store leave a move between stores out of both, also when stores are
    // costed apart (their balances are still kept per store).
    const std::string noMove =
        by[svStore] ? "" : " and ((bill_detail.Store_From_ID=0) xor  (bill_detail.Store_TO_ID=0)) ";
    const std::string avg = a.AverageBillsOnly ? " and (effect_avg='Y') " : "";
    const std::string cost = "round(" +
                             TDc_StorFunctions::CorrectBillValForCurrency(itemCur, itemRate, "bill_detail.costprice",
                                                                          "bill.Cur_Id", "bill.Cur_Equal", "") +
                             " / units1.Ut_Equal," + d + ")";
    const auto inOut = [&](const std::string& x, bool out) {
      const std::string ret = "WorkasResturn='Y'", non = "WorkasResturn='N'";
      const std::string& plusSide = out ? leaving : entering;
      const std::string& minusSide = out ? entering : leaving;
      return "round(sum(if(" + plusSide + "," + sums.SumIf(R("(" + x + ")"), non + noMove + avg) + ",0)-if(" +
             minusSide + "," + sums.SumIf(R("(" + x + ")"), ret + noMove + avg) + ",0)),6)";
    };
    sql.Add("," + inOut(Q, true) + " as BillsOutAmount");
    sql.Add("," + inOut(Q, false) + " as BillsInAmount");
    sql.Add("," + inOut("(" + Q + ")*" + cost, true) + " as BillsOutPrice");
    sql.Add("," + inOut("(" + Q + ")*" + cost, false) + " as BillsInPrice");
  }
  if (a.MovementDates) {
    sql.Add(",min(BillsMinMovement_Date) as BillsMinMovement_Date");
    sql.Add(",max(BillsMaxMovement_Date) as BillsMaxMovement_Date");
  }
  if (kind == 13) {
    // The recorded line cost per base unit times the signed quantity: the stock's cost.
    const std::string L = session.user().CorrectCostPricePrivilage(
        false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
        "bill_detail.costprice", false, "bill_detail.Amount", "units1.Ut_Equal", false);
    const std::string lineCost = TDc_StorFunctions::CorrectBillValForCurrency(
        itemCur, itemRate,
        "IF(not " + GetCostInputBillTypesCondition(session) + "," + stor.GetcostbuypriceField("bill_type", "bill_detail") +
            "," + L + ")",
        "bill.Cur_Id", "bill.Cur_Equal", "");
    const auto recordedValue = [&](const std::string& quantity) {
      return ",round(sum(if(" + leaving + ",-1,if(" + entering + ",1,0))*" +
             sums.Sum("(" + quantity + ")*" + lineCost + " / units1.Ut_Equal") + ")," + d + ")";
    };
    sql.Add(recordedValue(Q) + " as MP2");
    // Each month end's recorded cost: the lines up to that day.
    for (const TMonthEnd& m : months)
      sql.Add(recordedValue("if(bill.Movement_Date<=" + SqlDateStr(m.ToDate) + "," + Q + ",0)") + " as " + m.FldName +
              "mp2");
  }
  // The latest entering line's value: each fold keeps its latest line (LatestLine), the store
  // rows the latest of their entering folds.
  std::vector<std::string> latest;
  const auto latestValue = [&](const std::string& value, const std::string& condition) {
    latest.push_back(",max(" + LatestLine(value, condition, d) + ") as LatestLine" + std::to_string(latest.size() + 1));
    return LatestLineValue("if(" + entering + ",LatestLine" + std::to_string(latest.size()) + ",null)", d);
  };
  if (lastCost) {
    // The latest purchase line's cost per base unit; sales, moves and other lines carry no
    // purchase cost.
    const std::string cost = TDc_StorFunctions::CorrectBillValForCurrency(
        itemCur, itemRate, stor.GetcostbuypriceField("bill_type", "bill_detail"), "bill.Cur_Id", "bill.Cur_Equal", "");
    sql.Add("," + latestValue(cost + " / units1.Ut_Equal", pricing.PurchaseLineCondition()) + " as MP2");
  }
  if (a.SellPrice)
    sql.Add("," + latestValue("bill_detail.bd_sellprice / units1.ut_equal", "bill_detail.bd_sellprice<>0") +
            " as Itemsellprice");
  if (shown) sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add(",process_material_id,is_process");
  sql.Add(",Storage.storage_id");
  stor.addmatcolres(sql, false, false, false, "Bill_detail");
  if (snKey) sql.Add(",bill_detail.m_sn");
  for (int k = 0; k < 4; ++k)
    if (lineSpec[k]) {
      AddMatSpecSelectFieldsToSql(true, session.lang_id(), sql, k);
      sql.Add(std::string(",bill_detail.") + specLineCols[k]);
    }
  if (by[svExpiry]) sql.Add(",Bill_detail.Expire_Date");
  if (brKey) sql.Add(",bill_detail.bill_brid");
  if (by[svBranch])
    sql.Add(",ifnull(" + SqlFieldExpression(LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "n")) +
            "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  if (ccKey) sql.Add(",bill_detail.cc_id");
  // The folded lines.
  sql.Add("from (select process_material_id,is_process,bill_detail.Store_From_ID,bill_detail.Store_TO_ID");
  if (!sections.empty() || sectionQuantities) sql.Add(",bill_detail.mat_col");
  if (snKey) sql.Add(",bill_detail.m_sn");
  for (int k = 0; k < 4; ++k)
    if (lineSpec[k]) sql.Add(std::string(",bill_detail.") + specLineCols[k]);
  if (by[svExpiry]) sql.Add(",Bill_detail.Expire_Date");
  if (brKey) sql.Add(",bill.bill_brid");
  if (ccKey) sql.Add(",if(bd_ccid=0,cc_id,bd_ccid) as cc_id");
  if (a.MovementDates) {
    sql.Add(",min(Movement_Date) as BillsMinMovement_Date");
    sql.Add(",max(Movement_Date) as BillsMaxMovement_Date");
  }
  for (const std::string& col : sums.Columns()) sql.Add(col);
  for (const std::string& col : latest) sql.Add(col);
  sql.Add("from");
  sql.Add("  bill_detail");
  sql.Add(join + std::string("matlist_temp on (matlist_temp.material_id=bill_detail.process_material_id)"));
  sql.Add(join + std::string("bill ON (bill_detail.Bill_ID = bill.Bill_ID)"));
  sql.Add(join + std::string("bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)"));
  if (lineRates) {
    // The rate history never matches: conversions take the item currency's rate of matlist_temp.
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", itemCur);
    sql.Add("and false");
  }
  if (needUnits1) sql.Add("  INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )");
  if (by[svExpiry]) sql.Add("inner join  Material on (Material.material_id=Bill_detail.process_material_id)");
  sql.Add("where true");
  if (a.NoOrigin9) sql.Add("and (Bill_Orgin!= 9)");
  AddAttributeConditions(session, sql, a.Attributes, true);
  AddReservationConditions(session, sql, a.Attributes);
  sql.Add(o.DEF_HASManf ? " AND bill_detail.process_id=0" : " AND bill_detail.Is_Process=" + SqlQuotedStr("N"));
  if (a.From.Value() != 0) sql.Add("and bill.Movement_Date>=" + SqlDateStr(a.From));
  if (a.To.Value() != 0) sql.Add("and bill.Movement_Date<=" + SqlDateStr(a.To));
  if (a.Item) sql.Add("and bill_detail.process_material_id=" + std::to_string(a.Item));
  if (a.Delegate) sql.Add("and bill.Del_id= " + std::to_string(a.Delegate) + " ");
  if (!classItems.empty()) sql.Add("and process_material_id in " + classItems);
  AddItemCondition(sql, "process_material_id", a.Items);
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  // The line's cost centre, else its bill's: the key the balances are kept and grouped by.
  AddCostCentreCondition(session, sql, a.CostCentre, "if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)");
  if (a.UserRestrictions) {
    sql.Add("And Bill.per_level<= " + level);
    sql.Add("And Bill_detail.per_level<= " + level);
  }
  AddBillTypeCondition(sql, a.BillTypes);
  if (a.UserRestrictions || a.SubBranches) AddBranchConditions(session, sql, "bill.bill_brid", a.SubBranches ? a.Branch : 0);
  if (!a.SubBranches && a.Branch) sql.Add(" and bill.bill_brid= " + std::to_string(a.Branch));
  // The line keys of the balances and, apart from them, their lines' two stores.
  std::vector<std::pair<bool, std::string>> lineKeys = {{by[svExpiry], "Expire_Date"}, {snKey, "m_sn"}};
  for (int k = 0; k < 4; ++k) lineKeys.push_back({lineSpec[k], specLineCols[k]});
  lineKeys.insert(lineKeys.end(), {{brKey, "bill_brid"}, {ccKey, "cc_id"}});
  std::vector<std::pair<bool, std::string>> folds = {{true, "process_material_id,is_process,Store_From_ID,Store_TO_ID"},
                                                     {!sections.empty(), "mat_col"},
                                                     {sectionQuantities, "bill_detail.Bill_Detail_ID"}};
  folds.insert(folds.end(), lineKeys.begin(), lineKeys.end());
  // The folds are grouped again by store: their order does not matter.
  sql.Add(KeyList("group by ", folds) + " order by null");
  sql.Add(") bill_detail");
  for (int k = 0; k < 4; ++k)
    if (lineSpec[k])
      AddMatSpecJoinsToSql(true, sql, "bill_detail.bd_colorid", "bill_detail.bd_sizeid", "bill_detail.bd_Sourceid",
                           "bill_detail.bd_percentid", k);
  if (by[svBranch]) sql.Add("left outer join  comp_branchs on (bill_detail.bill_brid=comp_branchs.br_id)");
  AddLineStoresJoin(sql);
  sql.Add("where true");
  if (!storeList.empty()) sql.Add("and (Storage.Storage_ID IN " + storeList + ") ");
  if (!finalStores.empty()) sql.Add("And storage.Storage_ID in " + finalStores);
  std::vector<std::pair<bool, std::string>> groups = {{true, "process_material_id,is_process"},
                                                      {storeSplit, "Storage.storage_id"}};
  groups.insert(groups.end(), lineKeys.begin(), lineKeys.end());
  sql.Add(KeyList("group by ", groups) + sections);
  sql.Add("having (process_material_id!=-1000)  ");
  if (a.HideZero) sql.Add("and (Real_Mat_Amount!=0) ");
  if (a.HideNegative) sql.Add("and (Real_Mat_Amount>=0) ");
  sql.Add("); ");

  // ---- the row units ----
  AddWorkTableHead(sql, "unitlast_temp", by[svUnit] ? "ut_id" : "material_id");
  sql.Add("select material.material_id");
  std::string customJoin, customCaptions;
  if (shown) {
    sql.Add(",Material_Code");
    sql.Add(",  material.Material_unit2 as Mat_Unit2");
    sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
    sql.Add("  ,units.Ut_Id");
    sql.Add("  ,units.Ut_Name");
    sql.Add("  ,units.Ut_Equal");
    sql.Add(",cast(if(" + stor.GetBarcodeField("units.ut_barcode", "", false, false) + "=''," +
            stor.GetBarcodeField("material.Material_BarCode", "", false, false) + "," +
            stor.GetBarcodeField("units.ut_barcode", "", false, false) + ") as char(512)) as barcode");
    sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
    sql.Add(",material.Material_Class_ID");
    if (standard) sql.Add("," + stor.GetPriceColNameByIndex(kind, false, true, ShowBranches(session)) + " as MP");
    sql.Add(",mat_vatper");
    sql.Add(",material.Material_expired_Date");
    for (int k = 0; k < 4; ++k)
      sql.Add(std::string(",material.") + specItemCols[k] + (lineSpec[k] ? "" : std::string(" as ") + specNames[k]));
    if (by[svSupplier]) {
      sql.Add("," + LangName(session, "Client_Name", "Client_EName", "MSupName"));
      sql.Add(",Material_SupId");
    }
    if (by[svItem]) TCustomFields::AddCustomFieldsToQuery(session, sql, customJoin, customCaptions, kItemCard, "", "", true);
  } else {
    sql.Add(",units.Ut_Id,units.Ut_Equal,material.Material_Class_ID");
    if (standard) sql.Add("," + stor.GetPriceColNameByIndex(kind, false, true, ShowBranches(session)) + " as MP");
    if (by[svExpiry]) sql.Add(",material.Material_expired_Date");
    for (int k = 0; k < 4; ++k)
      if (by[svColor + k] && !lineSpec[k]) sql.Add(std::string(",material.") + specItemCols[k] + " as " + specNames[k]);
    if (by[svSupplier]) sql.Add(",Material_SupId");
  }
  if (by[svUnit]) sql.Add(",ut_order");
  sql.Add(",Mat_CurID");
  sql.Add(",Mat_CurEqual");
  sql.Add("from material");
  sql.Add("inner join matlist_temp on (matlist_temp.material_id=material.material_id)");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("inner join material_class on (material_class.Material_Class_ID=material.Material_Class_ID)");
  if (standard && ShowBranches(session)) {
    const int br = a.Branch ? a.Branch : session.user().user_brid;
    sql.Add("  left outer join branch_matprice on ((branch_matprice.brp_utid=ut_id ) and (brp_brid=" +
            std::to_string(br) + ")) ");
  }
  if (by[svSupplier] && shown) sql.Add("  left outer join client on (client.Client_ID=  Material_SupId)");
  if (!customJoin.empty()) sql.Add(customJoin);
  if (by[svUnit]) {
    sql.Add("where ut_mat_id>0 ");
  } else {
    sql.Add("where true");
    AddUnitCondition(sql, a.Unit);
  }
  sql.Add("); ");

  // ---- the price list ----
  if (listKind) {
    TPriceListArgs pa;
    pa.AddAsTempTable = true;
    pa.CheckPermissions = a.UserRestrictions;
    pa.ConDitionMateriaTb = "matlist_temp";
    pa.matid = a.Item;
    pa.MultiMat = a.Items.empty() ? "" : StripOuterChars(a.Items);
    pa.Children_MatClass = classItems.empty() ? "" : StripOuterChars(classItems);
    pa.brid = kind == 20 && !o.SepeatecostByBr ? 0 : a.Branch;
    pa.SeperateSn = o.SepeateCostBySn, pa.SeperateCC = o.SepeatecostByCC, pa.SeperateBr = o.SepeatecostByBr;
    pa.SeperateColor = specSeparated[0], pa.SeperateSize = specSeparated[1];
    pa.SeperateSource = specSeparated[2], pa.SeperatePercent = specSeparated[3];
    if (!lastKinds) pa.BillTypes = a.BillTypes == "(-1)" ? std::string(kAllBillTypes) : a.BillTypes;
    TQuery pq(&session.Connection());
    std::vector<TDateTime> ends;
    for (const TMonthEnd& m : months) ends.push_back(m.ToDate);
    if (lastKinds)
      pricing.getLastPriceslist(1, 1, kind, pq, a.To, false, 1, ends, pa);
    else if (kind == 6 || kind == 7)
      pricing.GetMedPriceList(kind == 7, 1, 1, pq, pa);
    else if (kind >= 8 && kind <= 11)
      pricing.GetMaxMinPricePriceslist(kind == 10 || kind == 11, kind == 8 || kind == 10, 1, 1, pq, pa);
    else
      pricing.GetActualMedPriceList(1, 1, pq, o.SeperateMatCostForStor, pa);
    for (const std::string& line : pq.SQL().Lines()) sql.Add(line);
  }

  // ---- values ----
  const auto V = [&](const std::string& x, const std::string& P) {
    std::string v;
    if (standard)
      v = "(round((" + x + "*ifnull(" + P + ",0)) / Ut_Equal  ," + d + "))";
    else if (listKind)
      v = "(round((" + x + "*ifnull(" + P + ",0))  ," + d + "))";
    else if (kind == 13)
      v = o.UseContinousInvCost ? "(round(ifnull(" + P + ",0)  ," + d + "))"
                                : "(round(if(" + x + "=0,0,ifnull(" + P + ",0))  ," + d + "))";
    else if (lastCost)
      v = "(round(" + x + "*ifnull(" + P + ",0)  ," + d + "))";
    else
      v = "0";
    // Values are in the item's currency: into the report's.
    return "sum(" +
           TDc_AccFunctions::CorrectFieldCurrency(v, "Mat_CurID", "Mat_CurEqual", cur, rate, false) + ")";
  };
  // Kinds without a price at all (outside the kinds' range) value at 0.
  const std::string P = standard               ? "unitlast_temp.MP"
                        : listKind             ? "MatPr_temp.MP"
                        : recorded || lastCost ? "MatLast_TEMP.MP2"
                                               : "0";
  const std::string value = V("Real_Mat_Amount", P);
  const std::string qty = by[svUnit] ? "sum(Real_Mat_Amount  / Ut_Equal)"
                                     : "sum(round(Real_Mat_Amount  / Ut_Equal," +
                                           std::to_string(o.COUNT_AFTER_COMMA_COUNT) + "))";
  const bool resultTable = script.ToResultTable();
  if (unitSplit) {
    AddWorkTableHead(sql, "MatUnits_Temp");
  } else if (resultTable) {
    script.ResultHead();
  }
  sql.Add("select ");
  sql.Add(value + (by[svUnit] ? " as temp_Mat_Amount" : " as Mat_Amount"));
  for (size_t i = 0; i < months.size(); ++i)
    sql.Add("," +
            V(months[i].FldName + "bal", lastKinds   ? "MatPr_temp.MP" + std::to_string(i)
                                         : recorded ? "MatLast_TEMP." + months[i].FldName + "mp2"
                                                    : P) +
            " as " + months[i].FldName);
  sql.Add("," + qty + (by[svUnit] ? " as temp_St_TotAmount" : " as St_TotAmount"));
  if (a.InOut) {
    sql.Add(",round(sum(BillsOutAmount)," + d + ") as OutAmount");
    sql.Add(",round(sum(BillsInAmount)," + d + ") as InAmount");
    for (const char* col : {"Out", "In"})
      sql.Add(",round(sum(" +
              TDc_AccFunctions::CorrectFieldCurrency(std::string("Bills") + col + "Price", "Mat_CurID", "Mat_CurEqual",
                                                     cur, rate, false) +
              ")," + d + ") as " + col + "Price");
  }
  if (a.MovementDates) {
    sql.Add(",min(BillsMinMovement_Date) as MinMovement_Date");
    sql.Add(",max(BillsMaxMovement_Date) as MaxMovement_Date");
  }
  if (a.SellPrice)
    sql.Add(",round(" + TDc_AccFunctions::CorrectFieldCurrency("Itemsellprice", "Mat_CurID", "Mat_CurEqual", cur, rate, false) +
            "  * ut_equal ," + d + ")  as sellprice");
  if (grouped && !shown) {
    if (by[svBranch]) sql.Add(",MatLast_TEMP.bill_brid,MatLast_TEMP.br_name");
    if (by[svCostCentre]) sql.Add(",MatLast_TEMP.cc_id");
  }
  if (grouped && shown) {
    sql.Add(",MatLast_TEMP.*");
    sql.Add(",unitlast_temp.*");
    const std::string fallback = a.UserRestrictions ? "0" : "ifnull(" + P + ",0) / Ut_Equal";
    sql.Add(",round(ifnull(" + value + " / " + qty + "," + fallback + ")," + d + ") as ItemsPr");
  }
  if (grouped && by[svCostCentre])
    sql.Add("  ," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  sql.Add("from unitlast_temp");
  sql.Add(std::string(a.ItemsWithoutMovement ? "left outer join " : "inner join ") +
          " MatLast_TEMP on (MatLast_TEMP.process_material_id=unitlast_temp.material_id)");
  if (by[svCostCentre]) sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=MatLast_TEMP.cc_id)");
  if (listKind) {
    sql.Add("left outer join MatPr_temp on (MatPr_temp.process_material_id=unitlast_temp.material_id)");
    // Every list keys its prices by the store when stores are costed apart.
    if (o.SeperateMatCostForStor) sql.Add("and MatPr_temp.strid=MatLast_TEMP.storage_id");
    if (o.SepeateCostBySn) sql.Add("and MatPr_temp.mat_sn=MatLast_TEMP.m_sn");
    for (int k = 0; k < 4; ++k)
      if (specSeparated[k])
        sql.Add(std::string("and MatPr_temp.") + specLineCols[k] + "=MatLast_TEMP." + specLineCols[k]);
    if (o.SepeatecostByCC) sql.Add("and MatPr_temp.cc_id=MatLast_TEMP.cc_id");
    if (o.SepeatecostByBr) sql.Add("and MatPr_temp.bill_brid=MatLast_TEMP.bill_brid");
  }
  sql.Add("where (material_id!=-1000)  ");
  if (a.HideZero) sql.Add("and (ifnull(Real_Mat_Amount,0)!=0) ");
  if (a.HideNegative) sql.Add("and (ifnull(Real_Mat_Amount,0)>=0) ");
  // The grouping keys apart from item and unit: they also part the unit split. A line
  // specification groups by the line's id (`table` names the balances' table), else by the text.
  const auto groupKeys = [&](const std::string& table) {
    std::vector<std::pair<bool, std::string>> out = {{by[svStore], "storage_id"},
                                                     {by[svClass], "Material_Class_ID"},
                                                     {by[svSerial], "m_sn"},
                                                     {by[svExpiry], "if(Material_expired_Date='Y',Expire_Date,0)"}};
    for (int k = 0; k < 4; ++k)
      out.push_back({by[svColor + k], lineSpec[k] ? table + specLineCols[k] : std::string(specNames[k])});
    out.insert(out.end(), {{by[svSupplier], "Material_SupId"}, {by[svBranch], "bill_brid"}, {by[svCostCentre], "cc_id"}});
    return out;
  };
  // Rows are ordered by the specification's text, as shown.
  std::vector<std::pair<bool, std::string>> keys = groupKeys("");
  for (int k = 0; k < 4; ++k) keys[4 + k].second = specNames[k];
  if (!a.SingleResult) {
    std::vector<std::pair<bool, std::string>> groups = {{by[svUnit], "ut_id" + sections},
                                                        {by[svItem] && !by[svUnit], "material_id" + sections}};
    const std::vector<std::pair<bool, std::string>> grouping = groupKeys("MatLast_TEMP.");
    groups.insert(groups.end(), grouping.begin(), grouping.end());
    const std::string g = KeyList("group by ", groups);
    if (!g.empty()) sql.Add(g);
    std::vector<std::pair<bool, std::string>> order = {
        {!a.Items.empty(), "field(material_id," + StripOuterChars(a.Items) + ")" + sections},
        {by[svItem], "material_code" + sections}};
    order.insert(order.end(), keys.begin(), keys.end());
    order.push_back({by[svUnit], "ut_order desc"});
    const std::string ob = KeyList("order by ", order);
    if (!ob.empty() && shown) sql.Add(ob);
  }
  if (unitSplit) {
    sql.Add(");");
    std::string part = "material_id" + sections;
    for (const auto& [on, key] : groupKeys(""))
      if (on) part += "," + key;
    AddWorkTableHead(sql, "MatUnits_Temp2");
    AddUnitSplitSelect(session, sql, "MatUnits_Temp", "temp_St_TotAmount", part);
    sql.Add(");");
    if (resultTable) script.ResultHead();
    const std::string units = UnitSplitQuantity();
    sql.Add("select " + units + " as St_TotAmount");
    sql.Add("," + units + "*ItemsPr  as Mat_Amount");
    sql.Add(",MatUnits_Temp2.*");
    sql.Add("from MatUnits_Temp2");
    sql.Add("where (material_id!=-1000)  ");
    if (a.HideZero) sql.Add("and (ifnull(" + units + ",0)!=0) ");
    if (a.HideNegative) sql.Add("and (ifnull(" + units + ",0)>=0) ");
    std::vector<std::pair<bool, std::string>> order = {
        {!a.Items.empty(), "field(material_id," + StripOuterChars(a.Items) + ")" + sections},
        {true, "material_code" + sections}};
    order.insert(order.end(), keys.begin(), keys.end());
    order.push_back({true, "ut_order desc"});
    sql.Add(KeyList("order by ", order));
    if (resultTable) script.ResultTail();
    script.DropAfter("MatUnits_Temp");
    script.DropAfter("MatUnits_Temp2");
  } else if (resultTable) {
    script.ResultTail();
  }
  script.DropAfter("MatLast_TEMP");
  script.DropAfter("matlist_temp");
  script.Run();
}

namespace {

// A valuation of the stores under a final account on a date; the callers choose its keys.
TStockValuationArgs FinalAccountArgs(int priceKind, const std::string& finalAccCode, TDateTime date, int currency,
                                     double rate, int costCentre, int branch, const TStockFilters& reservations,
                                     bool hideNegative) {
  TStockValuationArgs a;
  a.Period = 9;
  a.To = date;
  a.PriceKind = priceKind;
  a.Currency = currency;
  a.Rate = rate;
  a.CostCentre = costCentre;
  a.Branch = branch;
  a.FinalAccCode = finalAccCode;
  a.BillTypes = kAllBillTypes;
  a.Attributes.IgnorSellRes = reservations.IgnorSellRes;
  a.Attributes.IgnorBuyRes = reservations.IgnorBuyRes;
  a.Attributes.IgnorSellResBills = reservations.IgnorSellResBills;
  a.HideZero = true;
  a.HideNegative = hideNegative;
  a.ValuesOnly = true;
  return a;
}

}  // namespace

double StockValueOfFinalAccount(Tu_session& session, int priceKind, const std::string& finalAccCode, TDateTime date,
                                int currency, double rate, int costCentre, int branch, const TStockFilters& reservations,
                                bool hideNegative) {
  TStockValuationArgs a =
      FinalAccountArgs(priceKind, finalAccCode, date, currency, rate, costCentre, branch, reservations, hideNegative);
  // Balances per item and store: a store short of an item does not lower the others' stock.
  a.By[svItem] = a.By[svStore] = true;
  a.SingleResult = true;
  TQuery q(&session.Connection());
  GetLastPerMatReport(q, session, a, TReportOpen{});
  if (q.Eof()) return 0;
  return Functions(session).RoundVal(q.FieldByName("Mat_Amount").AsFloat(), ftNormal);
}

std::vector<TStockGroupTotal> StockValuesOfFinalAccount(Tu_session& session, int priceKind,
                                                        const std::string& finalAccCode, TDateTime date, int currency,
                                                        double rate, int costCentre, int branch,
                                                        const TStockFilters& reservations, bool hideNegative,
                                                        bool byBranch, bool byCostCentre) {
  TStockValuationArgs a =
      FinalAccountArgs(priceKind, finalAccCode, date, currency, rate, costCentre, branch, reservations, hideNegative);
  // Balances per item over its stores, and per branch and cost centre when asked.
  a.By[svBranch] = byBranch;
  a.By[svCostCentre] = byCostCentre;
  a.SingleResult = !byBranch && !byCostCentre;
  TQuery q(&session.Connection());
  GetLastPerMatReport(q, session, a, TReportOpen{});
  TBc_Functions& fn = Functions(session);
  std::vector<TStockGroupTotal> out;
  for (q.First(); !q.Eof(); q.Next()) {
    const int cc = byCostCentre ? q.FieldByName("cc_id").AsInteger() : 0;
    const int br = byBranch ? q.FieldByName("bill_brid").AsInteger() : 0;
    auto g = std::find_if(out.begin(), out.end(), [&](const TStockGroupTotal& x) {
      return x.CostCentre == cc && x.Branch == br;
    });
    if (g == out.end()) {
      g = out.insert(out.end(), {.Value = 0, .CostCentre = cc, .Branch = br,
                                 .CostCentreName = byCostCentre ? q.FieldByName("CC_Name").AsString() : "",
                                 .BranchName = byBranch ? q.FieldByName("br_name").AsString() : ""});
    }
    g->Value += fn.RoundVal(q.FieldByName("Mat_Amount").AsFloat(), ftNormal);
  }
  return out;
}

}  // namespace quenda
