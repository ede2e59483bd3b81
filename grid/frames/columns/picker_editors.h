// The drop-down editors of date and time columns. Each shows one picker loaded with the edited
// cell's value and writes every change straight back into the cell: the date editor on each
// click on a day (an empty cell shows today and stays empty until a day is clicked), the time
// editor on each change of the time (time columns write without a grid update).
#pragma once

#include "grid/control/forms/inplace_editor.h"

class QCalendarWidget;
class QTimeEdit;
class QPushButton;

namespace quenda {

class TMG_DatePickerEditor : public TMarluxGridEditor {
 public:
  explicit TMG_DatePickerEditor(QWidget* Parent = nullptr);
  void DoUpdateContents() override;
  QCalendarWidget* calCalender = nullptr;
  void calCalenderClick();
  void calCalenderDblClick() { CloseUp(); }
};

class TMG_TimePickerEditor : public TMarluxGridEditor {
 public:
  explicit TMG_TimePickerEditor(QWidget* Parent = nullptr);
  void DoUpdateContents() override;
  QTimeEdit* TimePicker = nullptr;
  QPushButton* SetButton = nullptr;
  void TimePickerChange();
  void TimePickerDblClick() { CloseUp(); }
  void TimePickerSetBtnClick() { CloseUp(); }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool loading_ = false;
};

}  // namespace quenda
