// Report 482's unit: its form, its columns, the reading of the form and its script. Kinds 1 and
// 2 first find the serials whose net quantity in the filtered lines is below 0 (or above 1), then
// run a balance over every line of those serials per item in time order and keep the line where
// it first turns negative (or every line after which it is above 1).
#include "reports/stock/sn_material_report.h"

#include <boost/json.hpp>

#include <charconv>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/stock_filters.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// A serial bound as a whole number of 0 or more; "" otherwise.
std::string SnBound(const std::string& text) {
  const std::string_view t = TrimView(text);
  unsigned long long v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole trimmed text must be digits that fit the type: "12a" stops early, "-5" does not
  // parse and an overlong number sets ec, and all three give "". "007" comes back as "7". The
  // result holds digits at most, which is why it can go into the SQL unquoted.
  return t.empty() || ec != std::errc() || end != t.data() + t.size() ? "" : std::to_string(v);
}

// Both the form and DoSN_MaterialReport take their control names from here, so what is drawn and
// what is read stay in step.
TStockFilterNames SnNames() {
  TStockFilterNames n;
  n.ItemMulti = "F_MultiSelect1";
  n.From = "DFrom";
  n.To = "DTo";
  n.PeriodDefault = 0;
  return n;
}

}  // namespace

void GetSN_MaterialReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TStockFilterNames n = SnNames();
  f.Category("TabSheet1", 133);
  // The button lets the user pick several serials, sent as "a","b".
  json.AddEditText("frm_Sn", TermText(248), "", "", true, true, 5, false);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96, .defaultId = 0});
  TStockFilterForm::Store(f, n, 100);
  TStockFilterForm::CostCentre(f);
  f.Frame({.name = "F_Client", .caption = 134, .level = 100, .tag = 9, .defaultId = 0});
  f.Frame({.name = "F_Supplier", .caption = 296, .level = 100, .tag = 159, .defaultId = 0});
  TStockFilterForm::Branch(f, 20);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f, "TabSheet3", 503);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  f.Category("TabSheet4", 189);
  f.Text({.name = "edt_FrmSn", .caption = 2843});
  f.Text({.name = "edt_ToSn", .caption = 2842});
  TStockFilterForm::Delegate(f);
  f.Group("group1", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107});
  // Read as BillTid, where the default 0 means no condition; the text field before it becomes Ref
  // and is compared as text.
  f.Int({.name = "suiNumberEdit2", .caption = 176, .def = 0});
  f.EndGroup();
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}}, 0)});
  f.Text({.name = "ENote"});
  f.EndGroup();
  TStockFilterForm::Attributes(f, "TabSheet5");
  f.Category("PageOther", 3526);
  TStockFilterForm::Period(f, n);
  f.Group("Pnl_reportType", 0, 4);
  // The chosen value becomes Kind, which decides whether the balance tables are built, how stores
  // are joined, which serials pass and whether rows are grouped or sorted.
  f.Combo({.name = "cb_report", .caption = 2291, .level = 5,
           .items = TermItems({{288, snAllMoves}, {4996, snOverSold}, {4997, snDuplicated}, {4998, snWithoutSerial}},
                              snAllMoves)});
  f.EndGroup();
}

void GetSN_MaterialReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  using F = TColFilter;
  AddRefColumns(dest, {"material_id", "Bill_Id"});
  AddReportColumns(dest, {{"Material_code", 243, 1, true, 100}, {"Material_name", 52, 1, true, 5}});
  AddSectionColumns(session, dest, {"", 0, 1, false, 100, F::Untyped});
  // The last value of Bill_amount hides that column when the UniqSn option is on.
  AddReportColumns(dest, {
      {"m_sn", 248, 1, true, 5},
      {"Storage_Name", 185, 1, true, 100, F::Checked},
      {"BType_Name", 165, 1, true, 100, F::Checked},
      {"br_name", 61, 1, false},
      {"Client_Name", 220, 1, false},
      {"CC_Name", 43, 1, false},
      {"Del_Name", 190, 1, false},
      {"Bill_Note", 4278, 1, false},
      {"Movement_Date", 352, 4, true, 5},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"m_length", 506, 1, false},
      {"m_width", 508, 1, false},
      {"m_height", 509, 1, false},
      {"m_count", 278, 1, false},
      {"Acc_Notes", 105, 1, false},
      {"Bill_amount", 128, 3, true, 5, F::Textbox, !session.Options().UniqSn},
      {"total", 364, 3, true, 5},
  });
}

void DoSN_MaterialReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TSnMaterialArgs a;
  a.Filters = ReadStockFilters(p, SnNames());
  a.Kind = p.Int("cb_report");
  a.Note = p.Text("ENote");
  a.NoteMatch = p.Int("cb_notestate");
  a.BillTid = p.Int("suiNumberEdit2");
  a.Ref = p.Text("suiNumberEdit1");
  a.Serial = p.Text("frm_Sn");
  a.FromSerial = p.Text("edt_FrmSn");
  a.ToSerial = p.Text("edt_tosn");
  a.Supplier = p.Int("F_Supplier");
  GetSN_MaterialReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetSN_MaterialReportColumnHeader)));
}

void GetSN_MaterialReport(TQuery& qry, Tu_session& session, const TSnMaterialArgs& in, TReportOpen open) {
  // A copy, since the period may change the dates. f refers into this copy, and the lambdas below
  // capture by reference, so they see the changed values.
  TSnMaterialArgs a = in;
  TStockFilters& f = a.Filters;
  const TBC_Options& o = session.Options();
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  // Has to run before conditions is called, because that lambda reads f.From and f.To when it
  // writes the SQL.
  SessionPeriodToDates(session, f.Period, f.From, f.To);
  const std::string level = std::to_string(session.user().per_level);
  // Worked out once here because conditions can run twice. An empty list means no class filter.
  const std::string classItems = ClassItemList(session, f.Classes);
  const bool balance = a.Kind == snOverSold || a.Kind == snDuplicated;

  // Appends the form's filters as AND terms, so a WHERE must already be open and Storage, Bill,
  // bill_type and material must be joined. The balance kinds use it twice: to find suspicious
  // serials and again on the final rows.
  const auto conditions = [&](SqlLines& sql) {
    fn.AddBranshBill(&sql);
    AddBranchConditions(session, sql, "bill_brid", f.Branch);
    fn.AddGeneralMatCondtions(&sql, false, "bill_detail.process_material_id", true);
    if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
    AddAttributeConditions(session, sql, f, true);
    if (!classItems.empty()) sql.Add(" And (bill_detail.process_material_id In " + classItems + ")  ");
    // Tests the joined Storage row, not the line. A transfer between two stores gives two rows,
    // and just the side lying in the chosen stores survives.
    if (f.Store) sql.Add(" AND (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ")");
    AddCostCentreCondition(session, sql, f.CostCentre);
    if (!f.Items.empty()) sql.Add(" And (bill_detail.process_material_id In " + f.Items + ")   ");
    // Match 2 compares the whole text with the line's own note. The other values search inside the
    // line's note and the bill's notes joined by a space, and 1 turns that search round.
    if (!a.Note.empty()) {
      if (a.NoteMatch == 2)
        sql.Add("AND ( (Bill_detail.Acc_Notes  = " + SqlQuotedStr(a.Note) + "))");
      else
        sql.Add(std::string("AND ( ") + (a.NoteMatch == 1 ? "not" : "") +
                "(CONCAT(Bill_detail.Acc_Notes , Space(1) , bill.Notes)  LIKE " + SqlQuotedStr("%" + a.Note + "%") +
                "))");
    }
    if (a.BillTid != 0) sql.Add(" And  bill_tid = " + std::to_string(a.BillTid));
    if (!TrimView(a.Ref).empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(std::string(TrimView(a.Ref))));
    if (f.Client) sql.Add(" AND (Bill.Client_ID = " + std::to_string(f.Client) + ") ");
    if (f.To.Value() > 0) sql.Add(" And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ") ");
    if (f.From.Value() > 0) sql.Add(" And (Bill.Movement_Date >= " + SqlDateStr(f.From) + ") ");
    // When no type condition could be written, comparing with -1 empties the report instead of
    // letting all bill types through.
    if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add("And (Bill.Bill_Type_ID = -1) ");
    if (f.Delegate) sql.Add("and bill.Del_id= " + std::to_string(f.Delegate) + " ");
    AddSectionConditions(session, sql, f);
    stor.AddBillGeneralConDtions(&sql, true, "bill", false);
    sql.Add("And Bill_detail.per_level<= " + level);
    const std::string serial(TrimView(a.Serial));
    if (!serial.empty()) {
      // One quote anywhere switches to list mode, where text outside the quotes is ignored.
      // Without quotes the whole trimmed input is a single serial.
      if (serial.find('"') != std::string::npos) {
        // "a","b": each quoted value is one serial.
        std::string list;
        // Walks from opening quote to opening quote. For "A1","B2" at is 0 and end 3, giving A1;
        // the next search starts at 4 and finds 5, with end 8, giving B2; the search from 9 finds
        // nothing and stops.
        for (size_t at = serial.find('"'); at != std::string::npos;) {
          const size_t end = serial.find('"', at + 1);
          // A last value without its closing quote is left out.
          if (end == std::string::npos) break;
          list += (list.empty() ? "" : ",") + SqlQuotedStr(serial.substr(at + 1, end - at - 1));
          at = serial.find('"', end + 1);
        }
        // With no complete pair the list is empty, and "in ()" is not valid SQL, so one quoted
        // value is put in its place.
        sql.Add("and trim(Bill_detail.m_sn) in (" + (list.empty() ? SqlQuotedStr("") : list) + ")");
      } else {
        sql.Add("and trim(Bill_detail.m_sn)=" + SqlQuotedStr(serial));
      }
    }
    // Each bound works alone, and one that is not a whole number is ignored. The cast compares by
    // number, so 5 to 20 includes 10, which a text comparison would miss. MySQL reads leading
    // digits and takes a serial starting with a letter as 0, so such serials drop out once the
    // lower bound is above 0.
    const std::string low = SnBound(a.FromSerial), high = SnBound(a.ToSerial);
    if (!low.empty()) sql.Add("and cast(Bill_detail.m_sn as UNSIGNED)>=" + low);
    if (!high.empty()) sql.Add("and cast(Bill_detail.m_sn as UNSIGNED)<=" + high);
    AddAttributeConditions(session, sql, f, false);
    sql.Add(" AND material.material_hassn='Y'");
  };
  // Matching either side means a transfer between two stores yields one row per store. With
  // delivery set, a side whose store is 0 uses its delivery store instead, and the left join by
  // itself does not drop a line that matches no store.
  const auto storageJoin = [&](SqlLines& sql, bool delivery) {
    const std::string from = delivery ? "if(Bill_detail.Store_From_ID=0,Bill_detail.bd_delvstor,Bill_detail.Store_From_ID)"
                                      : "Bill_detail.Store_From_ID";
    const std::string to = delivery ? "if(Bill_detail.Store_TO_ID=0,Bill_detail.bd_delvtostor,Bill_detail.Store_TO_ID)"
                                    : "Bill_detail.Store_TO_ID";
    sql.Add(std::string("  ") + (delivery ? "left outer" : "inner") + " join Storage on ((" + from +
            " = Storage.Storage_ID) OR (" + to + " = Storage.Storage_ID)) ");
    fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  };
  // The shared FROM list. conditions and the select lists name these tables directly, so an alias
  // introduced here would break them.
  const auto lineSources = [&](SqlLines& sql) {
    sql.Add("    Bill_detail");
    sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
    sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("    INNER JOIN material ON (Bill_detail.process_material_id = material.Material_id)");
  };
  // Tests the same a.Supplier as the block that creates SupSnist_TEMP, so the join is written just
  // when the table exists.
  const auto supplierJoin = [&](SqlLines& sql) {
    if (a.Supplier) sql.Add("    INNER JOIN SupSnist_TEMP ON (SupSnist_TEMP.Sup_m_sn = Bill_detail.m_sn)");
  };

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Collects the serials found on the bills of this supplier, whatever the item. They are distinct
  // because a serial listed twice would double the report rows it joins to.
  if (a.Supplier) {
    AddMemoryTableHead(sql, "SupSnist_TEMP");
    sql.Add("SELECT distinct(m_sn) as Sup_m_sn FROM `bill_detail` ");
    sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
    sql.Add(" where bill.client_id=" + std::to_string(a.Supplier) + " and m_sn!='');");
    script.DropAfter("SupSnist_TEMP");
  }
  // The balance kinds work in steps: snist_TEMP holds suspicious serials, BillDetails_TEMP their
  // full history, BillDetails2_TEMP the running balance, and snist_TEMP is then rebuilt with the
  // line ids to show.
  if (balance) {
    // The serials whose net quantity in the chosen lines is below 0 (or above 1).
    AddMemoryTableHead(sql, "snist_TEMP");
    sql.Add("SELECT process_material_id, Bill.Movement_Date, Bill_detail.m_sn");
    // The joined store decides the sign: minus when it is the line's source, plus when it is the
    // target. A transfer of 1 gives -1 and +1 and nets to 0, unless a store filter removed one of
    // the sides.
    sql.Add(",round(sum(Case Storage.Storage_ID when Bill_detail.Store_From_ID then "
            "-round(Bill_detail.Amount+Bill_detail.Mat_Gift,3) when Bill_detail.Store_TO_ID then "
            "round(Bill_detail.Amount+Bill_detail.Mat_Gift,3) end),2) as St_Amount");
    stor.addmatcolres(sql, false, false, false, "Bill_detail");
    sql.Add("FROM");
    lineSources(sql);
    supplierJoin(sql);
    // The inner form is needed here, as the sum compares against Storage_ID and a line without a
    // store row would add nothing to it.
    storageJoin(sql, false);
    sql.Add("WHERE bill.bill_id>0");
    sql.Add("and trim(Bill_detail.m_sn)!=''");
    conditions(sql);
    sql.Add("group by m_sn,process_material_id ");
    AddMatColFieldsToSql(session, sql);
    // Both limits are strict: a net of 0 or 1 is normal for a serial and passes neither test. The
    // bracket closes the one opened by AddMemoryTableHead.
    sql.Add(a.Kind == snOverSold ? "having St_Amount<0);" : "having St_Amount>1);");

    // Every line of those serials, whatever its date, store or bill type.
    AddMemoryTableHead(sql, "BillDetails_TEMP");
    // The balance must start at the first movement. Taken from the filtered lines alone, a sale
    // whose purchase lies before the From date would look like a negative stock.
    sql.Add("select Bill_detail.process_material_id, Bill_detail.m_sn, Bill_detail.Store_From_ID, "
            "Bill_detail.Store_TO_ID, Bill_detail.Mat_Gift, Bill_detail.Amount, Bill_detail.Bill_Detail_ID, "
            "Bill.Movement_Date, Bill.bill_id");
    sql.Add("from bill_detail inner join Bill on (Bill_detail.Bill_ID = Bill.Bill_ID)");
    // distinct is needed because snist_TEMP is grouped by further item fields and can hold an item
    // and serial more than once; each repeat would count the lines again in the balance.
    sql.Add("inner join (select distinct process_material_id as sn_item, m_sn as sn_sn from snist_TEMP) sns on "
            "(sns.sn_item=bill_detail.process_material_id and sns.sn_sn=bill_detail.m_sn));");

    // The running balance per item in time order (a move gives its leaving row first); the first
    // row at which it is below 0 carries it in MinusQuan.
    const std::string order = "order by Movement_Date,bill_id,Bill_Detail_ID,leaving desc";
    AddMemoryTableHead(sql, "BillDetails2_TEMP");
    sql.Add("select Bill_Detail_ID, Process_Material_ID, Quan, TotalQuan,");
    // Marks just the first negative row. Quantities 1, -1, -1, -1 give totals 1, 0, -1, -2; the
    // lowest seq with a negative total is 3, so that row gets -1 and the others get 0.
    sql.Add("cast(if(TotalQuan<0 and seq=min(if(TotalQuan<0,seq,null)) over (partition by Process_Material_ID),"
            "TotalQuan,0) as decimal(10,6)) as MinusQuan");
    // "rows" makes the sum advance one row at a time; the default frame would add rows that tie in
    // the order together. The sum and seq share the same order text, which keeps the first
    // negative seq in line with the totals.
    sql.Add("from (select *, sum(Quan) over (partition by Process_Material_ID " + order +
            " rows unbounded preceding) as TotalQuan,");
    sql.Add("row_number() over (partition by Process_Material_ID " + order + ") as seq");
    // Is 1 on the row of the source store, so sorting it descending puts a transfer's -1 before
    // its +1.
    sql.Add("from (select b.*, (Storage.Storage_ID=b.Store_From_ID) as leaving,");
    sql.Add("if(Storage.Storage_ID=b.Store_From_ID,-1,1)*(b.Amount+b.Mat_Gift) as Quan");
    // Pairs a line with each store it touches: two rows for a transfer, one for a plain purchase
    // or sale whose other side matches no store.
    sql.Add("from Storage, BillDetails_TEMP b where (b.Store_From_ID=Storage.Storage_ID or "
            "b.Store_TO_ID=Storage.Storage_ID)) moves) balances);");
    // The drop is required: CREATE ... IF NOT EXISTS would otherwise keep the old table of
    // serials, which has no Bill_Detail_ID for the final join.
    sql.Add("drop temporary table   IF  EXISTS  snist_TEMP  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS snist_TEMP  ENGINE = MEMORY  AS (");
    // Over-sold takes the single marked row of each item, duplicated takes the rows whose running
    // total is above 1. distinct matters as both sides of a transfer can qualify with the same
    // line id.
    sql.Add(std::string("SELECT distinct Bill_Detail_ID FROM BillDetails2_TEMP WHERE ") +
            (a.Kind == snOverSold ? "MinusQuan <0" : "TotalQuan >1") + ");");
  }

  script.ResultHead();
  sql.Add("SELECT Bill_Detail.amount, Bill_detail.process_material_id, Storage.Storage_ID");
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Material_name"));
  sql.Add(",material.Material_code, Bill.Bill_ID, Bill.bill_tid, Bill.Movement_Date, Bill_detail.m_sn");
  const TBC_Languages* lang = session.Languages();
  // Gives a bare column name for use inside concat and ifnull, falling back to the first name when
  // the session has no language object.
  const auto field = [&](const char* arabic, const char* latin) {
    return lang ? lang->GetLangFieldName(arabic, latin, "", false, false) : std::string(arabic);
  };
  sql.Add(",concat(" + field("BType_Name", "BType_EName") + "," + SqlQuotedStr(":") + ",bill_tid) as BType_Name");
  sql.Add(",Bill_Detail.Is_Process, bill_type.BType_IO");
  sql.Add("," + stor.CorrectBilltotalPrivilage(true, false, false, false, "bill"));
  stor.addmatcolres(sql, false, false, false, "Bill_detail");
  // Turns the amount into the line's own unit: an Amount of 24 with a Ut_Equal of 12 shows as 2.
  sql.Add(",(Bill_detail.Amount / units.Ut_Equal) as Bill_amount");
  // A bill without a branch row gets term 2929 as its branch name.
  sql.Add(",ifnull(" + field("br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  sql.Add(",Bill.Notes as Bill_Note, Bill_detail.Acc_Notes");
  sql.Add(",bill_detail.m_length, bill_detail.m_width, bill_detail.m_height, bill_detail.m_count");
  // The position is the link: 0 colour, 1 size, 2 source, 3 percent, in this list, in own and in
  // the k handed to the two AddMatSpec helpers. Reordering one means reordering all.
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  const char* own[4] = {",Material_Color as Mcolor", ",Material_Size as Msize", ",Material_Source as MSource",
                        ",Material_Percent as MPercent"};
  // A specification that is switched on takes its value from the line's specification tables,
  // otherwise the text of the item card is shown. The join loop below tests the same flags, so
  // selected columns and joined tables match.
  for (int k = 0; k < 4; ++k) {
    if (specOn[k])
      AddMatSpecSelectFieldsToSql(o.EnabelMultiItemSpecification, session.lang_id(), sql, k);
    else
      sql.Add(own[k]);
  }
  sql.Add("FROM");
  lineSources(sql);
  sql.Add("  INNER join units on (Bill_detail.Unit_ID=  units.Ut_Id)");
  // Narrows the rows to the line ids found above. The form's filters still apply afterwards, so a
  // line found in the full history shows just when it also passes them.
  if (balance) sql.Add("    INNER JOIN snist_TEMP ON (snist_TEMP.Bill_Detail_ID = Bill_detail.Bill_Detail_ID) ");
  // Delivery stores count for the all-moves kind alone; the balance kinds keep the plain join that
  // their first step used.
  storageJoin(sql, a.Kind == snAllMoves);
  supplierJoin(sql);
  // From here on the joins are left joins, so a bill without a branch, client, delegate or cost
  // centre stays in the report.
  sql.Add("left outer join  comp_branchs on (bill.bill_brid=comp_branchs.br_id)");
  sql.Add("   LEFT OUTER JOIN client ON (Bill.Client_ID = client.Client_ID) ");
  sql.Add("   LEFT OUTER JOIN delegate ON (Bill.Del_id = delegate.del_ID) ");
  sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=bd_ccid)");
  for (int k = 0; k < 4; ++k)
    if (specOn[k])
      AddMatSpecJoinsToSql(o.EnabelMultiItemSpecification, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid",
                           "Bill_detail.bd_Sourceid", "Bill_detail.bd_percentid", k);
  sql.Add("WHERE bill.Bill_id>0");
  conditions(sql);
  // The kind for lines without a serial turns the test round; the other kinds leave blank serials
  // out.
  sql.Add(a.Kind == snWithoutSerial ? "and trim(Bill_detail.m_sn)=''" : "and trim(Bill_detail.m_sn)!=''");
  // The line must also belong to a bill type with BType_iO -1 for over-sold or 1 for duplicated,
  // so a found line of another direction is not listed.
  if (a.Kind == snOverSold) sql.Add("And BType_iO= -1");
  if (a.Kind == snDuplicated) sql.Add("And BType_iO= 1");
  // Over-sold gives one row per serial, item and bill, split further by the fields
  // AddMatColFieldsToSql appends to the group by.
  if (a.Kind == snOverSold) {
    sql.Add("group by m_sn,Bill_detail.process_material_id,Bill_detail.bill_id ");
    AddMatColFieldsToSql(session, sql);
  } else {
    // Keeps the movements of one serial of an item together in time order, and the store id fixes
    // the order of a transfer's two rows.
    sql.Add("order by process_material_id,m_sn,Movement_Date , bill_id ,Storage.Storage_ID");
  }
  script.ResultTail();
  // Has to come last: the text gathered so far, temporary tables included, is handed over here.
  script.Run();
}

}  // namespace quenda
