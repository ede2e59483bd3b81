// Item classes, stores, units and code generation.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/arrays.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "session/base/session.h"
#include "stock/service/session_cache.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
// A function-local static, created on first use and shared by all sessions. Entries are kept apart
// by the session's cache id together with the store id.
SessionKeyedCache<std::string>& StorSonsCache() {
  static SessionKeyedCache<std::string> cache;
  return cache;
}

// A class with every class below it; group classes (type 1) also list their member classes.
std::string ClassTree(const TDc_StorFunctions& s, int id) {
  // The callback turns an id list into the select for the classes below it. The list is placed
  // directly after "in", so it has to arrive with its parentheses. The union drops an id that is
  // both a son and a member within one step.
  return IntArrayJoin(s.Functions().ExpandTree({id},
                                               [](const std::string& in) {
                                                 return "select Material_Class_ID from Material_Class where "
                                                        "Material_Class_Father in " +
                                                        in +
                                                        " union select class_Id from class_sons inner join "
                                                        "Material_Class on Material_Class_ID=class_FId where "
                                                        "material_classtype=1 and class_FId in " +
                                                        in + " order by 1";
                                               }),
                      ",");
}

std::string StoreTree(const TDc_StorFunctions& s, int id) {
  return s.Functions().GetBranch(id, "Storage", "Storage_ID", "Storage_father_ID");
}

int ToIntValue(const Variant& v) { return static_cast<int>(v.ToInt64()); }
}  // namespace

// Store 0 is answered as "0" without touching the cache. For other ids the branch is read when the
// cache asks for it, through the session's own functions object if there is one and through a
// temporary one otherwise.
std::string TDc_StorFunctions::GetCashStorSons(Tu_session& session, int AStor_id) {
  if (AStor_id == 0) return "0";
  return *StorSonsCache().Get(session.SessionCachId(), AStor_id, [&] {
    if (TDc_StorFunctions* own = session.StorFunctions()) return std::make_shared<std::string>(StoreTree(*own, AStor_id));
    return std::make_shared<std::string>(StoreTree(TDc_StorFunctions(session), AStor_id));
  });
}

// Call this after the Storage tree changes, or GetCashStorSons may go on answering with the old
// branch.
void TDc_StorFunctions::ClearCashStorSons() { StorSonsCache().Clear(); }

// Branches are joined in the order given and are not merged, so a store listed together with its
// father appears twice, which does no harm inside an SQL IN. An empty list gives an empty string,
// which must not be put between the parentheses of an IN. This reads the branches directly,
// without the cache.
std::string TDc_StorFunctions::GetSubStorForStorlist(const IntArray& StorList) const {
  std::string r;
  for (int id : StorList) r += (r.empty() ? "" : ",") + StoreTree(*this, id);
  return r;
}

// Same joining as for stores: repeated classes stay repeated, and an empty list gives an empty
// string. The other two overloads end here.
std::string TDc_StorFunctions::GetSubClassForClasslist(const IntArray& classList) const {
  std::string r;
  for (int id : classList) r += (r.empty() ? "" : ",") + ClassTree(*this, id);
  return r;
}

std::string TDc_StorFunctions::GetSubClassForClasslist(const std::string& classList) const {
  IntArray ids;
  CommaTextToIntArray(classList, ids);
  return GetSubClassForClasslist(ids);
}

std::string TDc_StorFunctions::GetSubClassForClasslist(int classID) const {
  return GetSubClassForClasslist(IntArray{classID});
}

std::string TDc_StorFunctions::GetProMAterialClass(const std::string& ClassId, bool WithArc) const {
  // ClassId is a parenthesised id list; it is rebuilt from its integers before it reaches SQL.
  std::string inner = ClassId;
  // "(3,5)" loses its parentheses, becomes the integers 3 and 5, and is joined again as "3,5" for
  // the IN clause.
  std::erase(inner, '(');
  std::erase(inner, ')');
  IntArray ids;
  CommaTextToIntArray(inner, ids);
  std::string r = WithArc ? "( " : "";
  auto q = Connection().CreateQuery();
  q->SQL() = SqlLines{"SELECT ", "  Material_id", "FROM", "  material_class_relations", "WHERE",
                      "  (class_id IN (" + IntArrayJoin(ids, ",") + ") )"};
  q->Open();
  bool first = true;
  for (; !q->Eof(); q->Next(), first = false) r += (first ? "" : " , ") + std::to_string(q->Fields(0).AsInteger());
  // With no matching item the list holds -1, so an IN built from it stays valid SQL. Items 7 and 9
  // with WithArc give "( 7 , 9 )", and no items give "( -1 )".
  if (first) r += "-1";
  if (WithArc) r += " )";
  return r;
}

// Class 0 gives an empty string, while any other id gives a parenthesised list, even when the
// class tree has no items. Callers have to test for the empty string before building an IN.
std::string TDc_StorFunctions::GetClassItemsList(int ClassId) const {
  if (ClassId == 0) return "";
  return GetProMAterialClass("(" + ClassTree(*this, ClassId) + ")", true);
}

int TDc_StorFunctions::GetMatClassID(int MId) const {
  return ToIntValue(Connection().RunSelect("select Material_Class_ID from material where Material_id=" + std::to_string(MId), 0));
}

// Reads the relation table, where an item can belong to several classes, whereas GetMatClassID
// reads the one class stored on the item itself.
std::string TDc_StorFunctions::GetMatClasslist(int MId) const {
  return Connection()
      .RunSelect("select group_concat(class_id order by class_index) from material_class_relations where Material_id=" +
                     std::to_string(MId),
                 0)
      .ToString();
}

int TDc_StorFunctions::GetClassDefStor(int ClassId) const {
  return ToIntValue(Connection().RunSelect(
      "select Material_Class_DefStor from material_class where Material_Class_ID=" + std::to_string(ClassId), 0));
}

int TDc_StorFunctions::GetClassColor(int classid) const {
  constexpr int kNoColor = 536870911;
  if (classid == 0) return kNoColor;
  const int c = ToIntValue(Connection().RunSelect(
      "select Material_Class_color from material_class where Material_Class_ID=" + std::to_string(classid), kNoColor));
  // A stored 0 counts as no colour, so callers have one value to test for whether the class is 0,
  // the row is absent or the colour was not set.
  return c == 0 ? kNoColor : c;
}

// The aggregates have no GROUP BY, so the query gives exactly one row even when no bill matches,
// and the fields are read without an end test. Passing the returned maxbillid as the next
// aAfterBillId limits the following call to newer bills.
std::string TDc_StorFunctions::GetStockItemsList(int aStorId, int aAfterBillId, const std::string& aClassList,
                                                 bool aJustSellClasses) const {
  auto q = Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select group_concat(distinct(process_material_id)) as itemlist,max(bill.bill_id) as id ");
  s.Add("from bill inner join bill_detail on bill.bill_id=bill_detail.bill_id");
  s.Add("inner join material on material.Material_id=bill_detail.process_material_id");
  s.Add("inner join material_class on material_class.Material_Class_ID=material.Material_Class_ID");
  s.Add("where bill.bill_id>" + std::to_string(aAfterBillId));
  if (!aClassList.empty())
    s.Add("and  (material_class.Material_Class_ID in (" + GetSubClassForClasslist(aClassList) + ")) ");
  if (aJustSellClasses) s.Add("and (Material_Class_SellT='Y') ");
  // A line counts when the store, or one below it, is on either side of the movement. The outer
  // parentheses hold the OR together; without them it would bypass the bill id and class
  // conditions.
  if (aStorId != 0) {
    const std::string S = "(" + GetCashStorSons(ParentSession(), aStorId) + ")";
    s.Add("and ((bill_detail.Store_From_ID in " + S + ")");
    s.Add("or (bill_detail.Store_To_ID in " + S + "))");
  }
  q->Open();
  boost::json::object o;
  o["maxbillid"] = q->FieldByName("id").AsInteger();
  o["itemlist"] = q->FieldByName("itemlist").AsString();
  return boost::json::serialize(o);
}

std::string TDc_StorFunctions::GeneratMAtCode(int Pid) const {
  return Connection().RunSelect("select Acc_GeneratMatCode(" + std::to_string(Pid) + ")", "").ToString();
}

// Proposes the next free code under class Pid, with 0 and -1 both meaning the top level. It looks
// for a starting candidate from the existing brothers or from the father, then raises it until no
// class uses it. Nothing is stored or reserved, so the caller must save the code before asking for
// another.
std::string TDc_StorFunctions::GeneratClassCode(int Pid) const {
  if (Pid == 0) Pid = -1;
  const std::string P = std::to_string(Pid);
  std::string candidate;
  auto q = Connection().CreateQuery();
  if (Pid == -1) {
    // Sorting by length before text makes the text codes compare as numbers: of "9" and "10" the
    // longer "10" comes first. The candidate is that existing code itself, and the loop at the end
    // moves it on to 11.
    q->SQL() = SqlLines{"select max(Material_Class_Code) a,", "       max(CHAR_LENGTH(Material_Class_Code)) as Mcode",
                        "from material_class", "where", "Material_Class_Father=0",
                        " And material_class.Material_Class_Code<>''", "group by Material_Class_Code",
                        "order by Mcode desc,a desc"};
    q->Open();
    if (!q->IsEmpty()) candidate = q->FieldByName("a").AsString();
  } else {
    // The part of the highest son code that follows the father's code, that is, the son's own
    // digits.
    const std::string child = "RIGHT(y.Maxcode,(y.ChildLength - y.fatherlen))";
    // Looks at the sons with the shortest code length and adds one to the own digits of the
    // highest, padding with zeros to keep the width. For father 12 and highest son 1208, "08" plus
    // 1 is 9, one zero is added, and the result is 1209.
    q->SQL() = SqlLines{
        "select",
        " concat(left(y.Maxcode,y.fatherlen), repeat('0',if(CHAR_LENGTH(" + child + ")>CHAR_LENGTH(" + child + "+1)",
        "  ,CHAR_LENGTH(" + child + ")-CHAR_LENGTH(" + child + "+1),0))",
        " ,cast(" + child + "+1 as char))",
        " as Mcode",
        " from",
        "(SELECT",
        "  min(CHAR_LENGTH(Material_Class_Code)) as ChildLength,",
        "  max(cast(material_class.Material_Class_Code as signed)) Maxcode,",
        "  (select CHAR_LENGTH(Material_Class_Code) from material_class where Material_Class_ID=" + P + ") as fatherlen",
        "FROM",
        "  material_class",
        "where",
        "  material_class.Material_Class_Father=" + P,
        " And material_class.Material_Class_Code<>''",
        "group by (CHAR_LENGTH(Material_Class_Code))",
        "order by ChildLength",
        "limit 1",
        ") as y"};
    q->Open();
    if (!q->IsEmpty()) candidate = q->FieldByName("Mcode").AsString();
    // No son has a code yet, so the first one is derived from the father's code.
    if (candidate.find_first_not_of(' ') == std::string::npos) {
      candidate.clear();
      // The number of digits in the son count sets the width, so that all present sons fit. Twelve
      // sons need two digits, and father 12 gives 12*100+1 = 1201; with three sons it would be
      // 12*10+1 = 121.
      const std::string n =
          Connection().RunSelect("select count(*) from material_class where Material_Class_Father=" + P, 2).ToString();
      q->close();
      q->SQL() = SqlLines{"select (Material_Class_Code*1" + std::string(n.size(), '0') + ")+1 as Mcode",
                          "from material_class", "where Material_Class_ID=" + P,
                          " And material_class.Material_Class_Code<>''"};
      q->Open();
      if (!q->IsEmpty()) candidate = q->FieldByName("Mcode").AsString();
    }
  }
  // The check covers the whole table and not just this father, because a code reached by counting
  // up may already belong to another branch.
  while (!candidate.empty() &&
         !Connection()
              .RunSelect("select Material_Class_Code from material_class where Material_Class_Code=" +
                             SqlQuotedStr(candidate),
                         "")
              .ToString()
              .empty())
    candidate = std::to_string(Variant(candidate).ToInt64(0) + 1);
  // An empty candidate means there was nothing to build on: no coded class at the top level, or a
  // father without a code.
  return candidate.empty() ? "1" : candidate;
}

// The fallback is 1, so a quantity multiplied or divided by it keeps its value when the unit is
// not found.
double TDc_StorFunctions::GetUtEqual(int Utid) const {
  return Connection().RunSelect("select Ut_Equal from units where Ut_Id=" + std::to_string(Utid), 1).ToFloat(1);
}

// Units are sorted by UT_order, so the first row is the item's leading unit. Ids of 0 or below
// answer 0 without a query.
int TDc_StorFunctions::GetMatUnitId(int MId) const {
  if (MId <= 0) return 0;
  return ToIntValue(Connection().RunSelect(
      "Select Ut_Id FROM units where units.Ut_Mat_ID=" + std::to_string(MId) + " order by UT_order", 0));
}

// The series are built by the accounts helper, which works on any tree given its column and table
// names. A session without that helper gets an empty string.
std::string TDc_StorFunctions::GetClassSerieslist(const IntArray& ClassList) const {
  const TBc_AccFunctions* acc = ParentSession().AccFunctions();
  return acc ? acc->GetSeriesList(ClassList, "Material_Class_ID", "Material_Class_Father", "Material_Class") : "";
}

std::string TDc_StorFunctions::GetClassSerieslist(const std::string& ClassList) const {
  IntArray ids;
  CommaTextToIntArray(ClassList, ids);
  return GetClassSerieslist(ids);
}

int TDc_StorFunctions::GetSpecificLevelOFMatClassSon(int ID, int wanted_level, int& OrginaccLevel) const {
  return static_cast<int>(Functions().GetSpecificLevelOFSon("Material_Class_ID", "Material_Class_Father",
                                                            "material_class", ID, wanted_level, OrginaccLevel));
}

}  // namespace quenda
