/*
 * Binds the stock service to its session and supplies the lookups that its other methods build on.
 * Connection, options, user level and languages are fetched through the session pointer at each
 * call, so a changed option takes effect at once. Privileges and the general helper have fallbacks
 * for sessions that lack them. Table names switch between normal and point-of-sale bills in one
 * place. The registration at the end must run before sessions are created, since it makes the
 * service part of them and connects edit locks and the option loader to it.
 */
#include "stock/service/stor_functions.h"

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/editing_list.h"

namespace quenda {

// The session is referenced, not owned, and has to outlive this object.
TDc_StorFunctions::TDc_StorFunctions(Tu_session& ParentSession) : FParentSession(&ParentSession) {}
// Defined here because the header just forward-declares TDc_Functions, and unique_ptr needs the
// complete type to delete it.
TDc_StorFunctions::~TDc_StorFunctions() = default;

std::string TDc_StorFunctions::ToJson() const {
  boost::json::object o;
  o["FLastCostSql"] = FLastCostSql;
  o["FLastCostDAteTime"] = FLastCostDAteTime.Value();
  o["FLastCostResult"] = FLastCostResult;
  o["FMatCostPriceBeforeBillSql"] = FMatCostPriceBeforeBillSql;
  o["FMatCostPriceBeforeBillDAteTime"] = FMatCostPriceBeforeBillDAteTime.Value();
  o["FMatCostPriceBeforeBillResult"] = FMatCostPriceBeforeBillResult;
  return boost::json::serialize(o);
}

// ---- bill or point-of-sale tables ---------------------------------------------------------

namespace {
// With automatic posting the normal tables are used even when the caller asks for point of sale.
// With that option off, "bill" becomes "pos_bill".
std::string PosOr(const TDc_StorFunctions& s, bool use_pos, const char* name) {
  const bool pos = use_pos && !s.Options().AutoPostPosBills;
  return pos ? std::string("pos_") + name : std::string(name);
}
}  // namespace

std::string TDc_StorFunctions::GetPOsBilltblName(bool p) const { return PosOr(*this, p, "bill"); }
std::string TDc_StorFunctions::GetPOsBillDettblName(bool p) const { return PosOr(*this, p, "bill_detail"); }
std::string TDc_StorFunctions::GetPOsBillDiscountstblName(bool p) const { return PosOr(*this, p, "bill_discounts"); }
std::string TDc_StorFunctions::GetPOsAddTbName(bool p) const { return PosOr(*this, p, "add_tb"); }
std::string TDc_StorFunctions::GetPosBillDeliveryTbName(bool p) const { return PosOr(*this, p, "bill_Delivery"); }
std::string TDc_StorFunctions::GetPosBillMMdetailsTbName(bool p) const {
  return PosOr(*this, p, "bill_addmmdetails");
}
std::string TDc_StorFunctions::GetPOsPaymentDettblName(bool p) const { return PosOr(*this, p, "bill_paymentsdet"); }
std::string TDc_StorFunctions::GetPOsReferenceDettblName(bool p) const { return PosOr(*this, p, "bill_references"); }

// ---- shared -------------------------------------------------------------------------------

Tconnection& TDc_StorFunctions::Connection() const { return FParentSession->Connection(); }
TBC_Options& TDc_StorFunctions::Options() const { return FParentSession->Options(); }
int TDc_StorFunctions::UserLevel() const { return FParentSession->user().per_level; }

// Both checks are tested before the call, because calling an empty std::function throws.
bool TDc_StorFunctions::HasPrivilege(int privilege) const {
  if (privilege_check_) return privilege_check_(privilege);
  const auto& session_check = Functions().Filters().HasPrivilege;
  return !session_check || session_check(privilege);
}

std::string TDc_StorFunctions::Term(int id) const {
  const TBC_Languages* lang = FParentSession->Languages();
  return lang ? lang->TranslateLang(id) : TermText(id);
}

// Without languages the second column is dropped: Sec_Name and Sec_EName with comma and alias give
// ",Sec_Name as Sec_Name".
std::string TDc_StorFunctions::LangField(const std::string& first, const std::string& second,
                                         const std::string& alias, bool comma, bool as) const {
  const TBC_Languages* lang = FParentSession->Languages();
  if (lang) return lang->GetLangFieldName(first, second, alias, comma, as);
  return (comma ? "," : "") + first + (as ? " as " + alias : "");
}

std::string TDc_StorFunctions::LangVal(const std::string& first, const std::string& second) const {
  const TBC_Languages* lang = FParentSession->Languages();
  return lang ? lang->GetLangVal(first, second) : first;
}

// The session's helper is looked up at each call and wins as soon as it exists. The fallback is
// made on first need and kept, so references to it stay valid while this service lives.
const TDc_Functions& TDc_StorFunctions::Functions() const {
  if (const TBc_Functions* own = FParentSession->Functions()) return *own;
  if (!own_functions_) own_functions_ = std::make_unique<TDc_Functions>(*FParentSession);
  return *own_functions_;
}

void RegisterStorFunctionsSessionPart() {
  RegisterSessionPart<TBc_StorFunctions>();
  // A lock of a table or bill names its waiter beside the user, and a waiter's locks are
  // released by that name.
  TEditingList::SetWaiterNameReader([](Tu_session& session, int waiter_id) {
    // A session may have no stock service; the waiter's name is then empty.
    const TBc_StorFunctions* stock = session.StorFunctions();
    return stock ? stock->LookupName("GetGarsonName", waiter_id) : std::string();
  });
  // Whether a bill type with a voucher posts continuous inventory, which the option loader asks.
  TDC_Options::Hooks().BillTypeUsesContinuousInventory = [](Tu_session& s) {
    // The null test comes first, so a session without the service answers false instead of
    // failing.
    return s.StorFunctions() && s.StorFunctions()->CheckIfTThereIsBillTypeUseConInv();
  };
}

}  // namespace quenda
