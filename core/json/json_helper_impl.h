// Private state of TJsonHelper, shared by its implementation files.
#pragma once

#include <boost/json/value.hpp>
#include <memory>
#include <vector>

#include "core/json/json_helper.h"

namespace quenda {

struct TJsonHelper::Impl {
  boost::json::value doc;
  std::vector<size_t> openGroups;  // positions of the open groups, outermost first
  std::vector<std::unique_ptr<TControlsCat>> cats;
  bool built = false;  // cats mirrors doc

  boost::json::array& Cats();
  boost::json::array& TargetControls();  // where the next control goes
};

}  // namespace quenda
