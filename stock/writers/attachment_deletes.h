// Deleting the attachments of a record: the rows of `Attachments` chosen by att_id, else by
// origin kind, origin id and the extra references that are not 0, with their stored files.
// The attachment store lives with the master data above this library and registers itself at
// start-up; the cascade deletes of cards and documents call DeleteAttachments before they
// delete their own rows.
//
// What callers may rely on: DeleteAttachments answers what the store answers (false when
// there is nothing to choose by), and false while no store is registered. A store that cannot
// remove a file raises EAccountException and removes nothing, so the caller's delete stops
// before its own rows go. Inside a transaction the files are removed once it has committed, so
// that a delete rolled back keeps them.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

class TAttachmentsDeleter {
 public:
  virtual ~TAttachmentsDeleter() = default;
  virtual bool Del_Attachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                               int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid) = 0;
};
// Process-wide; none (the default) makes DeleteAttachments answer false.
void SetAttachmentsDeleter(TAttachmentsDeleter* deleter);

bool DeleteAttachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                       int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid = "getnewuuid");

}  // namespace quenda
