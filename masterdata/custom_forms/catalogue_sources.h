// Lets the session's table catalogue put the custom fields of each card and the tables of the
// user forms into its views. Call once at program start (tests: set-up).
#pragma once

namespace quenda {

void RegisterCatalogueSources();

}  // namespace quenda
