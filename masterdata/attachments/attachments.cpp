/*
 * Keeps files attached to records of many kinds: a row in the attachments table holds the display
 * name, the owner and the references, while the file lies in one folder under the row's uuid plus
 * an extension. SaveData checks the input, writes the row, reads it back to learn the stored path
 * and puts the content there. Del_Attachments moves the files aside before deleting rows and
 * removes them for good after the commit. AttStoredPath links the two sides, and its callers must
 * handle the empty path it gives for a name it does not accept.
 */
#include "masterdata/attachments/attachments.h"

#include <boost/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/json/quenda_rtti.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_json.h"
#include "masterdata/custom_forms/custom_form.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"
#include "stock/writers/attachment_deletes.h"
#include "stock/writers/journal.h"

namespace fs = std::filesystem;

namespace quenda {
namespace {

constexpr int kAttJournalOrigin = 9;
constexpr int kAttCustomFormOrigin = 14;
constexpr int kAttRefusal = 11001;

// An origin kind: the record it points at (no table: privileges only) and its privileges.
struct TAttOrigin {
  int kind;
  const char* table;
  const char* uuid_column;
  const char* id_column;
  int view, add, edit, del;
};
// GetPermid reads the four numbers, AttRecordColumns the names. Kind 14 has no entry because its
// table comes from the custom form, so GetPermid gives 0 for it.
constexpr TAttOrigin kAttOrigins[] = {
    {1, "material", "material_uuid", "Material_id", 600, 608, 609, 610},
    {2, "client", "client_uuid", "Client_ID", 601, 611, 612, 613},
    {3, "comp_branchs", "br_uuid", "br_id", 604, 620, 621, 622},
    {4, "assets", "uuid", "Ass_Id", 603, 617, 618, 619},
    {5, "paper_note", "pn_uuid", "pn_id", 607, 629, 630, 631},
    {6, "acc_bonds", "bn_uuid", "Bn_Id", 605, 623, 624, 625},
    {7, "bill", "bill_uuid", "Bill_ID", 606, 626, 627, 628},
    {8, "delegate", "del_uuid", "del_ID", 602, 614, 615, 616},
    {9, nullptr, nullptr, nullptr, 861, 863, 864, 865},
    {10, nullptr, nullptr, nullptr, 862, 866, 867, 868},
    {12, "material_class", "material_class_uuid", "Material_Class_ID", 771, 772, 773, 774},
    {13, "acc_costcenter", "cc_uuid", "CC_Id", 775, 776, 777, 778},
};

const TAttOrigin* AttOrigin(int kind) {
  for (const TAttOrigin& o : kAttOrigins)
    if (o.kind == kind) return &o;
  return nullptr;
}

// The record's table and its uuid and id columns, all plain names; false when the kind has no
// record (or its custom form cannot be loaded).
bool AttRecordColumns(Tu_session& s, int kind, int form_id, std::string& table, std::string& uuid,
                      std::string& id) {
  // For this kind form_id says which custom form holds the record; GetOriginUUid and GetOriginId
  // pass att_extref1 as form_id. Other kinds ignore it.
  if (kind == kAttCustomFormOrigin) {
    TDc_CustomForm form(s, false);
    if (!form.Load(form_id)) return false;
    table = form.fm_tbname, uuid = form.field_uuid(), id = form.field_id();
  } else if (const TAttOrigin* o = AttOrigin(kind); o && o->table) {
    table = o->table, uuid = o->uuid_column, id = o->id_column;
  } else {
    return false;
  }
  // Callers paste these names into SQL unquoted, and those of a custom form come from loaded data,
  // so each one must pass as a plain name.
  return IsPlainName(table) && IsPlainName(uuid) && IsPlainName(id);
}

[[noreturn]] void AttRefuse(const std::string& message) {
  throw EAccountException::CreateErrCode(message, kAttRefusal);
}
std::string AttMissing(int term) { return TermText(2880) + " " + TermText(term); }

// "" or "." and up to 16 letters and digits: what a stored name may end in.
bool AttPlainExtension(std::string_view ext) {
  if (ext.empty()) return true;
  // 17 is the dot plus 16 characters, and a lone dot is refused: ".pdf" passes, "." and ".a-b" do
  // not.
  if (ext.size() < 2 || ext.size() > 17 || ext[0] != '.') return false;
  for (char c : ext.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The names this store gives: the row's uuid (8-4-4-4-12 hex digits) and a plain extension.
bool AttStoredName(std::string_view name) {
  // The length test must come first, as the loop reads 36 characters. Neither part of an accepted
  // name can hold a slash, so the name cannot point to another folder.
  if (name.size() < 36) return false;
  for (size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? name[i] != '-' : !std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return AttPlainExtension(name.substr(36));
}

std::string AttFolder(Tu_session& s) { return std::string(TrimView(s.Options().AttachmentsFolder)); }

// The stored file of a name from the table, inside the attachments folder; empty when there is
// no folder or the name is not one this store gives.
std::string AttStoredPath(Tu_session& s, const std::string& name) {
  if (AttFolder(s).empty() || !AttStoredName(name) || !s.Functions()) return "";
  return s.Functions()->GetAttachamentFolder(name);
}

// Puts the content (the bytes, or a copy of the source file) at `target` in one step: it is
// written beside it first and then renamed over it. False when any step fails.
bool AttWriteStoredFile(const std::string& target, const std::string& source, const std::string* bytes) {
  // The partial file lies in the same folder, so the rename stays within one file system and a
  // reader of target finds either the old content or the new.
  const std::string part = target + ".part";
  std::error_code ec;
  bool ok;
  if (bytes) {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes the buffer, and a full disk may show only then, so the stream is checked
    // afterwards. A file that could not be opened fails the same check.
    out.close();
    ok = !out.fail();
  } else {
    ok = fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec);
  }
  if (ok) {
    fs::rename(part, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(part, ec);
  return ok;
}

// One attachment row chosen for deletion; `aside` is where its file waits while rows go.
struct TAttDoomedRow {
  // An empty aside means the file was not moved, because it was missing or its turn had not come;
  // AttPutFilesBack and AttRemoveFilesWhenCommitted skip such rows.
  std::string id, uuid, file, aside;
};

// Also works on a half-moved list. Rename errors are ignored so that one stuck file does not hold
// up the others or hide the error the caller is about to raise.
void AttPutFilesBack(Tu_session& s, const std::vector<TAttDoomedRow>& rows) {
  std::error_code ec;
  for (const TAttDoomedRow& r : rows)
    if (!r.aside.empty()) fs::rename(r.aside, AttStoredPath(s, r.file), ec);
}

// Moves the rows' files aside; at the first that cannot go (a rename refused, or something
// other than a plain file), puts back the ones moved and raises.
void AttMoveFilesAside(Tu_session& s, std::vector<TAttDoomedRow>& rows) {
  for (TAttDoomedRow& r : rows) {
    const std::string path = AttStoredPath(s, r.file);
    std::error_code ec;
    // symlink_status examines the link itself, so a link or a folder under a stored name counts as
    // something other than a plain file and is refused.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (path.empty() || !fs::exists(status)) continue;  // already missing
    const std::string aside = path + ".deleting";
    if (fs::is_regular_file(status)) fs::rename(path, aside, ec);
    if (!fs::is_regular_file(status) || ec) {
      // The current row's aside is still empty, as it is recorded only after a successful rename,
      // so just the earlier rows are moved back.
      AttPutFilesBack(s, rows);
      AttRefuse(TermText(4052));
    }
    r.aside = aside;
  }
}

// Inside a transaction (a card's or a document's delete) the files go once it has committed: a
// roll-back brings their rows back, which must find the files. Moving them aside proved that
// each can go; one that still will not go afterwards stays, named by no row.
void AttRemoveFilesWhenCommitted(Tu_session& s, const std::vector<TAttDoomedRow>& rows) {
  TMyConnection& my = *s.Connection().get_my_connection();
  const bool in_transaction = my.Transaction().depth > 0;
  if (in_transaction) AttPutFilesBack(s, rows);
  std::vector<std::string> doomed;
  // In a transaction the files are back under their stored names, so those are listed; otherwise
  // the list holds the ".deleting" names.
  for (const TAttDoomedRow& r : rows)
    if (!r.aside.empty()) doomed.push_back(in_transaction ? AttStoredPath(s, r.file) : r.aside);
  // The paths are captured by value, since the callback may run after the caller's rows are gone.
  my.AfterCommit([doomed] {
    std::error_code ec;
    for (const std::string& path : doomed) fs::remove(path, ec);
  });
}

}  // namespace


// ---- one attachment ---------------------------------------------------------------------------

void TDC_Attachments::clear() {
  AttId = AttUid = AttPerLevel = 0;
  AttFileName.clear(), AttFileUUID.clear(), AttFullPath.clear();
}

// Reads the current record of row, or fetches Aattid itself when row is null; with a row given,
// Aattid is not used. If nothing is found the object stays cleared, with AttId 0.
void TDC_Attachments::LoadAttachment(int Aattid, const TDataSet* row) {
  clear();
  // Declared outside the branch because row points to it until the last field is read.
  std::unique_ptr<TQuery> own;
  if (row == nullptr) {
    own = Fsession->Connection().CreateQuery();
    own->SQL().Add("select * ");
    own->SQL().Add(" from attachments where att_id=" + std::to_string(Aattid));
    own->Open();
    if (own->IsEmpty()) return;
    row = own.get();
  } else if (row->IsEmpty()) {
    return;
  }
  AttId = RowInt(*row, "att_id");
  AttFileName = RowText(*row, "att_filename");
  AttFileUUID = RowText(*row, "att_fileuuid");
  AttFileOrigin = RowInt(*row, "att_fileorigin");
  AttFileOrginID = RowInt(*row, "att_fileoriginid");
  AttUid = RowInt(*row, "att_uId");
  AttPerLevel = RowInt(*row, "per_level");
  AttExtRef1 = RowInt(*row, "att_extref1");
  AttExtRef2 = RowInt(*row, "att_extref2");
  AttFullPath = GetAttFullPAth();
}

std::string TDC_Attachments::GetAttDir() const {
  if (AttFolder(*Fsession).empty() || !Fsession->Functions()) return "";
  return Fsession->Functions()->GetAttachamentFolder("");
}

std::string TDC_Attachments::GetAttFullPAth() const { return AttStoredPath(*Fsession, AttFileUUID); }

// Drops the folder and only the last extension: "docs/plan.tar.gz" gives "plan.tar".
std::string TDC_Attachments::GetFName(const std::string& val) {
  return fs::path(val).stem().string();
}

// On entry AttFullPath names the source; with AFileStream the content comes from the bytes and the
// path supplies the extension. After success it is the stored path. False means that no id came
// back for the row; refused input and failed writes raise instead.
bool TDC_Attachments::SaveData(const std::string* AFileStream) {
  const OPerationMode mode = AttId != 0 ? Myedit : MyInsert;
  const std::string source = AttFullPath;
  if (source.empty()) AttRefuse(AttMissing(2475));
  AttFileName = std::string(TrimView(AttFileName));
  if (AttFileName.empty()) AttRefuse(AttMissing(1301));
  std::error_code ec;
  if (AFileStream == nullptr && !fs::is_regular_file(source, ec)) AttRefuse(AttMissing(2475));
  const std::string extension = fs::path(source).extension().string();
  if (!AttPlainExtension(extension)) AttRefuse(AttMissing(2475));
  // Passing AttId leaves the attachment's own row out of the search, so an edit may keep its name;
  // a new attachment passes 0.
  if (GetAttIdByName(*Fsession, AttFileOrigin, AttFileOrginID, AttExtRef1, AttExtRef2, AttFileName, AttId) != 0)
    AttRefuse(TermText(2899));
  const std::string folder = AttFolder(*Fsession);
  if (folder.empty()) AttRefuse(TermText(4279));
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) AttRefuse(TermText(4280));
  if (Fsession->Functions()) Fsession->Functions()->CheckReadOnlymod(true);

  const int old_id = AttId;
  const std::string old_uuid = AttFileUUID;
  bool wrote = false;
  try {
    // The file is in place before the row is committed: a row never names a file that failed.
    TTransactionScope tx(Fsession->Connection());
    const int id = insup_Attachments(*Fsession, mode, AttId, AttFileName, AttFileUUID, AttFileOrigin, AttFileOrginID,
                                     Fsession->user().UserID, AttPerLevel, AttExtRef1, AttExtRef2, extension,
                                     "getnewuuid", true, "getnewuuid");
    if (id == 0) return false;
    // The uuid is generated by the database, so the row must be read back before the stored path
    // is known. This overwrites AttFullPath, which is why source was copied at the start.
    LoadAttachment(id);
    if (AttFullPath.empty()) AttRefuse(TermText(4052));
    // An edit that keeps its file already has the stored path as its source, and nothing is
    // copied.
    if (AttFullPath != source) {
      // True only if the target did not exist, so the catch block removes a file created by this
      // call and not one that was there before.
      wrote = !fs::exists(AttFullPath, ec);
      if (!AttWriteStoredFile(AttFullPath, source, AFileStream)) {
        wrote = false;
        AttRefuse(TermText(4052));
      }
    }
    tx.Commit();
  } catch (...) {
    if (wrote) fs::remove(AttFullPath, ec);
    // Undoes what LoadAttachment changed: after a failed insert AttId is 0 again and AttFullPath
    // names the source, so a second SaveData call is once more an insert.
    AttId = old_id, AttFileUUID = old_uuid, AttFullPath = source;
    throw;
  }
  return true;
}

boost::json::object TDC_Attachments::ToJson(const TQuendaRtti* ctx) const { return quenda::ToJson(*this, ctx); }

// ---- class operations -------------------------------------------------------------------------

int TDC_Attachments::GetPermid(int AttachemntOrgin, OPerationMode OP) {
  const TAttOrigin* o = AttOrigin(AttachemntOrgin);
  // 0 means that no privilege is defined for the kind or the operation; kind 2 with Myedit gives
  // 612.
  if (!o) return 0;
  switch (OP) {
    case MyView: return o->view;
    case MyInsert: return o->add;
    case Myedit: return o->edit;
    case MyDel: return o->del;
    default: return 0;
  }
}

int TDC_Attachments::insup_Attachments(Tu_session& Session, OPerationMode Pmode, int fld_att_id,
                                       const std::string& fld_att_filename, const std::string& /*fld_att_fileuuid*/,
                                       int fld_att_fileorigin, int fld_att_fileoriginid, int fld_att_uId,
                                       int fld_per_level, int fld_att_extref1, int fld_att_extref2,
                                       const std::string& Fld_FileExtention, const std::string& Fld_att_uuid,
                                       bool AddToPtpLog, const std::string& TransActionLogUuid) {
  const bool update = Pmode != MyInsert && fld_att_id != 0;
  auto n = [](int v) { return std::to_string(v); };
  std::string sql = update ? "update Attachments set " : "insert Attachments set att_id=null,";
  sql += " att_filename=" + SqlQuotedStr(fld_att_filename);
  // The uuid is set once, on insert, by uuid() or from the caller's value. An update leaves it
  // alone, so the stored name can change only in its extension.
  if (!update)
    sql += " ,att_uuid = " +
           (Fld_att_uuid.empty() || Fld_att_uuid == "getnewuuid" ? std::string("uuid()") : SqlQuotedStr(Fld_att_uuid));
  // MySQL evaluates SET from left to right, so att_uuid must be assigned before concat reads it.
  // With ".pdf" the stored name is the 36-character uuid followed by ".pdf".
  sql += " ,att_uId=" + n(fld_att_uId) + " ,att_fileuuid=concat(att_uuid," + SqlQuotedStr(Fld_FileExtention) + ")" +
         " ,att_fileorigin=" + n(fld_att_fileorigin) + " ,att_fileoriginid=" + n(fld_att_fileoriginid) +
         " ,per_level=" + n(fld_per_level) + " ,att_extref1=" + n(fld_att_extref1) +
         " ,att_extref2=" + n(fld_att_extref2);
  if (update) sql += " where  att_id=" + n(fld_att_id);
  sql += " ;commit";
  const int id = static_cast<int>(Session.Connection().ExecuteInsert(sql, update ? fld_att_id : 0));
  EndOfAttachmentsInsertUpdateDelete(Session, id, Pmode, "", AddToPtpLog, TransActionLogUuid);
  return id;
}

// An empty att_uuid is looked up from the row, which must therefore still exist. Del_Attachments
// writes its own entry, with a uuid it read before deleting.
void TDC_Attachments::EndOfAttachmentsInsertUpdateDelete(Tu_session& Session, int att_id, OPerationMode mode,
                                                         const std::string& att_uuid, bool AddToPtpLog,
                                                         const std::string& TransActionLogUuid) {
  if (att_id == 0 || !AddToPtpLog) return;
  const std::string uuid =
      !att_uuid.empty() ? att_uuid
                        : Session.Connection()
                              .RunSelect("select att_uuid from attachments where att_id=" + std::to_string(att_id), "")
                              .ToString();
  WriteJournalEntry(Session, {att_id, uuid, kAttJournalOrigin, 0, mode, TransActionLogUuid});
}

bool TDC_Attachments::Del_Attachments(Tu_session& Session, int att_id, int Att_Orgin, int Att_Orginid,
                                      int att_extref1, int att_extref2, bool AddToPtpLog,
                                      const std::string& TransActionLogUuid) {
  // An attachment or a record must be named: with both at 0 the remaining filters could select a
  // whole kind, or the entire table.
  if (att_id == 0 && Att_Orginid == 0) return false;
  Tconnection& c = Session.Connection();
  auto q = c.CreateQuery();
  for (const char* line : {"select att_id", ",att_fileuuid,att_uuid", "from", "Attachments ", "where att_id!=0 "})
    q->SQL().Add(line);
  // A value of 0 means no filter, not a match on 0. Att_Orgin 2 and Att_Orginid 15 with the rest
  // at 0 select the rows where att_fileorigin=2 and att_fileoriginid=15.
  const std::pair<const char*, int> filters[] = {{"and att_id=", att_id},
                                                 {"and att_fileorigin=", Att_Orgin},
                                                 {"and att_fileoriginid=", Att_Orginid},
                                                 {"and att_extref1=", att_extref1},
                                                 {"and att_extref2=", att_extref2}};
  for (const auto& [condition, value] : filters)
    if (value != 0) q->SQL().Add(condition + std::to_string(value) + " ");
  q->Open();
  // The uuid and file name are collected up front, as the journal entry and the file removal need
  // them once the row is gone.
  std::vector<TAttDoomedRow> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back({RowText(*q, "att_id"), RowText(*q, "att_uuid"), RowText(*q, "att_fileuuid"), ""});
  // Comes before the first delete: if one file cannot be moved, this raises while the table is
  // still unchanged.
  AttMoveFilesAside(Session, rows);
  try {
    for (const TAttDoomedRow& r : rows) {
      c.execute_script("delete from Attachments where att_id=" + r.id);
      if (AddToPtpLog) {
        WriteJournalEntry(Session, {std::stoll(r.id), r.uuid, kAttJournalOrigin, 0, MyDel, TransActionLogUuid});
      }
    }
  } catch (...) {
    AttPutFilesBack(Session, rows);
    throw;
  }
  AttRemoveFilesWhenCommitted(Session, rows);
  // Also the answer when no row matched.
  return true;
}

std::string TDC_Attachments::GetOriginUUid(Tu_session& Session, int Orgigin, int Originid, int att_extref1,
                                           int /*att_extref2*/) {
  std::string table, uuid, id;
  if (Originid == 0 || !AttRecordColumns(Session, Orgigin, att_extref1, table, uuid, id)) return "";
  return Session.Connection()
      .RunSelect("select " + uuid + " from " + table + " where " + id + "= " + std::to_string(Originid), "")
      .ToString();
}

// The reverse of GetOriginUUid, built on the same columns; kinds without a record of their own,
// such as 9 and 10, give 0.
int TDC_Attachments::GetOriginId(Tu_session& Session, int Orgigin, int att_extref1, int /*att_extref2*/,
                                 const std::string& OriginUuid) {
  std::string table, uuid, id;
  if (!AttRecordColumns(Session, Orgigin, att_extref1, table, uuid, id)) return 0;
  return static_cast<int>(
      Session.Connection()
          .RunSelect("select " + id + " from " + table + " where " + uuid + "= " + SqlQuotedStr(OriginUuid), 0)
          .ToInt64());
}

StrArray TDC_Attachments::GetAttachmetFileslist(Tu_session& Session, int Orgigin, int Originid) {
  auto q = Session.Connection().CreateQuery();
  q->SQL().Add("select att_fileuuid from attachments where att_fileorigin=" + std::to_string(Orgigin));
  q->SQL().Add("and att_fileoriginid=" + std::to_string(Originid));
  q->SQL().Add("order by att_id");
  q->Open();
  StrArray files;
  // Names that AttStoredPath rejects are left out, so the list can be shorter than the number of
  // rows. Whether the files exist is not checked.
  for (q->First(); !q->Eof(); q->Next())
    if (std::string path = AttStoredPath(Session, RowText(*q, "att_fileuuid")); !path.empty()) files.push_back(path);
  return files;
}

// Unlike in Del_Attachments, ext refs of 0 are compared too, so the same file name may be used
// again under a different pair of refs.
int TDC_Attachments::GetAttIdByName(Tu_session& Session, int Aatt_fileorigin, int Aatt_fileoriginid,
                                    int Aatt_extref1, int Aatt_extref2, const std::string& Aatt_filename,
                                    int AExceptId) {
  auto n = [](int v) { return std::to_string(v); };
  return static_cast<int>(Session.Connection()
                              .RunSelect("select att_id from attachments where att_fileorigin=" + n(Aatt_fileorigin) +
                                             " and att_fileoriginid=" + n(Aatt_fileoriginid) +
                                             " and att_extref1=" + n(Aatt_extref1) +
                                             " and att_extref2=" + n(Aatt_extref2) +
                                             " and att_filename=" + SqlQuotedStr(Aatt_filename) +
                                             " and att_id<>" + n(AExceptId) + " limit 1",
                                         0)
                              .ToInt64());
}

// ---- the attachments of one record ------------------------------------------------------------

void TDC_Attachment_List::get_attachments(int Orgin, int Orginid) {
  Clear();
  auto q = fsession->Connection().CreateQuery();
  q->SQL().Add("select * ");
  q->SQL().Add(" from attachments where att_fileorigin=" + std::to_string(Orgin) +
               " and att_fileoriginid=" + std::to_string(Orginid));
  q->SQL().Add("order by  att_id");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    auto a = std::make_unique<TDC_Attachments>(*fsession);
    // The open query's current row is reused, so the whole list costs one query; the 0 is not used
    // as an id.
    a->LoadAttachment(0, q.get());
    items_.push_back(std::move(a));
  }
}

std::string TDC_Attachment_List::AttschmentsAsJson() const {
  const TQuendaRtti rtti(fsession);
  boost::json::array list;
  for (const auto& a : items_) list.push_back(a->ToJson(&rtti));
  return boost::json::serialize(list);
}

// ---- the store the cascade deletes reach --------------------------------------------------------

namespace {

// Gives the static Del_Attachments a virtual form, so that code knowing only TAttachmentsDeleter
// can call it.
class TAttachmentsStore : public TAttachmentsDeleter {
 public:
  bool Del_Attachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                       int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid) override {
    return TDC_Attachments::Del_Attachments(session, att_id, Att_Orgin, Att_Orginid, att_extref1, att_extref2,
                                            AddToPtpLog, TransActionLogUuid);
  }
};

}  // namespace

void RegisterAttachmentsStore() {
  // Static because only the address is handed over: the object has to outlive this call, and a
  // repeated call passes the same one.
  static TAttachmentsStore store;
  SetAttachmentsDeleter(&store);
}

}  // namespace quenda
