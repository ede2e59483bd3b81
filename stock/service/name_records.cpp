// Name lookups that answer further columns or follow rules of their own.
#include <stdexcept>

#include "common/sql_text.h"
#include "helpers/functions/functions.h"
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

namespace quenda {

std::string TDc_StorFunctions::GetAssetLocationName(int Id, int& loation_brid) const {
  loation_brid = 0;
  auto q = FirstRow(Connection(),
                    {"SELECT loation_Name,loation_brid  FROM assets_location WHERE ID = " + std::to_string(Id)});
  if (!q) return "";
  loation_brid = q->FieldByName("loation_brid").AsInteger();
  return q->FieldByName("loation_Name").AsString();
}

std::string TDc_StorFunctions::GetInsuranceCompName(int inscomp_id, int& inscomp_accid) const {
  inscomp_accid = 0;
  auto q = FirstRow(Connection(), {"SELECT " + LangField("inscomp_name", "inscomp_ename", "inscomp_name") +
                                       ",inscomp_accid  FROM insurance_comp",
                                   " WHERE ", "  inscomp_id = " + std::to_string(inscomp_id),
                                   " and per_level <= " + std::to_string(UserLevel())});
  if (!q) return "";
  inscomp_accid = q->FieldByName("inscomp_accid").AsInteger();
  return q->FieldByName("inscomp_name").AsString();
}

std::string TDc_StorFunctions::GetInsuranceCompNameWithLCalss(int& inscomp_id, int& inscomp_accid, int& ic_ID,
                                                              std::string& insur_compName,
                                                              std::string& Insur_classname,
                                                              double& inscomp_discount) const {
  SqlLines sql{"SELECT " + LangField("inscomp_name", "inscomp_ename", "inscomp_name") + "," +
                   LangField("ic_Name", "ic_eName", "ic_Name") + ",ic_ID,inscomp_discount" +
                   ",inscomp_accid,inscomp_id  FROM insurance_comp",
               "inner join insurance_class on (insurance_class.ic_inscomp_id=insurance_comp.inscomp_id)",
               " WHERE inscomp_id!=0"};
  if (inscomp_id != 0) sql.Add(" AND inscomp_id = " + std::to_string(inscomp_id));
  if (ic_ID != 0) sql.Add("AND ic_ID=" + std::to_string(ic_ID));
  sql.Add(" and per_level <= " + std::to_string(UserLevel()));
  auto q = FirstRow(Connection(), std::move(sql));
  if (!q) return "";
  insur_compName = q->FieldByName("inscomp_name").AsString();
  Insur_classname = q->FieldByName("ic_Name").AsString();
  inscomp_id = q->FieldByName("inscomp_id").AsInteger();
  inscomp_accid = q->FieldByName("inscomp_accid").AsInteger();
  ic_ID = q->FieldByName("ic_ID").AsInteger();
  inscomp_discount = q->FieldByName("inscomp_discount").AsFloat();
  return insur_compName + " " + Insur_classname;
}

double TDc_StorFunctions::GetMatInsurance(int ID, int ic_ID, int MatClassId, const std::string& aFIelds) const {
  if (aFIelds.empty() ||
      aFIelds.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
    throw std::invalid_argument("not a column name: " + aFIelds);
  auto read = [&](int id, int type) {
    return FirstRow(Connection(), {"SELECT", "  " + aFIelds, "FROM", "  `insurance_class_det`", "where",
                                   "  (`insurance_class_det`.`mat_id` = " + std::to_string(id) + ") and",
                                   type == 1 ? "  (`insurance_class_det`.`mat_type` = 1)"
                                             : "  (`insurance_class_det`.`mat_type` = 2)",
                                   "and ic_ID=" + std::to_string(ic_ID)});
  };
  if (auto q = read(ID, 1)) return q->Fields(0).AsFloat();
  if (auto q = read(MatClassId != 0 ? MatClassId : GetMatClassID(ID), 2)) return q->Fields(0).AsFloat();
  return 0;
}

TDc_StorFunctions::PayTypeInfo TDc_StorFunctions::GetPayTypeInfo(int Ptid) const {
  PayTypeInfo r;
  SqlLines sql{"select * from paytype  where pt_id=" + std::to_string(Ptid)};
  Functions().AddGeneralPayTypeCondtions(&sql, true);
  auto q = FirstRow(Connection(), std::move(sql));
  if (!q) return r;
  r.ptaccid = q->FieldByName("pt_accid").AsInteger();
  r.pt_chargeacc = q->FieldByName("pt_chargeaccid").AsInteger();
  r.pt_type = q->FieldByName("pt_type").AsInteger();
  r.pt_chargePer = q->FieldByName("pt_chargeper").AsFloat();
  r.pt_chargelimit = q->FieldByName("pt_chargelimit").AsFloat();
  r.name = q->FieldByName("pt_name").AsString();
  return r;
}

std::string TDc_StorFunctions::GetCalcUtName(int id) const {
  auto q = FirstRow(Connection(), {"SELECT CalcUt_Name  FROM calcut WHERE CalcUt_id = " + std::to_string(id)});
  return q ? q->Fields(0).AsString() : "";
}

std::string TDc_StorFunctions::GetClientMail(int id) const {
  if (id == 0) return "";
  auto q = FirstRow(Connection(), {"select Client_email  from client where Client_ID=" + std::to_string(id) + " "});
  return q ? q->Fields(0).AsString() : "";
}

std::string TDc_StorFunctions::GetHotelResClientRoom(int id) const {
  return Connection()
      .RunSelect("SELECT concat(client_name,'-',room_code) as code  ,resdet_id  FROM  hot_resdet  INNER JOIN hot_client ON "
                 "hot_client.hot_client_id  = hot_resdet.resdet_clientid  INNER JOIN hot_room ON hot_room.room_id = "
                 "hot_resdet.resdet_room_id  where resdet_id=" +
                     std::to_string(id),
                 "")
      .ToString();
}

}  // namespace quenda
