/*
 * Builds a report document from a job's JSON texts and writes it out as CSV or HTML. Grids and
 * tables are first brought to rows of equal length, then their numeric columns are marked and the
 * reading direction is chosen. The writers and the page layout index cells by column without
 * checking, so they rely on that work being done. JSON that is missing, broken or of another shape
 * adds nothing and raises no error.
 */
#include "reportlib/report_document.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <cstdlib>

#include "common/text_util.h"

namespace quenda {

namespace detail_report_document {

// A null pointer is parsed as empty text, which is an error like any other broken JSON and gives a
// null value.
boost::json::value Parse(const char* text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text ? text : "", ec);
  return ec ? boost::json::value() : v;
}

// Strings come without their quotes; other values appear as JSON writes them, so the number 12
// becomes 12 and true becomes true.
std::string Text(const boost::json::value& v) {
  if (v.is_string()) return std::string(v.get_string());
  if (v.is_null()) return {};
  return boost::json::serialize(v);
}

std::string Member(const boost::json::value& v, const char* key) {
  const boost::json::object* o = v.if_object();
  const boost::json::value* m = o ? o->if_contains(key) : nullptr;
  return m ? Text(*m) : std::string();
}

// The result refers into v, or to a shared empty array when the key is missing or holds something
// else, so v must outlive it.
const boost::json::array& Array(const boost::json::value& v, const char* key) {
  static const boost::json::array kNone;
  const boost::json::object* o = v.if_object();
  const boost::json::value* a = o ? o->if_contains(key) : nullptr;
  return a && a->is_array() ? a->get_array() : kNone;
}

// Only whole numbers match: a column given as 2.0 or as a string is not found.
bool Contains(const boost::json::array& ints, int64_t i) {
  return std::any_of(ints.begin(), ints.end(), [i](const auto& v) { return v.is_int64() && v.get_int64() == i; });
}

// Every variable of the tree, groups as their members.
void AddVariables(const boost::json::array& vars, TReportDocument& doc) {
  for (const auto& v : vars) {
    const boost::json::array& members = Array(v, "Vars");
    if (!members.empty())
      AddVariables(members, doc);
    else if (v.is_object())
      doc.variables.emplace_back(Member(v, "Caption"), Member(v, "Val"));
  }
}

// An empty AllowCols admits every column, and an exclusion wins over it. With four columns, 0, 2
// and 3 allowed and 2 excluded, columns 0 and 3 remain.
void AddGrid(const boost::json::value& grid, TReportDocument& doc) {
  const boost::json::array& allow = Array(grid, "AllowCols");
  const boost::json::array& except = Array(grid, "ExcpetCols");
  const boost::json::array& cols = Array(grid, "Columns");
  std::vector<size_t> used;
  for (size_t c = 0; c < cols.size(); ++c)
    if ((allow.empty() || Contains(allow, static_cast<int64_t>(c))) && !Contains(except, static_cast<int64_t>(c)))
      used.push_back(c);
  if (used.empty()) return;
  TReportTable table;
  table.caption = Member(grid, "Title");
  table.is_grid = true;
  for (size_t c : used) table.titles.push_back(Member(cols[c], "Title"));
  for (const auto& row : Array(grid, "Rows")) {
    const boost::json::array* r = row.if_array();
    std::vector<std::string> cells;
    // A short row, or one that is not an array, is filled with empty cells, so each row has one
    // cell for each title.
    for (size_t c : used) cells.push_back(r && c < r->size() ? Text((*r)[c]) : "");
    table.rows.push_back(std::move(cells));
  }
  doc.tables.push_back(std::move(table));
}

void AddTable(const boost::json::value& t, TReportDocument& doc) {
  TReportTable table;
  table.caption = Member(t, "TableCaption");
  size_t width = 0;
  for (const auto& row : Array(t, "TableArray")) {
    std::vector<std::string> cells;
    if (const boost::json::array* r = row.if_array())
      for (const auto& c : *r) cells.push_back(Text(c));
    width = std::max(width, cells.size());
    table.rows.push_back(std::move(cells));
  }
  // Short rows are padded to the longest one, as column code reads the width from the first row.
  for (auto& r : table.rows) r.resize(width);
  doc.tables.push_back(std::move(table));
}

// Needs rows of equal length. Empty cells do not count against a column, but a column with nothing
// else is not numeric.
void MarkNumericColumns(TReportTable& table) {
  const size_t width = table.rows.empty() ? table.titles.size() : table.rows.front().size();
  table.numeric.assign(width, false);
  for (size_t c = 0; c < width; ++c) {
    bool any = false, all = true;
    for (const auto& r : table.rows) {
      if (r[c].empty()) continue;
      double v;
      any = true;
      if (!ParseReportNumber(r[c], v)) {
        all = false;
        break;
      }
    }
    table.numeric[c] = any && all;
  }
}

// True for Arabic letters: a report whose texts hold them is laid out right to left.
bool HasArabic(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const unsigned char a = s[i];
    // These lead bytes begin the UTF-8 characters U+0600 to U+06FF; the letter د, for one, is D8
    // AF. Continuation bytes lie between 80 and BF and cannot be mistaken for them.
    if (a == 0xD8 || a == 0xD9 || a == 0xDA || a == 0xDB) return true;
  }
  return false;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  // A quote inside a quoted field is doubled: 5" pipe, long becomes "5"" pipe, long".
  for (char ch : s) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

}  // namespace detail_report_document

// Commas are dropped wherever they stand, so 1,234.50 gives 1234.5. The value means something only
// when the answer is true.
bool ParseReportNumber(const std::string& text, double& value) {
  std::string plain;
  for (char ch : text)
    if (ch != ',') plain += ch;
  // Keeps out what strtod would otherwise accept: leading spaces, hexadecimal, inf and nan.
  if (plain.empty() || plain.find_first_not_of("+-.0123456789eE") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(plain.c_str(), &end);
  // The whole text must be used: 2026-11-2 passes the character test, but strtod stops at its
  // first minus. An overflow such as 1e999 is infinite and refused.
  return end && *end == '\0' && std::isfinite(value);
}

TReportDocument BuildReportDocument(const QuendaReportJob& job, const TReportHeading& heading) {
  using namespace detail_report_document;
  TReportDocument doc;
  doc.title = job.rep_caption ? job.rep_caption : "";
  doc.print_title = heading.print_title;
  doc.print_web = heading.print_web;
  // The parsed value is named in the condition so that it lives as long as the pointer into it.
  if (const boost::json::value vars = Parse(job.variables_json); const auto* a = vars.if_array()) AddVariables(*a, doc);
  if (const boost::json::value grids = Parse(job.grids_json); const auto* a = grids.if_array())
    for (const auto& g : *a) AddGrid(g, doc);
  if (const boost::json::value tables = Parse(job.tables_json); const auto* a = tables.if_array())
    for (const auto& t : *a) AddTable(t, doc);
  // The title and the column titles can turn the document right to left; Arabic in cells, captions
  // or variables does not. The session flag is kept apart, as it reflects the job alone.
  bool arabic = job.right_to_left != 0 || HasArabic(doc.title);
  for (auto& t : doc.tables) {
    MarkNumericColumns(t);
    for (const auto& title : t.titles) arabic = arabic || HasArabic(title);
  }
  doc.right_to_left = arabic;
  doc.arabic_session = job.right_to_left != 0;
  return doc;
}

// Holds only column titles and rows, with an empty line between tables; captions, variables and
// headings are left out.
std::string ReportCsv(const TReportDocument& doc) {
  using detail_report_document::CsvField;
  std::string out;
  for (size_t t = 0; t < doc.tables.size(); ++t) {
    if (t) out += "\r\n";
    const TReportTable& table = doc.tables[t];
    auto line = [&out](const std::vector<std::string>& cells) {
      for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += CsvField(cells[i]);
      }
      out += "\r\n";
    };
    if (!table.titles.empty()) line(table.titles);
    for (const auto& r : table.rows) line(r);
  }
  return out;
}

// Reads the numeric mark of every cell's column, so the marks must already cover the full row
// width.
std::string ReportHtml(const TReportDocument& doc) {
  const auto HtmlText = [](const std::string& t) { return HtmlEscaped(t); };
  std::string out = "<!DOCTYPE html>\n<html" + std::string(doc.right_to_left ? " dir=\"rtl\" lang=\"ar\"" : "") +
                    "><head><meta charset=\"utf-8\"><title>" + HtmlText(doc.title) +
                    "</title>\n<style>table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #888;"
                    "padding:2px 6px}td.n{text-align:right;direction:ltr}</style></head><body>\n";
  if (!doc.print_title.empty()) out += "<p>" + HtmlText(doc.print_title) + "</p>\n";
  out += "<h1>" + HtmlText(doc.title) + "</h1>\n";
  for (const auto& [caption, value] : doc.variables)
    out += "<div>" + HtmlText(caption) + ": " + HtmlText(value) + "</div>\n";
  for (const auto& t : doc.tables) {
    out += "<table>";
    if (!t.caption.empty()) out += "<caption>" + HtmlText(t.caption) + "</caption>";
    if (!t.titles.empty()) {
      out += "\n<tr>";
      for (const auto& title : t.titles) out += "<th>" + HtmlText(title) + "</th>";
      out += "</tr>";
    }
    for (const auto& r : t.rows) {
      out += "\n<tr>";
      for (size_t c = 0; c < r.size(); ++c)
        out += (t.numeric[c] ? "<td class=\"n\">" : "<td>") + HtmlText(r[c]) + "</td>";
      out += "</tr>";
    }
    out += "</table>\n";
  }
  if (!doc.print_web.empty()) out += "<p>" + HtmlText(doc.print_web) + "</p>\n";
  return out + "</body></html>\n";
}

}  // namespace quenda
