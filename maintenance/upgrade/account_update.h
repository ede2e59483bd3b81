// TDC_Account_update: brings a company database up to the level of the program in one call.
// It runs the packaged SQL files, reads the highest step recorded in update_database and applies,
// in registry order, every registered step above it, recording each one. Afterwards it removes
// duplicate per-computer option rows and checks the program's and the server's versions.
//
// Callers may rely on: every failure being an exception (300 missing packaged file, 301 database
// upgraded by a newer program, 302 server too old, or the exception of a failing step); the
// steps applied before a failing one staying applied and recorded; the connection being used as
// given and never closed; the server taking one statement per query while the upgrade runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;
class TBC_LanguagesList;
class Tu_session;

// What the upgrade needs to know about the program and its settings.
struct UpgradeEnvironment {
  std::string ApplicationFilesDir;  // folder of the packaged files, ending with a separator
  bool VersionChecks = false;       // the host application, program id and feature allow them
  std::string ProgramVersion;       // the running program's file version ("2.5.1.9")
  // The session's languages, for steps that store translated texts; none leaves texts as they are.
  const TBC_LanguagesList* Languages = nullptr;
  std::string MySqlServiceName;  // the database server's service as the business settings name it
};

// The environment of the running program: its version, and version checks when a host
// application is present and the session's feature id is 0 or 23. Every executable of this
// system counts as the suite's main program (none carries another program id).
UpgradeEnvironment ProgramUpgradeEnvironment(const std::string& ApplicationFilesDir, int FeatureId);

using TShowProgress = std::function<void(const std::string& Text, int TotalParts)>;
using TIncProgress = std::function<void(bool CloseOnComplete)>;
using TCloseProgress = std::function<void()>;

class TDC_Account_update {
 public:
  using Routine = void (*)(TDC_Account_update& upgrade);
  struct Step {
    int Id;
    const char* Description;
    const char* Date;
    const char* AuthorTag;
    Routine routine;
  };

  TDC_Account_update(Tconnection& connection, std::string CompanyName, UpgradeEnvironment environment);

  void SetClassExternalEvents(TShowProgress ShowProgress, TIncProgress IncProgress, TCloseProgress CloseProgress);

  // The whole upgrade with the program's registry; true when it completes.
  bool UpdateProject_Account(bool ForceUpdateMarluxFiles);
  // The same with another registry (ordered by ascending id).
  bool UpdateProject_Account(bool ForceUpdateMarluxFiles, const std::vector<Step>& registry);

  void UpdateStoredProcedures(bool ForceUpdateMarluxFiles);
  // The routines an "Acc_StoredProcedures" script makes, and how many of them the database lacks.
  static std::vector<std::string> ScriptRoutineNames(const std::string& script);
  int MissingRoutines(const std::vector<std::string>& names);
  void UpdatePackagedFile(const std::string& FileName, const std::string& FileHeader, bool Force,
                          const std::string& OptionName);
  void RunUpdateStep(int Id, const std::string& Description, const std::string& Date, const std::string& AuthorTag,
                     Routine routine);
  void RemoveDuplicateComputerOptions();

  void DoShowProgress(int TotalParts);
  void DoIncProgress(bool CloseOnComplete);
  void DoCloseProgress();

  Tconnection& Connection() { return Fconnection; }
  // The session that runs the upgrade, when there is one (steps that need its languages, its
  // master connection or this computer's settings use it; without one they skip that work).
  void SetParentSession(Tu_session* session) { FParentSession = session; }
  Tu_session* ParentSession() const { return FParentSession; }
  const std::string& CompanyName() const { return FCompanyName; }
  const UpgradeEnvironment& Environment() const { return FEnvironment; }
  int LastUpdateId() const { return FlastupdateId; }
  int LastUpdateAvailable() const { return FLastUpdateAvilable; }

  // The registered steps of the program, in ascending id order.
  static const std::vector<Step>& Registry();

 private:
  void CheckVersions();
  void RefuseNewerDatabase(int LastKnownStep);

  Tconnection& Fconnection;
  int FlastupdateId = 0;
  int FLastUpdateAvilable = 0;
  std::string FCompanyName;
  UpgradeEnvironment FEnvironment;
  Tu_session* FParentSession = nullptr;
  TShowProgress FShowProgress;
  TIncProgress FIncProgress;
  TCloseProgress FCloseProgress;
};

// Raises 302 when `server_version` (the server's version text) is older than the program
// needs: compared with "8.0.23" without its last part, so every 8.0 server and any later major
// version passes. "rc," is removed from the text first.
void CheckServerVersion(std::string server_version);

}  // namespace quenda
