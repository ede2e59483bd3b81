/*
 * Keeps one note type in memory and moves it between the object and its `paper_notetype` row. An
 * object starts cleared, which means new; loading fills it from a row, or clears it again when no
 * row matches. Saving runs the checks and the write in one names scope and lets pnt_id decide
 * between insert and update, so a failed save has to leave pnt_id as it was.
 */
#include "vouchers/paper_note_type.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "stock/writers/document_writers.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

using vouchers_detail::kPaperNoteRights;

}  // namespace

TDC_PaperNoteType::TDC_PaperNoteType(Tu_session& usersession) : FUsersession(usersession) { clear(); }

// The defaults let notes go both ways, so CheckData wants both a receiving and a paying account
// before a fresh type passes.
void TDC_PaperNoteType::clear() {
  Tu_session& s = FUsersession;
  // Made here like a bill's: every voucher clears a type, and asking the server costs a round trip.
  paper_notetype_uuid = vouchers_detail::Fn(s).GetNewUuid(false);
  pnt_id = 0;
  pnt_name.clear();
  pnt_ename.clear();
  Display_Name.clear();
  pnt_recacc = pnt_payacc = 0;
  pnt_menu.clear();
  pnt_emenu.clear();
  pnt_genbn = true;
  pnt_type = 2;
  pnt_comacc = pnt_acomacc = 0;
  pnt_defcurid = vouchers_detail::AccFn(s).GetBasicCurrencyId();
  pnt_bntypeid = pnt_defbankid = 0;
  pnt_autocollect = true;
  pnt_DefPerlevel = 0;
  // A dash rather than an empty text, because CheckData refuses an empty value with 3005.
  pnt_Optypes = "-";
  Pnt_specialBanklist.clear();
  Pnt_specialSourceBanklist.clear();
  Pnt_customfields.clear();
}

bool TDC_PaperNoteType::LoadPaperTypeData(int id) {
  Tu_session& s = FUsersession;
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select " + vouchers_detail::LangField(s, "pnt_name", "pnt_ename", "disp_name") +
               ",paper_notetype.* from paper_notetype where pnt_id=" + std::to_string(id) + " limit 1");
  q->Open();
  if (q->IsEmpty()) {
    // Without this a failed load would keep the former type's id, and a later save would update
    // that row; once cleared, the object saves as a new type.
    clear();
    return false;
  }
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
  paper_notetype_uuid = text("paper_notetype_uuid");
  pnt_id = num("pnt_id");
  pnt_name = text("pnt_name");
  pnt_ename = text("pnt_ename");
  Display_Name = text("disp_name");
  pnt_recacc = num("pnt_recacc");
  pnt_payacc = num("pnt_payacc");
  pnt_menu = text("pnt_menu");
  pnt_emenu = text("pnt_emenu");
  pnt_genbn = text("pnt_genbn") == "Y";
  pnt_type = num("pnt_type");
  pnt_comacc = num("pnt_comacc");
  pnt_acomacc = num("pnt_acomacc");
  pnt_defcurid = num("pnt_defcurid");
  pnt_bntypeid = num("pnt_bntypeid");
  pnt_defbankid = num("pnt_defbankid");
  pnt_autocollect = text("pnt_autocollect") == "Y";
  pnt_DefPerlevel = num("pnt_DefPerlevel");
  pnt_Optypes = text("pnt_Optypes");
  Pnt_specialBanklist = text("Pnt_specialBanklist");
  Pnt_specialSourceBanklist = text("Pnt_specialSourceBanklist");
  Pnt_customfields = text("pnt_customfields");
  return true;
}

bool TDC_PaperNoteType::CheckData() {
  Tu_session& s = FUsersession;
  if (vouchers_detail::Fn(s).CheckReadOnlymod(true)) return false;
  if (pnt_type < 0 || pnt_type > 2) throw vouchers_detail::MissingValue(s, 3001, 1289);
  // Type 0 needs pnt_recacc, type 1 needs pnt_payacc and type 2 needs both, since both direction
  // tests answer true for 2.
  if (IsRecivePaper() && pnt_recacc == 0) throw vouchers_detail::MissingValue(s, 3002, 1338);
  if (IsPayPaper() && pnt_payacc == 0) throw vouchers_detail::MissingValue(s, 3003, 1338);
  if (vouchers_detail::TrimText(pnt_name).empty()) throw vouchers_detail::MissingValue(s, 3004, 1535);
  if (pnt_Optypes.empty()) throw vouchers_detail::MissingValue(s, 3005, 2591);
  // The type's own row is left out, so an edit may keep its name; a new type has id 0 and is
  // compared with the whole table. The default -1 means that no row has the name.
  const Variant same = s.Connection().RunSelect("select pnt_id from paper_notetype where pnt_name=" +
                                                    SqlQuotedStr(pnt_name) + " and pnt_id<> " + std::to_string(pnt_id),
                                                Variant(-1));
  if (same.ToInt64(-1) != -1) throw EAccountException(Term(s, 2899), 3006);
  return true;
}

bool TDC_PaperNoteType::SaveData(bool CheckDataVaildation) {
  Tu_session& s = FUsersession;
  // The name check sees every type saved before this one.
  TNamesScope scope(s.Connection(), "paper_notetype");
  if (CheckDataVaildation && !CheckData()) return false;
  TPaperNoteType row;
  row.pnt_name = pnt_name;
  row.pnt_ename = pnt_ename;
  row.pnt_recacc = pnt_recacc;
  row.pnt_payacc = pnt_payacc;
  row.pnt_menu = pnt_menu;
  row.pnt_emenu = pnt_emenu;
  row.pnt_genbn = vouchers_detail::YN(pnt_genbn);
  row.pnt_type = pnt_type;
  row.pnt_comacc = pnt_comacc;
  row.pnt_acomacc = pnt_acomacc;
  row.pnt_defcurid = pnt_defcurid;
  row.pnt_bntypeid = pnt_bntypeid;
  row.pnt_defbankid = pnt_defbankid;
  row.pnt_autocollect = vouchers_detail::YN(pnt_autocollect);
  row.pnt_DefPerlevel = pnt_DefPerlevel;
  row.pnt_Optypes = pnt_Optypes;
  row.Pnt_specialBanklist = Pnt_specialBanklist;
  row.Pnt_specialSourceBanklist = Pnt_specialSourceBanklist;
  row.pnt_customfields = Pnt_customfields;
  // Read before the writer's answer replaces pnt_id; afterwards a new type would look like an
  // edited one and no right would be added for it.
  const bool inserting = pnt_id == 0;
  // The type and the user's right on it are one document: a refused right leaves no type.
  const int old_id = pnt_id;
  try {
    pnt_id = static_cast<int>(insup_paper_notetype(s, inserting ? 1 : 2, pnt_id, row, paper_notetype_uuid));
    if (inserting) AddIdToPermission_details(s.user(), kPaperNoteRights, pnt_id);
    scope.Commit();
  } catch (...) {
    // An insert that failed goes back to id 0, so that trying again inserts once more instead of
    // updating a row that was never kept.
    pnt_id = old_id;
    throw;
  }
  return true;
}

// The object is already cleared when this raises, so a caller that catches the error holds a new
// type, not the one loaded before.
void TBC_PaperNoteType::LoadPaperType(int id) {
  if (!LoadPaperTypeData(id)) throw EAccountException(Term(FUsersession, 3807), 3000);
}

}  // namespace quenda
