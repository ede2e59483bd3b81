/*
 * Turns a client card and a bill's payments into report input. Both client forms go through
 * WriteClientInfo, which reads the row, builds one entry list and hands it to a small local
 * writer, so variables and text lines carry the same entries in the same order. Custom fields
 * follow the fixed entries and the balance comes after them. Payments take a separate path:
 * AddBillPaymentsToReport may add a cash row on a copy, then AddPaymentsTableToReport lays out the
 * rows.
 */
#include "pos/kitchen/print_variables.h"

#include <memory>

#include "common/variant.h"
#include "bills/model/bill_payments.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/rep_variables.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "masterdata/card/card_text.h"
#include "masterdata/custom_fields/custom_field_rep_variables.h"
#include "session/base/options.h"
#include "session/base/option_views.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_print_variables {

constexpr int kClientCard = 1;

// One entry of the client block; a Variant holds its value (number or text).
struct ClientEntry {
  std::string name;
  int term;
  Variant value;
};

// The client's row with its name, account and agent in the session language.
std::unique_ptr<TQuery> OpenClientRow(Tu_session& s, const TClientInfoArgs& a) {
  auto q = std::make_unique<TQuery>(&s.Connection());
  SqlLines& sql = q->SQL();
  sql.Add("select");
  sql.Add(" client.* ");
  // The last argument true makes the item bring its own leading comma, needed because it follows
  // client.* directly; the name comes back as Client_Name2, which ClientEntries reads.
  sql.Add(LangNameItem(s, "Client_Name", "Client_EName", "Client_Name2", true));
  sql.Add(",Acc_Code  ");
  sql.Add(LangNameItem(s, "Acc_Name", "Acc_ename", "Acc_Name", true));
  // Without a client account the column is still selected, as empty text, since ClientEntries
  // reads client_acc_type from any row it gets.
  sql.Add(a.ClientAccId != 0 ? ",client_acc_type  " : ",'' as client_acc_type  ");
  sql.Add(LangNameItem(s, "del_Name", "del_EName", "del_Name", true));
  sql.Add(" FROM ");
  sql.Add("   client ");
  // An inner join, so an account that does not belong to this client gives no row and
  // WriteClientInfo then adds nothing at all.
  if (a.ClientAccId != 0)
    sql.Add("   inner join client_accs on (client_accs.client_id=client.client_id) and client_accid=" +
            std::to_string(a.ClientAccId));
  sql.Add("   left outer join acc_account on  client.Client_Acc_ID=acc_account.Acc_Id");
  sql.Add("   left outer join delegate on  client.salesman_id=delegate.del_id");
  sql.Add("where client.client_id=" + std::to_string(a.ClientId));
  q->Open();
  return q;
}

// The entries before the custom fields; `row` null: empty values (no client, or design).
std::vector<ClientEntry> ClientEntries(Tu_session& s, const TClientInfoArgs& a, const TQuery* row) {
  auto text = [&](const char* field) -> Variant {
    return Variant(row ? row->FieldByName(field).AsString() : std::string());
  };
  // The line form writes the entries in this order. The number is the id the caller gave, even
  // without a row; a.Name is used only when there is no row, otherwise the stored name wins.
  std::vector<ClientEntry> e = {
      {"ClientInfo_Num", 537, Variant(static_cast<int64_t>(a.ClientId))},
      {"ClientInfo_Barcode", 545, text("ClientBarcode")},
      {"ClientInfo_Name", 220, row ? text("Client_Name2") : Variant(a.Name)},
      {"ClientInfo_Title", 612, text("ClientTitle")},
      {"ClientInfo_Suffix", 611, text("Clientfollowup")},
      {"ClientInfo_FirstName", 629, text("Client_F_Name")},
      {"ClientInfo_Tel1", 619, text("Client_TEL")},
      {"ClientInfo_Tel2", 620, text("Client_tel2")},
      {"ClientInfo_Mob", 536, text("Client_Mobile")},
      {"ClientInfo_Fax", 621, text("Client_fax")},
      {"ClientInfo_WebSite", 622, text("Client_website")},
      {"ClientInfo_Email", 623, text("Client_email")},
      {"ClientInfo_Region", 625, text("Client_region")},
      {"ClientInfo_Street", 627, text("Client_street")},
      {"ClientInfo_ZipCode", 9406, text("client_zipcode")},
      {"ClientInfo_City", 628, text("Client_city")},
      {"ClientInfo_Country", 626, text("Client_country")},
      {"ClientInfo_Address", 624, text("Client_Address")},
      {"ClientInfo_DealingSys", 607, text("client_acc_type")},
      {"ClientInfo_AccCode", 66, text("Acc_Code")},
      {"ClientInfo_AccName", 67, text("Acc_Name")},
      {"ClientInfo_Agent", 190, text("del_Name")},
  };
  if (s.Options().EnableVat) e.push_back({"ClientInfo_TaxId", 1227, text("client_taxid")});
  return e;
}

// No account, or a session without account functions, gives 0 rather than an error, so the balance
// entry is still written.
double ClientBalance(Tu_session& s, const TClientInfoArgs& a, int acc_id) {
  if (acc_id == 0 || !s.AccFunctions()) return 0;
  TeacherBookParams p;
  p.Acc_ID = acc_id;
  // The early start date makes this a balance over the whole ledger up to ToDate, not over a
  // period.
  p.DFrom = TDateTime::FromDate(1899, 12, 31);
  p.DTo = a.ToDate;
  p.Pr_Id = a.CurId;
  p.Pr_equal = a.CurEqual;
  p.Bid = a.BillId;
  p.fact = a.BillId != 0 ? 3 : 0;
  p.Client_AccId = a.ClientAccId;
  p.GetSpecificCur = s.Options().SeperateAccsbyCur;
  p.GetSubBranshers = true;
  p.AddBranchConditions = true;
  p.AuditBnStat = -1;
  p.GetPostedBn = true;
  p.CheckPermissions = true;
  return s.AccFunctions()->Teacher_BookF(p);
}

// Reads the client (when there is one to read) and hands the entries, the custom fields and
// the balance to the writer; false when the client has no row.
template <class Writer>
bool WriteClientInfo(Tu_session& s, const TClientInfoArgs& a, Writer&& w) {
  // Stays null for OnlyName or client id 0, which is how the steps below tell an empty block from
  // a read one.
  std::unique_ptr<TQuery> row;
  if (!a.OnlyName && a.ClientId != 0) {
    row = OpenClientRow(s, a);
    // Leaves before the first Entry, so the writers have not opened a group or written a title
    // yet.
    if (row->Eof()) return false;
  }
  for (const ClientEntry& e : ClientEntries(s, a, row.get())) w.Entry(e);
  // Without a client (or while a layout is designed) the fields are still there, empty.
  if (row) w.CustomFields(a.ClientId, false);
  else w.CustomFields(0, true);
  if (a.ShowBalance) {
    const int acc = row ? static_cast<int>(row->FieldByName("Client_Acc_ID").AsInteger()) : 0;
    w.Balance(ClientBalance(s, a, acc));
  }
  return true;
}

}  // namespace detail_print_variables

namespace dpv = detail_print_variables;

void AddClientInfoToReport(Tu_session& Session, const TClientInfoArgs& a, TMarluxRepVariables& Variables) {
  struct Writer {
    Tu_session& s;
    TMarluxRepVariables& v;
    bool opened = false;
    void Open() {
      // Opened by the first entry and not up front, so a client without a row leaves no empty
      // group behind.
      if (!opened) v.AddParentVar("ClientInfo", TermText(122));
      opened = true;
    }
    void Entry(const dpv::ClientEntry& e) {
      Open();
      v.AddVar(e.name, TermText(e.term), e.value, e.name == "ClientInfo_Name" ? dsAutoReportTitle : dsNone);
    }
    void CustomFields(int id, bool empty) { AddCustomFieldsToRepVariables(s, v, dpv::kClientCard, id, empty); }
    void Balance(double b) { v.AddVar("ClientInfo_balance", TermText(2398), Variant(b)); }
  } w{Session, Variables};
  // Must leave here when nothing was written: otherwise the attachments would land in the caller's
  // group and the last UpParent would close it.
  if (!dpv::WriteClientInfo(Session, a, w)) return;
  Variables.AddParentVar("ClientInfo_Attachments", TermText(108));
  // Names count from 1 but picture references from 0: ClientInfo_Attatch4 holds
  // Pic_ClientAttach-3.
  for (int i = 1; i <= 4; ++i)
    Variables.AddVar("ClientInfo_Attatch" + std::to_string(i), TermText(108) + std::to_string(i),
                     Variant("Pic_ClientAttach-" + std::to_string(i - 1)));
  Variables.UpParent();
  // With CloseParent false the ClientInfo group stays open: the caller can add to it and must call
  // UpParent itself.
  if (a.CloseParent) Variables.UpParent();
}

void AddClientInfoToReport(Tu_session& Session, const TClientInfoArgs& a, std::vector<std::string>& Lines) {
  struct Writer {
    Tu_session& s;
    std::vector<std::string>& l;
    bool opened = false;
    void Entry(const dpv::ClientEntry& e) {
      if (!opened) l.push_back("||" + TermText(122));
      opened = true;
      l.push_back(TermText(e.term) + "|" + e.value.ToString());
    }
    void CustomFields(int id, bool empty) { AddCustomFieldsToRepVariables(s, l, dpv::kClientCard, id, empty); }
    void Balance(double b) {
      l.push_back(TermText(2398) + "|" +
                  Format_price_thousand(NumberOptionsOf(s.Options()), ftNormal, b));
    }
  } w{Session, Lines};
  dpv::WriteClientInfo(Session, a, w);
}

void AddBillPaymentsToReport(Tu_session& Session, const TBillPayments& Payments, bool AddCashWhenEmpty,
                             bool AlwaysAddTable, TReportTables& Tables, const std::string& CurCode,
                             double BillCurEqual, int BillCurId, double PaymentVal) {
  // Without AddCashWhenEmpty an empty list goes through as it is, and AlwaysAddTable alone decides
  // whether a table appears.
  if (Payments.Count() > 0 || !AddCashWhenEmpty) {
    AddPaymentsTableToReport(Session, Payments, Tables, AlwaysAddTable);
    return;
  }
  // The cash row goes into a copy, because the caller's payments must not gain one by being
  // printed.
  TBillPayments copy(Session, nullptr);
  copy.Assgin(Payments);
  copy.AddPaymentToPt(BillCurId, BillCurEqual, CurCode, PaymentVal);
  AddPaymentsTableToReport(Session, copy, Tables, AlwaysAddTable);
}

void AddPaymentsTableToReport(Tu_session& Session, const TBillPayments& Payments, TReportTables& Tables,
                              bool AlwaysAddTable) {
  if (!AlwaysAddTable && Payments.Count() == 0) return;
  const NumberOptions no = NumberOptionsOf(Session.Options());
  const DateOptions dop = DateOptionsOf(Session.Options());
  auto amount = [&](double v) { return Format_price_thousand(no, ftNormal, v); };
  TReportTable t;
  t.TableCaption = TermText(492);
  // A table forced by AlwaysAddTable without payments has a caption and no rows, not even this
  // blank first one.
  if (Payments.Count() > 0) t.TableArray.push_back({"", ""});
  for (int i = 0; i < Payments.Count(); ++i) {
    const TPaymentType& p = Payments[i];
    t.TableArray.push_back({TermText(177), p.pay_typename(), TermText(529), amount(p.PayVal()), TermText(135),
                            p.CurCode() + "@" + amount(p.CurEqual())});
    // Only pay type 1 with a card number gets a second row: a Visa payment with number 4111 takes
    // two rows, a cash payment one.
    if (p.pay_type() != 1 || p.CardSn().empty()) continue;
    // Six cells like the payment row above; a missing holder or expiry leaves its caption and
    // value cells empty, so the others keep their places.
    std::vector<std::string> card(6);
    card[0] = TermText(2140);
    card[1] = p.CardSn();
    if (!p.CardHolder().empty()) card[2] = TermText(1637), card[3] = p.CardHolder();
    if (p.CardExp().Value() != 0) card[4] = TermText(2141), card[5] = Date2Str(dop, p.CardExp());
    t.TableArray.push_back(std::move(card));
  }
  Tables.push_back(std::move(t));
}

}  // namespace quenda
