// Re-coding of class trees, sons counters and default units.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// The table and column names travel as quoted string arguments to the stored procedure
// acc_ChangeSonsCount, so one method serves any tree table that has a father column and a counter
// column. An ID of 0 returns without a call: 0 is the father value of a top-level class, so there
// is no row whose counter could change.
void TDc_StorFunctions::Change_SonsCount(int ID, const std::string& TbName, const std::string& IdFieldName,
                                         const std::string& FatherFieldName, const std::string& SonCountFieldName,
                                         bool Inc) const {
  if (ID == 0) return;
  Connection().RunCommand("call acc_ChangeSonsCount( " + std::to_string(ID) + "," + SqlQuotedStr(TbName) + "," +
                          SqlQuotedStr(IdFieldName) + "," + SqlQuotedStr(FatherFieldName) + "," +
                          SqlQuotedStr(SonCountFieldName) + "," + (Inc ? "1" : "0") + ");");
}

namespace {
// Reads the first column of the whole result into memory. The callers below then update the same
// tables while looping over the returned array, not over an open query.
IntArray ReadIds(Tconnection& c, SqlLines lines) {
  auto q = c.CreateQuery();
  q->SQL() = std::move(lines);
  q->Open();
  IntArray ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
  return ids;
}

void ReEncodeItems(const TDc_StorFunctions& s, int cls) {
  const std::string c = std::to_string(cls);
  // The ids must be read before the codes are blanked, because the old Material_code gives the
  // order in which the new codes are handed out.
  const IntArray items =
      ReadIds(s.Connection(), {"select Material_id from material where Material_Class_ID=" + c, "order by Material_code"});
  s.Connection().RunCommand("update material set Material_code=''  where Material_Class_ID=" + c + "  ");
  // Each new code is stored before the next one is requested, so the generator finds the items
  // already numbered in the table.
  for (int item : items)
    s.Connection().RunCommand("update material set Material_code=" + SqlQuotedStr(s.GeneratMAtCode(cls)) +
                              " where Material_id=" + std::to_string(item));
}

void SetClassCode(const TDc_StorFunctions& s, int cls, const std::string& code) {
  s.Connection().RunCommand("update material_class set Material_Class_Code=" + SqlQuotedStr(code) +
                            " where Material_Class_ID=" + std::to_string(cls));
}
}  // namespace

// Renumbers the items of a class, then its direct sons, and calls itself for each son, so a father
// has its final code before codes are built on it.
void TDc_StorFunctions::ReEncodeMatClasses(int CurClass_Id) const {
  if (CurClass_Id == -1) return;
  if (!HasPrivilege(666)) {
    TDC_user::ShowPrivilegeDenied(ParentSession());
    return;
  }
  const std::string c = std::to_string(CurClass_Id);
  // Used after the loop: a class with items or sons leaves there, and its own code stays as it is.
  const bool had_items =
      Connection().RunSelect("select count(*) from material where Material_Class_ID=" + c, 0).ToInt64() > 0;
  ReEncodeItems(*this, CurClass_Id);
  // Sons are listed by their old code first, which keeps their relative order after the next
  // statement empties those codes.
  const IntArray subs = ReadIds(Connection(), {"SELECT ", "  material_class.Material_Class_ID,",
                                               "  material_class.Material_Class_Father", "FROM", "  material_class",
                                               "  where", "  Material_Class_Father = " + c, "order by Material_Class_Code"});
  // GeneratClassCode skips empty codes, so numbering restarts under the father. With father 12 and
  // three sons the first gets 121 and the second 122.
  Connection().RunCommand("update material_class set Material_Class_Code='' where Material_Class_Father =" + c + " ");
  for (int sub : subs) {
    SetClassCode(*this, sub, GeneratClassCode(CurClass_Id));
    ReEncodeItems(*this, sub);
    ReEncodeMatClasses(sub == 0 ? -1 : sub);
  }
  if (had_items || !subs.empty()) return;
  // A default made of 47 nines tells a fallback result apart from a stored code. Any other result
  // ends the method and leaves the class code alone.
  const std::string none(47, '9');
  if (Connection()
          .RunSelect("select Material_Class_Code from material_class where Material_Class_ID=" + c, none)
          .ToString(none) != none)
    return;
  int father = static_cast<int>(
      Connection().RunSelect("select Material_Class_Father from material_class where Material_Class_ID=" + c, "-1").ToInt64(-1));
  SetClassCode(*this, CurClass_Id, GeneratClassCode(father == 0 ? -1 : father));
}

// Counts sale bill lines per unit, not quantities, and takes the first id of a list sorted by that
// count. If unit 8 has nine lines and unit 7 has five, the list is "8,7" and 8 wins. The losing
// units drop their sale default: 3 becomes 2 and 1 becomes 0. Items without such lines are not in
// the temporary table, so the join leaves their units unchanged.
void TDc_StorFunctions::UpdateUnitsDefaultsBySellings() const {
  // Only a TEMPORARY drop leaves a caller's transaction open. The most sold unit keeps a
  // purchase default it has (2 becomes 3): moving the sale default must not leave the item
  // without a purchase unit.
  Connection().RunCommand(SqlLines{
      "drop temporary table IF EXISTS Matbal_TEMP;",
      "CREATE Temporary TABLE  IF NOT EXISTS Matbal_TEMP  ENGINE = MEMORY  AS (",
      "select cast((SUBSTRING_INDEX(GROUP_CONCAT(unit_id order by x desc) ,',',1)) as DECIMAL) as utid",
      ",",
      "cast((SUBSTRING_INDEX(GROUP_CONCAT(ut_mat_id order by x desc) ,',',1))as DECIMAL)  as matid",
      "from (",
      "select unit_id,ut_mat_id,count(*) as x",
      "from units",
      "inner join bill_detail on unit_id=ut_id",
      "inner join bill on bill.bill_id=bill_detail.bill_id",
      "inner join bill_type on bill_type_id=btype_id",
      "where BType_iO=-1",
      "and WorkasResturn='N'",
      "group by unit_id",
      ") as y",
      "group by ut_mat_id",
      ");",
      "update units",
      "inner join Matbal_TEMP on ut_mat_id=Matbal_TEMP.matid",
      "set units.ut_def=if(Matbal_TEMP.utid=units.ut_id,if(units.ut_def in (3,2),3,1),if(units.ut_def in (3,2),2,0));",
      "drop temporary table IF EXISTS Matbal_TEMP;"});
}

}  // namespace quenda
