#include "reports/accounts/bill_collection_report.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_bill_collection {

// The relations of a voucher, each once from either of its two vouchers.
std::string Relations(bool withOtherSide) {
  const std::string other = withOtherSide ? "br_sbn_id," : "";
  const std::string otherBack = withOtherSide ? "br_fbn_id," : "";
  return "  (select br_id,br_fbn_id," + other + "br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from bond_relations\n"
         "  union all select br_id,br_sbn_id," + otherBack +
         "br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from bond_relations) as bnr";
}

void AddBillConditions(Tu_session& session, SqlLines& sql, const TBillCollectionArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  sql.Add("where (bill_id!=0) and (Bill_Bonds_ID!=0)");
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", true);
  if (a.Client) sql.Add(" and client.Client_ID=" + std::to_string(a.Client));
  if (a.Salesman) sql.Add("and Bill.del_ID=" + std::to_string(a.Salesman));
  if (a.Number) sql.Add(" And  bill_tid = " + std::to_string(a.Number));
  if (!a.Reference.empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(a.Reference));
  if (a.CostCentre) sql.Add("AND bill.cc_id in " + acc.Get_CCsons(a.CostCentre));
  if (!a.Note.empty()) sql.Add(NoteLikeCondition("bill.Notes", a.Note, a.NoteMissing));
  if (a.ClientGroup) sql.Add(" and ( client.client_id in " + acc.GetClients(a.ClientGroup, 0, "", true) + ")");
  const std::pair<const char*, const std::string*> address[] = {{"Client_region", &a.Region},
                                                                {"Client_street", &a.Street},
                                                                {"Client_city", &a.City},
                                                                {"Client_country", &a.Country},
                                                                {"Client_Address", &a.Address}};
  for (const auto& [column, text] : address)
    if (const std::string t(TrimView(*text)); !t.empty())
      sql.Add(std::string("And  client.") + column + " like " + SqlQuotedStr("%" + t + "%"));
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  if (a.From.Value() != 0) sql.Add("and Movement_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() != 0) sql.Add("And Movement_Date <= " + SqlDateStr(a.To));
  if (!a.BillTypes.empty()) sql.Add("  AND(BType_ID in " + IdListInParens(a.BillTypes) + ")");
  if (a.Direction == 1) sql.Add("and BType_iO=-1");
  if (a.Direction == 2) sql.Add("and BType_iO=1");
}

// The grouped view's keys and the columns they show.
struct GroupKey {
  int item;
  std::vector<const char*> columns;
  const char* key;
};
const GroupKey kGroupKeys[] = {
    {2, {"BType_Name"}, "BType_Name"},
    {3, {"Client_ID", "ClientManipulateId", "Client_Name"}, "Client_Name"},
    {4, {"Movement_Date"}, "Movement_Date"},
    {5, {"br_name"}, "br_name"},
    {6, {"del_Name", "Del_id"}, "del_Name"},
    {7, {"cc_Name"}, "cc_Name"},
};

}  // namespace detail_bill_collection

void GetBillCollectionReport(TQuery& qry, Tu_session& session, const TBillCollectionArgs& args, TReportOpen open) {
  using namespace detail_bill_collection;
  TBillCollectionArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  const bool detail = a.GroupBy.count(1) != 0;
  const bool payments = detail && a.PaymentDetails;
  const std::string C = std::to_string(a.CurId), Q = SqlFloatStr(rate),
                    D = std::to_string(Functions(session).GetRoundPriceDigits()), E = acc.GetRoundPRiceExtraDigits();
  auto inReport = [&](const std::string& value) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, value, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "currency_bulletin");
  };
  const std::string relation = "round((ifnull(bnr.br_value,0) *  ifnull(bnr.br_Cur_equal,1)) / if(br_Cur_id=" + C +
                               " ,ifnull(bnr.br_Cur_equal,1)," + Q + " ) ," + D + ")";
  const std::string paid = "if(Pay_Type='Y',total,Payment_Val+ifnull(abs(sum(" + relation + ")),0))";

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.MemoryTable("bn_TEMP");
  sql.Add("  select ");
  sql.Add("   round(" + inReport(StorFunctions(session).CorrectBilltotalPrivilage(false, false, false, false, "bill")) +
          "," + D + ") as total ");
  sql.Add("   ,round(" + inReport("Payment_Val") + "," + D + ") as Payment_Val ");
  sql.Add(",bill.bill_id,Movement_Date");
  sql.Add(",bill.cur_equal");
  sql.Add(",bill.cur_Id,pc_MaturityDate");
  sql.Add("," + LangName(session, "client.Client_Name", "client.Client_EName", "Client_Name"));
  sql.Add(",if(BType_iO=1,Bill_Dean_Acc,Bill_Madeen_Acc) as acc_id");
  for (const char* line : {",bill.Client_AccId as ClientManipulateId", ",bill.R_ID ", ",bill.bill_tid", ",client.Client_ID"})
    sql.Add(line);
  // A MEMORY table holds no TEXT column: the note as a bounded text.
  sql.Add(",left(bill.Notes,512) as Notes");
  for (const char* line : {",bill.Bill_Bonds_ID", ",Bill.Del_id", ",bill.Pay_Type"}) sql.Add(line);
  sql.Add("," + LangName(session, "delegate.del_Name", "delegate.del_EName", "del_Name"));
  sql.Add("," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
  sql.Add(",ifnull(" + SqlFieldExpression(LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "n")) +
          "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  sql.Add(" from bill ");
  sql.Add("   INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("left outer join payment_conditions on pc_Bnid=Bill_Bonds_ID");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", C, "currency_bulletin");
  sql.Add(" inner JOIN client ON (client.client_id = bill.client_id) ");
  sql.Add("LEFT OUTER JOIN delegate ON (delegate.del_ID=Bill.Del_id )  ");
  sql.Add("left outer join acc_costcenter on (acc_costcenter.CC_Id=bill.cc_id)");
  sql.Add("left outer join  comp_branchs on (bill.bill_brid=comp_branchs.br_id)");
  AddBillConditions(session, sql, a);
  sql.Add(" group by bill.bill_id);");
  sql.Add("ALTER TABLE  bn_TEMP");
  sql.Add("  ADD PRIMARY KEY (bill_id);");

  if (detail && !payments)
    script.ResultHead();
  else
    script.MemoryTable("bn_TEMP2");
  sql.Add("SELECT * from (");
  sql.Add("SELECT");
  sql.Add("(total) as orginalVal,");
  sql.Add(paid + " as PaymentVal,");
  sql.Add("round((total)-" + paid + "," + E + ") as remainval,");
  for (const char* line : {"Bill_ID", ",Movement_Date", ",BType_Name", ",R_ID", ",bill_tid", ",bn_TEMP.cur_id",
                           ",bn_TEMP.cur_Equal", ",bn_TEMP.Notes", ",bn_TEMP.pc_MaturityDate", ",bn_TEMP.Client_Name",
                           ",datediff(bn_TEMP.pc_MaturityDate, curdate()) as pc_DayCount", ",bn_TEMP.del_Name",
                           ",bn_TEMP.CC_Name", ",bn_TEMP.br_name", ",bn_TEMP.Client_ID", ",bn_TEMP.ClientManipulateId",
                           ",bn_TEMP.Del_id", ",bn_TEMP.Bill_Bonds_ID as bn_id"})
    sql.Add(line);
  if (payments) {
    sql.Add(",bn_TEMP.acc_id");
    sql.Add(",Movement_Date as billdate");
  }
  if (detail) sql.Add(",bill_id as rowid");
  sql.Add("FROM ");
  sql.Add("  bn_TEMP");
  sql.Add("  Left outer join ");
  sql.Add(Relations(false));
  sql.Add("   on (bnr.br_fbn_id=Bill_Bonds_ID and bnr.br_accid=bn_TEMP.acc_id)");
  sql.Add("group by bill_id");
  sql.Add(") as x1");
  if (a.Settlement == 1) sql.Add("where remainval<>0");
  if (a.Settlement == 2) sql.Add("where remainval=0");

  if (detail && !payments) {
    sql.Add("order by ");
    sql.Add(" Movement_Date,bill_id");
  } else if (payments) {
    sql.Add(");");
    script.MemoryTable("bn_TEMP3");
    sql.Add("select bill_id,acc_id,bn_id,Movement_Date from bn_TEMP2);");
    sql.Add("ALTER TABLE  bn_TEMP3");
    sql.Add("  ADD PRIMARY KEY (bill_id);");
    script.ResultHead();
    sql.Add("select *,0 as RecrodType  ");
    sql.Add("from bn_TEMP2");
    sql.Add("union all");
    sql.Add("select");
    sql.Add("ifnull(abs((" + relation + ")),0) as orginalVal");
    sql.Add(",0 as PaymentVal");
    sql.Add(",0 as remainval");
    sql.Add(",Bill_ID");
    sql.Add(",acc_bonds.bn_date");
    acc.GetBnOrginName(&sql, true, "bn_orginname");
    for (const char* line :
         {",acc_bonds.bond_r_id", ",acc_bonds.Bn_Origin", ",br_Cur_id", ",bnr.br_Cur_equal", ",Bn_Note",
          ",null as pc_MaturityDate", ",null as Client_Name", ",null as pc_DayCount", ",null as del_Name",
          ",null as CC_Name", ",null as br_name", ",null as Client_ID", ",null as ClientManipulateId", ",null as Del_id",
          ",acc_bonds.bn_id  as bn_id", ",null  as acc_id", ",Movement_Date as billdate", ",bill_id as rowid",
          ",1 as RecrodType"})
      sql.Add(line);
    sql.Add("FROM ");
    sql.Add("  bn_TEMP3");
    sql.Add("  inner join ");
    sql.Add(Relations(true));
    sql.Add("   on (bnr.br_fbn_id=bn_TEMP3.bn_id and bnr.br_accid=bn_TEMP3.acc_id)");
    sql.Add("inner join acc_bonds on acc_bonds.bn_id=bnr.br_sbn_id");
    sql.Add("where  bnr.br_value!=0");
    // The settling vouchers are rows of their own: none above the user's privacy level.
    sql.Add("And acc_bonds.per_level<= " + std::to_string(session.user().per_level));
    sql.Add("order by ");
    sql.Add(" billdate,bill_id,RecrodType");
  } else {
    sql.Add(");");
    sql.Add("ALTER TABLE  bn_TEMP2");
    sql.Add("  ADD PRIMARY KEY (bill_id);");
    script.ResultHead();
    sql.Add("SELECT");
    sql.Add("sum(orginalVal) as orginalVal");
    sql.Add(",sum(PaymentVal) as PaymentVal");
    sql.Add(",sum(remainval) as remainval");
    std::vector<std::string> keys;
    for (int item : {4, 2, 3, 6, 7, 5})
      for (const GroupKey& g : kGroupKeys)
        if (g.item == item && a.GroupBy.count(item))
          for (const char* c : g.columns) sql.Add(std::string(",") + c);
    for (const GroupKey& g : kGroupKeys)
      if (a.GroupBy.count(g.item)) keys.push_back(g.key);
    sql.Add("FROM ");
    sql.Add("  bn_TEMP2");
    if (!keys.empty()) {
      sql.Add(KeyList("group by", keys));
      sql.Add(KeyList("order by", keys));
    }
  }
  script.ResultTail();
  script.Run();
}

void GetBillCollectionReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray g = p.Ids("ch_GroupBy");
  const bool detail = IntArrayContains(1, g);
  auto shown = [&](int item) { return detail || IntArrayContains(item, g); };
  AddRefColumns(header, {"bill_id", "bn_id", "ClientManipulateId", "client_id", "del_id", "cur_id", "Cur_Equal",
                         "RecrodType"});
  using F = TColFilter;
  AddReportColumns(header, {
      {"bill_tid", 151, 2, true, 100, F::Textbox, detail},
      {"BType_Name", 251, 1, true, 5, F::Textbox, shown(2)},
      {"br_name", 61, 1, true, 30, F::Checked, shown(5)},
      {"R_ID", 107, 1, false, 100, F::Textbox, detail},
      {"Client_Name", 134, 1, true, 100, F::Textbox, shown(3)},
      {"del_Name", 190, 1, false, 100, F::Textbox, shown(6)},
      {"cc_Name", 43, 1, false, 100, F::Textbox, shown(7)},
      {"Movement_Date", 24, 4, true, 5, F::Textbox, shown(4)},
      {"pc_MaturityDate", 7547, 4, false, 100, F::Textbox, detail},
      {"pc_DayCount", 2633, 2, false, 100, F::Textbox, detail},
      {"orginalVal", 529, 3, true, 5},
      {"PaymentVal", 2556, 3, true, 100, F::Checked},
      {"remainval", 367, 3, true, 100, F::Checked},
      {"Notes", 105, 1, false, 100, F::Textbox, detail},
  });
}

void GetBillCollectionReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Frame({.name = "F_Client", .caption = 134, .level = 10, .tag = 9});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.Combo({.name = "Cb_PayType", .caption = 251, .items = TermItems({{181, 0}, {29, 1}, {28, 2}}), .selected = "1"});
  f.Combo({.name = "cb_PaidType", .caption = 1290, .items = TermItems({{23, 0}, {2668, 1}, {2667, 2}}), .selected = "1"});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Group("GroupBox1", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107, .def = std::string()});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Group("GroupBox20", 0, 4);
  const TBC_branch* branch = session.Branch();
  TControlItems groups = TermItems({{165, 1}, {178, 2}, {134, 3}, {24, 4}, {190, 6}, {43, 7}}, 1);
  if (branch && branch->IsThereBranches()) groups.push_back(TermItems({{61, 5}}).front());
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10, .items = groups, .selected = "", .style = 1});
  f.EndGroup();
  f.Check({.name = "ch_showpaymentdetails", .caption = 6647, .def = false});
  f.Category("PageAdvanced", 189);
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 20);
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  NoteFilterGroup(f);
  f.Category("PageSourcesOptions", 141);
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill), .withFilter = true,
                .style = 1});
  f.Category("TabSheet2", 239);
  const bool delivery = session.Options().IsThereDelivary;
  f.Frame({.name = "frm_region", .caption = 625, .tag = delivery ? 151 : 137});
  f.Frame({.name = "frm_street", .caption = 627, .tag = delivery ? 152 : 138});
  f.Frame({.name = "frm_city", .caption = 628, .tag = delivery ? 153 : 139});
  f.Frame({.name = "frm_country", .caption = 626, .tag = 140});
}

void DoBillCollectionReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TBillCollectionArgs a;
  a.BillTypes = p.Ids("Frm_Bills");
  a.From = p.Date("DTP_From", TDateTime());
  a.To = p.Date("DTP_To", TDateTime());
  a.Period = p.Int("frm_period", 9);
  a.CurId = p.Int("Frm_Currency", 1);
  a.Branch = p.Int("frm_bransh");
  a.CostCentre = p.Int("frm_cc");
  a.Note = p.Text("ENote");
  a.NoteMissing = p.Int("cb_notestate") != 0;
  a.Direction = p.Int("Cb_PayType", 1);
  a.Settlement = p.Int("cb_PaidType", 1);
  a.Salesman = p.Int("frm_del");
  a.Client = p.Int("F_Client");
  a.Region = p.StrVal("frm_region");
  a.Street = p.StrVal("frm_street");
  a.City = p.StrVal("frm_city");
  a.Country = p.StrVal("frm_country");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Number = p.Int("suiNumberEdit2");
  a.Reference = p.Text("suiNumberEdit1");
  for (int item : p.Ids("ch_GroupBy"))
    if (item >= 1 && item <= 7) a.GroupBy.insert(item);
  a.PaymentDetails = p.Bool("ch_showpaymentdetails");

  bj::object header;
  if (run.res) GetBillCollectionReportColumnHeader(run.Session, header, run.Json);
  // The bills' value counts only the bill rows: settling vouchers carry their related value.
  const bool paymentRows = a.GroupBy.count(1) && a.PaymentDetails;
  TRepTotals totals(3);
  const std::pair<const char*, int> sums[] = {{"orginalVal", 1458}, {"PaymentVal", 2556}, {"remainval", 367}};
  for (size_t i = 0; i < totals.size(); ++i) {
    totals[i].fieldname = sums[i].first;
    totals[i].fieldcaption = TermText(sums[i].second);
  }
  if (paymentRows) {
    totals[0].ConditionField = "RecrodType";
    totals[0].ConditionFieldVal = "0";
  }
  TReportFill fill(run, std::move(header));
  fill.RowTotals(std::move(totals));
  GetBillCollectionReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
