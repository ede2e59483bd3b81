// Report 870: delivery orders, the bills (or point-of-sale bills) of the delivery operation kind
// that carry a delivery record, one by one or grouped, with their payments per pay type, the
// remaining credit and totals.
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/addresses/address.h"
#include "pos/bc_pos.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/find_bill_report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/pos/pos_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_delivery_orders {

constexpr int kDeliveryKind = 2;  // the delivery operation kind
constexpr int kNotApplying = 7;   // a delivery record that does not apply to its bill

// The delivery states the caption column names, in its order (state 4 has no name).
constexpr int kCaptionedStates[] = {0, 1, 6, 2, 3, 4, 5, 8};

struct DeliveryArgs {
  TDateTime From, To;  // 0: no bound
  int CurId = 1, Period = 9;
  bool GroupBy[12] = {};  // items 1..11
  int Order = 1;
  int Account = 0, BillTid = 0, PayType = 0, PayMethod = 0, CostCentre = 0, Pos = 0;
  int Store = 0, FromStore = 0, ToStore = 0, Direction = 0;
  int Client = 0, ClientGroup = 0, Delegate = 0, Waiter = 0, Driver = 0, User = 0, Branch = 0, ToBranch = 0;
  int Source = 0, OrderState = -1;
  std::string Reference, Notes, ZipCode, CustomConditions;
  std::string Street, Region, City, Country;
  bool JustPosBills = false;
  std::string BillTypes;  // "(" ids ")"; empty: no bill
};

struct Tables {
  std::string H, L, P, A, D;
};

Tables SourceTables(Tu_session& session, int source) {
  if (source != 1) return {"Bill", "Bill_detail", "bill_paymentsdet", "add_tb", "bill_delivery"};
  const TBc_StorFunctions& s = StorFunctions(session);
  return {s.GetPOsBilltblName(true), s.GetPOsBillDettblName(true), s.GetPOsPaymentDettblName(true),
          s.GetPOsAddTbName(true), s.GetPosBillDeliveryTbName(true)};
}

// The ids of the bills whose vouchers move the account; "-1" when there is none.
std::string AccountBillIds(Tu_session& session, int account) {
  return IdListText(session.Connection()
                        .RunSelect("SELECT  ifnull(GROUP_CONCAT(DISTINCT(acc_bonds.Bn_OrginId) ),'-1')  FROM  "
                                   "acc_moneymoves  INNER JOIN acc_bonds ON acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id "
                                   "where acc_bonds.Bn_Orgin2=65 and  acc_moneymoves.MM_Acc_Id=" +
                                       std::to_string(account),
                                   Variant("-1"))
                        .ToString(),
                    "-1");
}

void AddGeneralConditions(Tu_session& session, SqlLines& sql, const DeliveryArgs& a, const std::string& H) {
  if (!a.CustomConditions.empty()) sql.Add(ConditionsOnTable(a.CustomConditions, "bill", H));
  if (a.Direction) sql.Add("  AND(BType_iO = " + std::to_string(a.Direction) + ")");
  sql.Add("and (WorkasResturn='N') ");
  if (a.From.Value() > 0) sql.Add("AND(" + H + ".Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(" + H + ".Movement_Date <= " + SqlDateStr(a.To) + ")");
  if (!a.Notes.empty()) sql.Add("AND(" + H + ".Notes like " + SqlQuotedStr("%" + a.Notes + "%") + ")");
  if (a.CostCentre) sql.Add("And " + H + ".cc_id in " + AccFunctions(session).Get_CCsons(a.CostCentre));
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, H, false);
  if (!a.Reference.empty()) sql.Add(" And  " + H + ".R_ID = " + SqlQuotedStr(a.Reference));
  if (a.PayType == 1 || a.PayType == 2)
    sql.Add("  AND(" + H + ".Pay_Type = " + SqlQuotedStr(a.PayType == 1 ? "Y" : "N") + ")");
  if (!AddBillTypeCondition(sql, a.BillTypes, "BType_ID")) sql.Add("  AND(BType_ID in (''))");
  if (a.Pos) sql.Add("and " + H + ".Pos_id=" + std::to_string(a.Pos));
  if (a.JustPosBills) sql.Add("and " + H + ".Pos_id!=0");
  if (a.BillTid) sql.Add(" And  " + H + ".bill_tid = " + std::to_string(a.BillTid));
  if (a.User) sql.Add("  AND(" + H + ".User_ID = " + std::to_string(a.User) + ")");
  sql.Add("  AND(" + H + ".Operation_Kind = " + std::to_string(kDeliveryKind) + ")");
  if (a.Account) sql.Add("and " + H + ".bill_id in (" + AccountBillIds(session, a.Account) + ")");
  if (a.Delegate) sql.Add("and " + H + ".Del_id=" + std::to_string(a.Delegate));
  Functions(session).AddBranshBill(&sql);
  AddBranchConditions(session, sql, H + ".bill_brid", a.Branch);
  AddDestinationBranchCondition(session, sql, H + ".bill_tobrid", a.ToBranch);
}

bool NeedsStoreList(const DeliveryArgs& a) { return a.Store || a.FromStore || a.ToStore; }

void AddStoreList(Tu_session& session, SqlLines& sql, const DeliveryArgs& a, const Tables& t) {
  AddMemoryTableHead(sql, "billStrlist_TEMP");
  sql.Add("select " + t.H + ".bill_id ");
  sql.Add(" ,  (BType_autoeffectstor<>'Y' and (BType_Has_Store=1) and ((Store_From_ID+Store_To_ID)=0)) as SotrNotranfers");
  sql.Add(" FROM ");
  sql.Add("   " + t.H + " ");
  sql.Add("   INNER JOIN bill_type ON (" + t.H + ".Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN " + t.L + " ON (" + t.L + ".Bill_ID = " + t.H + ".Bill_ID)");
  sql.Add(" where " + t.H + ".bill_id>0");
  AddGeneralConditions(session, sql, a, t.H);
  const std::string L = t.L;
  if (a.Store)
    sql.Add("and ((" + L + ".Store_From_ID=" + std::to_string(a.Store) + ")or (" + L + ".Store_To_ID=" +
            std::to_string(a.Store) + "))");
  if (a.FromStore) sql.Add("and (" + L + ".Store_From_ID=" + std::to_string(a.FromStore) + ")");
  if (a.ToStore)
    sql.Add("and ((" + L + ".Store_To_ID=" + std::to_string(a.ToStore) + ")or (" + L + ".bd_delvtostor=" +
            std::to_string(a.ToStore) + "))");
  sql.Add("group by " + t.H + ".bill_id");
  sql.Add(");");
}

void AddBillList(Tu_session& session, SqlLines& sql, const DeliveryArgs& a, const Tables& t,
                 const TbillPaymentArr& kinds, bool storeList) {
  const TBC_Options& o = session.Options();
  const std::string& H = t.H;
  const std::string& P = t.P;
  const std::string& D = t.D;
  const std::string T = StorFunctions(session).CorrectBilltotalPrivilage(false, false, false, false, H);
  const std::string d = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  const std::string payVal = "if(bp_curid=" + H + ".cur_id,bp_val,bp_val*bp_cur_equal/" + H + ".Cur_Equal)";
  const std::string address = D + ".Bdel_clientaddress";
  // The server's own engine, as the bill list's: a MEMORY table holds every text at full width.
  AddWorkTableHead(sql, "billlist_TEMP");
  sql.Add("SELECT ");
  sql.Add("   " + H + ".Bill_ID  , ");
  sql.Add("   " + H + ".Bill_Type_ID  , ");
  sql.Add("   " + H + ".Movement_Date  , ");
  sql.Add("   " + H + ".Bill_No, ");
  sql.Add("   if(bond_type_id=0,ifnull(acc_bonds.bn_series,0),Bn_Origin)  as Bill_Bonds_ID ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("   ,client.Client_ID ");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "driver_name", "driver_ename", "driver_name"));
  sql.Add("   ,driver.driver_id ");
  sql.Add("   ,client.Client_F_Name, client.Client_Acc_ID, client.Client_Mobile, bill_type.BType_iO, ");
  sql.Add("   " + H + ".bill_tid");
  sql.Add(" ,  bill_cdatetime ");
  sql.Add(" ,  " + T + " total");
  sql.Add(" ,  currency.cur_code");
  sql.Add(" , if(" + H + ".Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) +
          ") as pT");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add("," + H + ".r_id");
  sql.Add("," + H + ".Cur_Id");
  sql.Add("," + H + ".Cur_Equal");
  sql.Add("," + StorFunctions(session).Get_Sql_OperationKindName() + " as optype");
  sql.Add(" ,if(btype_showRdate='Y',date(" + H + ".Bill_CheckTime),null) as Bill_CheckTime ");
  sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  sql.Add("," + H + ".Notes");
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string id = std::to_string(kinds[i].Ptid);
    if (i == 0)
      sql.Add(",sum((if(isnull(bp_type),if(Pay_Type='Y',Total-bill_insval,0),round(if(bp_type=" + id + "," + payVal +
              ",0)," + d + "))))  as " + kinds[i].ColName);
    else
      // In the bill's currency, as the first kind and the remaining credit.
      sql.Add(",sum((if(bp_type=" + id + "," + payVal + ",0) ))  as " + kinds[i].ColName);
  }
  sql.Add(",if(Pay_Type='N',round(" + T + "-bill_insval- sum(if(isnull(bp_type),Payment_Val,(" + payVal + ") ) )," + d +
          "),0) as bill_laterval");
  const std::string branch = LangName(session, "br_name", "br_latinname", "x");
  sql.Add(",ifnull(" + branch.substr(0, branch.size() - 5) + "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  sql.Add("," + H + ".Pay_Type");
  sql.Add("," + H + ".User_ID");
  sql.Add("," + H + ".bill_brid");
  sql.Add(",cb_CurEqaul");
  if (o.EnableInsurance) sql.Add(" ,  bill_insval");
  sql.Add(" ,  (BType_autogeneratebn<>'Y' and (BType_Has_Bond=1) and (Bill_Bonds_ID=0)) as BondNotranfers");
  sql.Add("," + TDC_Address::GetSQlDelivaryAddressCity(address, "", "") + " as Client_city");
  sql.Add("," + TDC_Address::GetSQlDelivaryAddressStreet(address, "", "") + " as Client_street");
  sql.Add("," + TDC_Address::GetSQlDelivaryAddressRegion(address, "", "") + " as Client_region");
  sql.Add("," + TDC_Address::GetSQlDelivaryAddressDetails(address, "", "") + " as Client_Addressdetails");
  sql.Add("," + TDC_Address::GetSQlDelivaryAddressCap(" - ", address, "", "") + " as Client_Address");
  sql.Add(",Bdel_requestdatetime, Bdel_Deliverdatetime, Bdel_Approveddatetime, Bdel_Delivereddatetime, Bdel_stat");
  sql.Add(" ,case Bdel_stat");
  for (int code : kCaptionedStates)
    sql.Add(" when " + std::to_string(code) + " then " + SqlQuotedStr(TBC_Pos::DeliveryStatName(session, code)));
  sql.Add(" end as  Bdel_statcaption");
  sql.Add(" FROM ");
  sql.Add("   " + H + " ");
  sql.Add("   INNER JOIN bill_type ON (" + H + ".Bill_Type_ID = bill_type.BType_ID) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, H + ".Movement_Date", std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("   left outer JOIN acc_costcenter ON (" + H + ".cc_id = acc_costcenter.CC_Id) ");
  sql.Add(" inner join currency on (currency.cur_id=" + H + ".cur_id)");
  if (a.Waiter) sql.Add(" INNER JOIN " + t.A + " ON (" + H + ".Bill_ID = " + t.A + ".Bill_id) ");
  sql.Add(" left outer JOIN " + D + " ON (" + H + ".Bill_ID = " + D + ".bdel_Billid) ");
  sql.Add(" left outer JOIN driver ON (driver.driver_id = " + D + ".Bdel_DriverId) ");
  if (storeList) sql.Add(" inner JOIN billStrlist_TEMP ON (" + H + ".Bill_ID = billStrlist_TEMP.Bill_ID) ");
  sql.Add(" Left outer JOIN " + P + " ON (" + H + ".Bill_ID = " + P + ".bp_bill_id) ");
  sql.Add("   LEFT OUTER JOIN client ON (" + H + ".Client_ID = client.Client_ID) ");
  sql.Add(" left outer join acc_bonds on acc_bonds.Bn_Id=" + H + ".Bill_Bonds_ID");
  sql.Add(" left outer join tb on " + H + ".tb_id=tb.tb_id");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + H + ".User_ID");
  sql.Add("left outer join  comp_branchs on (" + H + ".bill_brid=comp_branchs.br_id)");
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  sql.Add(" and Bdel_stat!=" + std::to_string(kNotApplying));
  if (a.Waiter) sql.Add(" and garcon_id = " + std::to_string(a.Waiter));
  if (a.Client) sql.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.ClientGroup)
    sql.Add("  and client.ID_GROUP in " + AccFunctions(session).Get_ClientGorupssons(a.ClientGroup, true));
  if (!a.Country.empty()) sql.Add("  and `client`.`Client_country`=" + SqlQuotedStr(a.Country));
  if (!a.Street.empty())
    sql.Add("  and " + TDC_Address::GetSQlDelivaryAddressStreet(address, "", "") + "=" + SqlQuotedStr(a.Street));
  if (!a.Region.empty())
    sql.Add("  and " + TDC_Address::GetSQlDelivaryAddressRegion(address, "", "") + "=" + SqlQuotedStr(a.Region));
  if (!a.City.empty())
    sql.Add("  and " + TDC_Address::GetSQlDelivaryAddressCity(address, "", "") + "=" + SqlQuotedStr(a.City));
  if (!a.ZipCode.empty())
    sql.Add(" and " + TDC_Address::GetSQlDelivaryAddressZipCode(address, "", "") + " like " +
            SqlQuotedStr(a.ZipCode + "%"));
  if (a.Driver) sql.Add("and " + D + ".Bdel_DriverId=" + std::to_string(a.Driver));
  if (a.PayMethod > 0)
    sql.Add("and (" + P + ".bp_type=" + std::to_string(a.PayMethod) +
            (a.PayMethod == 1 ? " or (Pay_Type='Y' and isnull(bp_type) )" : "") + ")");
  if (a.OrderState == -2) sql.Add(" and isnull(Bdel_Delivereddatetime)");
  if (a.OrderState == -3) sql.Add(" and !isnull(Bdel_Delivereddatetime)");
  if (a.OrderState >= 0) sql.Add(" and Bdel_stat=" + std::to_string(a.OrderState));
  AddGeneralConditions(session, sql, a, H);
  sql.Add("group by " + H + ".bill_id");
  sql.Add(");");
}

void AddGroupedSelect(Tu_session& session, SqlLines& sql, const DeliveryArgs& a, const TbillPaymentArr& kinds,
                      double rate) {
  const auto C = [&](const std::string& f) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, f, "cur_id", "cur_equal", "");
  };
  const std::string S = a.GroupBy[2] ? "" : "*BType_iO*-1";
  sql.Add("select ");
  for (const char* line : {"   0 as Bill_ID   ", "   ,Bill_Type_ID   ", "   ,Movement_Date   ", "   ,Bill_No ",
                           "   ,Bill_Bonds_ID ", "   ,BType_Name ", "   ,Client_ID ", "   ,Client_Name ",
                           "   ,Client_Mobile ", "   ,driver_name ", "   ,Client_F_Name ", "   ,Client_Acc_ID ",
                           "   ,BType_iO ", "   ,bill_tid", "   ,bill_cdatetime "})
    sql.Add(line);
  sql.Add("  ,sum((" + C("total") + ")" + S + " ) as total");
  if (session.Options().EnableInsurance) sql.Add("  ,sum((" + C("bill_insval") + ")" + S + " ) as bill_insval");
  for (const char* line : {" ,cur_code", " ,pT", " ,User ", ",r_id", ",Cur_Id", ",Cur_Equal", ",optype ",
                           " ,Bill_CheckTime ", " ,CC_Name ", ",Notes", ",cb_CurEqaul"})
    sql.Add(line);
  for (const TbillPayment& k : kinds) sql.Add(",sum((" + C(k.ColName) + ") " + S + ") as " + k.ColName);
  sql.Add(",sum((" + C("bill_laterval") + ") " + S + ") as bill_laterval");
  sql.Add(",br_name, Client_city, Client_street, Client_region, Client_Addressdetails");
  sql.Add("from billlist_TEMP");
  std::string keys;
  const std::pair<int, const char*> order[] = {{2, "Bill_Type_ID"}, {3, "Client_ID"},   {8, "Driver_ID"},
                                               {4, "Movement_Date"}, {5, "Pay_Type"},    {6, "bill_brid"},
                                               {7, "User_ID"},       {9, "Client_city"}, {10, "Client_street"},
                                               {11, "Client_region"}};
  for (const auto& [item, field] : order)
    if (a.GroupBy[item]) keys += std::string(keys.empty() ? "" : ",") + field;
  // No key chosen: one row of all the sums ("group by" with nothing after it is no SQL).
  if (!keys.empty()) sql.Add("group by " + keys);
}

void Build(Tu_session& session, TQuery& qry, TQuery* qryTotal, const DeliveryArgs& args, TReportOpen open) {
  DeliveryArgs a = args;
  const double rate = AccFunctions(session).GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const Tables t = SourceTables(session, a.Source);
  TbillPaymentArr kinds;
  GetFindBillPayKinds(session, kinds);

  const bool toTable = !open.AddResultsToTempTable.empty();
  TReportScript script(qry, WithBillListTotals(std::move(open), qryTotal, a.CurId, rate));
  SqlLines& sql = script.SQL();
  const bool storeList = NeedsStoreList(a);
  if (storeList) AddStoreList(session, sql, a, t);
  AddBillList(session, sql, a, t, kinds, storeList);
  if (storeList) sql.Add("drop temporary table   IF  EXISTS  billStrlist_TEMP  ;");
  if (toTable) script.AddCleanup(kDropBillListSql);
  script.ResultHead();
  if (a.GroupBy[1]) {
    sql.Add("select billlist_TEMP.* ");
    sql.Add(" ,  TIME_FORMAT(TIMEDIFF(Bdel_Delivereddatetime,Bdel_Deliverdatetime), '%H:%i') as DeliveryTime");
    sql.Add("from billlist_TEMP");
  } else {
    AddGroupedSelect(session, sql, a, kinds, rate);
  }
  const char* orders[] = {"", "ORDER BY Bill_Type_ID,bill_tid", "ORDER BY Bill_Type_ID", "ORDER BY Movement_Date,bill_id",
                          "ORDER BY Client_Name", "ORDER BY Bill_Type_ID,R_ID"};
  if (a.Order >= 1 && a.Order <= 5) sql.Add(orders[a.Order]);
  script.ResultTail();
  script.Run();
}

void ReadGroupBy(const TReportParams& p, bool (&groupBy)[12]) {
  std::fill(std::begin(groupBy), std::end(groupBy), false);
  if (!p.Control("ch_GroupBy")) {
    groupBy[1] = true;  // a request without the control lists the orders one by one, as the form opens
    return;
  }
  for (int id : p.Ids("ch_GroupBy"))
    if (id >= 1 && id <= 11) groupBy[id] = true;
}

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace detail_delivery_orders

void GetFindBillDeliveryReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.TextVariable("SpecailCondition");
  f.BoolVariable("JustPosBills", false);
  f.IntVariable("BTIO", 0);
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("GroupBox1", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Frame({.name = "frm_Driver", .caption = 191, .tag = 121, .defaultId = 0});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  TControlItems states = TermItems({{7937, -1}, {8349, -2}}, -1);
  for (int code : {0, 3, 5, 6, 8, 1, 2}) {
    if (code == 3 && !o.EnableOrderApproval) continue;
    states.push_back({.ItemId = code, .ItemName = TBC_Pos::DeliveryStatName(session, code), .ItemValue = code});
  }
  states.push_back(TermItems({{6471, -3}}).front());
  f.Combo({.name = "Cb_OrderStat", .caption = 4772, .items = std::move(states), .selected = "-1"});
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}})});
  f.Combo({.name = "cb_PayMethod", .caption = 3122, .items = FillPayMethodComboItems(session)});
  f.Text({.name = "EAcc_Notes", .caption = 105});
  f.Group("GroupBox20", 0, 4);
  TControlItems groups =
      TermItems({{165, 1}, {178, 2}, {134, 3}, {24, 4}, {177, 5}, {60, 7}, {191, 8}, {628, 9}, {627, 10}, {625, 11}}, 1);
  if (ShowBranches(session)) groups.push_back(TermItems({{61, 6}}).front());
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10, .items = std::move(groups), .style = 1});
  f.EndGroup();
  f.Group("GroupBox30", 0, 4);
  f.Combo({.name = "ch_OrderBy", .caption = 1364,
           .items = TermItems({{165, 1}, {178, 2}, {24, 3}, {134, 4}, {107, 5}}, 1)});
  f.EndGroup();
  f.Category("TabSheet_Client", 134);
  const bool delivery = o.IsThereDelivary;
  f.Frame({.name = "F_Client", .caption = 134, .level = 20, .tag = 5, .defaultId = 0});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33, .defaultId = 0});
  f.Frame({.name = "frm_region", .caption = 625, .tag = delivery ? 151 : 137, .defaultId = 0});
  f.Frame({.name = "frm_street", .caption = 627, .tag = delivery ? 152 : 138, .defaultId = 0});
  f.Text({.name = "edt_zipcode"});
  f.Frame({.name = "frm_city", .caption = 628, .tag = delivery ? 153 : 139, .defaultId = 0});
  f.Frame({.name = "frm_country", .caption = 626, .tag = 140, .defaultId = 0});
  f.Category("TabSheet5", 141);
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill),
                .withFilter = true, .style = 1});
  f.Combo({.name = "cb_BillSource", .caption = 2504, .visible = !o.AutoPostPosBills,
           .items = TermItems({{41, 0}, {1037, 1}}, o.AutoPostPosBills ? 0 : 1),
           .selected = o.AutoPostPosBills ? "0" : "1"});
  f.Category("TabSheet3", 189);
  f.Frame({.name = "Frm_FmStor", .caption = 187, .tag = 8, .defaultId = 0});
  f.Frame({.name = "frm_toStor", .caption = 188, .tag = 8, .defaultId = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39, .defaultId = 0});
  f.Frame({.name = "frm_acc", .caption = 1338, .tag = 0, .defaultId = 0});
  f.Frame({.name = "Frm_Stor", .caption = 185, .tag = 8, .defaultId = 0});
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163, .defaultId = 0});
  f.Frame({.name = "frm_Pos", .caption = 2154, .tag = 41, .defaultId = 0});
  f.Frame({.name = "frm_del", .caption = 190, .level = 30, .tag = 37, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .level = 100, .defaultId = 0});
  f.Category("TabCustomFields", 194);
  f.CustomFields(2);
}

void GetFindBillDeliveryReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  bool g[12];
  detail_delivery_orders::ReadGroupBy(p, g);
  const bool all = g[1];
  const TBC_Options& o = session.Options();
  const bool rdate =
      all && session.Connection().RunSelect("select BType_ID from bill_type where btype_showRdate='Y' limit 1",
                                            Variant(0)).ToInt64() != 0;
  constexpr auto kText = TColFilter::Textbox;
  constexpr auto kList = TColFilter::Checked;
  AddRefColumns(dest, {"Bill_ID", "Bdel_stat", "SotrNotranfers"});
  AddReportColumns(dest, {
      {"bill_tid", 176, 1, true, 5, kText, all},
      {"r_id", 107, 1, false, 5, kText, all},
      {"BType_Name", 178, 1, false, 5, kList, all || g[2]},
      {"br_name", 61, 1, false, 30, kList, ShowBranches(session) && (all || g[6])},
      {"bill_cdatetime", 531, 1, false, 5, kText, all},
      {"Bdel_statcaption", 4772, 1, true, 5, kText, all},
      {"Bdel_requestdatetime", 217, 1, true, 100, kText, all},
      {"Bdel_Approveddatetime", 9677, 1, true, 100, kText, all && o.EnableOrderApproval},
  });
  AddReportColumn(dest, {"Bdel_Deliverdatetime", 219, 1, true, 100, kText, all},
                  TermText(219) + " (" + TermText(191) + ")");
  AddReportColumn(dest, {"Bdel_Delivereddatetime", 218, 1, true, 100, kText, all});
  AddReportColumn(dest, {"DeliveryTime", 2293, 1, true, 100, kText, all}, TermText(2293) + " (" + TermText(2138) + ")");
  AddReportColumns(dest, {
      {"Movement_Date", 352, 4, false, 5, kText, all || g[4]},
      {"Client_Name", 220, 1, true, 100, kText, all || g[3]},
      {"Client_Mobile", 2655, 1, false, 100, kText, all || g[3]},
      {"Client_city", 628, 1, true, 100, kText, all || g[9]},
      {"Client_street", 627, 1, true, 100, kText, all || g[10]},
      {"Client_region", 625, 1, true, 100, kText, all || g[11]},
      {"Client_Addressdetails", 624, 1, true, 100, kText, all},
      {"Client_Address", 239, 1, false, 100, kText, all},
      {"driver_name", 191, 1, true, 100, kText, all || g[8]},
      {"total", 3037, 3, true, 5, kText, true},
      {"cur_code", 135, 1, false, 20, kList, all},
      {"pT", 177, 1, true, 20, kList, all || g[5]},
      {"User", 60, 1, true, 100, kList, all || g[7]},
      {"optype", 193, 1, false, 100, kList, all},
      {"Bill_CheckTime", 186, 1, true, 100, kText, rdate},
      {"CC_Name", 43, 1, false, 100, kList, all},
      {"Notes", 105, 1, true, 5, kText, all},
  });
  TbillPaymentArr kinds;
  GetFindBillPayKinds(session, kinds);
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i == 0)
      AddReportColumn(dest, {kinds[i].ColName.c_str(), 351, 3, true, 100, kText});
    else
      AddReportColumn(dest, {kinds[i].ColName.c_str(), 0, 3, true, 100, kText}, kinds[i].Name);
  }
  AddReportColumn(dest, {"bill_laterval", 4943, 3, true, 100, kText});
}

void DoFindBillDeliveryReport(TReportRun& run) {
  using namespace detail_delivery_orders;
  const TReportParams p(run.Session, run.Json);
  DeliveryArgs a;
  a.BillTypes = p.IdList("Frm_Bill");
  a.From = p.FromDate("DatetimeFrom");
  a.To = p.ToDate("DateTimeTo");
  a.CurId = p.Int("Frm_Currency", 1);
  a.Period = p.Int("frm_period", 9);
  ReadGroupBy(p, a.GroupBy);
  a.Account = p.Int("frm_acc");
  a.BillTid = p.Int("suiNumberEdit2");
  a.PayType = p.Int("Cb_BillPayType");
  a.PayMethod = p.Int("cb_PayMethod");
  a.CostCentre = p.Int("Frm_cc");
  a.Pos = p.Int("frm_Pos");
  a.Store = p.Int("Frm_Stor");
  a.FromStore = p.Int("Frm_FmStor");
  a.ToStore = p.Int("frm_toStor");
  a.Direction = p.Int("BTIO");
  a.Client = p.Int("F_Client");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Delegate = p.Int("frm_Del");
  a.Waiter = p.Int("frm_garson");
  a.Driver = p.Int("frm_Driver");
  a.User = p.Int("frm_users");
  a.Branch = p.Int("frm_bransh");
  a.ToBranch = p.Int("frm_tobr");
  a.Source = p.Int("cb_BillSource");
  a.OrderState = p.Int("Cb_OrderStat");
  a.Reference = Trimmed(p.Text("suiNumberEdit1"));
  a.Notes = Trimmed(p.Text("EAcc_Notes"));
  a.ZipCode = Trimmed(p.Text("edt_zipcode"));
  a.JustPosBills = p.Bool("JustPosBills");
  a.Street = Trimmed(p.StrVal("frm_street"));
  a.Region = Trimmed(p.StrVal("frm_region"));
  a.City = Trimmed(p.StrVal("frm_city"));
  a.Country = Trimmed(p.StrVal("frm_country"));
  a.Order = p.Int("ch_OrderBy", 1);
  a.CustomConditions = p.CustomFieldConditions("");
  // "SpecailCondition" is not read: SQL text from a request never reaches the server.

  const TSecondQueryTotals second(run);
  bj::object header;
  if (run.res) GetFindBillDeliveryReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  fill.Total("totalBill", 6337, second.Value("totalBill"));
  fill.Total("CountBill", 198, second.Value("CountBill"));
  Build(run.Session, run.Qry, second.Query(), a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
