// Report 201: the lines of the chosen bills, with bill rows, secondary rows per bill and totals.
#include "reports/bills/bill_details_report.h"

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/rounding.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/bills/bill_source_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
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

namespace detail_bill_details {

// Card numbers under which custom fields are looked up for the bill, its lines and the items. The
// header and the fill use these for either source, while GetBillDetailsReport asks for cards 11
// and 12 instead of the first two when the source is 1.
constexpr int kBillCard = 2, kLineCard = 7, kItemCard = 0;

// The query field names of a card's report fields.
std::vector<std::string> CustomFieldNames(Tu_session& session, int card) {
  TCustomFields fields;
  fields.GetCustomFieldForCard(session, card, nullptr, -1, false, "-", -1, "custom_fields", "", "", false, true);
  std::vector<std::string> names;
  for (int i = 0; i < fields.Count(); ++i) names.push_back(fields[i].QueryFieldName);
  return names;
}

// The position in this list matters: the first name belongs to Mat_Col1, the second to Mat_Col2
// and so on. The header takes its captions from the list and the fill its count, so both must get
// the sections in the same order.
std::vector<std::string> SectionNames(Tu_session& session) {
  TQuery q(&session.Connection());
  StorFunctions(session).GetMatSection(q);
  std::vector<std::string> names;
  for (q.First(); !q.Eof(); q.Next()) names.push_back(q.FieldByName("Sec_Name").AsString());
  return names;
}

// What the fill needs of the session, taken on the caller's thread.
struct FillContext {
  TReportEnv env;
  // byBills and details work independently: both on gives a bill row followed by its lines, one
  // alone gives only that kind of row, and with both off only the secondary rows and the totals
  // remain. groupSn drops the serial number, since a merged row can stand for several.
  bool buyAsNeg = false, byBills = true, details = true, groupSn = true;
  bool color = false, size = false, source = false, percent = false, measures = false;
  std::vector<std::string> billFields, lineFields, itemFields, sections;
  // Names by cost centre id, read once in advance so that the fill needs no query per line.
  std::map<int, std::string> costCentres;
  // Captions of the bill VAT states 0 to 3, with the state as index.
  std::string vatCaps[4];
};

// A field missing from the query gives an empty text instead of an error. Num does the same with
// 0, so the fill can ask for fields that the query selects only under some options.
std::string Text(const TQuery& q, const char* field) {
  const int i = q.FindField(field);
  return i < 0 ? std::string() : q.FieldByName(field).AsString();
}

double Num(const TQuery& q, const char* field) {
  const int i = q.FindField(field);
  return i < 0 ? 0.0 : q.FieldByName(field).AsFloat();
}

// Names without a field in the query are skipped, so their key is absent from the row rather than
// empty.
void AddCustomValues(bj::object& row, const TQuery& q, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (q.FindField(n) >= 0) row[n] = q.FieldByName(n).AsString();
}

// Writes the bill's own columns, either into the bill row or, when there are no bill rows, into
// each line row. It must run after the line's note has been set, because the note step below looks
// at what the row already holds.
void AddBillFields(const FillContext& c, bj::object& row, const TQuery& q) {
  row["Col_Id"] = Text(q, "bill_tid");
  row["bill_id"] = Text(q, "bill_id");
  row["Col_Btype"] = Text(q, "BType_Name");
  row["Col_Rid"] = Text(q, "R_ID");
  row["Col_Bdate"] = c.env.DateToStr(q.FieldByName("Movement_Date").AsDateTime());
  row["Col_CName"] = Text(q, "Client_Name");
  row["Col_DelName"] = Text(q, "del_Name");
  row["br_name"] = Text(q, "br_name");
  row["Col_BtIO"] = Text(q, "BType_iO");
  row["Col_pay_type"] = Text(q, "pT");
  // States outside 0 to 3 have no caption and give an empty text; the test also keeps the index
  // inside the array.
  const int vat = static_cast<int>(Num(q, "bill_vatstat"));
  row["Col_VatStat"] = vat >= 0 && vat <= 3 ? c.vatCaps[vat] : std::string();
  row["Col_User"] = Text(q, "User");
  // A line's own note wins, and the bill's note fills in only where that is absent or empty. A
  // bill row has no note yet at this point, so it takes the bill's.
  const bj::value* note = row.if_contains("Col_Note");
  if (!note || (note->is_string() && note->as_string().empty())) row["Col_Note"] = Text(q, "Notes");
  AddCustomValues(row, q, c.billFields);
}

// Walks the lines in bill order and notices a new bill by the change of Bill_ID, so it depends on
// the query being sorted by that field. The bill row is written when its first line arrives and
// gets its sums from closeBill once the next bill starts or the rows end. Sums are kept even when
// the line rows themselves are not wanted.
void Fill(const FillContext& c, TQuery& q, bj::object& res) {
  const NumberOptions& n = c.env.Numbers();
  auto ext = [&](double v) { return RoundVal(n, v, ftExtendRound); };
  // Both arrays are made before the reference to DATA is taken, because adding a key to a
  // Boost.JSON object can move its values and leave the reference dangling.
  res["SECDATA"].emplace_array();
  bj::array& data = res["DATA"].emplace_array();
  double grandTotal = 0, grandVat = 0;
  double disc = 0, add = 0, vat = 0, sell = 0, billTotal = 0;
  int64_t billId = 0;
  bool first = true;
  // An index and not a reference, since the line rows pushed after the bill row can make the array
  // move its elements.
  std::size_t billRow = 0;
  // Writes the collected sums into the row of the bill that has just ended. It does nothing before
  // the first bill or when there are no bill rows, where billRow would point at nothing useful.
  auto closeBill = [&] {
    if (!c.byBills || first) return;
    grandVat = RoundVal(n, grandVat, ftNormal);
    bj::object& r = data[billRow].as_object();
    r["Col_DisA"] = ext(disc);
    r["Col_Madd"] = ext(add);
    r["Col_Mtax"] = ext(vat);
    r["Col_SellPr"] = ext(sell);
    r["Col_Tot"] = ext(billTotal);
  };
  for (q.First(); !q.Eof(); q.Next()) {
    const double io = Num(q, "BType_iO");
    // With purchases shown as negative the sign is the reverse of the bill's direction: direction
    // 1 gives -1 and direction -1 gives 1. Otherwise lines keep the sign they have in the query.
    const double s = c.buyAsNeg ? -io : 1;
    const double total = Num(q, "total");
    const int64_t id = q.FieldByName("Bill_ID").AsInteger();
    if (first || id != billId) {
      // Has to come before the sums are cleared and before billRow moves on, or the previous bill
      // would get the figures of the new one.
      closeBill();
      first = false;
      billId = id;
      disc = add = vat = sell = 0;
      // The query repeats the bill's total on each of its lines, so it is taken once, from the
      // first line, and not added up.
      billTotal = s * total;
      const bool cash = Text(q, "Pay_Type") == "Y";
      // One secondary row per bill, whatever rows are shown. Its signed total goes into BCacheVal
      // for pay type Y and into BLaterVal otherwise, and the other of the two is 0.
      bj::object& sec = TJsonHelper::AddsecData(res);
      sec["BType_Name"] = Text(q, "BType_Name");
      sec["BCacheVal"] = cash ? io * total : 0.0;
      sec["BLaterVal"] = cash ? 0.0 : io * total;
      // The grand total reverses the direction: a bill of 100 with direction -1 adds 100, one with
      // direction 1 takes 100 away. This does not depend on the choice to show purchases as
      // negative.
      grandTotal += -io * total;
      if (c.byBills) {
        bj::object row;
        AddBillFields(c, row, q);
        // Marks the row as a bill row; line rows carry 1 in the same key.
        row["Col_CT"] = "0";
        data.push_back(std::move(row));
        billRow = data.size() - 1;
      }
    }
    // The line's net price; a cost price above or below it shows as addition or discount.
    const double amount = Num(q, "Amount"), gift = Num(q, "Mat_Gift"), price = Num(q, "Mprice");
    double lineAdd = Num(q, "MAdd"), lineDisc = Num(q, "MDiscount");
    const double mvat = Num(q, "Mvat");
    // For bill types that use prices with VAT included, the unit VAT is taken out first, so the
    // comparison with the cost price is made without VAT: a price of 115 with VAT of 15 starts at
    // 100.
    double net = Text(q, "btype_usettc") == "Y" ? price - mvat : price;
    net = ext(net - lineDisc + lineAdd);
    const double cost = Num(q, "MAtProPrice");
    // Gifts raise the cost of each counted unit: at a cost of 8 with 4 units and 1 gift it is 8 *
    // 5 / 4 = 10. An amount of 0 is replaced by 1 as the divisor.
    const double pro = gift != 0 ? ext(cost * (amount + gift) / (amount == 0 ? 1 : amount)) : cost;
    // The difference moves net to the cost price and is booked on one side only. With a net of 9
    // and a cost of 8, d is -1, so the discount grows by 1 and net becomes 8; with a cost of 11, d
    // is 2 and goes to the addition.
    const double d = ext(pro - net);
    if (pro > net)
      lineAdd += d;
    else
      lineDisc -= d;
    net += d;
    const double rowVat = Num(q, "RowVat");
    // The adjusted discount and addition are per unit, so they are multiplied by the amount here;
    // RowVat already covers the whole line.
    disc += amount * lineDisc;
    add += amount * lineAdd;
    vat += s * rowVat;
    sell += amount * price;
    grandVat += -io * rowVat;
    if (c.details) {
      bj::object row;
      row["Col_MatName"] = Text(q, "Mat_NAme");
      row["Col_MatClass"] = Text(q, "Material_Class_Name");
      row["Col_MatCode"] = Text(q, "Material_Code");
      row["Col_MatbarCode"] = Text(q, "barcode");
      row["Col_Hasconfirm"] = Text(q, "Mc_id");
      row["Col_Ut"] = Text(q, "Mat_Unit");
      row["Col_Amount"] = s * amount;
      row["Col_Gift"] = s * gift;
      row["Col_Note"] = Text(q, "Acc_Notes");
      row["Col_Stor"] = Text(q, "Storage_Name");
      if (c.color) row["col_matColor"] = Text(q, "Mcolor");
      if (c.size) row["col_matSize"] = Text(q, "Msize");
      if (c.source) row["col_matSource"] = Text(q, "MSource");
      if (c.percent) row["col_matPercent"] = Text(q, "MPercent");
      AddCustomValues(row, q, c.itemFields);
      AddCustomValues(row, q, c.lineFields);
      row["sellprice"] = Num(q, "sellprice");
      row["Col_SellPr"] = price;
      row["Col_DisA"] = amount * lineDisc;
      row["Col_Madd"] = amount * lineAdd;
      row["Col_Mtax"] = s * rowVat;
      row["Col_VatPer"] = Num(q, "bd_vatper");
      // The line total includes VAT: with a net of 100, unit VAT of 15 and an amount of 2 it is
      // 230, before the sign. The discount and addition are already inside net and must not be
      // applied again.
      row["Col_Tot"] = RoundToDigit(s * (mvat + net) * amount, -2, 2);
      row["Col_Paymentval"] = Num(q, "Payment_Val");
      // Only items marked as having an expiry date show one; the others get an empty text even if
      // the line holds a date.
      row["Col_MatExpDate"] =
          Text(q, "Material_expired_Date") == "Y" ? c.env.DateToStr(q.FieldByName("Expire_Date").AsDateTime()) : "";
      if (!c.groupSn) row["Col_MatSn"] = Text(q, "m_sn");
      if (c.measures) {
        row["Col_matLength"] = Text(q, "m_length");
        row["Col_matWidth"] = Text(q, "m_width");
        row["Col_matHeight"] = Text(q, "m_height");
        row["Col_matCount"] = Text(q, "m_count");
      }
      // A cost centre of 0 means none and leaves the key out; an id not found among the names
      // gives an empty text.
      const int cc = static_cast<int>(Num(q, "bd_ccid"));
      if (cc != 0) {
        const auto it = c.costCentres.find(cc);
        row["Col_matCC"] = it == c.costCentres.end() ? std::string() : it->second;
      }
      for (std::size_t i = 1; i <= c.sections.size(); ++i) {
        const std::string f = "Mat_Col" + std::to_string(i);
        row[f] = Text(q, f.c_str());
      }
      row["Col_CT"] = "1";
      // Without bill rows each line has to identify its bill itself. This follows the line's
      // fields so that Col_Note is already there for AddBillFields to check.
      if (!c.byBills) AddBillFields(c, row, q);
      data.push_back(std::move(row));
    }
  }
  // The last bill has no following bill to close it.
  closeBill();
  TJsonHelper::AddTotal(res, "total", TermText(123), c.env.FormatPriceThousand(grandTotal));
  TJsonHelper::AddTotal(res, "vat", TermText(578), c.env.FormatPriceThousand(grandVat));
}

}  // namespace detail_bill_details

// The names given here are those under which DoBillDetailsReport asks for the values, among them
// DatetimeFrom and DateTimeTo with their different spelling. The category names of the two custom
// field pages are keys as well, because the conditions are read per page.
void GetBillDetailsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_acc", .caption = 1338, .level = 30, .tag = 0});
  f.Frame({.name = "Frame_Acc1", .caption = 134, .level = 5, .tag = 9});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "Frm_cc", .caption = 43, .level = 100, .tag = 163});
  f.Frame({.name = "Frm_delgate", .caption = 190, .level = 20, .tag = 37});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 5});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .level = 100, .defaultId = 0});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Category("TabSheet3", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 11});
  TStockFilterForm::Attributes(f, "PageItemsSpecSearch");
  f.Category("TabSheet2", 141);
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill),
                .withFilter = true, .style = 1});
  // The value becomes the Source argument, which picks the tables the query reads: 0 is the first
  // choice, 1 the second. The combo is hidden when the option AutoPostPosBills is on.
  f.Combo({.name = "cb_BillSource", .caption = 2504, .visible = !o.AutoPostPosBills,
           .items = TermItems({{41, 0}, {1037, 1}}, 0)});
  f.Category("TabSheet4", 143);
  f.Text({.name = "EAcc_Notes", .caption = 70});
  f.Group("GroupBox20", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Combo({.name = "cb_PayMethod", .caption = 3122, .items = FillPayMethodComboItems(session)});
  // Starts at -1, the value that sets no condition, because 0 is itself passed on as an order type
  // to search for.
  f.Combo({.name = "cb_ordertype", .caption = 193, .items = FillOrderTypeComboItems(session), .selected = "-1"});
  f.Combo({.name = "cb_billgeneratebondtype", .caption = 203, .items = TermItems({{181, 0}, {1455, 1}, {1456, 2}}, 0)});
  f.Combo({.name = "cb_StorTransferStat", .caption = 376, .items = FillStorTransferStatComboItems(session)});
  f.Combo({.name = "cb_AccTransferStat", .caption = 3153, .items = FillAccTransferStatComboItems(session)});
  f.Check({.name = "CHNo_Bond", .caption = 183, .def = false});
  f.Check({.name = "Ch_NoStorEffect", .caption = 182, .def = false});
  f.Check({.name = "Ch_GroupSn", .caption = 140, .def = false});
  f.Check({.name = "ch_ShowBuyAsNeg", .caption = 1454, .def = false});
  // Both default to true, as they do where DoBillDetailsReport reads them; a change of one default
  // needs the other changed too.
  f.Check({.name = "ch_GroupByBills", .caption = 1453, .def = true});
  f.Check({.name = "ch_ShowDetails", .caption = 1452, .def = true});
  f.Category("TabSheet5", 189);
  f.Frame({.name = "Frm_Stor", .caption = 185, .tag = 8});
  f.Frame({.name = "Frm_FmStor", .caption = 187, .tag = 8});
  f.Frame({.name = "frm_toStor", .caption = 188, .tag = 8});
  f.Frame({.name = "F_Class", .caption = 53, .tag = 14});
  f.Frame({.name = "frm_user", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39});
  f.Frame({.name = "frm_Driver", .caption = 191, .tag = 121});
  f.Frame({.name = "Frm_CustGrp", .caption = 136, .tag = 33});
  f.Category("TabCustomFields", 194);
  f.CustomFields(detail_bill_details::kBillCard, "Bill");
  f.Category("TabCustomFieldsBillDet", TermText(449) + " - " + TermText(194));
  f.CustomFields(detail_bill_details::kLineCard, "BillDetails");
}

// The names listed here are the keys that Fill writes into the rows, so a column renamed in one
// place stays empty until it is renamed in the other. Options hide columns the business does not
// use, such as sizes, measurements or VAT, but the column is still described.
void GetBillDetailsReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper&) {
  using namespace detail_bill_details;
  const TBC_Options& o = session.Options();
  constexpr auto kText = TColFilter::Textbox;
  AddRefColumns(dest, {"bill_id", "Col_Hasconfirm", "Col_BtIO", "Col_CT"});
  AddReportColumns(dest, {
      {"Col_Id", 537, 1},
      {"Col_Btype", 251, 1, true, 5},
      {"Col_Rid", 107, 1, true, 5},
      {"Col_Bdate", 24, 1, true, 5},
      {"Col_CName", 134, 1, true, 5},
      {"Col_DelName", 190, 1, false},
      {"br_name", 61, 1, false, 100, kText, ShowBranches(session)},
  });
  AddCustomFieldColumns(session, dest, kBillCard, "center", true, false, nullptr, false);
  AddReportColumns(dest, {
      {"Col_pay_type", 177, 1},
      {"Col_MatClass", 53, 1},
      {"Col_MatName", 52, 1, true, 5},
      {"Col_MatCode", 243, 1, false},
      {"Col_MatbarCode", 275, 1, false},
      {"Col_MatExpDate", 3179, 4, false},
      {"Col_MatSn", 248, 1, false},
      {"Col_matLength", 506, 1, false, 100, kText, o.ISThereMeasurementUnit},
      {"Col_matWidth", 508, 1, false, 100, kText, o.ISThereMeasurementUnit},
      {"Col_matHeight", 509, 1, false, 100, kText, o.ISThereMeasurementUnit},
      {"Col_matCount", 278, 2, false, 100, kText, o.ISThereMeasurementUnit},
      {"Col_matCC", 43, 1, false},
      {"Col_Amount", 128, 3, true, 5, kText, true, ftAmount},
      {"Col_Gift", 3497, 3, false, 100, TColFilter::Untyped, true, ftAmount},
      {"Col_Ut", 501, 1},
  });
  AddCustomFieldColumns(session, dest, kLineCard, "center", true, false, nullptr, false);
  // Sections are named by the user, so their columns have no term number: the caption is passed as
  // text, and the field name is built from the position, starting at 1 as in Fill.
  const std::vector<std::string> sections = SectionNames(session);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::string field = "Mat_Col" + std::to_string(i + 1);
    AddReportColumn(dest, {field.c_str(), 0, 1}, sections[i]);
  }
  AddCustomFieldColumns(session, dest, kItemCard, "center", true, false, nullptr, false);
  AddReportColumns(dest, {
      {"col_matColor", 556, 1, false, 100, kText, o.ThereISColor},
      {"col_matSize", 557, 1, false, 100, kText, o.ThereISSize},
      {"col_matSource", 253, 1, false, 100, kText, o.ThereISSource},
      {"col_matPercent", 558, 1, false, 100, kText, o.ThereISPercent},
      {"Col_SellPr", 127, 3},
      {"Col_DisA", 124, 3, false},
      {"Col_Madd", 375, 3, false},
      {"Col_VatStat", 3748, 1, false, 100, kText, o.EnableVat},
      {"Col_VatPer", 2465, 3, false, 100, kText, o.EnableVat},
      {"Col_Mtax", 578, 3, false, 100, kText, o.EnableVat},
      {"Col_Tot", 123, 3, true, 5},
      {"Col_Paymentval", 2147, 3},
      {"Col_Stor", 185, 1, false},
      {"Col_User", 60, 1, false},
      {"Col_Note", 105, 1, false},
      {"sellprice", 395, 3, true, 100, kText, o.SetSnPriceFromBuyBills},
  });
}

// Turns the request into arguments for the query and, separately, into a FillContext for the rows.
// The two must agree, since the query decides which lines come and the context how they are shown.
// Nothing runs until the last call, which passes the arguments and the finished fill together.
void DoBillDetailsReport(TReportRun& run) {
  using namespace detail_bill_details;
  Tu_session& session = run.Session;
  const TReportParams p(session, run.Json);
  TBillDetailsArgs a;
  a.CurId = p.Int("Frm_Currency", 1);
  a.From = p.FromDate("DatetimeFrom");
  a.To = p.ToDate("DateTimeTo");
  // A missing period counts as 9, which leaves the two dates as given.
  a.Period = p.Int("frm_period", 9);
  a.Class = p.Int("F_Class");
  a.Store = p.Int("Frm_Stor");
  a.Client = p.Int("Frame_Acc1");
  a.Waiter = p.Int("frm_garson");
  a.Driver = p.Int("frm_Driver");
  a.User = p.Int("frm_User");
  a.CostCentre = p.Int("Frm_cc");
  a.BillTid = p.Int("suiNumberEdit2");
  a.Delegate = p.Int("Frm_delgate");
  a.ClientGroup = p.Int("Frm_CustGrp");
  a.Reference = p.Text("suiNumberEdit1");
  a.Notes = p.Text("EAcc_Notes");
  a.BillCustomConditions = p.CustomFieldConditions("TabCustomFields");
  a.LineCustomConditions = p.CustomFieldConditions("TabCustomFieldsBillDet");
  a.Account = p.Int("frm_acc");
  a.Items = p.Ids("F_MultiSelect1");
  a.PayType = p.Int("Cb_BillPayType");
  a.PayMethod = p.Int("cb_PayMethod");
  // The default must be -1 and not 0, because GetBillDetailsReport adds an order type condition
  // for every other value.
  a.OrderType = p.Int("cb_ordertype", -1);
  // One combo feeds two flags: 1 asks for bills with a voucher, 2 for bills without, and 0 leaves
  // both false, so no condition is added.
  a.WithVoucher = p.Int("cb_billgeneratebondtype") == 1;
  a.WithoutVoucher = p.Int("cb_billgeneratebondtype") == 2;
  a.GroupSn = p.Bool("Ch_GroupSn");
  a.Branch = p.Int("frm_bransh");
  a.ToBranch = p.Int("frm_tobr");
  a.BillTypes = p.IdList("Frm_bill");
  a.Source = p.Int("cb_BillSource");
  a.NoStoreEffect = p.Bool("Ch_NoStorEffect");
  a.NoBond = p.Bool("CHNo_Bond");
  a.StoreState = p.Int("cb_StorTransferStat");
  a.VoucherState = p.Int("cb_AccTransferStat");
  a.FromStore = p.Int("Frm_FmStor");
  a.ToStore = p.Int("frm_toStor");
  // The position of a name here is its index in AttrIds and AttrTexts, which are later copied to
  // TStockFilters by the same index; reordering the names would apply a choice to the wrong
  // attribute.
  const char* attrs[] = {"frm_color", "frm_size", "frm_source", "frm_percent", "frm_chemical", "frm_note",
                         "frm_manuComp"};
  for (int i = 0; i < 7; ++i) {
    a.AttrIds[i] = p.Int(attrs[i]);
    a.AttrTexts[i] = p.StrVal(attrs[i]);
  }
  a.Supplier = p.Int("F_MatSupplier");

  // Everything the fill needs of the session, taken here: a threaded run fills on its worker.
  FillContext c;
  c.env = TReportEnv(session, run.Output);
  c.buyAsNeg = p.Bool("ch_ShowBuyAsNeg");
  c.byBills = p.Bool("ch_GroupByBills", true);
  c.details = p.Bool("ch_ShowDetails", true);
  c.groupSn = p.Bool("Ch_GroupSn", true);
  const TBC_Options& o = session.Options();
  c.color = o.ThereISColor, c.size = o.ThereISSize, c.source = o.ThereISSource, c.percent = o.ThereISPercent;
  c.measures = o.ISThereMeasurementUnit;
  // Names, sections, cost centres and captions cost queries and serve only the filled rows, so
  // they are skipped when there is no result object.
  if (run.res) {
    c.billFields = CustomFieldNames(session, kBillCard);
    c.lineFields = CustomFieldNames(session, kLineCard);
    c.itemFields = CustomFieldNames(session, kItemCard);
    c.sections = SectionNames(session);
    TQuery q(&session.Connection());
    q.SQL().Add("select CC_Id,CC_Name from acc_costcenter");
    q.Open();
    for (; !q.Eof(); q.Next())
      c.costCentres[static_cast<int>(q.FieldByName("CC_Id").AsInteger())] = q.FieldByName("CC_Name").AsString();
    for (int i = 0; i < 4; ++i) StorFunctions(session).GetVatStatCap(i, c.vatCaps[i]);
  }
  bj::object header;
  if (run.res) GetBillDetailsReportColumnHeader(session, header, run.Json);
  // The context and the header are moved into the lambda, which then owns them and can run after
  // this function has returned. The header keys go into the result first, then Fill adds the rows.
  TFillPro fill = [c = std::move(c), header = std::move(header)](TQuery& q, bj::object& res) {
    for (const auto& [k, v] : header) res[k] = v;
    Fill(c, q, res);
  };
  GetBillDetailsReport(run.Qry, session, a, OpenWithFill(run, std::move(fill)));
}

// Writes a script of two steps. The first collects the bills that pass the bill-level filters in a
// memory table; the second joins that table to the lines and applies the item, store and client
// conditions. A bill can thus appear with only some of its lines, while its total remains that of
// the whole bill.
void GetBillDetailsReport(TQuery& qry, Tu_session& session, const TBillDetailsArgs& args, TReportOpen open) {
  using namespace detail_bill_details;
  TBillDetailsArgs a = args;
  const TBC_Options& o = session.Options();
  TBc_AccFunctions& acc = AccFunctions(session);
  TDc_StorFunctions& stor = StorFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // The table names depend on the source, so the text below builds on these names and one script
  // serves both.
  const TBillSourceTables t = BillSourceTables(session, a.Source);
  const std::string &B = t.B, &D = t.D, &P = t.P;
  const std::string L = std::to_string(session.user().per_level);
  const std::string X = Functions(session).GetRoundPRiceExtraDigits();
  // Wraps an SQL value so that it comes out in the requested currency, using the bill's own
  // currency and rate and the present rate of the requested one.
  auto C = [&](const std::string& f) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, f, B + ".cur_id", B + ".cur_Equal", "");
  };
  // Turns the value of a whole line into a value per unit. A discount of 24 on an amount of 12
  // with Ut_Equal 6 is 24 / (12 / 6) = 12 for each of 2 units. An amount of 0 counts as 1 to avoid
  // a division by zero, and bill types above the user's level give 0.
  auto U = [&](const std::string& v, const std::string& amount) {
    return "if( (bill_type.per_level<=" + L + " ),(((" + v + ") / (if((" + amount + "=0),1," + amount +
           ")/ Ut_Equal) )) ,0 )";
  };
  const std::string Pr =
      session.user().CorrectPricePrivilage(false, false, false, false, false, "ut_equal", "bill_type", D);
  const std::string items = a.Items.empty() ? "" : IdListInParens(a.Items);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // The bills that pass the bill-level filters, once each.
  AddMemoryTableHead(sql, "billStrlist_TEMP");
  sql.Add("select " + B + ".bill_id ");
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add(" Left outer JOIN " + P + " ON (" + B + ".Bill_ID = " + P + ".bp_bill_id) ");
  sql.Add(" where " + B + ".bill_id>0");
  // Method 1 also takes bills of pay type Y that have no payment row at all; the outer join leaves
  // bp_type null for these, and without the extra test they would be missed.
  if (a.PayMethod > 0)
    sql.Add("and (" + P + ".bp_type=" + std::to_string(a.PayMethod) +
            (a.PayMethod == 1 ? " or (Pay_Type='Y' and isnull(bp_type) )" : "") + ")");
  if (!a.BillCustomConditions.empty()) sql.Add(ConditionsOnTable(a.BillCustomConditions, "bill", B));
  if (a.NoBond) sql.Add("AND(" + B + ".Bill_Bonds_ID = 0)");
  if (a.Account) sql.Add("and " + B + ".bill_id in (" + AccountBillIds(session, a.Account) + ")");
  if (a.From.Value() > 0) sql.Add("AND(" + B + ".Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(" + B + ".Movement_Date <= " + SqlDateStr(a.To) + ")");
  if (!a.Notes.empty()) sql.Add("AND(" + B + ".Notes like " + SqlQuotedStr("%" + a.Notes + "%") + ")");
  if (a.OrderType != -1) sql.Add("  AND(" + B + ".Operation_Kind = " + std::to_string(a.OrderType) + ")");
  if (a.User) sql.Add("  AND(" + B + ".User_ID = " + std::to_string(a.User) + ")");
  // Combined with NoBond above, this leaves no bill, as one asks for a voucher id of 0 and the
  // other for a different one.
  if (a.WithVoucher) sql.Add("  AND(" + B + ".Bill_Bonds_ID !=0 )");
  if (a.WithoutVoucher) sql.Add("  AND(" + B + ".Bill_Bonds_ID =0 )");
  if (!AddBillTypeCondition(sql, a.BillTypes, "BType_ID")) sql.Add("  AND(BType_ID in (''))");
  Functions(session).AddBranshBill(&sql);
  AddBranchConditions(session, sql, B + ".bill_brid", a.Branch);
  AddDestinationBranchCondition(session, sql, B + ".bill_tobrid", a.ToBranch);
  if (a.PayType == 1 || a.PayType == 2)
    sql.Add("  AND(" + B + ".Pay_Type = " + SqlQuotedStr(a.PayType == 1 ? "Y" : "N") + ")");
  if (a.CostCentre) sql.Add("And " + B + ".cc_id in " + acc.Get_CCsons(a.CostCentre));
  if (a.BillTid) sql.Add(" And  " + B + ".bill_tid = " + std::to_string(a.BillTid));
  if (const std::string ref(TrimView(a.Reference)); !ref.empty()) sql.Add(" And  " + B + ".R_ID = " + SqlQuotedStr(ref));
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  if (a.Delegate) sql.Add("And " + B + ".Del_id= " + std::to_string(a.Delegate));
  // A bill with two payment rows comes twice out of the join. Grouping brings it back to one row;
  // otherwise the second step would return each of its lines twice.
  sql.Add("group by " + B + ".bill_id");
  sql.Add(");");
  // The table is needed until the result has been read, so its removal is put after the result
  // statement.
  script.DropAfter("billStrlist_TEMP");

  script.ResultHead();
  sql.Add(" SELECT  ");
  sql.Add("   " + B + ".Bill_ID  , ");
  sql.Add("   " + D + ".bill_detail_id  , ");
  sql.Add("   " + B + ".Bill_Type_ID  , ");
  sql.Add("   " + B + ".Movement_Date  , ");
  sql.Add("   " + B + ".Bill_No, ");
  sql.Add("   " + B + ".R_id, ");
  sql.Add("   round(" + C(stor.CorrectBilltotalPrivilage(false, false, false, false, B)) + "," + X + ") as total, ");
  // Bills of pay type Y count as paid in full, so their total stands in for the stored payment.
  sql.Add("   round(" + C("if(Pay_Type='Y',Total,Payment_Val)") + "," + X + ") as Payment_Val, ");
  sql.Add("   " + B + ".Bill_Bonds_ID ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("   ,client.Client_ID ");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  sql.Add("   ,client.Client_F_Name, ");
  sql.Add("  if(" + B + ".Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) +
          ") as pT ,");
  sql.Add("   client.Client_Acc_ID ");
  sql.Add("   ,bill_type.BType_iO ");
  const std::string cost = session.user().CorrectCostPricePrivilage(
      false, false, false, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level", D + ".costprice",
      false, D + ".Amount", "units.Ut_Equal", false);
  // The cost price keeps three digits more than the price setting, 5 for a setting of 2, because
  // Fill multiplies it by amounts and compares it with the net price.
  sql.Add("      ,round(" + C(cost) + "," + std::to_string(o.COUNT_AFTER_COMMA_PRICE + 3) + ") as MAtProPrice");
  sql.Add("      ,round(" + C(Pr) + "," + X + ") as Mprice");
  // The discount is spread over the amount and the gifts together, while the addition and the VAT
  // below are spread over the amount alone: 10 off 4 units and 1 gift is 2 per unit.
  sql.Add("      ,round(" + C(U("MatDiscount+MatDiscount2", "(" + D + ".Amount+" + D + ".Mat_Gift)")) + "," + X +
          ") as MDiscount");
  sql.Add("      ,round(" + C(U("MatAdd", D + ".Amount")) + "," + X + ") as MAdd");
  sql.Add("      ,round(" + C(U("bd_vatval", D + ".Amount")) + "," + X + ") as Mvat");
  // The VAT of the whole line, beside Mvat per unit: 10 over 3 units cannot be rounded without
  // loss, so the sums use this value and the net price uses the other.
  sql.Add("      ,round(" + C("if( (bill_type.per_level<=" + L + " ),(((bd_vatval)  )) ,0 )") + "," + X +
          ") as RowVat");
  // A missing sale price falls back to the line's own price, except for direction 1, where 0 is
  // left to show that none was set.
  sql.Add("      ,round(" + C("if(bd_sellprice=0 and (BType_iO!=1)," + Pr + ",bd_sellprice)") + "," + X +
          ") as sellprice");
  // When empty, only the parentheses remain and each line keeps its own amounts; when set, the
  // grouping at the end decides which lines are added up.
  const std::string sum = a.GroupSn ? "sum" : "";
  sql.Add("," + sum + "(" + D + ".Amount / units.Ut_Equal) as Amount");
  sql.Add("," + sum + "(" + D + ".Mat_Gift / units.Ut_Equal) as Mat_Gift");
  sql.Add("," + D + ".process_material_id");
  sql.Add("," + D + ".Is_process");
  sql.Add("," + D + ".process_id");
  stor.addmatcolres(sql, false, false, false, D);
  sql.Add("," + B + ".bill_tid");
  // Used as a single value, so a line can have one conformity record at most; a second would make
  // the query fail. Without a record the value is null.
  sql.Add(",      (select Mc_id from material_conformity where");
  sql.Add("       material_conformity.bill_details_id = " + D + ".Bill_Detail_ID");
  sql.Add("        ) as Mc_id");
  for (const char* f : {".m_length", ".m_width", ".m_height", ".m_count", ".bd_ccid"}) sql.Add("," + D + f);
  sql.Add(",bill_type.btype_usettc");
  sql.Add("," + D + ".bd_vatper");
  sql.Add("," + B + ".bill_vatstat");
  sql.Add(",material.material_id");
  sql.Add("  ,material.Cur_id as  cur_Id1");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",Material_Code");
  sql.Add(",units.ut_id as Mat_UtId");
  sql.Add(",units.ut_name as Mat_Unit");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  const std::string ub = stor.GetBarcodeField("ut_barcode", "", false, false);
  // The barcode of the unit comes first, that of the item only when the unit has an empty one.
  sql.Add(",if(" + ub + "=''," + stor.GetBarcodeField("Material_BarCode", "", false, false) + "," + ub + ") as barcode");
  sql.Add("," + D + ".Expire_Date");
  sql.Add(",material.Material_expired_Date");
  sql.Add("," + D + ".m_sn");
  const bool pos = a.Source == 1;
  // Each call writes its fields into the SELECT at once but hands its join back as text, since the
  // FROM part does not exist yet. The joins are added after the other tables.
  std::string joins[3], captions;
  TCustomFields::AddCustomFieldsToQuery(session, sql, joins[0], captions, kItemCard);
  TCustomFields::AddCustomFieldsToQuery(session, sql, joins[1], captions, pos ? 11 : kBillCard, pos ? "bill" : "");
  TCustomFields::AddCustomFieldsToQuery(session, sql, joins[2], captions, pos ? 12 : kLineCard, pos ? "bill_detail" : "");
  sql.Add("," + B + ".Notes");
  sql.Add(",Acc_Notes");
  sql.Add("," + B + ".Pay_Type");
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  // The index is the attribute number passed on to the helpers, in the SELECT here and in the
  // joins further down. Both loops must use the same flags, or a selected field would lack its
  // table.
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  for (int k = 0; k < 4; ++k)
    if (specOn[k]) AddMatSpecSelectFieldsToSql(true, session.lang_id(), sql, k);
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(",ifnull(" + LangExpr(session, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) +
          ") as br_name");
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + B + ".User_ID");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  sql.Add(" inner JOIN billStrlist_TEMP ON (" + B + ".Bill_ID = billStrlist_TEMP.Bill_ID) ");
  sql.Add("   iNNER JOIN material ON (material.material_id = " + D + ".process_material_id)");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  sql.Add("  INNER join units on (" + D + ".Unit_ID=  units.Ut_Id)");
  // Joined only when asked for, because an inner join here would otherwise drop the bills that
  // have no waiter; the driver below is treated the same way.
  if (a.Waiter) sql.Add(" INNER JOIN " + t.T + " ON (" + B + ".Bill_ID = " + t.T + ".Bill_id) ");
  if (a.Driver) sql.Add(" INNER JOIN " + t.V + " ON (" + B + ".Bill_ID = " + t.V + ".bdel_Billid) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add("   LEFT OUTER JOIN delegate ON (" + B + ".Del_id = delegate.del_ID) ");
  sql.Add("left outer join  comp_branchs on (" + B + ".bill_brid=comp_branchs.br_id)");
  // A line names its store as source or as destination. For direction 0 only the source is
  // matched; a transfer line that has both would otherwise match two stores and appear twice.
  sql.Add("  left outer join Storage on ((" + D + ".Store_From_ID = Storage.Storage_ID) OR");
  sql.Add("     (" + D + ".Store_TO_ID = Storage.Storage_ID and bill_type.BType_iO!=0)) ");
  for (int k = 0; k < 4; ++k)
    if (specOn[k])
      AddMatSpecJoinsToSql(true, sql, D + ".bd_colorid", D + ".bd_sizeid", D + ".bd_Sourceid", D + ".bd_percentid", k);
  for (const std::string& j : joins)
    if (!j.empty()) sql.Add(j);
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  if (!a.LineCustomConditions.empty()) sql.Add(ConditionsOnTable(a.LineCustomConditions, "bill_detail", D));
  TStockFilters spec;
  for (int i = 0; i < 7; ++i) spec.AttrIds[i] = a.AttrIds[i], spec.AttrTexts[i] = a.AttrTexts[i];
  spec.Supplier = a.Supplier;
  AddAttributeConditions(session, sql, spec, false, "bill_detail");
  AddAttributeConditions(session, sql, spec, true, D);
  if (a.NoStoreEffect) sql.Add("and ((Store_From_ID+Store_To_ID)=0)");
  // True for a line still waiting for its store effect: the type works with stores, does not post
  // by itself, and the line has no store yet. State 1 keeps the lines where this is false, any
  // other state except 0 those where it is true.
  const std::string S = "(BType_autoeffectstor<>'Y' and (BType_Has_Store=1) and ((Store_From_ID+Store_To_ID)=0))";
  if (a.StoreState) sql.Add(a.StoreState == 1 ? "and " + S + "!=1 " : "and  " + S + "=1 ");
  // The same idea for the voucher: the type makes vouchers, not automatically, and the bill has
  // none yet.
  const std::string A = "(BType_autogeneratebn<>'Y' and (BType_Has_Bond=1) and (Bill_Bonds_ID=0))";
  if (a.VoucherState) sql.Add(a.VoucherState == 1 ? "and  " + A + "!=1 " : "and  " + A + "=1 ");
  sql.Add(" And  (" + D + ".process_id = 0)   ");
  if (!items.empty()) sql.Add("and " + D + ".process_material_id in " + items);
  const std::string classItems = a.Class ? stor.GetClassItemsList(a.Class) : "";
  if (a.Class) sql.Add("and (process_material_id in " + classItems + " )  ");
  Functions(session).AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  // Tests a field of an outer-joined table, so bills without a client drop out once a client is
  // chosen; the client group condition further down has the same effect.
  if (a.Client) sql.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  AddLineStoreConditions(sql, D, a.Store, a.FromStore, a.ToStore);
  if (a.Waiter) sql.Add(" and garcon_id = " + std::to_string(a.Waiter));
  if (a.Driver) sql.Add("and " + t.V + ".Bdel_DriverId=" + std::to_string(a.Driver));
  sql.Add("And material.per_level<=" + L);
  // Repeats the condition on the line's item id, which the join makes equal to this one. A change
  // to either condition must be made to both, or the narrower one wins.
  if (!items.empty()) sql.Add("and material.material_id in " + items);
  if (a.Class) sql.Add("and (material.material_id in " + classItems + " )  ");
  Functions(session).AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID", true);
  Functions(session).AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  sql.Add("AND(" + D + ".per_level <= " + L + " )");
  if (a.ClientGroup) sql.Add(" and ( client.ID_GROUP in " + acc.Get_ClientGorupssons(a.ClientGroup, true) + ")");
  // Lines of one bill are merged only when item, unit, attributes, price and the other listed
  // values agree. The same item sold at two prices in one bill therefore stays on two rows.
  if (a.GroupSn) {
    sql.Add("group by " + B + ".bill_id," + D + ".process_material_id,units.Ut_Id");
    AddMatColFieldsToSql(session, sql);
    sql.Add("," + D + ".Price");
    for (const char* f : {",MDiscount", ",MAdd", ",Mvat,RowVat", ",MPrice"}) sql.Add(f);
  }
  // Fill recognises a new bill by a change of id, so the lines of a bill must come together;
  // sorting by anything else first would split a bill into several bill rows and count its total
  // more than once.
  sql.Add("ORDER BY " + B + ".Bill_ID,bill_detail_id");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
