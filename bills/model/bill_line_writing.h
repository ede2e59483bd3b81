// Writing the lines of a bill through the stock line writer: the values of one line row as
// the writer takes them, and the line itself with its components (a component row names its
// assembled line's row in Process_Id). The line receives its row id and its line cost.
#pragma once

#include <cstdint>

#include "stock/posting/bill_line_writer.h"

namespace quenda {

class TDc_bill;
class TDc_bill_detail;

TBillDetailValues BillDetailValuesOf(const TDc_bill& bill, const TDc_bill_detail& line, bool IsNewBill);
// Writes the line and, after it, its components; answers the line's row id. With Gather a
// new line's row and balance updates are gathered there, not written, and the line keeps id
// 0 (see insup_bill_detail).
int64_t WriteBillDetail(TDc_bill& bill, TDc_bill_detail& line, bool IsNewBill, TGatheredLines* Gather = nullptr);

}  // namespace quenda
