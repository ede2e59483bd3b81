#include "agent/app/gui/qt_loop.h"

#include <QMetaObject>
#include <QTimer>

namespace quenda {

void QtAgentLoop::Post(Task task) {
  QMetaObject::invokeMethod(context_, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtAgentLoop::PostDelayed(int milliseconds, Task task) {
  // The timer must be made on the GUI thread, so the request travels there first.
  QObject* context = context_;
  QMetaObject::invokeMethod(
      context, [context, milliseconds, task = std::move(task)] { QTimer::singleShot(milliseconds, context, task); },
      Qt::QueuedConnection);
}

}  // namespace quenda
