// Month and day names of named locales for the fill series, from Qt's locale data.
#include <QLocale>

#include "grid/control/forms/icons.h"
#include "grid/control/serial_gen.h"

namespace quenda {

void RegisterGridLocaleNames() {
  CalendarNamesSource() = [](const std::string& LocalName, TMarluxCalenderStrings& Names) {
    if (LocalName.empty()) return false;  // the program's own settings
    QLocale locale(QString::fromStdString(LocalName));
    if (locale.language() == QLocale::C) return false;
    for (int m = 1; m <= 12; ++m) {
      Names.LongMonthNames[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::LongFormat).toStdString();
      Names.ShortMonthNames[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    // Qt numbers days from Monday (1) to Sunday (7); the calendars start on Sunday.
    for (int d = 0; d < 7; ++d) {
      int qt_day = d == 0 ? 7 : d;
      Names.LongDayNames[static_cast<size_t>(d)] = locale.dayName(qt_day, QLocale::LongFormat).toStdString();
      Names.ShortDayNames[static_cast<size_t>(d)] = locale.dayName(qt_day, QLocale::ShortFormat).toStdString();
    }
    return true;
  };
  ResetMarluxCalenders();
}

}  // namespace quenda
