// Report 539: origin bill lines with what was requested, what the delivering bills took and what
// remains, optionally with the delivering lines under each origin line. The rows come from the
// reference follow-up engine of the bill rules.
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "bills/rules/ref_report.h"
#include "helpers/branch/branch.h"
#include "reports/framework/report_script.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_ref_follow {

// The form's filters, the header's columns and the aliases loaded for the rows all take this
// constant, so the three keep naming the same custom fields.
constexpr int kBillCard = 2;

// Every bill type that some bill type may be made from.
std::string OrginBillTypes(Tu_session& session) {
  // Group_concat glues the lists of the bill types into one comma text and replace strips the
  // double quotes: the lists "3","5" and "5" would give 3,5,5, the repeated type staying in twice.
  // The where clause drops blank lists, which would otherwise leave empty places between the
  // commas.
  return session.Connection()
      .RunSelect("select replace(group_concat(btype_refbills),'\"','') from bill_type "
                 "where ifnull(btype_refbills,'')<>''",
                 Variant(""))
      .ToString();
}

// The engine's arguments of the main run from the form.
TRefReportParams MainParams(Tu_session& session, const TReportParams& p) {
  // The names read here are those that GetRefReportParamSearch gives the form's fields, so a field
  // is renamed in both places or its filter stops working. Plain names restrict the origin bills,
  // names starting with "sub" the delivering ones.
  TRefReportParams r;
  r.OrginBillId = p.Int("bill_id");
  // A session without a branch runs as branch 0; the test keeps the null pointer from being
  // followed.
  r.CurBrid = session.Branch() ? session.Branch()->br_id : 0;
  r.BranchId = p.Int("frm_bransh");
  r.KeepAllLines = true;
  r.ShowUnUsedBills = p.Bool("Ch_ShowUnUsedBills");
  r.BondOrginKind = 65;
  r.ClientId = p.Int("frm_client");
  r.DateFrom = p.Date("DatetimeFrom", TDateTime());
  r.DateTo = p.Date("DateTimeTo", TDateTime());
  r.Note = std::string(TrimView(p.Text("edt_note")));
  r.NoBondOnly = p.Bool("CHNo_Bond");
  r.UnpostedOnly = p.Bool("Ch_unpostedBills");
  r.Rid = p.Text("edt_rid");
  r.BillTypes = p.IdList("Frm_bill");
  r.UserId = p.Int("frm_users");
  r.TotalFrom = p.Float("edt_frmVal");
  r.TotalTo = p.Float("edt_toval");
  r.PayType = p.Int("Cb_BillPayType");
  r.BillTid = p.Int("edt_billtid");
  r.AccId = p.Int("frm_acc");
  r.DelId = p.Int("frm_del");
  r.CcId = p.Int("frm_cc");
  r.StoreId = p.Int("Frm_Stor");
  // The chosen items travel as comma text, so the ids 4 and 9 become "4,9".
  r.MatIds = IntArrayJoin(p.Ids("frm_multimat"), ",");
  r.ToBranchId = p.Int("frm_tobr");

  r.SubClientId = p.Int("subfrm_client");
  r.SubDateFrom = p.Date("subDatetimeFrom", TDateTime());
  r.SubDateTo = p.Date("subDateTimeTo", TDateTime());
  r.SubNote = p.Text("subedt_note");
  r.SubNoBondOnly = p.Bool("subCHNo_Bond");
  r.SubUnpostedOnly = p.Bool("subCh_unpostedBills");
  r.SubRid = p.Text("subedt_rid");
  r.SubBillTypes = p.IdList("subFrm_bill");
  r.SubUserId = p.Int("subfrm_users");
  r.SubTotalFrom = p.Float("subedt_frmVal");
  r.SubTotalTo = p.Float("subedt_toval");
  r.SubPayType = p.Int("subCb_BillPayType");
  r.SubBillTid = p.Int("subedt_billtid");
  r.SubAccId = p.Int("subfrm_acc");
  r.SubBranchId = p.Int("subfrm_bransh");

  r.WithDetailLists = p.Bool("Ch_Details");
  // These are no choices of the form. The main run asks for them because the rows of WriteRows
  // show client, delegate, cost centre and store names; DetailParams switches some of them off
  // again.
  r.WithCost = r.WithClient = r.WithCostCenter = r.WithDelegate = r.WithStoreNames = r.MatchDelvStor = true;
  r.ShowUnMatchedBills = p.Bool("ch_ShowUnMatchedBills");
  r.CustomCondition = p.CustomFieldConditions("TabCustomFields");
  r.SubCustomCondition = p.CustomFieldConditions("RzTabSheet5");
  // The fallback true equals the form's default, so a request that leaves the field out behaves
  // like an untouched form. GetAmtInBillUt below follows the same rule.
  r.MatchItemSpecification = p.Bool("Ch_matchItemSpecification", true);
  r.SplitGifts = p.Bool("SplitGifts");
  r.GetAmtInBillUt = p.Bool("GetAmtInBillUt", true);
  r.SubBillIO = -2;
  r.RefType = p.Int("Cb_RefType", 1);
  r.Sn = p.StrVal("frm_Sn");  // the serial shown in the lookup
  // This costs one query. DetailParams copies the result with the rest, so it is not repeated for
  // each origin row.
  r.OrginBillTypes = OrginBillTypes(session);
  return r;
}

// The detail pass of one origin row: its delivering lines, on the main run's tables.
TRefReportParams DetailParams(const TRefReportParams& main, const std::string& bdlist) {
  // Starting from a copy keeps the delivering-side filters in force, so the detail lines obey the
  // same dates, types and users as the main run. The lines below then change what must differ in
  // this pass.
  TRefReportParams r = main;
  // The line ids in bdlist pick the rows of this pass, so a single origin bill chosen for the main
  // run is cleared here.
  r.OrginBillId = 0;
  r.ShowUnUsedBills = false;
  r.WithDetailLists = false;
  // The pass builds on working tables left by the main run, so it has to be finished before
  // DropRefReportTables is called.
  r.ReuseTempTables = true;
  r.SubBillDetailIds = bdlist;
  // With parts of the statement switched off, a column that CommonValues asks for may be absent.
  // Text then yields an empty string instead of failing.
  r.WithClient = r.WithStoreNames = false;
  r.SplitGifts = false;
  r.RefType = 0;
  r.Sn.clear();
  r.SubNote = std::string(TrimView(r.SubNote));
  // MainParams leaves these three names at their defaults; the detail pass sets them explicitly.
  r.TbBill = "Bill";
  r.TbBillDetail = "bill_detail";
  r.TbBillReferences = "bill_references";
  return r;
}

// What the fill needs, read on the caller's thread.
struct FillSpec {
  bool units = true, split = false;
  // The order is colour, size, source, percent. DoRefReport fills it, and CommonValues pairs it by
  // index with its own list of names, so a change of order has to be made in both.
  bool spec[4] = {false, false, false, false};
  // The number of item section columns, which are named Mat_Col1 up to Mat_Col plus this number.
  size_t sections = 0;
  StrArray fields;  // custom-field aliases of the bill card
};

// The main and the detail statement differ in their columns, so a missing one counts as empty text
// and both kinds of row can share the same code.
std::string Text(const TQuery& q, const std::string& name) {
  return q.FindField(name) >= 0 ? q.FieldByName(name).AsString() : std::string();
}
// A missing column counts as 0, which the result does not tell apart from a stored zero.
double Num(const TQuery& q, const std::string& name) {
  return q.FindField(name) >= 0 ? q.FieldByName(name).AsFloat() : 0.0;
}

// The prefixed column wins when the query has it, otherwise the plain alias is read. The key
// written is the alias in both cases, so an origin row and its delivering rows fill the same
// column of the report: with prefix "Sub", alias c1 is read from Subc1 and stored as c1.
void CustomValues(bj::object& row, const TQuery& q, const StrArray& aliases, const std::string& prefix) {
  for (const std::string& alias : aliases) {
    const std::string name = q.FindField(prefix + alias) >= 0 ? prefix + alias : alias;
    row[alias] = Text(q, name);
  }
}

void CommonValues(bj::object& row, const TQuery& q, const TReportEnv& env, const FillSpec& s) {
  row["Col_BillNOte"] = Text(q, "Notes");
  row["Acc_Notes"] = Text(q, "Acc_Notes");
  // Without a column or a value the key is left out of the row altogether, so no made-up date is
  // shown.
  if (q.FindField("Movement_Date") >= 0 && !q.FieldByName("Movement_Date").IsNull())
    row["Movement_Date"] = env.DateToStr(q.FieldByName("Movement_Date").AsDateTime());
  row["Client_Name"] = Text(q, "Client_Name");
  row["BType_Name"] = Text(q, "BType_Name");
  for (const char* c : {"Material_code", "barcode", "m_sn"}) row[c] = Text(q, c);
  // The expiry date is read just for items flagged "Y". The test order matters: expd is looked up
  // without FindField, so it must exist in the result whenever the flag is "Y".
  if (Text(q, "Material_expired_Date") == "Y" && !q.FieldByName("expd").IsNull())
    row["Expire_Date"] = env.DateToStr(q.FieldByName("expd").AsDateTime());
  const char* spec[] = {"Mcolor", "Msize", "MSource", "MPercent"};
  for (int k = 0; k < 4; ++k)
    if (s.spec[k]) row[spec[k]] = Text(q, spec[k]);
}

// Appends one row per delivering line straight after its origin row, which is what places the
// details under it. The detail query must be open, and origin must be a copy, since AddData may
// move the rows already in the result.
void AddDetailRows(TQuery& detail, bj::object& res, const bj::object& origin, const TReportEnv& env,
                   const FillSpec& s) {
  for (detail.First(); !detail.Eof(); detail.Next()) {
    bj::object& row = TJsonHelper::AddData(res);
    // Col_Type tells the two kinds of row apart: "1" for an origin line, "2" for a delivering
    // line.
    row["Col_Type"] = "2";
    row["bill_id"] = Text(detail, "Bill_id");
    row["material_id"] = Text(detail, "mid1");
    row["Bill_tid"] = Text(detail, "Bill_tid");
    CommonValues(row, detail, env, s);
    // The detail statement names item and unit differently from the main one (matname, utname
    // there); the keys written are the same.
    row["Material_aname"] = Text(detail, "Mat_NAme");
    row["ut_name"] = Text(detail, "Mat_Unit");
    if (s.units) {
      row["ut_id"] = static_cast<int64_t>(Num(detail, "SubUtid"));
      row["ut_equal"] = Num(detail, "SubUtEqual");
    }
    row["price"] = Num(detail, "Price");
    // The sign of the stock movement is dropped, so an amount of -4 is shown as 4.
    row["submittedAmt"] = std::abs(Num(detail, "St_Amount"));
    // Requested and remaining amounts belong to the origin row. Zero here keeps a sum over the
    // column from counting them again for each delivery.
    row["ReqAmt"] = 0;
    row["SubAmt"] = 0;
    // The section texts are copied from the origin row rather than read again; a key that the
    // origin lacks is skipped.
    for (size_t k = 1; k <= s.sections; ++k) {
      const std::string key = "Mat_Col" + std::to_string(k);
      if (const bj::value* v = origin.if_contains(key)) row[key] = *v;
    }
    CustomValues(row, detail, s.fields, "Sub");
  }
}

// Writes the origin rows of the opened query; with `detail` set, each row's delivering lines.
void WriteRows(TQuery& q, bj::object& res, const TReportEnv& env, const FillSpec& s,
               const std::function<void(const std::string& bdlist, const bj::object& origin)>& detail) {
  // Unlike AddDetailRows this loop does not call First: it starts at the current record, so the
  // query has to arrive open and on its first row.
  for (; !q.Eof(); q.Next()) {
    bj::object& row = TJsonHelper::AddData(res);
    row["Col_Type"] = "1";
    row["material_id"] = Text(q, "mid1");
    row["client_id"] = Text(q, "orginclientid");
    row["bill_id"] = Text(q, "OrginBillid");
    row["Bill_tid"] = Text(q, "OrginBilltid");
    CommonValues(row, q, env, s);
    CustomValues(row, q, s.fields, "");
    for (const char* c : {"del_Name", "CC_Name", "Storage_Name", "ToStorage_Name"}) row[c] = Text(q, c);
    row["Material_aname"] = Text(q, "matname");
    row["ut_name"] = Text(q, "utname");
    if (s.units) {
      row["ut_id"] = static_cast<int64_t>(Num(q, "orginUtid"));
      row["ut_equal"] = Num(q, "orginUtEqual");
    }
    row["price"] = Num(q, "Price");
    // Submitted and requested amounts lose their sign, while the remainder in SubAmt keeps the one
    // the engine gave it.
    row["submittedAmt"] = std::abs(Num(q, "submittedAmt"));
    row["ReqAmt"] = std::abs(Num(q, "ReqAmt"));
    row["SubAmt"] = Num(q, "subMat");
    // These four keys have header columns just when SplitGifts is set, the same flag that sets
    // s.split.
    if (s.split) {
      row["ReqAmtJustAmt"] = std::abs(Num(q, "ReqAmtJustAmt"));
      row["ReqAmtJustGift"] = std::abs(Num(q, "ReqAmtJustGift"));
      row["submittedJustAmt"] = Num(q, "submittedJustAmt");
      row["submittedJustGift"] = Num(q, "submittedJustGift");
    }
    for (size_t k = 1; k <= s.sections; ++k) {
      const std::string key = "Mat_Col" + std::to_string(k);
      row[key] = Text(q, key);
    }
    // The ids of the delivering lines of this origin row. When the list is empty there is nothing
    // to show below the row, and the extra query is saved.
    const std::string bdlist = Text(q, "bdlist");
    if (detail && !bdlist.empty()) {
      const bj::object origin = row;  // the next rows may move the array
      detail(bdlist, origin);
    }
  }
}

}  // namespace detail_ref_follow

// Builds the form in two groups of pages, first the filters of the origin bills, then those of the
// delivering bills. Field names of the second group carry the prefix "sub" because both sides end
// up in one set of parameters.
void GetRefReportParamSearch(Tu_session& session, TJsonHelper& json) {
  constexpr int kOriginTabs = 2607, kDeliveringTabs = 2609;  // the two category groups
  TReportForm f(session, json);
  const TDateTime today = Now();
  const DateParts d = today.Date();
  // The origin side opens on the current month, while the delivering side below starts at the
  // first day of the accounting file.
  const TDateTime monthStart = TDateTime::FromDate(d.year, d.month, 1);
  f.Category("TabSheet1", 133, 1, kOriginTabs);
  f.Group("group1", 0, 3);
  f.Text({.name = "edt_rid", .caption = 107, .level = 100});
  f.Int({.name = "edt_billtid", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Frame({.name = "frm_client", .caption = 134, .level = 5, .tag = 5});
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = monthStart});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = today});
  f.Period("frm_period", 5);
  f.Text({.name = "edt_note", .caption = 2539, .level = 100});
  // Zero stands for no particular origin bill; a caller that wants the follow-up of one bill sends
  // its id under this name.
  json.AddStringVariable("bill_id", "0");
  // These two have no visible control but are read back by MainParams, and SplitGifts also by the
  // column header.
  f.BoolVariable("GetAmtInBillUt", true);
  f.BoolVariable("SplitGifts", false);

  f.Category("TabSheet5", 141, 1, kOriginTabs);
  f.MultiCombo({.name = "Frm_Bill", .caption = 41, .level = 10, .items = FillDocTypeCheckList(session, dtkBill),
                .withFilter = true, .style = 1});

  f.Category("TabSheet2", 143, 1, kOriginTabs);
  f.Frame({.name = "Frm_Stor", .caption = 185, .level = 100, .tag = 8});
  f.Group("group2", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .level = 10, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 180, .level = 10, .def = 0.0});
  f.EndGroup();
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .level = 100, .items = FillBillPayTypeComboItems(session)});
  f.Check({.name = "CHNo_Bond", .caption = 183, .level = 100, .def = false});
  f.Check({.name = "Ch_unpostedBills", .caption = 182, .level = 100, .def = false});

  f.Category("TabSheet3", 189, 1, kOriginTabs);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_acc", .caption = 1338, .tag = 0});
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.BranchFrame({.name = "frm_bransh", .caption = 61});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .defaultId = 0});
  f.Frame({.name = "frm_Sn", .caption = 248, .tag = 128});

  f.Category("TabSheet4", 51, 1, kOriginTabs);
  f.MultiFrame({.name = "frm_multimat", .caption = 51, .tag = 11});

  // The page name is a key: MainParams collects the conditions of the custom fields by it, as it
  // does with RzTabSheet5 for the delivering side.
  f.Category("TabCustomFields", 194, 1, kOriginTabs);
  f.CustomFields(detail_ref_follow::kBillCard);

  f.Category("PageOther", 3526, 1, kOriginTabs);
  f.Check({.name = "Ch_matchItemSpecification", .caption = 6693, .def = true});
  f.Check({.name = "ch_ShowUnMatchedBills", .caption = 2612, .def = false});
  f.Check({.name = "Ch_ShowUnUsedBills", .caption = 2611, .def = true});
  f.Check({.name = "Ch_Details", .caption = 2115, .def = false});
  f.Combo({.name = "Cb_RefType", .caption = 2594, .level = 10, .items = TermItems({{23, 0}, {8349, 1}, {6471, 2}}, 1)});

  // The delivering side.
  f.Category("RzTabSheet1", 133, 2, kDeliveringTabs);
  f.Group("group1", 0, 3);
  f.Text({.name = "Subedt_rid", .caption = 107, .level = 100});
  f.Int({.name = "subedt_billtid", .caption = 176, .level = 10, .def = 0});
  f.EndGroup();
  f.Frame({.name = "subfrm_client", .caption = 134, .level = 10, .tag = 5});
  f.Date({.name = "subDatetimeFrom", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "subDateTimeTo", .caption = 26, .level = 10, .def = today});
  f.Period("subfrm_period", 10);
  f.Text({.name = "subedt_note", .caption = 2539, .level = 100});

  f.Category("RzTabSheet2", 141, 2, kDeliveringTabs);
  f.MultiCombo({.name = "subFrm_bill", .caption = 41, .level = 10, .items = FillDocTypeCheckList(session, dtkBill),
                .withFilter = true, .style = 1});

  f.Category("RzTabSheet3", 143, 2, kDeliveringTabs);
  f.Group("group2", 0, 3);
  f.Float({.name = "subedt_frmVal", .caption = 179, .def = 0.0});
  f.Float({.name = "subedt_toval", .caption = 180, .def = 0.0});
  f.EndGroup();
  f.Combo({.name = "subCb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Check({.name = "subCHNo_Bond", .caption = 183, .def = false});
  f.Check({.name = "subCh_unpostedBills", .caption = 182, .def = false});

  f.Category("RzTabSheet4", 189, 2, kDeliveringTabs);
  f.Frame({.name = "subfrm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "subfrm_acc", .caption = 1338, .tag = 0});
  f.BranchFrame({.name = "subfrm_bransh", .caption = 61});

  f.Category("RzTabSheet5", 194, 2, kDeliveringTabs);
  AddCustomFieldFilterPanels(session, detail_ref_follow::kBillCard, json, "SubBills");
}

// The field names listed here must equal the keys that WriteRows and AddDetailRows put into the
// rows. Columns that depend on an option or a flag are tested with the same one that the rows use.
void GetRefReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const TBC_Options& o = session.Options();
  const bool split = p.Bool("SplitGifts");
  constexpr auto kText = TColFilter::Textbox;
  constexpr auto kList = TColFilter::Checked;
  constexpr auto kNone = TColFilter::None;
  AddRefColumns(dest, {"Col_Type", "bill_id", "material_id", "client_id", "ut_id", "ut_equal"});
  AddReportColumns(dest, {
      {"Bill_tid", 176, 1, true, 5, kNone},
      {"BType_Name", 251, 1, true, 100, kList},
      {"Movement_Date", 24, 4, true, 5, kNone},
      {"Client_Name", 134, 1, true, 100, kText},
      {"del_Name", 190, 1, true, 100, kList},
      {"CC_Name", 43, 1, true, 100, kList},
      {"Storage_Name", 185, 1, true, 100, kList},
      {"ToStorage_Name", 188, 1, true, 100, kList},
  });
  AddCustomFieldColumns(session, dest, detail_ref_follow::kBillCard, "center", true, true);
  AddReportColumns(dest, {
      {"Col_BillNOte", 105, 1, true, 100, kNone},
      {"Material_aname", 52, 1, true, 5, kNone},
      {"Material_code", 243, 1, true, 100, kNone},
      {"barcode", 275, 1, true, 100, kNone},
      {"ut_name", 501, 1, true, 100, kNone},
      {"price", 127, 3, true, 100, kNone},
      {"m_sn", 248, 1, true, 100, kNone},
      {"Expire_Date", 3179, 1, true, 100, kNone},
  });
  const std::pair<const char*, int> specs[] = {{"Mcolor", 556}, {"Msize", 557}, {"MSource", 253}, {"MPercent", 558}};
  const bool specOn[] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  for (int k = 0; k < 4; ++k)
    if (specOn[k]) AddReportColumn(dest, {specs[k].first, specs[k].second, 1, true, 100, kText});
  // Section captions are the user's own names, so the caption number is 0 and the text is passed
  // separately. Columns count from 1, the array from 0: sections[0] heads Mat_Col1.
  const StrArray sections = SectionNames(session);
  for (size_t k = 0; k < sections.size(); ++k) {
    const std::string field = "Mat_Col" + std::to_string(k + 1);
    AddReportColumn(dest, {field.c_str(), 0, 1, true, 100, kNone}, sections[k]);
  }
  AddReportColumn(dest, {"Acc_Notes", 105, 1, true, 100, kNone});
  if (split) {
    // Each caption joins two terms, the first telling requested from submitted, the second the
    // plain amount from the gift part.
    const std::pair<const char*, std::pair<int, int>> parts[] = {{"ReqAmtJustAmt", {3194, 4313}},
                                                                  {"submittedJustAmt", {3930, 4313}},
                                                                  {"ReqAmtJustGift", {3194, 3010}},
                                                                  {"submittedJustGift", {3930, 3010}}};
    for (const auto& [field, terms] : parts)
      AddReportColumn(dest, {field, 0, 3, true, 100, kNone}, TermText(terms.first) + " - " + TermText(terms.second));
  }
  AddReportColumns(dest, {
      {"ReqAmt", 3194, 3, true, 5, kNone},
      {"submittedAmt", 3930, 3, true, 5, kNone},
      {"SubAmt", 367, 3, true, 5, kNone},
  });
}

// There are two ways out: rows left in the query or in a named table, and rows written as JSON
// through a fill callback. In both, GetRefReport prepares the statement in run.Qry before the
// script runs it.
void DoRefReport(TReportRun& run) {
  using namespace detail_ref_follow;
  Tu_session& session = run.Session;
  const TReportParams p(session, run.Json);
  const TRefReportParams main = MainParams(session, p);
  if (!run.res || !run.Open.AddResultsToTempTable.empty()) {
    // No JSON: the rows stay in the query (or the caller's result table) for the caller.
    TRefReportParams r = main;
    r.SaveResultToTempTableName = run.Open.AddResultsToTempTable;
    GetRefReport(run.Qry, session, r);
    TReportOpen open = run.Open;
    // With rows left in the query, the working tables are dropped once the caller's callback has
    // had its turn. When a result table is named, no such callback is added.
    if (open.AddResultsToTempTable.empty())
      open.AAfterExecutePro = [next = run.Open.AAfterExecutePro](TQuery& q, const std::string& text) {
        // The caller need not have set a callback, and calling an empty std::function would throw.
        if (next) next(q, text);
        DropRefReportTables(*q.Connection());
      };
    TReportScript(run.Qry, std::move(open), true).Run();
    return;
  }
  GetRefReport(run.Qry, session, main);

  // Header, options, section count and aliases are read from the session now and carried as plain
  // values, so a fill that runs on another thread does not need the session for them.
  bj::object header;
  GetRefReportColumnHeader(session, header, run.Json);
  FillSpec s;
  s.units = main.GetAmtInBillUt;
  s.split = main.SplitGifts;
  const TBC_Options& o = session.Options();
  s.spec[0] = o.ThereISColor;
  s.spec[1] = o.ThereISSize;
  s.spec[2] = o.ThereISSource;
  s.spec[3] = o.ThereISPercent;
  s.sections = SectionNames(session).size();
  TCustomFields fields;
  LoadReportFields(session, fields, kBillCard);
  s.fields = FieldAliases(fields);
  const TReportEnv env(session, run.Output);

  TReportOpen open = run.Open;
  // The detail pass builds its statement from the session, which only the caller's thread may
  // read: a run with details stays on it.
  const bool details = main.WithDetailLists;
  if (details) open.RunThreaded = false;
  Tu_session* sessionPtr = &session;
  // The values are captured by copy because the callback may outlive this function's locals. The
  // session goes in as a bare pointer: it is followed in the detail pass alone, for which
  // threading was switched off above.
  TFillPro fill = [header = std::move(header), env, s, details, main, sessionPtr](TQuery& q, bj::object& res) {
    for (const auto& [key, value] : header) res[key] = value;
    std::function<void(const std::string&, const bj::object&)> detail;
    std::unique_ptr<TQuery> second;
    if (details) {
      // The main query stands on its current row while the details are read, so they need a query
      // of their own. It comes from the same connection, where the main run's temporary tables can
      // be seen.
      second = q.Connection()->CreateQuery();
      detail = [&](const std::string& bdlist, const bj::object& origin) {
        // Build, open, copy, close: one query object serves all origin rows in turn, so it is
        // closed before the next statement is put in.
        GetRefReport(*second, *sessionPtr, DetailParams(main, bdlist));
        second->Open();
        AddDetailRows(*second, res, origin, env, s);
        second->close();
      };
    }
    WriteRows(q, res, env, s, detail);
  };
  open.AAfterExecutePro = EntryCallback(run, std::move(fill));
  // The capture takes the fill callback out before the member is overwritten with the wrapper. The
  // order inside matters too, since the fill's detail passes still read the tables that are
  // dropped after it.
  open.AAfterExecutePro = [next = std::move(open.AAfterExecutePro)](TQuery& q, const std::string& text) {
    next(q, text);
    DropRefReportTables(*q.Connection());
  };
  TReportScript(run.Qry, std::move(open), true).Run();
}

}  // namespace quenda
