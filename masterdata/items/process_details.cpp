#include "masterdata/items/process_details.h"

#include "common/datetime.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/item_writers.h"

namespace quenda {

void TDc_process_details::AddItem(int AMaterial_Id, int AMaterial_Unit_ID, int Aprd_type, double AMaterial_Ammount) {
  if (AMaterial_Id <= 0 || AMaterial_Unit_ID <= 0 || AMaterial_Ammount <= 0) return;
  items_.push_back({AMaterial_Id, AMaterial_Unit_ID, Aprd_type, AMaterial_Ammount});
}

void TDc_process_details::Assgin(const TDc_process_details& Source) {
  items_.clear();
  for (const TDc_process_detail& d : Source.items_)
    AddItem(d.Material_Id, d.Material_Unit_ID, d.prd_type, d.Material_Ammount);
}

void TDc_process_details::Load(int AProcessId) {
  items_.clear();
  TQuery q(&Fsession->Connection());
  for (const char* line : {"SELECT *", "FROM", "  process_details", "where"}) q.SQL().Add(line);
  q.SQL().Add("Process_ID=" + std::to_string(AProcessId));
  q.SQL().Add("order by Process_Details_ID");
  q.Open();
  for (; !q.Eof(); q.Next())
    AddItem(q.FieldByName("Material_Id").AsInteger(), q.FieldByName("Material_Unit_ID").AsInteger(),
            q.FieldByName("prd_type").AsInteger(), q.FieldByName("Material_Ammount").AsFloat());
}

void TDc_process_details::Save(int AProcessId) {
  Fsession->Connection().RunCommand("delete from process_details where Process_ID=" + std::to_string(AProcessId) +
                                    ";");
  for (const TDc_process_detail& d : items_) {
    if (d.Material_Id == AProcessId || d.Material_Ammount == 0) continue;
    TProcessDetail row;
    row.Process_ID = AProcessId;
    row.Material_Id = d.Material_Id;
    row.Material_Ammount = d.Material_Ammount;
    row.Material_Unit_ID = d.Material_Unit_ID;
    row.U_ID = Fsession->user().UserID;
    row.Create_Date = Now();
    row.Is_Process = false;
    row.prd_type = d.prd_type;
    insert_process_details(*Fsession, row);
  }
}

}  // namespace quenda
