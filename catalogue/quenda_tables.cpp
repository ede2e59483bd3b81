// The suite's catalogue: construction, its key, the names of records and the session-part and
// login registration.
#include "catalogue/quenda_tables.h"

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "session/base/session_parts.h"
#include "session/base/user.h"

namespace quenda {
namespace detail_quenda_tables {

// The catalogue follows the options (20) and comes before the webhooks (40).
constexpr int kCatalogueLoginStep = 30;

void LoadCatalogue(Tu_session& session, bool AWithReset) {
  if (TQuendaTables* tables = session.QuendaTables()) tables->LoadQuendaTables(AWithReset);
}

void LoadCatalogueAtLogin(Tu_session& session, int) { session.LoadQuendaTables(false); }

}  // namespace detail_quenda_tables

TQuendaTables::TQuendaTables(Tu_session& ParentSession)
    : TMarluxDataBuliderTables(ParentSession.Connection(), "Acc", TermText(280)), session_(&ParentSession) {}

std::string TQuendaTables::SessionKey() const {
  const int branch = session_->Branch() ? session_->Branch()->br_id : 0;
  return std::to_string(session_->user().UserID) + "_" + std::to_string(branch) + "_" +
         std::to_string(session_->lang_id());
}

void TQuendaTables::LoadQuendaTables(bool AWithReset) {
  std::string key = SessionKey();
  if (AWithReset) ResetTables();
  CreateTables(key);
}

std::string TQuendaTables::GetSearchTagName(int32_t ATableId, int Value) {
  if (Value == 0) return "";
  TSearchTagRef* ref = GetSearchTagRefByUniqueID(ATableId);
  // A table without a name column has nothing to select.
  if (!ref || ref->SearchFrameParams().MainSearchField.empty()) return "";
  const auto& p = ref->SearchFrameParams();
  return DB()
      .RunSelect("select " + p.MainSearchField + " from " + p.SearchTable + " where " +
                 SqlFieldExpression(p.KeyField) + "=" + std::to_string(Value))
      .ToString();
}

void RegisterQuendaTablesSessionPart() {
  RegisterSessionPart<TQuendaTables>();
  Tu_session::SetCatalogueLoader(&detail_quenda_tables::LoadCatalogue);
  Tu_session::RegisterLoginStep(detail_quenda_tables::kCatalogueLoginStep, &detail_quenda_tables::LoadCatalogueAtLogin);
  TDc_AccFunctions::SetSearchIdNameReader([](Tu_session& session, int AId, int ASearchId) -> std::string {
    TQuendaTables* tables = session.QuendaTables();
    return tables ? tables->GetSearchTagName(ASearchId, AId) : "";
  });
}

}  // namespace quenda

