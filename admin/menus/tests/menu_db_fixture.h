// A session on a scratch company database and build inputs that state the session facts
// directly: an administrator, no hidden options, captions "&T<term>" so accelerator handling
// shows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "session/base/tests/session_fixture.h"
#include "admin/menus/menu.h"
#include "admin/menus/menu_build.h"
#include "admin/menus/menu_session.h"

namespace quenda::test {

class MenuDbTest : public SessionDbTest {
 protected:
  void SetUp() override {
    RegisterMenuSessionPart();
    session = NewSuiteSession();
    Sql("delete from custom_menu; delete from bill_type; delete from tools_external; delete from User_options;");
    inputs.Connection = &session->Connection();
    inputs.IsAdmin = true;
    inputs.UserID = 1;
    inputs.TranslateLang = [](int term) { return "&T" + std::to_string(term); };
  }
  void Sql(const std::string& text) { session->Connection().execute_script(text); }
  TBC_MenuItems& Menu() { return *session->Menu(); }
  void Build(TMenuBuildOptions o = {}) { Menu().BuildMenus(o, inputs); }
  std::vector<std::string> NamesUnder(const std::string& name) {
    std::vector<std::string> names;
    const TDC_Menu* m = Menu().ItemByName(name);
    if (!m) return names;
    for (int i = 0; i < m->Items().Count(); ++i) names.push_back(m->Items().Get(i)->Name);
    return names;
  }
  // Every entry of the tree, depth first.
  void ForEach(const std::function<void(const TDC_Menu&)>& f, const TDC_MenuItems* level = nullptr) {
    if (!level) level = &Menu();
    for (int i = 0; i < level->Count(); ++i) {
      f(*level->Get(i));
      ForEach(f, &level->Get(i)->Items());
    }
  }

  std::unique_ptr<Tu_session> session;
  TMenuBuildInputs inputs;
};

}  // namespace quenda::test
