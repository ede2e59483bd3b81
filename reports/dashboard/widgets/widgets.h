// The dashboard widgets: the section classes behind the function ids, each computing its
// figures by its own SQL or by running a report, and answering the dashboard host with JSON.
#pragma once

namespace quenda {

// Registers every widget class with the dashboard's section factory by function id.
void RegisterDashboardWidgets();

}  // namespace quenda
