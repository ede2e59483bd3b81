// Name lookups that answer further columns or follow rules of their own.
#include "agent/common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
// Opens the statement and answers the query when it has a row, else null.
std::unique_ptr<TQuery> FirstRow(Tconnection& c, SqlLines lines) {
  auto q = c.CreateQuery();
  q->SQL() = std::move(lines);
  q->Open();
  if (q->IsEmpty()) return nullptr;
  return q;
}
}  // namespace

std::string TDc_StorFunctions::GetMatCode(int id) const {
  if (id == 0) return "";
  return Connection().RunSelect("select Material_code from material where Material_id=" + std::to_string(id), 0).ToString();
}

std::string TDc_StorFunctions::GetUtName(int id) const {
  return Connection().RunSelect("select Ut_name from units where Ut_Id=" + std::to_string(id), 1).ToString();
}

std::string TDc_StorFunctions::GetCostCenterName(int Cc_Id) const {
  auto q = FirstRow(Connection(), {"SELECT " + LangField("acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name") +
                                       "  FROM acc_costcenter WHERE CC_ID = " + std::to_string(Cc_Id),
                                   " and per_level <= " + std::to_string(UserLevel())});
  return q ? q->FieldByName("CC_NAME").AsString() : "";
}

std::string TDc_StorFunctions::GetDelName(int Id, int& del_Acc_ID, std::string& Del_Pers) const {
  del_Acc_ID = 0;
  Del_Pers.clear();
  if (Id == 0) return "";
  auto q = FirstRow(Connection(), {"SELECT " + LangField("del_Name", "del_EName", "del_Name") +
                                       ",del_Acc_ID,Del_Pers  FROM delegate WHERE del_ID = " + std::to_string(Id),
                                   " and per_level <= " + std::to_string(UserLevel())});
  if (!q) return "";
  del_Acc_ID = q->FieldByName("del_Acc_ID").AsInteger();
  Del_Pers = q->FieldByName("Del_Pers").AsString();
  return q->FieldByName("del_Name").AsString();
}

std::string TDc_StorFunctions::GetDelName(int Id) const {
  int acc = 0;
  std::string pers;
  return GetDelName(Id, acc, pers);
}

int TDc_StorFunctions::GetDelByUserId(int UserId) const {
  return static_cast<int>(Connection()
                              .RunSelect("select del_ID from delegate where Del_UserId=" +
                                             std::to_string(UserId == 0 ? -1 : UserId),
                                         0)
                              .ToInt64());
}

std::string TDc_StorFunctions::GetBankName(int Id, int& bank_accid) const {
  bank_accid = 0;
  auto q = FirstRow(Connection(), {"SELECT " + LangField("bank_name", "bank_ename", "bank_name") +
                                   ",bank_accid  FROM banks WHERE bank_id = " + std::to_string(Id)});
  if (!q) return "";
  bank_accid = q->FieldByName("bank_accid").AsInteger();
  return q->FieldByName("bank_name").AsString();
}

std::string TDc_StorFunctions::GetStoragename(int Strid, std::string& storkepeer) const {
  storkepeer.clear();
  if (Strid == 0) return "";
  auto q = FirstRow(Connection(), {"select " + LangField("Storage_Name", "Storage_EName", "Storage_Name"),
                                   ",Storage_Keeper", "from storage", "where Storage_ID=" + std::to_string(Strid)});
  if (!q) return "";
  storkepeer = q->FieldByName("Storage_Keeper").AsString();
  return q->FieldByName("Storage_Name").AsString();
}

int TDc_StorFunctions::GetAddressId(const std::string& Value, int AFatherId) const {
  if (Value.empty()) return 0;
  std::string sql = "select ca_id from client_address where ca_name=" + SqlQuotedStr(stock_detail::Trim(Value)) + " ";
  if (AFatherId != 0) sql += " and ca_fatherid=" + std::to_string(AFatherId);
  return static_cast<int>(Connection().RunSelect(sql, 0).ToInt64());
}

std::string TDc_StorFunctions::getoperationkindname(int opk, bool CheckShowOPtion) const {
  if (!Options().Res_AskFastFoodKind && CheckShowOPtion) return "";
  switch (opk) {
    case 1: return Term(3039);
    case 2: return Term(2138);
    case 3: return Term(2134);
    default: return Term(3038);
  }
}

}  // namespace quenda

namespace quenda {

TDc_StorFunctions::ClientInfo TDc_StorFunctions::GetClientName(int ClientId, int Client_AccID) const {
  ClientInfo r;
  r.CLientManipulateCap = Term(134);
  if (ClientId == 0) return r;
  auto q = Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s = SqlLines{"  SELECT  ", LangField("Client_Name", "Client_EName", "Client_Name"), "    ,client.Client_F_Name, ",
               "    client.Client_Acc_Id, ", "    client.pr_type "};
  if (Client_AccID != 0) s.Add(",client_accs.client_acc_type ");
  for (const char* line : {",Client.Client_DisAcc_Acc", ",client_accid", "  FROM ", "    client ",
                           "inner join client_accs on (client_accs.client_id=client.client_id)", "  WHERE ",
                           "    (client.Client_ID = :PCID) "})
    s.Add(line);
  s.Add(" and Client.per_level <= " + std::to_string(UserLevel()));
  if (Client_AccID != 0) s.Add("And Client_accid= " + std::to_string(Client_AccID));
  q->ParamByName("PCID").SetAsInteger(ClientId);
  q->Open();
  if (q->IsEmpty()) return r;
  r.ClientName = q->FieldByName("Client_Name").AsString();
  r.ClientAccID = q->FieldByName("Client_Acc_Id").AsInteger();
  r.ClientDisAcc_Acc = q->FieldByName("Client_DisAcc_Acc").AsInteger();
  r.PrType = q->FieldByName("pr_type").AsInteger();
  r.SpecialPriceId =
      Connection().RunSelect("select cps_id from clientspecialpr where cps_clientid=" + std::to_string(ClientId), "").ToString();
  if (Client_AccID != 0) {
    r.CLientManipulateId = Client_AccID;
    r.CLientManipulateCap = Term(1715) + " " + q->FieldByName("client_acc_type").AsString() + " :";
  } else {
    r.CLientManipulateId = q->FieldByName("client_accid").AsInteger();
  }
  return r;
}

}  // namespace quenda
