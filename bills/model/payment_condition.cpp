#include "bills/model/payment_condition.h"

#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"

namespace quenda {

void TDC_PaymentCondition::Clear() {
  pc_type = 0;
  pc_count = 0;
  pc_datetype = 0;
  pc_daycount.clear();
  pc_disper.clear();
  pc_disval.clear();
  MaturityDate = TDateTime();
  pc_AllowPaperNote = true;
  Pc_PaperNoteDayslimit = 0;
}

void TDC_PaymentCondition::Assgin(const TDC_PaymentCondition& FrmPc) {
  pc_type = FrmPc.pc_type;
  pc_count = FrmPc.pc_count;
  pc_datetype = FrmPc.pc_datetype;
  pc_daycount = FrmPc.pc_daycount;
  pc_disper = FrmPc.pc_disper;
  pc_disval = FrmPc.pc_disval;
  MaturityDate = FrmPc.MaturityDate;
}

void TDC_PaymentCondition::SetPaymentConditionVal(int Fld_pc_type, int Fld_pc_count, int Fld_pc_datetype,
                                                  const std::string& Fld_pc_daycount, const std::string& Fld_pc_disper,
                                                  const std::string& Fld_pc_disval, bool Fld_pc_AllowPaperNote,
                                                  int Fld_Pc_PaperNoteDayslimit) {
  if (Fld_pc_count != 0 && Fld_pc_type != 1) {
    pc_type = Fld_pc_type;
    pc_count = Fld_pc_count;
    pc_datetype = Fld_pc_datetype;
    pc_daycount = Fld_pc_daycount;
    pc_disper = Fld_pc_disper;
    pc_disval = Fld_pc_disval;
  } else {
    Clear();
    pc_type = Fld_pc_type;
  }
  pc_AllowPaperNote = Fld_pc_AllowPaperNote;
  Pc_PaperNoteDayslimit = Fld_Pc_PaperNoteDayslimit;
}

void TDC_PaymentCondition::LoadPaymentCondition(int Origin, int OriginId) {
  Clear();
  auto q = FSession->Connection().CreateQuery();
  SqlLines& sql = q->SQL();
  for (const char* line : {"select pc_MaturityDate", ",pc_type", ",pc_count", ",pc_datetype", ",pc_disdayscount",
                           ",pc_disper", ",pc_disval", "from payment_conditions"})
    sql.Add(line);
  sql.Add("where pc_Orgin=" + std::to_string(Origin));
  sql.Add(" and pc_Orginid=" + std::to_string(OriginId));
  q->Open();
  if (q->IsEmpty()) return;
  MaturityDate = q->FieldByName("pc_MaturityDate").AsDateTime();
  pc_type = q->FieldByName("pc_type").AsInteger();
  pc_count = q->FieldByName("pc_count").AsInteger();
  pc_datetype = q->FieldByName("pc_datetype").AsInteger();
  pc_daycount = q->FieldByName("pc_disdayscount").AsString();
  pc_disper = q->FieldByName("pc_disper").AsString();
  pc_disval = q->FieldByName("pc_disval").AsString();
}

void TDC_PaymentCondition::ResortPaymentCondition(Tu_session& Asession) {
  auto q = Asession.Connection().CreateQuery();
  q->SQL().Add("select pc_id from payment_conditions where pc_Orgin=3 order by pc_id");
  q->Open();
  std::vector<std::string> updates;
  for (int n = 1; !q->Eof(); q->Next(), ++n)
    updates.push_back("update payment_conditions set pc_Orginid=" + std::to_string(n) +
                      " where pc_id=" + std::to_string(q->FieldByName("pc_id").AsLargeInt()) + ";");
  if (!updates.empty()) Asession.Connection().RunCommand(updates);
}

}  // namespace quenda
