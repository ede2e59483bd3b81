// The versions of stored bills and point-of-sale bills: every table a bill's save writes, and
// the shared rows that belong to a bill (its paper notes, points, hotel operation, its voucher
// and the voucher's journal lines), so that any write of any of them moves the bill's version.
#pragma once

#include <string>

#include "core/db/row_version.h"

namespace quenda {

class Tconnection;

const TVersionedDocument& BillVersions(bool pos);
// Makes the triggers of both kinds of bill (those on `table` only, when given).
void CreateBillVersionTriggers(Tconnection& c, const std::string& table = {});

}  // namespace quenda
