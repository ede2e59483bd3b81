// Relations between paying vouchers and the vouchers they pay: open items with their remaining
// values, pairing, writing one relation, the payments of a voucher.
#include "vouchers/bond_relations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/arrays.h"
#include "session/sync/ptp.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/ptp_launcher.h"
#include "core/db/row_statement.h"
#include "vouchers/journal_tags.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::N;

// The precision travels as text because it becomes the second argument of SQL round(), so amounts
// summed by the database are cut to the same digits the session uses for prices.
std::string Digits(Tu_session& s) { return N(vouchers_detail::Fn(s).GetRoundPriceDigits()); }

// A journal line's value converted into currency `cur` at `rate`.
std::string LineValueIn(int cur, double rate) {
  // The expression is built with the name currency_bulletin, and the queries below pair it with an
  // AddCurrBulletinjoin for the same currency. A new query that embeds this text needs that join
  // too.
  return TDc_AccFunctions::CorrectMMValForCurrency(cur, rate, "MM_Val", true, "currency_bulletin", true);
}
// A relation's value converted the same way.
std::string RelationValueIn(int cur, double rate) {
  // Same conversion, but fed with the relation's own amount, rate and currency columns, so
  // bond_relations must be joined under its own name and not under an alias such as bnr.
  return TDc_AccFunctions::CorrectMMValForCurrency(cur, rate, "bond_relations.br_value", true, "currency_bulletin",
                                                   true, "bond_relations.br_Cur_equal", "br_Cur_id");
}

// What the relations `bnr` (br_value, br_Cur_id, br_Cur_equal) link of a voucher, in currency
// `cur` at `rate`.
std::string LinkedValueIn(int cur, double rate, const std::string& digits) {
  // Each relation is turned into base value with its own rate and then divided by the target rate.
  // In the same currency its own rate divides out again, so 100 stays 100 whatever `rate` is; 100
  // at rate 3 asked for at rate 1.5 gives 200. Rounding happens per relation, before the sum. The
  // inner ifnull values cover a voucher that the left join found no relation for, which counts as
  // 0 linked.
  return "ifnull(abs(sum(round((ifnull(bnr.br_value,0) *  ifnull(bnr.br_Cur_equal,1)) / if(br_Cur_id=" + N(cur) +
         " ,ifnull(bnr.br_Cur_equal,1)," + SqlFloat(rate) + " ) ," + digits + "))),0)";
}

std::string BillNumberOrOwn() {
  // Starts with a comma, so it must follow another selected column, and it needs acc_bonds in the
  // same select. For a voucher of bill payment origin the bill's bill_tid replaces the voucher's
  // own Bn_Origin.
  return ",if(acc_bonds.Bn_Orgin2 = " + N(kBnOriginBillPayment) +
         ",(select bill.bill_tid from bill where bill_id=Bn_OrginId),Bn_Origin) as Bn_Origin";
}

}  // namespace

// ---- list ------------------------------------------------------------------------------------

TDC_BondReleationsRecord* TDC_BondReleationsList::Add(bool IsSelected, int Bn_ID, double Bn_OrginalRemainVal,
                                                      int Bn_CurID, double Bn_CurEqual, int Bn_orgin2, int Bn_OrginId,
                                                      int Bn_typeId, const std::string& Bn_type, TDateTime Bn_Date,
                                                      double Bn_OrginVal, double Bn_PaymentVal, double Bn_RemainVal,
                                                      const std::string& Bn_Rid, const std::string& Bn_Note,
                                                      int Bn_AccId, int Bn_Client_accId, bool CheckPaymentdiscount,
                                                      bool AutoLinke) {
  // The list owns the record through a unique_ptr, so the returned pointer stays valid while the
  // list grows and ends with Delete or Clear. MAkeRelations relies on this when it keeps pointers
  // to records during a run.
  auto r = std::make_unique<TDC_BondReleationsRecord>();
  r->IsSelected = IsSelected;
  r->Bn_ID = Bn_ID;
  r->Bn_OrginalRemainVal = Bn_OrginalRemainVal;
  r->Bn_CurID = Bn_CurID;
  r->Bn_CurEqual = Bn_CurEqual;
  r->Bn_orgin2 = Bn_orgin2;
  r->Bn_OrginId = Bn_OrginId;
  r->Bn_typeId = Bn_typeId;
  r->Bn_type = Bn_type;
  r->Bn_Date = Bn_Date;
  r->Bn_OrginVal = Bn_OrginVal;
  r->Bn_PaymentVal = Bn_PaymentVal;
  r->Bn_RemainVal = Bn_RemainVal;
  r->Bn_Rid = Bn_Rid;
  r->Bn_Note = Bn_Note;
  r->Bn_AccId = Bn_AccId;
  r->Bn_Client_accId = Bn_Client_accId;
  r->CheckPaymentdiscount = CheckPaymentdiscount;
  r->AutoLinke = AutoLinke;
  FList.push_back(std::move(r));
  return FList.back().get();
}

// The index is used as given, so the caller must keep it within 0 and Count() - 1. Records behind
// it move down by one, which matters to a loop that deletes while counting up.
void TDC_BondReleationsList::Delete(int index) { FList.erase(FList.begin() + index); }

// Matches by address, not by voucher id, so two records for one voucher stay distinct. A pointer
// that is not in the list, null included, changes nothing; after a match the pointer passed in is
// dangling.
void TDC_BondReleationsList::Delete(const TDC_BondReleationsRecord* val) {
  auto found = std::find_if(FList.begin(), FList.end(), [val](const auto& r) { return r.get() == val; });
  if (found != FList.end()) FList.erase(found);
}

// The unnamed date parameter is not used: the record takes its date from the bill's Movement_Date.
void TDC_BondReleationsList::FillBondRealationForBillPayment(int bill_id, int CurId, double CurEqual, double val,
                                                             int Accid, TDateTime, bool Fld_CheckPaymentdiscount) {
  if (val == 0) return;
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select Movement_Date,Bill_Bonds_ID,Cur_Id,Cur_Equal,Total,Client_AccId from bill where bill_id=" +
               N(bill_id));
  q->Open();
  if (q->IsEmpty()) return;
  const double total = q->FieldByName("Total").AsFloat();
  // Expresses the bill's total in the payment's currency. A total of 200 at rate 3, paid in a
  // currency at rate 1.5, becomes 200 * 3 / 1.5 = 400. When the currencies match, the total is
  // taken as it is, even if the two rates differ. CurEqual must not be 0 in the converting case.
  const double value =
      q->FieldByName("Cur_Id").AsInteger() == CurId
          ? total
          : vouchers_detail::Fn(*Fsession).RoundVal(total * q->FieldByName("Cur_Equal").AsFloat() / CurEqual, ftNormal);
  // The payment goes into Bn_PaymentVal and both remaining values are set to 0, since nothing here
  // reads the relations. PairItems would skip such a record, because it pairs by remaining value.
  Add(false, q->FieldByName("Bill_Bonds_ID").AsInteger(), 0, CurId, CurEqual, kBnOriginBillPayment, bill_id, 0, "",
      q->FieldByName("Movement_Date").AsDateTime(), value, val, 0, "", "", Accid,
      q->FieldByName("Client_AccId").AsInteger(), Fld_CheckPaymentdiscount, false);
}

// ---- relations ---------------------------------------------------------------------------------

TDC_BondReleations::TDC_BondReleations(Tu_session& session)
    : BillList(session), PaymentList(session), BondPaymentList(session), Fsession(&session) {}

// Works in two steps within one script. A temporary table first sums the account's journal lines
// to one row per voucher; that row is then joined with the voucher's relations to get what
// remains. The sign of the sum decides which list a voucher goes to.
void TDC_BondReleations::GetRelatedBond(int Acc_ID, int Client_accId, int CurId, double CurEqaul,
                                        TBondReleationType BondReleationType, int RAcc_ID, int CC_ID, int Brid,
                                        bool NoteContain, const std::string& Notes, TDateTime FrmDate,
                                        TDateTime ToDate, const std::string& SpeicalBnlist,
                                        const std::string& AExceptBnList, const std::string& BntypeList,
                                        const std::string& BillTypeList, TAccBalanceType AccBalanceType,
                                        const std::string& OrderBySpecialBnList) {
  // Returns before anything is cleared, so with account 0 the lists and the remembered account and
  // currency keep their earlier content.
  if (Acc_ID == 0) return;
  Tu_session& s = *Fsession;
  PaymentList.Clear();
  BillList.Clear();
  BondPaymentList.Clear();
  // The account, client account, currency and rate are remembered for later calls: MAkeRelations
  // writes its relations with them and GetBondPayments converts and filters by them. Both
  // therefore expect this method to have run first.
  FAccId = Acc_ID;
  FClient_accId = Client_accId;
  FCurId = CurId;
  FCurEqaul = CurEqaul;
  FBondReleationType = BondReleationType;
  const std::string D = Digits(s);
  const TBc_Functions& fn = vouchers_detail::Fn(s);
  // Id lists arrive as text from program code and stored relations; they become integers here.
  const std::string special = IntArrayJoin(ParseIdList(SpeicalBnlist), ",");
  const std::string excepted = IntArrayJoin(ParseIdList(AExceptBnList), ",");
  const std::string order_first = IntArrayJoin(ParseIdList(OrderBySpecialBnList), ",");
  // An empty text becomes nullopt, meaning no list was given, which is kept apart from a list that
  // was given and parsed.
  auto types = [](const std::string& list) -> std::optional<IntArray> {
    if (list.empty()) return std::nullopt;
    return ParseIdList(list);  // "-100" stays: every type of that kind
  };
  SqlLines sql;
  // The drop comes first because a script that stopped halfway on this connection can leave the
  // table behind, and with IF NOT EXISTS the create would then work on old rows.
  sql.Add("drop temporary table   IF  EXISTS  bn_TEMP  ;");
  sql.Add("create Temporary TABLE  IF NOT EXISTS bn_TEMP  (PRIMARY KEY (mm_bn_id)) ENGINE = MEMORY  AS (");
  // The sum keeps its sign here; abs is applied in the second step. Lines of 100 and -30 on one
  // voucher give 70, and a result above 0 later counts as the daean side.
  sql.Add("  select sum(round(" + LineValueIn(CurId, CurEqaul) + "," + D + ")) as bn_val");
  sql.Add(",mm_bn_id,mm_date");
  sql.Add(",bn_type,bond_type_id,acc_moneymoves.cur_equal");
  sql.Add(",acc_moneymoves.cur_Id");
  sql.Add(",Bn_Type as bn_typeid");
  sql.Add(BillNumberOrOwn());
  sql.Add(",bn_extref1,Bn_Orgin2,MM_BD_ID,Bn_OrginId");
  sql.Add("," + TDc_Functions::GetBondNoteSQl(false) + " as Bn_Note");
  sql.Add(" ,acc_moneymoves.mm_r_id ");
  sql.Add(" from acc_moneymoves ");
  sql.Add("inner join acc_bonds on bn_id=mm_bn_id");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", N(CurId));
  sql.Add("where mm_acc_id=" + N(Acc_ID));
  // When clients share one account, the account id alone would mix their vouchers, so the client
  // account narrows the lines.
  if (s.Options().UseSameAccForClients) sql.Add("And Client_accId= " + N(Client_accId));
  if (RAcc_ID != 0) sql.Add("And MM_RAcc_Id= " + N(RAcc_ID));
  if (CC_ID != 0) sql.Add("AND MM_CC in " + vouchers_detail::AccFn(s).Get_CCsons(CC_ID));
  // The text is looked for in the voucher's note and in the line's note. The leading "not" covers
  // the whole bracket, so excluding by note means neither of the two may contain it.
  if (!Notes.empty()) {
    const std::string pattern = SqlQuotedStr("%" + Notes + "%");
    sql.Add(std::string(" and ( ") + (NoteContain ? "" : "not") + "(Bn_Note  LIKE " + pattern);
    sql.Add("or acc_moneymoves.MM_Note  LIKE " + pattern + "))");
  }
  TBC_branch& branch = vouchers_detail::Branch(s);
  branch.addbranchConditionToSql("bond_brid", &sql, "", "and");
  branch.addbranchSonsoSql(Brid, "bond_brid", &sql, nullptr, "and");
  // A zero date means that end of the period is open. Like the other conditions here, these act on
  // journal lines before grouping, so bn_val sums just the lines that pass.
  if (FrmDate.Value() != 0) sql.Add("and mm_Date >= " + SqlDateStr(FrmDate));
  if (ToDate.Value() != 0) sql.Add("And mm_Date <= " + SqlDateStr(ToDate));
  fn.AddAccResourceFilter(types(BntypeList), types(BillTypeList), &sql);
  if (!special.empty()) sql.Add("and mm_bn_id in (" + special + ")");
  if (!excepted.empty()) sql.Add("and not (mm_bn_id in (" + excepted + "))");
  sql.Add("  group by mm_bn_id");
  sql.Add(");");
  sql.Add("SELECT");
  sql.Add("abs(bn_val) as orginalVal,");
  // What remains is the voucher's absolute value less its relations on this account, both in
  // CurId. A voucher of -500 with relations of 120 and 80 has 300 left.
  sql.Add(" round((abs(bn_val)-" + LinkedValueIn(CurId, CurEqaul, D) + " )," + D + ") as remainval,");
  sql.Add("bn_val>0 as daean,");
  sql.Add("mm_bn_id");
  sql.Add(",mm_date");
  sql.Add(",mm_r_id");
  fn.GetBnOrginName(&sql, true, "bn_orginname", "", !s.Options().BuildGroupedBnForMultPn, "bn_TEMP");
  sql.Add(" ,Bn_Origin,Bn_Orgin2");
  sql.Add(",bn_TEMP.cur_id");
  sql.Add(",bn_TEMP.cur_Equal");
  sql.Add(",bn_TEMP.Bn_Note");
  sql.Add(",bn_TEMP.bn_typeid");
  sql.Add(",bn_TEMP.Bn_OrginId");
  sql.Add("FROM ");
  sql.Add("  bn_TEMP");
  sql.Add("  Left outer join ");
  // A voucher may stand on either end of a relation, so the table is read twice and both ends come
  // out under the column name br_fbn_id, which the union takes from its first select. A relation
  // thus counts once for each of its two vouchers.
  sql.Add(" (select br_id,br_fbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from bond_relations where "
          "bond_relations.br_accid=" + N(Acc_ID));
  sql.Add("  union all select br_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from "
          "bond_relations where bond_relations.br_accid=" + N(Acc_ID) + ") as bnr");
  // The outer join keeps vouchers that have no relation yet; an inner join would drop the items
  // that are still fully open.
  sql.Add("   on (bnr.br_fbn_id=mm_bn_id)");
  if (!s.Options().BuildGroupedBnForMultPn) {
    sql.Add("  left outer join paper_note ON " + TDc_AccFunctions::GetPaperJoinwithMMCondition("bn_TEMP", "bn_TEMP"));
    sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  }
  if (!special.empty()) sql.Add("where mm_bn_id in (" + special + ")");
  sql.Add("group by mm_bn_id");
  // The condition has to be in having, because remainval is computed from the grouped sum of
  // relations. ABT_Both adds neither condition.
  if (AccBalanceType == ABT_NOtZero) sql.Add("having remainval<>0");
  if (AccBalanceType == ABT_Zero) sql.Add("having remainval=0");
  sql.Add("order by ");
  sql.Add(" (bn_val>0 )");
  // field() gives an id's position in the list and 0 when it is not there, so descending order
  // brings the listed vouchers to the front, the last one listed first. With "7,9", voucher 9
  // ranks 2, voucher 7 ranks 1 and the rest 0.
  if (!order_first.empty()) sql.Add(", field(mm_bn_id, " + order_first + ") desc");
  // Date and then id make the order definite. PairItems walks the lists as they are filled, so
  // this line is what makes it settle the oldest items first.
  sql.Add(",mm_date,mm_bn_id;");
  sql.Add("drop temporary table   IF  EXISTS  bn_TEMP  ;");
  auto q = s.Connection().CreateQuery();
  q->SQL().Add(sql.Text());
  q->Open();
  // BRT_Madean puts the vouchers with a positive sum into BillList and the others into
  // PaymentList; BRT_Daen swaps them. A sum of exactly 0 falls on the side that is not positive.
  const int bills_side = BondReleationType == BRT_Madean ? 1 : 0;
  // The one result is walked twice, once per list, picking the rows of that list's side and
  // keeping the query's order in both.
  for (TDC_BondReleationsList* list : {&BillList, &PaymentList}) {
    const int side = list == &BillList ? bills_side : 1 - bills_side;
    for (q->First(); !q->Eof(); q->Next()) {
      if (q->FieldByName("daean").AsInteger() != side) continue;
      const double remain = q->FieldByName("remainval").AsFloat();
      const double original = q->FieldByName("orginalVal").AsFloat();
      // The amounts are already in CurId, while the currency and rate stored beside them are the
      // voucher's own. PairItems compares these to choose a rate. The paid part is derived as
      // value less remainder.
      list->Add(false, q->FieldByName("mm_bn_id").AsInteger(), remain, q->FieldByName("cur_id").AsInteger(),
                q->FieldByName("Cur_Equal").AsFloat(), q->FieldByName("Bn_Orgin2").AsInteger(),
                q->FieldByName("Bn_OrginId").AsInteger(), q->FieldByName("bn_typeid").AsInteger(),
                q->FieldByName("bn_orginname").AsString() + " : " + q->FieldByName("Bn_Origin").AsString(),
                q->FieldByName("mm_date").AsDateTime(), original, original - remain, remain,
                q->FieldByName("mm_r_id").AsString(), q->FieldByName("Bn_Note").AsString(), 0, 0, false, false);
    }
  }
}

// Must run inside the transaction that writes the relations, since row locks end with it. It
// changes the records in place, which is why MAkeRelations saves their values beforehand.
void TDC_BondReleations::LockAndReadRemainders(bool RelateAllRecords) {
  Tu_session& s = *Fsession;
  Tconnection& c = s.Connection();
  std::vector<TDC_BondReleationsRecord*> items;
  IntArray ids;
  for (TDC_BondReleationsList* list : {&BillList, &PaymentList})
    for (int i = 0; i < list->Count(); ++i) {
      TDC_BondReleationsRecord* r = list->GetItem(i);
      // The same test as in PairItems, so that the vouchers locked are the ones that may be
      // paired. If one condition changes, the other has to follow.
      if (!(r->IsSelected || RelateAllRecords) || r->Bn_ID == 0) continue;
      items.push_back(r);
      ids.push_back(r->Bn_ID);
    }
  // With no ids the list below would be "in ()", which is not valid SQL, and there would be
  // nothing to lock.
  if (ids.empty()) return;
  std::sort(ids.begin(), ids.end());
  const std::string in = IntArrayJoin(ids, ",");
  // The balances first, then the vouchers by id: the order a voucher save takes them in.
  LockBalances(c);
  c.RunSelect("select Bn_Id from acc_bonds where Bn_Id in (" + in + ") order by Bn_Id for update", Variant(0));
  const std::string A = N(FAccId);
  auto q = c.CreateQuery();
  q->SQL().Add("select bnr.bn_id," + LinkedValueIn(FCurId, FCurEqaul, Digits(s)) + " as linked from");
  q->SQL().Add(" (select br_fbn_id as bn_id,br_value,br_Cur_id,br_Cur_equal from bond_relations where br_accid=" + A +
               " and br_fbn_id in (" + in + ")");
  // Both ends of the relations are read, as in GetRelatedBond, so the figure is comparable with
  // the remainder the list was filled with.
  q->SQL().Add("  union all select br_sbn_id,br_value,br_Cur_id,br_Cur_equal from bond_relations where br_accid=" +
               A + " and br_sbn_id in (" + in + ")) as bnr");
  q->SQL().Add("group by bnr.bn_id");
  q->Open();
  std::map<int, double> linked;
  // Vouchers without relations give no row here; the lookup with linked[...] below then yields 0
  // for them.
  for (; !q->Eof(); q->Next()) linked[q->FieldByName("bn_id").AsInteger()] = q->FieldByName("linked").AsFloat();
  const TBc_Functions& fn = vouchers_detail::Fn(s);
  for (TDC_BondReleationsRecord* r : items) {
    // Example: an item of 100 was read with 80 left, and relations now total 50. Then 100 - 50 =
    // 50 is left and lower is 80 - 50 = 30, so both remainders drop by 30.
    const double lower = r->Bn_OrginalRemainVal - fn.RoundVal(r->Bn_OrginVal - linked[r->Bn_ID]);
    // Remainders are lowered but not raised: if a relation was removed since the list was read,
    // the item keeps the smaller amount it was shown with.
    if (!(lower > 0)) continue;
    r->Bn_OrginalRemainVal = fn.RoundVal(r->Bn_OrginalRemainVal - lower);
    r->Bn_RemainVal = fn.RoundVal(r->Bn_RemainVal - lower);
  }
}

bool TDC_BondReleations::MAkeRelations(bool RelateAllRecords, bool AutoLink, bool CheckPaymentdiscount,
                                       TDC_BondList* ABondList) {
  // A run that fails gives the items back the remaining values they were read with and drops
  // the discount vouchers it collected, so that a run lost to another station pairs them anew.
  std::vector<std::tuple<TDC_BondReleationsRecord*, double, double>> remains;
  // Every record is saved, selected or not, which spares this code from repeating the selection
  // test.
  for (TDC_BondReleationsList* list : {&BillList, &PaymentList})
    for (int i = 0; i < list->Count(); ++i) {
      TDC_BondReleationsRecord* r = list->GetItem(i);
      remains.emplace_back(r, r->Bn_OrginalRemainVal, r->Bn_RemainVal);
    }
  // Vouchers the caller had already collected sit before this position, so the cleanup below
  // removes just those added by the failed run.
  const size_t collected = ABondList ? ABondList->size() : 0;
  bool made = false;
  RunDocumentTransaction(Fsession->Connection(), [&] {
    try {
      made = PairItems(RelateAllRecords, AutoLink, CheckPaymentdiscount, ABondList);
    } catch (...) {
      for (auto& [r, original, remain] : remains) {
        r->Bn_OrginalRemainVal = original;
        r->Bn_RemainVal = remain;
      }
      if (ABondList) ABondList->erase(ABondList->begin() + static_cast<std::ptrdiff_t>(collected), ABondList->end());
      // The error has to travel on, because RunDocumentTransaction decides from it whether the
      // work is run again. The records are already restored by then, so a second run starts from
      // the same values.
      throw;
    }
  });
  return made;
}

// Fills one bill from the payments in turn, then moves to the next bill. With bills 100 and 50 and
// payments 120 and 40, it makes relations of 100 (first payment, 20 left), 20 (its rest) and 30
// (second payment, 10 left).
bool TDC_BondReleations::PairItems(bool RelateAllRecords, bool AutoLink, bool CheckPaymentdiscount,
                                   TDC_BondList* ABondList) {
  Tu_session& s = *Fsession;
  const TBc_Functions& fn = vouchers_detail::Fn(s);
  // The lists were read before: what other sessions linked since is read again under the
  // vouchers' locks, held until this transaction (or the save around it) ends.
  TTransactionScope tx(s.Connection(), "READ COMMITTED");
  LockAndReadRemainders(RelateAllRecords);
  bool made = false;
  IntArray payers;
  for (int b = 0; b < BillList.Count(); ++b) {
    TDC_BondReleationsRecord& B = *BillList.GetItem(b);
    if (!(B.IsSelected || RelateAllRecords) || B.Bn_ID == 0) continue;
    for (int p = 0; p < PaymentList.Count(); ++p) {
      TDC_BondReleationsRecord& P = *PaymentList.GetItem(p);
      if (!(P.IsSelected || RelateAllRecords) || P.Bn_ID == 0) continue;
      double value = std::min(B.Bn_OrginalRemainVal, P.Bn_OrginalRemainVal);
      // A payment used up by an earlier bill has 0 left and is passed over, and the next payment
      // is tried.
      if (value != 0) {
        // The bill's own rate is used when both vouchers and the list share one currency; in any
        // other mix the rate given to GetRelatedBond applies, as the amounts were converted with
        // it.
        const double rate = B.Bn_CurID == P.Bn_CurID && B.Bn_CurID == FCurId ? B.Bn_CurEqual : FCurEqaul;
        const bool b_is_bill = B.Bn_orgin2 == kBnOriginBillPayment, p_is_bill = P.Bn_orgin2 == kBnOriginBillPayment;
        // The list a voucher is in does not settle who pays whom. B is the paid one unless P alone
        // has bill payment origin; with both or neither of that origin it is still B. The payer is
        // passed as the first voucher, the paid one as the second.
        const bool paid_is_b = b_is_bill || !p_is_bill;
        TDC_BondReleationsRecord& first = paid_is_b ? P : B;
        TDC_BondReleationsRecord& second = paid_is_b ? B : P;
        const bool check = CheckPaymentdiscount && (b_is_bill || p_is_bill || P.CheckPaymentdiscount);
        double discount = 0;
        // `value` and `discount` are passed by reference, so after the call they hold the amounts
        // as rounded or adjusted there. The reductions below must use these and not the minimum
        // computed above.
        insup_bond_relations(s, 1, 0, first.Bn_ID, second.Bn_ID, value, FAccId, FClient_accId, FCurId, rate,
                             AutoLink ? "Y" : "N", second.Bn_OrginVal, second.Bn_RemainVal, first.Bn_Date,
                             second.Bn_Date, check, discount, ABondList);
        auto reduce = [&fn](TDC_BondReleationsRecord& r, double by) {
          r.Bn_OrginalRemainVal = fn.RoundVal(r.Bn_OrginalRemainVal - by);
          r.Bn_RemainVal = fn.RoundVal(r.Bn_RemainVal - by);
        };
        // The discount settles part of the paid voucher without using up the payment. With 98 paid
        // and a discount of 2, the paid voucher drops by 100 and the payer by 98.
        reduce(second, value + discount);
        reduce(first, value);
        if (AddToPtp) IntArrayAdd(P.Bn_ID, payers, true);
        made = true;
      }
      // Once the bill is settled, further payments are kept for the next bill. The negated test
      // also stops on a remainder below 0.
      if (!(B.Bn_OrginalRemainVal > 0)) break;
    }
  }
  // The payer ids are gathered per run in a local array, so a repeated run does not carry over ids
  // from the failed one.
  if (AddToPtp && s.Ptp() != nullptr) s.Ptp()->AddBnArrToTransactions_log(payers);
  tx.Commit();
  return made;
}

int TDC_BondReleations::insup_bond_relations(Tu_session& Session, int Pmode, int fld_br_id, int fld_br_fbn_id,
                                             int fld_br_sbn_id, double& fld_br_value, int fld_br_accid,
                                             int fld_br_Client_accid, int fld_br_Cur_id, double fld_br_Cur_equal,
                                             const std::string& fld_br_autorec, double fld_Sbn_Val,
                                             double fld_SecondBn_RemainVal, TDateTime fld_Fbn_date,
                                             TDateTime fld_Sbn_date, bool Fld_CheckPaymentdiscount,
                                             double& DiscountVal, TDC_BondList* ABondList) {
  Tconnection& c = Session.Connection();
  DiscountVal = 0;
  // Rounds the caller's variable itself, so the caller goes on with the amount that is stored.
  fld_br_value = vouchers_detail::Fn(Session).RoundVal(fld_br_value);
  // Pmode 1 inserts. Any other mode edits when an id is given, and falls back to an insert when
  // the id is 0.
  const bool edit = Pmode != 1 && fld_br_id != 0;
  // The discount check belongs to Pmode 1; an edit leaves DiscountVal at 0. It has to come before
  // the value is tested and written, because it receives fld_br_value by reference and may change
  // it.
  if (Pmode == 1 && Fld_CheckPaymentdiscount)
    DiscountVal = CheckPaymentConditionDiscount(Session, fld_br_fbn_id, fld_br_sbn_id, fld_Sbn_Val, fld_br_Cur_id,
                                                fld_br_Cur_equal, fld_SecondBn_RemainVal, fld_br_value, fld_Fbn_date,
                                                fld_Sbn_date, fld_br_accid, fld_br_Client_accid, true, ABondList);
  if (fld_br_value > 0) {
    // A null br_id lets the table assign the new id. Both statements share the column list below,
    // and the edit adds its where clause at the end.
    std::string sql = edit ? "update bond_relations set " : "insert bond_relations set br_id=null,";
    sql += " br_fbn_id=" + N(fld_br_fbn_id);
    sql += " ,br_sbn_id=" + N(fld_br_sbn_id);
    sql += " ,br_value=" + SqlFloat(fld_br_value);
    sql += " ,br_accid=" + N(fld_br_accid);
    sql += " ,br_Client_accid=" + N(fld_br_Client_accid);
    sql += " ,br_Cur_id=" + N(fld_br_Cur_id);
    sql += " ,br_Cur_equal=" + SqlFloat(fld_br_Cur_equal);
    sql += " ,br_autorec=" + SqlQuotedStr(fld_br_autorec);
    if (edit) sql += " where  br_id=" + N(fld_br_id);
    sql += " ;commit";
    return static_cast<int>(c.ExecuteInsert(sql, edit ? fld_br_id : 0, true));
  }
  if (edit) c.execute_script("delete from bond_relations where br_id=" + N(fld_br_id));
  return 0;
}

// Computes in the account's own currency and converts the result to the one asked for, which keeps
// the sums independent of cur_id. A voucher without lines on the account gives 0.
double TDC_BondReleations::GetRemainValOfbond(Tu_session& Session, int bn_id, int acc_id, int cur_id,
                                              double CurEqual, TDateTime MM_Date) {
  Tconnection& c = Session.Connection();
  // An account that is not found is treated as having currency 1.
  const int acc_cur = static_cast<int>(
      c.RunSelect("select Cur_Id from acc_account where acc_ID=" + N(acc_id), Variant(1)).ToInt64(1));
  double R = CurEqual;
  std::string factor;
  if (acc_cur != cur_id) {
    // The account currency's rate on the given date replaces CurEqual inside the sums, and the
    // factor leads back to the requested currency. With 100 left, an account rate of 3 and
    // CurEqual 1.5, the factor is 2 and the result 200. A CurEqual of 0 divides as 1.
    R = vouchers_detail::AccFn(Session).GetCurEqual(acc_cur, MM_Date);
    factor = "*" + SqlFloat(R / (CurEqual == 0 ? 1 : CurEqual));
  }
  const std::string D = Digits(Session);
  SqlLines sql;
  sql.Add("drop temporary table   IF  EXISTS  bn_TEMP  ;");
  sql.Add("create Temporary TABLE  IF NOT EXISTS bn_TEMP  (PRIMARY KEY (mm_bn_id)) ENGINE = MEMORY  AS (");
  sql.Add("  select sum(round(" + LineValueIn(acc_cur, R) + "," + D + ")) as bn_val");
  sql.Add(" ,mm_bn_id ");
  sql.Add(" from acc_moneymoves ");
  sql.Add("inner join acc_bonds on bn_id=mm_bn_id");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", N(acc_cur));
  sql.Add("where mm_acc_id=" + N(acc_id));
  sql.Add(" and MM_Bn_Id=" + N(bn_id));
  vouchers_detail::Branch(Session).addbranchConditionToSql("bond_brid", &sql, "", "and");
  sql.Add("  group by mm_bn_id");
  sql.Add(");");
  sql.Add("SELECT");
  sql.Add("(abs(bn_val)" + factor + ") as orginalVal,");
  // Follows the same rule as LinkedValueIn: a relation in the account's currency keeps its amount,
  // and one in another currency is converted through its own rate and divided by R.
  sql.Add(" ((abs(bn_val)-ifnull(abs(sum(round((ifnull(bond_relations.br_value,0) *  "
          "ifnull(bond_relations.br_Cur_equal,1)) / if(br_Cur_id=" + N(acc_cur) +
          " ,ifnull(bond_relations.br_Cur_equal,1)," + SqlFloat(R) + " ) ," + D + "))),0) )" + factor +
          ")  as remainval");
  sql.Add("FROM ");
  sql.Add("  bn_TEMP");
  // Joining on either end with "or" yields one row per relation of this voucher, so no union is
  // needed as in the list query.
  sql.Add("left outer  join bond_relations on  (((bond_relations.br_fbn_id=mm_bn_id) or  "
          "(bond_relations.br_sbn_id=mm_bn_id) ) and (bond_relations.br_accid=" + N(acc_id) +
          ") and  ((bond_relations.br_fbn_id=" + N(bn_id) + ")  or  (bond_relations.br_sbn_id=" + N(bn_id) +
          ") ) )");
  sql.Add("group by mm_bn_id;");
  sql.Add("drop temporary table   IF  EXISTS  bn_TEMP  ;");
  auto q = c.CreateQuery();
  q->SQL().Add(sql.Text());
  q->Open();
  return q->IsEmpty() ? 0 : q->FieldByName("remainval").AsFloat();
}

bool TDC_BondReleations::AddPAymentToBond(Tu_session& Session, int Fbn_id, int Sbn_id, int Accid, int Client_accId,
                                          int CurId, double CurEqual, double val, double sbnval, TDateTime fbndate,
                                          TDateTime sbndate, bool Fld_CheckPaymentdiscount,
                                          const std::string& Fld_AutoRecord, TDC_BondList* ABondList) {
  if (Fbn_id == 0 || Sbn_id == 0 || val == 0) return false;
  // Sessions paying one voucher at once take turns on its row: each reads what the others
  // linked before it. Inside a save the lock holds until the save commits.
  Session.Connection().RunSelect("select Bn_Id from acc_bonds where Bn_Id=" + N(Sbn_id) + " for update", Variant(0));
  // Two limits apply: what is left of the paid voucher on the account, read under the lock just
  // taken, and the value the caller gives for it. With 60 left, sbnval 100 and val 80, the
  // relation is made for 60.
  const double rest = std::min(GetRemainValOfbond(Session, Sbn_id, Accid, CurId, CurEqual, sbndate), sbnval);
  if (!(rest > 0)) return false;
  double value = val < rest ? val : rest;
  double discount = 0;
  insup_bond_relations(Session, 1, 0, Fbn_id, Sbn_id, value, Accid, Client_accId, CurId, CurEqual, Fld_AutoRecord,
                       sbnval, rest, fbndate, sbndate, Fld_CheckPaymentdiscount, discount, ABondList);
  return true;
}

// Lists the vouchers at the other end of this voucher's relations. The inner select sums the
// relations per voucher, the outer one its journal lines. Joined in one step, two relations and
// three lines would give six rows and inflate both sums.
void TDC_BondReleations::GetBondPayments(int bn_id) {
  if (bn_id == 0) return;
  Tu_session& s = *Fsession;
  BondPaymentList.Clear();
  const std::string D = Digits(s);
  SqlLines sql;
  sql.Add("SELECT x.*");
  sql.Add("  ,sum(abs((round(" + LineValueIn(FCurId, FCurEqaul) + "," + D + ")))) as bn_val");
  sql.Add(",acc_moneymoves.mm_r_id");
  sql.Add("from ");
  sql.Add("(select  sum(abs((round(" + RelationValueIn(FCurId, FCurEqaul) + " ," + D + ")) )) as pVal,");
  sql.Add("Bn_Id");
  sql.Add(",Bn_Date");
  sql.Add(",bn_type as bn_typeid");
  vouchers_detail::Fn(s).GetBnOrginName(&sql, true, "bn_orginname", "", true);
  sql.Add(BillNumberOrOwn());
  sql.Add(",Bn_OrginId,Bn_orgin2");
  sql.Add("FROM ");
  sql.Add("  acc_bonds");
  // The if() picks the opposite end: when bn_id is the first voucher the second one is joined,
  // otherwise the first. The account test sits in this join condition, so the "or" in the where
  // clause below cannot bypass it.
  sql.Add("inner join  bond_relations on   ((acc_bonds.bn_id=if(bond_relations.br_fbn_id=" + N(bn_id) +
          ",bond_relations.br_sbn_id,bond_relations.br_fbn_id ))   and (bond_relations.br_accid=" + N(FAccId) + "))");
  sql.Add("  left outer join paper_note ON (acc_bonds.Bn_Orgin2=" + N(kBnOriginPaperNote) +
          " and acc_bonds.Bn_OrginId= paper_note.pn_id)");
  sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_bonds.bn_Date", N(FCurId));
  sql.Add("where bond_relations.br_fbn_id=" + N(bn_id));
  sql.Add("or  bond_relations.br_sbn_id=" + N(bn_id));
  sql.Add("group by bn_id");
  sql.Add(") as x");
  // The bracket opened after "on" is closed two steps further down, which leaves room for the
  // optional client condition. As an inner join it drops vouchers that have no line on the
  // account.
  std::string join = "inner join acc_moneymoves on ((bn_id=mm_bn_id) and (mm_acc_id=" + N(FAccId) + ") ";
  if (s.Options().UseSameAccForClients) join += " and (Client_accid=" + N(FClient_accId) + ")";
  sql.Add(join);
  sql.Add("  )");
  // The subquery's own rate join is not visible out here, so the lines need another one, this time
  // by the line's date and not the voucher's.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", N(FCurId));
  sql.Add("group by bn_id");
  sql.Add("order by ");
  sql.Add(" Bn_Date,Bn_Id");
  auto q = s.Connection().CreateQuery();
  q->SQL().Add(sql.Text());
  q->Open();
  // Bn_OrginVal takes the voucher's value and Bn_PaymentVal the part linked to bn_id. Remaining
  // values are set to 0, not computed, so these records serve for showing payments and not for
  // pairing.
  for (; !q->Eof(); q->Next())
    BondPaymentList.Add(false, q->FieldByName("Bn_Id").AsInteger(), 0, 1, 1, q->FieldByName("Bn_orgin2").AsInteger(),
                        q->FieldByName("Bn_OrginId").AsInteger(), q->FieldByName("bn_typeid").AsInteger(),
                        q->FieldByName("bn_orginname").AsString() + " : " + q->FieldByName("Bn_Origin").AsString(),
                        q->FieldByName("Bn_Date").AsDateTime(), q->FieldByName("bn_val").AsFloat(),
                        q->FieldByName("pVal").AsFloat(), 0, q->FieldByName("mm_r_id").AsString(), "", 0, 0, false,
                        false);
}

// Returns the ids at the other end of the voucher's relations, most recent relation first and
// without repeats. No account filter applies, unlike GetBondPayments. With no relations
// group_concat gives null, for which the empty default stands in.
std::string TDC_BondReleations::GetRelatedBnList(Tu_session& Session, int Bn_Id) {
  const std::string id = N(Bn_Id);
  return IdListText(Session.Connection()
                        .RunSelect("select group_concat(distinct(if(br_fbn_id=" + id +
                                       ",br_Sbn_id,br_fbn_id)) order by br_id desc) FROM `bond_relations` where " + id +
                                       " in (br_fbn_id,br_Sbn_id)",
                                   Variant(""))
                        .ToString(),
                    "");
}

}  // namespace quenda
