#include "bills/model/bill_origins.h"

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
IntArray ColumnOf(Tu_session& s, const std::string& sql) {
  TClientDataSet data;
  s.Connection().execute_query(sql, data);
  IntArray ids;
  for (data.First(); !data.Eof(); data.Next()) ids.push_back(static_cast<int32_t>(data.Fields(0).AsLargeInt()));
  return ids;
}
}  // namespace

std::string TDC_BillOriginList::GetReferencesTbName(bool AUsePosReference) const {
  if (FUsePos_bill) return "pos_bill_references";
  if (AUsePosReference && Fsession->StorFunctions()) return Fsession->StorFunctions()->GetPOsReferenceDettblName(true);
  return "bill_references";
}

void TDC_BillOriginList::Fillbill_origins(int bill_id, bool AUserPosRefrence) {
  BillOriginList = ColumnOf(*Fsession, "select billref_orginbillid from " + GetReferencesTbName(AUserPosRefrence) +
                                           " where billref_subbillid=" + std::to_string(bill_id));
  BillOldOriginList = BillOriginList;
}

void TDC_BillOriginList::Fillbill_Subs(int bill_id) {
  BillSubList = ColumnOf(*Fsession, "select billref_subbillid from bill_references where billref_orginbillid=" +
                                        std::to_string(bill_id));
}

void TDC_BillOriginList::Add(int Value) {
  if (Value != 0) IntArrayAdd(Value, BillOriginList, true);
}

int TDC_BillOriginList::GetBillorigin(int Index) const {
  return Index >= 0 && Index < Count() ? BillOriginList[static_cast<size_t>(Index)] : 0;
}

std::string TDC_BillOriginList::GetBillOriginAsString(bool WithQuoted) const {
  std::string out;
  for (int32_t id : BillOriginList) {
    if (!out.empty()) out += ",";
    out += WithQuoted ? "\"" + std::to_string(id) + "\"" : std::to_string(id);
  }
  return out;
}

}  // namespace quenda
