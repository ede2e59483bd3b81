/*
 * Builds the VAT statement: one SQL script that fills temporary tables step by step and ends in a
 * grouped select, plus the search form and column header that go with it. DoVatStatReport turns
 * the form's controls into arguments, loads the rate columns and hands both to GetVatStatReport.
 * That function gathers bill lines, then optional taxes on whole bills, then VAT lines posted by
 * vouchers, and joins them by union, so their selects must list the same columns in the same
 * order. When the session option VatOnCollect is set, a first table holds what was collected per
 * bill, and VAT is reported in proportion to it. The list from LoadVatRecs must serve both header
 * and select, since its order decides the column names.
 */
#include "reports/accounts/vat_statement_report.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/model/bill.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/accounts/teacher_report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_vat_statement {

// The Bn_Orgin2 value of vouchers whose Bn_OrginId is a bill id. It is used to reach a bill from
// its voucher and to tell bill vouchers from others in the ledger.
constexpr int kVatBillOrigin = 65;

// Appends one rate column. The conditions are SQL fragments: vatper brings its own operator
// ("=15", "!=0"), the others are bare values compared with "=", and an empty string means no
// condition. The field name comes from the position, so the first record is vatField0, and
// inserting a record renames those after it.
void AddVatRec(TVatRecs& list, const std::string& caption, const std::string& billStat, const std::string& vatper,
               const std::string& usevat, const std::string& usevatper, bool itemVal) {
  list.push_back({caption, "vatField" + std::to_string(list.size()), billStat, vatper, usevat, usevatper, itemVal,
                  false});
}

// Tells whether the select finds a row by reading its first column, so the column must be one that
// is nonzero in real rows, such as an id.
bool Probe(Tconnection& conn, const std::string& sql) { return conn.RunSelect(sql, 0).ToInt64(0) != 0; }

// The statement's pieces that depend on the run: the flags and the currency conversion.
struct Run {
  // Both are references: the arguments must be complete, with dates resolved and grouping
  // adjusted, before the SQL is built, and must outlive this object.
  Tu_session& session;
  const TVatStatArgs& a;
  bool collecting;
  double rate;
  bool has(int item) const { return a.GroupBy.count(item) != 0; }
  // Wraps a SQL value in the conversion to the report's currency. The select that uses it must
  // have both bill and the currency_bulletin join in its from part.
  std::string Converted(const std::string& value) const {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, value, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "currency_bulletin");
  }
};

// The bill conditions of every bill select.
void AddBillConditions(const Run& r, SqlLines& sql) {
  // Shared by the line, tax and collection selects, so each of them has to join bill and bill_type
  // under these names.
  const TVatStatArgs& a = r.a;
  TBc_AccFunctions& acc = AccFunctions(r.session);
  if (!a.BillVatStates.empty()) sql.Add("and bill.bill_vatstat in " + IdListInParens(a.BillVatStates));
  // True for a bill whose type has a voucher that is not generated automatically and which has
  // none yet. State 1 leaves such bills out, state 2 keeps just them, and other states do not
  // filter.
  const char* waiting = "(BType_autogeneratebn<>'Y' and (BType_Has_Bond=1) and (Bill_Bonds_ID=0))";
  if (a.TransferState == 1) sql.Add(std::string("and ") + waiting + "!=1 ");
  if (a.TransferState == 2) sql.Add(std::string("and ") + waiting + "=1 ");
  Functions(r.session).AddBranshBill(&sql);
  AddBranchConditions(r.session, sql, "bill_brid", a.Branch);
  if (a.CostCentre) sql.Add("and bill.cc_id in  " + acc.Get_CCsons(a.CostCentre) + "  ");
  if (!a.Clients.empty()) sql.Add("and (Bill.Client_ID in " + a.Clients + ") ");
  // While collecting, the period limits the date of the money moves instead, in
  // AddCollectedSelect. A January bill paid in February thus belongs to February's statement,
  // which a condition on the bill's date would prevent.
  if (!r.collecting) {
    if (a.From.Value() > 0) sql.Add("and (Bill.Movement_Date >= " + SqlDateStr(a.From) + ") ");
    if (a.To.Value() > 0) sql.Add("and (Bill.Movement_Date <= " + SqlDateStr(a.To) + ") ");
  }
  if (a.Salesman) sql.Add("and bill.Del_id= " + std::to_string(a.Salesman) + " ");
  StorFunctions(r.session).AddBillGeneralConDtions(&sql, true, "bill", false);
  // An empty type list is turned into type -1 instead of dropping the condition, so choosing no
  // bill type does not mean choosing every one.
  sql.Add(a.BillTypes.empty() ? " and (Bill_Type_ID =-1 )" : " and (Bill_Type_ID in " + IdListInParens(a.BillTypes) + " )");
  sql.Add("and ((bill_type.btype_usevat='Y') or  (bill_type.btype_usettc='Y'))");
}

// Writes the grouping for the work tables and for the final select alike, hence the unqualified
// names, which must resolve in both. Choice 6 adds no key here: it spreads the rates over columns,
// and the final select then passes category as false.
void AddGroupBy(const Run& r, SqlLines& sql, bool category, bool recordType) {
  std::vector<std::string> keys;
  if (recordType) keys.push_back("recordtype");
  if (r.has(2)) keys.push_back("BType_iO");
  if (r.has(1)) keys.push_back("Bill_Type_ID");
  // The percent separates rows only for materials taxed by percent. Lines at 5 and 15 percent stay
  // two groups, while lines of materials with mat_usevatper 'N' share the key 0 whatever their
  // bd_vatper.
  if (category) keys.push_back("bill_vatstat,mat_usevatper,if(mat_usevatper='Y',bd_vatper,0),mat_usevat ");
  if (r.has(3)) keys.push_back("bill_id");
  if (r.has(4)) keys.push_back("material_id");
  if (r.has(5)) keys.push_back("Material_Class_ID");
  if (!keys.empty()) sql.Add(KeyList("group by", keys));
}

// Appends the conditions after a where that already has its first one. With taxes set, the select
// joins neither bill_detail nor material, so the block on lines and materials is skipped and the
// note and bill conditions remain.
void AddWhere(const Run& r, SqlLines& sql, bool taxes) {
  const TVatStatArgs& a = r.a;
  Tu_session& s = r.session;
  TStockFilters spec;
  for (int i = 0; i < 7; ++i) spec.AttrIds[i] = a.AttrIds[i], spec.AttrTexts[i] = a.AttrTexts[i];
  spec.Supplier = a.Supplier;
  if (!taxes) {
    AddAttributeConditions(s, sql, spec, true, "bill_detail");
    sql.Add("And bill_detail.process_id=0");
    Functions(s).AddGeneralMatCondtions(&sql, false, "process_material_id");
    AddClassCondition(s, sql, "process_material_id", a.Classes);
    AddItemCondition(sql, "process_material_id", a.Items);
    // The serial is trimmed first, so a field of blanks counts as no filter.
    if (const std::string sn(TrimView(a.Serial)); !sn.empty()) sql.Add(" and  bill_detail.m_sn= " + SqlQuotedStr(sn) + " ");
    if (a.ClientGroup)
      sql.Add(" and (Bill.Client_ID in " + AccFunctions(s).GetClients(a.ClientGroup, 0, "", true) + ") ");
    sql.Add("And Bill_detail.per_level<= " + std::to_string(s.user().per_level));
    AddAttributeConditions(s, sql, spec, false, "bill_detail");
    if (a.TaxType == 1) sql.Add("and material.mat_usevatper='Y' ");
    if (a.TaxType == 2) sql.Add("and material.mat_usevatper='N' ");
    // Compares the rate now on the material, not the one stored on the bill line. Zero means no
    // filter.
    if (a.VatPercent != 0) sql.Add("and material.mat_vatper=" + SqlFloatStr(a.VatPercent) + " ");
    Functions(s).AddGeneralMatCondtions(&sql, false, "material.Material_id");
    // A line matches when either its source or its target store is the chosen one or lies below
    // it. The outer parenthesis opens in the first Add and closes in the second, so the two must
    // stay together.
    if (a.Store) {
      const std::string stores = StoreWithSons(s, a.Store);
      sql.Add("and ((Store_From_ID IN " + stores + ") ");
      sql.Add("or  (Store_To_ID IN " + stores + ")) ");
    }
  }
  if (!a.Note.empty()) {
    // Mode 2 compares the whole note; the other modes search within it, with mode 1 passed on as a
    // flag.
    if (a.NoteMode == 2)
      sql.Add("AND ( (Bill.Notes  = " + SqlQuotedStr(a.Note) + "))");
    else
      sql.Add(NoteLikeCondition("Bill.Notes", a.Note, a.NoteMode == 1));
  }
  AddBillConditions(r, sql);
  AddGroupBy(r, sql, true, false);
}

// One source of collected values: the bill's own voucher, or the settlements of its voucher
// from either side.
void AddCollectedSelect(const Run& r, SqlLines& sql, bool firstSide, const std::string& accounts, bool own) {
  // Returns one row per bill with the value that reached the collection accounts. GetVatStatReport
  // joins three of these by union, so both branches must give bill_id, bn_id, CollectVal and
  // mm_Date in this order. firstSide has no effect when own is set.
  const TVatStatArgs& a = r.a;
  const std::string E = AccFunctions(r.session).GetRoundPRiceExtraDigits();
  auto dates = [&] {
    if (a.From.Value() > 0) sql.Add("and mm_Date >= " + SqlDateStr(a.From));
    if (a.To.Value() > 0) sql.Add("And mm_Date <= " + SqlDateStr(a.To));
  };
  sql.Add("SELECT ");
  sql.Add(" bill_id");
  // Money that the bill's own voucher moved on the collection accounts. No settlement is involved,
  // so the moves themselves are summed, each converted by its own date.
  if (own) {
    sql.Add(",acc_bonds.bn_id");
    sql.Add(" ,sum(round(" +
            TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, r.rate, "acc_moneymoves.MM_Val", true, "currency_bulletin",
                                                      true) +
            " ," + E + ")) as CollectVal");
    sql.Add(",mm_Date");
    sql.Add("from acc_bonds");
    sql.Add("inner join bill on bill.Bill_Bonds_ID=acc_bonds.bn_id ");
    sql.Add("INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
    sql.Add("inner join acc_moneymoves on MM_Bn_Id=acc_bonds.bn_id");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "currency_bulletin");
    sql.Add("where MM_Acc_Id in " + accounts);
    dates();
    AddBillConditions(r, sql);
    sql.Add("GROUP BY bill_id");
    return;
  }
  // P is the alias of the paying voucher and B that of the bill's voucher. A relation can hold the
  // bill's voucher on either side, so the caller runs this select once for each arrangement.
  const std::string P = firstSide ? "fbn" : "sbn", B = firstSide ? "sbn" : "fbn";
  sql.Add(",bn_id");
  sql.Add(" ,sum(round(" +
          TDc_AccFunctions::CorrectFieldCurrency("br_value", "br_Cur_id", "br_Cur_equal", a.CurId, r.rate, true,
                                                 "currency_bulletin") +
          " ," + E + ")) as CollectVal");
  sql.Add(",mm_Date");
  // The settled amount takes the sign of the payment's line on the collection account: a relation
  // of 100 counts as 100 when MM_Val is positive and as -100 when it is negative, as when money is
  // returned.
  sql.Add("from (select bill_id,(br_value*if(MM_Val>0,1,-1)) as br_value,br_Cur_id,br_Cur_equal,mm_Date," + P + ".bn_id ");
  sql.Add("from bond_relations");
  sql.Add("INNER JOIN acc_bonds " + B + " ON " + B + ".bn_id=br_" + B + "_id AND " + B +
          ".Bn_Orgin2=" + std::to_string(kVatBillOrigin));
  sql.Add("inner join bill on bill.bill_id=" + B + ".Bn_OrginId");
  sql.Add("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("INNER JOIN acc_bonds " + P + " ON " + P + ".bn_id=br_" + P + "_id  ");
  sql.Add("inner join acc_moneymoves on MM_Bn_Id=" + P + ".bn_id");
  sql.Add("where MM_Acc_Id in " + accounts);
  dates();
  AddBillConditions(r, sql);
  // Keeps one row per relation. The join with acc_moneymoves repeats a relation for each matching
  // line, so a settlement of 100 paid by cash lines of 60 and 40 would otherwise count as 200.
  sql.Add("group by br_id");
  sql.Add(") as x");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "x.mm_Date", std::to_string(a.CurId), "currency_bulletin");
  sql.Add("GROUP BY bill_id");
}

// SQL for the text that names a row's VAT category. A nonzero bill_vatstat is shown as its number.
// Otherwise zero percent with mat_usevat 'N' is tested first, then a percent material gives its
// rate with a % sign, and what is left gets the text of term 4404.
std::string VatLabel() {
  return "if(bill_vatstat=0,if((bd_vatper=0) and (mat_usevat='N')," + SqlQuotedStr(TermText(4403)) +
         ",if(mat_usevatper='Y',concat(bd_vatper,'%')," + SqlQuotedStr(TermText(4404)) + ") ),bill_vatstat)";
}

// Writes the columns of the final select. It reads the work tables by their aliases, so each
// column asked for here must have been put into the source under the same grouping choice.
void AddSelectList(const Run& r, SqlLines& sql, const TVatRecs& rates) {
  const bool named = r.has(1) || r.has(2) || r.has(3);
  sql.Add("BType_iO ");
  if (named) sql.Add(",BType_Name ");
  // The label reuses the name bd_vatper, yet the rate sums further down still compare the stored
  // number, because a select expression cannot refer to an alias of its own list.
  sql.Add("," + VatLabel() + " as bd_vatper ");
  // Without rate columns each row is one VAT category, so its label is its percent.
  if (!r.has(6)) sql.Add("," + VatLabel() + " as VatPer ");
  sql.Add(",sum(Mat_Val) as Mat_Val ");
  sql.Add(",sum(VatVal) as VatVal ");
  // Rounds each source row before adding, so the total can differ from the rounded sum of the two
  // columns. At two digits, two rows of 10.004 give 20.00, not 20.01.
  sql.Add(",sum(round(Mat_Val+VatVal," + std::to_string(Functions(r.session).GetRoundPriceDigits()) + ")) as Total ");
  sql.Add(",mat_usevatper ");
  sql.Add(",Bill_Type_ID");
  sql.Add(",bill_vatstat");
  if (r.has(3)) {
    for (const char* c : {",Bill_id", ",Bill_tid", ",Movement_Date", ",Bill_CheckTime", ",R_ID", ",Client_Name",
                          ",MM_Note", ",client_taxid", ",recordtype"})
      sql.Add(c);
    // CollectVal is taken as it stands, not summed: it is a value of the whole bill that every
    // source row of the bill repeats, and a sum would multiply it.
    sql.Add(r.collecting ? " ,mm_Date,bn_id,CollectVal" : ",Bn_id");
  }
  if (r.has(4))
    for (const char* c : {",Mat_NAme", ",Mat_Code", ",Material_id", ",sum(Mat_Amount) as Mat_Amount", ",ut_name",
                          ",Mat_SPrice"})
      sql.Add(c);
  if (r.has(5)) {
    sql.Add(",Material_Class_ID");
    sql.Add(",Material_Class_Name");
  }
  sql.Add(",mat_usevat");
  if (!r.has(6)) return;
  // Turns each record into a conditional sum. For 15 percent this gives sum(if( bill_vatstat=0 and
  // bd_vatper=15 and  mat_usevatper='Y',VatVal,0)). Rows that do not match add 0, so the column is
  // not null when nothing fits.
  for (const TVatRec& v : rates) {
    std::vector<std::string> parts;
    if (!v.BillStatVal.empty()) parts.push_back(" bill_vatstat=" + v.BillStatVal);
    if (!v.bd_vatper.empty()) parts.push_back(" bd_vatper" + v.bd_vatper);
    if (!v.mat_usevat.empty()) parts.push_back(" mat_usevat=" + v.mat_usevat);
    if (!v.mat_usevatper.empty()) parts.push_back(" mat_usevatper=" + v.mat_usevatper);
    std::string cond;
    for (const std::string& p : parts) cond += (cond.empty() ? "" : " and ") + p;
    if (v.ReverseCondition && !cond.empty()) cond = " not (" + cond + ")";
    const char* column = v.GetItemVal ? "Mat_Val" : "VatVal";
    // A record without conditions becomes a plain sum over all rows, as for the closing VAT total
    // of LoadVatRecs.
    sql.Add(cond.empty() ? std::string(",sum(") + column + ") as " + v.QryFieldName
                         : ",sum(if(" + cond + "," + column + ",0)) as " + v.QryFieldName);
  }
}

}  // namespace detail_vat_statement

// Lists the rate columns that the data calls for. The order here is the order on the report and
// fixes the field names, so the header and the statement must receive the same list.
TVatRecs LoadVatRecs(Tu_session& session) {
  using detail_vat_statement::AddVatRec;
  using detail_vat_statement::Probe;
  TVatRecs list;
  Tconnection& conn = session.Connection();
  // This option's rate gets its columns even when no material has it. The union drops it if it
  // equals a rate already found, and 0 adds nothing.
  const double res = session.Options().ResVatPer;
  auto q = conn.CreateQuery();
  q->SQL().Add("select distinct(mat_vatper) from ");
  q->SQL().Add("material");
  q->SQL().Add("where mat_usevatper='Y' ");
  if (res != 0) {
    q->SQL().Add("union ");
    q->SQL().Add("select  " + SqlFloatStr(res));
  }
  q->SQL().Add("order by mat_vatper");
  q->Open();
  const std::string value = TermText(4405);
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string r = q->Fields(0).AsString();
    // A nonzero rate yields two columns, its VAT and then its net value. Rate 0 yields the value
    // alone, as its VAT would be 0, and also demands mat_usevat 'Y' to stay apart from materials
    // outside VAT. Rates 0 and 15 thus give vatField0 for value at 0, vatField1 for VAT at 15 and
    // vatField2 for value at 15.
    const bool zero = q->Fields(0).AsFloat() == 0;
    AddVatRec(list, zero ? value + " " + r + " %" : r + " %", "0", "=" + SqlFloatStr(q->Fields(0).AsFloat()),
              zero ? "'Y'" : "", "'Y'", zero);
    if (!zero) AddVatRec(list, value + " " + r + " %", "0", "=" + SqlFloatStr(q->Fields(0).AsFloat()), "", "'Y'", true);
  }
  // The next columns depend on a probe, so a category that no material or bill uses does not show
  // up as an empty column. This one sums VAT for materials not taxed by percent.
  if (Probe(conn, "select Material_id from material where mat_usevatper='N' and mat_vatper!=0 limit 1"))
    AddVatRec(list, TermText(4406), "0", "!=0", "'Y'", "'N'", false);
  if (Probe(conn, "select Material_id from material where mat_usevat='N' and mat_vatper=0 limit 1"))
    AddVatRec(list, TermText(4407), "0", "=0", "'N'", "", true);
  // Pairs of a bill_vatstat value and its caption term. These columns sum the value and set no
  // condition on the rate, because the bill's state alone decides the category.
  const std::pair<int, int> states[] = {{1, 3755}, {2, 3756}, {3, 431}};
  for (const auto& [state, term] : states)
    if (Probe(conn, "select Bill_ID from bill where bill_vatstat=" + std::to_string(state) + " limit 1"))
      AddVatRec(list, TermText(term), std::to_string(state), "", "", "", true);
  // These two close every list: the value of taxable materials on bills of state 0, then the VAT
  // of all rows without condition.
  AddVatRec(list, TermText(4408), "0", "", "'Y'", "", true);
  AddVatRec(list, TermText(294), "", "", "", "", false);
  return list;
}

// Collects the whole script first and runs it at the end; just the lookups of rates and accounts
// query the database on the way. The caller's arguments are copied because the grouping and the
// dates are adjusted below.
void GetVatStatReport(TQuery& qry, Tu_session& session, const TVatStatArgs& args, const TVatRecs& rates,
                      TReportOpen open) {
  using namespace detail_vat_statement;
  TVatStatArgs a = args;
  const TBC_Options& o = session.Options();
  const bool collecting = o.VatOnCollect;
  // Collected values exist per bill, so this mode forces grouping by bill and removes grouping by
  // material. The header function applies the same rule by itself and must be kept in step.
  if (collecting) {
    a.GroupBy.insert(3);
    a.GroupBy.erase(4);
    if (!a.CollectAccount) throw EAccountException(TermText(2880) + ": " + TermText(5022), 1801);
  }
  TBc_AccFunctions& acc = AccFunctions(session);
  // Must run before the dates are used in any SQL, since it can replace From and To with those of
  // the chosen period.
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // A rate of 0 in the arguments means none was given, and the currency's rate as of now is taken.
  const double rate = a.CurEqual != 0 ? a.CurEqual : acc.GetCurEqual(a.CurId, Now());
  const Run r{session, a, collecting, rate};
  const std::string E = acc.GetRoundPRiceExtraDigits();
  const std::string cur = std::to_string(a.CurId);
  // Grouping by direction alone does not count as named: its rows span several bill types, so they
  // get one of two fixed words instead of a type's name.
  const bool named = r.has(1) || r.has(3);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Opens a work table and registers its drop, so each table is removed by the cleanup. The caller
  // closes the statement with ");" after writing the select.
  auto table = [&](const char* name) {
    AddWorkTableHead(sql, name);
    script.AddCleanup(std::string("drop temporary table   IF  EXISTS  ") + name + "  ;");
  };

  if (collecting) {
    std::string accounts = acc.Get_Accsons(a.CollectAccount, false, true);
    // With no accounts the list becomes (-1), which keeps the in clause valid SQL.
    accounts = accounts.empty() ? "(-1)" : "(" + accounts + ")";
    table("CollectTEMP1");
    // A bill can have money from all three sources; their values are added, while mm_Date and
    // bn_id come from one of the rows. The grouping gives one row per bill, which the primary key
    // added below depends on.
    sql.Add("SELECT bill_id,mm_Date,SUM(CollectVal) as CollectVal,bn_id FROM");
    sql.Add("(");
    AddCollectedSelect(r, sql, true, accounts, false);
    sql.Add("UNION ALL");
    AddCollectedSelect(r, sql, false, accounts, false);
    sql.Add("UNION ALL");
    AddCollectedSelect(r, sql, false, accounts, true);
    sql.Add(") AS X");
    sql.Add("GROUP BY bill_id");
    sql.Add(");");
    sql.Add("ALTER TABLE  CollectTEMP1");
    sql.Add("  ADD PRIMARY KEY (bill_id);");
  }

  // The bill lines.
  TBC_user& user = session.user();
  const std::string cost = r.Converted(user.CorrectCostPricePrivilage(
      false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
      "bill_detail.costprice", false, "bill_detail.Amount", "units.Ut_Equal", false));
  // The unions below match by position, so this table, MatTEMP2 and MatTEMP4 must keep the same
  // columns in the same order under every grouping choice. A column added here has to be added to
  // the other two at the same place.
  table("MatTEMP1");
  sql.Add(" SELECT  ");
  sql.Add("bill_type.BType_iO");
  if (named)
    sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
  else if (r.has(2))
    sql.Add(",if(BType_iO=1," + SqlQuotedStr(TermText(1468)) + "," + SqlQuotedStr(TermText(1467)) + ") as BType_Name ");
  // The quantity is turned into the line's unit, and the factor -1 makes types with BType_iO -1
  // positive. At a price of 10, an Amount of 24 without gift and Ut_Equal 12, such a type gives 10
  // * -1 * -1 * 2 = 20, and a type with 1 gives -20.
  sql.Add("      ,sum(round(" + cost + " *BType_iO* -1 * (round((Bill_detail.Amount+Mat_Gift)/Ut_Equal," +
          std::to_string(o.COUNT_AFTER_COMMA_COUNT) + "))," + E + ")) as Mat_Val");
  sql.Add(",bd_vatper");
  sql.Add("      ,sum(round(" + r.Converted(StorFunctions(session).GetBillItemVat(false, true, "bill_detail")) +
          "*BType_iO*-1," + E + ")) as VatVal");
  for (const char* c : {",mat_usevatper", ",Bill_Type_ID", ",bill_vatstat"}) sql.Add(c);
  // Keeps the bill columns of the line and tax selects in one order. The client columns are passed
  // in because the tax select does not join client.
  auto billColumns = [&](const std::string& client, const std::string& taxid) {
    for (const char* c : {",bill.Bill_id", ",bill.Bill_tid", ",bill.Movement_Date",
                          ",date(Bill_CheckTime) as Bill_CheckTime", ",bill.R_ID"})
      sql.Add(c);
    sql.Add(client);
    sql.Add(",\"\" as MM_Note");
    sql.Add(taxid);
  };
  if (r.has(3)) {
    billColumns("," + LangName(session, "client.Client_Name", "client.Client_EName", "Client_Name"), ",client_taxid");
    sql.Add(collecting ? " ,mm_Date,bn_id,CollectVal" : ", 0 as bn_id");
  }
  if (r.has(4)) {
    sql.Add("," + LangName(session, "material.Material_aname", "material.Material_ename", "Mat_NAme"));
    sql.Add(",material.Material_id");
    sql.Add(",material.Material_code as Mat_Code");
    sql.Add(",round(sum(((Bill_detail.Amount+Mat_Gift)/Ut_Equal)*BType_iO*-1 ),3) as Mat_Amount");
    sql.Add(",ut_name");
    sql.Add("      ,(round(" + cost + " ," + std::to_string(o.COUNT_AFTER_COMMA_PRICE) + ")) as Mat_SPrice");
  }
  sql.Add(",material.mat_usevat");
  if (r.has(5))
    Functions(session).GetSpecificLevelOfFatherSQL(sql, a.ClassLevel, "Material_Class_ID", "Material_Class_Father",
                                                   "Material_Class_Name", "Material_Class_EName", "material_class");
  sql.Add(",1 as recordtype");
  sql.Add(" FROM ");
  sql.Add("   Bill ");
  sql.Add("   iNNER JOIN bill_detail ON (bill_detail.Bill_ID = bill.Bill_ID)");
  sql.Add("    INNER JOIN units ON (Bill_detail.Unit_ID         = units.Ut_Id)");
  sql.Add("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("  INNER JOIN material ON (bill_detail.Process_Material_ID = material.Material_id)");
  // The inner join drops bills that had nothing collected in the period, which is what applies the
  // period in this mode.
  if (collecting) sql.Add("   INNER JOIN CollectTEMP1 ON (Bill.Bill_ID = CollectTEMP1.bill_id) ");
  // A left join, so that bills without a client stay in the statement.
  sql.Add("   LEFT OUTER JOIN client ON (Bill.Client_ID = client.Client_ID) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", cur, "currency_bulletin");
  if (r.has(5)) sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  sql.Add(" WHERE ");
  // Gives the where clause its first condition, which the pieces from AddWhere need because they
  // begin with "and".
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  AddWhere(r, sql, false);
  sql.Add(");");
  std::string bills = "MatTEMP1";

  // Taxes on whole bills.
  if (o.UseVatForTax && o.VatTaxPer != 0) {
    const std::string P = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
    // These rows stand beside the bill lines as a made-up item: material and class get id -1 and
    // the unit a placeholder, so that they form their own group when the statement is by material
    // or class.
    table("MatTEMP2");
    sql.Add(" SELECT  ");
    sql.Add("bill_type.BType_iO");
    if (named || r.has(2))
      sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
    sql.Add("      ,sum(round(BType_iO*-1*" + r.Converted("add_tb.bill_taxVal") + " ," + P + ")) as Mat_Val");
    sql.Add(",bill_taxvatper as  bd_vatper");
    sql.Add("      ,sum(round(" + r.Converted("bill_taxvatval") + " *BType_iO*-1," +
            std::to_string(o.COUNT_AFTER_COMMA_PRICE + 2) + ")) as VatVal");
    for (const char* c : {", 'Y' as mat_usevatper", ",Bill_Type_ID", ",bill_vatstat"}) sql.Add(c);
    if (r.has(3)) {
      billColumns(",'' as Client_Name", ",'' as client_taxid");
      sql.Add(collecting ? " ,null as mm_Date,0 as bn_id,0 as CollectVal" : " ,0 as bn_id");
    }
    if (r.has(4)) {
      sql.Add("," + SqlQuotedStr(TermText(3745) + " VAT") + " Mat_NAme");
      sql.Add(",-1  as Material_id");
      sql.Add(",\"\" as Mat_Code");
      sql.Add(",1*BType_iO*-1 as Mat_Amount");
      sql.Add(",'---' as ut_name");
      sql.Add("      ,sum(round(" + r.Converted("add_tb.bill_taxVal") + " ," + P + ")) as Mat_SPrice");
    }
    sql.Add(" ,'Y' as mat_usevat");
    if (r.has(5)) {
      sql.Add(",-1  as Material_Class_ID");
      sql.Add(",\"\" as Material_Class_Name");
    }
    sql.Add(",1 as recordtype");
    sql.Add(" FROM ");
    sql.Add("   Bill ");
    sql.Add(" INNER  join add_tb on add_tb.bill_id=bill.bill_id");
    sql.Add("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", cur, "currency_bulletin");
    sql.Add(" WHERE ");
    sql.Add("   (bill_type.btype_usevat = 'Y' )   ");
    AddWhere(r, sql, true);
    sql.Add(");");
    table("MatTEMP3");
    sql.Add("select * from (");
    sql.Add("select * from MatTEMP1");
    sql.Add("union");
    sql.Add("select * from MatTEMP2) as x");
    sql.Add(");");
    // From here on the tax rows travel with the bill lines; later steps find their table through
    // this variable.
    bills = "MatTEMP3";
  }

  // VAT lines that vouchers post on the VAT accounts, through the ledger.
  Tconnection& conn = session.Connection();
  // Runs at once, unlike the script's text. With no such account the result is empty, and the
  // accounts set on the bill types are taken instead; the two sets are not combined.
  std::string vatAccs =
      conn.RunSelect("select group_concat(distinct(bn_vat_Acc)) from bond_type where bn_vat_Acc!=0", "").AsString();
  if (vatAccs.empty())
    vatAccs =
        conn.RunSelect("select group_concat(distinct(BType_vat_Acc)) from bill_type where BType_vat_Acc!=0", "")
            .AsString();
  std::string source = bills;
  const IntArray vatAccounts = ParseIdList(vatAccs);
  // Without any VAT account the ledger part is skipped and the statement rests on the bills alone.
  if (!vatAccounts.empty()) {
    // Hands on the filters that apply to ledger lines. Those on materials, classes, stores and
    // clients have no counterpart here, so voucher lines appear whatever is chosen there.
    TTeacherBookArgs t;
    t.CurId = a.CurId;
    t.From = a.From, t.To = a.To, t.Period = a.Period;
    t.PastBalance = false;
    t.Accounts = vatAccounts;
    t.CostCentre = a.CostCentre;
    t.Note = a.Note;
    t.NoteExclusion = a.NoteMode;
    t.Delegate = a.Salesman;
    t.Branch = a.Branch;
    if (!a.BillTypes.empty()) t.BillTypes = a.BillTypes;
    t.BondTypes = a.VoucherTypes;
    t.PostedOnly = a.TransferState == 1;
    t.UnpostedOnly = a.TransferState == 2;
    t.Audit = -1;
    // Vouchers of other origins pass with all their lines. Of a bill's voucher, a line passes only
    // with a percent above 0 or an MM_BD_ID of -50 or -1.
    t.LineConditions = "and ((mm_vatper>0) or (MM_BD_ID in (-50,-1)) or (Bn_Orgin2!=" + std::to_string(kVatBillOrigin) + "))";
    // Puts the ledger lines into BondsTEMP through the same query, so this call must come before
    // MatTEMP4, which reads that table.
    GetTeacherBookReport(qry, session, t, TReportOpen{.AddResultsToTempTable = "BondsTEMP", .JustFillSql = true});
    script.AddCleanup("drop temporary table   IF  EXISTS  BondsTEMP  ;");
    // The value a VAT line implies at its percent; none for a line without one.
    const std::string implied = "((daen-madean)*((100/nullif(mm_vatper,0) )+1))";
    table("MatTEMP4");
    sql.Add(" SELECT  ");
    sql.Add("if(madean>0,1,-1) as BType_iO");
    if (named || r.has(2)) sql.Add(",bn_orginname as BType_Name");
    // Takes the VAT off the implied gross to leave the net value. With daen 15, madean 0 and 15
    // percent, the gross is 15 * (100/15 + 1) = 115 and Mat_Val is 100. At percent 0 the nullif
    // makes the value null, and the sums skip it.
    sql.Add("      ," + implied + " - (daen-madean) as Mat_Val");
    sql.Add(",mm_vatper as  bd_vatper");
    sql.Add("      ,(daen-madean) as VatVal");
    // State 0 and mat_usevatper 'Y' let voucher lines fall into the same percent columns as bill
    // lines of that rate.
    for (const char* c : {", 'Y' as mat_usevatper", ",Bn_Type as  Bill_Type_ID", ",0 as bill_vatstat"}) sql.Add(c);
    if (r.has(3)) {
      // Each ledger line acts as a bill of its own under its MM_Id. That number may equal a real
      // bill's id; recordtype 2 keeps the two apart in the final grouping.
      for (const char* c : {",MM_Id   as  Bill_id", ",Bn_Origin as Bill_tid", ",mm_Date as Movement_Date",
                            ",mm_Date as Bill_CheckTime", ",Bill_RId as R_ID", ",'' as Client_Name", ",MM_Note",
                            ",'' as client_taxid"})
        sql.Add(c);
      // A voucher's VAT counts in full. With the gross as CollectVal, the proportion below gives
      // the VAT itself, for example 15 * 115 / 115 = 15.
      sql.Add(collecting ? " ,null as mm_Date,0 as bn_id," + implied + " as CollectVal" : " ,Bn_ID as bn_id");
    }
    if (r.has(4))
      for (const char* c : {",'' Mat_NAme", ",-2  as Material_id", ",\"\" as Mat_Code", ",0 as Mat_Amount",
                            ",'---' as ut_name", "      ,0 as Mat_SPrice"})
        sql.Add(c);
    sql.Add(" ,'Y' as mat_usevat");
    if (r.has(5)) {
      sql.Add(",-1  as Material_Class_ID");
      sql.Add(",\"\" as Material_Class_Name");
    }
    sql.Add(",2 as recordtype");
    sql.Add(" FROM BondsTEMP");
    sql.Add(");");
    // The union takes its column names from its first select, so the aliases of MatTEMP4 are those
    // the final select reads. With "union all", two voucher lines of equal content both count.
    table("MatTEMP5");
    sql.Add("select * from (");
    sql.Add("select * from MatTEMP4");
    sql.Add("union all");
    sql.Add("select * from " + bills + ") as x");
    sql.Add(");");
    source = "MatTEMP5";
  }

  script.ResultHead();
  if (collecting) {
    // The share of the VAT that was collected. For a net value of 200 with VAT 30 and 115
    // collected, this is 30 * 115 / 230 = 15. A total of 0 gives null, as MySQL does for a
    // division by zero in a select.
    sql.Add("select x.*,round(((VatVal)*CollectVal) / (Mat_Val+VatVal) ," + E + ") as CollectVat ");
    sql.Add("from  (");
  }
  sql.Add("select ");
  AddSelectList(r, sql, rates);
  sql.Add("from");
  sql.Add(source);
  // Without rate columns every VAT category is a row; with them the categories merge and the
  // conditional sums tell them apart. The record type is a key in both cases.
  AddGroupBy(r, sql, !r.has(6), true);
  std::string order = "order by ";
  if (r.has(3)) order += collecting ? " mm_Date,bn_id," : " bill_tid,Movement_Date,";
  order += " mat_usevatper,bd_vatper";
  if (r.has(4)) order += ",material_id";
  if (r.has(5)) order += ",Material_Class_ID";
  order += ",if(mat_usevat='N',-1,if(bill_vatstat=0,1000,bill_vatstat ))";
  sql.Add(order);
  if (collecting) sql.Add(") as x");
  script.ResultTail();
  // The drop is registered in this mode too, though the table is not created; "if exists" lets it
  // pass.
  if (!collecting) script.AddCleanup("drop temporary table   IF  EXISTS  CollectTEMP1  ;");
  script.Run();
}

// Declares the columns under the names that the select gives them. The closing flag of an entry
// ties the column to the same grouping choices that decide whether the SQL delivers it.
void GetVatStatReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form, const TVatRecs& rates) {
  const TReportParams p(session, form);
  const IntArray g = p.Ids("ch_GroupBy");
  auto on = [&](int item) { return IntArrayContains(item, g); };
  const bool collecting = session.Options().VatOnCollect;
  // Read from the form, not from the adjusted arguments, so the rule of the collecting mode is
  // repeated: bills on, materials off.
  const bool bill = on(3) || collecting, item = on(4) && !collecting;
  AddRefColumns(header, {"bn_id", "bill_id", "recordtype"});
  using F = TColFilter;
  AddReportColumns(header, {
      {"BType_Name", 586, 1, true, 5, F::Textbox, on(1) || on(2) || bill},
      {"bill_tid", 537, 1, true, 100, F::Textbox, bill},
      {"r_id", 107, 1, true, 100, F::Textbox, bill},
      {"MM_Note", 70, 1, false, 100, F::Textbox, bill},
      {"Client_Name", 220, 1, true, 100, F::Textbox, bill},
      {"client_taxid", 9398, 1, true, 100, F::Textbox, bill},
      {"Movement_Date", 24, 4, true, 100, F::Textbox, bill},
      {"Bill_CheckTime", 186, 4, true, 100, F::Textbox, bill && TDc_bill::CheckIfTThereIsBillTypeUseRdate(session)},
      {"Mat_NAme", 52, 1, true, 100, F::Textbox, item},
      {"Mat_Code", 243, 1, true, 100, F::Textbox, item},
      {"Material_Class_Name", 53, 1, true, 100, F::Textbox, on(5)},
      {"Ut_Name", 501, 1, true, 100, F::Textbox, item},
      {"Mat_SPrice", 2782, 3, true, 100, F::Textbox, item},
      {"Mat_Amount", 128, 3, true, 100, F::Textbox, item},
      {"Mat_Val", 4405, 3, true, 100},
      {"VatPer", 2465, 1, true, 100, F::Textbox, !on(6)},
      {"VatVal", 294, 3, true, 100, F::Textbox, !on(6)},
  });
  // The caption is passed as text because it holds the rate, so the term number is 0.
  for (const TVatRec& v : rates)
    AddReportColumn(header, {v.QryFieldName.c_str(), 0, 3, true, 5, F::Textbox, on(6)}, v.VatCaption);
  AddReportColumns(header, {
      {"Total", 123, 3, true, 100},
      {"CollectVal", 2667, 3, true, 100, F::Textbox, collecting},
      {"CollectVat", 2143, 3, true, 100, F::Textbox, collecting},
  });
}

// Builds the search form. DoVatStatReport reads the controls by these names, so a renamed control
// would lose its filter without an error from the compiler.
void GetVatStatReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const bool collecting = session.Options().VatOnCollect;
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  DateRangeGroup(f, "GroupBox1", 10);
  f.Frame({.name = "Frame_CollectAcc", .caption = 1338, .visible = collecting, .tag = 23, .defaultId = 0});
  f.Frame({.name = "F_Material", .caption = 52, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .tag = 96, .multi = true});
  f.Frame({.name = "F_Storage", .caption = 185, .tag = 8, .defaultId = 0});
  f.Frame({.name = "Frame_Client", .caption = 134, .tag = 9, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61});
  f.Frame({.name = "frm_Sn", .caption = 248, .tag = 128, .defaultId = 0});
  NoteFilterGroup(f);
  f.Group("pnl_LastPeriodOPtions", 0, 4, !collecting);
  TControlItems groups = TermItems({{178, 1}, {349, 2}, {165, 3}, {52, 4}, {53, 5}, {578, 6}});
  // Rate columns are preselected, together with the direction, or with the bill while collecting.
  // In that mode the control is hidden, so these defaults are what the user gets.
  for (TControlItem& i : groups) i.Itemselected = i.ItemValue == 6 || i.ItemValue == (collecting ? 3 : 2);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .visible = !collecting, .items = groups, .selected = "",
                .style = 1});
  f.EndGroup();
  f.Group("GroupBox3", 0, 6, !collecting);
  f.Check({.name = "ch_enableclasstreelevel", .caption = 1677, .def = false});
  f.Int({.name = "Class_Level", .def = 1});
  f.EndGroup();
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet_Classes", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 20, .tag = 96});
  f.Category("TabSheet3", 204);
  f.MultiFrame({.name = "F_MultiClient", .caption = 134, .tag = 5});
  f.Category("PageOtherOpts", 143);
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163, .defaultId = 0});
  f.Frame({.name = "Fram_ClientGroup", .caption = 20, .tag = 33, .defaultId = 0});
  CurrencyFrame(f, 20);
  f.Frame({.name = "Frame_Del", .caption = 190, .tag = 37, .defaultId = 0});
  f.Combo({.name = "Cb_TaxType", .caption = 2638, .items = TermItems({{147, 0}, {576, 1}, {577, 2}})});
  f.MultiCombo({.name = "Cb_BillTaxType", .caption = 2242,
                .items = TermItems({{4989, 0}, {3755, 1}, {3756, 2}, {431, 3}}), .selected = "", .style = 1});
  f.Combo({.name = "cb_AccTransferStat", .caption = 3153, .items = FillAccTransferStatComboItems(session)});
  f.Float({.name = "edt_VatVal", .caption = 2637, .def = 0.0});
  TStockFilterForm::Attributes(f, "PageItemsSpecSearch");
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
}

// Reads the controls and runs the statement. The filters shared with the stock reports come
// through ReadStockFilters, the others directly.
void DoVatStatReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TStockFilterNames names;
  names.From = "DFrom", names.To = "DTo", names.PeriodDefault = 0;
  const TStockFilters s = ReadStockFilters(p, names);
  TVatStatArgs a;
  a.Items = s.Items;
  a.Classes = s.Classes;
  a.Clients = p.SelectedIdList("Frame_Client", "F_MultiClient");
  a.BillTypes = p.Ids("Frm_Bills");
  a.VoucherTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.CurId = p.Int("Frm_Currency", 1);
  a.Store = p.Int("F_Storage");
  a.Branch = p.Int("frm_bransh");
  a.CostCentre = p.Int("Frm_cc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Salesman = p.Int("Frame_Del");
  a.Serial = p.StrVal("frm_Sn");
  a.TaxType = p.Int("Cb_TaxType");
  a.VatPercent = p.Float("edt_VatVal");
  a.Note = p.Text("ENote");
  a.NoteMode = p.Int("cb_notestate");
  a.BillVatStates = p.Ids("Cb_BillTaxType");
  a.TransferState = p.Int("cb_AccTransferStat");
  for (int i = 0; i < 7; ++i) a.AttrIds[i] = s.AttrIds[i], a.AttrTexts[i] = s.AttrTexts[i];
  a.Supplier = s.Supplier;
  // Numbers outside 1 to 6 are dropped, and a repeated choice has no further effect.
  for (int item : p.Ids("ch_GroupBy"))
    if (item >= 1 && item <= 6) a.GroupBy.insert(item);
  // The level counts only while its check box is on; otherwise 0 is passed.
  a.ClassLevel = p.Bool("ch_enableclasstreelevel") ? p.Int("Class_Level") : 0;
  a.CollectAccount = p.Int("Frame_CollectAcc");

  // The rate columns are read once per run, for its header and its statement alike.
  const TVatRecs rates = LoadVatRecs(run.Session);
  bj::object header;
  // The header is built only when there is a result to write it to; the statement itself runs
  // either way.
  if (run.res) GetVatStatReportColumnHeader(run.Session, header, run.Json, rates);
  const bool collecting = run.Session.Options().VatOnCollect;
  TRepTotals totals(1);
  // The totalled field must be one the select delivers. VatVal is there even when rate columns
  // hide it from the header, and CollectVat exists only while collecting.
  totals[0].fieldname = collecting ? "CollectVat" : "VatVal";
  totals[0].fieldcaption = TermText(collecting ? 2143 : 2636);
  TReportFill fill(run, std::move(header));
  fill.RowTotals(std::move(totals));
  GetVatStatReport(run.Qry, run.Session, a, rates, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
