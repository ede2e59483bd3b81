#include "maintenance/backup/backup.h"

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "common/comma_text.h"
#include "common/datetime.h"
#include "common/hash.h"
#include "common/numbers.h"
#include "common/platform/data_folder.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/version_str.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/dump/dump.h"
#include "core/dump/dump_text.h"
#include "core/dump/growth_watch.h"
#include "core/dump/restore_account.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "helpers/dates/hijri.h"
#include "maintenance/backup/backup_header.h"
#include "maintenance/backup/company_row_command.h"
#include "maintenance/backup/legacy_archive.h"
#include "maintenance/upgrade/company_triggers.h"
#include "maintenance/upgrade/company_upgrade.h"
#include "maintenance/upgrade/program_tables.h"
#include "maintenance/upgrade/session_hooks.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/ptp_launcher.h"
#include "session/base/sql_names.h"

namespace fs = std::filesystem;

namespace quenda {
namespace {

constexpr const char* kDataFolder = "{C57FE420-6939-4E16-A1BD-CAA50C9F1884}";
constexpr const char* kBackupVersion = "4";
// MariaDB ends a statement past max_statement_time with this error: a restore past its bound.
constexpr unsigned kStatementTimeout = 1969;
// The drop waits this long for what users hold of the company: past it, the company is in use.
constexpr int kInUseLockWait = 3;
// The put-back has ended the sessions on the company; it waits this long for what still holds a
// table before it tries again.
constexpr int kPutBackLockWait = 5;

[[noreturn]] void Raise209(const std::string& detail, const std::string& why = "") {
  throw EAccountException(TermText(499) + " (" + detail + ")" + (why.empty() ? "" : ": " + why), 209);
}
// A refused restore says why (the stream, the statement and the reason, where a stream was
// refused) to the user and in the program's log.
[[noreturn]] void Raise210(Tu_session& session, const std::string& database, const std::string& why) {
  const std::string reason = why.empty() ? "no reason given" : why;
  TDC_Options::WriteLogLine(session, "restore of " + database + " refused: " + reason);
  throw EAccountException(TermText(499) + " (" + TermText(4052) + "): " + reason, 210);
}

// The put-back failed: the company may be left without its data, which the safety copy holds.
[[noreturn]] void RaisePutBackFailed(const std::string& safety_copy, const std::string& why) {
  throw EAccountException(TermText(499) + " (" + TermText(2296) + "): " + TermText(10611) + " " + safety_copy + " (" +
                              why + ")",
                          212);
}

// The company is in use: the restore changed nothing.
[[noreturn]] void RaiseInUse(const std::string& who) {
  throw EAccountException(TermText(499) + " (" + TermText(2296) + "): " + TermText(10612) + " " + who, 211);
}

// A number of the settings file, or `def` when it holds none that reads.
double SettingNumber(const std::string& ini_path, const char* ident, double def) {
  const std::string text = TIni_option::GetVal("Account", ident, "", ini_path);
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    return used == text.size() && value >= 0 ? value : def;
  } catch (const std::exception&) {
    return def;
  }
}

bool ForceDirectories(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// File names hold 255 bytes: the company's part leaves room for the stamp, a safety copy's
// number and ".pbak", and is cut before a character, never inside one.
constexpr std::size_t kNameBytes = 200;
std::string NamePart(std::string name) {
  if (name.size() <= kNameBytes) return name;
  std::size_t cut = kNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

// A file-system failure of a backup: the path and why.
[[noreturn]] void RaiseFileError(const std::string& path, const std::error_code& ec) {
  Raise209(TermText(4052) + ": " + path + " (" + ec.message() + ")");
}

// A session of its own on the same server, master database and feature as the parent.
std::unique_ptr<Tu_session> OwnSession(Tu_session& parent) {
  SessionSettings s;
  s.server = parent.MConnection().Settings();
  s.master_database = parent.MasterDatabase();
  s.FeatureId = parent.FeatureId();
  s.HostProgramId = parent.HostProgramId();
  auto session = std::make_unique<Tu_session>(s);
  session->ini_option().SetApplicationFilesDir(parent.ini_option().ApplicationFilesDir());
  Tu_session* p = &parent;
  session->SetClassExternalEvents([p](const std::string& m) { p->ErrorMsg(m); },
                                  [p](const std::string& m, bool d) { return p->DialogMsg(m, d); },
                                  [p](const std::string& t, int n) { p->ShowProgress(t, n); },
                                  [p](bool c) { p->IncProgress(c); }, [p] { p->CloseProgress(); },
                                  [p](const std::string& t, const std::string& d, char c) {
                                    return p->InputDialoge(t, d, c);
                                  },
                                  {});
  return session;
}

}  // namespace

TBackup::TBackup(Tu_session& AParentSession, int ACompId)
    : FSession(OwnSession(AParentSession)), parent_(&AParentSession), server_service_(AParentSession.ServerService()) {
  const std::string ini = AParentSession.ini_option().GetInitFilePath();
  const TGrowthBound defaults;
  restore_seconds_ = SettingNumber(ini, "RestoreSeconds", defaults.seconds);
  restore_seconds_per_mb_ = SettingNumber(ini, "RestoreSecondsPerMB", defaults.seconds_per_mb);
  FSession->ConnectToAccountM();
  FSession->ConnectToCompany(ACompId);
  // After connecting: loading the company options must not replace the program's version.
  FSession->Options().Quendaversion = AParentSession.Options().Quendaversion;
  dump = std::make_unique<Tdump>();
  dump->SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
  dump->SetOnBackUpProgress([this](const std::string&, int object, int total, int) {
    ShowDumpProgress(TermText(499) + " (" + TermText(2297) + ")", object, total);
  });
  dump->SetOnRestorProgress(
      [this](int percent) { ShowDumpProgress(TermText(499) + " (" + TermText(2296) + ")", percent, 100); });
}

TBackup::~TBackup() = default;

TBC_company& TBackup::Company() const { return *FSession->company(); }

void TBackup::ShowDumpProgress(const std::string& text, int object, int total) {
  if (Lv_LastTbid == -1) FSession->ShowProgress(text, total);
  if (object != Lv_LastTbid) FSession->IncProgress(false);
  Lv_LastTbid = object;
}

void TBackup::EndProgress() {
  FSession->CloseProgress();
  Lv_LastTbid = -1;
}

std::string TBackup::DataFolder() { return GetCommonAppDataDir(kDataFolder, true); }

std::string TBackup::BackupFileName() {
  const TDateTime now = Now();
  const TimeParts t = now.Time();
  std::string stamp;
  if (Company().GetOption("usehijri", "0") == "1") {
    stamp = FormatHijriDateTime("[yyyy-MM-dd]", GregorianToHijri(now));
  } else {
    const DateParts d = now.Date();
    stamp = "[" + std::to_string(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day) + "]";
  }
  stamp += "-[" + TwoDigits(t.hour) + "-" + TwoDigits(t.minute) + "]";
  return NamePart(RemoveInvalidFileNameChars(Company().Comp_Name)) + "_" + stamp + ".pbak";
}

std::unique_ptr<Tconnection> TBackup::WorkConnection() {
  const Tconnection& from = FSession->Connection();
  auto conn = std::make_unique<Tconnection>(from.server(), from.Getport());
  conn->AssginConnectionProperty(from, true, true);
  conn->Setdatabase(Company().Comp_DataBase);
  conn->open_connecttion();
  return conn;
}

bool TBackup::BackupToDir(const std::string& FileName) { return WriteBackup(FileName, nullptr); }

bool TBackup::WriteBackup(const std::string& FileName, std::string* image) {
  // The dump works on a connection of its own here, and is given back to the caller's after.
  struct End {
    TBackup* b;
    Tconnection* bound;
    ~End() {
      b->dump->SetConnection(bound);
      b->EndProgress();
    }
  } end{this, dump->Connection()};
  // A full path only: a relative one would land wherever the program happens to run.
  const fs::path target(FileName);
  if (!target.is_absolute()) Raise209(TermText(2880) + " " + TermText(2866));
  {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (!ec && !fs::is_directory(target.parent_path(), ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
      Raise209(TermText(2880) + " " + TermText(2866) + ": " + target.parent_path().string() + " (" + ec.message() +
               ")");
  }
  auto conn = WorkConnection();
  dump->SetConnection(conn.get());
  TBC_company& company = Company();
  // A backup answers true only for a file its restore takes; the safety copy goes back as it
  // stands, as the program's own dump.
  const bool checked = image == nullptr;
  if (checked) RefuseWhatNoBackupHolds(*conn);
  dump->SetCheckedAs(checked ? company.Comp_DataBase : "");
  std::vector<BackupHeaderItem> items = {{"Backupversion", kBackupVersion},
                                         {"backUpPwd", BackupPwdDigest(company.GetBackupPwd())}};
  if (!FSession->Options().Quendaversion.empty()) items.emplace_back("QuendaVersion", FSession->Options().Quendaversion);
  if (company.Comp_Id != 0) {
    items.emplace_back("SqlCommand", CompanyRowCommand(company));
    conn->RunCommand("call acc_SaveOption(" + SqlQuotedStr("bdate") + "," + SqlDateStr(conn->NowServer().DateOnly()) +
                     "," + SqlQuotedStr("a_options") + ")");
  }
  boost::json::array sums;
  std::vector<std::string> tables;
  conn->GetTablesList(tables);  // base tables: a view is not in the backup and has no checksum
  for (const std::string& table : tables) {
    auto q = conn->CreateQuery();
    // a table of any name, since a file once restored may have brought one
    q->SQL().Add("CHECKSUM TABLE " + QuoteIdent(table));
    q->Open();
    sums.push_back({{"tbl", table}, {"checksum", q->IsEmpty() ? "" : q->Fields(1).AsString()}});
  }
  items.emplace_back("TblCheckSum", boost::json::serialize(sums));
  bool written = false;
  try {
    written = dump->BackUpToFile(FileName, BuildHeaderLines(items), image);
  } catch (const std::system_error& e) {
    RaiseFileError(FileName, e.code());
  }
  // Refused by the restore's own reading of what was written, or a file of that name exists.
  if (!written && !dump->Refusal().empty()) Raise209(TermText(4052), dump->Refusal());
  if (!written) RaiseFileError(FileName, std::make_error_code(std::errc::file_exists));
  return true;
}

// The dump holds the database's tables and its views' names only as such: a table of another
// kind (a sequence, a system-versioned table) would be left out of the file without a word.
void TBackup::RefuseWhatNoBackupHolds(Tconnection& conn) {
  auto q = conn.CreateQuery();
  q->SQL().Add("SHOW FULL TABLES WHERE Table_type NOT IN ('BASE TABLE', 'VIEW')");
  q->Open();
  if (!q->IsEmpty())
    Raise209(TermText(4052), "the table `" + q->Fields(0).AsString() + "` is a " + q->Fields(1).AsString() +
                                 ", which a backup does not hold");
}

bool TBackup::BackupToBackupDir() {
  auto folder = [this](const char* option) {
    std::string path = Company().GetOption(option, "");
    std::replace(path.begin(), path.end(), '\\', '/');  // either separator, as stations typed it
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
  };
  const std::string first = folder("Bpath"), second = folder("Bpath2");
  if (first.empty() || !ForceDirectories(first)) return false;
  const std::string name = BackupFileName();
  BackupToDir(first + name);
  if (!TrimView(second).empty() && ForceDirectories(second)) {
    std::error_code ec;
    fs::copy_file(first + name, second + name, fs::copy_options::skip_existing, ec);
  }
  AddBackupToDb(name.substr(0, name.size() - 5));
  return true;
}

bool TBackup::AddBackupToDb(const std::string& FileName) {
  return FSession->Connection().RunCommand(std::vector<std::string>{
      "INSERT INTO " + QuotedName(FSession->MasterDatabase()) + ".company_backup",
      "  (Comp_id, backup_name, backup_path, backup_date, backup_time, backup_notice)",
      "VALUES(" + std::to_string(Company().Comp_Id) + "," + SqlQuotedStr(FileName + ".pbak") + ",'',CURDATE(),CURTIME(),''",
      ");COMMIT;"});
}

bool TBackup::RestorDb(const std::string& FileName) {
  // Read once: whatever happens to the file meanwhile, the bytes checked are the bytes that run.
  called_ = std::chrono::steady_clock::now();
  std::string image;
  if (!ReadWholeFile(FileName, image)) image.clear();
  return Restore(std::move(image));
}

bool TBackup::Restore(std::string image) {
  FIsDbDroped = false;
  // A restore of the company elsewhere, or its delete, would cross this one's account, safety
  // copy and drop; the synchronisation program writes the same database. The put-back is this
  // restore's own roll-back, under its lock: nothing refuses it.
  std::unique_ptr<Tconnection> lock_connection;
  std::optional<TRestoreLock> lock;
  if (!FTempRestorMode) {
    if (TBc_Ptp::CheckIfPtpSyncAlreadyRuning(Company().Comp_Id, server_service_, false))
      throw EAccountException::CreateTerm(3446, 208);
    lock_connection = WorkConnection();
    lock.emplace(*lock_connection, Company().Comp_DataBase);
    lock_ = &*lock;
    lock_lost_ = lock_taken_ = marked_ = false;
    mark_ = "quenda_restoring_" + HexText(RandomBytes(8));
  }
  struct Forget {
    TBackup& b;
    const bool own;
    ~Forget() {
      if (own) b.lock_ = nullptr;
    }
  } forget{*this, !FTempRestorMode};
  try {
    auto conn = WorkConnection();
    if (!FTempRestorMode) {
      ForceDirectories(DataFolder() + "temporary");
      safety_copy_.clear();
    }
    const bool result = RestoreAnyGeneration(std::move(image), *conn);
    if (result && FSession->Plugins()) FSession->Plugins()->NotifyRestorBackup();
    EndProgress();
    return result;
  } catch (...) {
    if (!FTempRestorMode && FIsDbDroped && !safety_copy_.empty()) PutBackAndRefuse(std::current_exception());
    EndProgress();
    throw;
  }
}

namespace {

// What names a failed statement of the program's in a refusal: the server's message and the
// statement's start (its first line, cut).
std::string Described(const EDatabaseError& e) {
  const std::string text = e.what();
  const std::size_t sql = text.find("\nSQL: ");
  if (sql == std::string::npos) return text;
  std::string statement = text.substr(sql + 6, text.find('\n', sql + 6) - sql - 6);
  if (statement.size() > 120) statement = statement.substr(0, 120) + "...";
  return ServerMessage(e) + " (in: " + statement + ")";
}

}  // namespace

// Every failure after the drop ends as a numbered refusal that says why, the company put back: a
// user who held what the work after the rows had to change is named (211) as the drop names one.
void TBackup::PutBackAndRefuse(std::exception_ptr failure) {
  bool waited = false;
  try {
    std::rethrow_exception(failure);
  } catch (const EDatabaseError& e) {
    waited = e.ErrorCode() == kLockWaitTimeout;
  } catch (...) {
  }
  // named before the put-back ends them
  const std::string users = waited ? CompanyUsers(FSession->MConnection()) : "";
  try {
    // Another restore or a delete took the company once this one's lock was lost: it is theirs.
    if (!CompanyStillOurs()) throw std::runtime_error("another restore or a delete of the company took its lock");
    PutBackSafetyCopy();
  } catch (const std::exception& e) {
    EndProgress();
    RaisePutBackFailed(safety_copy_, e.what());
  }
  EndProgress();
  if (lock_lost_) RaiseLockLost();
  if (!users.empty()) RaiseInUse(users);
  try {
    std::rethrow_exception(failure);
  } catch (const EAccountException&) {
    throw;
  } catch (const EDatabaseError& e) {
    Refuse(Described(e));
  } catch (const std::exception& e) {
    Refuse(e.what());
  }
  throw std::logic_error("a restore failed otherwise than with an exception");
}

// The company belongs to the restore from the drop on: the put-back tries again (each time
// ending the sessions that hold the company first) until it has put the safety copy back whole,
// or until its own bound runs out.
void TBackup::PutBackSafetyCopy() {
  // Read back only now: the load before it holds the restored file and its window, not this too.
  std::string image;
  if (!ReadWholeFile(safety_copy_, image)) throw std::runtime_error("the safety copy cannot be read");
  FTempRestorMode = true;
  struct Back {
    bool& mode;
    ~Back() { mode = false; }
  } back{FTempRestorMode};
  called_ = std::chrono::steady_clock::now();  // a bound of its own
  const auto until = called_ + RestoreBound(image.size()).MaxTime(image.size());
  for (;;) {
    RequireCompany();
    if (!CompanyStillOurs()) throw std::runtime_error("another restore or a delete of the company took its lock");
    try {
      Restore(image);
      return;
    } catch (...) {
      if (std::chrono::steady_clock::now() >= until) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

std::string TBackup::LockWaits(long long most) const { return quenda::LockWaits(most, deadline_); }

// Gives false only for a previous-generation file with another password; every other failure
// raises. The text of a file runs on connections of the company's restore account, whose rights
// end at the company's database; the program's own statements, and the safety copy, which is
// the program's own dump of the live database, run on the administrator's connection `admin`.
bool TBackup::RestoreAnyGeneration(std::string image, Tconnection& admin) {
  dump->SetAddDelimiterSpace(false);
  // A file is outside input, checked first and watched while it runs; the safety copy goes
  // back whole, its triggers as they were.
  dump->SetConfinedTo(FTempRestorMode ? "" : Company().Comp_DataBase);
  const TGrowthBound bound = RestoreBound(image.size());
  deadline_ = *bound.Deadline(image.size());
  dump->SetGrowthWatcher(admin.Settings(), bound);
  dump->SetRestoreLock(lock_ ? lock_->Name() : "", lock_ ? lock_->Holder() : 0);
  single_byte_ = false;
  company_row_.clear();
  if (!LoadFile(std::move(image), admin, bound)) return false;
  try {
    if (!AfterRestore(admin, bound)) Refuse("the upgrade of the restored database failed");
  } catch (const TGrowthExceeded& e) {
    Refuse(e.what());
  } catch (const EAccountException&) {
    throw;
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(e.ErrorCode(), "after the rows, " + Described(e));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("after the rows, ") + e.what());
  }
  if (!FTempRestorMode) {
    admin.execute_script("DROP TABLE IF EXISTS " + QuotedName(mark_));
    marked_ = false;
  }
  return true;
}

namespace {

// A legacy archive of the oldest backups, told by its first entry; its name is a path, well
// within the bytes looked at.
bool OldestGeneration(const std::string& image) {
  std::istringstream start(image.substr(0, std::size_t{64} << 10));
  return TBackupFile::CheckArchive(start);
}

}  // namespace

bool TBackup::LoadFile(std::string image, Tconnection& admin, const TGrowthBound& bound) {
  const std::string db = Company().Comp_DataBase;
  std::unique_ptr<TRestoreAccount> account;
  std::unique_ptr<Tconnection> restore;
  struct Unbind {
    Tdump& d;
    ~Unbind() { d.SetConnection(nullptr); }
  } unbind{*dump};
  auto before = [&] {
    if (!FTempRestorMode) {
      // The account and a connection of it first: a server that refuses either refuses the
      // restore before anything changed.
      account = std::make_unique<TRestoreAccount>(admin, db);
      ConnectionSettings s = account->Settings();
      if (single_byte_) {
        s.charset = "cp1256";
        s.use_unicode = false;
      }
      restore = std::make_unique<Tconnection>(s);
      restore->open_connecttion();
      // and every reading of the watch, and the end of a statement of the account
      TGrowthWatch::TryRights(admin.Settings(), db, restore->get_my_connection()->ServerThreadId());
      restore->Close_connecttion();
      WriteSafetyCopy();
      // The safety copy of a large company takes its time: a restore already past its bound
      // stops here, with nothing changed.
      if (std::chrono::steady_clock::now() > deadline_) Refuse("the restore ran past its time before the drop");
      RequireLock();
    }
    // The database is made anew, so nothing of what it held (a trigger among it) runs while
    // the file's rows go in.
    DropAndCreate(admin);
    dump->SetConnection(restore ? restore.get() : &admin);
  };
  try {
    std::vector<std::string> lines;
    try {
      if (ReadPackedStreamParams(image, lines)) {
        if (!RestorePrevious(image, before)) return false;
      } else if (OldestGeneration(image)) {
        // Its cipher is not read here, and its SQL script would reach the server as it stands.
        Refuse("a backup of the oldest generation (an enciphered archive), which this program does not read");
      } else {
        bool refused = false;
        if (!dump->RestorFromImage(
                std::move(image), [&](const std::vector<std::string>& header) { return HeaderCheck(header, true); },
                refused, before, [] { return true; }))
          Refuse(pwd_refused_ ? "the file's backup password is not the company's" : dump->Refusal());
      }
    } catch (const TGrowthExceeded& e) {
      Refuse(e.what());
    } catch (const EDatabaseError& e) {
      if (e.ErrorCode() == kStatementTimeout) Refuse("a statement ran past its time");  // not its text: the rows
      throw;
    }
    // The account is locked again as it goes, which must not cross another restore's.
    RequireLock();
  } catch (...) {
    if (account && !CompanyStillOurs()) account->Abandon();
    throw;
  }
  return true;
}

// The whole header is checked (format, version, password) before any item is applied, so that
// a refused file changes nothing, whatever the order of its items; the company row waits for
// the restored database.
bool TBackup::HeaderCheck(const std::vector<std::string>& lines, bool current) {
  std::vector<BackupHeaderItem> items;
  if (!ReadHeaderItems(lines, items)) return false;
  bool has_pwd = false;
  pwd_refused_ = false;
  for (const auto& [caption, value] : items) {
    if (caption == "Backupversion") {
      const int version = StrToIntSafe(value, 0);
      if (version == 2) single_byte_ = true;
      if (version == 3 && current) dump->SetAddDelimiterSpace(true);
    } else if (caption == "backUpPwd") {
      has_pwd = true;
      if ((!FTempRestorMode || !current) && !BackupPwdMatches(value, Company().GetBackupPwd())) pwd_refused_ = true;
      if (pwd_refused_) return false;
    } else if (caption == "QuendaVersion") {
      if (CompareVersionStr(value, FSession->Options().Quendaversion, false) == 1)
        throw EAccountException::CreateTerm(2931, 301);
    }
  }
  // A header without the password item is no backup of ours.
  if (!has_pwd) return false;
  for (const auto& [caption, value] : items)
    if (caption == "SqlCommand") company_row_ = value;
  return true;
}

bool TBackup::RestorePrevious(const std::string& image, const std::function<void()>& before) {
  std::vector<std::string> lines;
  std::uint64_t unpacked = 0, packed = 0;
  // A main content that declares more than a dump packs into is refused before it unpacks.
  if (!ReadPackedStreamParams(image, lines) || !ReadPackedStreamLength(image, unpacked, packed) ||
      (!FTempRestorMode && !RestoreBound(image.size()).Unpacks(packed, unpacked)))
    Refuse("the main stream declares more than its packed bytes hold");
  if (!HeaderCheck(lines, false)) {
    if (pwd_refused_) return false;
    Refuse("the header was refused");
  }
  // unpacked a piece at a time, checked whole before anything changes
  if (!dump->RestoreFromPacked(image, before)) Refuse("the main stream, " + dump->Refusal());
  return true;
}

void TBackup::Refuse(const std::string& why) { Raise210(*FSession, Company().Comp_DataBase, why); }

// The current database, backed up just before the restore changes it; a restore of the safety
// copy itself writes none.
// Safety copies are never deleted: a second restore within the minute of the first, or one of
// another company of the same name, takes the name with the next number in brackets.
void TBackup::WriteSafetyCopy() {
  if (FTempRestorMode) return;
  const std::string name = BackupFileName(), folder = DataFolder() + "temporary/";
  const std::string stem = name.substr(0, name.size() - std::string_view(".pbak").size());
  std::string copy = folder + name;
  std::error_code ec;
  for (int n = 2; fs::exists(copy, ec) && n < 1000; ++n) copy = folder + stem + "(" + std::to_string(n) + ").pbak";
  std::string image;  // the program's own dump: written as it stands, not read back as outside input
  WriteBackup(copy, &image);
  safety_copy_ = copy;
}

// From the drop on, the database may be gone: any failure puts the safety copy back. A drop
// that fails stops the restore, which must never write into what the database held.
// The drop takes every table of the company before it drops any: a user who holds one (an open
// transaction, a report reading it) makes it wait, and a short wait tells that the company is
// in use while nothing changed yet. The put-back ends the sessions on the company first.
void TBackup::DropAndCreate(Tconnection& conn) {
  const std::string& db = Company().Comp_DataBase;
  const long long wait = FTempRestorMode ? kPutBackLockWait : kInUseLockWait;
  if (FTempRestorMode) EndCompanySessions(conn);
  conn.execute_script("SET SESSION " + LockWaits(wait));
  FIsDbDroped = db_missing_ = true;
  marked_ = marked_ && !FTempRestorMode;  // the put-back's drop takes the mark with it
  try {
    // The put-back drops what the failed restore left, its triggers first (a drop the server
    // ended midway would leave their files behind, and no later drop could succeed); a live
    // company's drop waits for its users instead, who may still hold its tables.
    if (FTempRestorMode) {
      // A drop ended by the server may leave the folder without tables but with a trigger file's
      // copy: the tables the database had at the put-back's first try are named to the next.
      if (put_back_tables_.empty()) {
        TQuery q(&conn);
        q.SQL().Add("select table_name from information_schema.tables where table_type='BASE TABLE' and "
                    "table_schema=" + SqlQuotedStr(db));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) put_back_tables_.push_back(q.Fields(0).AsString());
      }
      conn.DropDatabase(db, CompanyTriggerNames(), put_back_tables_);
    }
    else conn.execute_script("DROP DATABASE IF EXISTS " + QuotedName(db));
  } catch (const EDatabaseError& e) {
    if (FTempRestorMode || e.ErrorCode() != kLockWaitTimeout) throw;
    FIsDbDroped = db_missing_ = false;
    RaiseInUse(CompanyUsers(conn));
  }
  conn.execute_script(conn.GetCreateDataBase(db));
  db_missing_ = false;
  // A restore that took the company's lock once this one lost it would drop this database, and
  // its mark with it: this one then leaves the company to it.
  if (!FTempRestorMode) {
    conn.execute_script("CREATE TABLE " + QuotedName(db) + "." + QuotedName(mark_) + " (a int)");
    marked_ = true;
  }
  conn.Close_connecttion();
  conn.Setdatabase(db);
  conn.open_connecttion();
  conn.execute_script("SET SESSION " + LockWaits(wait));  // a session of its own again
}

TGrowthBound TBackup::RestoreBound(std::uint64_t file_bytes) const {
  TGrowthBound bound;
  bound.seconds = restore_seconds_;
  bound.seconds_per_mb = restore_seconds_per_mb_;
  bound.file_bytes = file_bytes;
  bound.since = called_;
  return bound;
}

namespace {

// The program's routines join the journal by these columns (the balances' recalculation, the
// vouchers' figures): a file may bring the tables without their keys, which would make every
// join scan them whole.
constexpr std::pair<const char*, const char*> kRoutineKeys[] = {{"acc_account", "Acc_Id"},
                                                                 {"acc_bonds", "Bn_Id"},
                                                                 {"acc_moneymoves", "MM_Bn_Id"},
                                                                 {"acc_moneymoves", "MM_Acc_Id"}};

// Options that name a folder the program writes to or an address it sends to.
constexpr const char* kWhereOptions[] = {
    "Bpath",         "Bpath2",     "backpath",   "backpath2",    "MPIcPath",       "AttachmentsFolder",
    "ftpservername", "SmtpServer", "SenderMail", "UserSendMail", "CashCloseMAils", "AdminMob"};

// Adds a key on each of those columns that no key of the restored table leads with.
void AddRoutineKeys(Tconnection& conn) {
  for (const auto& [table, column] : kRoutineKeys) {
    const std::string where = " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " + SqlQuotedStr(table) +
                              " AND COLUMN_NAME = " + SqlQuotedStr(column);
    if (conn.RunSelect("SELECT COUNT(*) FROM information_schema.COLUMNS" + where, Variant(0)).ToInt64() == 0) continue;
    if (conn.RunSelect("SELECT COUNT(*) FROM information_schema.STATISTICS" + where + " AND SEQ_IN_INDEX = 1",
                       Variant(0))
            .ToInt64() > 0)
      continue;
    conn.execute_script("ALTER TABLE " + QuoteIdent(table) + " ADD KEY (" + QuoteIdent(column) + ")");
  }
}

}  // namespace

bool TBackup::AfterRestore(Tconnection& conn, const TGrowthBound& bound) {
  // What runs after the rows reads what the file brought: it runs within the restore's bound
  // and under a watch as the rows did, and ends past it. The safety copy is the program's own.
  // Its statements (the triggers among them) wait for a user of the company no longer than the
  // drop does, and never past the bound: a wait left pending on the server would hold up every
  // backup of any company (which waits for the server's schema changes to end).
  for (Tconnection* c : {&conn, &FSession->Connection(), &FSession->MConnection()})
    c->execute_script("SET SESSION " + LockWaits(FTempRestorMode ? kPutBackLockWait : kInUseLockWait));
  std::unique_ptr<TGrowthWatch> watch;
  if (!FTempRestorMode) {
    watch = std::make_unique<TGrowthWatch>(conn.Settings(), Company().Comp_DataBase, 0, bound);
    if (lock_) watch->HoldLock(lock_->Name(), lock_->Holder());
    for (const Tconnection* c : {&conn, &FSession->Connection()})
      watch->Watch(c->get_my_connection()->ServerThreadId());
  }
  try {
    const bool done = UpgradeRestored(conn);
    if (watch && watch->Exceeded()) watch->Raise();
    return done;
  } catch (const EDatabaseError&) {
    if (watch && watch->Exceeded()) watch->Raise();
    throw;
  }
}

bool TBackup::UpgradeRestored(Tconnection& conn) {
  TBC_company& company = Company();
  if (!FTempRestorMode) {
    RequireLock();  // the watch looks at it only now and then
    // Whatever the file made of them, the program's own tables take the program's shape.
    RemakeProgramTables(conn);
    AddRoutineKeys(conn);
  }
  const bool has_triggers =
      !conn.RunSelect("SHOW TRIGGERS from " + QuotedName(company.Comp_DataBase), Variant(std::string()))
           .ToString()
           .empty();
  const bool force = !(FTempRestorMode && has_triggers);
  // The restore's own session runs the upgrade, as a login would: steps that read this
  // computer, the master options or the languages act for the restored company.
  if (!Update_Acocunt(&FSession->Connection(), FSession->MConnection(), company.Comp_DataBase, company.Comp_Name,
                      SessionUpgradeEnvironment(*FSession), force,
                      [this](const std::string& t, int n) { FSession->ShowProgress(t, n); },
                      [this](bool c) { FSession->IncProgress(c); }, [this] { FSession->CloseProgress(); },
                      FSession.get()))
    return false;
  // A file's triggers never run: the company's own are made again, and the figures of a file
  // of an older program, which its journal may not bear out, are rebuilt from the journal.
  CreateCompanyTriggers(conn);
  conn.execute_script("call acc_RecalcBalances()");
  // The company row only now: a refused or failed restore leaves it as it was.
  if (!company_row_.empty()) RestoreCompanyRow(company, company_row_);
  if (FTempRestorMode) return true;
  TDC_Options::SaveOption_account(conn, "web_pass", "", "branch_a_options");
  TDC_Options::SaveOption_account(conn, "trstype", "1", "a_options");
  // The file's previous year is not followed: a user with the right to both links it again.
  TDC_Options::SaveOption_account(conn, "LastYearFile", "", "a_options");
  TDC_Options::DropLastYearLink(FSession->MConnection(), company.Comp_DataBase);
  TDC_Options::SaveOption_account(conn, "MailPass", "", "a_options");
  // A file's options must not choose where this installation writes: folders of backups,
  // pictures and attachments, the server backups go up to, and the addresses mail and messages
  // go to. Options the file does not hold stay unset.
  std::string listed;
  for (const char* option : kWhereOptions) listed += (listed.empty() ? "" : ",") + SqlQuotedStr(option);
  conn.execute_script("UPDATE a_options SET OP_Value = '' WHERE OP_Var IN (" + listed + ")");
  company.SetcompanyInfo(company.Comp_Id);
  company.comp_options.clear();
  company.comp_uniqueoptions.clear();
  company.SaveData();
  return true;
}

}  // namespace quenda
