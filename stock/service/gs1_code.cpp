/*
 * Splits a GS1 text into identifier and value pairs and answers questions about single values.
 * SetAsString repeatedly takes one element off the front through ParseElement, which looks the
 * identifier up in the shared default list to learn how long the value is. Parsing stops at the
 * first unknown identifier and sets the error flag. The static calls go through Held, which keeps
 * one parsed text per thread, so repeated questions about the same barcode reuse the result.
 */
#include "stock/service/gs1_code.h"

#include <memory>
#include <stdexcept>

#include "common/text_util.h"

namespace quenda {
namespace {

constexpr char kGroupSeparator = 29;

std::string Trimmed(std::string_view s) { return std::string(TrimView(s)); }

}  // namespace

// The reference points into the vector, so the next AddIndentifer call may invalidate it.
TGS1CodeAppIndentifer& TGS1CodeAppIndentiferList::AddIndentifer(const std::string& Code, const std::string& Name,
                                                                const std::string& Title, int Length) {
  return items_.emplace_back(TGS1CodeAppIndentifer{Title, Name, Code, Length});
}

// The codes here have two characters, and ParseElement cuts exactly that many when it looks one
// up. A longer identifier needs a change there as well. Length 0 marks a variable-length value.
void TGS1CodeAppIndentiferList::CreateDefualtIndentifers() {
  AddIndentifer("00", "SSCC", "Serial Shipping Container Code", 18);
  AddIndentifer("01", "GTIN", "Global Trade Item Number", 14);
  AddIndentifer("02", "CONTENT", "Trade Items Contained in a logistic unit", 14);
  AddIndentifer("10", "BATCH/LOT", "Batch or lot number", 0);
  AddIndentifer("11", "PROD DATE", "Production date (YYMMDD)", 6);
  AddIndentifer("12", "DUE DATE", "Due date (YYMMDD)", 6);
  AddIndentifer("13", "PACK DATE", "Packaging date (YYMMDD)", 6);
  AddIndentifer("15", "BEST BEFORE", "Best before date (YYMMDD)", 6);
  AddIndentifer("17", "EXPIRY", "Expiration date (YYMMDD)", 6);
  AddIndentifer("20", "VARIANT", "Product variant", 2);
  AddIndentifer("21", "SERIAL", "Serial number", 0);
  AddIndentifer("22", "QTY/DATE/BATCH", "Secondary data for specific health industry products", 0);
  AddIndentifer("37", "COUNT", "Count of trade items contained in a logistic unit", 0);
}

const TGS1CodeAppIndentifer* TGS1CodeAppIndentiferList::GetIndentifer(const std::string& Code) const {
  std::string bare;
  for (char c : Code)
    if (c != '(' && c != ')') bare += c;
  for (const auto& id : items_)
    if (id.Code == bare) return &id;
  return nullptr;
}

// Built once and constant afterwards, which keeps the identifier pointers stored in parsed
// elements valid.
const TGS1CodeAppIndentiferList& TGS1CodeAppIndentiferList::Defaults() {
  static const TGS1CodeAppIndentiferList list = [] {
    TGS1CodeAppIndentiferList l;
    l.CreateDefualtIndentifers();
    return l;
  }();
  return list;
}

// An empty text ends after one pass with no elements and no error. Elements read before an unknown
// identifier stay in the list.
void TGS1Code::SetAsString(const std::string& text) {
  FCode = text;
  elements_.clear();
  FIsError = false;
  std::string rest = text;
  do {
    rest = ParseElement(rest);
  } while (!rest.empty() && !FIsError);
}

// Reads one element off the front of `text` and answers what follows it.
std::string TGS1Code::ParseElement(const std::string& text) {
  FIsError = false;
  std::string s = Trimmed(text);
  if (s.empty()) return "";
  const bool parenthesised = s[0] == '(';
  const TGS1CodeAppIndentifer* id = nullptr;
  if (parenthesised) {
    // Four characters cover "(10)", and the two extra ones erased below are the parentheses.
    id = TGS1CodeAppIndentiferList::Defaults().GetIndentifer(s.substr(0, 4));
    if (id) s.erase(0, id->Code.size() + 2);
  } else {
    id = TGS1CodeAppIndentiferList::Defaults().GetIndentifer(s.substr(0, 2));
    if (id) s.erase(0, id->Code.size());
  }
  if (!id) {
    FIsError = true;
    return "";
  }
  size_t n = static_cast<size_t>(id->Length);
  // In "(10)AB7(37)5" the text after the identifier is "AB7(37)5". The next parenthesis is at
  // position 3, so the value is "AB7" and "(37)5" is returned for the next pass.
  if (n == 0) {
    // A variable-length value ends before the next identifier or separator; without one it
    // takes the rest of the text, however long.
    const size_t end = s.find(parenthesised ? '(' : kGroupSeparator);
    n = end == std::string::npos ? s.size() : end;
  }
  if (n == 0) throw std::runtime_error("GS1 Code invalid");
  elements_.push_back({id, Trimmed(std::string_view(s).substr(0, n))});
  return n < s.size() ? s.substr(n) : "";
}

// The returned reference lasts until this thread asks for a different text. The new object
// replaces the old one after parsing, so an exception leaves the previous text in place, while a
// text with the error flag set is kept like any other.
const TGS1Code& TGS1Code::Held(const std::string& BarCode) {
  thread_local std::unique_ptr<TGS1Code> held;
  if (!held || held->FCode != BarCode) {
    auto code = std::make_unique<TGS1Code>();
    code->SetAsString(BarCode);  // a text that raises is not kept
    held = std::move(code);
  }
  return *held;
}

// An empty variable-length value raises an exception from the parser instead of answering false,
// so callers must be ready for both.
bool TGS1Code::CheckGS1Code(const std::string& BarCode) { return !Held(BarCode).FIsError; }

std::string TGS1Code::GetIndentiferValue(const std::string& Code, const std::string& BarCode) {
  const TGS1Code& code = Held(BarCode);
  if (code.FIsError) return "";
  std::string value;
  for (const auto& e : code.elements_)
    if (e.Indentifer->Code == Code) value = e.Value;
  return value;
}

}  // namespace quenda
