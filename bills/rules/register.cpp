#include "bills/rules/register.h"

#include <mutex>

#include "bills/model/bill_hooks.h"
#include "bills/model/bill_origins.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/doc_sign_in.h"
#include "bills/rules/item_lookup.h"
#include "bills/rules/ref_report.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "stock/service/stor_functions.h"
#include "catalogue/quenda_tables.h"
#include "session/base/session.h"
#include "admin/extensions/plugin_requests.h"
#include "vouchers/bond_hooks.h"

namespace quenda {

namespace detail_bill_rules_register {

// Approval processes live in the session's table catalogue; without one nothing has started.
bool ApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                     std::string& message) {
  TQuendaTables* t = session.QuendaTables();
  return t && t->CheckApprovalIsStarted(table, uuid, mode, {}, message);
}
bool ApprovalLocked(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                    const std::string& process, std::string& message) {
  TQuendaTables* t = session.QuendaTables();
  return t && t->CheckApprovalIsLocked(table, uuid, process, mode, {}, message);
}

// Sign-off for vouchers; their approval processes go to the session's table catalogue.
class DocumentHooks : public TBondDocumentHooks {
 public:
  void CheckDocSignIn(Tu_session& session, int branch, int sign_type, int sign_type_id, int origin_id,
                      int origin_number, int user_order, TDateTime date, TDateTime time, int level) override {
    TDC_DocSignIn::CheckDocSignIn(session, branch, sign_type, sign_type_id, origin_id, origin_number, user_order, date,
                                  time, level);
  }
  bool checkSignExist(Tu_session& session, int sign_type, int sign_type_id, int origin_id, bool CheckOnly) override {
    return TDC_DocSignIn::checkSignExist(session, sign_type, sign_type_id, origin_id, CheckOnly);
  }
  void DeleteDocSignIn(Tu_session& session, int sign_type, int sign_type_id, int origin_id, int order) override {
    TDC_DocSignIn::DeleteDocSignIn(session, sign_type, sign_type_id, origin_id, order);
  }
  bool CheckApprovalIsStarted(Tu_session& session, const std::string& table, const std::string& uuid,
                              std::string& message, OPerationMode mode) override {
    return ApprovalStarted(session, table, uuid, mode, message);
  }
  bool CheckApprovalIsLocked(Tu_session& session, const std::string& table, const std::string& uuid,
                             std::string& message, OPerationMode mode, const std::string& process) override {
    return ApprovalLocked(session, table, uuid, mode, process, message);
  }
  void StartApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) override {
    if (TQuendaTables* t = session.QuendaTables()) t->StartApprovalProcess(table, uuid);
  }
  void EditApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) override {
    if (TQuendaTables* t = session.QuendaTables()) t->EditApprovalProcess(table, uuid);
  }
  void DeleteApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) override {
    if (TQuendaTables* t = session.QuendaTables()) t->DeleteApprovalProcess(table, uuid);
  }
};

void RegisterProcedures() {
  RegisterPluginProcedure("getbilljsonstring", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const bool pos = get("useposbill", vtInteger, 0).ToInt64(0) == 1;
    const int id = static_cast<int>(get("billid", vtInteger, 0).ToInt64(0));
    TBC_bill bill(s, 0, true, {}, pos);
    if (!bill.LoadBill(id, false, false, true, false, true, true, false, false)) return crUnknown;
    r = bill.GetAsString();
    return crOk;
  });
  RegisterPluginProcedure("getbillorigin", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int id = static_cast<int>(get("billid", vtInteger, 0).ToInt64(0));
    TBC_bill bill(s, 0, true, {}, false);
    if (bill.LoadBill(id, false, false, true, false, true, true, false, false))
      r = bill.BillOriginList().GetBillOriginAsString(false);
    return crOk;
  });
  // The bills made from a bill, as a JSON array of their ids in id order.
  RegisterPluginProcedure("getsubbilllist", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int id = static_cast<int>(get("bill_id", vtInteger, 0).ToInt64(0));
    if (!s.StorFunctions()) return crUnknown;
    auto q = s.Connection().CreateQuery();
    s.StorFunctions()->GetSubBillList(*q, id, "bill", "bill_references");
    std::string ids;
    for (q->First(); !q->Eof(); q->Next()) ids += (ids.empty() ? "" : ",") + std::to_string(q->FieldByName("Bill_ID").AsInteger());
    r = Variant("[" + ids + "]");
    return crOk;
  });
  RegisterPluginProcedure("cancelbill", [](Tu_session& s, const TOnGetValue& get, Variant&) {
    const bool pos = get("useposbill", vtInteger, 0).ToInt64(0) == 1;
    const int id = static_cast<int>(get("billid", vtInteger, 0).ToInt64(0));
    TBC_bill bill(s, 0, true, {}, pos);
    if (!bill.LoadBill(id, false, false, true, false, true, true, false, false) || bill.bill_status != 0)
      return crUnknown;
    bill.CancelBill();
    return crOk;
  });
}

}  // namespace detail_bill_rules_register

void RegisterBillRules() {
  static std::once_flag once;
  std::call_once(once, [] {
    static detail_bill_rules_register::DocumentHooks hooks;
    SetBondDocumentHooks(&hooks);
    SetBillApprovalCheck(detail_bill_rules_register::ApprovalStarted);
    SetBillApprovalLock(detail_bill_rules_register::ApprovalLocked);
    SetDocSignInStarter([](Tu_session& session, const TDocSignInStart& start) {
      TDC_DocSignIn::CheckDocSignIn(session, start.branch, start.sign_type, start.sign_type_id, start.origin_id,
                                    start.origin_number, start.user_order, start.date, start.time, start.level);
    });
    detail_bill_rules_register::RegisterProcedures();
    RegisterRefReportEngine();
    SetBillItemLookup([](TBC_bill& bill, const TBillMatList& requests, bool defaults) {
      LookupBillItems(bill, requests, defaults);
    });
  });
}

}  // namespace quenda
