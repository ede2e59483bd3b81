#include "maintenance/schema/packaged_files.h"

#include <cstdlib>

#include "core/files/packed_file.h"
#include "core/files/script_file.h"
#include "maintenance/schema/schema_files.h"

namespace quenda {

int CompanyRoutinesVersion() {
  static const int version = [] {
    const std::string text = SchemaFileText(kCompanyRoutines);
    const std::string mark = "-- #version ";
    return text.rfind(mark, 0) == 0 ? std::atoi(text.c_str() + mark.size()) : 0;
  }();
  return version;
}

const std::vector<std::string>& PackagedFileNames() {
  static const std::vector<std::string> names = {"AccM.pft", "SrAcc.pft", "accspro.dll",
                                                 "Perm.dll", "HtmlTemplate.dll", "DashBoardTemplate.dll"};
  return names;
}

void WritePackagedFiles(const std::string& dir) {
  SavePackedFile(SchemaFileText(kMasterBaseSchema), dir + "AccM.pft", {"MAcc_TreeFile"});
  // The general template of chart 0 (type index 6); its currency lines stay empty, as the base
  // tables hold no currency yet.
  std::vector<std::string> template_lines = {"Acc_TreeFile", "0", "6"};
  template_lines.resize(14);
  SavePackedFile(SchemaFileText(kCompanyBaseSchema), dir + "SrAcc.pft", template_lines);
  SaveScriptFile(dir + "accspro.dll", "Acc_StoredProcedures", CompanyRoutinesVersion(), SchemaFileText(kCompanyRoutines));
  SaveScriptFile(dir + "Perm.dll", "Acc_UserPermissions", 1, "");
  SaveScriptFile(dir + "HtmlTemplate.dll", "Acc_HtmlTemplateFile", 1, "");
  SaveScriptFile(dir + "DashBoardTemplate.dll", "Acc_DashBoardTemplateFile", 1, "");
}

}  // namespace quenda
