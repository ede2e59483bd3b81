/*
 * Holds a bill's insurance data and tells the bill when a value that affects its lines changes.
 * Fill_InsuranceInfoRec loads all fields at once by direct assignment, while Setic_ID and
 * SetIns_Percent call the bill's ReloadInsurance after a real change.
 */
#include "bills/model/bill_insurance.h"

#include <boost/json.hpp>

#include <string>

#include "common/text_util.h"
#include "bills/model/bill.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void TInsurance::Clear() {
  Fic_ID = Finscomp_id = Finscomp_accid = 0;
  Finscomp_name.clear();
  Fic_Name.clear();
  FinsCardno.clear();
  FIns_Percent = Finscomp_discount = 0;
}

void TInsurance::Fill_InsuranceInfoRec(int ic_ID, int inscomp_id, int inscomp_accid, const std::string& inscomp_name,
                                       const std::string& ic_Name, const std::string& insCardno, double InsPercent,
                                       double inscomp_discount) {
  if (ic_ID == 0) {
    Clear();
    return;
  }
  std::string company_name = inscomp_name, class_name = ic_Name;
  // One empty name is enough to start the lookup, which replaces the company name. Without
  // StorFunctions the names are stored as given, even when empty.
  if ((company_name.empty() || class_name.empty()) && Fsession->StorFunctions())
    company_name = Fsession->StorFunctions()->GetInsuranceCompNameWithLCalss(inscomp_id, inscomp_accid, ic_ID,
                                                                            company_name, class_name, inscomp_discount);
  Fic_ID = ic_ID;
  Finscomp_id = inscomp_id;
  Finscomp_name = company_name;
  Fic_Name = class_name;
  Finscomp_accid = inscomp_accid;
  FinsCardno = std::string(TrimView(insCardno));
  FIns_Percent = InsPercent;
  Finscomp_discount = inscomp_discount;
}

// The new value is stored before the reload so that the bill reads it. An equal value returns
// early, which avoids a needless reload and would end a loop if the reload set the same class
// again.
void TInsurance::Setic_ID(int v) {
  if (v == Fic_ID) return;
  Fic_ID = v;
  if (FBill) FBill->ReloadInsurance();
}

void TInsurance::SetIns_Percent(double v) {
  if (v == FIns_Percent) return;
  FIns_Percent = v;
  if (FBill) FBill->ReloadInsurance();
}

boost::json::object TInsurance::ToJson() const {
  return {{"ic_ID", Fic_ID},           {"inscomp_id", Finscomp_id},       {"inscomp_name", Finscomp_name},
          {"ic_Name", Fic_Name},       {"inscomp_accid", Finscomp_accid}, {"insCardno", FinsCardno},
          {"Ins_Percent", FIns_Percent}, {"inscomp_discount", Finscomp_discount}};
}

}  // namespace quenda
