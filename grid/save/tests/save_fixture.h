// A company database of the test program's own (a clone of the template company) and the
// layout storage bound to it, reset around every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/save/class_storage.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

class StorageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGridSaveParts();
    if (Company().empty()) Company() = CompanyDatabase("gridsave");
  }
  void SetUp() override {
    connection_ = std::make_unique<Tconnection>(TestSettings(Company()));
    connection_->Connect();
    FreeGridStorages();
    ClearClassSaveOptions();
    TmsClassSaveOptions& o = GridClassSaveOptions();
    o.DBConnection = connection_.get();
    o.AppID = 3;
    o.UserID = 2;
    o.ComputerName = "pc1";
    RawSql(Company()).Exec("delete from TMarluxStringGrid_Options; delete from TMarluxStringGrid_UserRows");
  }
  void TearDown() override {
    FreeGridStorages();
    ClearClassSaveOptions();
    GridUserList().Clear();
    SetGridUserListLoader(nullptr);
  }
  static std::string& Company() {
    static std::string name;
    return name;
  }
  std::string Scalar(const std::string& sql) { return RawSql(Company()).Scalar(sql); }
  // The grid's scope: user, sub-window, extra parameter and view mode.
  static TmsSaveParameters Scope(int ViewMode = 0) {
    TmsSaveParameters p;
    p.InitSaveParameters();
    p.ViewModeParameter = ViewMode;
    return p;
  }
  std::unique_ptr<Tconnection> connection_;
};

// A grid on a form with a name, as the storage files it.
struct TFormGrid {
  TGridOwner owner;
  TGridForm form{"TfrmBills"};
  std::unique_ptr<TMarluxStringGrid> grid;
  explicit TFormGrid(const std::string& name = "grdBills") {
    grid = std::make_unique<TMarluxStringGrid>(&owner, name);
    grid->ParentForm = &form;
  }
  TMarluxStringGrid* operator->() const { return grid.get(); }
  TMarluxStringGrid& operator*() const { return *grid; }
};

}  // namespace quenda::test
