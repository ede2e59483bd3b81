#include "reportlib/report_job.h"

#include <algorithm>
#include <boost/json.hpp>

#include "reportlib/cups_printing.h"

namespace quenda {

namespace detail_report_job {

boost::json::value Parse(const char* text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text ? text : "", ec);
  return ec ? boost::json::value() : v;
}

std::string Text(const boost::json::value& v) {
  if (v.is_string()) return std::string(v.get_string());
  if (v.is_null()) return {};
  return boost::json::serialize(v);
}

const boost::json::array& Array(const boost::json::value& v, const char* key) {
  static const boost::json::array kNone;
  const boost::json::object* o = v.if_object();
  const boost::json::value* a = o ? o->if_contains(key) : nullptr;
  return a && a->is_array() ? a->get_array() : kNone;
}

bool Contains(const boost::json::array& ints, int64_t i) {
  return std::any_of(ints.begin(), ints.end(), [i](const auto& v) { return v.is_int64() && v.get_int64() == i; });
}

// "Caption: value" for every variable of the tree, groups as their members.
void AddVariables(const boost::json::array& vars, std::string& out) {
  for (const auto& v : vars) {
    const boost::json::array& members = Array(v, "Vars");
    if (!members.empty()) {
      AddVariables(members, out);
      continue;
    }
    const boost::json::object* o = v.if_object();
    if (!o) continue;
    const boost::json::value* caption = o->if_contains("Caption");
    const boost::json::value* value = o->if_contains("Val");
    out += (caption ? Text(*caption) : "") + ": " + (value ? Text(*value) : "") + "\n";
  }
}

void AddRow(const std::vector<std::string>& cells, std::string& out) {
  for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
  out += "\n";
}

void AddGrid(const boost::json::value& grid, std::string& out) {
  const boost::json::array& allow = Array(grid, "AllowCols");
  const boost::json::array& except = Array(grid, "ExcpetCols");
  const boost::json::array& cols = Array(grid, "Columns");
  std::vector<size_t> used;
  for (size_t c = 0; c < cols.size(); ++c)
    if ((allow.empty() || Contains(allow, static_cast<int64_t>(c))) && !Contains(except, static_cast<int64_t>(c)))
      used.push_back(c);
  if (used.empty()) return;
  std::vector<std::string> cells;
  for (size_t c : used) {
    const boost::json::object* col = cols[c].if_object();
    const boost::json::value* title = col ? col->if_contains("Title") : nullptr;
    cells.push_back(title ? Text(*title) : "");
  }
  AddRow(cells, out);
  for (const auto& row : Array(grid, "Rows")) {
    const boost::json::array* r = row.if_array();
    cells.clear();
    for (size_t c : used) cells.push_back(r && c < r->size() ? Text((*r)[c]) : "");
    AddRow(cells, out);
  }
}

// The IP address of the print server of that computer name, from the bridge's list.
std::string ServerIp(const TReportHost& host, const std::string& server) {
  if (!host.get_server_printers) return {};
  std::string list;
  host.get_server_printers(
      host.host, [](void* c, const char* t, size_t n) { static_cast<std::string*>(c)->assign(t, n); }, &list);
  boost::json::value v = Parse(list.c_str());
  if (const boost::json::array* a = v.if_array())
    for (const auto& s : *a)
      if (const boost::json::object* o = s.if_object())
        if (o->contains("ServerName") && Text(o->at("ServerName")) == server && o->contains("ServerIP"))
          return Text(o->at("ServerIP"));
  return {};
}

}  // namespace detail_report_job

std::string RenderReportJob(const QuendaReportJob& job) {
  using namespace detail_report_job;
  std::string out;
  if (job.rep_caption && *job.rep_caption) out += std::string(job.rep_caption) + "\n\n";
  boost::json::value vars = Parse(job.variables_json);
  if (const boost::json::array* a = vars.if_array(); a && !a->empty()) {
    AddVariables(*a, out);
    out += "\n";
  }
  boost::json::value grids = Parse(job.grids_json);
  if (const boost::json::array* a = grids.if_array())
    for (const auto& g : *a) AddGrid(g, out);
  boost::json::value tables = Parse(job.tables_json);
  if (const boost::json::array* a = tables.if_array()) {
    for (const auto& t : *a) {
      const boost::json::object* o = t.if_object();
      out += "\n" + (o && o->contains("TableCaption") ? Text(o->at("TableCaption")) : "") + "\n";
      for (const auto& row : Array(t, "TableArray")) {
        std::vector<std::string> cells;
        if (const boost::json::array* r = row.if_array())
          for (const auto& c : *r) cells.push_back(Text(c));
        AddRow(cells, out);
      }
    }
  }
  return out;
}

int DoReportJob(const QuendaReportJob& job, const TReportHost& host) {
  if (!job.print_report || job.design_mode) return 0;
  const std::string printer = job.printer_name ? job.printer_name : "";
  const std::string guid = job.print_job_guid ? job.print_job_guid : "";
  const std::string document = !guid.empty() ? guid : (job.rep_name && *job.rep_name ? job.rep_name : "Quenda report");
  const std::string content = RenderReportJob(job);
  if (size_t at = printer.rfind('@'); at != std::string::npos) {
    const std::string server = printer.substr(at + 1);
    const std::string ip = detail_report_job::ServerIp(host, server);
    if (ip.empty() || !host.print_to_server) return 0;
    const std::string stream = boost::json::serialize(
        boost::json::object{{"document", document}, {"printer", printer.substr(0, at)}, {"content", content}});
    host.print_to_server(host.host, stream.data(), stream.size(), server.c_str(), ip.c_str());
    return 1;
  }
  if (job.only_print_server_printers) return 0;
  try {
    PrintTextJob(printer, document, content);
    return 1;
  } catch (const EPrintError&) {
    return 0;
  }
}

}  // namespace quenda
