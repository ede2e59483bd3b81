#include "masterdata/custom_fields/search_tags_p.h"

#if __has_include("catalogue/quenda_tables.h")
#define QUENDA_HAVE_CATALOGUE 1
#include "catalogue/quenda_tables.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/session.h"
#endif

namespace quenda {

#ifdef QUENDA_HAVE_CATALOGUE
namespace {
const TMarluxDataBuliderTable::TSearchTagRef* Tag(Tu_session& session, int tag) {
  TQuendaTables* tables = session.QuendaTables();
  return tables == nullptr ? nullptr : tables->GetSearchTagRefByUniqueID(tag);
}
}  // namespace

bool SearchTagKnown(Tu_session& session, int tag) { return Tag(session, tag) != nullptr; }

int SearchTagNewId(Tu_session& session, int tag, int def) {
  const auto* ref = Tag(session, tag);
  return ref == nullptr ? def : ref->GetDefNewID(def);
}

void SearchTagCheckId(Tu_session& session, int tag, int id) {
  if (const auto* ref = Tag(session, tag)) ref->CheckIsAllowID(id);
}

std::optional<TCardFieldClauses> SearchTagReportClauses(Tu_session& session, int tag, const std::string& joinField,
                                                        const std::string& alias) {
  const auto* ref = Tag(session, tag);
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

std::string SearchIdName(Tu_session& session, int id, int tag) {
  TBc_AccFunctions* acc = session.AccFunctions();
  return acc == nullptr ? std::string() : acc->GetSearchIdName(id, tag);
}
#else
// Until the catalogue library is built no search tag is known.
bool SearchTagKnown(Tu_session&, int) { return false; }
int SearchTagNewId(Tu_session&, int, int def) { return def; }
void SearchTagCheckId(Tu_session&, int, int) {}
std::optional<TCardFieldClauses> SearchTagReportClauses(Tu_session&, int, const std::string&, const std::string&) {
  return std::nullopt;
}
int TableDefaultSearch(Tu_session&, const std::string&) { return 0; }
std::string SearchIdName(Tu_session&, int, int) { return {}; }
#endif

}  // namespace quenda
