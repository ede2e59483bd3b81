// Found items, their specification stock, and their transfer into bill lines.
#include <memory>
#include <string_view>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/model/group_offers.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/item_lookup.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/mat_spec.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_item_lookup_lines {

// Turns found items into bill lines and reads an item's stock per specification combination. A
// resolved request list goes through LoadFromBillMatList, which runs the search and then hands the
// found items to AddItemsToBillDetails. That method corrects VAT, limits and quantities on the
// found item itself, then AddLine builds a new line from it, so changes must reach the item before
// AddLine runs. An item with chosen specification quantities gives one line per selected
// combination, otherwise it gives a single line. Bill calculation, the query cache and the list's
// events are shared state, switched for the transfer and put back even when a line fails.
double DefaultQuantity(const TDc_bill* bill) { return bill ? bill->bill_type().BType_DefaultItemQty : 0; }

// A session without a language object falls back to the built-in term text, so a message can still
// be formed.
std::string LookupTerm(Tu_session& s, int id) {
  const TBC_Languages* lang = s.Languages();
  return lang ? lang->TranslateLang(id) : TermText(id);
}

}  // namespace detail_item_lookup_lines

// ---- specification stock ------------------------------------------------------------------

void TFindBillMatSpec::Clear() {
  StorBal = AllStorBal = Amount = 0;
  FSelected = false;
  MatSpec = TMatSpec();
}

// Selecting an already selected combination sets the default quantity again and overwrites a typed
// one, unlike TFindBillMat::Select, which returns early.
void TFindBillMatSpec::SetSelected(bool v) {
  FSelected = v;
  Amount = v ? detail_item_lookup_lines::DefaultQuantity(FBill) : 0;
}

// Entries are separate heap objects, so the returned reference stays valid while the list grows,
// until Clear.
TFindBillMatSpec& TFindBillMatSpecList::Add() {
  FList.push_back(std::make_unique<TFindBillMatSpec>(FBill));
  return *FList.back();
}

double TFindBillMatSpecList::GetTotalAmount() const {
  double total = 0;
  for (const auto& e : FList) total += e->Amount;
  return total;
}

void TFindBillMatSpecList::LoadMatSpecList() {
  if (IsLoaded || FFindBillMat->Material_ID <= 0) return;
  IsLoaded = true;
  const TBC_Options& o = Fsession->Options();
  // A kind counts only with its specification record: a balance row whose colour or size has
  // none gives no entry (source and percent go by their ids).
  struct Kind {
    bool used;
    const char* column;  // of the balance row
    const char* joined;  // the joined record's id
    const char* kept;    // what the having tests
  };
  const Kind kinds[] = {{o.ThereISColor, "mat_colorid", "Mcolorid", "Mcolorid"},
                        {o.ThereISSize, "mat_sizeid", "Msizeid", "Msizeid"},
                        {o.ThereISSource, "mat_Sourceid", "MSourceid", "mat_Sourceid"},
                        {o.ThereISPercent, "mat_percentid", "MPercentid", "mat_percentid"}};
  // Without a bill the store is 0, and cstrbal then sums just the balance rows with storage_id 0.
  const int store = FBill ? FBill->StorId() : 0;
  auto q = Fsession->SlaveConnection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select");
  s.Add("ifnull(sum(if(mat_balancing.storage_id=" + std::to_string(store) +
        ",ifnull(mat_amount,0),0) ),0) as cstrbal");
  s.Add(",ifnull(sum(ifnull(mat_amount,0) ),0) as allstrbal");
  // A kind not in use is selected as the constant 0 under its column's name, so the reading loop
  // finds all four columns and gets id 0 for it.
  for (const Kind& k : kinds) s.Add(std::string(",") + (k.used ? k.column : "0") + " as " + k.column);
  for (const Kind& k : kinds)
    if (k.used)
      s.Add(std::string(",(select msd_id from mat_specdef where msd_id=") + k.column + ") as " + k.joined);
  s.Add("from mat_balancing");
  s.Add("where mat_balancing.mat_id=" + std::to_string(FFindBillMat->Material_ID));
  // Balance rows without a specification are left out: ids 0,0,0,0 add up to 0 and drop, while
  // 5,0,0,0 stays.
  s.Add("and (mat_colorid+mat_sizeid+mat_Sourceid+mat_percentid)!=0");
  Fsession->Functions()->AddGeneralStorCondtions(&s, "mat_balancing", "storage_id", false);
  // The where clause fixes mat_id to a positive id, so mat_id=-1 is a false first term to which
  // each used kind appends its "or". With no kind in use it stands alone and the query returns no
  // rows.
  std::string group = "group by mat_id", having = "having ((mat_id=-1)";
  for (const Kind& k : kinds)
    if (k.used) group += std::string(",") + k.kept, having += std::string(" or (!isnull(") + k.kept + "))";
  s.Add(group);
  s.Add(having + ")");
  // This continues the having clause, since cstrbal is a sum known only after grouping, so it must
  // stay between having and order by. A combination stocked only in other stores is then hidden.
  if (FBill && FBill->bill_type().BType_hidemptyitems) s.Add("and (cstrbal>0)");
  s.Add("order by mat_colorid,mat_sizeid,mat_Sourceid,mat_percentid");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    TFindBillMatSpec& e = Add();
    e.StorBal = q->FieldByName("cstrbal").AsFloat();
    e.AllStorBal = q->FieldByName("allstrbal").AsFloat();
    e.MatSpec.ColorId = static_cast<int>(q->FieldByName("mat_colorid").AsInteger());
    e.MatSpec.SizeId = static_cast<int>(q->FieldByName("mat_sizeid").AsInteger());
    e.MatSpec.SourceId = static_cast<int>(q->FieldByName("mat_Sourceid").AsInteger());
    e.MatSpec.PercentId = static_cast<int>(q->FieldByName("mat_percentid").AsInteger());
    TDc_MatSpec::GetSpecifcationsByIds(*Fsession, e.MatSpec);
  }
}

// ---- found items --------------------------------------------------------------------------

TFindBillMat::TFindBillMat(Tu_session& Session, const TCustomFields& MatCustomField, TFindBillMatList* Sender,
                           bool LoadPicture, TDc_bill* ABill)
    : TBillMat(Session, MatCustomField), FBill(ABill), FFindBillMatList(Sender) {
  Clear();
  if (LoadPicture) Material_Pic = std::make_unique<std::string>();
}

TFindBillMat::~TFindBillMat() = default;

// CLear, with a capital L, is the method inherited from TBillMat. Respelling it as Clear would
// make this method call itself without end.
void TFindBillMat::Clear() {
  Material_Class_Name.clear();
  StrBal = AllStrBal = 0;
  UnSelect();
  CLear();
}

double TFindBillMat::Mat_WantedAmt() const {
  const double spec = GetTotalMatSpecAMount();
  return spec != 0 ? spec : FMat_WantedAmt;
}

// Select comes first because it writes the default quantity: with a default of 1 and v of 3 the
// item ends at 3, in the reverse order it would end at 1. A value of 0 or less neither selects nor
// unselects the item.
void TFindBillMat::SetMat_WantedAmt(double v) {
  if (v > 0) Select();
  if (GetTotalMatSpecAMount() == 0) FMat_WantedAmt = v;
}

void TFindBillMat::Select() {
  // An already selected item returns here, so selecting it again does not put the default over a
  // quantity already entered.
  if (FSelected) return;
  if (FFindBillMatList && FFindBillMatList->SelectOneItem())
    for (int i = 0; i < FFindBillMatList->Count(); ++i)
      if (&FFindBillMatList->GetItem(i) != this) FFindBillMatList->GetItem(i).UnSelect();
  FSelected = true;
  FMat_WantedAmt = detail_item_lookup_lines::DefaultQuantity(FBill);
}

void TFindBillMat::UnSelect() {
  FMat_WantedAmt = 0;
  FSelected = false;
}

TFindBillMatSpecList* TFindBillMat::GetMatSpecList() {
  if (!Session().Options().ShowItemSpecInItemSearch) return nullptr;
  if (!FMatSpecList) {
    FMatSpecList = std::make_unique<TFindBillMatSpecList>(Session(), *this, FBill);
    FMatSpecList->LoadMatSpecList();
  }
  return FMatSpecList.get();
}

// Reads the list without loading it, so asking for a quantity sends no query. Until GetMatSpecList
// has created the list the total is 0 and the item's own quantity counts.
double TFindBillMat::GetTotalMatSpecAMount() const { return FMatSpecList ? FMatSpecList->GetTotalAmount() : 0; }

void TFindBillMat::AssginMatSpec(const TMatSpec& Val) {
  const TBC_Options& o = Session().Options();
  // Name and id are taken together so they keep matching. A kind that is switched off or not
  // required leaves the item's earlier value: if only colour is required, choosing red in size L
  // changes the colour and not the size.
  auto take = [](bool on, std::string& name, int& id, const std::string& val_name, int val_id) {
    if (!on) return;
    name = val_name;
    id = val_id;
  };
  take(o.ThereISColor && material_forcecolor, Fcolor, FColorid, Val.color, Val.ColorId);
  take(o.ThereISSize && material_forcesize, Fsize, FSizeid, Val.Size, Val.SizeId);
  take(o.ThereISSource && material_forcesource, Fsource, FSourceid, Val.Source, Val.SourceId);
  take(o.ThereISPercent && material_forcepercent, Fpercent, FPercentid, Val.Percent, Val.PercentId);
}

// ---- transfer into bill lines -------------------------------------------------------------

void TFindBillMatList::AddItemsToBillDetails(TDc_bill_detail* AddDetailsToProcess) {
  if (!FBill) return;
  TDc_bill& bill = *FBill;
  Tconnection& c = FSession->SlaveConnection();
  const TBC_Options& o = FSession->Options();
  const bool top = AddDetailsToProcess == nullptr;
  c.EnabelQueryCache(true);
  bill.DisAbleCalcBill();
  bill.AddingItemsMode = true;
  if (top) bill.MatGrouOfferList().AllowAddItemEvent = false;
  // Runs on success and on failure alike. Calculation is enabled before the one CalcBill, and the
  // offer list's add event returns only after it. Adding components leaves that event flag
  // untouched.
  auto restore = [&] {
    bill.AddingItemsMode = false;
    bill.EnableCalcBill();
    bill.CalcBill();
    if (top) bill.MatGrouOfferList().AllowAddItemEvent = true;
    c.EnabelQueryCache(false);
  };
  try {
    TDc_StorPricing pricing(*FSession);
    for (const auto& item : FList) {
      TFindBillMat& m = *item;
      if (FLoadSelectedItems && !m.Selected()) continue;
      // The call takes long double variables by reference, so the item's double fields pass
      // through locals and are copied back, where AddLine reads them.
      bool use_percent = m.Mat_VatUsePercent;
      long double vat_per = m.mat_vatper, vat_val = m.mat_vatval;
      pricing.GetBranshSpecialVat(bill.bill_brid(), m.Material_ID, m.cur_id, bill.cur_id(), m.Cur_Equal,
                                  bill.Cur_Equal(), use_percent, vat_per, vat_val);
      m.Mat_VatUsePercent = use_percent;
      m.mat_vatper = static_cast<double>(vat_per);
      m.mat_vatval = static_cast<double>(vat_val);
      m.Material_Min = pricing.GetMatMinMaxLimt(m.Material_ID, m.Stor_Id(), true, m.Material_Min, false);
      m.Material_Max = pricing.GetMatMinMaxLimt(m.Material_ID, m.Stor_Id(), false, m.Material_Max, false);
      // An empty unit and the text "0" both mean no statistics unit, and the amount is then forced
      // to 0. With a unit, an amount of 0 becomes 1 when defaults are filled.
      const bool has_statistics = !m.Statistics_Unit.empty() && m.Statistics_Unit != "0";
      if (!has_statistics) m.SetStatistics_Amount(0);
      if (FFillDefaults) {
        if (has_statistics && m.Statistics_Amount() == 0) m.SetStatistics_Amount(1);
        if (o.BillAudit)
          m.Stor_Balance = FSession->StorFunctions()->Material_Amount_In_Storage(
              m.Material_ID, m.Stor_Id(), {}, {}, bill.Movement_Date());
        // Writing 0 does not unselect the item, so it still becomes a line, with a wanted quantity
        // of 0.
        if (!bill.bill_type().AllowAmountChangePermssion) m.SetMat_WantedAmt(0);
        if (m.ToStor_Id() == 0) {
          m.SetToStor_Id(bill.ToStorId());
          m.SetToStor_Name(bill.ToStorName);
        }
      }
      TFindBillMatSpecList* specs = FLoadSelectedItems ? m.GetMatSpecList() : nullptr;
      // The total is tested once, before the loop, because the loop may set the amounts to 0. Each
      // selected combination still gets its line then.
      if (specs && specs->GetTotalAmount() != 0) {
        for (int i = 0; i < specs->Count(); ++i) {
          TFindBillMatSpec& e = specs->GetItem(i);
          if (!e.Selected()) continue;
          if (!bill.bill_type().AllowAmountChangePermssion) e.Amount = 0;
          // The same item object serves all its combinations, so the specification must be laid
          // over it before each AddLine.
          m.AssginMatSpec(e.MatSpec);
          AddLine(m, &e, AddDetailsToProcess);
        }
      } else {
        AddLine(m, nullptr, AddDetailsToProcess);
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TFindBillMatList::AddLine(TFindBillMat& m, TFindBillMatSpec* Spec, TDc_bill_detail* AddDetailsToProcess) {
  TDc_bill& bill = *FBill;
  TDc_bill_detailsList& list = bill.bill_detailsList();
  const TBC_Options& o = FSession->Options();
  // Owns the new line until it is handed over at the end, so an exception on the way frees it.
  std::unique_ptr<TDc_bill_detail> made(list.CreateBillDetail());
  TDc_bill_detail& l = *made;
  const bool events = list.EnabelEvent();
  list.SetEnabelEvent(false);
  // Puts the list's events back when a step below throws. On the normal path they are restored
  // earlier, before the line is added.
  struct EventsBack {
    TDc_bill_detailsList& list;
    bool on;
    ~EventsBack() { list.SetEnabelEvent(on); }
  } events_back{list, events};

  m.LoadMatSpecsName();
  l.TDC_CustomBillDetails::Assgin(m);
  if (m.Statistics_Amount() > 0) l.SetStatistics_Amount(m.Statistics_Amount());
  if (bill.SourceTaxEnable && bill.SourceTaxMatIndex >= 0 && bill.SourceTaxBDIndex >= 0 &&
      bill.SourceTaxMatIndex < m.MatCustomFieldsVal->Count()) {
    // The line's field array grows to reach the index: with index 3 and two fields present it gets
    // length 4.
    if (l.BdDetailsFieldsVal->Count() <= bill.SourceTaxBDIndex)
      l.BdDetailsFieldsVal->SetLength(bill.SourceTaxBDIndex + 1);
    (*l.BdDetailsFieldsVal)[bill.SourceTaxBDIndex] = (*m.MatCustomFieldsVal)[bill.SourceTaxMatIndex];
  }
  l.Is_Process = m.Quoi == -1;
  l.Bill_CreateTime = l.Bill_DelivTime = FSession->Connection().NowServer();
  std::string keeper;
  l.SetOwnStores(m.Stor_Id(),
                 m.Stor_Id() == bill.StorId() ? bill.StorName
                                              : FSession->StorFunctions()->GetStoragename(m.Stor_Id(), keeper),
                 m.ToStor_Id(),
                 m.ToStor_Id() == bill.ToStorId() ? bill.ToStorName
                                                  : FSession->StorFunctions()->GetStoragename(m.ToStor_Id(), keeper));
  l.DoSetUnitGift(m.Material_giftAmount);
  if (o.EnableVat) {
    // With the percent flag, an amount of 4 and a mat_vatval of 1.5 give 6; without it the line
    // takes 1.5 as it stands.
    l.Setbd_vatval(l.Mat_VatUsePercent ? l.Amount() * m.mat_vatval : m.mat_vatval);
    l.setbd_vatper_DB(m.mat_vatper);
  } else {
    l.Setbd_vatval(0);
    l.setbd_vatper_DB(0);
  }
  // A negative price always asks for the default price. A price of 0 does so only when defaults
  // are filled; otherwise the line stays at 0.
  if (m.Price() < 0 || (FFillDefaults && m.Price() == 0)) l.SetDefaultPrice(AddDetailsToProcess != nullptr);
  if (l.material_hassn) {
    if (l.CheckIfAutoBringSellPr()) l.SetAutoSellPrice();
    else l.DoSetbd_sellprice(false, m.bd_sellprice());
  }
  if (l.bd_insurper() <= 0) l.SetDefaultInsurance();
  if (FFillDefaults) {
    l.CalcMaterialGifts();
    l.SetDefaultForCalcUt();
    l.SetAutoSellPrice();
  }
  // -1 means that no quantity has to be set. A requested total of 100 at price 25 gives 4; a price
  // of 0 divides by 1 and gives 100. If the bill edits prices by total, the total is not divided
  // but set on the line below. A line that already has an amount keeps it, unless a quantity came
  // from the total.
  double q = -1;
  if (m.Mat_totalPrice != 0 && !bill.EditPriceByTotal()) q = m.Mat_totalPrice / (l.Price() == 0 ? 1 : l.Price());
  if (q == -1 && l.Amount() == 0) q = Spec ? Spec->Amount : m.Mat_WantedAmt();
  // A provisional quantity, so that the components, discounts and other steps below work on a line
  // that has one.
  if (q != -1) l.SetAmount_DB(l.CalcUnitVal(q));
  if (m.Mat_totalPrice != 0 && bill.EditPriceByTotal()) l.SetTotalPrice(m.Mat_totalPrice);
  l.SetDefaultProcessDetails(m.ProcessDetailsAddExternalMats, m.ProcessDetailsAddEnternalMats,
                             m.ProcessDetailsAddGeneralMats);
  l.SetDefaultForCalcUt();
  l.SetCcName();
  l.SetServiceName();
  if (FFillDefaults) {
    l.SetDefaultDiscount(0);
  } else {
    if (m.MatDiscount() != 0) l.SetMatDiscount(m.MatDiscount());
    if (m.MatDiscount2() != 0) l.SetMatDiscount2(m.MatDiscount2());
    if (m.MatAdd() > 0) l.SetMatAdd(m.MatAdd());
  }
  // Must stay after the VAT values set above, or they would return to a bill whose VAT state rules
  // them out.
  if (bill.bill_vatstat() != 0) l.ClearVat();
  // The requested serial did not end up on the line. The line is added all the same and carries
  // the warning.
  if (!m.M_Sn().empty() && l.m_sn() != m.M_Sn())
    l.WarningMsg = detail_item_lookup_lines::LookupTerm(*FSession, 248) + " : " +
                   detail_item_lookup_lines::LookupTerm(*FSession, 4695);
  for (int id : m.SelectQuestions) l.AddSelectQuestion(id);
  if (!m.Modifiers.empty()) l.SetModifierStr(m.Modifiers);
  if (!m.ModifiersArr.empty() || !m.ModifiersNote.empty()) l.SetModifiers(m.ModifiersArr, m.ModifiersNote);
  // The provisional quantity is taken back to zero and entered again through SetUnitAmount, now
  // that price, discounts and modifiers are on the line.
  if (q != -1) {
    l.SetAmount_DB(l.CalcUnitVal(0));
    l.SetUnitAmount(q);
  }
  // Events return to their former state before the hand-over, so the line is added under the
  // list's usual event setting.
  list.SetEnabelEvent(events);
  // release gives up ownership, so from here the process line or the bill's list holds the new
  // line.
  if (AddDetailsToProcess) AddDetailsToProcess->AddProcessDetail(*made.release());
  else list.Add(made.release(), false, nullptr);
}

void TFindBillMatList::LoadFromBillMatList(const TBillMatList* FBillMatList) {
  if (!FBillMatList) return;
  TGetMatsArgs a;
  a.AGetAllMat = true;
  a.ABillMatList = FBillMatList;
  a.AGetSubClassItems = true;
  a.ASearchByAll = true;
  a.AUseLikeForMatName = true;
  a.ATryMatBySn = true;
  GetMats(a);
  AddItemsToBillDetails(nullptr);
}

void LookupBillItems(TDc_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts) {
  // Several items may be selected at once and no pictures are loaded. The search object ends with
  // this call, while the lines it made stay with the bill.
  TFindBillMatList lookup(bill.Session(), &bill, false, FillItemsDefaluts, false);
  lookup.LoadFromBillMatList(&requests);
}

}  // namespace quenda
