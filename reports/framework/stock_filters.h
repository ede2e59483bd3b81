// The item filters that most stock, sales and bill reports share: items, classes, store,
// branch, item attributes and sections, unit, reservation choices, cost centre, period, bill
// types, client, client group, delegate, item group, currency and the items' custom fields.
// Each has one way onto the form (TStockFilterForm), one way of being read
// (ReadStockFilters) and one SQL condition (the Add*Condition routines); a report names the
// controls it uses and the columns its conditions go on.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_columns.h"

namespace quenda {

class SqlLines;
class TReportForm;
class TReportParams;
class Tu_session;

// The names a report gives the shared controls; most reports keep these.
struct TStockFilterNames {
  std::string Item = "F_Material";
  std::string ItemMulti = "F_MultiSelMat";
  std::string Class = "F_Class";
  std::string ClassMulti = "F_MultiSelCalsses";
  std::string Store = "F_Storage";
  std::string From = "DTP_From";
  std::string To = "DTP_To";
  int PeriodDefault = 9;    // 0 in reports that cover today when no period is sent
  int CurrencyDefault = 1;  // 0 in some reports
  std::string CustomCategory = "TabCustomFields";
};

struct TStockFilters {
  std::string Items;    // "(" ids ")", the single item first; "" for none
  std::string Classes;  // the class with its multi-select companion, comma separated; "" for none
  int Store = 0;
  int Branch = 0;
  // item attributes: colour, size, source, percent, chemical, note, maker (ids and texts), supplier
  int AttrIds[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string AttrTexts[7];
  int Supplier = 0;
  StrArray Sections;  // six texts
  int Unit = 1;
  bool IgnorBuyRes = false, IgnorSellRes = false, IgnorSellResBills = false;
  int CostCentre = 0;
  int Period = 9;
  TDateTime From, To;
  std::string BillTypes;  // "(" ids ")" or ""
  int Client = 0, ClientGroup = 0, Delegate = 0, ItemGroup = 0;
  int Currency = 1;
  std::string CustomConditions;
};

TStockFilters ReadStockFilters(const TReportParams& p, const TStockFilterNames& names = {});

// ---- conditions (each adds its lines only when its value is set) ---------------------------
// The marker text of one double quote: all bill types, no condition (callers outside the forms).
inline constexpr const char* kAllBillTypes = "\"";

void AddItemCondition(SqlLines& sql, const std::string& itemColumn, const std::string& items);
// "FIELD(column,ids)": sorts the chosen items first, in the order chosen; "" without items.
std::string ChosenItemsOrder(const std::string& itemColumn, const std::string& items);
void AddClassCondition(Tu_session& session, SqlLines& sql, const std::string& itemColumn, const std::string& classes);
// "(" the store and its sub-stores ")".
std::string StoreWithSons(Tu_session& session, int store);
void AddStoreCondition(Tu_session& session, SqlLines& sql, const std::string& storeColumn, int store);
// Item mode (the item's columns) or line mode (the bill line's specification columns).
void AddAttributeConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f, bool lineMode,
                            const std::string& lineTable = "bill_detail");
void AddSectionConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f,
                          const std::string& lineTable = "bill_detail");
// The unit choice on the table "units": 50000 selling units, 55000 buying units, 1 the first
// unit, n the n-th unit or the item's last when it has fewer.
void AddUnitCondition(SqlLines& sql, int unit);
void AddReservationConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f);
void AddCostCentreCondition(Tu_session& session, SqlLines& sql, int costCentre,
                            const std::string& column = "bill_detail.bd_ccid");
// A list gives the condition and true; the all-types marker gives none and true; an empty list
// gives none and false (most reports then let no bill qualify).
bool AddBillTypeCondition(SqlLines& sql, const std::string& billTypes, const std::string& column = "Bill.Bill_Type_ID");
void AddClientConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f);
void AddItemGroupCondition(Tu_session& session, SqlLines& sql, int itemGroup, const std::string& itemColumn);
// The period applied to the dates (9 keeps them).
void ApplyPeriod(Tu_session& session, TStockFilters& f);

// The result columns of the item sections: "Mat_Col" n for the n-th section in section order,
// captioned with its name, each shaped as `col` (whose data field and caption are not used).
void AddSectionColumns(Tu_session& session, boost::json::object& header, TReportColumn col);

// ---- the controls --------------------------------------------------------------------------
struct TStockFilterForm {
  // The item lookup and its multi-select companion.
  static void Items(TReportForm& f, const TStockFilterNames& n = {}, int level = 5, int multiLevel = 20);
  static void Classes(TReportForm& f, const TStockFilterNames& n = {}, int level = 5, int multiLevel = 20);
  static void Store(TReportForm& f, const TStockFilterNames& n = {}, int level = 100);
  static void Branch(TReportForm& f, int level = 20);
  // The attribute block: its category ("TabSheet4" by default, caption term 481) and lookups.
  static void Attributes(TReportForm& f, const std::string& category = "TabSheet4");
  // The section block: one lookup per item section ("frm_sec1".."frm_sec6").
  static void Sections(TReportForm& f, const std::string& category = "Tab_MatSction", int captionTerm = 503);
  // `byOrder`: the n-th unit choices from the first unit on and no item section as a unit, for
  // a report that picks units by their order only.
  static void Unit(TReportForm& f, int level = 20, bool byOrder = false);
  // The three reservation check boxes, shown only when reserved stock is in use; some reports
  // start with the reservation's incoming bills left out.
  static void Reservations(TReportForm& f, bool ignoreBuyRes = false);
  static void CostCentre(TReportForm& f, int level = 100);
  // The period controls in the group "GroupBox1".
  static void Period(TReportForm& f, const TStockFilterNames& n = {}, int periodLevel = 5);
  static void BillTypes(TReportForm& f, int level = 100);
  static void Client(TReportForm& f, int level = 100);
  static void ClientGroup(TReportForm& f, int level = 100);
  static void Delegate(TReportForm& f, int level = 100);
  static void Currency(TReportForm& f, int captionTerm, int level = 5);
  static void ItemGroup(TReportForm& f, int level = 100);
  static void CustomFields(TReportForm& f, const TStockFilterNames& n = {});
};

}  // namespace quenda
