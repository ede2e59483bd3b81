// Permission templates: a template's rights are kept as user rows under the negative template
// id (permission_details) and as one user_pertemplate row (privilege text, type, level and the
// row-level lists). Applying a template replaces what a user holds by a copy of it.
//
// What callers may rely on:
// - applytemplatetouser leaves the user untouched when the template does not exist.
// - updateuserTemplate re-applies only to users that follow the template and asked to be kept
//   up to date (autoupdate_template = 'Y').
#pragma once

namespace quenda {

class Tconnection;

void applytemplatetouser(Tconnection& conn, int user_id, int template_id);
void updateuserTemplate(Tconnection& conn, int template_id);

}  // namespace quenda
