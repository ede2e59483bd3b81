// What a restore knows of the other sessions on the server: who holds the company it restores,
// ending them, and whether it still holds the company's restore lock.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/dump/growth_watch.h"
#include "core/dump/restore_account.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "maintenance/backup/backup.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

constexpr const char* kInTransaction = "ID IN (SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX)";
// A killed session may still be finishing its statement: how long the restore waits for it to go.
constexpr auto kSessionsLeave = std::chrono::seconds(20);

}  // namespace

std::string TBackup::OwnSessions(Tconnection& admin) const {
  std::string ids = std::to_string(lock_ ? lock_->Holder() : 0);
  for (const Tconnection* c : {&admin, &FSession->Connection(), &FSession->MConnection(), &parent_->Connection(),
                               &parent_->MConnection()})
    if (c->get_my_connection()) ids += "," + std::to_string(c->get_my_connection()->ServerThreadId());
  return ids;
}

std::string TBackup::OtherSessions(Tconnection& admin, const char* column, const std::string& where) const {
  return admin
      .RunSelect("SELECT GROUP_CONCAT(DISTINCT " + std::string(column) +
                     " SEPARATOR ', ') FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND ID NOT IN (" +
                     OwnSessions(admin) + ") AND " + where,
                 Variant(std::string()))
      .ToString();
}

// A session on another database that named a table of the company with its database holds it
// too: the server's performance schema shows such holders, where it is on (as MySQL 8.0 has it)
// and the administrator may read it. Without it such a holder cannot be told from the users of
// other companies, who are never ended: the drop waits for it within its bound.
std::string TBackup::HoldsCompany(Tconnection& admin) {
  const std::string db = SqlQuotedStr(Company().Comp_DataBase);
  if (!schema_locks_) {
    try {
      admin.RunSelect("SELECT COUNT(*) FROM performance_schema.metadata_locks WHERE 1 = 0");
      schema_locks_ = true;
    } catch (const EDatabaseError&) {
      schema_locks_ = false;
    }
  }
  std::string where = "DB = " + db;
  if (*schema_locks_)
    where += " OR ID IN (SELECT t.PROCESSLIST_ID FROM performance_schema.metadata_locks m JOIN "
             "performance_schema.threads t ON t.THREAD_ID = m.OWNER_THREAD_ID WHERE m.OBJECT_SCHEMA = " + db + ")";
  return "(" + where + ")";
}

// Those who hold the company in a statement or a transaction; else whoever is on it; else
// whoever is in a transaction anywhere (a table may be named with its database).
std::string TBackup::CompanyUsers(Tconnection& admin) {
  const char* who = "CONCAT(USER, '@', SUBSTRING_INDEX(HOST, ':', 1))";
  const std::string holds = HoldsCompany(admin);
  std::string named = OtherSessions(admin, who, holds + " AND (COMMAND <> 'Sleep' OR " + kInTransaction + ")");
  if (named.empty()) named = OtherSessions(admin, who, holds);
  if (named.empty()) named = OtherSessions(admin, who, kInTransaction);
  return named;
}

void TBackup::EndCompanySessions(Tconnection& admin) {
  std::vector<std::string> ids;
  SplitToStrArray(OtherSessions(admin, "ID", HoldsCompany(admin)), ",", ids, true, true);
  for (const std::string& id : ids) admin.RunCommand("KILL CONNECTION " + std::to_string(StrToIntSafe(id, 0)));
  // A killed session may still be finishing its statement, which can make a table or a trigger
  // after the drop has read the database's folder: the drop waits until they have left, within
  // the bound.
  if (ids.empty()) return;
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ",") + std::to_string(StrToIntSafe(id, 0));
  // Not the restore's bound, which may be what ended it: a drop beside a statement still
  // writing into the folder leaves files no drop takes.
  const auto until = std::chrono::steady_clock::now() + kSessionsLeave;
  while (admin.RunSelect("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN (" + list + ")",
                         Variant(int64_t{0}))
             .ToInt64() > 0 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void TBackup::RequireLock() {
  if (!lock_ || lock_->Held()) return;
  lock_lost_ = true;
  RaiseLockLost();
}

// Whoever took the lock meanwhile (another restore, a delete) is waited for, as long as the
// put-back may take: one that was refused leaves the company as this restore left it, one that
// dropped it made the database anew, without this restore's mark.
bool TBackup::CompanyStillOurs() {
  if (!lock_ || lock_->Held()) return true;
  lock_lost_ = true;
  // Before the drop there is nothing to put back: whoever took the lock has the company.
  if (!FIsDbDroped && !FTempRestorMode) return false;
  if (!lock_taken_) {
    std::error_code ec;
    const std::uint64_t copy = safety_copy_.empty() ? 0 : std::filesystem::file_size(safety_copy_, ec);
    const auto wait = std::chrono::duration_cast<std::chrono::seconds>(RestoreBound(copy).MaxTime(copy));
    lock_taken_ = !lock_->Regain(wait) || (marked_ && !MarkThere());
  }
  return !lock_taken_;
}

bool TBackup::MarkThere() {
  return FSession->MConnection()
             .RunSelect("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                            SqlQuotedStr(Company().Comp_DataBase) + " AND TABLE_NAME = " + SqlQuotedStr(mark_),
                        Variant(int64_t{0}))
             .ToInt64() > 0;
}

void TBackup::RaiseLockLost() {
  throw EAccountException(TermText(499) + " (" + TermText(2296) + "): " + TermText(10610) +
                              " (the restore's lock was lost)",
                          211);
}

void TBackup::RequireCompany() {
  Tconnection& master = FSession->MConnection();
  const TBC_company& company = Company();
  const std::string db = SqlQuotedStr(company.Comp_DataBase);
  const bool row = master.RunSelect("SELECT COUNT(*) FROM " + QuotedName(FSession->MasterDatabase()) +
                                        ".company WHERE Comp_Id = " + std::to_string(company.Comp_Id) +
                                        " AND Comp_DataBase = " + db,
                                    Variant(int64_t{0}))
                       .ToInt64() > 0;
  const bool made = master.RunSelect("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = " + db,
                                     Variant(int64_t{0}))
                        .ToInt64() > 0;
  if (!row || (!made && !db_missing_)) throw std::runtime_error("the company was deleted meanwhile");
  if (made) return;
  master.execute_script(master.GetCreateDataBase(company.Comp_DataBase));  // as the failed restore's drop left it
  db_missing_ = false;
}

}  // namespace quenda
