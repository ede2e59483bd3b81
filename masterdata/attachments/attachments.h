// TDC_Attachments: one file attached to a record (an item, client, branch, asset, paper note,
// voucher, bill, sales representative, item class, cost centre or a row of a custom form), and
// the class operations on the table `Attachments`. The file is copied into the company's
// attachments folder (option AttachmentsFolder) under the row's uuid and the source's
// extension. TDC_Attachment_List: the attachments of one record.
//
// What callers may rely on:
// - SaveData refuses with EAccountException 11001 (no source, no name, a name another
//   attachment of the record has, no folder or one that cannot be made, a source extension
//   that is not plain letters and digits) before it writes anything. The stored file is
//   written before the row is committed; a file that cannot be written raises 11001 and leaves
//   no row (and, on an edit, the row as it was).
// - A stored file name from the table is used only when it has the form this store gives
//   (a uuid and a plain extension) and only inside the attachments folder; any other name
//   gives no path, so no file outside the folder is ever read, written or deleted.
// - Del_Attachments moves every file of the chosen rows aside before the first row goes: a
//   file that cannot be moved raises 11001 with every row and file in place. Files already
//   missing are ignored.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class TDataSet;
class TQuendaRtti;
class Tu_session;

class TDC_Attachments {
 public:
  explicit TDC_Attachments(Tu_session& session) : Fsession(&session) {}

  // Id, user, level, names and path emptied; origin, origin id and references stay.
  void clear();
  // From the current row of `row` when given, else from the table by id; cleared when none.
  void LoadAttachment(int Aattid, const TDataSet* row = nullptr);
  // The attachments folder with a trailing "/"; empty while the option names none.
  std::string GetAttDir() const;
  // The stored file's path; empty for a name this store would not have given.
  std::string GetAttFullPAth() const;
  static std::string GetFName(const std::string& val);
  // AttFullPath names the source file; with AFileStream its bytes are the content instead.
  bool SaveData(const std::string* AFileStream = nullptr);
  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const;

  // The privilege of viewing, adding, editing or deleting attachments of an origin kind; 0 for
  // kinds and modes that have none.
  static int GetPermid(int AttachemntOrgin, OPerationMode OP);
  static int insup_Attachments(Tu_session& Session, OPerationMode Pmode, int fld_att_id,
                               const std::string& fld_att_filename, const std::string& fld_att_fileuuid,
                               int fld_att_fileorigin, int fld_att_fileoriginid, int fld_att_uId, int fld_per_level,
                               int fld_att_extref1, int fld_att_extref2, const std::string& Fld_FileExtention,
                               const std::string& Fld_att_uuid, bool AddToPtpLog,
                               const std::string& TransActionLogUuid);
  static void EndOfAttachmentsInsertUpdateDelete(Tu_session& Session, int att_id, OPerationMode mode,
                                                 const std::string& att_uuid, bool AddToPtpLog,
                                                 const std::string& TransActionLogUuid);
  // Rows by att_id, else by origin and every other argument that is not 0; false (nothing
  // done) when att_id and Att_Orginid are both 0.
  static bool Del_Attachments(Tu_session& Session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                              int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid);
  static std::string GetOriginUUid(Tu_session& Session, int Orgigin, int Originid, int att_extref1, int att_extref2);
  static int GetOriginId(Tu_session& Session, int Orgigin, int att_extref1, int att_extref2,
                         const std::string& OriginUuid);
  static StrArray GetAttachmetFileslist(Tu_session& Session, int Orgigin, int Originid);
  static int GetAttIdByName(Tu_session& Session, int Aatt_fileorigin, int Aatt_fileoriginid, int Aatt_extref1,
                            int Aatt_extref2, const std::string& Aatt_filename, int AExceptId);

  int AttId = 0;
  std::string AttFileName, AttFileUUID;
  int AttFileOrigin = 0, AttFileOrginID = 0, AttUid = 0, AttPerLevel = 0, AttExtRef1 = 0, AttExtRef2 = 0;
  std::string AttFullPath;

  BOOST_DESCRIBE_CLASS(TDC_Attachments, (),
                       (AttId, AttFileName, AttFileUUID, AttFileOrigin, AttFileOrginID, AttUid, AttPerLevel,
                        AttExtRef1, AttExtRef2, AttFullPath),
                       (), ())

 private:
  Tu_session* Fsession;
};

class TDC_Attachment_List {
 public:
  explicit TDC_Attachment_List(Tu_session& session) : fsession(&session) {}

  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TDC_Attachments& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }
  // Replaces the list by the attachments of the record, in the order they were added.
  void get_attachments(int Orgin, int Orginid);
  std::string AttschmentsAsJson() const;

 private:
  Tu_session* fsession;
  std::vector<std::unique_ptr<TDC_Attachments>> items_;
};

// Lets the cascade deletes of the lower libraries remove attachments (attachment_deletes.h).
void RegisterAttachmentsStore();

}  // namespace quenda
