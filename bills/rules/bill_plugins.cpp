// The plug-ins that take part in a bill's life: the client-points module (application 58)
// checks and records the client's points from the bill's JSON; the tax-authority module
// (application 49) is told of a new bill and asked before edits and deletes; a bill made by a
// plug-in tells that plug-in of its deletion. A plug-in that is not loaded, lacks the export or
// fails leaves the bill unaffected.
#include <boost/json.hpp>

#include "bills/rules/bc_bill.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_bill_plugins {

constexpr int kPointsApp = 58;
constexpr int kTaxApp = 49;

bool Truthy(const Variant& v) {
  if (v.kind() == Variant::Kind::Bool) return v.AsBool();
  if (v.IsNumber()) return v.ToInt64(0) != 0;
  const std::string text = v.ToString();
  return text == "1" || text == "true" || text == "True";
}

}  // namespace detail_bill_plugins

void TBC_bill::DllClientPointsGetJson(bj::object& AResJson) const {
  AsQuendaJson(AResJson);
  bj::object& data = AResJson["billdata"].as_object();
  data["customerpointscardno"] = FDllPointsPointCardNo;
  data["customerpointsphoneno"] = FDllPointsClientPhoneNo;
  data["pointsvalue"] = FDllPointsPointVal;
  data["points"] = FDllPointsPointPoints;
}

namespace detail_bill_plugins {

// Sends the bill to the points module; its {"result": false, "msg": ...} refuses.
void AskPointsModule(const TBC_bill& bill, const std::string& procedure, const std::function<void(std::string)>& refuse) {
  TBC_Plugin* plugins = bill.Session().Plugins();
  if (!plugins || !plugins->HavePointsDll()) return;
  bj::object request;
  bill.DllClientPointsGetJson(request);
  std::string reply;
  plugins->DllGetDataJson(kPointsApp, procedure, bj::serialize(request), reply);
  if (reply.empty()) return;
  boost::system::error_code ec;
  const bj::value answer = bj::parse(reply, ec);
  const bj::object* o = !ec && answer.is_object() ? &answer.as_object() : nullptr;
  const bj::value* result = o ? o->if_contains("result") : nullptr;
  const bool accepted = result && ((result->is_bool() && result->as_bool()) ||
                                   (result->is_int64() && result->as_int64() != 0));
  if (accepted) return;
  const bj::value* msg = o ? o->if_contains("msg") : nullptr;
  refuse(msg && msg->is_string() ? std::string(msg->as_string()) : std::string());
}

}  // namespace detail_bill_plugins

void TBC_bill::DllClientPointsCheckData() {
  detail_bill_plugins::AskPointsModule(*this, "checkdata", [this](const std::string& msg) { Refuse(msg, 1); });
}

void TBC_bill::DllClientPointsSaveData() {
  detail_bill_plugins::AskPointsModule(*this, "savedata", [this](const std::string& msg) { Refuse(msg, 1); });
}

bool TBC_bill::NotifyTaxAfterSave() {
  if (!SendBillToTax || !Session().Plugins()) return true;
  Variant result;
  if (Session().Plugins()->DllGetDataVar("aftersavebill", detail_bill_plugins::kTaxApp, DllValues(), result, -1) !=
      crOk)
    return true;
  return detail_bill_plugins::Truthy(result);
}

bool TBC_bill::NotifyPluginOnDelete() {
  if (!SendBillToTax || !Session().Plugins()) return true;
  Variant result;
  if (Session().Plugins()->DllGetDataVar("enabelbilledit", Bill_OrginId, DllValues(), result, -1) != crOk) return true;
  return detail_bill_plugins::Truthy(result);
}

}  // namespace quenda
