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
#include "session/menus/menu.h"
#include "session/menus/menu_build.h"
#include "session/menus/menu_session.h"

namespace quenda::test {

// Document-type tables the generated lists read that the base schema does not hold yet.
inline constexpr const char* kMenuListTables =
    "CREATE TABLE IF NOT EXISTS paper_notetype (pnt_id int NOT NULL AUTO_INCREMENT,"
    " pnt_name varchar(255) NOT NULL DEFAULT '', pnt_ename varchar(255) NOT NULL DEFAULT '',"
    " pnt_menu varchar(255) NOT NULL DEFAULT '', pnt_emenu varchar(255) NOT NULL DEFAULT '',"
    " PRIMARY KEY (pnt_id)) ENGINE=InnoDB;"
    "CREATE TABLE IF NOT EXISTS tbl_custom_payments (cp_id int NOT NULL AUTO_INCREMENT,"
    " cp_arname varchar(255) NOT NULL DEFAULT '', cp_enname varchar(255) NOT NULL DEFAULT '',"
    " pre_level int NOT NULL DEFAULT 0, branch_id int NOT NULL DEFAULT 0, PRIMARY KEY (cp_id)) ENGINE=InnoDB;"
    "CREATE TABLE IF NOT EXISTS cust_reports (rep_id int NOT NULL AUTO_INCREMENT,"
    " rep_name varchar(255) NOT NULL DEFAULT '', rep_ename varchar(255) NOT NULL DEFAULT '',"
    " MenuName varchar(255) NOT NULL DEFAULT '', rep_brid int NOT NULL DEFAULT 0, PRIMARY KEY (rep_id)) ENGINE=InnoDB;"
    "CREATE TABLE IF NOT EXISTS custom_forms (fm_id int NOT NULL AUTO_INCREMENT,"
    " fm_menuname varchar(255) NOT NULL DEFAULT '', fm_menuename varchar(255) NOT NULL DEFAULT '',"
    " PRIMARY KEY (fm_id)) ENGINE=InnoDB;";

// Base for menu tests on a real database. A test may change inputs after SetUp, then calls Build
// and examines the tree through Menu(), NamesUnder or ForEach.
class MenuDbTest : public SessionDbTest {
 protected:
  void SetUp() override {
    // Comes before the session is created, so that the menu part is already registered when the
    // session is set up.
    RegisterMenuSessionPart();
    session = NewSuiteSession();
    Sql(kMenuListTables);
    // Rows left by an earlier test would show up in the generated menus, so the tables these tests
    // fill are emptied each time.
    Sql("delete from custom_menu; delete from bill_type; delete from tools_external;"
        "create table if not exists User_options (ID int primary key auto_increment, USER_ID int,"
        " CONTROL_ID int, CONTROL_VALUE text); delete from User_options;");
    // Only a pointer is stored: inputs is usable as long as session lives and must be set again if
    // a test replaces the session.
    inputs.Connection = &session->Connection();
    inputs.IsAdmin = true;
    inputs.UserID = 1;
    // Captions need no term table this way: term 2924 becomes "&T2924".
    inputs.TranslateLang = [](int term) { return "&T" + std::to_string(term); };
  }
  void Sql(const std::string& text) { session->Connection().execute_script(text); }
  TBC_MenuItems& Menu() { return *session->Menu(); }
  void Build(TMenuBuildOptions o = {}) { Menu().BuildMenus(o, inputs); }
  // Direct children only, in menu order. An unknown name and an entry without children both give
  // an empty list, so an empty result does not prove that the entry exists.
  std::vector<std::string> NamesUnder(const std::string& name) {
    std::vector<std::string> names;
    const TDC_Menu* m = Menu().ItemByName(name);
    if (!m) return names;
    for (int i = 0; i < m->Items().Count(); ++i) names.push_back(m->Items().Get(i)->Name);
    return names;
  }
  // Every entry of the tree, depth first.
  void ForEach(const std::function<void(const TDC_Menu&)>& f, const TDC_MenuItems* level = nullptr) {
    // A null level means the root. The recursion passes the address of a child list, so it cannot
    // fall back to the root and loop.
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
