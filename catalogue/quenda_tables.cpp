// The suite's catalogue: construction, the names of records and the session-part registration.
#include "catalogue/quenda_tables.h"

#include "agent/common/sql_text.h"
#include "agent/common/variant.h"
#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/session.h"
#include "session/base/session_parts.h"

namespace quenda {

TQuendaTables::TQuendaTables(Tu_session& ParentSession)
    : TMarluxDataBuliderTables(ParentSession.Connection(), "Acc", TermText(280)), session_(&ParentSession) {
  std::string guid;
  CreateTables(guid);
}

std::string TQuendaTables::NameColumnSql(const std::string& ArabicColumn, const std::string& LatinColumn) const {
  const TBC_Languages* lang = session_->Languages();
  if (!lang) return ArabicColumn;
  return lang->GetLangFieldName(ArabicColumn, LatinColumn, "", false, false);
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
  TDc_AccFunctions::SetSearchIdNameReader([](Tu_session& session, int AId, int ASearchId) -> std::string {
    TQuendaTables* tables = session.QuendaTables();
    return tables ? tables->GetSearchTagName(ASearchId, AId) : "";
  });
}

}  // namespace quenda
