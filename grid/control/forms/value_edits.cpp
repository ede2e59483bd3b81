/*
 * Implements three Qt input widgets that keep a value, its text and its look in step. The frame
 * finds its label and edit by object name and leaves reading and writing of values to event
 * callbacks. The direction edit tells typed changes from programmatic ones and sets its layout to
 * suit the text. The numeric edit holds a double beside its text: typing updates the number, while
 * its own text writes are flagged so that they do not feed back. Its numbers pass through
 * TMGGlobalProcs, so callbacks set by the host apply.
 */
#include "grid/control/forms/value_edits.h"

#include <utility>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

#include "common/numbers.h"
#include "common/text_util.h"
#include "grid/control/forms/inplace_editor.h"
#include "grid/control/global_procs.h"

namespace quenda {

// ---- captioned value frame -------------------------------------------------------------------------

TMarluxFrame::TMarluxFrame(QWidget* Parent) : QFrame(Parent) {}

TMarluxFrame::~TMarluxFrame() = default;

// Searches nested widgets too and takes the first match. Null is a normal result, which the
// callers check for.
QLabel* TMarluxFrame::CaptionLabel() const {
  for (QLabel* l : findChildren<QLabel*>())
    if (SameText(l->objectName().toStdString(), "lbl_caption")) return l;
  return nullptr;
}

QLineEdit* TMarluxFrame::Edit() const {
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (SameText(e->objectName().toStdString(), "edt")) return e;
  return nullptr;
}

void TMarluxFrame::Changed() {
  changed_ = true;
  if (OnChange) OnChange(*this);
  // Runs over a copy, so a trigger may add or remove triggers without breaking the loop. One
  // removed meanwhile still runs this time.
  auto triggers = triggers_;
  for (auto& [key, proc] : triggers) proc(*this);
}

void TMarluxFrame::AddChangeTrigger(const void* Key, TNotify Proc) {
  for (auto& t : triggers_)
    if (t.first == Key) return;
  triggers_.emplace_back(Key, std::move(Proc));
}

void TMarluxFrame::RemoveChangeTrigger(const void* Key) {
  std::erase_if(triggers_, [&](const auto& t) { return t.first == Key; });
}

void TMarluxFrame::Clear() {
  if (QLineEdit* e = Edit()) e->clear();
}

void TMarluxFrame::SetFocus() {
  setFocus();
  if (QLineEdit* e = Edit()) e->setFocus();
}

std::string TMarluxFrame::Caption() const {
  if (!caption_.empty()) return caption_;
  QLabel* l = CaptionLabel();
  return l ? l->text().toStdString() : std::string();
}

int TMarluxFrame::CaptionWidth() {
  // The width only grows here: a label 80 wide gives 85, and a later text 40 wide still gives 85.
  if (QLabel* l = CaptionLabel())
    caption_width_ = std::max(caption_width_, QFontMetrics(l->font()).horizontalAdvance(l->text()) + 5);
  return caption_width_;
}

std::string TMarluxFrame::SQLValue() {
  std::string value;
  if (OnGetValue) OnGetValue(*this);
  if (OnGetSqlValue) OnGetSqlValue(*this, value);
  return value;
}

void TMarluxFrame::SetSQLValue(const std::string& Value) {
  // Reset before the events run, so a handler that calls Changed() leaves the frame marked as
  // changed.
  changed_ = false;
  sql_value_ = Value;
  if (OnSetValue) OnSetValue(*this);
  // The event takes a non-const reference, so it gets a copy; what the handler writes there is
  // dropped.
  std::string v = Value;
  if (OnSetSqlValue) OnSetSqlValue(*this, v);
}

std::string TMarluxFrame::TXTValue() {
  if (OnGetValue) OnGetValue(*this);
  return {};
}

void TMarluxFrame::SetTXTValue(const std::string& Value) {
  changed_ = false;
  if (OnSetValue) OnSetValue(*this);
  std::string v = Value;
  if (OnSetSqlValue) OnSetSqlValue(*this, v);
}

// Goes through the virtual SQLValue, so the get events run on every call and an override in a
// derived class counts.
int TMarluxFrame::Value() { return StrToIntSafe(SQLValue(), 0); }

template <class Event>
void TMarluxFrame::ShareWithChildren(Event TMarluxFrame::*Member, const Event& Value) {
  this->*Member = Value;
  // findChildren descends through all levels, so one pass is enough. Frames added later do not get
  // the event.
  for (TMarluxFrame* child : findChildren<TMarluxFrame*>()) child->*Member = Value;
}

void TMarluxFrame::SetOnGetFloatValue(std::function<void(TMarluxFrame&, const std::string&, double&)> Event) {
  ShareWithChildren(&TMarluxFrame::OnGetFloatValue, Event);
}

void TMarluxFrame::SetOnSetFloatValue(std::function<void(TMarluxFrame&, const std::string&, std::string&)> Event) {
  ShareWithChildren(&TMarluxFrame::OnSetFloatValue, Event);
}

// ---- direction-switching edit ------------------------------------------------------------------------

TMarluxEdit::TMarluxEdit(QWidget* Parent) : QLineEdit(Parent) {
  // A typed change is told apart from a text set by the program: the edit comes first.
  connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
    edited_ = true;
    if (isVisible() && key_down_ && ParentForm()) SwitchDirection(true);
  });
  connect(this, &QLineEdit::textChanged, this, [this](const QString&) {
    // Reading the flag also clears it, so one typed change suppresses exactly one textChanged and
    // the next setText is seen as programmatic.
    if (std::exchange(edited_, false)) return;
    if (isVisible() && ParentForm() && updatesEnabled()) SwitchDirection(false);
  });
}

QWidget* TMarluxEdit::ParentForm() const {
  // window() returns the widget itself when it has no parent window.
  QWidget* form = window();
  return form == this ? nullptr : form;
}

void TMarluxEdit::keyPressEvent(QKeyEvent* Event) {
  key_down_ = true;
  QLineEdit::keyPressEvent(Event);
}

void TMarluxEdit::keyReleaseEvent(QKeyEvent* Event) {
  key_down_ = false;
  QLineEdit::keyReleaseEvent(Event);
}

void TMarluxEdit::focusOutEvent(QFocusEvent* Event) {
  // While the direction is being switched the base handler is not run, so QLineEdit does not treat
  // the switch as the end of editing.
  if (switching_) return;
  QLineEdit::focusOutEvent(Event);
}

void TMarluxEdit::SwitchDirection(bool Typed) {
  QWidget* form = ParentForm();
  if (switching_ || !form) return;
  switching_ = true;
  const int caret = cursorPosition();
  const Qt::LayoutDirection before = layoutDirection();
  const bool latin = form->layoutDirection() == Qt::RightToLeft && IsLatinText(text().toStdString());
  setLayoutDirection(latin ? Qt::LeftToRight : form->layoutDirection());
  // Both cases end at the right edge of a right-to-left form: AlignRight holds for the
  // left-to-right Latin text, and Qt mirrors AlignLeft in a right-to-left widget. Centred edits
  // stay centred.
  if (!(alignment() & Qt::AlignHCenter))
    setAlignment((latin ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (Typed && layoutDirection() != before) {
    deselect();
    setCursorPosition(caret);
  }
  switching_ = false;
}

// ---- numeric edit ------------------------------------------------------------------------------------

TMarluxNumEdit::TMarluxNumEdit(QWidget* Parent) : QLineEdit(Parent) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!setting_) value_ = TMGGlobalProcs::StrToFloat(t.toStdString(), 0);
  });
  // value_ is already 0, so this takes the second branch of SetValue and writes the first "0".
  SetValue(0);
}

void TMarluxNumEdit::SetTextSilently(const std::string& Text) {
  setting_ = true;
  setText(QString::fromStdString(Text));
  setting_ = false;
}

void TMarluxNumEdit::SetValue(double Value) {
  if (Value != value_) {
    value_ = TMGGlobalProcs::RoundFloat(DisplayFloatType == ftCurrency ? ftCurrency : ftExtendRound, Value);
    SetTextSilently(FormatValue(DisplayFloatType, Value));
  } else if (Value == 0 && !AllowBlank) {
    SetTextSilently("0");
  }
}

double TMarluxNumEdit::DisplayValue() const { return TMGGlobalProcs::StrToFloat(text().toStdString(), 0); }

std::string TMarluxNumEdit::FormatValue(Floattype AFloatType, double Value) {
  if (AllowBlank && Value == 0) return {};
  return TMGGlobalProcs::FloatToStr(AFloatType, Value);
}

namespace {
// The program's decimal separator, not the computer's.
QChar ProgramDecimalSeparator() { return QChar(GridProgramOptions().GridFormatSettings.DecimalSeparator); }
}  // namespace

bool TMarluxNumEdit::IsValidChar(QChar Key) {
  const QChar sep = ProgramDecimalSeparator();
  char16_t k = Key.unicode();
  if (k >= 256) return false;
  bool in_set = Key == '(' || Key == ')' || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') ||
                (Key == sep && !IntegersOnly);
  // Control characters such as backspace pass on to QLineEdit; the carriage return of Enter does
  // not.
  if (!in_set) return k < 32 && k != '\r';
  QString t = text();
  bool selection = hasSelectedText();
  // Keeps to one separator: in "1.5" a new one is accepted while ".5" is selected, because the old
  // one is replaced, but not while "5" is selected.
  if (Key == sep) return selection ? (!t.contains(sep) || selectedText().contains(sep)) : !t.contains(sep);
  bool has_sign = t.contains('+') || t.contains('-');
  bool at_start = cursorPosition() == 0 && !selection;
  if (IntegersOnly && (Key == '+' || Key == '-')) {
    if (at_start && !has_sign) return true;
    if (selection && selectedText() == t) return true;
    return selection && selectionStart() == 0 && (selectedText().contains('+') || selectedText().contains('-'));
  }
  // Nothing may go in front of a leading sign: typing 3 at the start of "-5" would give "3-5".
  if (IntegersOnly && at_start && (t.startsWith('+') || t.startsWith('-'))) return false;
  return true;
}

void TMarluxNumEdit::keyPressEvent(QKeyEvent* Event) {
  QString text = Event->text();
  // The keypad's decimal key enters the program's separator, whichever character the keyboard
  // layout assigns to it.
  if ((Event->modifiers() & Qt::KeypadModifier) && (Event->key() == Qt::Key_Period || Event->key() == Qt::Key_Comma)) {
    const QChar sep = ProgramDecimalSeparator();
    if (!IsValidChar(sep)) return;
    insert(QString(sep));
    return;
  }
  if (!text.isEmpty() && !(Event->modifiers() & Qt::ControlModifier) && !IsValidChar(text[0])) return;
  QLineEdit::keyPressEvent(Event);
}

void TMarluxNumEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  SetTextSilently(FormatValue(ftCurrency, value_));
  // A zero is shown as an empty field, ready for typing. The write is silent and value_ stays 0.
  if (value_ == 0 && SelectAllOnEntry) SetTextSilently("");
}

void TMarluxNumEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (AllowBlank && text().isEmpty()) {
    value_ = 0;
    return;
  }
  // The text decides the value on leaving; an empty or unreadable one counts as 0 and is then
  // formatted again.
  value_ = TMGGlobalProcs::StrToFloat(text().toStdString(), 0);
  SetTextSilently(FormatValue(DisplayFloatType, value_));
}

}  // namespace quenda
