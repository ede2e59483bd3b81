/*
 * Fills the report list from the session's menu, building the menu first if it is still empty.
 * Without a menu the list stays as it was.
 */
#include "reports/framework/report_list.h"

#include <boost/json.hpp>

#include "masterdata/card/card_json.h"
#include "session/base/session.h"
#include "admin/menus/menu.h"

namespace quenda {

boost::json::object TDC_Reports::ToJson(const TQuendaRtti* ctx, unsigned Visibility) const {
  // The qualification is needed: a bare ToJson would find this member and not the free function.
  return quenda::ToJson(*this, ctx, Visibility);
}

void TBC_Reports::GetList(TResultType ResType) {
  TBC_MenuItems* menu = Fusession->Menu();
  if (!menu) return;
  // ResType only chooses the menu type here; each report made below gets RTAll.
  const TMenuTypes types = ResType == TResultType::RTTotal ? TMenuTypes{TMenuType::mtRTD} : TMenuTypes{TMenuType::mtReport};
  if (menu->Count() == 0) menu->BuildMenus(TMenuTypes{}, true, true, false, false, false, true, true, 0);
  std::vector<TDC_Menu*> items;
  menu->GetMenuList(types, items);
  for (TDC_Menu* item : items) {
    if (!item->MenuTypes.Has(TMenuType::mtShowOnWeb)) continue;
    auto report = std::make_unique<TBC_Report>(*Fusession, item->FormId, true, SearchControlsLevel, ColsLevel,
                                               item->IntParam);
    report->Repcaption = item->Caption;
    report->ResType = TResultType::RTAll;
    Reportlist.push_back(std::move(report));
  }
}

}  // namespace quenda
