// The report units of the framework itself: user-defined reports (497) and the custom-form
// data report (893). Call once at start-up.
#pragma once

namespace quenda {

void RegisterFrameworkReports();

}  // namespace quenda
