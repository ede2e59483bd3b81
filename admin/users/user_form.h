// The user editor's form: the description of its controls as parameter-form JSON, with the
// trees of branches, accounts, cost centres, stores, item classes and privileges filled from
// the company database.
//
// What callers may rely on:
// - GetCardPrivilegeQry leaves the query closed with empty SQL and answers false for a card id
//   without a tree (477 branches only while the company shows branches; 20, 22, 1, 3 always).
// - The row conditions of the acting user on those trees come from a registered writer (the
//   general helpers); without one the trees are not narrowed.
// - GetControls builds a fresh editor user (catalogues, no user loaded) and answers the form
//   without control values.
#pragma once

#include <string>

namespace quenda {

class TQuery;
class Tu_session;

bool GetCardPrivilegeQry(Tu_session& session, int ACardID, TQuery& Aqry);
std::string GetControls(Tu_session& Asession);

// Adds the session user's row conditions for a card id to the query's SQL lines.
using CardConditionsWriter = void (*)(Tu_session& session, int card_id, TQuery& query);
void SetCardConditionsWriter(CardConditionsWriter writer);

}  // namespace quenda
