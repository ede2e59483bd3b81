// Shared parts of company upgrade steps 652 to 730, which live in three files by sub-range.
// Each sub-range function lists its steps in ascending id order; Steps652To730() joins them.
#pragma once

#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps652To688();
Steps Steps689To721();
Steps Steps722To730();

}  // namespace quenda::company_steps
