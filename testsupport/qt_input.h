// Mouse input sent to a widget as the platform delivers it, for tests that drive running widgets.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

namespace quenda::testing_qt {

// A right click: the press, the context menu the platform sends, then the release.
inline void RightClickAt(QWidget* Target, QPoint At) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), Target->mapToGlobal(QPointF(At)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(Target, &press);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, At, Target->mapToGlobal(At));
  QApplication::sendEvent(Target, &menu);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(At), Target->mapToGlobal(QPointF(At)), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Target, &release);
}

// One mouse event at a point of the widget: Button is the one pressed or released, Buttons those
// held after the event.
inline void MouseAt(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
  QMouseEvent event(Type, QPointF(At), Target->mapToGlobal(QPointF(At)), Button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Target, &event);
}

}  // namespace quenda::testing_qt
