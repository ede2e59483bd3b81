// Helpers shared by the address files: the item table, captions and JSON reading.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

namespace quenda {

class Tu_session;

namespace address_detail {

struct AddressItem {
  const char* name;
  int caption_term;  // 0: no caption
  bool basic;
};
extern const std::array<AddressItem, 18> kAddressItems;

// The translated text of a term in the session language.
std::string Caption(Tu_session& session, int term);
// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// The object of a JSON text; an empty object for an empty or unreadable text or a non-object.
boost::json::object ParseObject(std::string_view text);
// The value of a key as text: strings as they are, other values in JSON form, "" when absent.
std::string TextValue(const boost::json::object& obj, std::string_view key);
std::string ToText(const boost::json::object& obj);

}  // namespace address_detail
}  // namespace quenda
