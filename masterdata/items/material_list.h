// TDC_material_List: many item cards loaded with one query: all items, the items of a class
// (optionally with its sub-classes), an id list, one page of 500, or the items added, changed
// or deleted after a position of the change journal (for synchronising devices). It keeps the
// display order of the items (mat_index) strictly increasing in load order.
//
// Callers may rely on: ids of the id list reach SQL as integers; a special condition is program
// text (never text of a request) and is appended as it is; indexes are written back only for
// the items of the loaded class and only with AutoUpdateMatIndex.
#pragma once

#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/types/arrays.h"
#include "masterdata/custom_fields/custom_fields.h"

namespace quenda {

class SqlLines;
class TDataSet;
class TDC_material;
class TQuery;
class Tu_session;

inline constexpr int kMatListPageSize = 500;

class TDC_material_List {
 public:
  explicit TDC_material_List(Tu_session& session);
  ~TDC_material_List();
  TDC_material_List(const TDC_material_List&) = delete;
  TDC_material_List& operator=(const TDC_material_List&) = delete;

  void Clear();
  int Count() const { return static_cast<int>(FMaterials.size()); }
  TDC_material& GetItem(int Index) const { return *FMaterials.at(static_cast<size_t>(Index)); }
  void Add(std::unique_ptr<TDC_material> Value);
  int GetMaterialIndexById(int Value) const;
  // The smallest display index of the cards; -1 for an empty list.
  int GetMinMaxIndex() const;
  // Appends copies of the source's cards (this list is not emptied first).
  void Assgin(const TDC_material_List& Source);

  // Conditiontype 0: no journal filter; 1 items inserted, 2 items changed after the journal
  // position. pagenumber 0 loads everything, n the n-th page of 500. LoadFrmMatQry, when given,
  // is the caller's open item query (filtered here by class).
  void LoadConditionalMatList(int Conditiontype, int fromtransactionid, int classId, int unit_type, bool loadunits,
                              const std::string& specialmatlist, TDataSet* LoadFrmMatQry, bool withattachments,
                              int pagenumber, const std::string& SpecialCondition, bool AddSubClasses);
  void LoadMatList(int classId, int unit_type, bool loadunits, const std::string& specialmatlist,
                   TDataSet* LoadFrmMatQry, bool withattachments, int Pagenumber, bool AddSubClasses);
  void LoadNewMatList(int classId, int unit_type, bool loadunits, const std::string& specialmatlist,
                      TDataSet* LoadFrmMatQry, bool withattachments, int fromtransactionid, int Pagenumber,
                      bool AddSubClasses, const std::string& SpecialCondition);
  void LoadModfiedMatList(int classId, int unit_type, bool loadunits, const std::string& specialmatlist,
                          TDataSet* LoadFrmMatQry, bool withattachments, int fromtransactionid, int Pagenumber,
                          bool AddSubClasses, const std::string& SpecialCondition);
  // The uuids (ids) of the items deleted after the journal position.
  void LoadDeletedMatList(StrArray& Resultlist, int fromtransactionid);
  void LoadDeletedMatListIDS(IntArray& Resultlist, int fromtransactionid);

  static void InitMatQry(Tu_session& session, TQuery& Qry, int ClassId, const std::string& specialmatlist,
                         const TCustomFields* fcustomfields, int Conditiontype, int fromtransactionid, int pagenumber,
                         const std::string& SpecialCondition, bool AddSubClasses);
  static void AddMatQryConditions(Tu_session& session, SqlLines& Sql, int ClassId, const std::string& specialmatlist,
                                  int Conditiontype, int fromtransactionid, bool AddSubClasses);
  // One row per item and unit.
  static void InitUnitQry(Tu_session& session, TQuery& Qry, int ClassId, const std::string& specialmatlist,
                          bool AddSubClasses);

  void LoadMatResturantLimit();
  // The cards by the generic writer under "FMaterials"; {} for an empty list.
  boost::json::object MaterialsAsJson() const;
  // Stores the display index of every card of the loaded class.
  void SaveMatListIndex();

  int FPagecount = 0;
  int FClassId = 0;
  int MaxMatIndex = 0;
  bool AutoUpdateMatIndex = false;

 private:
  void RenumberLoaded(bool renumbered);
  std::vector<std::string> DeletedItems(int fromtransactionid, const char* column);

  TCustomFields fcustomfields;
  std::vector<std::unique_ptr<TDC_material>> FMaterials;
  Tu_session* FSession;
};

}  // namespace quenda
