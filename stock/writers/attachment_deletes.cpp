#include "stock/writers/attachment_deletes.h"

#include <atomic>

namespace quenda {
namespace {

std::atomic<TAttachmentsDeleter*> g_attachments_deleter{nullptr};

}  // namespace

void SetAttachmentsDeleter(TAttachmentsDeleter* deleter) { g_attachments_deleter = deleter; }

bool DeleteAttachments(Tu_session& session, int att_id, int Att_Orgin, int Att_Orginid, int att_extref1,
                       int att_extref2, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  TAttachmentsDeleter* deleter = g_attachments_deleter;
  return deleter && deleter->Del_Attachments(session, att_id, Att_Orgin, Att_Orginid, att_extref1, att_extref2,
                                             AddToPtpLog, TransActionLogUuid);
}

}  // namespace quenda
