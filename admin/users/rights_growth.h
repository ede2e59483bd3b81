// Rights on records that are created: the creating user gets every operation on a new
// document type, and a new account or cost centre enters the row-level lists of the users
// (or templates) that already see its parent and all its siblings.
//
// What callers may rely on:
// - AddIdToPermission_details removes every user's row for the type and writes one full row
//   for the acting user (or, when he follows a template that updates him, for the template,
//   stored under the negative template id, and re-applies it); then reloads the user.
// - AddIdToAdvancedPrivilage does nothing while no user of the company has a row-level list;
//   unrestricted users stay unrestricted; the acting user, when restricted, always receives
//   the new id. Card types: 2 accounts, 3 cost centres (1 branches, 4 item classes, 5 stores).
#pragma once

namespace quenda {

class TDC_user;
class Tu_session;

void AddIdToPermission_details(TDC_user& user, int Aper_type, int Aper_type_det);
void AddIdToAdvancedPrivilage(TDC_user& user, int CardType, int Id, int FatherId);

// Re-applies a template to the users that follow it (general helpers); none: skipped.
using TemplateUpdater = void (*)(Tu_session& session, int template_id);
void SetTemplateUpdater(TemplateUpdater updater);

}  // namespace quenda
