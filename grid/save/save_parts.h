// What a grid keeps of its saved state besides the grid class itself: its save engine, its
// table and column rights, its layout templates, its shared and private work modes and the
// shared layout it shows. One object per grid, attached to it (freed with it); grids with an
// owner get theirs when they are made, once RegisterGridSaveParts has run. Freeing it saves the
// layout when the grid's AutoSave is on.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "grid/control/grid_object.h"

namespace quenda {

class TMarluxGridSaveEngine;
class TMGUsersPrivilagesList;
class TMGTemplateList;
class TMGSharedWorkModeList;
class TMGPrivateWorkModeList;

class TMarluxGridSaveParts : public TMarluxGridObject {
 public:
  explicit TMarluxGridSaveParts(TMarluxStringGrid* Owner);
  ~TMarluxGridSaveParts() override;

  // The grid's parts, made on first use.
  static TMarluxGridSaveParts& Of(TMarluxStringGrid& Grid);

  TMarluxGridSaveEngine& SaveEngine() const { return *engine_; }
  TMGUsersPrivilagesList& UsersPrivilagesList() const { return *users_privileges_; }
  TMGUsersPrivilagesList& ColsPrivilagesList() const { return *cols_privileges_; }
  TMGTemplateList& TemplateList() const { return *templates_; }
  TMGSharedWorkModeList& PublicWorkModeTemplateList() const { return *shared_modes_; }
  TMGPrivateWorkModeList& PrivateWorkModeTemplateList() const { return *private_modes_; }
  // The GUID of the shared layout on screen ("" while a private work mode is shown).
  std::string SharedTemplateGUID;

 private:
  std::unique_ptr<TMarluxGridSaveEngine> engine_;
  std::unique_ptr<TMGUsersPrivilagesList> users_privileges_, cols_privileges_;
  std::unique_ptr<TMGTemplateList> templates_;
  std::unique_ptr<TMGSharedWorkModeList> shared_modes_;
  std::unique_ptr<TMGPrivateWorkModeList> private_modes_;
};

// Gives every grid made from now on its save parts, and takes the calling thread as the
// program's main thread (the only one that may load layouts). Call once at program start.
void RegisterGridSaveParts();
bool IsGridMainThread();

}  // namespace quenda
