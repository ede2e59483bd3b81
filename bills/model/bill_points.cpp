// Client points of a bill: the bill's own point rules (computed by the calculation) or, when it
// is loaded, the client-points plug-in, which identifies the client by a free text and holds
// the balance.
#include <string>

#include <boost/json.hpp>

#include "common/json_util.h"
#include "common/numbers.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"

namespace quenda {

namespace detail_bill_points {

// Serves a client's points from one of two sources, chosen again at each read: with the points
// plug-in present the getters return the FDllPoints fields, otherwise the values held by the bill
// and its client. DllClientPointsSetClient fills the plug-in fields from a JSON reply, and
// DllClientPointsCheckEdit lets the plug-in refuse an edit of the bill. Both go through Ask and
// test PointsPlugin first, because Ask uses Plugins() without a test of its own.
constexpr int kPointsApp = 58;

// Null covers both a session without plug-ins and plug-ins without a points DLL, so callers need a
// single test.
const TBC_Plugin* PointsPlugin(Tu_session& s) {
  const TBC_Plugin* p = s.Plugins();
  return p && p->HavePointsDll() ? p : nullptr;
}

// The plug-in's reply as an object; empty for no reply or a reply that is no object.
boost::json::object Ask(Tu_session& s, const char* procedure, const boost::json::object& param) {
  std::string reply;
  s.Plugins()->DllGetDataJson(kPointsApp, procedure, boost::json::serialize(param), reply);
  if (reply.empty()) return {};
  // With an error code the parser reports malformed text instead of throwing, and a bad reply ends
  // as the same empty object as no reply.
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(reply, ec);
  return !ec && v.is_object() ? v.as_object() : boost::json::object();
}

}  // namespace detail_bill_points

using detail_bill_points::PointsPlugin;

double TDc_bill::ClientPoints() const { return PointsPlugin(*Fsession) ? FDllPointsPointPoints : FClientPoints; }

double TDc_bill::ClientPointsVal() const { return PointsPlugin(*Fsession) ? FDllPointsPointVal : FClientPointsVal; }

void TDc_bill::SetClientPoints(double v) {
  if (StoreIfChanged(FClientPoints, v)) DoBillEvent(nullptr, 114);
}

void TDc_bill::SetClientPointsVal(double v) {
  if (StoreIfChanged(FClientPointsVal, v)) DoBillEvent(nullptr, 115);
}

double TDc_bill::ClientOrginalPoints() const { return FClient->CurClientpoints; }

double TDc_bill::ClientOrginalPointsVal() const {
  if (PointsPlugin(*Fsession)) return FDllPointsPointVal;
  // 500 points at 100 points per gift give 5; NonZeroDivisor covers an option left at 0.
  return FClient->CurClientpoints / NonZeroDivisor(Fsession->Options().PointPerOfGift);
}

bool TDc_bill::UseClientPoints() const {
  return GetClientPoints && FClient->clientId != 0 && !PointsPlugin(*Fsession);
}

void TDc_bill::ClearDllPointsClient() {
  FDllPointsClient.clear();
  FDllPointsClientPhoneNo.clear();
  FDllPointsPointCardNo.clear();
  FDllPointsPointVal = 0;
  FDllPointsPointPoints = 0;
}

void TDc_bill::DllClientPointsSetClient(const std::string& aClient) {
  using namespace detail_bill_points;
  if (!PointsPlugin(*Fsession)) return;
  const std::string text(TrimView(aClient));
  // Clearing comes before the tests below, so a blank text or an empty reply never leaves the
  // previous client's data on the bill.
  ClearDllPointsClient();
  if (text.empty()) return;
  const boost::json::object reply = Ask(*Fsession, "findorcreateclient", boost::json::object{{"client", text}});
  if (reply.empty()) return;
  std::string first, last;
  JsonGetStr(reply, "firstname", first);
  JsonGetStr(reply, "lastname", last);
  FDllPointsClient = first + " " + last;
  JsonGetStr(reply, "phonenumber", FDllPointsClientPhoneNo);
  JsonGetFloat(reply, "pointsvalue", FDllPointsPointVal);
  JsonGetFloat(reply, "points", FDllPointsPointPoints);
  JsonGetStr(reply, "clientcardno", FDllPointsPointCardNo);
  DoBillEvent(nullptr, 64);
}

void TDc_bill::DllClientPointsCheckEdit() {
  using namespace detail_bill_points;
  if (!PointsPlugin(*Fsession)) return;
  const boost::json::object reply = Ask(*Fsession, "checkbilledit", boost::json::object{{"bill_uuid", bill_uuid}});
  const boost::json::value* result = reply.if_contains("result");
  // Only a boolean false refuses the edit; no reply, a missing result or one of another type lets
  // it go on.
  if (!result || !result->is_bool() || result->as_bool()) return;
  std::string message;
  JsonGetStr(reply, "msg", message);
  ShowException(message, 1);
}

}  // namespace quenda
