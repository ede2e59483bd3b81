// Names and properties of accounts, cost centres, currencies, clients and representatives.
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda {
namespace {

// The column goes in as it is and the id as a decimal integer, so Where("Acc_Id", 5) gives " where
// Acc_Id=5". The leading space lets it follow a table name directly, and a further condition after
// it must start with "and".
std::string Where(const std::string& column, int id) { return " where " + column + "=" + std::to_string(id); }

// A two-language name: the Arabic column in Arabic, else the Latin one unless it is empty.
std::string LangName(const SessionFilters& f, const std::string& arabic, const std::string& latin) {
  // The server makes the choice between the two names row by row. For a cost centre outside Arabic
  // the text is if(CC_eName='',CC_Name,CC_eName).
  return f.LanguageId == 0 ? arabic : "if(" + latin + "=''," + arabic + "," + latin + ")";
}

// One reader shared by all the objects of the class, not one for each. It is null until
// SetSearchIdNameReader is called, and GetSearchIdName checks for that.
TDc_AccFunctions::TSearchIdNameReader search_id_name_reader = nullptr;

}  // namespace

// Used by the text look-ups here. A single value comes back, so the statement should select one
// column.
std::string TDc_AccFunctions::NameOf(const std::string& sql) const { return Connection()->RunSelect(sql).ToString(); }

// The value is read as 64 bits and narrowed, so it must fit an int. A missing row gives 0, as
// GetDelCC does for an unknown representative, so callers cannot tell it from a stored 0.
int TDc_AccFunctions::IntOf(const std::string& sql) const {
  return static_cast<int>(Connection()->RunSelect(sql).ToInt64());
}

// Id 0 stands for no account and returns an empty name without a query. Unlike LangName, the Latin
// column is used even when it is empty. The row must also meet the branch condition on acc_brid.
std::string TDc_AccFunctions::GetAccName(int id, bool JustaccName) const {
  if (id == 0) return "";
  const std::string name = Filters().LanguageId == 0 ? "Acc_Name" : "Acc_ename";
  // With code 1301 and name Banks the full form is "1301 - Banks", and the short form is "Banks".
  const std::string expr = JustaccName ? name : "concat(Acc_Code,' - '," + name + ")";
  return NameOf("select " + expr + " from acc_account" + Where("Acc_Id", id) + " " +
                CardBranchCondition("acc_account.acc_brid"));
}

std::string TDc_AccFunctions::Getccname(int id) const {
  return NameOf("select " + LangName(Filters(), "CC_Name", "CC_eName") + " from acc_costcenter" + Where("CC_Id", id));
}

// The currency name has a single column here, so the session language does not change it.
std::string TDc_AccFunctions::GetCurrencyName(int id) const {
  if (id == 0) return "";
  return NameOf("select Cur_Name from currency" + Where("Cur_id", id));
}

std::string TDc_AccFunctions::GetCurrencyCode(int id) const {
  return NameOf("select Cur_Code from currency" + Where("Cur_id", id));
}

std::string TDc_AccFunctions::GetClientName(int id) const {
  return NameOf("select " + LangName(Filters(), "Client_Name", "Client_EName") + " from client" +
                Where("Client_ID", id));
}

std::string TDc_AccFunctions::GetClientGroup(int id) const {
  return NameOf("select Group_Name from cust_group" + Where("ID", id));
}

std::string TDc_AccFunctions::GetDelName(int id) const {
  return NameOf("select " + LangName(Filters(), "del_Name", "del_EName") + " from delegate" + Where("Del_ID", id));
}

void TDc_AccFunctions::SetSearchIdNameReader(TSearchIdNameReader reader) { search_id_name_reader = reader; }

// The reader needs a live session as its first argument, so without a reader or a bound session
// the name is empty.
std::string TDc_AccFunctions::GetSearchIdName(int AId, int ASearchId) const {
  Tu_session* session = BoundSession();
  if (!search_id_name_reader || !session) return "";
  return search_id_name_reader(*session, AId, ASearchId);
}

int TDc_AccFunctions::GetClientAccid(int Client_id) const {
  return IntOf("select Client_Acc_ID from client" + Where("Client_ID", Client_id));
}

// Acc_Id 0 means any account of the client. The order with limit 1 picks the lowest Client_accId,
// so repeated calls agree when several rows match.
int TDc_AccFunctions::GetClientManipulateId(int Clientid, int Acc_Id) const {
  std::string sql = "select Client_accId from client_accs" + Where("client_id", Clientid);
  if (Acc_Id != 0) sql += " and acc_id=" + std::to_string(Acc_Id);
  return IntOf(sql + " order by Client_accId limit 1");
}

// The accounts come from client_accs, which can hold several per client, and not from the single
// Client_Acc_ID that GetClientAccid reads. The outer exists turns the answer into 0 or 1.
bool TDc_AccFunctions::IsClientinMonyMove(int Client_id) const {
  return IntOf("select exists(select 1 from acc_moneymoves where MM_Acc_Id in (select acc_id from client_accs" +
               Where("client_id", Client_id) + "))") != 0;
}

int TDc_AccFunctions::GetDelIdAccId(int Del_id) const {
  return IntOf("select del_Acc_ID from delegate" + Where("Del_ID", Del_id));
}

double TDc_AccFunctions::GetDelPercent(int Del_id) const {
  return Connection()->RunSelect("select Del_Pers from delegate" + Where("Del_ID", Del_id)).ToFloat();
}

// The item row is tried first and the class row only when it gives nothing. A caller must look at
// found, because a returned 0 may also be a stored percentage.
double TDc_AccFunctions::GetDelMatPer(int MatId, int DelId, int MatClassId, bool& found) const {
  // Item rows carry MatType 1 and class rows 2, as in the client discounts.
  for (const auto& [type, id] : {std::pair{1, MatId}, std::pair{2, MatClassId}}) {
    // Item and class ids share the MatId column, so MatType has to be part of the condition.
    // Without it a class row with MatId 10 would be taken for item 10.
    Variant per = Connection()->RunSelect("select perVal from delegateper where delId=" + std::to_string(DelId) +
                                          " and MatType=" + std::to_string(type) + " and MatId=" + std::to_string(id) +
                                          " limit 1");
    // A null value counts as no row, so the search goes on to the class.
    if (!per.IsNull()) {
      found = true;
      return per.ToFloat();
    }
  }
  found = false;
  return 0;
}

int TDc_AccFunctions::GetDelCC(int Del_id) const { return IntOf("select del_ccid from delegate" + Where("Del_ID", Del_id)); }

// The walk starts from Del_id and applies the query below to the ids it has reached, then joins
// the result with commas and no parentheses.
std::string TDc_AccFunctions::GetSupDelsList(int Del_id) const {
  return IntArrayJoin(ExpandTree({Del_id},
                                 [](const std::string& in) {
                                   // One step down the tree. The flag is tested on the supervisor
                                   // and not on the representatives found, so someone listed as
                                   // Sup_Id without the 'Y' flag brings in nobody.
                                   return "select supervisor_dels.Del_Id from supervisor_dels inner join delegate on "
                                          "(delegate.Del_ID=supervisor_dels.Sup_Id) where supervisor_dels.Sup_Id in " +
                                          in + " and delegate.Del_IsSupervisor='Y'";
                                 }),
                      ",");
}

// Adds to the list without clearing it, so entries the caller put there stay.
// CheckClientCurrencyValidation relies on this.
void TDc_AccFunctions::GetAccCurList(int id, IntArray& list) const {
  for (int32_t cur : ParseIdList(NameOf("select acc_curlist from acc_account" + Where("Acc_Id", id))))
    IntArrayAdd(cur, list, true);
}

int TDc_AccFunctions::GetAccBranch(int accid) const {
  return IntOf("select acc_brid from acc_account" + Where("Acc_Id", accid));
}

bool TDc_AccFunctions::CheckIFAccForClient(int accid) const {
  return IntOf("select exists(select 1 from client_accs" + Where("acc_id", accid) + ")") != 0;
}

// An account that belongs to no client accepts every currency. A client's account accepts its own
// currency and those in acc_curlist: with currency 1 and a list of 2 and 3, currency 2 passes and
// 4 does not.
bool TDc_AccFunctions::CheckClientCurrencyValidation(int accid, int CurId) const {
  if (!CheckIFAccForClient(accid)) return true;
  // The account's own currency goes in first, since acc_curlist need not name it.
  IntArray list{IntOf("select cur_id from acc_account" + Where("Acc_Id", accid))};
  GetAccCurList(accid, list);
  return IntArrayContains(CurId, list);
}

double TDc_AccFunctions::GetAccVatPer(int accid) const {
  return Connection()->RunSelect("select acc_vatper from acc_account" + Where("Acc_Id", accid)).ToFloat();
}

bool TDc_AccFunctions::GetCurrencyIsBasic(int CurId) const {
  return NameOf("select IsBasic from currency" + Where("Cur_id", CurId)) == "Y";
}

// Leaves Qry open on the currency's row. Cur_Equal is not read from the table: it is the rate from
// GetCurEqual for CurDate, written into the statement as a constant under that field name.
void TDc_AccFunctions::GetCurrencyInfo(TQuery& Qry, int CurId, TDateTime CurDate) const {
  const double rate = GetCurEqual(CurId, CurDate);
  Qry.close();
  Qry.SQL().Clear();
  Qry.SQL().Add("select Cur_Name,Cur_Code," + SqlFloatStr(rate) + " as Cur_Equal,Cur_id,IsBasic from currency" +
                Where("Cur_id", CurId));
  Qry.Open();
}

std::string TDc_AccFunctions::FinalAccName(const char* code) const {
  const std::string name = Filters().LanguageId == 0 ? "Acc_Name" : "Acc_ename";
  // The code is compared as quoted text. As a number, 00 would lose its leading zero and also
  // match an account coded 0.
  return NameOf("select " + name + " from acc_account where Acc_Code=" + SqlQuotedStr(code) + " limit 1");
}

std::string TDc_AccFunctions::BalanceSheetName() const { return FinalAccName("00"); }
std::string TDc_AccFunctions::WingAndLostName() const { return FinalAccName("01"); }
std::string TDc_AccFunctions::MotagaraName() const { return FinalAccName("02"); }
std::string TDc_AccFunctions::EmployeementName() const { return FinalAccName("03"); }

}  // namespace quenda
