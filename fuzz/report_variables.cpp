// The tree of report variables handed to the report library, read and written back.
#include <boost/system/system_error.hpp>
#include <stdexcept>

#include "core/json/rep_variables.h"
#include "fuzz/fuzz_target.h"

QUENDA_FUZZ_TARGET(report_variables) {
  quenda::TMarluxRepVariables vars;
  try {
    vars.AddFromJson(quenda::fuzz::Text(data, size));
  } catch (const std::invalid_argument&) {
    return 0;  // valid JSON, but no array
  } catch (const boost::system::system_error&) {
    return 0;  // no JSON
  }
  vars.Find("FirmaName");
  vars.AsJson();
  return 0;
}

QUENDA_FUZZ_SEEDS(report_variables) {
  quenda::TMarluxRepVariables vars;
  vars.AddParentVar("File", "File");
  vars.AddVar("ServerName", "Server", "host1");
  vars.UpParent();
  vars.AddParentVar("FirmaINfo", "Company");
  vars.AddVar("FirmaName", "Name", "Acme", quenda::dsReportTitle, 2, quenda::taCenter, true, 1, 255);
  vars.AddVar("Rate", "Rate", 1.5, quenda::dsAutoReportFooter);
  vars.AddVar("Count", "Count", int64_t{-7});
  vars.AddVar("Day", "Day", quenda::TDateTime::FromDate(2024, 3, 11));
  vars.UpParent();
  return {{"groups", vars.AsJson()},
          // Enum values outside their range, and a group beyond the integer range.
          {"regress-defshow-out-of-range", R"([{"DefShow":100}])"},
          {"regress-defgroup-out-of-range", R"([{"DefGroup":2.6e21}])"}};
}
