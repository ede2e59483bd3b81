// The built-in commands of the command tree, in menu order, as one table of data.
//
// What callers may rely on:
// - Rows come in menu order; a row's Under names the entry that holds it (empty for a
//   top-level command). Separators, generated lists and the place of the plug-in menus are
//   rows too, so the builder only walks the table.
// - FormId equals MenuId unless the table gives another one.
#pragma once

#include <string>
#include <vector>

#include "admin/menus/menu.h"

namespace quenda {

enum class TCatalogueRowKind { Command, Separator, Generated, Plugins };

struct TCatalogueRow {
  TCatalogueRowKind Kind = TCatalogueRowKind::Command;
  std::string Under;  // Name of the holder; empty for top level
  std::string Name;   // command name, or the generated list's key ("voucher", "bill", ...)
  int MenuId = 0;
  int FormId = 0;
  TMenuTypes Types;
  int Term = 0;
  int Image = -1;
  bool Main = false;
  bool Default = false;
  std::vector<std::string> Conditions;  // condition keys; the entry is left out when any holds
  std::string ShortCut;
  std::string Caption;  // fixed caption, or "acc:<code>" for a final account's name
};

const std::vector<TCatalogueRow>& CommandCatalogue();

// The company options that conditions of the catalogue read, by their option key. Condition
// keys of options start with an upper-case letter (after "!" or "empty:"); the keys of session
// facts are lower case.
struct TCatalogueOptions {
  std::vector<std::string> Flags;  // Boolean options
  std::vector<std::string> Texts;  // text options tested for emptiness
};
const TCatalogueOptions& CatalogueOptions();

}  // namespace quenda
