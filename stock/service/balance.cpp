// Stock balance readers: the balance row of an item, corrected for excluded bills and dates.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
// The movements of the excluded bills or after the date: leaving lines negative.
double ExcludedQuantity(const TDc_StorFunctions& s, int mat_id, int stored_id, const TDc_StorFunctions::StockKey& key,
                        const IntArray& except, TDateTime update) {
  const TBC_Options& o = s.Options();
  // Storage is joined on either side of a line, so a transfer yields two rows, one per store,
  // which cancel out unless a store condition keeps just one.
  SqlLines sql{"select ifnull(round(sum(case Storage.Storage_ID",
               "  when Bill_detail.Store_From_ID then -(Bill_detail.Amount+Bill_detail.Mat_Gift)",
               "  when Bill_detail.Store_TO_ID then (Bill_detail.Amount+Bill_detail.Mat_Gift) end),3),0)",
               "from Storage, Bill_detail",
               "  inner join Bill on (Bill_detail.Bill_ID = Bill.Bill_ID)",
               "  inner join bill_type on (bill_type.BType_ID = Bill.Bill_Type_ID)",
               "where ((Storage.Storage_ID=Bill_detail.Store_From_ID) or (Storage.Storage_ID=Bill_detail.Store_TO_ID))",
               " and ( false "};
  // The group opens with false so that each part can start with "or"; with neither part it matches
  // no line and the sum is 0. A line that meets both parts still counts once.
  if (!except.empty()) sql.Add("or ( bill.bill_id in (" + IntArrayJoin(except, ",") + "))");
  if (update.Value() > 0) sql.Add("or (Movement_Date > " + SqlDateStr(update) + ")");
  sql.Add(" ) ");
  sql.Add("and  process_material_id=" + std::to_string(mat_id));
  const std::string sn = stock_detail::Trim(key.mat_sn);
  if (o.SepeateCostBySn && !sn.empty()) sql.Add("and Bill_detail.m_sn=" + SqlQuotedStr(sn));
  // A line without a cost centre of its own (0) takes its bill's.
  if (o.SepeatecostByCC && key.mat_cc != 0)
    sql.Add("and if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.mat_cc));
  if (o.SepeatecostByBr && key.brid != 0) sql.Add("and bill.bill_brid=" + std::to_string(key.brid));
  // -1 stands for every store; another id is widened to the list GetCashStorSons returns.
  if (stored_id != -1)
    sql.Add("AND  Storage.Storage_ID in (" + TDc_StorFunctions::GetCashStorSons(s.ParentSession(), stored_id) + ")");
  s.addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
  s.AddMatSpecificationConditionSql(sql, key.mat_colorid, key.mat_sizeid, key.mat_sourceid, key.mat_percentid,
                                    "bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid");
  return s.Connection().RunSelect(sql.Text(), 0).ToFloat(0);
}
}  // namespace

// Sums the stored balance rows that match the key, then takes ExcludedQuantity off the amount. The
// correction reaches mat_amount alone: mat_statstic stays as the rows give it.
void TDc_StorFunctions::Get_mat_balance(int mat_id, int stored_id, double& mat_amount, double& mat_statstic,
                                        const StockKey& key, const IntArray& ExceptBillList, TDateTime update) const {
  const TBC_Options& o = Options();
  SqlLines sql{"SELECT SUM(mat_amount+mat_posamount) AS mat_amount,SUM(mat_totalprice) AS mat_totalprice,"
               "SUM(mat_statstic) AS mat_statstic ",
               "FROM mat_balancing  ", "WHERE  mat_id=" + std::to_string(mat_id)};
  if (stored_id != -1) sql.Add("AND  storage_id in (" + GetCashStorSons(ParentSession(), stored_id) + ")");
  StrArray sections = key.mat_sec;
  // Brings the copied list to exactly six entries: missing sections become empty strings and extra
  // ones are dropped.
  sections.resize(6);
  sql.Add(addmatbalancecond(sections));
  const IntArray& user_stores = Functions().Filters().UserStores;
  if (!user_stores.empty()) sql.Add(" and mat_balancing.storage_id in (" + IntArrayJoin(user_stores, ",") + ")");
  if (o.SepeatecostBySpecifications)
    AddMatSpecificationConditionSql(sql, key.mat_colorid, key.mat_sizeid, key.mat_sourceid, key.mat_percentid,
                                    "mat_colorid", "mat_sizeid", "mat_Sourceid", "mat_percentid");
  const std::string sn = stock_detail::Trim(key.mat_sn);
  // An empty or blank serial adds no condition, so the balance then covers every serial; a cost
  // centre or branch of 0 works the same way below.
  if (o.SepeateCostBySn && !sn.empty()) sql.Add("and mat_balancing.matbal_sn=" + SqlQuotedStr(sn));
  if (o.SepeatecostByCC && key.mat_cc != 0) sql.Add("and mat_balancing.mat_cc=" + std::to_string(key.mat_cc));
  if (o.SepeatecostByBr && key.brid != 0) sql.Add("and mat_balancing.mat_brid=" + std::to_string(key.brid));
  auto q = Connection().CreateQuery();
  q->SQL() = sql;
  // SUM without GROUP BY gives one row even when no balance row matches, so the fields are read
  // without testing for the end.
  q->Open();
  mat_amount = q->FieldByName("mat_amount").AsFloat();
  mat_statstic = q->FieldByName("mat_statstic").AsFloat();
  if (ExceptBillList.empty() && update.Value() <= 0) return;
  // The excluded quantity is signed, so subtracting it undoes the movement: with a balance of 100
  // and an excluded bill that took out 5, it is -5 and the result is 105.
  mat_amount = Functions().RoundCount(mat_amount - ExcludedQuantity(*this, mat_id, stored_id, key, ExceptBillList, update));
}

// Here store 0 means every store and becomes the -1 that Get_mat_balance expects. The serial is
// cleared in a copy of the key, so the amount spans all serials and the caller's key is unchanged.
double TDc_StorFunctions::Material_Amount_In_Storage(int Mat_ID, int St_ID, const StockKey& key,
                                                     const IntArray& ExceptBilllist, TDateTime update) const {
  StockKey no_serial = key;
  no_serial.mat_sn.clear();
  double amount = 0, statistic = 0;
  Get_mat_balance(Mat_ID, St_ID == 0 ? -1 : St_ID, amount, statistic, no_serial, ExceptBilllist, update);
  return amount;
}

}  // namespace quenda

namespace quenda {

// Net movement in the table named by Abill_detail, gifts included: leaving 5 with a gift of 1 and
// receiving 2 gives -4. A line with both stores set nets to 0. FrmBillId itself is not counted,
// only higher ids.
double TDc_StorFunctions::GetmatAmount(int MatId, int FrmBillId, const IntArray& ExceptBillList,
                                       const std::string& Abill_detail) const {
  std::string sql =
      "select sum( if(Store_From_ID <> 0 , (Amount+Mat_Gift)*-1 ,0)+if(Store_To_ID    <> 0 , Amount+Mat_Gift ,0)   ) "
      "as Amount from " +
      Abill_detail + " where Process_Material_ID=" + std::to_string(MatId) + " and Bill_ID>" + std::to_string(FrmBillId);
  if (!ExceptBillList.empty()) sql += " and (not bill_id in (" + IntArrayJoin(ExceptBillList, ",") + "))";
  return Functions().RoundCount(Connection().RunSelect(sql, 0).ToFloat(0));
}

std::string TDc_StorFunctions::GetReserveStor() const {
  auto q = Connection().CreateQuery();
  q->SQL().Add(
      "select BType_iO,btype_stockresfrmstor,btype_stockrestostor from bill_type where btype_usestockres='Y' ");
  q->Open();
  std::string r;
  // Types whose BType_iO is -1 give their "to" store, the others their "from" store: rows (-1,3,8)
  // and (1,3,8) give 8 and 3. Repeated stores stay in the list, and no matching type gives an
  // empty string.
  for (; !q->Eof(); q->Next())
    r += std::to_string(q->Fields(0).AsInteger() == -1 ? q->Fields(2).AsInteger() : q->Fields(1).AsInteger()) + ",";
  if (!r.empty()) r.pop_back();
  return r;
}

// Writes only the WHEN branches: the caller must open "Case Storage.Storage_ID" before and close
// it with "end" after. With an ignored bill, lines leaving in later bills count 0 while arriving
// ones still count: for 50, bill 51 adds nothing for 4 going out but 4 for 4 coming in.
void TDc_StorFunctions::AddSignedMoveCaseSql(SqlLines& sql, int IgnorBillid) {
  if (IgnorBillid != 0)
    sql.Add("WHEN (Bill_detail.Store_From_ID) then if(bill.bill_id>" + std::to_string(IgnorBillid) +
            ",0,(Bill_detail.Amount+Bill_detail.Mat_Gift)*(-1)) ");
  else
    sql.Add("WHEN (Bill_detail.Store_From_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)*(-1) ");
  sql.Add("WHEN (Bill_detail.Store_TO_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift) ");
}

// Appends FROM and WHERE after the caller's select list. Day decides which lines dated M_Dat
// count: none of them, those of bills with a lower id, or those of bills with a lower cost rank.
// For the ById case, take bill 20 dated the 5th: bill 25 of the 4th counts by its date, bill 15 of
// the 5th by its id.
void TDc_StorFunctions::AddMovesBeforeBillSql(SqlLines& sql, int Mat_Id, int CurBill, int StorId, TDateTime M_Dat,
                                              const StockKey& key, int IgnorBillid, int UpToBill,
                                              int BeforeBDId, DayLines Day) const {
  const TBC_Options& o = Options();
  const std::string date = SqlDateStr(M_Dat);
  const std::string cur = std::to_string(CurBill);
  sql.Add("FROM");
  sql.Add("Storage,");
  sql.Add("Bill_detail INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  if (Day == DayLines::ByCostRank) sql.Add("INNER JOIN bill_type ON (bill_type.BType_ID = Bill.Bill_Type_ID)");
  sql.Add("WHERE ((Storage.Storage_ID=Bill_detail.Store_From_ID) or (Storage.Storage_ID=Bill_detail.Store_TO_ID))");
  if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
  sql.Add("And (process_material_id = " + std::to_string(Mat_Id) + ")  ");
  if (Day == DayLines::None) {
    sql.Add("And (Bill.Movement_Date < " + date + ")");
  } else {
    if (Day == DayLines::ById) {
      sql.Add("And ((bill.bill_id < " + cur + ")  ");
    } else {
      // The rank of the day's lines against the bill's own, as the recalculation walks them.
      const std::string rank = TDc_Functions::GetBillTypeCostDirectionRank(true);
      // Compares pairs, so rank decides first and the id only breaks ties: against bill 20 of rank
      // 2, bill 25 of rank 1 counts and bill 15 of rank 3 does not. If CurBill is not stored,
      // ifnull puts in the line's own rank, which leaves the ids to decide.
      sql.Add("And (((" + rank + ",bill.bill_id) < (ifnull((select " + rank +
              " from bill cb inner join bill_type on (bill_type.BType_ID=cb.Bill_Type_ID) where cb.Bill_ID=" + cur +
              ")," + rank + ")," + cur + "))");
    }
    sql.Add("     or (Bill.Movement_Date < " + date + ")");
    // Adds the lines of UpToBill that come before BeforeBDId, for a caller standing in the middle
    // of a bill; the strict comparison above leaves out CurBill's own lines.
    if (BeforeBDId != 0)
      sql.Add("     or ((Bill.bill_id = " + std::to_string(UpToBill) + ") and (Bill_detail.Bill_Detail_ID<" +
              std::to_string(BeforeBDId) + " ) )");
    sql.Add("     )");
    // Caps the alternatives above: without it a bill with a lower id but a later date would count
    // as an earlier movement.
    sql.Add("And (Bill.Movement_Date <= " + date + ")");
  }
  addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
  // Serial and cost centre are matched even when empty or 0, so an empty serial selects only lines
  // with an empty serial, not all of them.
  if (o.SepeateCostBySn) sql.Add("and bill_detail.m_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC) sql.Add("and bill_detail.bd_ccid=" + std::to_string(key.mat_cc));
  if (o.SepeatecostBySpecifications)
    AddMatSpecificationConditionSql(sql, key.mat_colorid, key.mat_sizeid, key.mat_sourceid, key.mat_percentid,
                                    "bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid");
  if (IgnorBillid != 0) sql.Add("and bill.bill_id!=" + std::to_string(IgnorBillid));
  if (key.brid != 0) sql.Add("and bill.bill_brid=" + std::to_string(key.brid));
  if (StorId != 0) sql.Add("and Storage.Storage_ID=" + std::to_string(StorId));
}

// CurBill is passed as UpToBill too, so BeforeBDId refers to lines of that same bill.
double TDc_StorFunctions::GetMatAmtBeforCurBill(int Mat_Id, int unit_id, int CurBill, int StorId, TDateTime M_Dat,
                                                const StockKey& key, int IgnorBillid, int BeforeBDId) const {
  SqlLines sql{"SELECT", "round(SUM(Case Storage.Storage_ID"};
  AddSignedMoveCaseSql(sql, IgnorBillid);
  sql.Add("end),3) as Mat_Amount");
  AddMovesBeforeBillSql(sql, Mat_Id, CurBill, StorId, M_Dat, key, IgnorBillid, CurBill, BeforeBDId);
  double amount = Connection().RunSelect(sql.Text(), 0).ToFloat(0);
  // The sum is in base units; a unit id above 0 converts it by division, so 24 with a factor of 12
  // gives 2. A factor of 0 is taken as 1 to avoid dividing by zero.
  if (unit_id > 0) {
    double factor = GetUtEqual(unit_id);
    amount = Functions().RoundCount(amount / (factor == 0 ? 1 : factor));
  }
  return amount;
}

}  // namespace quenda

namespace quenda {

// One row is enough to answer; without a row the default 0 gives false.
bool TDc_StorFunctions::CheckIFThereIsPaperForOrgin(int Orgin, int OrginId) const {
  return Connection()
             .RunSelect("select pn_id from paper_note where pn_orgin=" + std::to_string(Orgin) +
                            " and pn_orginid=" + std::to_string(OrginId) + " limit 1",
                        0)
             .ToInt64() != 0;
}

}  // namespace quenda

#include "helpers/branch/branch.h"
#include "session/base/session.h"

namespace quenda {

void TDc_StorFunctions::GetResturantMatLimit(int Material_id, bool& HaveLimit, double& RemainAmount,
                                             const IntArray& ExceptBillList) const {
  HaveLimit = false;
  RemainAmount = 0;
  if (Material_id <= 0) return;
  auto q = Connection().CreateQuery();
  q->SQL().Add("select * from Res_MatsLimit where rml_matid=" + std::to_string(Material_id));
  q->Open();
  HaveLimit = !q->IsEmpty();
  // A row whose permitted amount is 0 or less still reports a limit, with nothing remaining.
  if (!HaveLimit || q->FieldByName("rml_permitamt").AsFloat() <= 0) return;
  // The movement is added because outgoing lines are already negative: 10 permitted and 3 sold
  // gives 7. It can fall below zero, as with 12 sold, which gives -2.
  RemainAmount = Functions().RoundCount(
      q->FieldByName("rml_permitamt").AsFloat() +
      GetmatAmount(Material_id, q->FieldByName("rml_frmbillid").AsInteger(), ExceptBillList, "pos_bill_detail"));
}

double TDc_StorFunctions::GetSnAmount(int ItemId, int StorageId, const IntArray& ExceptBillList, int BrId,
                                      const std::string& Sn, int mat_colorid, int mat_sizeid, int mat_Sourceid,
                                      int mat_percentid) const {
  const std::string store = std::to_string(StorageId);
  // With a store given, the sign comes from the line: -1 when it leaves that store, otherwise 1.
  // With store 0 the bill type's BType_iO gives the sign.
  SqlLines sql{"SELECT", "ifnull(sum((bill_detail.Amount+bill_detail.Mat_Gift)",
               StorageId != 0 ? " * if(Store_From_ID=" + store + ",-1,1) " : " *bill_type.BType_iO ",
               " ),0) as s", "FROM ", "    Storage,", "bill_detail", "INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
               "  INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)", "where   ",
               "((Storage.Storage_ID=bill_detail.Store_From_ID) or (Storage.Storage_ID=bill_detail.Store_TO_ID))",
               "and Process_Material_ID=" + std::to_string(ItemId), "and  m_sn = " + SqlQuotedStr(Sn)};
  if (!ExceptBillList.empty()) sql.Add("and (not (bill.bill_id in (" + IntArrayJoin(ExceptBillList, ",") + "))) ");
  if (StorageId != 0) sql.Add(" and (Storage.Storage_ID = " + store + ") ");
  if (Options().SepeatecostBySpecifications)
    AddMatSpecificationConditionSql(sql, mat_colorid, mat_sizeid, mat_Sourceid, mat_percentid, "bd_colorid",
                                    "bd_sizeid", "bd_Sourceid", "bd_percentid");
  // A session without a branch object skips both conditions. The session branch's own condition is
  // left out for branch 0, while the one for BrId is requested either way.
  if (TBC_branch* b = ParentSession().Branch()) {
    if (b->br_id != 0) b->addbranchConditionToSql("bill_brid", &sql, "", "and");
    b->addbranchSonsoSql(BrId, "bill_brid", &sql, nullptr, "and");
  }
  Functions().AddGeneralStorCondtions(&sql, "storage", "Storage_ID", false);
  Functions().AddBranshBill(&sql);
  return Connection().RunSelect(sql.Text(), 0).ToFloat(0);
}

}  // namespace quenda
