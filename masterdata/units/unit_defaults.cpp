// Default marks of an item's units: 1 outgoing documents, 2 incoming, 3 both.
#include "common/text_util.h"

#include "masterdata/units/mat_units.h"

namespace quenda {

namespace {

// Keeps the first unit with `mark` and clears the mark of later ones. When no unit holds it,
// answers the last unit with mark 0 other than `taken` (-1: none).
int KeepFirstMark(TDC_mat_units& units, int mark, int taken) {
  int first = -1, candidate = -1;
  for (int i = 0; i < units.Count(); ++i) {
    TDC_mat_unit& u = units[i];
    if (u.Ut_Def == mark) {
      if (first < 0) first = i;
      else u.Ut_Def = 0;
    } else if (u.Ut_Def == 0 && i != taken) {
      candidate = i;
    }
  }
  return first >= 0 ? -1 : candidate;
}

}  // namespace

void TDC_mat_units::CorrectUtDef() {
  bool has[4] = {};
  for (int i = Count() - 1; i >= 0; --i) {
    if (TrimView(items_[static_cast<size_t>(i)]->Ut_Name).empty()) {
      Delete(i);
      continue;
    }
    const int mark = items_[static_cast<size_t>(i)]->Ut_Def;
    if (mark >= 1 && mark <= 3) has[mark] = true;
  }
  if (items_.empty()) return;
  if (!has[1] && !has[2] && !has[3]) {
    items_.front()->Ut_Def = 3;
    return;
  }
  if (has[3]) {
    bool kept = false;
    for (auto& u : items_) {
      if (u->Ut_Def == 3 && !kept) kept = true;
      else u->Ut_Def = 0;
    }
    return;
  }
  if (Count() == 1) {
    items_.front()->Ut_Def = 3;
    return;
  }
  const int incoming = KeepFirstMark(*this, 2, -1);
  const int outgoing = KeepFirstMark(*this, 1, incoming);
  if (incoming >= 0) items_[static_cast<size_t>(incoming)]->Ut_Def = 2;
  if (outgoing >= 0) items_[static_cast<size_t>(outgoing)]->Ut_Def = 1;
}

}  // namespace quenda
