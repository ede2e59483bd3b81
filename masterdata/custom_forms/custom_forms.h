// TDc_CustomForms: the visible custom forms of a company, each loaded as a TDc_CustomForm, in
// list order; and the readers through which menus and user rights list them.
#pragma once

#include <memory>
#include <vector>

#include "masterdata/custom_forms/custom_form.h"

namespace quenda {

class TDc_CustomForms {
 public:
  TDc_CustomForms(Tu_session& session, bool ALoadCustomFields) : FSession(session), FLoadCustomFields(ALoadCustomFields) {}

  // Forms with fm_canshow 'Y': one id (AId not 0), only user tables (AJustCustom) or only the
  // system's forms (AJustFixedForms), sub-forms only with Aloadsubforms; by fm_orderid.
  void load(int AId, bool AJustCustom, bool Aloadsubforms, bool AJustFixedForms);
  // List indexes of the loaded forms whose parent is AParentFormId.
  std::vector<int> GetSubFormsIndexes(int AParentFormId) const;

  int Count() const { return static_cast<int>(items_.size()); }
  TDc_CustomForm& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
  const TDc_CustomForm& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

 private:
  Tu_session& FSession;
  bool FLoadCustomFields;
  std::vector<std::unique_ptr<TDc_CustomForm>> items_;
};

// Lets the command tree and the user-rights editor list the company's user forms. Call once at
// program start (tests: set-up).
void RegisterCustomFormReaders();

}  // namespace quenda
