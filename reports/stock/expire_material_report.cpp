// Report 16: the stock of items that carry an expiry date, per expiry date, store and item, in
// the item's chosen unit, valued at cost in the basic currency, with the days left; the fill
// writes a subtotal row after each item's rows.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/rounding.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// The form's store filter and ReadStockFilters both take these names, so the dates must stay equal
// to the literal control names "DFrom" and "DTo" in the parameter form.
const TStockFilterNames& ExpireNames() {
  static const TStockFilterNames names{.From = "DFrom", .To = "DTo"};
  return names;
}

// The signed quantity of a line for the crossed store row: out of it negative, into it positive.
std::string SignedByStore(const std::string& qty, const char* indent) {
  // A transfer of 5 from store 1 to store 2 gives -5 in the row of store 1 and 5 in that of store
  // 2. CASE takes the first match, so a line with the same store on both sides counts as outgoing.
  // The factor -1 is appended to qty as text, so a sum has to come in its own parentheses.
  return std::string(indent) + "(Case Storage.Storage_ID\n" + indent + "    WHEN (Bill_detail.Store_From_ID) then " +
         qty + "*(-1)\n" + indent + "    WHEN (Bill_detail.Store_TO_ID) then " + qty + "\n" + indent + "end)";
}

// Writes the rows of the opened query and, after each item's last row, its subtotal row.
class ExpireFill {
 public:
  // Takes over the column header, which is empty when the run has no result object, and reads the
  // statistics option and the subtotal caption once for the whole fill.
  ExpireFill(const TReportRun& run, boost::json::object header)
      : header_(std::move(header)), env_(run.Session, run.Output),
        statistics_(run.Session.Options().ISThereStatisticsUnit), subtotal_caption_(TermText(1130)) {}

  // Works in one pass over the cursor: the header entries are copied, each record becomes a row,
  // and the sums are written out when the item changes. It relies on the query sorting by item
  // first. An empty result gives an empty DATA array and totals of 0.
  void operator()(TQuery& q, boost::json::object& res) const {
    for (const auto& [key, value] : header_) res[key] = value;
    boost::json::array& data = res["DATA"].emplace_array();
    double itemQty = 0, itemValue = 0, itemQty2 = 0, allQty = 0, allValue = 0;
    q.First();
    std::string code, unit2;
    while (!q.Eof()) {
      const int item = q.FieldByName("process_material_id").AsInteger();
      // The sums add up quantities already rounded by RoundCount, while the row itself carries
      // St_Amount as the query returned it.
      const double qty = RoundCount(env_.Numbers(), q.FieldByName("St_Amount").AsFloat());
      const double value = q.FieldByName("MP2").AsFloat();
      const double qty2 = RoundCount(env_.Numbers(), q.FieldByName("St_Amount2").AsFloat());
      boost::json::object row{{"process_material_id", item},
                              {"Bill_id", q.FieldByName("Bill_ID").AsInteger()},
                              {"rowstyle", ""},
                              {"Mat_NAme", q.FieldByName("Mat_NAme").AsString()},
                              {"Mat_Code", q.FieldByName("Mat_Code").AsString()},
                              {"Client_Name", q.FieldByName("Client_Name").AsString()},
                              {"Storage_Name", q.FieldByName("Storage_Name").AsString()},
                              {"St_Amount", q.FieldByName("St_Amount").AsFloat()},
                              {"MP2", value},
                              {"Expire_Date", Date2Str(env_.Dates(), q.FieldByName("Expire_Date").AsDateTime())},
                              {"Expire_dayes", q.FieldByName("Expire_Dayes").AsString()},
                              {"Mat_Unit", q.FieldByName("Mat_Unit").AsString()}};
      if (statistics_) {
        row["Mat_Unit2"] = q.FieldByName("Mat_Unit2").AsString();
        row["St_Amount2"] = q.FieldByName("St_Amount2").AsString();
      }
      data.push_back(std::move(row));
      // The item sums go back to 0 after each subtotal, whereas allQty and allValue run on to the
      // end. allQty adds the quantities of different items, each in its own unit.
      itemQty += qty, allQty += qty, itemValue += value, allValue += value, itemQty2 += qty2;
      // Code and second unit are kept before q.Next(), because the subtotal is written when the
      // cursor already stands on the next item or past the end.
      code = q.FieldByName("Mat_Code").AsString();
      unit2 = q.FieldByName("Mat_Unit2").AsString();
      q.Next();
      // With rows of items 7, 7 and 9, the second row is followed by the subtotal of 7 and the
      // third, at the end of the data, by that of 9.
      if (!q.Eof() && q.FieldByName("process_material_id").AsInteger() == item) continue;
      // A subtotal belongs to no bill, so Bill_id is -1. It has no process_material_id, store or
      // expiry date either.
      boost::json::object sub{{"Bill_id", -1},         {"rowstyle", "color:red"}, {"Mat_NAme", subtotal_caption_},
                              {"Mat_Code", code},      {"St_Amount", itemQty},     {"MP2", itemValue}};
      if (statistics_) {
        sub["Mat_Unit2"] = unit2;
        sub["St_Amount2"] = itemQty2;
      }
      data.push_back(std::move(sub));
      itemQty = itemValue = itemQty2 = 0;
    }
    // The totals come after the last use of data: a new key can make res move its values, which
    // would leave that reference dangling.
    TJsonHelper::AddTotal(res, "AllAmount", TermText(2072), env_.Format(allQty, ftNormal));
    TJsonHelper::AddTotal(res, "AllVal", TermText(1832), env_.Format(allValue, ftNormal));
  }

 private:
  boost::json::object header_;
  TReportEnv env_;
  bool statistics_;
  std::string subtotal_caption_;
};

}  // namespace

// The control names here are the keys DoExpireMaterialReport reads back, so renaming a control
// means changing both places.
void GetExpireMaterialReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TStockFilterNames& n = ExpireNames();
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .def = Today()});
  f.EndGroup();
  f.Frame({.name = "F_Material", .caption = 52, .level = 1, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 1, .tag = 96, .defaultId = 0});
  TStockFilterForm::Store(f, n);
  TStockFilterForm::Client(f);
  TStockFilterForm::Branch(f, 100);
  f.Frame({.name = "frm_Sn", .caption = 248, .tag = 128, .defaultId = 0});
  TStockFilterForm::Unit(f, 1);
  f.Category("TabSheet5", 141);
  f.MultiCombo({.name = "Frm_Bill", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill), .selected = "",
                .withFilter = true, .style = 1});
  TStockFilterForm::Attributes(f, "TabSheet2");
}

void GetExpireMaterialReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  // ExpireFill tests the same option before it writes Mat_Unit2 and St_Amount2, so the columns and
  // the row keys go together.
  const bool statistics = session.Options().ISThereStatisticsUnit;
  using F = TColFilter;
  AddRefColumns(dest, {"process_material_id", "Bill_id"});
  AddReportColumn(dest, {"rowstyle", 0, 1, true, 100, F::None, false}, "rowstyle");
  AddReportColumns(dest, {
      {"Mat_NAme", 126, 1, true, 5},
      {"Mat_Code", 243, 1, false, 100, F::Untyped},
      {"Client_Name", 134, 1},
      {"Storage_Name", 238, 1, true, 100, F::Checked},
      {"St_Amount", 128, 3, true, 5},
      {"MP2", 529, 1},
      {"Expire_Date", 3179, 1, true, 5},
      {"Expire_dayes", 907, 1, true, 30},
      {"Mat_Unit", 3046, 1},
      {"Mat_Unit2", 566, 1, true, 100, F::Textbox, statistics},
      {"St_Amount2", 3180, 3, true, 100, F::Textbox, statistics},
  });
}

void DoExpireMaterialReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TExpireMaterialArgs a;
  a.Item = p.Int("F_Material");
  // ReadStockFilters replaces the whole filter struct, so BillTypes has to be set after it.
  a.Filters = ReadStockFilters(p, ExpireNames());
  a.Filters.BillTypes = p.IdList("Frm_Bill");
  a.SerialNo = p.StrVal("frm_Sn");
  boost::json::object columns;
  // The columns are needed only when the run writes into a result object. They are then moved into
  // the fill, which puts them in front of the rows.
  if (run.res) GetExpireMaterialReportColumnHeader(run.Session, columns, run.Json);
  GetExpireMaterialReport(run.Qry, run.Session, a, OpenWithFill(run, ExpireFill(run, std::move(columns))));
}

// Builds one script in two stages: unit_temp first gets the items that pass the card filters with
// their chosen unit, then the result query joins the bill lines to it and sums them. The caller's
// open function is handed to the script and receives the rows.
void GetExpireMaterialReport(TQuery& qry, Tu_session& session, const TExpireMaterialArgs& a, TReportOpen open) {
  const TStockFilters& f = a.Filters;
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const std::string classes = f.Classes.empty() ? "" : stor.GetSubClassForClasslist(f.Classes);
  const std::string R = fn.GetRoundPRiceExtraDigits();
  // A line whose bill type fails the input condition is valued with the expression from
  // GetcostbuypriceField. Other lines use their own costprice, passed through
  // CorrectCostPricePrivilage for the current user.
  const std::string cost =
      "IF(not " + TDc_Functions::GetInputBillTypesCondition() + "," +
      stor.GetcostbuypriceField("bill_type", "bill_detail") + "," +
      session.user().CorrectCostPricePrivilage(false, false, false, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                               "bill_type.per_level", "bill_detail.costprice", false,
                                               "bill_detail.Amount", "units1.Ut_Equal", false) +
      ")";
  const std::string V =
      TDc_StorFunctions::CorrectBillValForCurrency("1", "1", cost, "bill.Cur_Id", "bill.Cur_Equal", "Currency_Bulletin");
  // Gifts count as stock. The parentheses matter to SignedByStore: 10 and 2 must become
  // (10+2)*(-1) = -12, while 10+2*(-1) would give 8.
  const std::string lineQty = "(Bill_detail.Amount+Bill_detail.Mat_Gift)";

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  AddMemoryTableHead(sql, "unit_temp");
  sql.Add("select material_id,");
  sql.Add(LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  for (const char* line : {",Material_Code as Mat_Code", ",Material_unit2 as Mat_Unit2",
                           ",material.Material_expired_Date as Mat_Exp", ",units.ut_id as Mat_UtId",
                           ",units.ut_name as Mat_Unit", ",units.ut_Equal as Mat_UnitEqual"})
    sql.Add(line);
  sql.Add(stor.GetMatBarcodeField("Mat_BCode", true, true));
  for (const char* line : {"from material", "inner join units on (units.ut_mat_id=material.material_id)", "where ",
                           " material.mat_isfrez ='N' "})
    sql.Add(line);
  // The join to units offers one row per unit of an item, and this condition has to narrow it to a
  // single one, since material_id becomes the primary key below and a duplicate would make that
  // statement fail.
  AddUnitCondition(sql, f.Unit);
  if (a.Item) sql.Add(" And  (material_id = " + std::to_string(a.Item) + ") ");
  if (!classes.empty()) sql.Add(" And (material.Material_Class_ID IN (" + classes + ") )");
  AddAttributeConditions(session, sql, f, false);
  sql.Add("and (Material.Material_expired_Date =" + SqlQuotedStr("Y") + " )");
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  sql.Add("); ");
  sql.Add("ALTER TABLE  unit_temp");
  sql.Add("  ADD PRIMARY KEY (material_id);");

  script.ResultHead();
  for (const char* line : {"SELECT", "      process_material_id", "      ,Storage.Storage_ID", ",unit_temp.Mat_NAme",
                           ",unit_temp.Mat_Code", ",unit_temp.Mat_Exp", ",unit_temp.Mat_Unit", ",unit_temp.Mat_UtId",
                           ",unit_temp.Mat_Unit2"})
    sql.Add(line);
  AddLineStoreBillColumns(session, sql);
  sql.Add("      ,bill_type.BType_IO");
  // The price is brought down to the base unit and rounded before it is multiplied. A price of 24
  // for a unit with Ut_Equal 12 gives 2, and an outgoing quantity of 36 then adds -72.
  sql.Add(" ,     SUM(round((round( " + V + " / units1.Ut_Equal  ," + R + ") * \n" + SignedByStore(lineQty, "   ") +
          ")," + R + ") ) as MP2");
  // Quantities are summed first and converted to the chosen unit once: 30 with Mat_UnitEqual 12
  // gives 2.5, and 20 gives 1.667.
  sql.Add("      ,round(sum(" + SignedByStore(lineQty, "      ") + ") / unit_temp.Mat_UnitEqual,3) As St_Amount");
  sql.Add(",Bill_Detail.Is_Process");
  sql.Add(",  Bill_detail.Expire_Date");
  // The difference is 5 for a batch that expires in five days, 0 on the day itself and negative
  // once the date has passed.
  sql.Add(",  DATEDIFF(date(Bill_detail.Expire_Date),curdate()) as Expire_Dayes ");
  // Bill.Bill_ID is selected above already: a second bill_id column would stop the result table.
  sql.Add(" ,     round(SUM(" + SignedByStore("Bill_detail.Statistics_Amount", "      ") + "),3) As St_Amount2");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  // The comma binds more weakly than JOIN, so the ON clauses cannot name Storage, and the WHERE
  // clause pairs lines with stores instead. A transfer matches two stores and so counts in both.
  for (const char* line : {"FROM", "    Storage,", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                           "    INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )"})
    sql.Add(line);
  // The alias Currency_Bulletin must match the one passed to CorrectBillValForCurrency above,
  // whose expression is part of MP2.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", "1", "Currency_Bulletin");
  // The inner join also carries the item filters over: a line whose item is not in unit_temp drops
  // out.
  sql.Add("    INNER JOIN unit_temp ON (Bill_detail.process_material_id =unit_temp.material_id)");
  // The client is known only on incoming lines.
  sql.Add("   LEFT OUTER JOIN client ON (Bill.Client_ID = client.Client_ID and bill_type.BType_iO=1) ");
  sql.Add("WHERE");
  sql.Add("     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
  sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID)) ");
  AddAttributeConditions(session, sql, f, true);
  if (session.Options().DEF_HASManf) sql.Add("And bill_detail.process_id=0");
  // A date whose check box is cleared bounds nothing.
  if (f.From.Value() != 0) sql.Add("AND (Bill_detail.Expire_Date >= " + SqlDateStr(f.From) + ") ");
  if (f.To.Value() != 0) sql.Add("AND (Bill_detail.Expire_Date <= " + SqlDateStr(f.To) + ") ");
  fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  fn.AddBranshBill(&sql);
  stor.AddBillGeneralConDtions(&sql, true, "bill", false);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  // When the type list yields no condition of its own, this one keeps the report empty instead of
  // letting every bill type in.
  if (!AddBillTypeCondition(sql, f.BillTypes, "BType_ID")) sql.Add("  AND(BType_ID in (''))");
  if (f.Store) sql.Add("AND (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ") ");
  // The join gives a client to incoming lines only, so choosing one leaves the outgoing lines out
  // of the sums.
  if (f.Client) sql.Add("and (client.Client_ID = " + std::to_string(f.Client) + ") ");
  if (!TrimView(a.SerialNo).empty()) sql.Add(" and  bill_detail.m_sn= " + SqlQuotedStr(a.SerialNo, true) + " ");
  sql.Add("and Mat_Exp=" + SqlQuotedStr("Y"));
  if (a.Item) sql.Add(" And  (process_material_id = " + std::to_string(a.Item) + ") ");
  // Bill_ID, the client name and the other columns outside this key come from some line of the
  // group, which the server accepts only without ONLY_FULL_GROUP_BY.
  sql.Add("GROUP BY Bill_detail.expire_Date, Storage.Storage_ID, process_material_id");
  // Batches whose stock in a store is 0 are left out.
  sql.Add("having St_Amount<>0");
  // The item has to stay the first sort key, or ExpireFill would split an item into several
  // subtotals.
  sql.Add("ORDER BY process_material_id,Bill_Detail.Is_Process,Storage.Storage_ID,Bill.Movement_Date,Bill.bill_id,"
          "Bill_detail.bill_detail_id");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
