// The column-values worker of a grid: rebuilds every column's distinct-value list on a thread
// of its own from a copy of the column texts taken before it starts, so that it never reads
// live cells. Each finished list is handed to the main thread, which takes it only when the
// column still holds the copied texts (else it rebuilds that column there).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridRow;

class TGridColValuesWorker {
 public:
  explicit TGridColValuesWorker(TMarluxStringGrid& Grid);
  // Stops the worker (at its next column) and waits for it.
  ~TGridColValuesWorker();
  // Copies the texts and starts the thread (the grid's running flag is set).
  void Start();
  bool Running() const { return running_->load(); }
  // Waits for the thread to end (tests and closing).
  void Join();

 private:
  struct Column {
    std::vector<std::pair<std::string, TMarluxGridRow*>> Rows;
  };
  TMarluxStringGrid& grid_;
  std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::thread thread_;
};

}  // namespace quenda
