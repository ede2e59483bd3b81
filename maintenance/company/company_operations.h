// TCompanyOperations: what the host does to whole companies through the session's company
// object: create a company with a database of its own, delete it after a backup, back it up,
// restore it, and export its database as a chart-of-accounts template file. The company record
// lives below the upgrade and backup libraries, so these operations sit here and work on it.
//
// What callers may rely on:
// - Insert checks everything it can before it creates anything (201, 503, 506..509, 202); a
//   database that cannot be made raises 207. From then on there is no roll-back: a later
//   failure, such as the currency's own refusal of the basic currency (TBC_currency), leaves
//   the new database (and, once saved, its row) in place.
// - Delete refuses (205, 206, 204) before anything happens, and deletes nothing when the backup
//   before it fails or cannot be made (no backup folder "Bpath", or one that cannot be created:
//   209), or while a restore of the company runs, from any workstation (211); a restore is
//   refused (211) while the delete runs.
// - Backup and restore errors are those of TBackup; RestorBackup reports nothing when a
//   previous-generation file carries another password.
#pragma once

#include <string>
#include <vector>

#include "admin/extensions/plugin.h"
#include "common/datetime.h"
#include "helpers/company/company.h"

namespace quenda {

struct UpgradeEnvironment;

// The basic currency of a new company.
struct TNewCompanyCurrency {
  std::string DataBaseCurName, DataBaseCurCode, Cur_Single, Cur_Frace, Cur_Plural, Cur_fracpularl, Cur_latin,
      Cur_latinfrac, Cur_Country, Cur_eCountry;
  int Cur_FracInUnits = 100;
};

class TCompanyOperations {
 public:
  explicit TCompanyOperations(TBC_company& company) : company_(company) {}

  bool Insert(const UpgradeEnvironment& environment, TDateTime AccStartDate, TDateTime AccEndDate,
              const std::string& AdminUserName, const std::string& AdminPwd, int AcctreeType,
              const DC_company::TRestorProgress& OnCreateProgress, const TNewCompanyCurrency& currency,
              const std::vector<PluginRecord>& CompanyPlugins = {});
  bool Delete(const std::string& UserName, const std::string& Pwd);
  void BackupDB(const std::string& BackUpFileName);
  void BackupToBackupDir();
  void RestorBackup(const std::string& BackUpFileName);
  // ExportDir is used as given: without a trailing separator the file name is glued to it.
  void ExportAccountTemplateFile(int AccChatIndex, int CompTypeIndex, const std::string& ExportDir);

 private:
  void CheckNewCompany(const TNewCompanyCurrency& currency);

  TBC_company& company_;
};

}  // namespace quenda
