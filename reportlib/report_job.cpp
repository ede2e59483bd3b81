/*
 * Turns one report job into tab-separated text and hands it to a printer. DoReportJob renders
 * through RenderReportJob and then picks the route from the printer's name: one holding '@' goes
 * to a print server through the host's callbacks, another goes to PrintTextJob. ServerIp ties the
 * two callbacks together, since the address it finds in the server list is what print_to_server
 * receives. Nothing is kept between calls.
 */
#include "reportlib/report_job.h"

#include <algorithm>
#include <boost/json.hpp>

#include "reportlib/cups_printing.h"
#include "reportlib/report_document.h"

namespace quenda {

namespace detail_report_job {

// The IP address of the print server of that computer name, from the bridge's list.
std::string ServerIp(const TReportHost& host, const std::string& server) {
  if (!host.get_server_printers) return {};
  std::string list;
  host.get_server_printers(
      host.host, [](void* c, const char* t, size_t n) { static_cast<std::string*>(c)->assign(t, n); }, &list);
  boost::system::error_code ec;
  const boost::json::value v = boost::json::parse(list, ec);
  // An empty or malformed list gives a null here, so the search ends with an empty address, which
  // DoReportJob answers with 0.
  if (const boost::json::array* a = ec ? nullptr : v.if_array())
    for (const auto& s : *a)
      if (const boost::json::object* o = s.if_object()) {
        const boost::json::value* name = o->if_contains("ServerName");
        const boost::json::value* ip = o->if_contains("ServerIP");
        if (name && name->is_string() && name->get_string() == server && ip && ip->is_string())
          return std::string(ip->get_string());
      }
  return {};
}

}  // namespace detail_report_job

std::string RenderReportJob(const QuendaReportJob& job) {
  const TReportDocument doc = BuildReportDocument(job, {});
  std::string out;
  auto line = [&out](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
    out += "\n";
  };
  if (!doc.title.empty()) out += doc.title + "\n\n";
  for (const auto& [caption, value] : doc.variables) out += caption + ": " + value + "\n";
  if (!doc.variables.empty()) out += "\n";
  for (const auto& t : doc.tables) {
    // A table gets a blank line and its caption before its rows, whereas a grid starts directly
    // with its titles.
    if (!t.is_grid) out += "\n" + t.caption + "\n";
    if (t.is_grid) line(t.titles);
    for (const auto& r : t.rows) line(r);
  }
  return out;
}

int DoReportJob(const QuendaReportJob& job, const TReportHost& host) {
  if (!job.print_report || job.design_mode) return 0;
  const std::string printer = job.printer_name ? job.printer_name : "";
  const std::string guid = job.print_job_guid ? job.print_job_guid : "";
  const std::string document = !guid.empty() ? guid : (job.rep_name && *job.rep_name ? job.rep_name : "Quenda report");
  const std::string content = RenderReportJob(job);
  // The last '@' splits the name, so "A@B@PC2" means printer "A@B" on server "PC2".
  if (size_t at = printer.rfind('@'); at != std::string::npos) {
    const std::string server = printer.substr(at + 1);
    const std::string ip = detail_report_job::ServerIp(host, server);
    if (ip.empty() || !host.print_to_server) return 0;
    const std::string stream = boost::json::serialize(
        boost::json::object{{"document", document}, {"printer", printer.substr(0, at)}, {"content", content}});
    // The callback returns nothing, so the 1 below means that the stream was handed over.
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
