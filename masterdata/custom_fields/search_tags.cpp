/*
 * Answers questions about search tags from the session's table catalogue, in plain values that
 * keep catalogue types away from the callers. The tag functions look the tag up afresh through
 * Tag, which gives null both for a missing catalogue and for an unknown tag, and each turns that
 * null into its own neutral answer.
 */
#include "masterdata/custom_fields/search_tags_p.h"

#include "catalogue/quenda_tables.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/session.h"

namespace quenda {

namespace {
TMarluxDataBuliderTable::TSearchTagRef* Tag(Tu_session& session, int tag) {
  TQuendaTables* tables = session.QuendaTables();
  return tables == nullptr ? nullptr : tables->GetSearchTagRefByUniqueID(tag);
}
}  // namespace

bool SearchTagKnown(Tu_session& session, int tag) { return Tag(session, tag) != nullptr; }

int SearchTagNewId(Tu_session& session, int tag, int def) {
  auto* ref = Tag(session, tag);
  return ref == nullptr ? def : ref->GetDefNewID(def);
}

void SearchTagCheckId(Tu_session& session, int tag, int id) {
  if (auto* ref = Tag(session, tag)) ref->CheckIsAllowID(id);
}

std::optional<TCardFieldClauses> SearchTagReportClauses(Tu_session& session, int tag, const std::string& joinField,
                                                        const std::string& alias) {
  auto* ref = Tag(session, tag);
  if (ref == nullptr) return std::nullopt;
  const auto c = ref->GetReportSQLClauses(joinField, alias);
  return TCardFieldClauses{c.SelectClause, c.JoinClause};
}

int TableDefaultSearch(Tu_session& session, const std::string& table) {
  TQuendaTables* tables = session.QuendaTables();
  if (tables == nullptr) return 0;
  const auto* t = tables->GetTableByName(table);
  return t == nullptr ? 0 : t->DefSearchUniqueID();
}

// Goes to the session's account functions, not through Tag, so a tag the catalogue does not know
// is still passed on. Without account functions the name is empty.
std::string SearchIdName(Tu_session& session, int id, int tag) {
  TBc_AccFunctions* acc = session.AccFunctions();
  return acc == nullptr ? std::string() : acc->GetSearchIdName(id, tag);
}

}  // namespace quenda
