#include "helpers/company/company.h"

#include <algorithm>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "helpers/company/company_columns_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

DC_company::DC_company(Tconnection& MConnection, Tu_session& Session)
    : FConnection(&MConnection), FParentSession(&Session) {}

TBC_company::TBC_company(Tu_session& Session) : DC_company(Session.MConnection(), Session) {}

void DC_company::Clear() { *this = DC_company(*FConnection, *FParentSession); }

bool DC_company::SetcompanyInfo(int CompID) {
  auto q = FConnection->CreateQuery();
  q->SQL().Add("select * from company where Comp_Id=" + std::to_string(CompID));
  q->Open();
  if (q->IsEmpty()) return false;
  Clear();
  ReadCompanyRow(*this, *q);
  return true;
}

bool DC_company::SaveData() {
  const std::vector<std::string> present = CompanyTableColumns(*FConnection);
  if (Comp_Id == 0) {
    if (HasColumn(present, "comp_sort_num"))
      comp_sort_num = FConnection->RunSelect("select max(comp_sort_num) from company", Variant(int64_t{0})).ToInt64() + 1;
    const auto [names, values] = CompanyInsertLists(*this, present);
    Comp_Id = static_cast<int>(FConnection->ExecuteInsert("insert into company (" + names + ") values (" + values + ")"));
    return Comp_Id > 0;
  }
  // A company whose database changes is no longer the year either side of a link named; the
  // row and its links change together.
  TTransactionScope tx(*FConnection);
  const std::string stored =
      FConnection->RunSelect("select Comp_DataBase from company where Comp_Id=" + std::to_string(Comp_Id),
                             Variant(std::string()))
          .ToString();
  FConnection->execute_script("update company set " + CompanyAssignments(*this, present) +
                              " where Comp_Id=" + std::to_string(Comp_Id));
  if (!stored.empty() && !SameText(stored, Comp_DataBase)) DropYearLinks(stored);
  tx.Commit();
  return true;
}

bool DC_company::CheckAlreadyExistCompany() {
  std::string sql = "select Comp_Id from company where Comp_Name=" + SqlQuotedStr(TrimView(Comp_Name));
  if (Comp_Id != 0) sql += " and Comp_Id<>" + std::to_string(Comp_Id);
  return FConnection->RunSelect(sql + " limit 1", Variant(int64_t{0})).ToInt64() != 0;
}

void DC_company::ClearActivityLog() { FConnection->RunCommand("Truncate table  activety;"); }

std::string DC_company::GetOption(const std::string& FieldKey, const std::string& DefaultValue) {
  return TDC_Options::GetOption_Account(FieldKey, DefaultValue, FParentSession->Connection(), "a_options");
}

void RegisterCompanySessionPart() {
  RegisterSessionPart<TBC_company>();
  Tu_session::SetCompanyRowReader(
      {[](TBC_company& c, int id) { return c.SetcompanyInfo(id); },
       [](const TBC_company& c) { return c.Comp_DataBase; }, [](const TBC_company& c) { return c.comp_RepDb; }});
}

}  // namespace quenda
