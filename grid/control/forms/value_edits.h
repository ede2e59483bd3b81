// Small input controls of the suite's forms: a captioned value frame (a label "lbl_caption"
// and an edit "edt", its value read and written through events), an edit that switches its
// reading direction by what is typed, and a numeric edit that formats, rounds and filters keys
// through the program's number procedures.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/types/float_type.h"

class QLabel;
namespace boost::json {
class object;
}

namespace quenda {

class TMarluxFrame : public QFrame {
 public:
  using TNotify = std::function<void(TMarluxFrame&)>;
  using TSqlValueEvent = std::function<void(TMarluxFrame&, std::string& Value)>;
  explicit TMarluxFrame(QWidget* Parent = nullptr);
  ~TMarluxFrame() override;

  bool ReadOnly() const { return read_only_; }
  virtual void SetReadOnly(bool Value) { read_only_ = Value; }
  bool IsChanged() const { return changed_; }
  // IsChanged, OnChange, then every change trigger in order.
  void Changed();
  // Triggers are known by a key; a listed key is not added twice.
  void AddChangeTrigger(const void* Key, TNotify Proc);
  void RemoveChangeTrigger(const void* Key);
  // Clears the edit named "edt".
  virtual void Clear();
  void SetFocus();
  // The caption, else the "lbl_caption" label's text.
  std::string Caption() const;
  virtual void SetCaption(const std::string& Value) { caption_ = Value; }
  // At least the label's text width + 5 (the larger value is kept).
  int CaptionWidth();
  virtual void SetCaptionWidth(int Value) { caption_width_ = Value; }
  virtual std::string SQLValue();
  virtual void SetSQLValue(const std::string& Value);
  virtual std::string TXTValue();
  virtual void SetTXTValue(const std::string& Value);
  virtual std::string PrintValue() { return {}; }
  virtual bool IsNull() { return false; }
  int Value();
  void SetValue(int Value) { SetSQLValue(std::to_string(Value)); }
  // The frame's own JSON for the object serialiser (a frame with a value overrides the pair).
  virtual void AsQuendaJson(boost::json::object& AResJson) {}
  virtual void FromQuendaJson(const boost::json::object& AResJson) {}
  // The float event is shared with every child frame, recursively.
  void SetOnGetFloatValue(std::function<void(TMarluxFrame&, const std::string& S, double& Value)> Event);
  void SetOnSetFloatValue(std::function<void(TMarluxFrame&, const std::string& S, std::string& Value)> Event);

  TNotify OnChange, OnGetValue, OnSetValue;
  TSqlValueEvent OnGetSqlValue, OnSetSqlValue;
  std::function<void(TMarluxFrame&, const std::string& S, double& Value)> OnGetFloatValue;
  std::function<void(TMarluxFrame&, const std::string& S, std::string& Value)> OnSetFloatValue;
  std::function<void(TMarluxFrame&, const std::string& S, double& Value)> OnGetDateValue;
  std::function<void(TMarluxFrame&, const std::string& S, std::string& Value)> OnSetDateValue;
  std::unique_ptr<QObject> OwnObject;

 private:
  QLabel* CaptionLabel() const;
  QLineEdit* Edit() const;
  template <class Event>
  void ShareWithChildren(Event TMarluxFrame::*Member, const Event& Value);
  bool read_only_ = false;
  bool changed_ = false;
  std::string caption_;
  int caption_width_ = 0;
  std::string sql_value_;
  std::vector<std::pair<const void*, TNotify>> triggers_;
};

// An edit whose reading direction follows its text in a right-to-left form: Latin text reads
// left to right (shown at the right), other text right to left.
class TMarluxEdit : public QLineEdit {
 public:
  explicit TMarluxEdit(QWidget* Parent = nullptr);
  // The direction switch after a change of the text; a typed change puts the caret back.
  void SwitchDirection(bool Typed);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  // The form the edit stands on; none while it stands alone.
  QWidget* ParentForm() const;
  bool switching_ = false;
  bool key_down_ = false;
  bool edited_ = false;
};

// Numbers are written, read and rounded through the grid's program-wide procedures, which a login
// binds to the session's number options; the process-wide TAccProcs carry no host procedures here.
class TMarluxNumEdit : public QLineEdit {
 public:
  explicit TMarluxNumEdit(QWidget* Parent = nullptr);
  double Value() const { return value_; }
  void SetValue(double Value);
  int IntValue() const { return static_cast<int>(value_); }
  void SetIntValue(int Value) { SetValue(Value); }
  // The text read as a number (0 when it is none).
  double DisplayValue() const;
  bool IntegersOnly = false;
  bool AllowBlank = false;
  Floattype DisplayFloatType = ftNormal;
  bool SelectAllOnEntry = true;
  virtual bool IsValidChar(QChar Key);
  virtual std::string FormatValue(Floattype AFloatType, double Value);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  void SetTextSilently(const std::string& Text);
  double value_ = 0;
  bool setting_ = false;
};

}  // namespace quenda
