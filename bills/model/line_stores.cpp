// Where a bill line takes its stock from or puts it to, its cost centre, the split of an
// outgoing line over the expiry batches of its store, the stock left for it, shortages noted
// as requirements, and the JSON object of a line.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "common/numbers.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "catalogue/lookup/find.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/document_writers.h"

namespace quenda {

// ---- stores -----------------------------------------------------------------------------------------

void TDc_bill_detail::DoSetStor_Id(int v) {
  if (v == FStor_Id) return;
  FStor_Id = v;
  // Runs after the new id is stored, so repricing sees the new store. The name is left alone here:
  // SetStor_Id looks it up, and SetStor gets it from its caller.
  RepriceByStockPrice();
  Changed(1);
}

// Unlike the source store, a new destination does not reprice the line.
void TDc_bill_detail::DoSetToStor_Id(int v) {
  if (v == FToStor_Id) return;
  FToStor_Id = v;
  Changed(3);
}

void TDc_bill_detail::SetStor_Id(int v) {
  if (v == FStor_Id) return;
  DoSetStor_Id(v);
  std::string keeper;
  SetStor_Name(Fsession->StorFunctions()->GetStoragename(v, keeper));
}

void TDc_bill_detail::SetToStor_Id(int v) {
  if (v == FToStor_Id) return;
  DoSetToStor_Id(v);
  std::string keeper;
  SetToStor_Name(Fsession->StorFunctions()->GetStoragename(v, keeper));
}

void TDc_bill_detail::SetStor_Name(const std::string& v) {
  if (StoreIfChanged(FStor_Name, v)) Changed(2);
}

void TDc_bill_detail::SetToStor_Name(const std::string& v) {
  if (StoreIfChanged(FToStor_Name, v)) Changed(4);
}

// Sets either side, or both, with names the caller already has, so no lookup is needed. The
// components of a process item follow at every depth, because the flag is passed on as true.
void TDc_bill_detail::SetStor(int StrId, int ToStrId, const std::string& StrName, const std::string& ToStrName,
                              bool UpdatfrmStor, bool Updatetostor, bool UpdateProcessItems) {
  if (UpdatfrmStor) {
    DoSetStor_Id(StrId);
    SetStor_Name(StrName);
  }
  if (Updatetostor) {
    DoSetToStor_Id(ToStrId);
    SetToStor_Name(ToStrName);
  }
  if (!UpdateProcessItems || !Is_Process) return;
  for (int i = 0; i < ProcessDetails->Count(); ++i)
    ProcessDetails->GetItem(i).SetStor(StrId, ToStrId, StrName, ToStrName, UpdatfrmStor, Updatetostor, true);
}

void TDc_bill_detail::SetBillStor(bool UpdatfrmStor, bool Updatetostor, bool UpdateProcessItems) {
  SetStor(FBill->StorId(), FBill->ToStorId(), FBill->StorName, FBill->ToStorName, UpdatfrmStor, Updatetostor,
          UpdateProcessItems);
}

// With class stores in use, a class without a store leaves the line's present store in place, so
// the result can be true although the class gave nothing.
bool TDc_bill_detail::SetMatDefaultStor() {
  if (FBill->bill_type().UseClassStr) {
    const int store = Fsession->StorFunctions()->GetClassDefStor(Material_Class_ID);
    if (store != 0) SetStor_Id(store);
  } else {
    DoSetStor_Id(FBill->StorId());
    SetStor_Name(FBill->StorName);
  }
  return Stor_Id() != 0;
}

// Spreads the line's stores over two pairs of fields. Without a stock movement they go to the
// bd_delv pair and the Store_ pair is zeroed; with one they go to the Store_ pair. An outgoing
// line from store 5 gets bd_delvstor 5 in the first case and Store_From_ID 5 in the second.
void TDc_bill_detail::CorrectStors(bool Gen_S_movement) {
  const TDC_bill_type& t = FBill->bill_type();
  if (!Gen_S_movement) {
    if (t.ISXchange()) {
      bd_delvstor = Stor_Id();
      bd_delvtostor = ToStor_Id();
    } else if (t.BType_iO == 1) {
      bd_delvstor = 0;
      bd_delvtostor = Stor_Id();
    } else if (t.BType_iO == -1) {
      bd_delvtostor = 0;
      bd_delvstor = Stor_Id();
    }
    Store_From_ID = Store_To_ID = 0;
    return;
  }
  if (t.ISXchange()) {
    Store_From_ID = Stor_Id();
    // Here only the source side enters the movement; the destination is kept in bd_delvtostor
    // instead of Store_To_ID.
    if (t.BType_exchange) {
      bd_delvtostor = ToStor_Id();
      Store_To_ID = 0;
    } else {
      Store_To_ID = ToStor_Id();
    }
  } else if (t.BType_iO == 1) {
    Store_From_ID = 0;
    bd_delvstor = 0;
    Store_To_ID = Stor_Id();
  } else if (t.BType_iO == -1) {
    Store_From_ID = Stor_Id();
    bd_delvtostor = 0;
    Store_To_ID = 0;
  }
}

// Applies a row picked from the stock list. The batch rules further down hold only for an outgoing
// line of an item with expiry dates and a list in batch mode; otherwise just the store is taken,
// and SetFromStor chooses the side.
void TDc_bill_detail::SetStorItem(const TBillMatStor* row, bool SetFromStor) {
  if (!row) return;
  auto apply = [&] {
    SetStor(row->StorId, row->StorId, row->StorName, row->StorName, SetFromStor, !SetFromStor, true);
    CheckWarnings(true, false, false);
  };
  const bool batches = row->List && row->List->BatchMode && FBill->bill_type().BType_iO == -1 && Material_HasExpiredDate;
  if (!batches) return apply();
  const double need = UnitTotalAmount();
  bool show_again = false;
  // One batch must cover the whole quantity to be accepted, and then its store, date and serial
  // are taken together. The plain setters keep this from starting another batch split.
  if (need <= row->Available) {
    apply();
    DoSetExpire_Date(row->ExpireDate);
    DoSetm_sn(row->Sn);
  } else {
    FBill->DoErrorMsg(BillTerm(*Fsession, 3195));
    // Looks for a single row that would do. For a need of 10 and rows of 4 and 12, picking the 4
    // gives the message and a new choice; with rows of 4 and 5 the date is cleared instead.
    for (const TBillMatStor& r : row->List->Rows) show_again = show_again || r.Available >= need;
    if (!show_again) DoSetExpire_Date(TDateTime());
  }
  // Adds the rows up until the need is met; if all of them together fall short, no batch date may
  // stay on the line.
  double covered = 0;
  for (const TBillMatStor& r : row->List->Rows) {
    if (covered >= need) break;
    covered += r.Available;
  }
  if (TotalAmount() == 0 || covered < need) DoSetExpire_Date(TDateTime());
  if (show_again) CorrectExpdate(true, true, {});
}

// ---- cost centre ---------------------------------------------------------------------------------------

void TDc_bill_detail::Setbd_ccid(int v) {
  // A value of 0 hands the line back to the bill's cost centre, as cc_id shows.
  if (v == Fbd_ccid) return;
  Fbd_ccid = v;
  SetCcName();
  Changed(35);
}

int TDc_bill_detail::cc_id() const { return Fbd_ccid != 0 ? Fbd_ccid : FBill->CC_ID(); }

// ---- expiry dates -------------------------------------------------------------------------------------------

void TDc_bill_detail::DoSetExpire_Date(TDateTime x) {
  if (StoreIfChanged(FExpire_Date, x)) Changed(39);
}

void TDc_bill_detail::SetExpire_Date(TDateTime x) {
  if (x == FExpire_Date) return;
  // Nothing is stored for an item without expiry dates, but the event still goes out, so listeners
  // can read the unchanged date again.
  if (!Material_HasExpiredDate) return Changed(39);
  if (FBill->bill_type().BType_iO != -1) return DoSetExpire_Date(x);
  // On an outgoing line the batch step decides first. The given date is stored only when that step
  // reports failure and the options do not prevent negative selling.
  if (!CorrectExpdate(true, true, {}) && !Fsession->Options().PreventNegSell) DoSetExpire_Date(x);
}

// Sums what the other lines of the bill take of this item, so the division over batches can count
// it. Lines are merged by store, day and serial: two lines of 3 and 4 from the same batch give one
// part of 7. MatchSn narrows this to lines with this line's serial.
TMatDividArr TDc_bill_detail::GetMatArr(bool MatchSn) const {
  TMatDividArr parts;
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i) {
    const TDc_bill_detail& l = lines.GetItem(i);
    if (&l == this || l.Material_ID != Material_ID) continue;
    if (MatchSn && material_hassn && l.m_sn() != Fm_sn) continue;
    Mat_Amt* part = nullptr;
    for (Mat_Amt& p : parts) {
      if (p.Storage_ID != l.Stor_Id()) continue;
      // Whole days are compared, so the time of day does not separate a batch: 45000.25 and
      // 45000.75 are the same day.
      if (Material_HasExpiredDate && std::floor(p.Expire_Date.Value()) != std::floor(l.Expire_Date().Value())) continue;
      if (material_hassn && p.m_Sn != l.m_sn()) continue;
      part = &p;
      break;
    }
    if (part) {
      part->Material_Amount += l.TotalAmount();
      continue;
    }
    Mat_Amt p;
    p.Storage_ID = l.Stor_Id();
    p.Material_ID = l.Material_ID;
    p.Material_Amount = l.TotalAmount();
    p.Expire_Date = l.Expire_Date();
    p.m_Sn = l.m_sn();
    parts.push_back(p);
  }
  return parts;
}

// Wraps the batch split with the follow-up work for each line it touched. The result is false only
// when the split found nothing to offer; the cases skipped at the top count as success.
bool TDc_bill_detail::CorrectExpdate(bool AShowExpitList, bool AClearSn, const IntArray& aStorExpBillList) {
  const TDC_bill_type& t = FBill->bill_type();
  if ((FBill->AddingItemsMode && FExpire_Date.Value() != 0) || t.btype_usestockres || FBill->Bill_Orgin == 11 ||
      !FBill->CorrectExpirDate)
    return true;
  bool result = true;
  // The split appends each line it creates, so the follow-up also reaches the new lines, even when
  // the split throws halfway.
  std::vector<TDc_bill_detail*> touched{this};
  const std::string s0 = Fm_sn;
  auto finish = [&] {
    for (TDc_bill_detail* l : touched) {
      // A line that lost its serial although the caller wanted it kept gets one more pass without
      // the list. That pass starts with an empty serial, so it cannot repeat itself through this
      // test.
      if (!s0.empty() && !AClearSn && l->Fm_sn.empty()) l->CorrectExpdate(false, false, {});
      if (!FBill->AddingItemsMode) l->CheckWarnings(false, false, true);
      for (int i = 0; i < l->ProcessDetails->Count(); ++i)
        l->ProcessDetails->GetItem(i).CorrectExpdate(AShowExpitList, AClearSn, {});
    }
  };
  try {
    if (Material_HasExpiredDate && t.BType_iO == -1) result = SplitOverBatches(AShowExpitList, AClearSn, aStorExpBillList, touched);
  } catch (...) {
    // The follow-up still runs after a failure, and its own exceptions are swallowed so that the
    // first one reaches the caller.
    try {
      finish();
    } catch (...) {
    }
    throw;
  }
  finish();
  return result;
}

bool TDc_bill_detail::SplitOverBatches(bool AShowExpitList, bool AClearSn, const IntArray& aStorExpBillList,
                                       std::vector<TDc_bill_detail*>& touched) {
  FHaveExpiraionError = false;
  // Remembered before the clearing, because the check for a single sufficient batch compares with
  // the old serial.
  const std::string s0 = Fm_sn;
  if (AClearSn) Fm_sn.clear();
  double rest = TotalAmount();
  double paid = UnitAmount(), gift = UnitGift();
  // The quantity is TotalAmount, not the line's units, and the other lines' use comes from
  // GetMatArr. The bill's own list of stores is used when the caller gives none.
  const TMatDividArr parts = Fsession->StorFunctions()->Amount_Divider(
      Material_ID, Stor_Id(), rest, true, material_hassn, FBill->Movement_Date(), FUt_Equal,
      GetMatArr(AShowExpitList), Is_Process, true, FBill->bill_brid(),
      FBill->Permission_AllowStorageChange() ? 0 : Stor_Id(),
      aStorExpBillList.empty() ? FBill->GetStorExpBillList() : aStorExpBillList, Fm_sn, FExpire_Date, !AShowExpitList,
      !Fm_sn.empty());
  if (rest <= 0) return true;
  const TShowStorListFunc& show = FBill->ShowStorListFunc();
  // With the list on show the choice is left to the callback and no lines are split here. A part
  // with Storage_ID -1 marks a quantity without a batch; if it is the only part, the line is
  // flagged and the call fails.
  if (AShowExpitList && show) {
    if (!parts.empty()) show(*FBill, *this, true, false, "");
    if (parts.size() == 1 && parts[0].Storage_ID == -1) {
      FHaveExpiraionError = true;
      return false;
    }
    return true;
  }
  // When the first part comes from the line's own store and covers everything, only the date
  // changes, and the amounts are left as they are.
  if (!parts.empty() && parts[0].Storage_ID == Stor_Id() && (!material_hassn || parts[0].m_Sn == s0) &&
      parts[0].Material_Amount >= rest) {
    DoSetExpire_Date(parts[0].Expire_Date);
    return true;
  }
  // Paid units first, then gift units, over the parts in order.
  auto split = [&](TDc_bill_detail& line, double x) {
    // Takes x from what is left of the paid units, then of the gift units. With 5 paid and 2 gift,
    // parts of 4 and 3 units give 4 paid on the first line, then 1 paid and 2 gift on the second.
    double r = 0;
    if (x <= paid) {
      paid -= x;
      line.DoSetUnitAmount(x);
    } else if (paid != 0) {
      line.DoSetUnitAmount(paid);
      r = x - paid;
      paid = 0;
    } else {
      line.DoSetUnitAmount(0);
      r = x;
    }
    if (r <= gift) {
      gift -= r;
      line.DoSetUnitGift(r);
    } else if (gift != 0) {
      line.DoSetUnitGift(gift);
      gift = 0;
    } else {
      line.DoSetUnitGift(0);
    }
  };
  TDc_bill_detail* cur = this;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Mat_Amt& p = parts[i];
    if (i == 0) {
      if (p.Storage_ID == -1) {
        if (!FBill->ReftransFer && show) {
          show(*FBill, *this, true, false, "");
          // The callback may have set a date, so the line is flagged only if it still has none.
          if (FExpire_Date.Value() == 0) FHaveExpiraionError = true;
        } else if (FBill->ReftransFer) {
          FHaveExpiraionError = true;
        }
      } else {
        DoSetExpire_Date(p.Expire_Date);
        DoSetm_sn(p.m_Sn);
      }
    } else {
      if (rest <= 0) break;
      // A duplicate is made only when this line already holds a quantity; if the first part gave
      // it nothing, the line itself takes the next part.
      if (TotalAmount() != 0) {
        cur = cur->duplicate(true);
        touched.push_back(cur);
      }
      // The quantity no batch covers gets the current date and the error flag.
      if (p.Storage_ID == -1) {
        cur->DoSetExpire_Date(Now());
        cur->FHaveExpiraionError = true;
      } else {
        cur->DoSetExpire_Date(p.Expire_Date);
      }
      cur->DoSetm_sn(p.m_Sn);
    }
    // Parts are counted in the item's base quantity, so they are divided by the unit's factor: 24
    // with a factor of 12 puts 2 units on the line. NonZeroDivisor guards against a factor of 0.
    split(*cur, BillRoundCount(*Fsession, p.Material_Amount / NonZeroDivisor(cur->FUt_Equal)));
    // Rounded so that a tiny floating point remainder does not keep the loop going and create
    // another line.
    rest = BillRoundCount(*Fsession, rest - p.Material_Amount);
  }
  return true;
}

// ---- availability ----------------------------------------------------------------------------------------

double TDc_bill_detail::GetAvilabelAmount() const {
  // Gives the stock left for this line in its own unit, after the lines below it have taken
  // theirs. With 20 in stock, 8 taken by a later line and a factor of 4, the result is 3. It can
  // be negative.
  const TBC_Options& o = Fsession->Options();
  TDc_StorFunctions::StockKey key;
  if (o.EnabelMultiItemSpecification) {
    key.mat_colorid = FColorid;
    key.mat_sizeid = FSizeid;
    key.mat_sourceid = FSourceid;
    key.mat_percentid = FPercentid;
  }
  for (const std::string& c : FMat_col) key.mat_sec.push_back(c);
  key.brid = FBill->bill_brid();
  double stock =
      Fsession->StorFunctions()->Material_Amount_In_Storage(Material_ID, Stor_Id(), key, FBill->getstorBillId(), TDateTime());
  const TDc_bill_detailsList& lines = FBill->bill_detailsList();
  // Assuming IndexOf gives -1 for a line outside the list, i starts at 0 and the test i > 0 skips
  // the loop, so nothing is subtracted.
  for (int i = lines.IndexOf(this) + 1; i > 0 && i < lines.Count(); ++i) {
    const TDc_bill_detail& l = lines.GetItem(i);
    if (l.Material_ID == Material_ID && l.Stor_Id() == Stor_Id()) stock -= l.TotalAmount();
  }
  return FBill->RoundExt(stock / NonZeroDivisor(FUt_Equal));
}

// The quantity is meant in the line's unit, since it is saved next to that unit's id. False means
// only that the line has no item.
bool TDc_bill_detail::AddToRequiredList(double quantity) {
  if (Material_ID == 0) return false;
  TRequiredMat row;
  row.mat_id = Material_ID;
  row.unit_id = FUnit_ID;
  row.str_id = Stor_Id();
  row.br_id = FBill->bill_brid();
  row.amount = quantity;
  row.colorid = FColorid;
  row.sizeid = FSizeid;
  row.sourceid = FSourceid;
  row.percentid = FPercentid;
  insup_required_mat(*Fsession, 1, 0, row);
  return true;
}

// ---- JSON ---------------------------------------------------------------------------------------------------

boost::json::object TDc_bill_detail::AsQuendaJson() const {
  boost::json::object o;
  o["bonus"] = UnitGift();
  o["Material_Class_ID"] = Material_Class_ID;
  o["itemid"] = Material_ID;
  o["itemcode"] = Material_Code;
  o["itembarcode"] = FMaterial_BarCode;
  o["Bill_Detail_ID"] = Bill_Detail_ID;
  o["quantity"] = UnitAmount();
  o["note"] = FAcc_Notes;
  o["itemprice"] = FPrice;
  o["Material_AName"] = Material_AName;
  o["Ut_Name"] = FUt_Name;
  o["TotalPrice"] = TotalPrice();
  o["unitid"] = FUnit_ID;
  o["mat_vatper"] = Fbd_vatper;
  o["mat_vatval"] = Fbd_vatval;
  o["mat_usevatper"] = Mat_VatUsePercent;
  o["mat_usevat"] = mat_usevat;
  o["netprice"] = NetPrice();
  o["ItemNetPriceBeforVat"] = Fcostprice;
  // Fbd_vatval covers the whole line, so it is divided by the quantity: a cost of 10 with a VAT of
  // 6 on 4 units gives 11.5. NonZeroDivisor covers a line with quantity 0.
  o["ItemNetPriceAfterVat"] = Fcostprice + Fbd_vatval / NonZeroDivisor(UnitAmount());
  o["color"] = Fcolor;
  o["Size"] = Fsize;
  o["Source"] = Fsource;
  o["Percent"] = Fpercent;
  o["discountvalue"] = MatDiscount();
  o["discountper"] = Fbd_dicountper;
  o["addvalue"] = MatAdd();
  o["addper"] = FMatAddPer;
  if (Fsession->Options().EnableBillDbDiscount) {
    o["discountvalue2"] = MatDiscount2();
    o["discountper2"] = Fbd_dicountper2;
  }
  o["sn"] = Fm_sn;
  const DateParts d = FExpire_Date.Date();
  o["exp_day"] = d.day;
  o["exp_month"] = d.month;
  o["exp_year"] = d.year;
  // This is the line's address in memory, so it identifies the line only within this process and
  // while the object lives.
  o["objectid"] = static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
  boost::json::array answers;
  for (int32_t id : SelectQuestionArr) answers.push_back(boost::json::object{{"id", id}});
  o["SelectQuestions"] = std::move(answers);
  boost::json::array modifiers;
  for (const TModifierRec& m : ModifiersArr)
    modifiers.push_back(boost::json::object{{"Modifier_id", m.Modifier_id}, {"ModifierQuestion_id", m.ModifierQuestion_id}});
  o["Modifiers"] = std::move(modifiers);
  o["ModifiersNote"] = ModifiersNote;
  const TCustomFields& fields = FBill->BillDetCustomField();
  // Fields and values are paired by index, and the shorter list ends the loop. A field named like
  // a key set above replaces that value.
  for (int i = 0; i < fields.Count() && i < BdDetailsFieldsVal->Count(); ++i)
    o[fields[i].FieldNAme] = (*BdDetailsFieldsVal)[i].Value;
  // Each call runs its own lookup of the item's units, which counts when many lines are turned
  // into JSON.
  TBC_Find units(*Fsession, 63);
  units.AddLimit = false;
  units.GetAllFields = false;
  units.Set_Stag_MatUnits_Params(Material_ID);
  units.find("");
  o["units"] = units.getjson("id", "name", "", "");
  return o;
}

}  // namespace quenda
