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
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"
#include "core/types/arrays.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "session/base/options.h"
#include "catalogue/quenda_tables.h"
#include "session/base/session.h"
#include "admin/extensions/plugin_requests.h"
#include "vouchers/bond_hooks.h"

namespace quenda {

namespace detail_bill_rules_register {

// An approval provider may ask the user before it answers: it asks through the session, which
// without a host takes the button that has the focus.
TMarluxDataBuliderTables::TDialogMsgFn SessionDialog(Tu_session& session) {
  return [&session](const std::string& msg, bool focus_on_ok) { return session.DialogMsg(msg, focus_on_ok); };
}

// Approval processes live in the session's table catalogue; without one nothing has started.
bool ApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                     std::string& message) {
  TQuendaTables* t = session.QuendaTables();
  return t && t->CheckApprovalIsStarted(table, uuid, mode, SessionDialog(session), message);
}
bool ApprovalLocked(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                    const std::string& process, std::string& message) {
  TQuendaTables* t = session.QuendaTables();
  return t && t->CheckApprovalIsLocked(table, uuid, process, mode, SessionDialog(session), message);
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

int AskInt(const TOnGetValue& get, const char* name, int def) {
  return static_cast<int>(get(name, vtInteger, def).ToInt64(def));
}
double AskFloat(const TOnGetValue& get, const char* name, double def) {
  return get(name, vtFloat, def).ToFloat(def);
}
std::string AskText(const TOnGetValue& get, const char* name) { return get(name, vtString, "").ToString(); }
bool AskFlag(const TOnGetValue& get, const char* name, bool def) {
  const Variant v = get(name, vtboolean, def);
  return v.kind() == Variant::Kind::Bool ? v.AsBool() : v.ToInt64(def) != 0;
}
TDateTime AskDate(const TOnGetValue& get, const char* name) { return PluginDateParam(get, name, TDateTime()); }

// Asks the library for every price argument in the order it knows them, then prices the item.
TCallResult ItemPrice(Tu_session& s, const TOnGetValue& get, Variant& r) {
  const int unit = AskInt(get, "unitid", 0), cur = AskInt(get, "curid", 1);
  const double equal = AskFloat(get, "curequal", 1);
  TPriceLookup more;
  for (const char* sec : {"matsec1", "matsec2", "matsec3", "matsec4", "matsec5", "matsec6"})
    more.key.mat_sec.push_back(AskText(get, sec));
  more.StorId = AskInt(get, "storid", 0);
  more.requestAmt = AskFloat(get, "requestamount", 0);
  more.Uptodate = AskDate(get, "uptodate");
  more.ClientId = AskInt(get, "clientid", 0);
  more.ReturnAmt = AskFloat(get, "returnamount", 0);
  const bool ignorePrivilege = AskFlag(get, "ignorpriceprivilage", false);
  const int brid = AskInt(get, "brid", 0);
  more.key.brid = brid;
  more.IgnorBillId = AskInt(get, "ignorbillid", 0);
  more.SecondaryPrtype = AskInt(get, "secondarypricetype", -1);
  more.key.mat_sn = AskText(get, "sn");
  more.key.colorid = AskInt(get, "colorid", 0);
  more.key.sizeid = AskInt(get, "sizeid", 0);
  more.key.sourceid = AskInt(get, "sourceid", 0);
  more.key.percentid = AskInt(get, "percentid", 0);
  more.key.ccid = AskInt(get, "ccid", 0);
  more.GetCostPrice = AskFlag(get, "getcostprice", true);
  more.GetLastCostIfNoAmount = AskFlag(get, "getlastcostifnoamount", false);
  more.CurrentBillId = AskInt(get, "currentbillid", 0);
  more.CurrentBillMOvementDAta = AskDate(get, "currentmovementdate");
  more.UseCostRoundDigits = AskFlag(get, "usecostrounddigit", false);
  more.BeforeBDId = AskInt(get, "beforebilldetailsid", 0);
  more.BeforBillId = AskInt(get, "beforbillid", 0);
  const int item = AskInt(get, "matid", 0), kind = AskInt(get, "pricetype", 0);
  r = static_cast<double>(
      TDc_StorPricing(s).GetMatPriceWithPS(kind, item, unit, cur, equal, ignorePrivilege, brid, more));
  return crOk;
}

TCallResult ItemBalance(Tu_session& s, const TOnGetValue& get, Variant& r) {
  TDc_StorFunctions::StockKey key;
  key.mat_colorid = AskInt(get, "colorid", 0);
  key.mat_sizeid = AskInt(get, "sizeid", 0);
  key.mat_sourceid = AskInt(get, "sourceid", 0);
  key.mat_percentid = AskInt(get, "percentid", 0);
  for (const char* sec : {"mat_sec1", "mat_sec2", "mat_sec3", "mat_sec4", "mat_sec5", "mat_sec6"})
    key.mat_sec.push_back(AskText(get, sec));
  key.brid = AskInt(get, "brid", s.Branch() ? s.Branch()->br_id : 0);
  IntArray except;
  CommaTextToIntArray(AskText(get, "exceptbilllist"), except);
  key.mat_sn = AskText(get, "m_sn");
  const int store = AskInt(get, "storid", 0), item = AskInt(get, "matid", 0);
  if (!s.StorFunctions()) return crUnknown;
  double amount = 0, statistic = 0;
  s.StorFunctions()->Get_mat_balance(item, store, amount, statistic, key, except, TDateTime());
  r = amount;
  return crOk;
}

void RegisterStockProcedures() {
  RegisterPluginProcedure("getitemprice", ItemPrice);
  RegisterPluginProcedure("getmatbalance", ItemBalance);
  RegisterPluginProcedure("getinsurancepercent", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    // With the percentage taken from the bill the library's own value stands.
    if (s.Options().SelectInsurancePerFromBill) {
      r = AskFloat(get, "insuranceper", 0);
      return crOk;
    }
    const int insuranceClass = AskInt(get, "insclassid", 0), item = AskInt(get, "matid", 0);
    if (!s.StorFunctions()) return crUnknown;
    r = s.StorFunctions()->GetMatInsurance(item, insuranceClass, 0, "icd_discountval");
    return crOk;
  });
  RegisterPluginProcedure("getdefstorforbilltype", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int brid = AskInt(get, "brid", 0), billType = AskInt(get, "billtypeid", 0), store = AskInt(get, "storid", 0);
    r = TDc_bill::GetDefStorForBransh(s, store, brid, billType);
    return crOk;
  });
  RegisterPluginProcedure("getcustomfieldname", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const int id = AskInt(get, "id", 0);
    if (!s.StorFunctions()) return crUnknown;
    r = s.StorFunctions()->LookupName("GetCustomFieldsFieldName", id);
    return crOk;
  });
  RegisterPluginProcedure("addcustomfield", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const std::string name = AskText(get, "name"), ename = AskText(get, "ename");
    const int card = AskInt(get, "cardid", 0), type = AskInt(get, "type", 0);
    const std::string values = AskText(get, "enumvalues");
    if (s.Functions()) s.Functions()->CheckInUpCard(40);
    TDc_CustomField field(s);
    field.Clear();
    field.CustomFields_Name = name, field.CustomFields_EName = ename;
    field.CustomFields_CardID = card, field.CustomFields_Type = type;
    field.CustomFields_ENumValues = values;
    field.SaveData(MyInsert);
    r = field.CustomFields_ID;
    return crOk;
  });
  RegisterPluginJsonProcedure("getmatbarcode", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
    const std::string barcode = AskText(get, "barcode");
    if (!s.StorFunctions()) return crUnknown;
    r = s.StorFunctions()->GetMatBarcode(barcode);
    return crOk;
  });
}

void RegisterProcedures() {
  RegisterStockProcedures();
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
  RegisterPluginListProcedure("getsubbilllist", [](Tu_session& s, const TOnGetValue& get, Variant& r) {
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
