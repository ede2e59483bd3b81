// TBc_Ptp: the session's branch-synchronisation object. Beside the settings and the change
// journal of TDC_Ptp it starts the synchronisation program for a company unless it already
// runs, tells whether it runs (a per-company single-instance name on this computer, else the
// clients of the server's callback channel), guards edits and card additions on a branch that
// receives data instead of owning it, and keeps the last synchronisation time per branch.
//
// What callers may rely on:
// - The program is started directly with its argument list, never through a shell; its name
//   comes from TExtensionSettings, never from data.
// - A server that cannot be asked counts as a running program, so nothing is started then.
#pragma once

#include <string>
#include <vector>

#include "session/sync/ptp.h"

namespace quenda {

struct TServerServiceSettings;

struct TBranchLastSync {
  std::string Sync_uuid;
  std::string SYncDate;
};

class TBranchLastSyncList {
 public:
  void Clear() { List.clear(); }
  int count() const { return static_cast<int>(List.size()); }
  int GetBranchIndex(const std::string& Sync_uuid) const;
  // A new branch takes the time read as universal "yyyy-mm-dd hh:nn:ss" and shown in local
  // time; a known branch takes the text unchanged.
  void Add(const std::string& Sync_uuid, const std::string& SYncDate);
  std::string GetSyncDAte(const std::string& Sync_uuid) const;

  std::vector<TBranchLastSync> List;
};

class TBc_Ptp : public TDC_Ptp {
 public:
  explicit TBc_Ptp(Tu_session& SenderSession) : TDC_Ptp(SenderSession) {}

  TBranchLastSyncList BranchLastSyncList;

  static std::string GetPtpSyncMemoryName(int CompId);
  static std::string SyncCommandLine(int CompId, bool AShowExceptions, bool AServiceMode);
  static bool CheckIfPtpSyncAlreadyRuning(int CompId, const std::string& AServer, bool RegisterIfNotRuning);
  static bool ExecuteSyncApp(const std::string& AFileName, int ACompId, bool AExecutAsLogenUser,
                             bool AShowExceptions, bool AServiceMode);
  bool RunPtpSyncApp(bool CheckIfHavePtp, int CompId, bool AExecutAsLogenUser, bool AShowExceptions,
                     bool AServiceMode);
  std::string GetPtpTempDir();
  // ExportTableCnst: "@Bill", "@Bond", "@Order", "@PrOffer" or "@PaperNote".
  bool CheckIfTableEditable(const std::string& ExportTableCnst, int TableId) const;
  bool AllowPcToAddCard(int TableId) const;
};

}  // namespace quenda
