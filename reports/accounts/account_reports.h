// The account and client report units: RegisterAccountReports puts them on the report frame.
// Call once at start-up (the business start-up does).
#pragma once

namespace quenda {

void RegisterAccountReports();

}  // namespace quenda
