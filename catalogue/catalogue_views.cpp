// The record of who holds which catalogue views, and the dropping of views nobody holds.
#include "catalogue/catalogue_views_p.h"

#include <exception>

#include "common/hash.h"
#include "common/sql_text.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "session/base/sql_names.h"

namespace quenda {
namespace detail_catalogue_views {

// A server lock held while views are recorded or dropped, so that a catalogue taking a view
// and one dropping it never interleave.
class DatabaseLock {
 public:
  DatabaseLock(Tconnection& db, const std::string& database)
      : db_(db), name_(SqlQuotedStr("quenda_cv_" + Md5HexUpper(database))) {
    held_ = db_.RunSelect("select get_lock(" + name_ + ",30)", Variant(0)).ToInt64() == 1;
  }
  ~DatabaseLock() {
    if (held_) db_.RunCommand("do release_lock(" + name_ + ")");
  }
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

 private:
  Tconnection& db_;
  std::string name_;
  bool held_ = false;
};

}  // namespace detail_catalogue_views

namespace dviews = detail_catalogue_views;

TCatalogueViewLease::TCatalogueViewLease(TMarluxDataBuliderTables& Tables)
    : tables_(Tables), owner_("quenda_cat_" + Md5HexUpper(Tables.DB().RunSelect("select uuid()").ToString())) {}

TCatalogueViewLease::~TCatalogueViewLease() {
  try {
    tables_.DB().RunCommand("do release_lock(" + SqlQuotedStr(owner_) + ")");
  } catch (const std::exception&) {
    // The connection is gone, and the lock with it.
  }
}

std::string TCatalogueViewLease::Table() const { return QuotedName(database_) + ".catalogue_views"; }

void TCatalogueViewLease::EnsureOwnerLock() {
  Tconnection& db = tables_.DB();
  const std::string owner = SqlQuotedStr(owner_);
  // A reconnected connection has lost the lock: take it again.
  if (db.RunSelect("select ifnull(is_used_lock(" + owner + ") = connection_id(), 0)", Variant(0)).ToInt64() == 1) return;
  db.RunSelect("select get_lock(" + owner + ",0)");
}

void TCatalogueViewLease::Sweep() {
  Tconnection& db = tables_.DB();
  db.execute_script("delete from " + Table() + " where is_used_lock(cv_owner) is null");
  TClientDataSet orphans;
  db.execute_query("select TABLE_NAME from information_schema.VIEWS where TABLE_SCHEMA=" + SqlQuotedStr(database_) +
                       " and TABLE_NAME like " + SqlQuotedStr("DB\\_" + tables_.Name() + "\\_%") +
                       " and lower(TABLE_NAME) not in (select lower(cv_view) from " + Table() + ")",
                   orphans);
  std::string drop;
  for (orphans.First(); !orphans.Eof(); orphans.Next()) {
    const std::string view = orphans.Fields(0).AsString();
    if (!IsPlainName(view)) continue;
    drop += (drop.empty() ? "drop view if exists " : ", ") + QuotedName(database_) + "." + QuotedName(view);
  }
  if (!drop.empty()) db.execute_script(drop);
}

void TCatalogueViewLease::Take(const std::string& Database, const std::vector<std::string>& Views) {
  if (holding_) Release();
  if (!IsPlainName(Database)) return;
  database_ = Database;
  Tconnection& db = tables_.DB();
  db.execute_script("create table if not exists " + Table() +
                    " (cv_view varchar(64) not null, cv_owner varchar(64) not null,"
                    " primary key (cv_view, cv_owner)) engine=InnoDB");
  EnsureOwnerLock();
  dviews::DatabaseLock lock(db, database_);
  Sweep();
  std::string rows;
  for (const std::string& view : Views)
    rows += (rows.empty() ? "" : ",") + std::string("(") + SqlQuotedStr(view) + "," + SqlQuotedStr(owner_) + ")";
  if (!rows.empty()) db.execute_script("insert ignore into " + Table() + " (cv_view, cv_owner) values " + rows);
  holding_ = true;
}

void TCatalogueViewLease::Release() {
  if (!holding_) return;
  holding_ = false;
  try {
    Tconnection& db = tables_.DB();
    dviews::DatabaseLock lock(db, database_);
    db.execute_script("delete from " + Table() + " where cv_owner=" + SqlQuotedStr(owner_));
    Sweep();
  } catch (const std::exception& e) {
    tables_.Log(std::string("views of ") + database_ + " left for the next login: " + e.what());
  }
}

}  // namespace quenda
