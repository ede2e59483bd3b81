// The versions of stored documents: bills and point-of-sale bills (every table a bill's save
// writes, and the shared rows that belong to a bill: its paper notes, points and hotel
// operation), vouchers (their journal lines and paper notes) and single paper notes, so that any
// write of any of their rows moves the document's version. A bill's voucher keeps its own
// version, which the bill's stamp reads beside the bill's (BillStampSql).
#pragma once

#include <string>
#include <vector>

#include "core/db/row_version.h"

namespace quenda {

class Tconnection;

const TVersionedDocument& BillVersions(bool pos);
const TVersionedDocument& VoucherVersions();
const TVersionedDocument& PaperNoteVersions();
// The read of a bill's stamp: its version and its voucher's ("" when the bill is not stored).
TStampRead BillStampSql(bool pos, int64_t id, bool Locking);
// Makes the triggers of every kind of document (those on `table` only, when given).
void CreateDocumentVersionTriggers(Tconnection& c, const std::string& table = {});
std::vector<std::string> DocumentVersionTriggerNames();

}  // namespace quenda
