// Point-of-sale offers (pos_offers): time-boxed promotions with, by kind, their detail rows:
// discounts on the bill total by value range (posdiscount, kind 0), condition discounts on items
// or item groups with gifts (pos_conditiondiscount, kinds 1, 2 and 4), discount vouchers by value
// range (pos_voucherdiscount, kind 3). TDC_pos_offers loads one offer with its details; its class
// functions tell a bill whether an offer has uses left and which offers are inserted by hand.
// Nothing here writes the offer tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

struct TDC_posdiscount {
  int pdis_id = 0;
  double pdis_FromVal = 0, pdis_ToVal = 0, pdis_per = 0, pdis_val = 0;
  int pdis_curid = 0;
  std::string Cur_Name;
};

struct TDC_pos_voucherdiscount {
  int pvhr_id = 0;
  double pvhr_FromVal = 0, pvhr_ToVal = 0, pvhr_per = 0, pvhr_val = 0;
  int pvhr_curid = 0;
  std::string Cur_Name;
};

struct TDC_pos_conditiondiscount {
  int pcd_id = 0;
  int mg_ID = 0;  // an item unit (rec_type 0) or an item group (rec_type 1)
  double mat_count = 0, mat_Tocount = 0, discountval = 0;
  bool quan_discount = false;
  int pcd_curid = 0;
  int rec_type = 0;
  double discountper = 0, allowedamount = 0, TotalVal = 0, pcd_poffer_amount = 0;
  int discount_unitid = 0;
  std::string pcd_gift_matlist, pcd_gift_matlistCap;
  std::string mg_Name, mg_Code, Cur_Name, discount_unitname, rec_TypeCap, ut_name;
  bool pcd_setgift = true;
  bool pcd_autosetgift = false;  // only without a gift item list and with pcd_setgift
};

using TDC_posdiscountlist = std::vector<TDC_posdiscount>;
using TDC_pos_voucherdiscountList = std::vector<TDC_pos_voucherdiscount>;

class TDC_pos_conditiondiscountList : public std::vector<TDC_pos_conditiondiscount> {
 public:
  // The first row of that key, null when none.
  const TDC_pos_conditiondiscount* FindItem(int Amg_ID, int Arec_type) const;
};

class TDC_pos_offers {
 public:
  explicit TDC_pos_offers(Tu_session& session) : Fsession(&session) {}

  void clear();
  // The offer with its details; 0 or an unknown id leaves it cleared.
  void LoadPffer(int AId);
  // The newest offer visible to the session's branch, inserted automatically or by hand.
  int GetLastOfferId(bool aAutoInsert) const;
  // Keeps in aArr only the offers that are not inserted automatically.
  static void GetNotAutoInsertList(Tu_session& session, IntArray& aArr);
  static int GetOfferById(Tu_session& session, const std::string& aOfferName);
  // False when the offer has no use left, in all or for the client; the uses of the stored bill
  // `except_bill` (0: none) do not count, so that a bill keeps the offer it already holds.
  static bool CheckOfferQty(Tu_session& session, int aOfferid, int aclientid, const std::string& atbldiscount,
                            const std::string& atblbill, int except_bill = 0);
  // For a save that records uses of `offers`: locks the rows of those with a use limit, in id
  // order, until the transaction ends, so that stations saving at once count one after another.
  static std::string LockLimitedOffersSql(const IntArray& offers);
  // The name of the first of `offers` without a use left for the client, the uses counted as
  // CheckOfferQty counts them but without the bill `except_bill`; no row when each has one left.
  static std::string UsedUpOfferSql(const IntArray& offers, int aclientid, int except_bill,
                                    const std::string& atbldiscount, const std::string& atblbill);

  int poffer_id() const { return Fpoffer_id; }
  std::string poffer_uuid;
  int poffer_typeid = 0;
  std::string poffer_name;
  TDateTime poffer_sdate, poffer_edate;  // days
  TDateTime poffer_stime, poffer_etime;  // times of day
  int poffer_clientgroupid = 0, poffer_clientid = 0, poffer_brid = 0, poffer_notRepdaycount = 0;
  std::string poffer_bills, poffer_note;
  int poffer_quantity = 0, poffer_clientquantity = 0;
  TDC_posdiscountlist posdiscountlist;
  TDC_pos_voucherdiscountList pos_voucherdiscountList;
  TDC_pos_conditiondiscountList pos_conditiondiscountList;

 private:
  void Loaddiscountlist();
  void LoadvoucherdiscountList();
  void LoadconditiondiscountList();

  Tu_session* Fsession;
  int Fpoffer_id = 0;
};

}  // namespace quenda
