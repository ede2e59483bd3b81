// Shared by the two files of company steps 198 to 330: the later half of the range and the
// small verbs those steps repeat (one definition for many columns or many tables).
#pragma once

#include <initializer_list>
#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

// Steps 263 to 330, in ascending id order.
Steps Steps263To330();

}  // namespace quenda::company_steps
