// TBackup: writes the database of one company to a ".pbak" backup file and restores it from
// one. It works through a session of its own on the company (connections, company record and
// options of its own), so the caller's session keeps its connections; only the caller's
// progress display and dialogs are used.
//
// What callers may rely on:
// - A backup either leaves a complete file under the given name and answers true, or raises
//   EAccountException 209; an existing file of that name is never replaced. Tables of any name
//   are backed up, and restored. It answers true only for a file its restore takes: every
//   stream is read back with the restore's parser first, and a table the restore would refuse
//   or the dump would leave out is named in the 209.
// - A restore is refused (208) while the branch-synchronisation program runs for the company,
//   here or elsewhere (the server service is asked; one that cannot be asked counts as
//   running), and (211) while another restore of the company runs on the server, from any
//   workstation, before anything changed, and (211, naming the sessions' users and hosts) when
//   users hold the company's tables so that the drop cannot take them within a few seconds. It
//   holds the server-wide lock of the company's restore (TRestoreLock, which a delete of the
//   company takes too) to its end, the put-back included, and looks at it before the drop, before
//   the work after the rows and, through the watch, every quarter second: lost before the drop,
//   the restore is refused (211) with nothing changed; lost later, it waits for whoever took it
//   and puts the safety copy back (211), unless that one made the database anew (the restore's
//   mark is gone), which it then leaves to it (212).
// - Its time runs from the call to the return: the parse, the safety copy and the work after the
//   rows (the program's tables, the upgrade, every trigger) count, and a restore past its time
//   before the drop is refused with nothing changed. No statement of it waits for a lock past
//   that time, nor, after the drop, longer than the drop waits for users: a user who holds what
//   the work after the rows changes is named in a 211, the company put back.
// - A restore answers true only when the database was restored and upgraded. A file that is no
//   sound backup (damaged anywhere, truncated, of the oldest generation, carrying another
//   backup password, holding a statement of a kind a dump does not write, or a stream that
//   declares more than a dump packs into) raises 210, whose message and log line say why (the
//   stream, the statement and the reason), before anything changed, the safety copy
//   not even written; a file of a newer program raises 301. The safety copy is written once the
//   whole file has been checked, just before the database is dropped and made anew (every
//   generation alike); from then on any failure puts it back and reaches the caller as a
//   numbered refusal: 210 naming the stream and the statement, or the work after the rows, and
//   the server's reason (211 for users of the company). A previous-generation file with another
//   password answers false and changes nothing.
// - The file is read once: the bytes checked are the bytes that run. Its statements run on
//   connections of the company's restore account (TRestoreAccount), whose rights end at the
//   company's database, and a restore whose database grows far past the file's packed size or
//   that runs past its time (the settings file's "RestoreSeconds", 60, and
//   "RestoreSecondsPerMB", 10 for every packed megabyte) is stopped (210, TGrowthWatch). Its
//   triggers are never run: the program makes the company's own triggers again after the rows
//   are in, so a file's trigger that is not one of them is left out. Everything else (the drop
//   and creation, the upgrade, the company row, the options) runs on the administrator's
//   connection.
// - The company's restore account and a connection of it are made, and every right the watch
//   needs is tried (ending a statement of that connection among them), before the safety copy
//   is written: a server that refuses any refuses the restore with nothing changed. The safety
//   copy is kept in memory as it was written and put back whole, its triggers included, on the
//   administrator's connection: it is the program's own dump of the live database. The put-back
//   is the restore's own roll-back: it asks for no synchronisation program, and it drops only
//   once the restore account's sessions have left the server; it ends the other sessions that
//   hold the company (on its database, or holding its tables as the performance schema shows;
//   never the users of other companies) and tries again until the copy is back whole or its
//   own bound (that of a restore of the copy's size) runs out; it gives up at once when the
//   company's row or database is gone. A put-back that fails raises 212, whose message names
//   the safety copy's file, which stays on disk.
// - The program's own tables (program_tables.h) are made anew in the program's shape.
// - The company row details that a file carries are taken as values only, never run as SQL,
//   and only once the database has been restored and upgraded.
// - The backup password never appears in a file or a message: files carry a salted digest.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;
class Tdump;
class Tu_session;
class TBC_company;
class TRestoreLock;
struct TGrowthBound;

class TBackup {
 public:
  TBackup(Tu_session& AParentSession, int ACompId);
  ~TBackup();
  TBackup(const TBackup&) = delete;
  TBackup& operator=(const TBackup&) = delete;

  bool BackupToDir(const std::string& FileName);
  // Backs up into the folder of the option "Bpath", copies the file into "Bpath2" and records
  // it in company_backup; nothing when "Bpath" is empty or cannot be made. True when a backup
  // was written.
  bool BackupToBackupDir();
  bool AddBackupToDb(const std::string& FileName);
  bool RestorDb(const std::string& FileName);

  // Company name (without characters that file names cannot hold), "_", time stamp, ".pbak".
  std::string BackupFileName();
  // The shared data folder of backups (its "temporary" sub-folder holds the safety copies).
  static std::string DataFolder();
  // The path of the safety copy the last restore wrote; empty when it wrote none.
  const std::string& SafetyCopy() const { return safety_copy_; }

 private:
  TBC_company& Company() const;
  std::unique_ptr<Tconnection> WorkConnection();
  void ShowDumpProgress(const std::string& text, int object, int total);
  void EndProgress();
  bool WriteBackup(const std::string& FileName, std::string* image);
  // Raises 209 for a table the dump would leave out.
  void RefuseWhatNoBackupHolds(Tconnection& conn);
  bool Restore(std::string image);
  bool RestoreAnyGeneration(std::string image, Tconnection& admin);
  // The file's tables and rows, and the drop before them; false for a previous-generation file
  // with another password.
  bool LoadFile(std::string image, Tconnection& admin, const TGrowthBound& bound);
  bool HeaderCheck(const std::vector<std::string>& lines, bool current);
  bool RestorePrevious(const std::string& image, const std::function<void()>& before);
  void WriteSafetyCopy();
  void DropAndCreate(Tconnection& conn);
  // The bound of a restore of a file of `file_bytes`.
  TGrowthBound RestoreBound(std::uint64_t file_bytes) const;
  // The upgrade, the company's triggers and figures, the row and options, within `bound`.
  bool AfterRestore(Tconnection& conn, const TGrowthBound& bound);
  bool UpgradeRestored(Tconnection& conn);
  // After a failure past the drop: puts the safety copy back and raises the failure as a numbered
  // refusal, or 212 when the copy could not go back.
  [[noreturn]] void PutBackAndRefuse(std::exception_ptr failure);
  void PutBackSafetyCopy();
  // The put-back writes only the company it took the copy of: raises when its row or its
  // database is gone (but for a database its own drop left missing, which it makes again).
  void RequireCompany();
  // The server sessions of this restore and of its caller, as a list of ids.
  std::string OwnSessions(Tconnection& admin) const;
  // `column` of the server's sessions but this restore's and its caller's that meet `where`,
  // listed.
  std::string OtherSessions(Tconnection& admin, const char* column, const std::string& where) const;
  // The condition of a session that holds a table of the company.
  std::string HoldsCompany(Tconnection& admin);
  // The users and hosts of the sessions that hold the company, listed.
  std::string CompanyUsers(Tconnection& admin);
  void EndCompanySessions(Tconnection& admin);
  // Raises 211 when the company's restore lock was lost; nothing changed yet, or the caller puts
  // the safety copy back.
  void RequireLock();
  // Whether the company is still this restore's: its lock held, or taken again once whoever took
  // it meanwhile let go, and, past the drop, the database the one this restore made.
  bool CompanyStillOurs();
  // Whether the database holds this restore's mark, which it makes with the database.
  bool MarkThere();
  [[noreturn]] static void RaiseLockLost();
  // The session settings of lock waits of `most` seconds, none past the restore's bound.
  std::string LockWaits(long long most) const;
  // Raises 210 for a file refused for `why`.
  [[noreturn]] void Refuse(const std::string& why);

  std::unique_ptr<Tu_session> FSession;
  Tu_session* parent_;
  TRestoreLock* lock_ = nullptr;  // the running restore's lock of the company
  bool lock_lost_ = false;        // its session ended meanwhile
  std::vector<std::string> put_back_tables_;  // the tables the database had at the put-back's first try
  bool lock_taken_ = false;       // and another restore or a delete took it
  std::optional<bool> schema_locks_;  // whether the server's performance schema shows table locks
  std::string server_service_;  // the parent session's server-service host
  std::unique_ptr<Tdump> dump;
  int Lv_LastTbid = -1;
  bool FIsDbDroped = false;
  bool db_missing_ = false;  // the restore dropped the database and has not made it again
  std::string mark_;         // the table that marks the database as this restore made it
  bool marked_ = false;      // the database holds it
  bool FTempRestorMode = false;
  bool single_byte_ = false;
  bool pwd_refused_ = false;
  std::string company_row_;  // the file's "SqlCommand", applied after the restore
  std::string safety_copy_;
  // the time bound of a restore: seconds, and seconds per packed megabyte
  double restore_seconds_ = 0, restore_seconds_per_mb_ = 0;
  // when the running restore (or put-back) was called: its time runs from then, to its deadline
  std::chrono::steady_clock::time_point called_, deadline_;
};

}  // namespace quenda
