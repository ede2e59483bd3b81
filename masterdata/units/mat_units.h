// TDC_mat_unit: one unit of measure of an item (a row of `units`): its factor to the item's
// base unit, six prices, barcode, default mark and order. TDC_mat_units: the owning list of an
// item card's units; the first unit is the base unit and has factor 1.
//
// What callers may rely on:
// - Prices read by getunit_byid / getdefaultunit_bymaterial are 0 where the session user lacks
//   the price's privilege (unless the owning item card switches that check off); the list's
//   Load takes the prices as stored.
// - Save writes every unit through the record writers in list order; in edit mode the stored
//   units the list no longer holds are deleted first (refused while bill lines use them or for
//   the item's first unit). Ids enter SQL only as integers.
// - Default marks: 0 none, 1 outgoing documents, 2 incoming documents, 3 both; CorrectUtDef
//   leaves at most one unit per mark and always one default for each direction.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tconnection;
class TQuery;
class TQuendaRtti;
class Tu_session;

// What a unit needs of the item card that owns it.
class TUnitOwner {
 public:
  virtual ~TUnitOwner() = default;
  // False lets every user see the prices whatever the privileges.
  virtual bool CheckPricePrivilege() const = 0;
  virtual int MaterialId() const = 0;
  virtual int CurrencyId() const = 0;
};

class TDC_mat_unit {
 public:
  TDC_mat_unit(Tu_session& session, const TUnitOwner* mat);

  void Clear();
  // Everything but the order, the owner and the session.
  void Assgin(const TDC_mat_unit& Source);

  static void getallunit_bymaterial(int matId, Tconnection& conn, TQuery& tq);
  // From the current row of LoadFrmQuery, or from the stored row when it is null.
  void getunit_byid(int unitId, const TQuery* LoadFrmQuery = nullptr);
  // The first unit of the item whose mark serves ut_type: 1 outgoing, 2 incoming, 3 mark 1 only.
  void getdefaultunit_bymaterial(int matId, int ut_type);
  // 1 when the user may see the price of that privilege, else 0.
  int CheckPrice(int PrivilegeId) const;

  // Prices of this item and unit by price kind, in the item's currency at today's rate.
  double PSLBPrice() const { return PriceOfKind(4); }
  double PSLSPrice() const { return PriceOfKind(5); }
  double PSMBPrice() const { return PriceOfKind(6); }
  double PSMSPrice() const { return PriceOfKind(7); }
  double PSMinBuyPrice() const { return PriceOfKind(9); }
  double PSMaxSellPrice() const { return PriceOfKind(10); }
  double PSActualMedBuyPrice() const { return PriceOfKind(16); }

  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const;

  const TUnitOwner* Material() const { return fmaterial; }

  int Ut_Id = 0;
  std::string Ut_Name;
  double Ut_Equal = 0;
  int Ut_Mat_ID = 0;
  double Ut_Sell_Price = 0, Ut_BuyPrice = 0, Ut_HG_Price = 0, Ut_G_Price = 0;
  int Ut_Def = 0;
  std::string ut_barcode;
  int UT_count = 0;  // units of the item when last saved; not in the generic JSON
  int UT_order = 0;  // 1-based position in the item's list
  double Ut_Dis_Price = 0, Ut_Exp_Price = 0;
  std::string ut_uuid;

 private:
  void FillFromRow(const TQuery& q, const char* order_column);
  double PriceOfKind(int kind) const;

  const TUnitOwner* fmaterial;
  Tu_session* FSession;

  BOOST_DESCRIBE_CLASS(TDC_mat_unit, (),
                       (Ut_Id, Ut_Name, Ut_Equal, Ut_Mat_ID, Ut_Sell_Price, Ut_BuyPrice, Ut_HG_Price, Ut_G_Price,
                        Ut_Def, ut_barcode, UT_order, Ut_Dis_Price, Ut_Exp_Price, ut_uuid),
                       (), ())
};

class TDC_mat_units {
 public:
  TDC_mat_units(Tu_session& ASession, const TUnitOwner* AMat) : Fsession(&ASession), FMat(AMat) {}

  // A blank name adds nothing; the first unit of an empty list with factor 0 gets factor 1.
  void AddItem(int AUt_Id, const std::string& aUt_Name, double AUt_Equal, double AUt_Sell_Price,
               double AUt_BuyPrice, double AUt_HG_Price, double AUt_G_Price, double AUt_Dis_Price,
               double AUt_Exp_Price, int AUt_Def, const std::string& Aut_barcode, const std::string& Aut_uuid,
               int AUt_Order);
  void Load(int AMatid);
  // Appends an empty unit bound to this list's session and item, for the caller to fill.
  TDC_mat_unit& AddUnit();
  bool Save(OPerationMode mode, int AMatid);
  // The stored units of the item that the list no longer holds.
  IntArray GetDeletedUnits(int AMatid) const;
  void CorrectUtDef();
  // Every unit becomes a new row: id 0 and a fresh uuid.
  void InitForRepeat();

  int Count() const { return static_cast<int>(items_.size()); }
  TDC_mat_unit& operator[](int i) { return *items_[static_cast<size_t>(i)]; }
  const TDC_mat_unit& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }
  void Clear() { items_.clear(); }
  void Delete(int i) { items_.erase(items_.begin() + i); }

 private:
  Tu_session* Fsession;
  const TUnitOwner* FMat;
  std::vector<std::unique_ptr<TDC_mat_unit>> items_;
};

}  // namespace quenda
