/*
 * Builds and runs the SQL for point-of-sale task rows, store codes and account domains, and looks
 * up default task colours in a fixed table. The functions keep no state between calls. Store codes
 * are written from the top down, because a store's code begins with its father's.
 */
#include "maintenance/upgrade/company_steps/app_writers.h"

#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"

namespace quenda {

int SavePosTaskMenuRow(Tconnection& Connection, int Mode, int Id, int TaskId, int PosId, const std::string& Shortcut,
                       const std::string& TaskGroup, int Color) {
  // Mode 1 inserts even when an Id is given, and Id 0 inserts whatever the Mode.
  const bool update = Mode != 1 && Id != 0;
  std::string sql = update ? "update pos_taskmenu set " : "insert pos_taskmenu set id=null,";
  sql += " taskid=" + std::to_string(TaskId) + " ,posid=" + std::to_string(PosId) +
         " ,task_shortcut=" + SqlQuotedStr(Shortcut) + " ,taskgroup=" + SqlQuotedStr(TaskGroup);
  if (Color != 0) sql += " ,task_color=" + std::to_string(Color);
  if (update) sql += " where  id=" + std::to_string(Id);
  // The commit travels in the same script, so it also ends a transaction the caller had open on
  // this connection.
  sql += " ;commit";
  const int64_t new_id = Connection.ExecuteInsert(sql);
  return update ? Id : static_cast<int>(new_id);
}

int PosTaskDefaultColor(int TaskNo) {
  struct Band {
    int from, to, color;
  };
  // Both ends of a band are included and no two bands overlap, so their order does not matter:
  // task 7 falls in 6 to 8 and gets 16776960.
  static constexpr Band kBands[] = {
      {1, 3, 7303167},    {10, 10, 7303167},  {28, 28, 7303167},  {49, 49, 7303167},  {60, 60, 7303167},
      {4, 4, 32768},      {26, 27, 32768},    {5, 5, 16777215},   {18, 18, 16777215}, {6, 8, 16776960},
      {11, 11, 16776960}, {13, 13, 16776960}, {19, 19, 16776960}, {47, 47, 16776960}, {53, 59, 16776960},
      {9, 9, 5876991},    {14, 15, 5876991},  {24, 24, 5876991},  {51, 51, 5876991},  {12, 12, 16673125},
      {22, 23, 16673125}, {39, 39, 16673125}, {16, 17, 65535},    {25, 25, 65535},    {29, 32, 65535},
      {42, 44, 65535},    {20, 21, 255},      {36, 36, 255},      {33, 35, 15442108}, {37, 38, 15442108}};
  for (const Band& b : kBands)
    if (TaskNo >= b.from && TaskNo <= b.to) return b.color;
  // SavePosTaskMenuRow takes 0 as its Color too, and then leaves the column out of the statement.
  return 0;
}

namespace {

void CodeChildren(Tconnection& c, int parent, const std::string& parent_code) {
  TClientDataSet stores;
  c.execute_query("select Storage_ID,Storage_father_ID from storage where Storage_father_ID=" + std::to_string(parent),
                  stores);
  // The ids are copied out first, so the updates and the recursion below do not run while the
  // dataset is being walked.
  std::vector<int> ids;
  for (stores.First(); !stores.Eof(); stores.Next()) ids.push_back(stores.FieldByName("Storage_ID").AsInteger());
  int number = 0;
  for (int id : ids) {
    ++number;
    // Below ten a zero is put in front: under a father coded 01 the third store gets 0103, and its
    // own first child 010301.
    const std::string code = parent_code + (number < 10 ? "0" : "") + std::to_string(number);
    c.RunCommand("update storage set storage_code=" + SqlQuotedStr(code) + " where Storage_ID=" + std::to_string(id));
    // A store that is its own father gets a code but is not entered again, which would recurse
    // without end.
    if (id != parent) CodeChildren(c, id, code);
  }
}

}  // namespace

void RebuildStorageCodes(Tconnection& Connection, int ParentId) {
  std::string code;
  // ParentId 0 starts from an empty code, so the stores with father 0 get 01, 02 and so on.
  if (ParentId != 0)
    code = Connection.RunSelect("select storage_code from storage where Storage_ID=" + std::to_string(ParentId), "")
               .AsString();
  CodeChildren(Connection, ParentId, code);
}

void RebuildAccountDomain(Tconnection& Connection, bool AFlag) {
  Connection.RunCommand("call acc_ReBuildAccDomain(0)");
  Connection.RunCommand(std::string("call acc_init_cnsts;CALL acc_checkacctree(") + (AFlag ? "1" : "0") + ");");
}

}  // namespace quenda
