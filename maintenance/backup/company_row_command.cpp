/*
 * Writes a company record as the text of an UPDATE statement and reads such a text back into
 * column and value pairs. Two parallel lists, column names and pointers to the record's members,
 * tie both directions together by position. Restoring parses the whole text first, then sets the
 * members it names and saves the record, so a refused text changes nothing.
 */
#include "maintenance/backup/company_row_command.h"

#include <algorithm>
#include <cctype>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "helpers/company/company.h"

namespace quenda {
namespace {

constexpr const char* kHead = "update account_m.company set ";

// The order must match that of Values, entry by entry, because both are indexed with the same
// number. The parser refuses a name that is not listed here, so dropping one makes files that
// carry it unreadable.
const std::vector<std::string>& Columns() {
  static const std::vector<std::string> columns = {
      "Comp_Owner", "Comp_Work",  "Comp_Tel1",  "Comp_Tel2", "Com_Mob", "Comp_Box",        "Comp_Fax",  "Comp_Add",
      "Comp_Notes", "Comp_Email", "Comp_WebSite", "comp_cr", "comp_ir", "comp_alias_name", "comp_type", "Comp_Name"};
  return columns;
}

// A template so that one list serves both uses: a const record gives pointers to read from, a
// non-const one gives pointers to write through.
template <class Company>
auto Values(Company& c) {
  using Ptr = decltype(&c.Comp_Name);
  return std::vector<Ptr>{
      &c.Comp_Owner, &c.Comp_Work,  &c.Comp_Tel1,    &c.Comp_Tel2, &c.Com_Mob, &c.Comp_Box,
          &c.Comp_Fax,   &c.Comp_Add,   &c.Comp_Notes,   &c.Comp_Email, &c.Comp_WebSite, &c.comp_cr,
          &c.comp_ir,    &c.comp_alias_name, &c.comp_type, &c.Comp_Name};
}

// A cursor over the text, which it holds by reference, so the text must outlive it. A failed Take
// moves past white space only.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Take(char c) {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
  }
  std::string Name() {
    SkipSpace();
    std::string name;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      name += text_[pos_++];
    return name;
  }
  // A literal as SqlQuotedStr writes it: '' for a quote, a backslash before a backslash.
  bool Literal(std::string& value) {
    if (!Take('\'')) return false;
    value.clear();
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      // Handled before the quote test, so an escaped character never ends the literal: 'a\\''b'
      // reads as a\'b.
      if (c == '\\') {
        if (pos_ >= text_.size()) return false;
        value += text_[pos_++];
      } else if (c == '\'') {
        if (pos_ < text_.size() && text_[pos_] == '\'') {
          value += '\'';
          ++pos_;
        } else {
          return true;
        }
      } else {
        value += c;
      }
    }
    return false;
  }
  size_t pos_ = 0;

 private:
  const std::string& text_;
};

}  // namespace

std::string CompanyRowCommand(const DC_company& company) {
  std::string text;
  AddMsgLineW(text, kHead);
  const auto values = Values(company);
  // The comma leads each assignment but the first, as the parser expects; a trailing one would be
  // refused for want of a name after it.
  for (size_t i = 0; i < values.size(); ++i)
    AddMsgLineW(text, std::string(i == 0 ? " " : " ,") + Columns()[i] + "=  " + SqlQuotedStr(*values[i], true));
  return text;
}

// After a refusal the list may still hold the pairs read so far, so only the result tells whether
// they count.
bool ParseCompanyRowCommand(const std::string& text, CompanyRowValues& values) {
  values.clear();
  const std::string head(TrimView(kHead));
  Reader r(text);
  r.SkipSpace();
  if (!SameText(text.substr(r.pos_, head.size()), head)) return false;
  r.pos_ += head.size();
  while (!r.AtEnd()) {
    if (!values.empty() && !r.Take(',')) return false;
    const std::string name = r.Name();
    auto known = std::find_if(Columns().begin(), Columns().end(), [&](const std::string& c) { return SameText(c, name); });
    std::string value;
    if (known == Columns().end() || !r.Take('=') || !r.Literal(value)) return false;
    // Stores the spelling from Columns, not the file's, which lets RestoreCompanyRow find the
    // position by exact comparison.
    values.emplace_back(*known, value);
  }
  return !values.empty();
}

bool RestoreCompanyRow(DC_company& company, const std::string& text) {
  CompanyRowValues values;
  if (company.Comp_Id == 0 || !ParseCompanyRowCommand(text, values)) return false;
  const auto members = Values(company);
  // A column named twice keeps its last value.
  for (const auto& [column, value] : values) {
    const auto at = std::find(Columns().begin(), Columns().end(), column) - Columns().begin();
    *members[static_cast<size_t>(at)] = value;
  }
  try {
    return company.SaveData();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace quenda
