// TDC_Address: what the system knows about postal addresses of clients.
//
// - The address items: a fixed table of 18 names ("alias" ... "longitude") with caption terms
//   and a flag for the parts of the postal address proper.
// - The address format: the company option AddressFormat, a text with item names in square
//   brackets ("[street] [streetnumber]\n[postcode] [city]"), and its caption form.
// - Delivery addresses of a client: {"items": [address, ...], "default": index}, each address
//   an object of text values keyed by item names; the bill address carries "billaddress" = 1.
// - SQL expressions that read those JSON values inside a query.
// - The address tree of table client_address (country 0, city 1, region 2, street 3), whose
//   nodes may carry a polygon (comma lists of latitudes and longitudes in ca_lat and ca_long).
//
// Every operation is a class operation; none raises. An empty or unreadable address reads as
// an address without values, an unreadable delivery-address text as one without "items";
// missing tree nodes give empty names and false. Names, coordinates and captions that reach
// SQL are quoted; field and index expressions of the SQL builders are the caller's program text.
#pragma once

#include <string>

#include "core/types/arrays.h"

namespace boost::json {
class object;
}

namespace quenda {

class TMarluxRepVariables;
class Tu_session;

class TDC_Address {
 public:
  // ---- address items and formats --------------------------------------------------------
  static std::string GetAddressItemCaption(Tu_session& session, const std::string& AVal);
  static bool IsBasicAddressField(const std::string& AField);
  static std::string GetAddressItemField(Tu_session& session, const std::string& AVal);
  // The number of line feeds in AddressFormat.
  static int AddressRow(Tu_session& session);
  // The bracketed names of a format in order (repeats kept).
  static void GetAddressItems(Tu_session& session, const std::string& AAddressFormat, StrArray& AFields);
  static std::string GetAddressItemValue(Tu_session& session, const std::string& aAddress,
                                         const std::string& aField);
  // Item names to their captions (blanks inside a caption as "_") and back.
  static std::string AddressFormatToCap(Tu_session& session, const std::string& AVal);
  static std::string AddressCapToFromat(Tu_session& session, const std::string& AVal);
  // The address laid out by AddressFormat, lines left empty removed.
  static std::string ClientDelivaryJsonAddressToCaption(Tu_session& session, const std::string& aAddress);
  // "DelInfo_<item>" for each captioned item and "DelInfo_Address" for the laid-out address.
  static void AddressToReport(Tu_session& session, const std::string& aAddress, TMarluxRepVariables& aRepvar);
  // One address object of the client card's columns, with the keys of AFields that have a value.
  static std::string GetAddressAsString(const std::string& AClient_TEL, const std::string& AClient_Mobile,
                                        const std::string& Aclient_zipcode, const std::string& Aclient_taxid,
                                        const std::string& AClient_city, const std::string& AClient_region,
                                        const std::string& Aclient_avenue, const std::string& AClient_street,
                                        const std::string& Aclient_streetno, const std::string& AClient_country,
                                        const std::string& Aclient_floor, const std::string& Aclient_apartment,
                                        const std::string& AClient_Address, const StrArray& AFields);

  // ---- delivery addresses ---------------------------------------------------------------
  // Two addresses are equal on AFields when every key of AFields has the same text in both
  // (any two are equal for an empty AFields).
  static std::string BuildClientDeliveryAddressesJson(const StrArray& AValues, int ADefIndex);
  static std::string GetClientDefalutDeliveryAddress(const std::string& Addresses);
  // The first item marked as bill address; with ASetFirstOneIfNotExist and none marked, item 0
  // is marked (in `addresses`) and answered.
  static std::string GetBillAddressFromDeliveryAddresses(Tu_session& session, boost::json::object& addresses,
                                                         bool ASetFirstOneIfNotExist);
  static int GetDeliveryAddressIndex(Tu_session& session, const boost::json::object& aAddresses,
                                     const std::string& aAddress, const StrArray& AFields);
  // Appends the address unless one equal on the items of AddressFormat is there already.
  static bool AddDeliveryAddress(Tu_session& session, boost::json::object& addresses, const std::string& aAddress);
  // Puts the bill address in place of the marked one (or of an equal one), or appends it; an
  // empty bill address removes the marked one.
  static std::string AddBillAddressToDeliveryAddresses(Tu_session& session, const std::string& ABillAddress,
                                                       const std::string& Addresses, const StrArray& AFields);

  // ---- SQL expressions over a JSON column or expression AField --------------------------
  // With AArray empty AField holds one address; otherwise delivery addresses, of which the SQL
  // expression AArrayIndex picks one.
  static std::string GetSQlDelivaryAddressCity(const std::string& AField, const std::string& AArray,
                                               const std::string& AArrayIndex);
  static std::string GetSQlDelivaryAddressZipCode(const std::string& AField, const std::string& AArray,
                                                  const std::string& AArrayIndex);
  static std::string GetSQlDelivaryAddressStreet(const std::string& AField, const std::string& AArray,
                                                 const std::string& AArrayIndex);
  static std::string GetSQlDelivaryAddressRegion(const std::string& AField, const std::string& AArray,
                                                 const std::string& AArrayIndex);
  static std::string GetSQlDelivaryAddressDetails(const std::string& AField, const std::string& AArray,
                                                  const std::string& AArrayIndex);
  static std::string GetSQlDelivaryAddressCustomFiels(int AIndex, const std::string& AField,
                                                      const std::string& AArray, const std::string& AArrayIndex);
  // 0 city, 1 street, 2 region, 3 details; empty for any other index.
  static std::string GetSQlDelivaryAddressbyIndex(int AIndex, const std::string& AField, const std::string& AArray,
                                                  const std::string& AArrayIndex);
  // City, street, region and details on one line, each non-empty part followed by the
  // separator, the trailing separator trimmed.
  static std::string GetSQlDelivaryAddressCap(const std::string& ASeparator, const std::string& AField,
                                              const std::string& AArray, const std::string& AArrayIndex);

  // ---- address tree --------------------------------------------------------------------
  // Each part takes its full value when the option for that part is on and the value is given.
  static void CorrectClientAddress(Tu_session& session, int AFieldType, std::string& ACountry, std::string& ACity,
                                   std::string& ARegion, std::string& AStreet, const std::string& AFullCountry,
                                   const std::string& AFullCity, const std::string& AFullRegion,
                                   const std::string& AFullStreet);
  // The tree ids of the named country, city and region down to level AFieldType (1 city, 2
  // region, 3 street), and whether the level below must offer every name (its parent is new).
  static void InitClientAddress(Tu_session& session, int AFieldType, int& ACountryId, const std::string& ACountry,
                                bool& ACityShowAllFields, int& ACityId, const std::string& ACity,
                                bool& ARegionShowAllFields, int& ARegionId, const std::string& ARegion,
                                bool& AStreetShowAllFields);
  // The names of the node and its ancestors by their type; false for an unknown node.
  static bool GetClientAddressDetails(Tu_session& session, std::string& ACountry, std::string& ACity,
                                      std::string& AStreet, std::string& ARegion, int ACa_id);
  // "country city region street" of the node.
  static std::string GetClientAddressFull(Tu_session& session, int ACa_id);
  // The deepest node whose polygon holds the point.
  static bool CoordinatesToAddress(Tu_session& session, const std::string& ALat, const std::string& ALng,
                                   std::string& ACountry, std::string& ACity, std::string& AStreet,
                                   std::string& ARegion);
  // The polygon of the most specific named node (country, city, region, street) that has one,
  // with that node's name in Region; false when none has.
  static bool GetPolygon(Tu_session& session, const std::string& ACountry, const std::string& ACity,
                         const std::string& AStreet, const std::string& ARegion, std::string& ALatList,
                         std::string& ALongList, std::string& Region);
  // Even-odd rule: a point on a left edge is outside, on a right edge inside.
  static bool pointInPolygon(const FloatArray& polyX, const FloatArray& polyY, double x, double y);

  // The fields below as a JSON object under their names.
  boost::json::object ToJson() const;

  std::string ACountry, ACity, AStreet, ARegion;
};

}  // namespace quenda
