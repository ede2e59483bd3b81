#include "helpers/functions/user_templates.h"

#include <string>

#include "common/variant.h"
#include "core/db/connection.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

std::string Num(int v) { return std::to_string(v); }

}  // namespace

void applytemplatetouser(Tconnection& conn, int user_id, int template_id) {
  const Variant found =
      conn.RunSelect("select template_ID from user_pertemplate where template_ID=" + Num(template_id), Variant());
  if (found.IsNull()) return;
  conn.RunCommand("delete from permission_details where user_id=" + Num(user_id));
  conn.RunCommand(
      "insert into permission_details (user_id,bill_type_id,permission,per_type,per_type_det) select " +
      Num(user_id) + ",bill_type_id,permission,per_type,per_type_det from permission_details where user_id=" +
      Num(-template_id));
  std::string set = "u.Permision=t.Permision";
  for (const char* column : {"User_Type", "per_level", "Perm_BranchCard", "Perm_AccCard", "Perm_CcCard",
                             "Perm_ClassCard", "Perm_StorCard"})
    // Older template tables lack the type and level; what the template lacks stays as it was.
    if (conn.CheckColumnIfExists(column, "user_pertemplate"))
      set += std::string(",u.") + column + "=t." + column;
  conn.RunCommand("update user_permissions u inner join user_pertemplate t on (t.template_ID=" + Num(template_id) +
                  ") set " + set + " where u.User_Permissions_ID=" + Num(user_id));
}

void updateuserTemplate(Tconnection& conn, int template_id) {
  const std::string users =
      conn.RunSelect("select group_concat(User_Permissions_ID) from user_permissions where user_tempid=" +
                         Num(template_id) + " and autoupdate_template='Y'",
                     Variant())
          .ToString();
  for (int user_id : ParseIdList(users)) applytemplatetouser(conn, user_id, template_id);
}

}  // namespace quenda
