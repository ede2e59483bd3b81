/*
 * Hooks layout saving into the life of a grid. The created hook calls Of, which finds the grid's
 * parts among its attached objects or builds them, and the two fill hooks save and reload a layout
 * through the grid's engine. Both fill hooks do nothing unless SaveOptions is on, the caller is on
 * the recorded main thread and the engine reports that it can store. The destructor makes one last
 * automatic save.
 */
#include "grid/save/save_parts.h"

#include <algorithm>
#include <stdexcept>

#include "grid/control/fill_hooks.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/save/privileges.h"
#include "grid/save/save_engine.h"
#include "grid/save/templates.h"
#include "grid/save/work_modes.h"

namespace quenda {

namespace detail_save_parts {

std::thread::id& MainThread() {
  static std::thread::id id;
  return id;
}

}  // namespace detail_save_parts

TMarluxGridSaveParts::TMarluxGridSaveParts(TMarluxStringGrid* Owner)
    : TMarluxGridObject(Owner, true),
      engine_(std::make_unique<TMarluxGridSaveEngine>(Owner)),
      users_privileges_(std::make_unique<TMGUsersPrivilagesList>(Owner, "UsersPrivilagesList")),
      cols_privileges_(std::make_unique<TMGUsersPrivilagesList>(Owner, "ColsPrivilagesList")),
      templates_(std::make_unique<TMGTemplateList>(Owner)),
      shared_modes_(std::make_unique<TMGSharedWorkModeList>(Owner)),
      private_modes_(std::make_unique<TMGPrivateWorkModeList>(Owner)) {
  users_privileges_->CreateDefualtPrivilages();
  users_privileges_->ParentClassPrivilages = &GlobalGridPrivilages();
  // The grid gets a plain pointer while the unique_ptr keeps ownership, so the destructor has to
  // take the pointer back.
  Owner->UsersPrivilagesList = users_privileges_.get();
}

TMarluxGridSaveParts::~TMarluxGridSaveParts() {
  // Cleared only if it still points at this object's list; a list that someone else has set since
  // then stays in place.
  if (Grid().UsersPrivilagesList == users_privileges_.get()) Grid().UsersPrivilagesList = nullptr;
  // A layout that cannot be stored (no connection, a storage error) must not stop the grid going.
  try {
    // Runs in the destructor body because the engine and the lists are members and still exist
    // here. An exception leaving a destructor would end the program, hence the catch.
    engine_->DoAutoSave();
  } catch (const std::exception&) {
  }
}

TMarluxGridSaveParts& TMarluxGridSaveParts::Of(TMarluxStringGrid& Grid) {
  // Stops a late caller from attaching a new object to a grid that is already being torn down.
  if (Grid.IsDestroying()) throw std::logic_error("The grid is being destroyed");
  for (TMarluxGridObject* o : Grid.ReleatedObjects())
    if (auto* parts = dynamic_cast<TMarluxGridSaveParts*>(o)) return *parts;
  return *new TMarluxGridSaveParts(&Grid);
}

void RegisterGridSaveParts() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  detail_save_parts::MainThread() = std::this_thread::get_id();
  GlobalGridPrivilages();
  // The reference Of returns is dropped on purpose: the call is made for its effect of creating
  // the parts.
  GridCreatedHooks().push_back([](TMarluxStringGrid& Grid) { TMarluxGridSaveParts::Of(Grid); });
  // A grid rebuilt from a report result keeps the layout its user gave it.
  GridFillHooks().SaveLayout = [](TMarluxStringGrid& Grid) {
    if (Grid.SaveOptions() && IsGridMainThread() && TMarluxGridSaveEngine::Of(Grid).CanStore())
      TMarluxGridSaveEngine::Of(Grid).InternalSaveGrid(true);
  };
  GridFillHooks().LoadLayout = [](TMarluxStringGrid& Grid) {
    if (Grid.SaveOptions() && IsGridMainThread() && TMarluxGridSaveEngine::Of(Grid).CanStore())
      TMarluxGridSaveEngine::Of(Grid).InternalLoadGrid();
  };
}

bool IsGridMainThread() {
  // A default id stands for no thread, so before registration every thread counts as the main one.
  const std::thread::id main = detail_save_parts::MainThread();
  return main == std::thread::id() || main == std::this_thread::get_id();
}

}  // namespace quenda
