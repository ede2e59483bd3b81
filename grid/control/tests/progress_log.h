// A host progress bar that records what the grid asked of it.
#pragma once

#include <string>
#include <vector>

#include "grid/control/grid_extension.h"

namespace quenda::test {

class ProgressLog : public TGridProgressBar {
 public:
  void Init(int TotalParts) override { log.push_back("init " + std::to_string(TotalParts)); }
  void Step() override { log.push_back("step"); }
  void Close() override { log.push_back("close"); }
  std::vector<std::string> log;
};

}  // namespace quenda::test
