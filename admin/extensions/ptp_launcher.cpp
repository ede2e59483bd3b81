#include "admin/extensions/ptp_launcher.h"

#include "session/base/ini_option.h"

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/platform/process.h"
#include "common/platform/single_instance.h"
#include "core/service/callback.h"
#include "helpers/company/company.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "admin/extensions/extension_settings.h"

namespace quenda {

namespace {

constexpr int kSyncHostProgram = 3;

TDateTime ReadSqlDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return TDateTime();
  try {
    return TDateTime::FromDateTime(y, mo, d, h, mi, s);
  } catch (...) {
    return TDateTime();
  }
}

bool ChannelHasSyncClient(const std::string& answer, int CompId) {
  const boost::json::value parsed = boost::json::parse(answer);
  for (const auto& item : parsed.as_object().at("items").as_array()) {
    const auto& o = item.as_object();
    if (StrToIntSafe(TBC_CallBack::GetCallBackDetInfo(o, 5), 0) == kSyncHostProgram &&
        TBC_CallBack::GetCallBackDetInfo(o, 2) == std::to_string(CompId))
      return true;
  }
  return false;
}

}  // namespace

// ---- TBranchLastSyncList ---------------------------------------------------------------------

int TBranchLastSyncList::GetBranchIndex(const std::string& Sync_uuid) const {
  for (size_t i = 0; i < List.size(); ++i)
    if (List[i].Sync_uuid == Sync_uuid) return static_cast<int>(i);
  return -1;
}

void TBranchLastSyncList::Add(const std::string& Sync_uuid, const std::string& SYncDate) {
  const int i = GetBranchIndex(Sync_uuid);
  if (i >= 0) {
    List[i].SYncDate = SYncDate;
    return;
  }
  const TDateTime utc = ReadSqlDateTime(SYncDate);
  // A text that does not read stays 0 (no time), not 0 moved by the zone's offset.
  const TDateTime local = utc.Value() == 0 ? utc : UtcToLocalDateTime(utc);
  List.push_back({Sync_uuid, FormatDateTime("yyyy-mm-dd hh:nn:ss", local)});
}

std::string TBranchLastSyncList::GetSyncDAte(const std::string& Sync_uuid) const {
  const int i = GetBranchIndex(Sync_uuid);
  return i < 0 ? std::string() : List[i].SYncDate;
}

// ---- TBc_Ptp ---------------------------------------------------------------------------------

std::string TBc_Ptp::GetPtpSyncMemoryName(int CompId) { return "quenda_accounting_sync" + std::to_string(CompId); }

std::string TBc_Ptp::SyncCommandLine(int CompId, bool AShowExceptions, bool AServiceMode) {
  std::string line = " -companyid=" + std::to_string(CompId);
  if (AShowExceptions) line += " -showexceptions=TRUE";
  if (AServiceMode) line += " -servicemode=TRUE";
  return line;
}

bool TBc_Ptp::CheckIfPtpSyncAlreadyRuning(int CompId, const std::string& AServer, bool RegisterIfNotRuning) {
  if (SingleInstanceMutex(GetPtpSyncMemoryName(CompId), RegisterIfNotRuning)) return true;
  try {
    TServerServiceSettings settings = ServerServiceSettings();
    settings.broker_host = AServer;
    settings.connect_timeout_ms = 3000;
    return ChannelHasSyncClient(TCallbackhelperClient(settings).ChannelClients("SyncCallack"), CompId);
  } catch (...) {
    return true;  // a server we cannot ask may have one running
  }
}

bool TBc_Ptp::ExecuteSyncApp(const std::string& AFileName, int ACompId, bool AExecutAsLogenUser, bool AShowExceptions,
                             bool AServiceMode) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFileName, ec)) return false;
  if (CheckIfPtpSyncAlreadyRuning(ACompId, "127.0.0.1", false)) return false;
  const std::string params = SyncCommandLine(ACompId, AShowExceptions, AServiceMode);
  if (AExecutAsLogenUser)
    RunInActiveUserSession(AFileName, params, false);
  else
    ShellOpen(AFileName, params);
  return true;
}

bool TBc_Ptp::RunPtpSyncApp(bool CheckIfHavePtp, int CompId, bool AExecutAsLogenUser, bool AShowExceptions,
                            bool AServiceMode) {
  if (CheckIfHavePtp && !CheckRunSync()) return false;
  if (CompId == 0 && FSenderSession.company()) CompId = FSenderSession.company()->Comp_Id;
  const std::string file = FSenderSession.ini_option().ApplicationFilesDir() + ExtensionSettings().SyncProgramName;
  return ExecuteSyncApp(file, CompId, AExecutAsLogenUser, AShowExceptions, AServiceMode);
}

std::string TBc_Ptp::GetPtpTempDir() {
  const std::string base = FSenderSession.ini_option().GetPcDataDir();
  const int comp = FSenderSession.company() ? FSenderSession.company()->Comp_Id : 0;
  const std::string dir = base + "Ptptemp/" + std::to_string(comp) + "/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec) ? dir : base;
}

bool TBc_Ptp::CheckIfTableEditable(const std::string& ExportTableCnst, int TableId) const {
  if (!HaveSync || ISMainSyncServer) return true;
  const std::string* list = ExportTableCnst == "@Bill"        ? &Expbills
                            : ExportTableCnst == "@Bond"      ? &Expbn
                            : ExportTableCnst == "@Order"     ? &Exporders
                            : ExportTableCnst == "@PrOffer"   ? &Exppr
                            : ExportTableCnst == "@PaperNote" ? &Exppn
                                                              : nullptr;
  return !list || InCommaText(*list, std::to_string(TableId));
}

bool TBc_Ptp::AllowPcToAddCard(int TableId) const {
  if (!HaveSync || ISMainSyncServer) return true;
  if (TableId == 0 || ImpTbls == "-") return false;
  return !InCommaText(ImpTbls, std::to_string(TableId));
}

}  // namespace quenda
