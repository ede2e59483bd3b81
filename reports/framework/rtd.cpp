/*
 * Reads and writes rows of tbl_rtd through the session's connection, with the session's user id in
 * the conditions that load, change or delete a row. A load clears the object first, and an RTD_ID
 * of 0 afterwards means nothing was found; saverecord reads the same 0 as "insert". TBC_RTD turns
 * an empty load into an exception, and the list class first collects ids and then loads each
 * definition through it.
 */
#include "reports/framework/rtd.h"

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace {

EAccountException NotFound(int code) { return EAccountException::CreateTerm(6388, code); }

}  // namespace

int TDC_RTD::UserId() const { return FUsersession->user().UserID; }

void TDC_RTD::Clear() {
  RTD_ID = 0;
  RTD_Name.clear();
  RTD_Type = 0;
  RTD_Params.clear();
  RTD_EXTRA.clear();
  RTD_Autorefresh = false;
  RTD_UUID.clear();
}

// Another user's id matches no row, just like an unknown one, and both leave the object cleared.
void TDC_RTD::loadrecord(int id) {
  Clear();
  TQuery q(&Session().Connection());
  q.SQL().Add("select * from tbl_rtd where rtd_id=" + std::to_string(id) + " and rtd_user_id=" +
              std::to_string(UserId()) + " limit 1");
  q.Open();
  if (q.Eof()) return;
  RTD_ID = static_cast<int>(q.FieldByName("rtd_id").AsInteger());
  RTD_Name = q.FieldByName("rtd_name").AsString();
  RTD_Type = static_cast<int>(q.FieldByName("rtp_type_id").AsInteger());
  RTD_EXTRA = q.FieldByName("rtd_extra_info").AsString();
  RTD_Autorefresh = q.FieldByName("rtd_autorefresh").AsString() == "1";
  RTD_Params = q.FieldByName("rtd_params").AsString();
  RTD_UserId = static_cast<int>(q.FieldByName("rtd_user_id").AsInteger());
  RTD_UUID = q.FieldByName("rtd_uuid").AsString();
}

// The uuid lookup does not filter by user; loadrecord does that afterwards. A uuid of another
// user's definition therefore yields an id but still loads nothing.
void TDC_RTD::loadrecordbyguide(const std::string& uuid) {
  loadrecord(static_cast<int>(
      Session().Connection().RunSelect("select rtd_id from tbl_rtd where rtd_uuid=" + SqlQuotedStr(uuid, true), 0).ToInt64()));
}

// The last element is the one with the highest id, so the newest insert and not the latest edit.
void TDC_RTD::LoadLastElement() {
  Clear();
  const int64_t id = Session()
                         .Connection()
                         .RunSelect("select max(rtd_id) from tbl_rtd where rtd_user_id=" + std::to_string(UserId()), 0)
                         .ToInt64();
  if (id != 0) loadrecord(static_cast<int>(id));
}

// All checks come before the write: a name is present, no other definition of the user has it, and
// an update targets the user's own row.
void TDC_RTD::saverecord() {
  // The name is stored trimmed, so blanks alone are no name.
  if (TrimView(RTD_Name).empty()) throw EAccountException::CreateErrCode(TermText(2880) + TermText(535), 1293);
  Tconnection& c = Session().Connection();
  const std::string user = std::to_string(UserId());
  std::string same = "select rtd_id from tbl_rtd where rtd_user_id=" + user + " and rtd_name=" + SqlQuotedStr(RTD_Name, true);
  // Leaves the definition itself out of the search; otherwise saving number 7 under its unchanged
  // name would find 7 and be refused as a duplicate.
  if (RTD_ID != 0) same += " and rtd_id<>" + std::to_string(RTD_ID);
  if (c.RunSelect(same, 0).ToInt64() != 0)
    throw EAccountException::CreateErrCode(TermText(2899) + "-" + TermText(535), 1292);
  // Only the owner changes a definition; an update never moves one to another user.
  if (RTD_ID != 0 && c.RunSelect("select rtd_user_id from tbl_rtd where rtd_id=" + std::to_string(RTD_ID), 0)
                             .ToInt64() != UserId())
    throw NotFound(1290);
  TQuery q(&c);
  SqlLines& sql = q.SQL();
  if (RTD_ID == 0) {
    // MySQL's "insert ... set" form lets both statements share the assignments below. The uuid is
    // given on insert only, so an update keeps the one already shared.
    sql.Add("insert tbl_rtd set rtd_id = null,");
    sql.Add("rtd_uuid = UUID(),");
  } else {
    sql.Add("update tbl_rtd set ");
  }
  sql.Add("rtd_name=" + SqlQuotedStr(RTD_Name, true) + ",");
  sql.Add("rtp_type_id=" + std::to_string(RTD_Type) + ",");
  sql.Add("rtd_extra_info=" + SqlQuotedStr(RTD_EXTRA, true) + ",");
  sql.Add(std::string("rtd_autorefresh=") + (RTD_Autorefresh ? "1" : "0") + ",");
  sql.Add("rtd_params=" + SqlQuotedStr(RTD_Params, true) + ", ");
  // The last assignment has no comma, since the where clause or the end of the insert follows; new
  // columns belong above it.
  sql.Add("rtd_user_id=" + user + " ");
  if (RTD_ID != 0) {
    sql.Add(" where rtd_id=" + std::to_string(RTD_ID) + " and rtd_user_id=" + user + " ");
    q.Execute();
    return;
  }
  // LAST_INSERT_ID() is kept per connection, so it is read in the same script as the insert. The
  // script returns a row and therefore needs Open, not Execute. The generated uuid is not read
  // back; load the record to get it.
  sql.Add("; select LAST_INSERT_ID() as id; ");
  q.Open();
  RTD_ID = static_cast<int>(q.FieldByName("id").AsInteger());
}

void TDC_RTD::deleterecord() {
  if (RTD_ID == 0) throw NotFound(1290);
  deletertd(Session(), RTD_ID);
}

// An id that belongs to another user, or to nobody, deletes no row and raises nothing here.
void TDC_RTD::deletertd(Tu_session& usersession, int rtdid) {
  usersession.Connection().RunCommand("delete from tbl_rtd where rtd_id=" + std::to_string(rtdid) +
                                      " and rtd_user_id=" + std::to_string(usersession.user().UserID));
}

// Unlike the loads, this searches the definitions of all users. The inner join also gives 0 for a
// definition whose user row is gone.
int TDC_RTD::GetRtdOwnerUserInfo(Tu_session& session, const std::string& RTDGuide, std::string& username) {
  username.clear();
  TQuery q(&session.Connection());
  q.SQL().Add("select rtd_user_id,User_Name from tbl_rtd inner join user_permissions on rtd_user_id=User_Permissions_ID "
              "where rtd_uuid=" + SqlQuotedStr(RTDGuide, true));
  q.Open();
  if (q.Eof()) return 0;
  username = q.FieldByName("User_Name").AsString();
  return static_cast<int>(q.FieldByName("rtd_user_id").AsInteger());
}

// Report ids without a case here give an empty name.
std::string TDC_RTD::RtdTypeName() const {
  switch (RTD_Type) {
    case 10: return TermText(1391);
    case 13: return TermText(1841);
    case 25: return TermText(6);
    case 488: return TermText(1928);
    case 509: return TermText(1895);
    default: return "";
  }
}

// On failure the object has already been cleared, so the definition it held before is lost.
void TBC_RTD::LoadRTD(int id) {
  loadrecord(id);
  if (RTD_ID == 0) throw NotFound(1290);
}

void TBC_RTD::LoadRTD(const std::string& guide) {
  loadrecordbyguide(guide);
  if (RTD_ID == 0) throw NotFound(1290);
}

// Reuses the caller's query, replacing its text. The "order by" line has no leading blank and
// relies on SqlLines separating its lines.
void tdc_rtdlist::loatrtdlist(TQuery& qry, int rtdtype) {
  qry.close();
  qry.SQL().Clear();
  qry.SQL().Add("select rtd_id from tbl_rtd where rtd_user_id=" + std::to_string(fsession->user().UserID));
  if (rtdtype != 0) qry.SQL().Add(" and rtp_type_id =" + std::to_string(rtdtype));
  qry.SQL().Add("order by rtd_id");
  qry.Open();
}

// Constructing the list already queries the database for the user's definitions of every report.
tbc_rtdlist::tbc_rtdlist(Tu_session& usersession) : tdc_rtdlist(usersession) { getrtdlist(0); }

void tbc_rtdlist::getrtdlist(int rtdtype) {
  TQuery q(&fsession->Connection());
  loatrtdlist(q, rtdtype);
  // Cleared only after the id query has opened, so a failure there keeps the old items.
  Clearlist();
  for (q.First(); !q.Eof(); q.Next()) {
    auto rtd = std::make_unique<TBC_RTD>(*fsession);
    // Each definition costs further queries while the id list is still being read. One deleted in
    // the meantime raises 1290 and leaves the list filled up to that point.
    rtd->LoadRTD(static_cast<int>(q.Fields(0).AsInteger()));
    items.push_back(std::move(rtd));
  }
}

}  // namespace quenda
