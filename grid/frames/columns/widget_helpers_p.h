// Helpers the column tools' widgets share (private to this library).
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

class QObject;
class QWidget;

namespace quenda {

class TMarluxStringGrid;

inline QString QStr(const std::string& Text) { return QString::fromStdString(Text); }
// The monochrome icon of that name on a button or action; a missing icon leaves it without one.
void TryMonoImage(QObject* Sender, const std::string& Name, int Size);
void TryColorImage(QObject* Sender, const std::string& Name, int Size);
// The widget that shows the grid (none when it is not on screen).
QWidget* GridViewWidget(TMarluxStringGrid& Grid);

}  // namespace quenda
