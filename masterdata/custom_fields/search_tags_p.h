// What the custom fields need of the table catalogue's search tags (type-8 fields reference
// records of another card through one), in plain values. A session without a catalogue knows
// no search tag.
#pragma once

#include <optional>
#include <string>

namespace quenda {

class Tu_session;

struct TCardFieldClauses {
  std::string SelectClause, JoinClause;
};

bool SearchTagKnown(Tu_session& session, int tag);
// The id the search tag proposes for a new value; `def` when the tag is unknown.
int SearchTagNewId(Tu_session& session, int tag, int def);
// Raises the catalogue's EAccountException when the id may not be used; nothing for unknown tags.
void SearchTagCheckId(Tu_session& session, int tag, int id);
std::optional<TCardFieldClauses> SearchTagReportClauses(Tu_session& session, int tag, const std::string& joinField,
                                                        const std::string& alias);
// The default search of the catalogue table of that name; 0 when none or unknown.
int TableDefaultSearch(Tu_session& session, const std::string& table);
// The name of the record with that id for the search tag.
std::string SearchIdName(Tu_session& session, int id, int tag);

}  // namespace quenda
