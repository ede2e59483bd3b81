/*
 * Builds the calendar and time pickers and moves values between them and the edited cell.
 * DoUpdateContents copies the cell into the picker, and the picker's signals go the other way,
 * each write bracketed by Changing and Changed. Both directions return early while no cell is set.
 * The time picker needs a guard flag, because its change signal also fires when a value is loaded
 * by code.
 */
#include "grid/frames/columns/picker_editors.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/grid_cell.h"

namespace quenda {

TMG_DatePickerEditor::TMG_DatePickerEditor(QWidget* Parent) : TMarluxGridEditor(Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  calCalender = new QCalendarWidget(this);
  calCalender->setObjectName("calCalender");
  layout->addWidget(calCalender);
  // clicked and activated come from the user only: loading a date writes nothing.
  QObject::connect(calCalender, &QCalendarWidget::clicked, this, [this] { calCalenderClick(); });
  QObject::connect(calCalender, &QCalendarWidget::activated, this, [this] { calCalenderDblClick(); });
}

void TMG_DatePickerEditor::DoUpdateContents() {
  TMarluxGridEditor::DoUpdateContents();
  if (!Cell()) return;
  TDateTime date = Cell()->AsDate();
  // An empty date cell reads as a day in 1899, so a year up to 1900 counts as no date; a real date
  // that old also opens on today.
  if (date.Date().year <= 1900) date = Now();
  DateParts d = date.Date();
  calCalender->setSelectedDate(QDate(d.year, d.month, d.day));
}

void TMG_DatePickerEditor::calCalenderClick() {
  if (!Cell()) return;
  QDate d = calCalender->selectedDate();
  Changing();
  Cell()->SetAsDate(TDateTime::FromDate(d.year(), d.month(), d.day()));
  Changed();
}

namespace {

// Qt writes the halves of the day from the picker's locale: the locale whose texts for them are
// the session's, an Arabic one with Western digits as the grid writes its times, or an English one.
QLocale DayHalvesLocale() {
  // Both texts must match: a session with only one of them in Arabic gets the English locale and
  // its AM and PM.
  const QString am = GridTerm(11100, "ص"), pm = GridTerm(11101, "م");
  const QLocale arabic(QLocale::Arabic, QLocale::Tunisia);
  if (arabic.amText() == am && arabic.pmText() == pm) return arabic;
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

TMG_TimePickerEditor::TMG_TimePickerEditor(QWidget* Parent) : TMarluxGridEditor(Parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  TimePicker = new QTimeEdit(this);
  TimePicker->setObjectName("TimePicker");
  TimePicker->setLocale(DayHalvesLocale());
  TimePicker->setDisplayFormat("hh:mm:ss AP");
  TimePicker->installEventFilter(this);
  SetButton = new QPushButton(GridTerm(9998, "تم"), this);
  layout->addWidget(TimePicker);
  layout->addWidget(SetButton);
  QObject::connect(TimePicker, &QTimeEdit::timeChanged, this, [this] { TimePickerChange(); });
  QObject::connect(SetButton, &QPushButton::clicked, this, [this] { TimePickerSetBtnClick(); });
}

void TMG_TimePickerEditor::DoUpdateContents() {
  TMarluxGridEditor::DoUpdateContents();
  if (!Cell()) return;
  TimeParts t = Cell()->AsTime().Time();
  // setTime emits timeChanged before it returns; without the flag TimePickerChange would write the
  // value just loaded back into the cell.
  loading_ = true;
  TimePicker->setTime(QTime(t.hour, t.minute, t.second));
  loading_ = false;
}

void TMG_TimePickerEditor::TimePickerChange() {
  if (loading_ || !Cell()) return;
  QTime t = TimePicker->time();
  Changing();
  // A time is stored as a fraction of a day: 17:45:30 is 63930 seconds, and 63930 / 86400 is about
  // 0.7399.
  Cell()->SetAsTime(TDateTime((t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0));
  Changed();
}

bool TMG_TimePickerEditor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == TimePicker && Event->type() == QEvent::MouseButtonDblClick) TimePickerDblClick();
  return TMarluxGridEditor::eventFilter(Watched, Event);
}

}  // namespace quenda
