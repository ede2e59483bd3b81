// Preparing a voucher's lines before they are written: Compress merges lines that describe the
// same movement; CorrectAgainstAcc gives each line the account on the other side it was
// balanced with. Both work on the lines in memory only.
#include <cmath>
#include <vector>

#include "helpers/functions/functions.h"
#include "vouchers/money_moves.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Fn;

bool IsDebit(const TDc_Acc_moneymoves& line) { return line.MM_Val() > 0; }

double LocalValue(const TBc_Functions& fn, const TDc_Acc_moneymoves& line) {
  return fn.RoundVal(line.MM_Val() * line.Cur_Equal(), ftNormal);
}

// The pending lines of the first pass, in the order they came, with a total per side.
struct TCorssAcc {
  TDc_Acc_moneymoves* R_N = nullptr;
  double RowVal = 0;
  bool IsMadean = false;
};

class TPending {
 public:
  void Reset() {
    entries_.clear();
    debit_ = credit_ = 0;
  }
  void Add(TDc_Acc_moneymoves* line, bool debit, double amount) {
    entries_.push_back({line, amount, debit});
    (debit ? debit_ : credit_) += amount;
  }
  double Total(bool debit) const { return debit ? debit_ : credit_; }
  // The first entry of that side with exactly that amount on another account; -1 when none.
  int Find(int account, bool debit, double amount) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const TCorssAcc& e = entries_[i];
      if (e.IsMadean == debit && e.RowVal == amount && e.R_N->MM_Acc_Id() != account) return static_cast<int>(i);
    }
    return -1;
  }
  void Remove(int index) {
    const TCorssAcc& e = entries_[static_cast<size_t>(index)];
    (IsDebit(*e.R_N) ? debit_ : credit_) -= e.RowVal;
    entries_.erase(entries_.begin() + index);
  }
  const TCorssAcc& At(int index) const { return entries_[static_cast<size_t>(index)]; }
  // Links the line with every pending entry of the other side: they take its account, it
  // keeps the first one's (a line balanced by several keeps none).
  void LinkAll(TDc_Acc_moneymoves& line, bool debit) {
    bool first = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
      TCorssAcc& e = entries_[i];
      if (e.IsMadean == debit) continue;
      e.R_N->Setmm_RAcc_id(line.MM_Acc_Id());
      line.Setmm_RAcc_id(first ? e.R_N->MM_Acc_Id() : 0);
      first = false;
    }
    Reset();
  }

 private:
  std::vector<TCorssAcc> entries_;
  double debit_ = 0, credit_ = 0;
};

void LinkAgainst(TDc_Acc_moneymoves& a, TDc_Acc_moneymoves& b, bool both) {
  a.Setmm_RAcc_id(b.MM_Acc_Id());
  b.Setmm_RAcc_id(both ? a.MM_Acc_Id() : 0);
}

bool SameMovement(const TDc_Acc_moneymoves& a, const TDc_Acc_moneymoves& b, bool CompareNote) {
  return a.MM_Acc_Id() == b.MM_Acc_Id() && a.MM_CC() == b.MM_CC() && a.MM_BD_ID() == b.MM_BD_ID() &&
         a.Cur_Id() == b.Cur_Id() && a.Cur_Equal() == b.Cur_Equal() && a.Client_accid() == b.Client_accid() &&
         a.IS_Basic() == b.IS_Basic() && a.m_amount() == b.m_amount() && a.StoredDate() == b.StoredDate() &&
         a.mm_Rid() == b.mm_Rid() && a.mm_pr_level() == b.mm_pr_level() && a.mm_mm_delid() == b.mm_mm_delid() &&
         a.mm_racc_autoset() == b.mm_racc_autoset() && a.mm_vatper() == b.mm_vatper() &&
         a.mm_vatval() == b.mm_vatval() && (!CompareNote || a.MM_Note() == b.MM_Note());
}

}  // namespace

void TDc_Acc_moneymovesList::CorrectAgainstAcc(Tu_session& Session) {
  const TBc_Functions& fn = Fn(Session);
  TPending pending;
  for (const auto& owned : FList) {
    TDc_Acc_moneymoves& line = *owned;
    if (line.MM_Acc_Id() == 0 || line.mm_RAcc_id() != 0) continue;
    const bool debit = IsDebit(line);
    const double amount = fn.RoundVal(std::fabs(line.MM_Val()) * line.Cur_Equal(), ftExtendRound);
    if (fn.RoundVal(amount, ftExtendRound) == fn.RoundVal(pending.Total(!debit), ftExtendRound)) {
      pending.LinkAll(line, debit);
      continue;
    }
    const int found = pending.Find(line.MM_Acc_Id(), !debit, amount);
    if (found >= 0) {
      LinkAgainst(line, *pending.At(found).R_N, true);
      pending.Remove(found);
    } else {
      pending.Add(&line, debit, amount);
    }
  }
  for (const auto& owned : FList) {
    TDc_Acc_moneymoves& line = *owned;
    if (line.MM_Acc_Id() == 0 || line.mm_RAcc_id() != 0) continue;
    for (const auto& other : FList) {
      TDc_Acc_moneymoves& o = *other;
      if (&o == &line || o.MM_Acc_Id() == 0 || o.mm_RAcc_id() != 0) continue;
      if (LocalValue(fn, o) != -LocalValue(fn, line) || !(o.StoredDate() == line.StoredDate())) continue;
      LinkAgainst(line, o, true);
      break;
    }
  }
}

void TDc_Acc_moneymovesList::Compress(bool CompareNote) {
  const TBc_Functions& fn = Fn(*FSession);
  auto counterpart_of = [&](const TDc_Acc_moneymoves& k, const TDc_Acc_moneymoves& j) {
    return k.mm_RAcc_id() == j.MM_Acc_Id() && LocalValue(fn, k) == -LocalValue(fn, j);
  };
  // The counterpart of line j (after it first, then before it, nearest first) takes `racc`.
  auto repoint = [&](int j, int racc) {
    const int n = Count();
    for (int k = j + 1; k < n; ++k)
      if (counterpart_of(*GetItem(k), *GetItem(j))) return GetItem(k)->Setmm_RAcc_id(racc), true;
    for (int k = j - 1; k >= 0; --k)
      if (counterpart_of(*GetItem(k), *GetItem(j))) return GetItem(k)->Setmm_RAcc_id(racc), true;
    return false;
  };
  for (int i = Count() - 2; i >= 0; --i) {
    const int first_j = Count() - 1;
    for (int j = first_j; j > i; --j) {
      TDc_Acc_moneymoves& a = *GetItem(i);
      TDc_Acc_moneymoves& b = *GetItem(j);
      if (!SameMovement(a, b, CompareNote)) continue;
      if (a.mm_RAcc_id() != b.mm_RAcc_id()) {
        if (IsDebit(a) == IsDebit(b)) continue;
        if (!repoint(j, a.mm_RAcc_id())) continue;
        repoint(i, 0);
        if (std::fabs(b.MM_Val()) > std::fabs(a.MM_Val())) a.Setmm_RAcc_id(b.mm_RAcc_id());
      }
      a.SetMM_Val(a.MM_Val() + b.MM_Val());
      if (!CompareNote) a.SetMM_Note("");
      Delete(j);
    }
  }
}

}  // namespace quenda
