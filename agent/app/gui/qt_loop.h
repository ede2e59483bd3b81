// The agent's loop on Qt's event loop: tasks posted from any thread run on the GUI thread.
#pragma once

#include <QObject>

#include "agent/app/agent_loop.h"

namespace quenda {

class QtAgentLoop : public AgentLoop {
 public:
  explicit QtAgentLoop(QObject* context) : context_(context) {}
  void Post(Task task) override;
  void PostDelayed(int milliseconds, Task task) override;

 private:
  QObject* context_;
};

}  // namespace quenda
