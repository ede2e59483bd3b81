// The menu entries and point-of-sale procedures that plug-in libraries announce. A procedure
// line is the export name, ";;" and the caption part enclosed in one character on each side;
// "<" and ">" open and close a sub-menu level; a caption may end in "@" and a number.
#include <algorithm>

#include "common/numbers.h"
#include "common/text_util.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_json_p.h"

namespace quenda {

using plugin_json::Args;

namespace {

struct ProcedureLine {
  std::string export_name, caption;
};

// The line DoSale;;"Sale form" gives the export name DoSale and the caption Sale form. The first
// and last characters are cut off whatever they are, so a sub-menu line must be enclosed too: "<"
// in quotes becomes the bare sign that GetDllMenu compares with. Fewer than two characters give an
// empty caption.
ProcedureLine ReadLine(const std::string& line) {
  ProcedureLine p;
  const size_t sep = line.find(";;");
  if (sep != std::string::npos) p.export_name = line.substr(0, sep);
  std::string rest = line;
  const std::string marker = p.export_name + ";;";
  for (size_t at; (at = rest.find(marker)) != std::string::npos;) rest.erase(at, marker.size());
  p.caption = rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : "";
  return p;
}

// "/opt/libstock.so" with application 7 gives "libstockso_7_". For a name without a directory
// find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole name.
std::string SlotText(const std::string& file_name, int app_id) {
  std::string name = file_name.substr(file_name.find_last_of("/\\") + 1);
  name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
  return name + "_" + std::to_string(app_id) + "_";
}

}  // namespace

// strs is replaced, while posPro and POSPrintVariables are appended to. The result is false only
// for an index out of range; a request without an answer just adds nothing.
bool TDC_Plugin::GetPluginProcedures(int libindex, std::vector<std::string>& strs, std::vector<std::string>& posPro,
                                     std::vector<std::string>& POSPrintVariables, bool) {
  if (libindex < 0 || libindex >= Count()) return false;
  strs.clear();
  const int app_id = libarr[libindex].AppId;
  if (auto a = CallSlot(libindex, "GetProceduresList", Args(std::string(kPluginAccessCode), app_id)))
    strs = plugin_json::ToStrings(plugin_json::Parse(*a));
  if (auto a = CallSlot(libindex, "GetPOSProceduresList", Args(std::string(kPluginAccessCode))))
    for (auto& s : plugin_json::ToStrings(plugin_json::Parse(*a))) posPro.push_back(s);
  if (auto a = CallSlot(libindex, "GetPOSPrintVariables", Args(std::string(kPluginAccessCode))))
    for (auto& s : plugin_json::ToStrings(plugin_json::Parse(*a))) POSPrintVariables.push_back(s);
  return true;
}

void TDC_Plugin::GetDllMenu(const std::string& FileName, int LibIndex) {
  // This reference is used to the end of the method, so libarr must not be resized meanwhile.
  libRec& slot = libarr[LibIndex];
  const std::string slot_text = SlotText(FileName, slot.AppId);
  std::vector<std::string> procedures, pos, print_variables;
  GetPluginProcedures(LibIndex, procedures, pos, print_variables);
  bool must = false;
  slot.HAveSync = CheckIFLibHAveSync(LibIndex, must);
  slot.MustHaveSync = must;

  int running_id = slot.AppId * 1000 + 2000000;
  TPluginMenuEntry root{"ExternalDll_" + slot_text, slot.libCaption, slot_text, running_id, 0, {}};
  int depth = 0;
  for (size_t i = 0; i < procedures.size(); ++i) {
    const ProcedureLine line = ReadLine(procedures[i]);
    if (TrimView(line.caption).empty()) continue;
    if (line.caption == "<" || line.caption == ">") {
      depth += line.caption == "<" ? 1 : -1;
      continue;
    }
    const int position = static_cast<int>(i) + 1;
    running_id += position;
    TPluginMenuEntry entry{root.Name + std::to_string(position), line.caption,
                           std::to_string(slot.AppId) + ";;" + line.export_name, running_id, 0, {}};
    // "Report@3" becomes the caption "Report" with IntParam 3.
    const size_t at = line.caption.find('@');
    if (at != std::string::npos) {
      entry.IntParam = StrToIntSafe(line.caption.substr(at + 1), 0);
      entry.Caption = line.caption.substr(0, at);
    }
    // Deeper levels hang below the last entry of each level; a level without entries ends
    // the descent there.
    TPluginMenuEntry* parent = &root;
    // The lines A, <, B, >, C put A and C below the root and B below A. The parent is searched
    // anew for each entry because push_back may move the items and leave an older pointer
    // dangling.
    for (int d = 0; d < depth && !parent->Items.empty(); ++d) parent = &parent->Items.back();
    parent->Items.push_back(std::move(entry));
  }
  DLLMenu.push_back(std::move(root));

  for (const std::string& text : pos) {
    const ProcedureLine line = ReadLine(text);
    if (TrimView(line.caption).empty()) continue;
    // The action text has the same form as in the menu, application number, ";;" and export name.
    // The number after "@" is cut from the caption and not kept here.
    slot.DllPosProcedures.push_back(
        {std::to_string(slot.AppId) + ";;" + line.export_name, line.caption.substr(0, line.caption.find('@'))});
  }
  slot.POSPrintVariables = print_variables;
}

void TDC_Plugin::LoadDllsMenu() {
  DLLMenu.clear();
  for (int i = 0; i < Count(); ++i)
    if (libarr[i].lib) GetDllMenu(libarr[i].libname, i);
}

}  // namespace quenda
