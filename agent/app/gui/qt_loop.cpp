#include "agent/app/gui/qt_loop.h"

#include <QMetaObject>
#include <QTimer>

namespace quenda {

void QtMainThreadQueue::Post(std::function<void()> task, std::chrono::milliseconds delay) {
  // A timer must be made on the GUI thread, so the request travels there first.
  QObject* context = context_;
  int ms = static_cast<int>(delay.count());
  QMetaObject::invokeMethod(
      context,
      [context, ms, task = std::move(task)] {
        if (ms <= 0)
          task();
        else
          QTimer::singleShot(ms, context, task);
      },
      Qt::QueuedConnection);
}

}  // namespace quenda
