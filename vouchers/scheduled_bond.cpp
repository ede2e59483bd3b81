/*
 * Lets a scheduled task keep a voucher as its template: an adapter over TBC_Bond turns the voucher
 * to and from the task's text and refuses one that lacks a needed part. The task class gets the
 * adapter through a factory, so registration has to come before a task is expected to hold a
 * voucher.
 */
#include "vouchers/scheduled_bond.h"

#include "core/db/connection.h"
#include "helpers/functions/functions.h"
#include "session/base/session.h"
#include "admin/extensions/schedule_task.h"
#include "vouchers/bc_bond.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

class TScheduledBond : public TBC_Bond, public TScheduledVoucherTemplate {
 public:
  explicit TScheduledBond(Tu_session& session) : TBC_Bond(session, true) {}

  void ClearTemplate() override { Clear(); }
  std::string TemplateText() override { return GetAsString(); }
  // The text goes in first, because InitTempalteForInsert works on what is loaded: it clears the
  // id, dates the voucher today and gives it a new uuid.
  void LoadTemplate(const std::string& text) override {
    SetAsString(text);
    InitTempalteForInsert();
  }

  void CheckTemplate(int voucher_type_id) override {
    Tu_session& s = Session();
    if (Cur_Id == 0) throw vouchers_detail::MissingValue(s, 1181, 135);
    // Lines that all round to nothing would make a voucher of a header alone.
    if (!Acc_moneymovesList->CheckIfTherNonZeroValues()) throw vouchers_detail::Refusal(s, 1182, {3132});
    // Type 0 must balance without a query; for other types "Y" is also the fallback value.
    const bool must_balance =
        voucher_type_id == 0 ||
        s.Connection()
                .RunSelect("select WorkAsGeneralBn from bond_type where bn_typeid=" + std::to_string(voucher_type_id),
                           Variant("Y"))
                .ToString("Y") == "Y";
    // Either side counts: a template with more credit than debit is as unbalanced.
    if (must_balance && vouchers_detail::Fn(s).RoundVal(GetBonddef(), ftNormal) != 0)
      throw vouchers_detail::Refusal(s, 1183, {2980});
  }
};

}  // namespace

void RegisterScheduledVoucherTemplates() {
  TDC_ScheduleTask::SetVoucherTemplateFactory(
      [](Tu_session& session) -> std::unique_ptr<TScheduledVoucherTemplate> {
        return std::make_unique<TScheduledBond>(session);
      });
}

// The task keeps ownership, so the pointer lasts only as long as its template.
TBC_Bond* ScheduledVoucherOf(TDC_ScheduleTask& task) { return dynamic_cast<TBC_Bond*>(task.CreateBond.get()); }

}  // namespace quenda
