// The template voucher of scheduled voucher-creation tasks. RegisterScheduledVoucherTemplates
// (program start-up, or a test's set-up) makes every task hold a TBC_Bond as its template: the
// task's saved text loads into it as a voucher ready for a new insert, and a task is saved only
// when its template has a currency and lines and, for a voucher type that must balance, is
// balanced.
#pragma once

namespace quenda {

class TBC_Bond;
class TDC_ScheduleTask;

void RegisterScheduledVoucherTemplates();

// The template voucher that `task` holds; null when it holds none (nothing registered).
TBC_Bond* ScheduledVoucherOf(TDC_ScheduleTask& task);

}  // namespace quenda
