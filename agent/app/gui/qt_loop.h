// The main-thread queue on Qt's event loop: tasks posted from any thread run on the GUI thread.
#pragma once

#include <QObject>

#include "common/main_thread.h"

namespace quenda {

class QtMainThreadQueue : public MainThreadQueue {
 public:
  explicit QtMainThreadQueue(QObject* context) : context_(context) {}
  void Post(std::function<void()> task, std::chrono::milliseconds delay = {}) override;

 private:
  QObject* context_;
};

}  // namespace quenda
