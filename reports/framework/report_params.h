// TReportParams: how an entry routine reads its parameter form. Every value is read by control
// name (letter case ignored, inside groups too) with a typed default that applies when the form
// has no such control; a unit never fails on a missing control. Id lists from multi-select
// controls come back as integers only, whatever text the client sent.
#pragma once

#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class TJsonControl;
class TJsonHelper;
class Tu_session;

class TReportParams {
 public:
  TReportParams(Tu_session& session, TJsonHelper& form) : session_(session), form_(form) {}

  Tu_session& Session() const { return session_; }
  TJsonHelper& Form() const { return form_; }
  TJsonControl* Control(const std::string& name) const;

  int Int(const std::string& name, int def = 0) const;
  double Float(const std::string& name, double def = 0) const;
  bool Bool(const std::string& name, bool def = false) const;
  // The control's value as text (a multi-select control: its selected values, comma separated).
  std::string Text(const std::string& name, const std::string& def = "") const;
  // The control's text value (a lookup's shown text); "" when there is no such control.
  std::string StrVal(const std::string& name) const;
  // A date control's day; 0 when its check box is cleared.
  TDateTime Date(const std::string& name, TDateTime def) const;
  // The from date with the accounting file's start as default, the to date with now.
  TDateTime FromDate(const std::string& name = "DFrom") const;
  TDateTime ToDate(const std::string& name = "DTo") const;

  // The integers of a multi-select control's comma text.
  IntArray Ids(const std::string& name) const;
  // The same as "(" ids ")" ready for "in"; "" when no integer is left.
  std::string IdList(const std::string& name) const;
  // A lookup and its multi-select companion joined: the lookup's id first (its own selection
  // when its id is 0), then the companion's ids.
  IntArray SelectedIds(const std::string& single, const std::string& multi) const;
  std::string SelectedIdList(const std::string& single, const std::string& multi) const;

  // The custom-field conditions of the category of that name (all categories for "").
  std::string CustomFieldConditions(const std::string& category) const;

 private:
  Tu_session& session_;
  TJsonHelper& form_;
};

// Applies a period id of the report forms to the dates: 9 keeps them, any other id replaces
// both by the period's range (0: today), accounting periods read from the session's company.
void SessionPeriodToDates(Tu_session& session, int period, TDateTime& from, TDateTime& to);

}  // namespace quenda
