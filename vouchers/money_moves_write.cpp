// Writing a journal line: spread over the cost centres and sub-accounts configured for its
// account, split into a net row and a VAT row when its voucher folds VAT into line values,
// then one call of acc_insup_acc_moneymoves per row with the line's custom fields and details.
#include <functional>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "core/db/row_statement.h"
#include "vouchers/bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/money_moves.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Fn;

struct TShare {
  int id = 0;        // cost centre or sub-account
  double per = 0;    // percentage of the value
  int cc = 0;        // cost centre of a sub-account share
};

// How an account spreads is read for every journal line: kept for the document's transaction
// (another workstation may change the shares at any time).
std::vector<TShare> Shares(Tu_session& s, const std::string& sql, const char* table, bool with_cc) {
  TClientDataSet q;
  s.Connection().OpenKept(sql, {table}, q, true);
  std::vector<TShare> shares;
  for (; !q.Eof(); q.Next())
    shares.push_back(TShare{q.Fields(0).AsInteger(), q.Fields(1).AsFloat(), with_cc ? q.Fields(2).AsInteger() : 0});
  return shares;
}

std::string CostCentreSharesSql(int acc_id) {
  return "select cc_id,Persent from cc_acc where Acc_Id =" + std::to_string(acc_id);
}
std::string SubAccountSharesSql(int acc_id) {
  return "select Acc_Id,Acc_Per,acc_ccid from acc_sons where Acc_FId =" + std::to_string(acc_id);
}

// Spreads `row` over the shares: each share a copy made by `place` with its part of the value,
// the last share the rounding rest when the percentages reach 100, and a remainder row on the
// row's own account and cost centre when the shares leave part of the value.
void SpreadRow(Tu_session& s, const CC_Acc& row, const std::vector<TShare>& shares,
               const std::function<void(CC_Acc&, const TShare&)>& place, CC_AccMM& out) {
  const TBc_Functions& fn = Fn(s);
  double total = 0, percent = 0;
  for (size_t i = 0; i < shares.size(); ++i) {
    CC_Acc copy = row;
    place(copy, shares[i]);
    copy.Val = fn.RoundVal(shares[i].per * row.Val / 100, ftExtendRound);
    percent += shares[i].per;
    if (i + 1 == shares.size() && percent >= 100) copy.Val = row.Val - total;
    total += copy.Val;
    out.push_back(copy);
  }
  // Compared after rounding: adding the rounded parts back can miss the value by a few bits.
  const double remainder = fn.RoundVal(row.Val - total, ftExtendRound);
  if (remainder != 0) {
    CC_Acc copy = row;
    copy.Val = remainder;
    out.push_back(copy);
  }
}

}  // namespace

CC_Acc TDc_Acc_moneymoves::Prepared() const {
  CC_Acc r;
  r.Acc_Id = FMM_Acc_Id;
  r.Val = FMM_Val;
  r.CC_Id = FMM_CC;
  r.Notes = FMM_Note;
  r.Db_Id = FMM_BD_ID;
  r.Cur_id = FCur_Id;
  r.Cur_Equal = FCur_Equal;
  r.Client_accid = FClient_accid;
  // A line without a date of its own is booked on its voucher's date.
  r.mm_date = mm_date();
  r.mm_R_Id = Fmm_Rid;
  r.mm_RAcc_Id = Fmm_RAcc_id;
  r.mm_delid = Fmm_mm_delid;
  r.mm_racc_autoset = Fmm_racc_autoset;
  r.mm_vatper = Fmm_vatper;
  r.mm_vatval = Fmm_vatval;
  return r;
}

CC_AccMM TDc_Acc_moneymoves::SplitByCostCenters(Tu_session& session, const CC_AccMM& input) {
  CC_AccMM out;
  for (const CC_Acc& row : input) {
    const std::vector<TShare> shares =
Shares(session, CostCentreSharesSql(row.Acc_Id), "cc_acc", false);
    if (shares.empty() || row.CC_Id != 0) {
      out.push_back(row);
      continue;
    }
    SpreadRow(session, row, shares, [](CC_Acc& c, const TShare& s) { c.CC_Id = s.id; }, out);
  }
  return out;
}

CC_AccMM TDc_Acc_moneymoves::SplitBySonAccounts(Tu_session& session, const CC_AccMM& input) {
  CC_AccMM out;
  for (const CC_Acc& row : input) {
    const std::vector<TShare> shares = Shares(session, SubAccountSharesSql(row.Acc_Id), "acc_sons", true);
    if (shares.empty()) {
      out.push_back(row);
      continue;
    }
    auto place = [&row](CC_Acc& c, const TShare& s) {
      c.Acc_Id = s.id;
      c.CC_Id = s.cc != 0 ? s.cc : row.CC_Id;
      if (c.Acc_Id != row.Acc_Id) c.Client_accid = 0;
    };
    SpreadRow(session, row, shares, place, out);
  }
  return out;
}

void TDc_Acc_moneymoves::AnnounceShares(Tu_session& session, int acc_id) {
  if (acc_id == 0) return;
  session.Connection().AnnounceKept(CostCentreSharesSql(acc_id), {"cc_acc"});
  session.Connection().AnnounceKept(SubAccountSharesSql(acc_id), {"acc_sons"});
}

CC_AccMM TDc_Acc_moneymoves::SplitVat(Tu_session& session, const CC_AccMM& input, int vat_account) {
  CC_AccMM out;
  for (const CC_Acc& row : input) {
    if (row.mm_vatper == 0) {
      CC_Acc plain = row;
      plain.mm_vatval = 0;
      out.push_back(plain);
      continue;
    }
    const double vat = Fn(session).GetVatForItem(true, row.mm_vatper, row.Val);
    CC_Acc net = row;
    net.Val = row.Val - vat;
    net.mm_vatval = vat;
    out.push_back(net);
    CC_Acc tax = row;
    tax.Acc_Id = vat_account;
    tax.Db_Id = kMmTagVat;
    tax.Val = vat;
    tax.mm_vatval = 0;
    out.push_back(tax);
  }
  return out;
}

bool TDc_Acc_moneymoves::Insert(Tu_session& Session, int Bn_Id, bool ForCurDiff, bool IsPosted) {
  if (FMM_Val == 0) return false;
  CC_AccMM rows = SplitBySonAccounts(Session, SplitByCostCenters(Session, {Prepared()}));
  if (FBond->VatInLineValues()) {
    if (FBond->LoadVatPerOnSave)
      rows.back().mm_vatper =
          Session.Connection()
              .RunSelect("select acc_vatper from acc_account where acc_id=" + std::to_string(rows.back().Acc_Id),
                         Variant(0))
              .ToFloat(0);
    rows = SplitVat(Session, rows, FBond->bond_type.bn_vat_Acc);
  }
  for (const CC_Acc& row : rows) WriteRow(Session, Bn_Id, row, ForCurDiff, IsPosted);
  return true;
}

void TDc_Acc_moneymoves::WriteRow(Tu_session& Session, int Bn_Id, const CC_Acc& r, bool ForCurDiff, bool IsPosted) {
  const std::string sep = ",";
  const std::string call =
      "call acc_insup_acc_moneymoves(0" + sep + std::to_string(Bn_Id) + sep + std::to_string(r.Acc_Id) + sep +
      SqlFloat(r.Val) + sep + std::to_string(r.CC_Id) + sep + SqlQuotedStr(r.Notes) + sep + std::to_string(r.Db_Id) +
      sep + std::to_string(r.Cur_id) + sep + SqlFloat(r.Cur_Equal) + sep + std::to_string(r.Client_accid) + sep +
      SqlQuotedStr(FIS_Basic) + sep + SqlFloat(Fm_amount) + sep + SqlDateStr(r.mm_date.DateOnly()) + sep +
      SqlQuotedStr(r.mm_R_Id) + sep + std::to_string(r.mm_RAcc_Id) + sep + std::to_string(Fmm_pr_level) + sep +
      std::to_string(r.mm_delid) + sep + SqlQuotedStr(vouchers_detail::YN(r.mm_racc_autoset)) + sep +
      (ForCurDiff ? "1" : "0") + sep + (IsPosted ? "1" : "0") + sep + SqlFloat(r.mm_vatper) + sep +
      SqlFloat(r.mm_vatval) + ")";
  const bool id_needed = (FBond->BnDetailsCustomField && FBond->BnDetailsCustomField->HasCustomFields()) ||
                         !Fmm_Det.empty();
  // A row whose id nobody reads rides with the next statement of the voucher's transaction.
  if (!id_needed && Session.Connection().get_my_connection()->Transaction().depth > 0) {
    Session.Connection().DeferCommand(call);
    return;
  }
  const int id = static_cast<int>(Session.Connection().ExecuteInsert(call + ";commit", 0, true));
  if (FBond->BnDetailsCustomField) FBond->BnDetailsCustomField->SaveRecord(Session, id, BnDetailsFieldsVal.get());
  if (Fmm_Det.empty() || !Fn(Session).CompareVal(FMM_Val, GetMMDetTotal(), false)) return;
  for (const TDc_Acc_mmdet& d : Fmm_Det) insupd_acc_mmdet(Session, MyInsert, 0, id, d.mmdet_val, d.mmdet_date);
}

int TDc_Acc_moneymoves::insupd_acc_mmdet(Tu_session& Session, OPerationMode Pmode, int fld_mmdet_id,
                                         int fld_mmdet_mm_id, double fld_mmdet_mm_val, TDateTime fld_mmdet_mm_date) {
  if (Pmode == MyInsert) fld_mmdet_id = 0;
  std::string sql = fld_mmdet_id == 0 ? "insert acc_mmdet set mmdet_id = null," : "update acc_mmdet set";
  sql += " mmdet_mm_id = " + std::to_string(fld_mmdet_mm_id);
  sql += " ,mmdet_mm_val = " + SqlFloat(fld_mmdet_mm_val);
  sql += " ,mmdet_mm_date = " + SqlDateStr(fld_mmdet_mm_date);
  if (fld_mmdet_id != 0) sql += " where mmdet_id = " + std::to_string(fld_mmdet_id);
  sql += " ;commit";
  return static_cast<int>(Session.Connection().ExecuteInsert(sql, fld_mmdet_id, true));
}

}  // namespace quenda
