// The address tree of client_address: ids of names, names of a node, and polygons.

#include <memory>
#include <set>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "masterdata/addresses/address.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// These are the ca_type values in client_address and also array indexes: the name arrays in
// GetClientAddressDetails and GetPolygon follow this order, so they and the SQL there must change
// along with any renumbering.
enum NodeType { kCountry = 0, kCity = 1, kRegion = 2, kStreet = 3 };

std::unique_ptr<TQuery> OpenQuery(Tconnection& c, const std::string& sql) {
  std::unique_ptr<TQuery> q = c.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  return q;
}

// Trimming removes the extra space when either side is empty, so absent levels leave no gaps. The
// view it returns points into a temporary, hence the copy into a string.
std::string Joined(std::string text, const std::string& part) {
  return std::string(TrimView(text + " " + part));
}

}  // namespace

// Each level is decided separately: it must be switched on in the options and its full name must
// not be empty, otherwise the caller's text stays.
void TDC_Address::CorrectClientAddress(Tu_session& session, int, std::string& ACountry, std::string& ACity,
                                       std::string& ARegion, std::string& AStreet, const std::string& AFullCountry,
                                       const std::string& AFullCity, const std::string& AFullRegion,
                                       const std::string& AFullStreet) {
  const TBC_Options& o = session.Options();
  if (o.HaveClientStreet && !AFullStreet.empty()) AStreet = AFullStreet;
  if (o.HaveClientRegion && !AFullRegion.empty()) ARegion = AFullRegion;
  if (o.HaveClientCity && !AFullCity.empty()) ACity = AFullCity;
  if (o.HaveClientCountry && !AFullCountry.empty()) ACountry = AFullCountry;
}

// AFieldType is the level being filled in (1 city, 2 region, 3 street); the levels above it are
// looked up from the top down, each under the id found just before. For type 2 with country 7, the
// city is sought under 7, and if that gives 0, ARegionShowAllFields follows HaveClientRegion. Any
// other type leaves the ids at 0 and the flags false.
void TDC_Address::InitClientAddress(Tu_session& session, int AFieldType, int& ACountryId, const std::string& ACountry,
                                    bool& ACityShowAllFields, int& ACityId, const std::string& ACity,
                                    bool& ARegionShowAllFields, int& ARegionId, const std::string& ARegion,
                                    bool& AStreetShowAllFields) {
  ACountryId = ACityId = ARegionId = 0;
  ACityShowAllFields = ARegionShowAllFields = AStreetShowAllFields = false;
  const TBC_Options& o = session.Options();
  const TDc_StorFunctions& stor = *session.StorFunctions();
  if (AFieldType >= 1 && AFieldType <= 3 && o.HaveClientCountry) {
    ACountryId = stor.GetAddressId(ACountry, 0);
    ACityShowAllFields = ACountryId == 0 && o.HaveClientCity;
  }
  if ((AFieldType == 2 || AFieldType == 3) && o.HaveClientCity) {
    ACityId = stor.GetAddressId(ACity, ACountryId);
    ARegionShowAllFields = ACityId == 0 && o.HaveClientRegion;
  }
  if (AFieldType == 3 && o.HaveClientRegion) {
    ARegionId = stor.GetAddressId(ARegion, ACityId);
    AStreetShowAllFields = ARegionId == 0 && o.HaveClientStreet;
  }
}

// Climbs from the node to the root through ca_fatherid, taking one name per row, so a city id
// yields city and country and leaves region and street empty. True means that at least the
// starting row exists; a missing parent merely ends the climb.
bool TDC_Address::GetClientAddressDetails(Tu_session& session, std::string& ACountry, std::string& ACity,
                                          std::string& AStreet, std::string& ARegion, int ACa_id) {
  ACountry.clear(), ACity.clear(), AStreet.clear(), ARegion.clear();
  // Indexed by ca_type, so region precedes street here, unlike in the parameter list.
  std::string* by_type[] = {&ACountry, &ACity, &ARegion, &AStreet};
  Tconnection& c = session.Connection();
  std::set<int> seen;  // a parent chain that loops ends at the first repeat
  bool found = false;
  for (int id = ACa_id; id > 0 && seen.insert(id).second;) {
    auto q = OpenQuery(c, "select ca_id,ca_type,ca_name,ca_fatherid from client_address  where ca_id=" +
                              std::to_string(id));
    if (q->IsEmpty()) break;
    found = true;
    const int type = q->FieldByName("ca_type").AsInteger();
    if (type >= kCountry && type <= kStreet) *by_type[type] = q->FieldByName("ca_name").AsString();
    id = q->FieldByName("ca_fatherid").AsInteger();
  }
  return found;
}

std::string TDC_Address::GetClientAddressFull(Tu_session& session, int ACa_id) {
  std::string country, city, street, region;
  GetClientAddressDetails(session, country, city, street, region, ACa_id);
  std::string text;
  for (const std::string* part : {&country, &city, &region, &street}) text = Joined(text, *part);
  return text;
}

bool TDC_Address::CoordinatesToAddress(Tu_session& session, const std::string& ALat, const std::string& ALng,
                                       std::string& ACountry, std::string& ACity, std::string& AStreet,
                                       std::string& ARegion) {
  // Leaves the four names untouched; past this point they are cleared, even when no node contains
  // the point.
  if (ALat.empty() || ALng.empty()) return false;
  ACountry.clear(), ACity.clear(), AStreet.clear(), ARegion.clear();
  // Nested areas can all contain the point, so the highest ca_type wins: if a country (0) and a
  // region (2) match, the region is taken and its parents are read from there.
  const Variant id = session.Connection().RunSelect(
      "select ca_id from client_address where Acc_IsPositionInPolygon(" + SqlQuotedStr(ALat) + "," +
          SqlQuotedStr(ALng) + ",ca_lat,ca_long)=1 order by ca_type desc limit 1",
      Variant());
  if (id.IsNull()) return false;
  return GetClientAddressDetails(session, ACountry, ACity, AStreet, ARegion, id.AsInt());
}

// The levels follow the tree: country, city, region, street. A level without a name matches
// any node under the level above; only named levels answer a polygon.
bool TDC_Address::GetPolygon(Tu_session& session, const std::string& ACountry, const std::string& ACity,
                             const std::string& AStreet, const std::string& ARegion, std::string& ALatList,
                             std::string& ALongList, std::string& Region) {
  ALatList.clear(), ALongList.clear(), Region.clear();
  const std::string* names[] = {&ACountry, &ACity, &ARegion, &AStreet};
  if (ACountry.empty() && ACity.empty() && ARegion.empty() && AStreet.empty()) return false;
  const char* alias[] = {"l0", "l1", "l2", "l3"};
  std::string select = "select ", from, tail;
  for (int level = 0; level < 4; ++level) {
    const std::string a = alias[level];
    // Below the country the name test belongs to the join condition: a street that is not found
    // then leaves null columns, and the row of its city survives. A named country is tested in the
    // where clause, so an unknown one gives no row at all.
    const std::string named = names[level]->empty() ? "" : " and " + a + ".ca_name=" + SqlQuotedStr(*names[level]);
    select += std::string(level ? "," : "") + a + ".ca_lat as lat" + std::to_string(level) + "," + a +
              ".ca_long as lng" + std::to_string(level);
    if (level == 0) {
      from = " from client_address l0";
      tail = " where l0.ca_type=0" + named;
    } else {
      from += " left join client_address " + a + " on " + a + ".ca_fatherid=" + alias[level - 1] + ".ca_id" + named;
    }
  }
  // Rows that reach the deeper named levels first.
  tail += " order by (l3.ca_id is null),(l2.ca_id is null),(l1.ca_id is null) limit 1";
  auto q = OpenQuery(session.Connection(), select + from + tail);
  if (q->IsEmpty()) return false;
  // Walks up from the street to the first named level that has a polygon. If a street and a city
  // are named but only the city has one, both lists and Region come from the city.
  for (int level = 3; level >= 0; --level) {
    const std::string lng = q->FieldByName("lng" + std::to_string(level)).AsString();
    if (names[level]->empty() || lng.empty()) continue;
    ALatList = q->FieldByName("lat" + std::to_string(level)).AsString();
    ALongList = lng;
    Region = *names[level];
    break;
  }
  return !Region.empty();
}

// Counts the edges crossed by a ray going left from the point; an odd count means inside. For the
// square (0,0),(4,0),(4,4),(0,4) and the point (2,2), only the edge at x=0 is crossed, so the
// result is true. Starting j at the last corner closes the polygon.
bool TDC_Address::pointInPolygon(const FloatArray& polyX, const FloatArray& polyY, double x, double y) {
  const size_t n = polyX.size();
  if (n == 0 || polyY.size() < n) return false;
  bool inside = false;
  const long double X = x, Y = y;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const long double xi = polyX[i], yi = polyY[i], xj = polyX[j], yj = polyY[j];
    // One end must lie strictly below Y and the other at or above it. A boundary rising through a
    // corner is thus counted once there, and horizontal edges are skipped, which keeps the divisor
    // yj - yi from being zero.
    if (((yi < Y && yj >= Y) || (yj < Y && yi >= Y)) && (xi <= X || xj <= X))
      if (xi + (Y - yi) / (yj - yi) * (xj - xi) < X) inside = !inside;
  }
  return inside;
}

}  // namespace quenda
