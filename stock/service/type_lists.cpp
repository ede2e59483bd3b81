// Bill-type lists and tags, reference bills, custom reports, and the purchase and sale
// conditions on bill types.
#include <stdexcept>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/arrays.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
using stock_detail::AddTo;
using stock_detail::Trim;
void Reopen(TQuery& q, SqlLines lines) {
  q.close();
  q.SQL() = std::move(lines);
  q.Open();
}
}  // namespace

std::string TDc_StorFunctions::GetBilltypesTags(int BType_iO, bool WorkasResturn, bool, bool BType_Has_Store,
                                                bool BType_Has_Bond) const {
  if (BType_iO != 1 && BType_iO != -1) return "";
  const bool in = BType_iO == 1;
  if (WorkasResturn) return Term(in ? 9476 : 9477);
  std::string r;
  if (BType_Has_Bond) r = Term(in ? 9474 : 9475);
  if (BType_Has_Store) r += (r.empty() ? "" : ",") + Term(in ? 3900 : 4951);
  return r;
}

void TDc_StorFunctions::GetSubBillList(TQuery& Tq, int BillId, const std::string& ATbBill,
                                       const std::string& ATBBillRef) const {
  Reopen(Tq, SqlLines{" SELECT  ", "   Bill_ID   ", "   ,bill_tid   ",
                      LangField("BType_Name", "BType_EName", "BType_Name", true), " FROM ", "   " + ATbBill,
                      "   INNER JOIN bill_type ON (Bill_Type_ID = bill_type.BType_ID) ",
                      "   INNER JOIN " + ATBBillRef + " ON (billref_subbillid = Bill_ID) ",
                      "where billref_orginbillid=" + std::to_string(BillId), "order by Bill_ID"});
}

void TDc_StorFunctions::GetCustomReport(TQuery& Tq, int Repid) const {
  Reopen(Tq, SqlLines{"select auto_params,rep_repid ", LangField("rep_name", "rep_ename", "rep_name", true), ",rep_id",
                      "From cust_reports", "where rep_id=" + std::to_string(Repid)});
}

void TDc_StorFunctions::GetSalesBill(TQuery& Qry) const {
  SqlLines lines{"select BType_ID from bill_type", " where (BType_ID<>-1) "};
  AddSellBillTypesConditions(&lines, true, true);
  Reopen(Qry, std::move(lines));
}

std::string TDc_StorFunctions::AddBuyBillTypesConditions(SqlLines* sql, bool CheckHaveBond, bool AddAnd) const {
  // The incoming bill types that exchanges create are not purchases.
  const std::string X = IdListText(Connection()
                                       .RunSelect("SELECT group_concat(BType_inbillid) FROM `bill_type` where "
                                                  "BType_inbillid!=0 and  BType_exchange='Y' ",
                                                  "0")
                                       .ToString("0"),
                                   "0");
  std::string r;
  AddMsgLine(std::string(AddAnd ? "and" : "") + " ( ((BType_iO=-1) and (WorkasResturn='Y'))", r);
  AddMsgLine(" or ((BType_iO=1) and (WorkasResturn='N')) ) ", r);
  AddMsgLine("and  !(BType_ID in(" + X + ") ) ", r);
  if (CheckHaveBond) AddMsgLine("and (BType_Has_Bond=1) ", r);
  return AddTo(sql, r);
}

std::string TDc_StorFunctions::AddSellBillTypesConditions(SqlLines* sql, bool CheckHaveBond, bool AddAnd) const {
  std::string r;
  AddMsgLine(std::string(AddAnd ? "and" : "") + " ( ((BType_iO=1) and (WorkasResturn='Y'))", r);
  AddMsgLine(" or ((BType_iO=-1) and (WorkasResturn='N')) ) ", r);
  AddMsgLine("and  (BType_exchange='N') ", r);
  if (CheckHaveBond) AddMsgLine("and (BType_Has_Bond=1) ", r);
  return AddTo(sql, r);
}

}  // namespace quenda

#include "helpers/branch/branch.h"
#include "session/base/session.h"

namespace quenda {

namespace {
// Column names from program code, checked so that no other text can reach the statement.
std::string Columns(const StrArray& names) {
  for (const std::string& n : names)
    if (n.empty() || n.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.") !=
                         std::string::npos)
      throw std::invalid_argument("not a column name: " + n);
  return StrArrayJoin(names, ",", false);
}
}  // namespace

void TDc_StorFunctions::GetBilltypesList(TQuery& Qry, const IntArray& SpecialIds, const StrArray& SpecialOrderBy,
                                         bool GetRefBillType, int BType_iO, const std::string& WorkasResturn,
                                         bool OutBillOutRetrun, bool AjustbondsBill, bool InBillInRetrun,
                                         const StrArray& AddtionalFields) const {
  SqlLines lines{"Select BType_ID , " + LangField("BType_Name", "BType_EName", "BType_Name") + " "};
  if (!AddtionalFields.empty()) lines.Add("," + Columns(AddtionalFields));
  lines.Add(" From bill_type where BType_Id<>-1 ");
  Functions().AddBranshBill(&lines, "btype_id", true, GetRefBillType);
  if (!SpecialIds.empty()) lines.Add(" and BType_ID in (" + IntArrayJoin(SpecialIds, ",") + ")");
  if (BType_iO != -2) lines.Add(" and BType_iO =" + std::to_string(BType_iO));
  if (!WorkasResturn.empty()) lines.Add(" and WorkasResturn =" + SqlQuotedStr(WorkasResturn, true));
  if (OutBillOutRetrun)
    lines.Add(" and (((BType_iO = -1) and (WorkasResturn='N') ) or ((BType_iO = 1) and (WorkasResturn='Y') ) )");
  if (InBillInRetrun)
    lines.Add(" and (((BType_iO = 1) and (WorkasResturn='N') ) or ((BType_iO = -1) and (WorkasResturn='Y') ) )");
  if (AjustbondsBill) lines.Add(" and BType_Has_Bond =1");
  lines.Add(SpecialOrderBy.empty() ? "order by BType_order" : "order by " + Columns(SpecialOrderBy));
  Reopen(Qry, std::move(lines));
}

void TDc_StorFunctions::GetOrdertypesList(TQuery& Qry, const IntArray& SpecialIds, int Ortype_IO) const {
  SqlLines lines{"Select Ortype_Id , " + LangField("Ortype_Name", "Ortype_EName", "Ortype_Name") +
                 " From or_type where Ortype_Id>-1"};
  Functions().AddBranshOrder(&lines, true);
  if (!SpecialIds.empty()) lines.Add(" and Ortype_Id in (" + IntArrayJoin(SpecialIds, ",") + ")");
  if (Ortype_IO != -2) lines.Add(" and Ortype_IO = " + std::to_string(Ortype_IO));
  Reopen(Qry, std::move(lines));
}

void TDc_StorFunctions::GetPaymentTypes(TQuery& Qry, bool AGetCashPT, bool aGetPointsPaytype) const {
  SqlLines lines{"SELECT ", "paytype.*,!isnull(pt_pic) as haspic,Cur_Id", "FROM", "  paytype",
                 "  left outer join acc_account on Acc_Id=pt_accid", "where pt_isactive=" + SqlQuotedStr("Y")};
  if (!AGetCashPT) lines.Add("and pt_type!=" + std::string("0"));
  if (!aGetPointsPaytype && Options().ClientPointpaytype > 0)
    lines.Add("and pt_id!=" + std::to_string(Options().ClientPointpaytype));
  Functions().AddGeneralPayTypeCondtions(&lines, true);
  lines.Add("order by pt_id");
  Reopen(Qry, std::move(lines));
}

void TDc_StorFunctions::GetAssetsList(TQuery& Qry, const IntArray& SpecialIds) const {
  SqlLines lines{"Select Ass_Id , " + LangField("Ass_Name", "Ass_Name2", "Ass_Name") +
                     " From assets where (Ass_Id!=-1) ",
                 "and per_level<= " + std::to_string(UserLevel()) + " "};
  if (TBC_branch* b = ParentSession().Branch()) b->addbranchConditionToSql("ass_brid", &lines, "", "and");
  if (!SpecialIds.empty()) lines.Add(" and Ass_Id in (" + IntArrayJoin(SpecialIds, ",") + ")");
  Reopen(Qry, std::move(lines));
}

}  // namespace quenda
