// Report 292: its form, its columns, the reading of the form and its script.
#include "reports/stock/mat_statics_report.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// Builds the item movement report from its form to its SQL. The form function lays out the
// controls, and DoMatStaticsReport reads them into a TMatStaticsArgs and hands it to
// GetMatStaticsReport with a fill that writes the rows. That function first collects the matching
// items in Matbal_TEMP, then selects their totals, and at depth 1 appends the single lines by a
// union. The search depth ties the parts together: the column header and the script both test it
// for 1, so a column added to one select must also fit the header and the other select.
TStockFilterNames MatStaticsNames() {
  TStockFilterNames n;
  n.Item = "Fram_Mat";
  n.ItemMulti = "F_MSMats";
  n.Store = "Fram_Store";
  n.PeriodDefault = 0;
  n.CustomCategory = "";
  return n;
}

}  // namespace

void GetMatStaticsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TStockFilterNames n = MatStaticsNames();
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Fram_Mat", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .defaultId = 0});
  TStockFilterForm::Store(f, n, 100);
  f.Frame({.name = "F_Client", .caption = 134, .level = 100, .tag = 9, .defaultId = 0});
  TStockFilterForm::Branch(f, 20);
  // The value chosen here decides the shape of the whole result: 1 gives a summary row with its
  // lines, and any other value gives one row per item.
  f.Combo({.name = "Cb_SearchDepth", .caption = 2074, .level = 5, .items = TermItems({{4950, 0}, {449, 1}}, 0)});
  f.Category("TabSheet2", 51);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f);
  f.Category("PageOtherOpts", 143);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::Delegate(f);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Group("RzPanel3", 0, 2);
  f.Combo({.name = "cb_amtCondition", .caption = 128, .items = FillCompareOperatorComboItems()});
  f.Float({.name = "edt_amount", .def = 0.0});
  f.EndGroup();
  TStockFilterForm::Attributes(f, "PageItemsSpecSearch");
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  {
    // Every bill type comes checked.
    TJsonControl* bills = json.GetControl("Frm_Bills");
    std::string all;
    for (int i = 0; bills != nullptr && i < bills->ItemCount(); ++i)
      all += (all.empty() ? "" : ",") + std::to_string(bills->GetItem(i).ItemValue);
    if (bills != nullptr) bills->Setvalue(all);
  }
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(0);
  f.Category("PageOther", 3526);
  TStockFilterForm::Period(f, n);
}

void GetMatStaticsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  // D and T are exact opposites, so a column marked with one of them shows at just one depth.
  // Columns without either flag show at both.
  const bool D = p.Int("Cb_SearchDepth") == 1, T = !D;
  using F = TColFilter;
  AddRefColumns(dest, {"rowstyle", "Material_id", "Bill_ID"});
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1, false, 100, F::Untyped, D},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"BType_Name", 165, 1, true, 100, F::Checked, D},
      {"Movement_Date", 24, 4, true, 5, F::Textbox, D},
      {"Client_Name", 134, 1, true, 100, F::Textbox, D},
      {"Ut_Name", 501, 1, true, 100, F::Textbox, D},
      {"Storage_Name", 185, 1, true, 100, F::Checked, D},
      {"Price", 2782, 3, true, 100, F::Textbox, D},
      {"Amount", 128, 3, true, 5, F::Textbox, D},
      {"Total", 123, 3, true, 100, F::Textbox, D},
      {"Discount", 124, 3, true, 100, F::Textbox, D},
      {"DiscountPer", 2372, 3, true, 100, F::Textbox, D},
      {"TotalInAmount", 524, 3, true, 100, F::Textbox, T},
      {"TotalOutAmount", 525, 3, true, 100, F::Textbox, T},
      {"TotalAmount", 82, 3, true, 5, F::Textbox, T},
      {"TotalInBillCount", 3557, 3, true, 100, F::Textbox, T},
      {"TotalOutBillCount", 3555, 3, true, 100, F::Textbox, T},
      {"mat_ammount", 1306, 3, true, 5, F::Textbox, T},
  });
}

// Turns the form into arguments and starts the script. The fill gets the same header function that
// describes the columns, so both read the depth from the same control.
void DoMatStaticsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TMatStaticsArgs a;
  a.Filters = ReadStockFilters(p, MatStaticsNames());
  if (a.Filters.BillTypes.empty()) a.Filters.BillTypes = kAllBillTypes;  // nothing checked sets no condition
  a.Depth = p.Int("Cb_SearchDepth");
  a.Amount = p.Float("edt_amount");
  a.Operation = p.Int("cb_amtCondition");
  a.PayKind = p.Int("Cb_BillPayType");
  TReportFill fill = HeaderFill(run, &GetMatStaticsReportColumnHeader);
  // A summary row carries bill id 0.
  fill.Style([](int, int, int, int, const std::string& field, const Variant& value, boost::json::object& json) {
    // Null is ruled out first, and a value that can't be converted becomes -1, so neither passes
    // for the 0 of a summary row. The plain select of depth 0 has no bill_id field, so nothing is
    // coloured there.
    if (!SameText(field, "bill_id") || value.IsNull() || value.ToInt64(-1) != 0) return;
    boost::json::array& data = json["DATA"].as_array();
    // The colour goes to the last row of DATA, which relies on the current row having been
    // appended before its fields are styled.
    if (!data.empty()) data.back().as_object()["rowstyle"] = "color:red;";
  });
  GetMatStaticsReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

// Works on a copy of the arguments because the period is resolved into the filter's own From and
// To. The condition lambdas hold references to that copy and to the texts built below, so they may
// be used only inside this function.
void GetMatStaticsReport(TQuery& qry, Tu_session& session, const TMatStaticsArgs& in, TReportOpen open) {
  TMatStaticsArgs a = in;
  TStockFilters& f = a.Filters;
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  // Must come before lineConditions runs, since that reads From and To as the final bounds.
  SessionPeriodToDates(session, f.Period, f.From, f.To);
  const std::string level = std::to_string(session.user().per_level);
  const std::string classItems = ClassItemList(session, f.Classes);
  // SQL text for the price of one line. It is pasted into both selects at depth 1, so the
  // summary's value and the lines' prices come from the same expression.
  const std::string P =
      session.user().CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type", "Bill_detail");

  // Conditions on the bill lines, shared by the summary and the detail select so that both cover
  // the same lines. Each piece written here starts with And, so the caller's WHERE needs a
  // predicate already, and its FROM must offer Bill, Bill_detail and Storage.
  const auto lineConditions = [&](SqlLines& sql) {
    stor.AddBillGeneralConDtions(&sql, true, "bill", false);
    sql.Add("And Bill_detail.per_level<= " + level);
    fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
    fn.AddBranshBill(&sql);
    AddBranchConditions(session, sql, "bill_brid", f.Branch);
    AddItemGroupCondition(session, sql, f.ItemGroup, "process_material_id");
    // The single item and the item list narrow each other: item 5 with the list (5,7) leaves item
    // 5, and with (7) leaves nothing. The list is pasted as it is and must bring its own
    // parentheses.
    if (a.Item) sql.Add("And (process_material_id= " + std::to_string(a.Item) + ") ");
    if (!f.Items.empty()) sql.Add(" And (process_material_id In " + f.Items + ")  ");
    AddCostCentreCondition(session, sql, f.CostCentre, "bill.cc_id");
    AddAttributeConditions(session, sql, f, true);
    if (f.Store) sql.Add(" AND (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ") ");
    AddReservationConditions(session, sql, f);
    AddClientConditions(session, sql, f);
    // "(3,8)" loses its outer characters, is parsed into numbers and is written out again, so just
    // the parsed ids reach the SQL. An empty text skips the parsing and sets no condition.
    const IntArray clients = a.Clients.empty() ? IntArray{} : ParseIdList(StripOuterChars(a.Clients));
    if (!clients.empty()) sql.Add(" And (Bill.Client_ID in (" + IntsToCommaText(clients) + ")) ");
    // Kind 0 passes both tests and leaves cash and credit together; 1 asks for "Y", and every
    // other value, 2 for instance, asks for "N".
    if (a.PayKind == 1) sql.Add("and pay_type=" + SqlQuotedStr("Y"));
    if (a.PayKind != 0 && a.PayKind != 1) sql.Add("and pay_type=" + SqlQuotedStr("N"));
    if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add("  AND(Bill.Bill_Type_ID in (''))");
    // Both bounds are inclusive, and a date value of 0 leaves that side open.
    if (f.From.Value() > 0) sql.Add("And (Bill.Movement_Date >= " + SqlDateStr(f.From) + ")  ");
    if (f.To.Value() > 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
    // Compares the stored quantity of the line, without its gift and before any division by the
    // unit. Operation 3 with 10 gives "Bill_Detail.Amount >= 10". Since 0 means no condition, a
    // quantity of 0 can't be searched for.
    if (a.Amount != 0)
      sql.Add("And (Bill_Detail.Amount " + TBc_Functions::GetOPeration(a.Operation) + " " + FloatToStr(a.Amount) + ")");
    AddSectionConditions(session, sql, f);
  };
  // Conditions on the material table, used to fill Matbal_TEMP and again in the detail select,
  // which doesn't join that table. The class list is applied only here; the summary gets it
  // through its join to Matbal_TEMP. CustomConditions is added verbatim, so it must start with its
  // own And.
  const auto itemConditions = [&](SqlLines& sql) {
    fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
    if (a.Item) sql.Add("And (material.Material_id= " + std::to_string(a.Item) + ") ");
    if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
    AddItemGroupCondition(session, sql, f.ItemGroup, "Material_id");
    AddAttributeConditions(session, sql, f, false);
    if (!f.Items.empty()) sql.Add(" And (material.Material_id In " + f.Items + ")  ");
    if (!classItems.empty()) sql.Add("and Material_id  in " + classItems + " ");
  };

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  AddMemoryTableHead(sql, "Matbal_TEMP");
  sql.Add("SELECT");
  sql.Add("Material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",Material_code");
  AddMaterialSpecFieldsToSql(session, sql, false, "material");
  sql.Add("from material");
  sql.Add("where ");
  // Leaves out item 0 and also gives WHERE its first predicate, without which the And pieces that
  // follow would be a syntax error.
  sql.Add("Material_id!=0");
  itemConditions(sql);
  // One row per item is what lets the primary key below be added.
  sql.Add("group by Material_id");
  sql.Add(") ; ");
  sql.Add("ALTER TABLE  Matbal_TEMP");
  sql.Add("  ADD PRIMARY KEY (Material_id);");
  script.DropAfter("Matbal_TEMP");

  // A line counts out at the store it leaves and in at the store it enters, so a move between
  // two stores raises each total once and, with one of them chosen, only that store's side.
  const std::string Q = "(Amount+Mat_Gift)";
  const std::string out = "if(Bill_detail.Store_From_ID = Storage.Storage_ID," + Q + ",0)";
  const std::string inn = "if(Bill_detail.Store_TO_ID = Storage.Storage_ID," + Q + ",0)";
  // In minus out: 10 units entering a store and 4 leaving it give 6. A move of 5 between two
  // stores joins both, giving +5 and -5, so it nets to 0 unless the conditions keep only one of
  // them.
  const std::string net = "sum(" + inn + "-" + out + ")";
  // DISTINCT counts a bill once however many of its lines match, and COUNT skips the null given to
  // other directions. A bill of three incoming lines adds 1 here and 0 to the outgoing count.
  const std::string inBills = "count(distinct(if((bill_type.BType_IO = 1 ) ,Bill.Bill_Id ,null)) )";
  const std::string outBills = "count(distinct(if((bill_type.BType_IO = -1) ,Bill.Bill_Id ,null)) )";
  script.ResultHead();
  sql.Add("SELECT");
  sql.Add("      Matbal_TEMP.Material_id");
  sql.Add("      ," + net + " as mat_ammount");
  sql.Add("      ,Matbal_TEMP.Mat_NAme");
  sql.Add("      ,Material_code");
  AddMaterialSpecFieldsToSql(session, sql, true);
  if (a.Depth == 1) {
    // Value of a line in its own unit: an amount of 24 with Ut_Equal 12 is 2 units, which at a
    // price of 5 makes 10.
    const std::string value = "(" + P + "*(Bill_Detail.Amount/units.Ut_Equal))";
    // The 0 marks the summary row; the style callback in DoMatStaticsReport recognises it by this
    // value.
    sql.Add("      ,0 as bill_id");
    // The bill type column of a summary row carries both bill counts as text, each behind its
    // caption and an equals sign.
    sql.Add("      ,Concat(" + SqlQuotedStr(TermText(3900)) + ",\"=\"," + inBills + ",\" \"," +
            SqlQuotedStr(TermText(3555)) + ",\"=\"," + outBills + ") as BType_Name");
    // Placeholders for columns that only single lines can fill. UNION matches columns by position
    // and takes their names from this first select, so both lists must keep the same order and
    // length.
    for (const char* line : {",'' as Client_Name", ",'' as Ut_Name", ",'' as Storage_Name", ",0.00 as Price"})
      sql.Add(line);
    sql.Add("      ," + net + " as Amount");
    sql.Add(",Sum(" + value + ") as Total ");
    sql.Add(",Sum(Bill_Detail.MatDiscount+Bill_Detail.MatDiscount2) as Discount ");
    // Weighted by value and not an average of the lines' percentages: discounts of 15 on a total
    // value of 300 give 5. MySQL returns null when the total is 0.
    sql.Add(",(Sum(Bill_Detail.MatDiscount+Bill_Detail.MatDiscount2)*100) / Sum(" + value + ") as DiscountPer");
    // Null sorts before every date in MySQL, and this puts the summary row ahead of its item's
    // lines.
    sql.Add(",null as Movement_Date");
  } else {
    sql.Add("      ,sum(" + out + ") As TotalOutAmount   ");
    sql.Add("      ,sum(" + inn + ") As TotalInAmount     ");
    sql.Add("      ," + net + "  As TotalAmount     ");
    sql.Add("      ," + inBills + " AS TotalInBillCount  ");
    sql.Add("      ," + outBills + " AS TotalOutBillCount  ");
  }
  // The comma binds more loosely than INNER JOIN, so the ON clauses can't refer to Storage; its
  // link to the line is made in WHERE.
  for (const char* line : {"FROM", "    Storage,", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                           "    INNER JOIN Matbal_TEMP ON (Matbal_TEMP.Material_id = Bill_detail.process_material_id)"})
    sql.Add(line);
  // Only the depth 1 columns read Ut_Equal, so the plain totals do without this join.
  if (a.Depth == 1) sql.Add("    INNER JOIN units ON (Bill_detail.Unit_ID = units.Ut_Id)");
  sql.Add("WHERE");
  // The outer parentheses keep the OR together; without them the And conditions added next would
  // bind to its second half alone.
  sql.Add("     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
  sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID))");
  lineConditions(sql);
  sql.Add("Group by Material_id");
  if (a.Depth != 1) {
    sql.Add("ORDER BY Material_code");
  } else {
    // UNION ALL keeps lines that are equal in every column, where a plain UNION would merge them
    // into one.
    sql.Add("union all");
    sql.Add(" select");
    sql.Add("      material.Material_id  ");
    // The net quantity, name and code stay blank on the lines, so they appear just once per item,
    // on its summary row.
    sql.Add("      ,0.00 as mat_ammount");
    sql.Add("      ,'' as Mat_NAme");
    sql.Add("      ,'' as Material_code");
    AddMaterialSpecFieldsToSql(session, sql, false, "material");
    sql.Add("      ,Bill_Detail.Bill_ID");
    sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
    sql.Add("      ,units.Ut_Name           ");
    sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
    sql.Add("      ," + P + " as Price ");
    sql.Add("      ,(Bill_Detail.Amount/units.Ut_Equal) AS  Amount ");
    sql.Add("      ,(" + P + "*(Bill_Detail.Amount/units.Ut_Equal)) As Total  ");
    sql.Add("      ,(Bill_Detail.MatDiscount+Bill_Detail.MatDiscount2) as Discount ");
    sql.Add("     ,(((Bill_Detail.MatDiscount+Bill_Detail.MatDiscount2)*100) / (" + P +
            "*(Bill_Detail.Amount/units.Ut_Equal))) as DiscountPer");
    sql.Add("      ,Bill.Movement_Date");
    // The outer join keeps lines whose bill has no client. A line with two different stores
    // matches Storage twice and yields a row for each, unless the conditions keep only one. The
    // closing WHERE supplies the predicate the added conditions need.
    for (const char* line : {"FROM", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                             "  INNER JOIN material ON (bill_detail.process_material_id = material.Material_id)",
                             "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                             "    LEFT OUTER JOIN Client ON (Bill.Client_ID = Client.Client_ID)",
                             "    Left JOIN Storage ON ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR "
                             "(Bill_detail.Store_TO_ID = Storage.Storage_ID))",
                             "    INNER JOIN units ON (Bill_detail.Unit_ID = units.Ut_Id)",
                             "WHERE (Bill_Detail.process_material_id <> 0)"})
      sql.Add(line);
    lineConditions(sql);
    itemConditions(sql);
    // Sorts the whole union, not just its second select. For one item the order is the summary
    // with its null date, then the lines by date, bill and store name.
    sql.Add(" Order By Material_id,Movement_Date,Bill_id,Storage_Name ");
  }
  script.ResultTail();
  // Sends the collected statements; until here they were only text.
  script.Run();
}

}  // namespace quenda
