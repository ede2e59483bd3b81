#include "admin/users/rights_growth.h"

#include <string>

#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/user_writers.h"

namespace quenda {
namespace {

TemplateUpdater& Updater() {
  static TemplateUpdater updater = nullptr;
  return updater;
}

void Reapply(Tu_session& s, int template_id) {
  if (Updater()) Updater()(s, template_id);
}

struct Card {
  int type;
  const char* list;
  const char* table;
  const char* id;
  const char* parent;
};
constexpr Card kCards[] = {{1, "Perm_BranchCard", "comp_branchs", "br_id", "br_fatherid"},
                           {2, "Perm_AccCard", "acc_account", "Acc_Id", "Acc_FatherAcc"},
                           {3, "Perm_CcCard", "acc_costcenter", "CC_Id", "cc_Fatherid"},
                           {4, "Perm_ClassCard", "material_class", "Material_Class_ID", "Material_Class_Father"},
                           {5, "Perm_StorCard", "storage", "Storage_ID", "Storage_father_ID"}};

bool FollowsTemplate(const TDC_user& u) { return u.autoupdate_template && u.UserTemplateId != 0; }

}  // namespace

void SetTemplateUpdater(TemplateUpdater updater) { Updater() = updater; }

void AddIdToPermission_details(TDC_user& u, int Aper_type, int Aper_type_det) {
  Tu_session& s = u.Session();
  s.Connection().RunCommand("delete from permission_details where per_type=" + std::to_string(Aper_type) +
                            " and per_type_det=" + std::to_string(Aper_type_det));
  const std::string all(100, '1');
  if (FollowsTemplate(u)) {
    insert_permission_details(s, -u.UserTemplateId, all, Aper_type, Aper_type_det);
    Reapply(s, u.UserTemplateId);
  } else {
    insert_permission_details(s, u.UserID, all, Aper_type, Aper_type_det);
  }
  u.SetUserInfo(u.UserID);
}

void AddIdToAdvancedPrivilage(TDC_user& u, int CardType, int Id, int FatherId) {
  Tu_session& s = u.Session();
  if (!s.user().ThereAdvancedPerms) return;
  const Card* card = nullptr;
  for (const auto& c : kCards)
    if (c.type == CardType) card = &c;
  if (!card) return;
  const std::string C = card->list, I = card->id, id = std::to_string(Id), father = std::to_string(FatherId);
  const std::string E = FatherId > 0 ? "   and (IFNULL((select " + I + " from " + card->table + " where " + card->parent +
                                           "=" + father + " and (" + I + "!=" + id + ") and Find_in_set(" + I + " ," +
                                           C + ")=0 limit 1 ),0)=0)"
                                     : "";
  Tconnection& c = s.Connection();
  if (FollowsTemplate(u)) {
    const std::string list =
        c.RunSelect("select group_concat(template_ID) from user_pertemplate  where (" + C + "!='') " +
                        " and ( ((Find_in_set(" + father + "," + C + ")>0) " + E + ")" + " or (template_ID=" +
                        std::to_string(u.UserTemplateId) + "))" + " and (Find_in_set(" + id + "," + C + ")=0)",
                    std::string())
            .ToString();
    if (!list.empty()) {
      IntArray templates;
      CommaTextToIntArray(list, templates);
      c.RunCommand("update user_pertemplate set  " + C + "=concat(" + C + ",','," + id + ")" +
                   " where template_ID in (" + IntsToCommaText(templates) + ") ");
      for (int t : templates) Reapply(s, t);
    }
  } else {
    c.RunCommand("update user_permissions set  " + C + "=concat(" + C + ",','," + id + ")" + " where (" + C +
                 "!='') " + " and ( ((Find_in_set(" + father + "," + C + ")>0)" + E + ")" +
                 " or (User_Permissions_ID=" + std::to_string(u.UserID) + "))" + " and (Find_in_set(" + id + "," + C +
                 ")=0)");
  }
  u.SetUserInfo(u.UserID);
}

}  // namespace quenda
