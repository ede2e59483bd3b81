/*
 * Loads many item cards at once, either through a query built here or from a dataset the caller
 * hands in, and keeps them in an owned vector. The full, new and modified loads all run through
 * LoadConditionalMatList and differ only in the journal condition; deleted items are read from the
 * journal alone. While loading, the places in mat_index are made strictly ascending, and with
 * AutoUpdateMatIndex gaps are filled and the layout is saved. That step relies on rows arriving
 * ordered by place with unplaced items last, so the query's order and the loop have to change
 * together.
 */
#include "masterdata/items/material_list.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/card/card_text.h"
#include "masterdata/items/material.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// The journal origin under which item entries are looked up. The loads and DeletedItems share it,
// so both see entries of the same kind.
constexpr int kItemJournalOrigin = 5;

}  // namespace

// The custom-field definitions are read once here and used for every item query this list builds
// for itself.
TDC_material_List::TDC_material_List(Tu_session& session) : fcustomfields(0), FSession(&session) {
  fcustomfields.GetCustomFieldForCard(session, 0);
}

// Defined here, where TDC_material is a complete type, because destroying the owned cards needs
// its destructor.
TDC_material_List::~TDC_material_List() = default;

// Leaves the page count alone; LoadConditionalMatList resets that itself.
void TDC_material_List::Clear() {
  FClassId = 0;
  MaxMatIndex = 0;
  FMaterials.clear();
}

void TDC_material_List::Add(std::unique_ptr<TDC_material> Value) { FMaterials.push_back(std::move(Value)); }

int TDC_material_List::GetMaterialIndexById(int Value) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i).Material_id == Value) return i;
  return -1;
}

// Answers the lowest place in the list: 4, 2 and 7 give 2. A result of -1 means either an empty
// list or at least one item without a place.
int TDC_material_List::GetMinMaxIndex() const {
  if (FMaterials.empty()) return -1;
  int lowest = GetItem(0).mat_index;
  for (const auto& m : FMaterials) lowest = std::min(lowest, m->mat_index);
  return lowest;
}

void TDC_material_List::Assgin(const TDC_material_List& Source) {
  MaxMatIndex = Source.MaxMatIndex;
  FClassId = Source.FClassId;
  for (const auto& m : Source.FMaterials) {
    // Each copy is a new card bound to this list's session, not the source's, so the two lists
    // share no cards.
    auto copy = std::make_unique<TDC_material>(*FSession);
    copy->Assgin(*m);
    FMaterials.push_back(std::move(copy));
  }
}

// Opens the where clause itself, so it must follow the last join, and whatever is added afterwards
// has to continue that clause. ClassId 0 means no restriction by class, and an empty
// specialmatlist none by item.
void TDC_material_List::AddMatQryConditions(Tu_session& session, SqlLines& Sql, int ClassId,
                                            const std::string& specialmatlist, int Conditiontype,
                                            int fromtransactionid, bool AddSubClasses) {
  Sql.Add("where Material_Class_ID!=0");
  if (ClassId != 0) {
    const std::string id = std::to_string(ClassId);
    if (AddSubClasses)
      Sql.Add("and (Material_Class_ID in (" + session.StorFunctions()->GetSubClassForClasslist(id) + ")" + " )  ");
    else
      Sql.Add("and (Material_Class_ID = " + id + " )  ");
  }
  // The class's own level needs material_class, which the list does not join; the item
  // conditions below bring the user's classes.
  session.Functions()->AddGeneralClassCondtions(&Sql, "material.Material_Class_ID", false);
  session.Functions()->AddGeneralMatCondtions(&Sql, true, "material.Material_id", true);
  const IntArray ids = ParseIdList(specialmatlist);  // only integers reach the statement
  if (!ids.empty()) Sql.Add("And Material.material_id in (" + IntsToCommaText(ids) + ") ");
  // LoadNewMatList passes 1 and LoadModfiedMatList passes 2. The starting entry is excluded: a
  // fromtransactionid of 100 begins with 101. These columns exist only when the caller has joined
  // transactions_log.
  if (Conditiontype == 1 || Conditiontype == 2)
    Sql.Add(" And tran_orgin = " + std::to_string(kItemJournalOrigin) + " and tran_type=" +
            std::to_string(Conditiontype) + " and trlg_id>" + std::to_string(fromtransactionid));
}

void TDC_material_List::InitMatQry(Tu_session& session, TQuery& Qry, int ClassId, const std::string& specialmatlist,
                                   const TCustomFields* fcustomfields, int Conditiontype, int fromtransactionid,
                                   int pagenumber, const std::string& SpecialCondition, bool AddSubClasses) {
  Qry.close();
  SqlLines& sql = Qry.SQL();
  sql.Clear();
  // SQL_CALC_FOUND_ROWS makes MySQL count the rows as if there were no limit, which the page count
  // needs.
  sql.Add(pagenumber != 0 ? "select SQL_CALC_FOUND_ROWS * " : "select * ");
  if (fcustomfields && fcustomfields->HasCustomFields())
    fcustomfields->AddFieldsToQuery(sql, false, "", false, "", true, false, false, session);
  sql.Add(LangNameItem(session, "Material_aname", "Material_ename", "Material_name", true));
  sql.Add("from material ");
  if (Conditiontype != 0) sql.Add(" inner join transactions_log on transactions_log.tran_id = material.material_id ");
  AddMatQryConditions(session, sql, ClassId, specialmatlist, Conditiontype, fromtransactionid, AddSubClasses);
  if (!SpecialCondition.empty()) sql.Add(SpecialCondition);
  // An item changed three times has three journal rows; grouping brings it back to one row and so
  // to one card.
  if (Conditiontype != 0) sql.Add("group by material.material_id");
  // The comparison yields 0 for placed items and 1 for those at -1, so unplaced ones come last
  // instead of first. The id settles ties, which keeps pages and renumbering repeatable.
  sql.Add("order by (mat_index=-1),mat_index,material.material_id");
  // Pages count from 1: with 50 rows to a page, page 3 would start at offset 100.
  if (pagenumber != 0)
    sql.Add(" limit " + std::to_string(pagenumber * kMatListPageSize - kMatListPageSize) + "," +
            std::to_string(kMatListPageSize));
  Qry.Open();
}

// Gives one row per unit, so an item with three units appears three times and one without units
// not at all. It passes journal type 0, since transactions_log is not joined here.
void TDC_material_List::InitUnitQry(Tu_session& session, TQuery& Qry, int ClassId, const std::string& specialmatlist,
                                    bool AddSubClasses) {
  Qry.close();
  Qry.SQL().Clear();
  for (const char* line : {"select * ", "from material ", "inner join units on ut_mat_id=material_id "})
    Qry.SQL().Add(line);
  AddMatQryConditions(session, Qry.SQL(), ClassId, specialmatlist, 0, 0, AddSubClasses);
  Qry.Open();
}

void TDC_material_List::LoadConditionalMatList(int Conditiontype, int fromtransactionid, int classId, int unit_type,
                                               bool loadunits, const std::string& specialmatlist,
                                               TDataSet* LoadFrmMatQry, bool withattachments, int pagenumber,
                                               const std::string& SpecialCondition, bool AddSubClasses) {
  Clear();
  FPagecount = 0;
  FClassId = classId;
  std::unique_ptr<TQuery> own;
  TDataSet* rows = LoadFrmMatQry;
  if (rows) {
    // A caller's dataset is narrowed by a filter instead of a new query, and that filter is still
    // set after the load. The item list, journal type, page number and special condition have no
    // effect on this path, and the page count stays 0.
    rows->SetFiltered(false);
    if (classId != 0) {
      rows->SetFilter("Material_Class_ID=" + std::to_string(classId));
      rows->SetFiltered(true);
    }
  } else {
    own = std::make_unique<TQuery>(&FSession->Connection());
    InitMatQry(*FSession, *own, classId, specialmatlist, &fcustomfields, Conditiontype, fromtransactionid, pagenumber,
               SpecialCondition, AddSubClasses);
    if (pagenumber != 0) {
      // Must directly follow the list query on the same connection, because FOUND_ROWS speaks of
      // the last select run there.
      const int64_t found = FSession->Connection().RunSelect("SELECT FOUND_ROWS()", Variant(0)).ToInt64();
      // Rounds up to whole pages: with 50 rows to a page, 101 items would give 3 and 100 items 2.
      FPagecount = static_cast<int>((found + kMatListPageSize - 1) / kMatListPageSize);
    }
    rows = own.get();
  }
  int running = -1;
  bool renumbered = false;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    auto card = std::make_unique<TDC_material>(*FSession);
    // Handing over the positioned rows spares a query for each item row. Components and pictures
    // are not read for a list.
    card->Load(rows->FieldByName("Material_id").AsInteger(), unit_type, loadunits, false, rows, withattachments,
               false, false);
    int& index = card->mat_index;
    if (index == -1) {
      renumbered = true;
    } else {
      // A place not above the previous one moves just past it, which can push the next ones along:
      // 5, 5, 6 becomes 5, 6, 7. Items at -1 take no part and wait for RenumberLoaded.
      if (running >= index) {
        index = running + 1;
        renumbered = true;
      }
      running = index;
      MaxMatIndex = std::max(MaxMatIndex, index);
    }
    FMaterials.push_back(std::move(card));
  }
  RenumberLoaded(renumbered);
}

// Items still without a place take the lowest free places, in list order.
void TDC_material_List::RenumberLoaded(bool renumbered) {
  // With AutoUpdateMatIndex off, moved places exist only in the loaded cards and unplaced items
  // keep -1.
  if (!renumbered || !AutoUpdateMatIndex) return;
  MaxMatIndex = 0;
  for (auto& card : FMaterials) {
    if (card->mat_index == -1) {
      // Count() candidates are enough, since the other cards can occupy at most Count() - 1 of
      // them. Loaded places 3, 4, 5 and -1 put the last item at 0.
      for (int n = 0; n < Count(); ++n) {
        // Searches the live cards, so a place given earlier in this pass already counts as taken.
        const bool taken = std::any_of(FMaterials.begin(), FMaterials.end(),
                                       [n](const auto& m) { return m->mat_index == n; });
        if (!taken) {
          card->mat_index = n;
          break;
        }
      }
    }
    MaxMatIndex = std::max(MaxMatIndex, card->mat_index);
  }
  SaveMatListIndex();
}

void TDC_material_List::LoadMatList(int classId, int unit_type, bool loadunits, const std::string& specialmatlist,
                                    TDataSet* LoadFrmMatQry, bool withattachments, int Pagenumber,
                                    bool AddSubClasses) {
  LoadConditionalMatList(0, 0, classId, unit_type, loadunits, specialmatlist, LoadFrmMatQry, withattachments,
                         Pagenumber, "", AddSubClasses);
}

void TDC_material_List::LoadNewMatList(int classId, int unit_type, bool loadunits, const std::string& specialmatlist,
                                       TDataSet* LoadFrmMatQry, bool withattachments, int fromtransactionid,
                                       int Pagenumber, bool AddSubClasses, const std::string& SpecialCondition) {
  LoadConditionalMatList(1, fromtransactionid, classId, unit_type, loadunits, specialmatlist, LoadFrmMatQry,
                         withattachments, Pagenumber, SpecialCondition, AddSubClasses);
}

void TDC_material_List::LoadModfiedMatList(int classId, int unit_type, bool loadunits,
                                           const std::string& specialmatlist, TDataSet* LoadFrmMatQry,
                                           bool withattachments, int fromtransactionid, int Pagenumber,
                                           bool AddSubClasses, const std::string& SpecialCondition) {
  LoadConditionalMatList(2, fromtransactionid, classId, unit_type, loadunits, specialmatlist, LoadFrmMatQry,
                         withattachments, Pagenumber, SpecialCondition, AddSubClasses);
}

// Deleted items are found by their journal entries of type 3, not by their rows in material. The
// column decides which identifier is returned, tran_uuid or tran_id.
std::vector<std::string> TDC_material_List::DeletedItems(int fromtransactionid, const char* column) {
  TQuery q(&FSession->Connection());
  q.SQL().Add("select * ");
  q.SQL().Add(" from transactions_log  ");
  q.SQL().Add(" where tran_orgin = " + std::to_string(kItemJournalOrigin) + " and tran_type=" + "3" +
              " and trlg_id>" + std::to_string(fromtransactionid));
  q.Open();
  std::vector<std::string> out;
  for (; !q.Eof(); q.Next()) out.push_back(q.FieldByName(column).AsString());
  return out;
}

void TDC_material_List::LoadDeletedMatList(StrArray& Resultlist, int fromtransactionid) {
  Resultlist = DeletedItems(fromtransactionid, "tran_uuid");
}

void TDC_material_List::LoadDeletedMatListIDS(IntArray& Resultlist, int fromtransactionid) {
  Resultlist.clear();
  for (const std::string& id : DeletedItems(fromtransactionid, "tran_id")) Resultlist.push_back(std::stoi(id));
}

void TDC_material_List::LoadMatResturantLimit() {
  for (auto& m : FMaterials) m->LoadMatResturantLimit();
}

boost::json::object TDC_material_List::MaterialsAsJson() const {
  boost::json::object json;
  // An empty list gives an object without the FMaterials key, so a reader must take a missing key
  // as no items.
  if (FMaterials.empty()) return json;
  boost::json::array items;
  for (const auto& m : FMaterials) items.push_back(m->ToJson());
  json["FMaterials"] = std::move(items);
  return json;
}

void TDC_material_List::SaveMatListIndex() {
  // The places of one list are one layout, stored all together or not at all; the load that
  // gave them goes on without them (the next one gives them again).
  RunOptionalPart(FSession->Connection(), [&] {
    // Only items filed directly under the loaded class are stored, so those brought in from
    // subclasses keep their saved place. After a load for class 0 through the list's own query
    // nothing matches, as that query leaves out items of class 0.
    for (auto& m : FMaterials)
      if (m->Material_Class_ID == FClassId) m->SaveMatIndex();
  });
}

}  // namespace quenda
