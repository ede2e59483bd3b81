// Delivery addresses of a client: {"items": [address, ...], "default": index}.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "masterdata/addresses/address.h"
#include "masterdata/addresses/address_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

using namespace address_detail;

namespace {

// Null stands both for a missing "items" and for one that is not an array, so callers test a
// single pointer. It points into addresses and owns nothing.
boost::json::array* Items(boost::json::object& addresses) {
  auto it = addresses.find("items");
  return it != addresses.end() && it->value().is_array() ? &it->value().as_array() : nullptr;
}
const boost::json::array* Items(const boost::json::object& addresses) {
  return Items(const_cast<boost::json::object&>(addresses));
}

// An item that is not an object is read as one without keys. The empty object is static so that
// the returned reference outlives the call.
const boost::json::object& AsObject(const boost::json::value& v) {
  static const boost::json::object empty;
  return v.is_object() ? v.as_object() : empty;
}

// With an empty field list any two addresses are equal, and IndexOfEqual then gives 0 for a
// non-empty list.
bool EqualOn(const boost::json::value& item, const boost::json::object& address, const StrArray& fields) {
  for (const std::string& key : fields)
    if (TextValue(AsObject(item), key) != TextValue(address, key)) return false;
  return true;
}

// The index of the first item equal on `fields` to the address; -1 when none.
int IndexOfEqual(const boost::json::array& items, const boost::json::object& address, const StrArray& fields) {
  for (size_t i = 0; i < items.size(); ++i)
    if (EqualOn(items[i], address, fields)) return static_cast<int>(i);
  return -1;
}

// Only the integer 1 marks a bill address; true or the text "1" does not.
bool IsBillAddress(const boost::json::value& item) {
  const boost::json::object& obj = AsObject(item);
  const auto it = obj.find("billaddress");
  return it != obj.end() && it->value().is_int64() && it->value().as_int64() == 1;
}

int IndexOfBillAddress(const boost::json::array& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (IsBillAddress(items[i])) return static_cast<int>(i);
  return -1;
}

std::string ItemText(const boost::json::value& item) { return ToText(AsObject(item)); }

}  // namespace

std::string TDC_Address::BuildClientDeliveryAddressesJson(const StrArray& AValues, int ADefIndex) {
  boost::json::array items;
  for (const std::string& value : AValues)
    if (!value.empty()) items.push_back(ParseObject(value));
  boost::json::object obj;
  obj["items"] = std::move(items);
  obj["default"] = ADefIndex;
  return ToText(obj);
}

std::string TDC_Address::GetClientDefalutDeliveryAddress(const std::string& Addresses) {
  if (Addresses.empty()) return "";
  const boost::json::object addresses = ParseObject(Addresses);
  const boost::json::array* items = Items(addresses);
  if (!items || items->empty()) return "";
  // A missing or non-integer default stays at -1 and, like an index past the end, falls through to
  // the first item: with two items, a default of 1 gives the second and 2 gives the first.
  int64_t index = -1;
  if (const auto it = addresses.find("default"); it != addresses.end() && it->value().is_int64())
    index = it->value().as_int64();
  if (index >= 0 && index < static_cast<int64_t>(items->size())) return ItemText((*items)[index]);
  return ItemText((*items)[0]);
}

// May change addresses: if no item is marked and ASetFirstOneIfNotExist is set, the first item
// receives the mark in place, and the caller must save the object to keep it. An item already
// marked is returned without any change.
std::string TDC_Address::GetBillAddressFromDeliveryAddresses(Tu_session&, boost::json::object& addresses,
                                                             bool ASetFirstOneIfNotExist) {
  boost::json::array* items = Items(addresses);
  if (!items) return "";
  const int marked = IndexOfBillAddress(*items);
  if (marked >= 0) return ItemText((*items)[marked]);
  if (!ASetFirstOneIfNotExist || items->empty() || !(*items)[0].is_object()) return "";
  (*items)[0].as_object()["billaddress"] = 1;
  return ItemText((*items)[0]);
}

int TDC_Address::GetDeliveryAddressIndex(Tu_session&, const boost::json::object& aAddresses,
                                         const std::string& aAddress, const StrArray& AFields) {
  const boost::json::array* items = Items(aAddresses);
  if (aAddress.empty() || !items) return -1;
  return IndexOfEqual(*items, ParseObject(aAddress), AFields);
}

bool TDC_Address::AddDeliveryAddress(Tu_session& session, boost::json::object& addresses,
                                     const std::string& aAddress) {
  const boost::json::object address = ParseObject(aAddress);
  if (address.empty()) return false;
  StrArray fields;
  GetAddressItems(session, session.Options().AddressFormat, fields);
  boost::json::array* items = Items(addresses);
  // Addresses count as the same when they agree on the fields of the configured format; other keys
  // may differ, and the stored item then stays as it was.
  if (items && IndexOfEqual(*items, address, fields) >= 0) return false;
  // The list is created only after the checks, so a refusal leaves the object untouched. A value
  // under "items" that is not an array is replaced.
  if (!items) items = &(addresses["items"] = boost::json::array()).as_array();
  items->push_back(address);
  return true;
}

// Sets, replaces or removes the bill address and returns the resulting text. A marked item is
// preferred, then one equal on AFields; it is replaced where it stands, and only without a match
// is the address appended. An empty ABillAddress removes the marked item.
std::string TDC_Address::AddBillAddressToDeliveryAddresses(Tu_session&, const std::string& ABillAddress,
                                                           const std::string& Addresses, const StrArray& AFields) {
  boost::json::object addresses = ParseObject(Addresses);
  const boost::json::object bill = ParseObject(ABillAddress);
  boost::json::array* items = Items(addresses);
  if (!items) {
    // Rebuilds the whole object, so its other keys are not kept when there is no list.
    addresses = boost::json::object{{"items", boost::json::array()}};
    items = Items(addresses);
  }
  int at = IndexOfBillAddress(*items);
  // Without a marked one, an empty bill address has nothing to remove: an unmarked delivery
  // address that merely matches it stays.
  if (at < 0 && !ABillAddress.empty()) at = IndexOfEqual(*items, bill, AFields);
  if (at >= 0) {
    if (ABillAddress.empty())
      items->erase(items->begin() + at);
    else
      (*items)[at] = bill;
  } else if (!ABillAddress.empty()) {
    items->push_back(bill);
  }
  return ToText(addresses);
}

}  // namespace quenda
