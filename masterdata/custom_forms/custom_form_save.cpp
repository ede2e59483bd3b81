// Checking, saving and deleting a form, with its user table.
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_forms/custom_form.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "stock/writers/journal.h"
#include "stock/writers/master_writers.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

namespace {

constexpr int kFormsJournalOrigin = 18;
constexpr int kCustomFormsCardKind = 40;
constexpr int kCustomFormPermission = 7;

std::string Parenthesised(int term) { return " ( " + TermText(term) + ")"; }
std::string Quoted(int term) { return TermText(4740) + " \"" + TermText(term) + "\""; }

EAccountException NoTableName() { return EAccountException::CreateErrCode(TermText(2880) + Parenthesised(6723), 16104); }

// The stored name becomes an identifier of DDL and queries: only plain names get there.
bool UsableTableName(const std::string& name) { return !name.empty() && IsPlainName(name); }

}  // namespace

void TDc_CustomForm::CheckCardGuards() const {
  if (TBc_Functions* f = Fsession.Functions()) {
    f->CheckReadOnlymod(true);
    f->CheckInUpCard(kCustomFormsCardKind);
  }
}

bool TDc_CustomForm::CheckData(OPerationMode mode) {
  CheckCardGuards();
  if (TrimView(fm_name).empty())
    throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(1395), 16101);
  std::string same_name = "SELECT fm_id FROM custom_forms WHERE fm_name = " + SqlQuotedStr(fm_name);
  if (mode != MyInsert) same_name += " AND fm_id <> " + std::to_string(fm_id);
  if (StoredInt(same_name) != 0) throw EAccountException::CreateErrCode(TermText(2899) + Parenthesised(1395), 16102);
  if (!UsableTableName(fm_tbname)) throw NoTableName();
  if (mode == MyInsert && Fsession.Connection().CheckTableIfExists(fm_tbname))
    throw EAccountException::CreateErrCode(TermText(2899) + Parenthesised(6723), 16103);
  if (mode == Myedit && fm_fatherid > 0 && Fsession.Functions() &&
      Fsession.Functions()->IsInBranch(fm_fatherid, fm_id, "fm_id", "fm_fatherid", "custom_forms"))
    throw EAccountException::CreateTerm(3472, 16107);
  return true;
}

// "customtbl_" and the next form id, skipping names whose table already exists.
void TDc_CustomForm::AssignNewTableName() {
  int64_t n = StoredInt("select ifnull(max(fm_id),0)+1 from custom_forms");
  while (Fsession.Connection().CheckTableIfExists("customtbl_" + std::to_string(n))) ++n;
  fm_tbname = "customtbl_" + std::to_string(n);
}

void TDc_CustomForm::WriteRow(OPerationMode mode) {
  const bool update = mode == Myedit;
  TCustomFormRow row;
  row.fm_langid = fm_langid;
  row.fm_name = fm_name;
  row.fm_ename = fm_ename;
  row.fm_tbname = fm_tbname;
  row.fm_iscard = fm_iscard;
  row.fm_uuid = fm_uuid;
  row.fm_canshow = fm_canshow;
  // The package a form came with is not edited here and must survive an update.
  if (update) row.fm_packageid = StoredInt("select fm_packageid from custom_forms where fm_id=" + std::to_string(fm_id));
  row.fm_orderid = fm_orderid;
  row.fm_menuname = fm_menuname;
  row.fm_menuename = fm_menuename;
  row.fm_fatherid = fm_fatherid;
  fm_id = static_cast<int>(insup_custom_forms(Fsession.Connection(), update, fm_id, row));
}

void TDc_CustomForm::CreateUserTable() {
  SqlLines sql{"CREATE TABLE IF NOT EXISTS ",
               QuotedName(fm_tbname),
               "(",
               "tbl_id INT(11) NOT NULL AUTO_INCREMENT,",
               "tbl_name varchar(255) NOT NULL default '' ,",
               "tbl_ename varchar(255) NOT NULL default '' ,",
               "tbl_createdatetime datetime  default NULL ,",
               "tbl_alterdatetime datetime  default NULL ,",
               "tbl_createuserid int(11) default NULL ,",
               "tbl_alteruserid int(11) default NULL ,",
               "tbl_uuid VARCHAR(50) NOT NULL DEFAULT '',",
               "tbl_perlevel int(11) default NULL ,",
               "tbl_originid int(11) default NULL ,",
               "tbl_index int(11) default NULL ,",
               "PRIMARY KEY (tbl_id)",
               ")",
               // Rows of a user table are written together with other records of one document.
               "ENGINE = InnoDB;"};
  Fsession.Connection().execute_script(sql);
}

void TDc_CustomForm::Journal(OPerationMode mode, const std::string& TransActionLogUuid) const {
  WriteJournalEntry(Fsession, {fm_id, fm_uuid, kFormsJournalOrigin, 0, mode, TransActionLogUuid});
}

bool TDc_CustomForm::SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog,
                              const std::string& TransActionLogUuid) {
  if (mode == MyInsert) fm_id = 0;
  // A failed save leaves the object as it was, so that saving again inserts the form.
  const int old_id = fm_id, old_order = fm_orderid;
  const std::string old_table = fm_tbname, old_uuid = fm_uuid;
  try {
    // The name check and the new table's number see every form saved before this one; the
    // form's own table is made after the commit, as making a table ends a transaction.
    TNamesScope tx(Fsession.Connection(), "custom_forms");
    if (mode == MyInsert && fm_tbname.empty()) AssignNewTableName();
    if (!UsableTableName(fm_tbname)) throw NoTableName();
    if (ACheckData) CheckData(mode);
    if (fm_uuid.empty() || fm_uuid == "getnewuuid") fm_uuid = NewServerUuid(Fsession.Connection());
    if (fm_orderid == 0)
      fm_orderid = static_cast<int>(StoredInt("select ifnull(max(fm_orderid),0)+1 from custom_forms"));
    WriteRow(mode);
    if (AddToPtpLog) Journal(mode, TransActionLogUuid);
    if (mode == MyInsert) AddIdToPermission_details(Fsession.user(), kCustomFormPermission, fm_id);
    tx.Commit();
  } catch (...) {
    fm_id = old_id, fm_orderid = old_order, fm_tbname = old_table, fm_uuid = old_uuid;
    throw;
  }
  // Only a user form's table is made here: a system table that is missing comes with the
  // upgrade step of its module, which would skip a table of the same name made beforehand.
  if (fm_id > 0 && CanEdit() && !Fsession.Connection().CheckTableIfExists(fm_tbname)) CreateUserTable();
  return true;
}

void TDc_CustomForm::CheckDeletable() const {
  if (!CanEdit()) throw EAccountException::CreateErrCode("You can not delete this table", 16105);
  Tconnection& c = Fsession.Connection();
  if (UsableTableName(fm_tbname) && c.CheckTableIfExists(fm_tbname) &&
      StoredInt("select tbl_id from " + QuotedName(fm_tbname) + " limit 1") != 0)
    throw EAccountException::CreateTerm(4740, 16105);
  const std::string id = std::to_string(fm_id);
  if (StoredInt("select CustomFields_ID from custom_fields where CustomFields_CardID=" + id + " limit 1") != 0)
    throw EAccountException::CreateErrCode(Quoted(9378), 16106);
  if (StoredInt("select fm_id from custom_forms where fm_fatherid=" + id + " limit 1") != 0)
    throw EAccountException::CreateErrCode(Quoted(6891), 16108);
}

bool TDc_CustomForm::Delete(bool AddToPtpLog, const std::string& TransActionLogUuid) {
  CheckCardGuards();
  CheckDeletable();
  Tconnection& c = Fsession.Connection();
  // Dropping a table commits on its own, so it goes before the form's row and journal line,
  // which go together: the table holds no row (checked above), and a form whose row the server
  // then keeps makes its table again on its next save.
  if (UsableTableName(fm_tbname)) c.DropTableIfExists(fm_tbname);
  TTransactionScope tx(c);
  c.execute_script("delete from custom_forms where fm_id= " + std::to_string(fm_id));
  if (AddToPtpLog) Journal(MyDel, TransActionLogUuid);
  tx.Commit();
  Clear(false);
  return true;
}

}  // namespace quenda
