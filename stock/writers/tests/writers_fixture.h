// A company database shared by the writer tests, a session on it acting as user 7, and small
// readers of what the writers stored.
#pragma once

#include <memory>
#include <string>

#include "common/variant.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"
#include "core/types/account_exception.h"
#include "stock/writers/attachment_deletes.h"

namespace quenda::test {

// An id as it stands in a statement.
inline std::string N(int64_t v) { return std::to_string(v); }

// An attachment store that notes "origin/id" of every delete it is asked for and, while
// `refuse` is set, fails as a store whose file cannot be removed. Registered while it lives.
struct RecordingAttachmentStore : TAttachmentsDeleter {
  RecordingAttachmentStore() { SetAttachmentsDeleter(this); }
  ~RecordingAttachmentStore() override { SetAttachmentsDeleter(nullptr); }
  bool Del_Attachments(Tu_session&, int, int orgin, int orginid, int, int, bool, const std::string&) override {
    asked += std::to_string(orgin) + "/" + std::to_string(orginid) + ";";
    if (refuse) throw EAccountException::CreateErrCode("the file stays", 11001);
    return true;
  }
  std::string asked;
  bool refuse = false;
};

class WritersTest : public SessionDbTest {
 protected:
  void SetUp() override {
    session_ = NewSuiteSession();
    session_->user().UserID = 7;
    Journaling(true);
    db().execute_script("delete from transactions_log");
  }

  Tu_session& session() { return *session_; }
  Tconnection& db() { return session_->Connection(); }

  void Journaling(bool on) {
    session_->Options().SaveOption("ptp_enabled", on ? "1" : "0");
    session_->Options().SaveOption("ptp_syncid", "1");
  }
  Variant Value(const std::string& sql) { return db().RunSelect(sql, Variant()); }
  std::string Text(const std::string& sql) { return Value(sql).ToString(); }
  int64_t Count(const std::string& table, const std::string& where = "1=1") {
    return Value("select count(*) from " + table + " where " + where).AsInt64();
  }
  // "origin/id/type/uuid" of every journal row, in order.
  std::string JournalRows() {
    return Text("select group_concat(concat(tran_orgin,'/',tran_id,'/',tran_type,'/',tran_uuid) order by trlg_id "
                "separator ';') from transactions_log");
  }

  std::unique_ptr<Tu_session> session_;
};

}  // namespace quenda::test
