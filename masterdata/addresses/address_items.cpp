// The address items, the address format and its caption form, and an address laid out by it.

#include <boost/json/serialize.hpp>
#include <boost/json/parse.hpp>

#include "common/json_util.h"
#include "common/text_util.h"
#include "core/json/rep_variables.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "masterdata/addresses/address.h"
#include "masterdata/addresses/address_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace address_detail {

// Turns address objects in JSON into text, report variables and captions, driven by one table of
// items. The table's names serve as JSON keys, as bracketed placeholders in a format and as
// suffixes of report variables, so a renamed entry changes all three. Formats are split into
// names, the names are looked up here, and captions come from the term numbers through the
// session. JSON goes through ParseObject and TextValue, which turn bad or absent input into empty
// text, so the layout and report code needs no error paths.
const std::array<AddressItem, 18> kAddressItems = {{
    {"alias", 9431, false},     {"name", 535, false},       {"company", 295, false},
    {"phone", 240, false},      {"mobile", 2655, false},    {"taxnumber", 9398, false},
    {"postcode", 9406, true},   {"city", 628, true},        {"region", 625, true},
    {"avenue", 9409, true},     {"street", 627, true},      {"streetnumber", 9408, true},
    {"floor", 5615, true},      {"apartment", 9407, true},  {"details", 624, true},
    {"country", 626, true},     {"latitude", 0, false},     {"longitude", 0, false},
}};

// Falls back to the plain term text when the session has no language object.
std::string Caption(Tu_session& session, int term) {
  if (TBC_Languages* lang = session.Languages()) return lang->TranslateLang(term);
  return TermText(term);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so the loop below would never finish with a
  // non-empty replacement.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again: "a" to "aa" in "a" gives "aa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

boost::json::object ParseObject(std::string_view text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text, ec);
  // The error code overload reports malformed text here instead of throwing; arrays and bare
  // values are turned away too, as as_object needs an object.
  if (ec || !v.is_object()) return {};
  return std::move(v.as_object());
}

std::string TextValue(const boost::json::object& obj, std::string_view key) {
  const auto it = obj.find(key);
  // A JSON null counts as absent, otherwise it would show up as the word "null".
  if (it == obj.end() || it->value().is_null()) return "";
  if (it->value().is_string()) return std::string(it->value().as_string());
  // A number 12 becomes "12" and true becomes "true". Strings are handled before this because
  // serialize would put quotes around them.
  return boost::json::serialize(it->value());
}

std::string ToText(const boost::json::object& obj) { return boost::json::serialize(obj); }

}  // namespace address_detail

using namespace address_detail;

namespace {

// Exact, case-sensitive match. The pointer refers to the static table and stays valid; callers
// must test for nullptr.
const AddressItem* FindItem(std::string_view name) {
  for (const AddressItem& item : kAddressItems)
    if (name == item.name) return &item;
  return nullptr;
}

std::string Bracketed(std::string_view name) { return "[" + std::string(name) + "]"; }

// The lines of a text (CR, LF and CRLF end a line).
StrArray Lines(const std::string& text) {
  // Starts with one empty line so that back() is always valid; "a\r\nb" gives "a" and "b", and
  // "a\n" gives "a" and "".
  StrArray lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a CRLF pair, which would otherwise add an empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

}  // namespace

std::string TDC_Address::GetAddressItemCaption(Tu_session& session, const std::string& AVal) {
  const AddressItem* item = FindItem(AVal);
  // An unknown name and an item with term 0, such as latitude, both give an empty caption.
  return item && item->caption_term != 0 ? Caption(session, item->caption_term) : "";
}

bool TDC_Address::IsBasicAddressField(const std::string& AField) {
  const AddressItem* item = FindItem(AField);
  return item && item->basic;
}

std::string TDC_Address::GetAddressItemField(Tu_session& session, const std::string& AVal) {
  // Compares with captions in the session language; should two items share a caption, the earlier
  // one in the table wins.
  for (const AddressItem& item : kAddressItems)
    if (item.caption_term != 0 && Caption(session, item.caption_term) == AVal) return item.name;
  return "";
}

int TDC_Address::AddressRow(Tu_session& session) {
  const std::string& format = session.Options().AddressFormat;
  return static_cast<int>(std::count(format.begin(), format.end(), '\n'));
}

void TDC_Address::GetAddressItems(Tu_session&, const std::string& AAddressFormat, StrArray& AFields) {
  AFields.clear();
  std::string running;
  for (char c : AAddressFormat) {
    // Text between brackets gathers in the same buffer and is dropped here: in "[street], [city]"
    // the ", " is discarded before "city" is read.
    if (c == '[')
      running.clear();
    else if (c == ']')
      AFields.push_back(running);
    else
      running += c;
  }
}

std::string TDC_Address::GetAddressItemValue(Tu_session&, const std::string& aAddress, const std::string& aField) {
  return TextValue(ParseObject(aAddress), aField);
}

std::string TDC_Address::AddressFormatToCap(Tu_session& session, const std::string& AVal) {
  StrArray names;
  GetAddressItems(session, AVal, names);
  std::string text = AVal;
  for (const std::string& name : names)
    text = ReplaceAll(text, Bracketed(name), ReplaceAll(GetAddressItemCaption(session, name), " ", "_"));
  return text;
}

std::string TDC_Address::AddressCapToFromat(Tu_session& session, const std::string& AVal) {
  std::string out, word;
  auto flush = [&] {
    const std::string name = word.empty() ? "" : GetAddressItemField(session, ReplaceAll(word, "_", " "));
    // A word that is no caption passes through unchanged, so fixed text in the format survives.
    out += name.empty() ? word : Bracketed(name);
    word.clear();
  };
  for (char c : AVal) {
    if (c == '\r' || c == '\n' || c == ' ') {
      flush();
      out += c;
    } else {
      word += c;
    }
  }
  // The last word has no separator behind it and is written out here.
  flush();
  return out;
}

std::string TDC_Address::ClientDelivaryJsonAddressToCaption(Tu_session& session, const std::string& aAddress) {
  std::string text = session.Options().AddressFormat;
  if (text.empty()) return "";
  const boost::json::object address = ParseObject(aAddress);
  // Items without a value are replaced by nothing; a bracketed name that is not in the table stays
  // in the text.
  for (const AddressItem& item : kAddressItems) text = ReplaceAll(text, Bracketed(item.name), TextValue(address, item.name));
  std::string joined;
  for (const std::string& line : Lines(text)) {
    // With "[street] [streetnumber]\n[postcode] [city]" and only the city "Rome", the first line
    // is blank and dropped, the second is " Rome", and the final trim gives "Rome".
    if (TrimView(line).empty()) continue;
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  return std::string(TrimView(joined));
}

void TDC_Address::AddressToReport(Tu_session& session, const std::string& aAddress, TMarluxRepVariables& aRepvar) {
  const boost::json::object address = ParseObject(aAddress);
  for (const AddressItem& item : kAddressItems) {
    // Items without a caption get no variable; the others get one even when their value is empty.
    if (item.caption_term == 0) continue;
    aRepvar.AddVar(std::string("DelInfo_") + item.name, Caption(session, item.caption_term),
                   Variant(TextValue(address, item.name)));
  }
  aRepvar.AddVar("DelInfo_Address", Caption(session, 3747) + " " + Caption(session, 1949),
                 Variant(ClientDelivaryJsonAddressToCaption(session, aAddress)));
}

std::string TDC_Address::GetAddressAsString(
    const std::string& AClient_TEL, const std::string& AClient_Mobile, const std::string& Aclient_zipcode,
    const std::string& Aclient_taxid, const std::string& AClient_city, const std::string& AClient_region,
    const std::string& Aclient_avenue, const std::string& AClient_street, const std::string& Aclient_streetno,
    const std::string& AClient_country, const std::string& Aclient_floor, const std::string& Aclient_apartment,
    const std::string& AClient_Address, const StrArray& AFields) {
  const std::pair<const char*, const std::string*> pairs[] = {
      {"phone", &AClient_TEL},        {"mobile", &AClient_Mobile},     {"postcode", &Aclient_zipcode},
      {"taxnumber", &Aclient_taxid},  {"city", &AClient_city},         {"region", &AClient_region},
      {"avenue", &Aclient_avenue},    {"street", &AClient_street},     {"streetnumber", &Aclient_streetno},
      {"country", &AClient_country},  {"floor", &Aclient_floor},       {"apartment", &Aclient_apartment},
      {"details", &AClient_Address}};
  boost::json::object obj;
  // A value is written only when it is non-empty and its key is listed in AFields; if none
  // qualifies the result is "{}".
  for (const auto& [key, value] : pairs)
    if (!value->empty() && StrArrayContains(AFields, key)) JsonPutStr(obj, key, *value);
  return ToText(obj);
}

boost::json::object TDC_Address::ToJson() const {
  boost::json::object obj;
  JsonPutStr(obj, "ACountry", ACountry);
  JsonPutStr(obj, "ACity", ACity);
  JsonPutStr(obj, "AStreet", AStreet);
  JsonPutStr(obj, "ARegion", ARegion);
  return obj;
}

}  // namespace quenda
