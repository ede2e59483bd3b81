// The paper note as the rest of the system uses it: a load that fails with a business error,
// the one-call issue of a paid note for a document, and the note's print variables.
#include <tuple>

#include "core/db/connection.h"
#include "core/json/rep_variables.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "vouchers/paper_note.h"
#include "vouchers/session_access_p.h"

namespace quenda {

using vouchers_detail::Term;

// Serves callers that work with paper notes from outside: a load that throws instead of returning
// false, a single call that fills and saves a note for a document, and the values for printing.
// PrintVariables builds the one list of names, captions and values, and both AddPrintPaperInfo
// overloads only lay it out, so an entry added there reaches both outputs. AddVoucher uses the
// caller's number or draws its own, and in the second case keeps the drawing function set for the
// length of that save.
void TBC_PaperNote::LoadPaper(int id) {
  if (!LoadPaperData(id)) throw EAccountException(Term(Session(), 4420), 2000);
}

bool TBC_PaperNote::AddVoucher(int AVoucherTypeId, double AValue, int AccId, int ABranchId, int ACurId,
                               double ACurEqaul, int AOrgin, int AOrginid, int AClientId,
                               const std::string& APaper_Numer, int ccid) {
  Tu_session& s = Session();
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  pn_uid = s.user().UserID;
  SetPaperTypeId(AVoucherTypeId);
  pn_value = AValue;
  // An account id of 0 means the caller names none, and the client's own account is used.
  pn_fto_accid = AccId != 0 ? AccId : acc.GetClientAccid(AClientId);
  // The server time is read once, so the release date, the maturity date and the date inside a
  // drawn number all start from one moment. A note issued on 10 March 2026 matures on 10 March
  // 2027.
  const TDateTime now = s.Connection().NowServer();
  pn_releasedate = ShiftedDateOf(s.Options().HoursShift, now);
  pn_MaturityDate = now.AddMonths(12);
  pn_curid = ACurId;
  pn_curequal = ACurEqaul;
  pn_orgin = AOrgin;
  pn_orginid = AOrginid;
  pn_fto_ccid = pn_ccid = ccid;
  pn_InOut = 1;
  pn_brid = ABranchId;
  pn_ClientId = AClientId;
  pn_Client_accid = acc.GetClientManipulateId(AClientId, 0);
  // A number given by the caller is saved as it is, and no drawing function is set for that save.
  if (!APaper_Numer.empty()) {
    pn_number = APaper_Numer;
    return SaveData(true, 0, nullptr, true, true, nullptr, true, false, false, true);
  }
  // The last part is the next note id; stations issuing notes at once must not share it.
  const std::string head = std::to_string(pn_uid) + "-" + FormatDateTime("yymmdd", now) +
                           std::to_string(AVoucherTypeId) + "-" + std::to_string(ABranchId) + "-";
  // User 7, type 3 and branch 2 on 10 March 2026, with 41 as the highest note id, give
  // 7-2603103-2-42; date and type stand together without a dash. An empty table gives 1 as the
  // last part. The head is fixed once, while the id is read afresh at each call.
  FDrawNumber = [&s, head] {
    return head + std::to_string(
                      s.Connection().RunSelect("select ifnull(max(pn_id),0)+1 from paper_note", Variant(1)).ToInt64(1));
  };
  // Clears FDrawNumber on return and on an exception alike. The function refers to this call's
  // session and carries this note's head, so it must not stay for a later save of the same object.
  struct Drawn {
    std::function<std::string()>& draw;
    ~Drawn() { draw = nullptr; }
  } drawn{FDrawNumber};
  pn_number = FDrawNumber();
  return SaveData(true, 0, nullptr, true, true, nullptr, true, false, false, true);
}

std::vector<std::pair<std::string, std::string>> TBC_PaperNote::PrintVariables(std::vector<std::string>* names) const {
  Tu_session& s = Session();
  const DateOptions dates = DateOptionsOf(s.Options());
  const NumberOptions numbers = NumberOptionsOf(s.Options());
  TBc_StorFunctions& stock = vouchers_detail::StorFn(s);
  // Only fills the argument GetBankName asks for; its value does not reach the output.
  int bank_acc = 0;
  const std::vector<std::tuple<const char*, int, std::string>> vars = {
      {"PaperNoteInfo_tid", 4375, std::to_string(pn_tid)},
      {"PaperNoteInfo_dispname", 251, PaperNoteType->Display_Name},
      {"PaperNoteInfo_pnnumber", 2593, pn_number},
      {"PaperNoteInfo_entnumber", 2595, pnt_enternalnum},
      {"PaperNoteInfo_Releasedate", 2564, Date2Str(dates, pn_releasedate)},
      {"PaperNoteInfo_Matdate", 7547, Date2Str(dates, pn_MaturityDate)},
      {"PaperNoteInfo_Bankename", 2482, stock.GetBankName(pnt_bankid, bank_acc)},
      {"PaperNoteInfo_SourceBanke", 2566, stock.GetBankName(pnt_exporterbankid, bank_acc)},
      {"PaperNoteInfo_Payee", 2565, pn_payee},
      {"PaperNoteInfo_Note", 105, pn_note},
      {"PaperNoteInfo_PnValue", 529, Format_price_thousand(numbers, ftNormal, pn_value)},
      {"PaperNoteInfo_RestVal", 4381, Format_price_thousand(numbers, ftNormal, pn_remainVal)},
      {"PaperNoteInfo_Drawer", 2596, pn_drawer},
      {"PaperNoteInfo_Drawee", 2597, pn_drawee}};
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, caption, value] : vars) {
    // Names are appended in the order of the result, so entry i of both belongs together. The
    // caller must pass an empty vector, or the indexes shift.
    if (names != nullptr) names->push_back(name);
    out.emplace_back(Term(s, caption), value);
  }
  return out;
}

void TBC_PaperNote::AddPrintPaperInfo(TMarluxRepVariables& str) const {
  std::vector<std::string> names;
  const auto vars = PrintVariables(&names);
  str.AddParentVar("PaperNoteInfo", Term(Session(), 4374));
  for (size_t i = 0; i < vars.size(); ++i)
    str.AddVar(names[i], vars[i].first, Variant(vars[i].second), dsNone, 0, taRightJustify, false, 0, 0,
               str.CurrentParent());
  // Leaves the group opened by AddParentVar, so variables added afterwards do not land under the
  // paper note.
  str.UpParent();
}

// Plain text layout: a group title starts with two bars, and each entry is caption, bar, value, so
// caption Payee with value Ali gives Payee|Ali.
void TBC_PaperNote::AddPrintPaperInfo(std::vector<std::string>& str) const {
  str.push_back("||" + Term(Session(), 4374));
  for (const auto& [caption, value] : PrintVariables(nullptr)) str.push_back(caption + "|" + value);
}

}  // namespace quenda
