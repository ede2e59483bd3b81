// Requested item lines: which item a caller wants on a bill (optionally its unit) with the
// values it fixes (quantity, price, stores, discounts, offer, specification, dimensions, serial,
// expiry, notes, select questions, modifiers). TBillMatList owns its lines and the item card's
// custom field definitions they share. The item lookup (item_lookup.h) turns a list into bill
// lines, filling what the caller left open from the item's master data.
//
// What callers may rely on:
// - Every accessor is plain: a write stores, a read returns what was stored; no checks, no
//   events. Price below 0 asks for the item's default price; 0 asks for it only when the lookup
//   fills defaults. Unit_id 0 asks for the item's default unit of the bill's direction.
// - Statistics_Amount and bd_sellprice are the request's own values, apart from the inherited
//   values of the same names that a bill line copies.
// - Lines belong to the list: take them from Add, never free them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_records.h"
#include "core/types/arrays.h"

namespace quenda {

class TBC_bill;
class Tu_session;
class TCustomFields;

#define QUENDA_BILLMAT_VALUE(T, Name, Field) \
  T Name() const { return Field; }           \
  void Set##Name(T v) { Field = v; }
#define QUENDA_BILLMAT_TEXT(Name, Field)               \
  const std::string& Name() const { return Field; } \
  void Set##Name(const std::string& v) { Field = v; }

class TBillMat : public TDC_CustomBillDetails {
 public:
  TBillMat(Tu_session& Session, const TCustomFields& MatCustomField);
  ~TBillMat() override;

  // The request's own values back to a new line; the inherited item data stays.
  void CLear();

  double Material_Amt = 0;  // kept for callers; the lookup does not read it
  double Material_giftAmount = 0;
  int Quoi = -1;  // -1 an assembled item, -2 a plain item
  double Mat_totalPrice = 0;  // 0: none
  double mat_vatper = 0;      // 0: the item's
  double mat_vatval = 0;      // the item's, as the lookup delivers it
  TDateTime Mat_ScanDate, Mat_ScanTime;
  bool ProcessDetailsAddExternalMats = true, ProcessDetailsAddEnternalMats = true,
       ProcessDetailsAddGeneralMats = true;
  IntArray SelectQuestions;
  std::string Modifiers;
  TModifiersArr ModifiersArr;
  std::string ModifiersNote;

  // The requested quantity in the line's unit.
  virtual double Mat_WantedAmt() const { return FMat_WantedAmt; }
  virtual void SetMat_WantedAmt(double v) { FMat_WantedAmt = v; }

  QUENDA_BILLMAT_VALUE(int, bd_pofferid, Fbd_pofferid)
  QUENDA_BILLMAT_VALUE(double, bd_pofferValue, Fbd_pofferValue)
  QUENDA_BILLMAT_VALUE(double, bd_pofferPercent, Fbd_pofferPercent)
  QUENDA_BILLMAT_VALUE(double, bd_pofferGift, Fbd_pofferGift)
  QUENDA_BILLMAT_VALUE(double, bd_insurper, Fbd_insurper)
  QUENDA_BILLMAT_VALUE(double, bd_insurval, Fbd_insurval)
  QUENDA_BILLMAT_VALUE(double, MatDiscount, FMatDiscount)
  QUENDA_BILLMAT_VALUE(double, MatDiscount2, FMatDiscount2)
  QUENDA_BILLMAT_VALUE(double, bd_dicountper, Fbd_dicountper)
  QUENDA_BILLMAT_VALUE(double, bd_dicountper2, Fbd_dicountper2)
  QUENDA_BILLMAT_VALUE(double, MatAdd, FMatAdd)
  QUENDA_BILLMAT_VALUE(double, MatAddPer, FMatAddPer)
  QUENDA_BILLMAT_VALUE(double, Price, FPrice)
  QUENDA_BILLMAT_VALUE(int, Stor_Id, FStor_Id)
  QUENDA_BILLMAT_TEXT(Stor_Name, FStor_Name)
  QUENDA_BILLMAT_VALUE(int, ToStor_Id, FToStor_Id)
  QUENDA_BILLMAT_TEXT(ToStor_Name, FToStor_Name)
  QUENDA_BILLMAT_VALUE(int, CalcUt_Id, FCalcUt_id)
  QUENDA_BILLMAT_TEXT(Ut_name, FUt_Name)
  QUENDA_BILLMAT_VALUE(int, Ut_count, FUt_Count)
  QUENDA_BILLMAT_VALUE(double, m_length, Fm_length)
  QUENDA_BILLMAT_VALUE(double, m_width, Fm_width)
  QUENDA_BILLMAT_VALUE(double, m_height, Fm_height)
  QUENDA_BILLMAT_VALUE(double, m_count, Fm_count)
  QUENDA_BILLMAT_VALUE(int, ColorId, FColorid)
  QUENDA_BILLMAT_VALUE(int, SizeId, FSizeid)
  QUENDA_BILLMAT_VALUE(int, SourceId, FSourceid)
  QUENDA_BILLMAT_VALUE(int, PercentId, FPercentid)
  QUENDA_BILLMAT_TEXT(Color, Fcolor)
  QUENDA_BILLMAT_TEXT(Size, Fsize)
  QUENDA_BILLMAT_TEXT(Source, Fsource)
  QUENDA_BILLMAT_TEXT(Percent, Fpercent)
  QUENDA_BILLMAT_VALUE(int, bd_ccid, Fbd_ccid)
  QUENDA_BILLMAT_VALUE(int, Mat_serviceId, FMat_serviceId)
  QUENDA_BILLMAT_TEXT(RefId, FRefId)
  QUENDA_BILLMAT_TEXT(Acc_Notes, FAcc_Notes)
  QUENDA_BILLMAT_VALUE(TDateTime, Expire_Date, FExpire_Date)
  QUENDA_BILLMAT_TEXT(M_Sn, Fm_sn)
  QUENDA_BILLMAT_VALUE(int, Unit_id, FUnit_ID)
  QUENDA_BILLMAT_VALUE(double, Ut_Equal, FUt_Equal)
  QUENDA_BILLMAT_TEXT(Material_BarCode, FMaterial_BarCode)
  QUENDA_BILLMAT_VALUE(double, Statistics_Amount, FOwnStatistics_Amount)
  QUENDA_BILLMAT_VALUE(double, bd_sellprice, FOwnbd_sellprice)
  // The six free columns, 1..6.
  const std::string& Mat_col(int i) const { return FMat_col[i - 1]; }
  void SetMat_col(int i, const std::string& v) { FMat_col[i - 1] = v; }

  Tu_session& Session() const { return *FSession; }

 protected:
  double FMat_WantedAmt = 0;

 private:
  Tu_session* FSession;
  double FOwnStatistics_Amount = 0;
  double FOwnbd_sellprice = 0;
};

#undef QUENDA_BILLMAT_VALUE
#undef QUENDA_BILLMAT_TEXT

class TBillMatList {
 public:
  // Loads the item card's custom field definitions once; every line shares them.
  explicit TBillMatList(Tu_session& Session);
  ~TBillMatList();
  TBillMatList(const TBillMatList&) = delete;
  TBillMatList& operator=(const TBillMatList&) = delete;

  TBillMat& Add();
  int Count() const { return static_cast<int>(FList.size()); }
  // std::out_of_range for an index outside the list.
  TBillMat& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  // Frees a line of this list; std::invalid_argument for any other.
  void Delete(const TBillMat* val);
  void Clear();

  Tu_session& Session() const { return *FSession; }
  const TCustomFields& MatCustomField() const { return *FMatCustomField; }

 private:
  std::vector<std::unique_ptr<TBillMat>> FList;
  Tu_session* FSession;
  std::unique_ptr<TCustomFields> FMatCustomField;
};

// Turns the requests into lines of the bill; FillItemsDefaluts: lines take the item defaults
// for values the request leaves open. The item lookup is the default; a host may put another.
using TBillItemLookup = std::function<void(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts)>;
void SetBillItemLookup(TBillItemLookup lookup);
void LoadFromBillMatList(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts);

}  // namespace quenda
