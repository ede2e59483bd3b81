// Privilege checks, document-type lists, price visibility and the login of the user record.
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// A document kind whose allowed types fill one list of userTypesPerRecord.
struct TypeKind {
  // Compared with per_type in permission_details, so each number must stay the one under which the
  // rights are stored. The table and column names go unquoted into the SQL text.
  int kind;
  const char* table;
  const char* id_column;
  std::string userTypesPerRecord::*list;
};

constexpr TypeKind kTypeKinds[] = {
    {1, "bill_type", "BType_ID", &userTypesPerRecord::UserBillPer},
    {2, "bond_type", "bn_typeid", &userTypesPerRecord::UserBondPer},
    {4, "or_type", "Ortype_Id", &userTypesPerRecord::UserOrderPer},
    {3, "pos", "id", &userTypesPerRecord::UserPOsPer},
    {5, "paper_notetype", "pnt_id", &userTypesPerRecord::UserPnPer},
};

// Lists the types of one kind the user may use. If type 3 has a permission starting with '1', type
// 4 one starting with '0' and type 5 no row for this user, the result is "3","5" with the quotes.
std::string AllowedTypes(Tconnection& c, const TypeKind& k, int user_id) {
  const std::string table = k.table;
  auto q = c.CreateQuery();
  // Qualified: permission_details has an `id` column of its own.
  q->SQL().Add("SELECT " + table + "." + k.id_column + ",per_type,permission,user_id");
  q->SQL().Add(" FROM   ");
  q->SQL().Add(" " + table + " left outer join permission_details on(" + table + "." + k.id_column + "=per_type_det");
  // Kind and user are tested in the join and not in the where clause: there they would drop the
  // types without a row, which must survive with a null permission to count as allowed.
  q->SQL().Add(" and ( per_type=" + std::to_string(k.kind) + ")");
  q->SQL().Add(" AND (user_id=" + std::to_string(user_id) + " )");
  q->SQL().Add(")");
  q->SQL().Add("where");
  q->SQL().Add("( (substring(permission,1,1)='1')");
  q->SQL().Add("or isnull(permission)");
  q->SQL().Add(" )");
  q->Open();
  std::string list;
  for (q->First(); !q->Eof(); q->Next()) list += "\"" + std::to_string(q->Fields(0).AsLargeInt()) + "\",";
  if (!list.empty()) list.pop_back();
  return list;
}

// Begins with " and", so it can only follow another condition. It holds for io -1 with returns 'N'
// and for io 1 with returns 'Y'; the pair 1 and 'N' fails, and the callers then show 0.
std::string ReturnsCondition(const std::string& io_field, const std::string& returns_field) {
  return " and (((" + io_field + "=" + "-1" + ")" + " and (" + returns_field + "= 'N' ))" + " or ((" + io_field +
         "=" + "1" + ")" + " and (" + returns_field + "= 'Y' )))";
}

// Login refusals of acc_authenticate and of the checks before it: result -> code, term. The
// routine answers -1 for an unknown user or a wrong password, -2 inactive, -3 not a working day,
// -4 outside the working hours, -5 no password set, -6 no such branch; the terms say the same.
struct LoginRefusal {
  int result, code, term;
};
// The routine gives -1 to -6; -10 and -11 come from Authenticate itself, for an empty user name
// and an empty password.
constexpr LoginRefusal kLoginRefusals[] = {{-1, 600, 2909},  {-2, 601, 2926},  {-3, 602, 2927},
                                           {-4, 603, 2928},  {-5, 606, 7888},  {-6, 607, 3977},
                                           {-10, 604, 2907}, {-11, 605, 2908}};

// Throws for a result found in the table and hands back any other one unchanged, so a 0 reaches
// the caller of Authenticate as a plain return value.
int RaiseRefusal(int result) {
  for (const auto& r : kLoginRefusals)
    if (r.result == result) throw EAccountException::CreateTerm(r.term, r.code);
  return result;
}

}  // namespace

// ---- privileges ----------------------------------------------------------------------------

bool TDC_user::Check_privileges(int Privilege, bool withMessage, int AppID) const {
  if (IsAdmin() || UserPermissions.Grants(Privilege, AppID)) return true;
  if (withMessage) ShowPrivilegeDenied(*FParentSession);
  return false;
}

void TDC_user::ShowPrivilegeDenied(Tu_session& ASession) {
  // A failure while showing the message is swallowed, so that a refused check still ends as false
  // and not as an exception.
  try {
    ASession.ErrorMsg(TermText(2924) + "\n\r\n\r" + TermText(2925));
  } catch (...) {
  }
}

bool TDC_user::Check_PrivilegesWithSupervisorCheck(int Privilege, int AppID, bool AChecksupervisor,
                                                   const TInputDialoge& AInputDialoge, int& SuperVisorId) const {
  // Asked without a message, because a supervisor may still grant the privilege; when no
  // supervisor is to be asked, the refusal is returned silently.
  const bool allowed = Check_privileges(Privilege, false, AppID);
  if (allowed || !AChecksupervisor) return allowed;
  while (true) {
    // Without a callback the answer is empty, which ends the loop as a refusal. A wrong password
    // asks again, and SuperVisorId is written only on success.
    const std::string answer = AInputDialoge ? AInputDialoge(TermText(3966) + "\r" + TermText(3967), "", '*') : "";
    if (TrimView(answer).empty()) return false;
    if (CheckSuperVisor(answer, Privilege, AppID)) {
      SuperVisorId = GetUserIdByPwd(answer);
      return true;
    }
  }
}

// The database routine gets the hashed form of the typed text and decides; only a result of 1
// counts as a yes.
bool TDC_user::CheckSuperVisor(const std::string& Pwd, int Privilege, int AppID) const {
  const std::string form = TypedPwdForm(Pwd);
  return FParentSession->Connection()
             .RunSelect("select acc_CheckSuperVisor(" + SqlQuotedStr(form) + "," + std::to_string(Privilege) + "," +
                            std::to_string(AppID) + ")",
                        0)
             .ToInt64() == 1;
}

// A type without a row for this user falls back to 100 zeros and is refused, whereas AllowedTypes
// lists such a type.
bool TDC_user::Check_user_privileges_spec(int perm_type, int perm_type_det, int Privilege) const {
  if (IsAdmin()) return true;
  try {
    const Variant v = FParentSession->Connection().RunSelect(
        "SELECT permission FROM permission_details WHERE per_type=" + std::to_string(perm_type) +
            " AND per_type_det=" + std::to_string(perm_type_det) + " AND user_id=" + std::to_string(UserID),
        std::string(100, '0'));
    const std::string bits = v.ToString();
    // Privileges count from 1: with "101", privilege 3 reads bits[2] and is granted, while 0 and 4
    // lie outside the text and are refused.
    return Privilege >= 1 && bits.size() >= static_cast<size_t>(Privilege) && bits[Privilege - 1] == '1';
  } catch (const std::exception&) {
    return false;
  }
}

void TDC_user::GetUserTypesPermissions() {
  Tconnection& c = FParentSession->Connection();
  for (const auto& k : kTypeKinds) {
    // A company whose database lacks a kind's table has no types of that kind.
    UserTypePer.*k.list = c.CheckTableIfExists(k.table) ? AllowedTypes(c, k, UserID) : std::string();
  }
}

int TDC_user::GetMaxPrivilageId() const {
  return static_cast<int>(
      FParentSession->Connection().RunSelect("SELECT max(privilege_no) FROM `user_privileges` ", 0).ToInt64());
}

// ---- price visibility ----------------------------------------------------------------------

std::string TDC_user::CorrectPricePrivilage(bool addas, bool IgnorPricePrivilage, bool GetNetPrice,
                                            bool excludeMatVat4ttc, bool GetRowTotal, const std::string& U,
                                            const std::string& B, const std::string& T) const {
  const std::string V = excludeMatVat4ttc ? "+if(" + B + ".btype_usettc='Y',-bd_vatval,-0)" : "";
  // Discounts and additions belong to the whole row, so a unit price takes only its share: with
  // Amount 12 and U 6 the row has 2 units, and a MatDiscount of 10 lowers the price by 5. A zero
  // Amount counts as 1 to keep the divisor from being 0.
  const std::string D = GetRowTotal ? "" : "/ (if(" + T + ".Amount=0,1," + T + ".Amount)/ " + U + ")";
  const std::string M = GetRowTotal ? "* (if(" + T + ".Amount=0,1," + T + ".Amount)/ " + U + ")" : "";
  const std::string A = addas ? " as Price" : "";
  // Holders of the privilege are bound by the level test alone; for others the document type must
  // also meet ReturnsCondition.
  const std::string C =
      Check_privileges(kSeeAllPricesPrivilege) ? "" : ReturnsCondition(B + ".BType_iO", B + ".WorkasResturn");
  const std::string L = std::to_string(per_level);
  // Neither the level nor the returns condition enters the SQL here, so the price shows for every
  // user.
  if (IgnorPricePrivilage) {
    if (GetNetPrice) return "(" + T + ".Price +((-MatDiscount+MatAdd-MatDiscount2" + V + ") " + D + " )) " + A;
    return T + ".Price " + M + A;
  }
  if (GetNetPrice)
    return "if( (" + B + ".per_level<=" + L + " ) " + C + ",(" + T + ".Price +((-MatDiscount+MatAdd-MatDiscount2" +
           V + ") " + D + "  )) ,0 )" + A;
  // The factor M stands outside the if: a hidden price is 0 and stays 0 when multiplied into a row
  // total.
  return "if( (" + B + ".per_level<=" + L + " ) " + C + "," + T + ".Price,0 )" + M + A;
}

std::string TBC_user::CorrectCostPricePrivilage(bool addas, bool IgnorPricePrivilage, bool CheckCostPricePrivilage,
                                                const std::string& io_field, const std::string& returns_field,
                                                const std::string& perlevel_field, const std::string& cost_field,
                                                bool AddMatVat4ttc, const std::string& amount_field,
                                                const std::string& utequal_field, bool AddVatVal) const {
  // AddVatVal wins over AddMatVat4ttc, so the tax is added once at most. It is spread over the
  // units: bd_vatval 30 with amount 12 and unit factor 6 adds 15.
  std::string K = cost_field;
  if (AddVatVal)
    K += "+bd_vatval / (" + amount_field + " / " + utequal_field + " )";
  else if (AddMatVat4ttc)
    K += "+if(btype_usettc='Y',bd_vatval / (" + amount_field + " / " + utequal_field + " ),0)";
  const std::string A = addas ? " as costprice" : "";
  if (IgnorPricePrivilage) return K + A;
  // Switching CheckCostPricePrivilage off drops only the returns condition; the level test below
  // still applies.
  const std::string C = CheckCostPricePrivilage && !Check_privileges(kSeeAllPricesPrivilege)
                            ? ReturnsCondition(io_field, returns_field)
                            : "";
  return "if( (" + perlevel_field + "<=" + std::to_string(per_level) + " ) " + C + "," + K + ",0 )" + A;
}

// ---- login ---------------------------------------------------------------------------------

int TBC_user::Authenticate(const std::string& UserName, const std::string& UserPassword,
                           const std::string& ComputerName, int& BranchId, int LangId, bool UsePasswordToLogin,
                           bool HaveBransh, bool IsLocalConnection) {
  if (TrimView(UserName).empty() && !UsePasswordToLogin) return RaiseRefusal(-10);
  // Must come before the hashing, since the digest of an empty text is not empty and would pass as
  // a password.
  if (TrimView(UserPassword).empty()) return RaiseRefusal(-11);
  // What a person types is always hashed: a digest read out of the database is no password.
  const std::string form = TypedPwdForm(UserPassword);
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  // A BranchId of -1 means no branch was chosen and is sent as null. The texts go through
  // SqlQuotedStr because they come from the login form.
  const std::string call = "call acc_authenticate(" + SqlQuotedStr(UserName) + "," + SqlQuotedStr(form) + "," +
                           std::to_string(LangId) + "," + flag(HaveBransh) + "," +
                           (BranchId == -1 ? std::string("null") : std::to_string(BranchId)) + "," +
                           flag(UsePasswordToLogin) + "," + SqlQuotedStr(ComputerName) + "," +
                           flag(IsLocalConnection) + ",@res,@permited_branches);";
  TClientDataSet answer;
  // Variables with @ live in one database connection, so the select has to run on the same
  // connection as the call.
  FParentSession->Connection().execute_query(
      std::vector<std::string>{call, "select @res as result,@GV_Branch_br_id as br_id"}, answer);
  const int result = answer.FieldByName("result").AsInteger();
  // BranchId is replaced only after a successful login; a refusal leaves the caller's value as it
  // was.
  if (result > 0) {
    BranchId = answer.FieldByName("br_id").AsInteger();
    return result;
  }
  return RaiseRefusal(result);
}

}  // namespace quenda
