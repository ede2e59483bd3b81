// TDc_StorPricing: the price and cost lookups of the stock service for one session. Bills,
// point of sale and reports ask it for the price of a price kind, the special prices that
// override it (branch, client, delivery company), the branch VAT of an item, the stock key of
// a balance row and its last cost, the posting accounts of an item and its stock limits, and
// the price lists that price many items in one statement.
//
// What callers may rely on:
// - It keeps no state: every call reads the session's options, user privileges, branch and
//   company connection afresh, so a new login or option counts at once.
// - Ids enter SQL as integers, texts through SqlQuotedStr, numbers in the program's "." format;
//   the SQL texts are exact (callers compare and splice them).
// - Reads raise the connection layer's error; writes go through RunCommand and their failure
//   is ignored. A missing row gives the stated default, never an error.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class SqlLines;
class Tconnection;
class Tu_session;
class TBC_Options;
class TBc_Functions;
class TBc_StorFunctions;
class TFiFoList;
class TDiscountRec;
class TQuery;
class Variant;
struct TFifoBillCut;
namespace pricing_detail {
struct TReadAheadPlan;
}

// The posting accounts of one item; -1 = unset.
struct Tmat_accs {
  int m_acc = -1, m_sup_acc = -1, m_dic = -1, m_dic2 = -1, m_add = -1, m_gift = -1, m_addgift = -1,
      m_acccost = -1, m_accstor = -1, m_cc = -1, m_vat = -1;
};

// The stock key of a balance row besides the item and the store: section values, serial,
// specification ids, cost centre and branch. Which parts count is up to the options.
struct TStockKey {
  StrArray mat_sec;  // up to six section values
  std::string mat_sn;
  int colorid = 0, sizeid = 0, sourceid = 0, percentid = 0, ccid = 0, brid = 0;
};

// A stock key whose cost is kept: the item, the store (0 unless each store keeps its own cost)
// and the parts of TStockKey that the options separate (the others left empty).
struct TCostKey {
  int item = 0, store = 0;
  TStockKey key;
};

// What a price-kind lookup may need beyond item, unit, currency, privilege flag and branch.
// `key` carries the sections, serial, specification ids and cost centre of the bill line
// (its brid is not used: the branch is the lookup's own argument). Each kind reads only its
// own fields; GetCostPrice and UseCostRoundDigits are accepted and have no effect.
struct TPriceLookup {
  TStockKey key;
  int StorId = 0;
  long double requestAmt = 0;
  TDateTime Uptodate;  // 0 = no date limit
  int ClientId = 0;
  long double ReturnAmt = 0;
  int IgnorBillId = 0;
  int SecondaryPrtype = -1;  // fallback kind of the last-price kinds; -1 = none
  bool GetCostPrice = false, GetLastCostIfNoAmount = false, UseCostRoundDigits = false;
  int CurrentBillId = 0;
  TDateTime CurrentBillMOvementDAta;
  TFiFoList* FiFoList = nullptr;
  int BeforeBDId = 0, BeforBillId = 0;
  long double ReversedAmount = 0;
  TDiscountRec* DiscountRec = nullptr;
};

// The arguments the four price lists share. Id lists are comma texts that reach SQL only as
// the integers in them; ConDitionMateriaTb must be a plain table name; BillTypes is "(1,2,3)"
// or the one-character text of a double quote for all bill types.
struct TPriceListArgs {
  bool AddAsTempTable = false;
  int matid = 0;  // 0 = all items
  std::string Children_MatClass, MultiMat;
  int brid = 0;
  std::string ConDitionMateriaTb;
  std::string BillTypes = "\"";
  bool SeperateSn = false, SeperateColor = false, SeperateSize = false, SeperateSource = false,
       SeperatePercent = false, CheckPermissions = false, SeperateCC = false, SeperateBr = false;
};

class TDc_StorPricing {
 public:
  explicit TDc_StorPricing(Tu_session& session) : session_(&session) {}

  // ---- price kinds ------------------------------------------------------------------------
  // The price of one unid of an item in pr_id by price kind: the standard prices (kinds 0..3,
  // 17, 18) with the branch override, the bill-line and balance kinds 4..16, 21 and 22 from
  // `more`; kinds 19, 20 and any value outside 0..22 give 0. Rounded to the extended digits,
  // except where a missing privilege answers 0 at once.
  long double GetMatPriceWithPS(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                bool IgnorPricePrivilage, int brid, const TPriceLookup& more = {}) const;
  long double GetBranshSpecialPrice(int Brid, int Pr_type, int pr_id, int utid, double Pr_Equal,
                                    long double DeFaultVal) const;
  bool HaveBranchSpecialPrice() const;
  static std::string GetMatBalancingAmountField(bool ForSell);
  static std::string GetMatBalancingTotalField(bool ForSell);
  static int GetPriceId(int PrIndex) { return PrIndex; }

  // ---- lists of price kinds ----------------------------------------------------------------
  // (caption, kind) entries that a caller context PrType offers, in the fixed order of the
  // kinds, each only when the user holds its privilege (when ACheckPermisions is set); kinds in
  // PriceList are offered whatever the context. WithDetroy has no effect.
  using TPriceKindList = std::vector<std::pair<std::string, int>>;
  void FillListWithPrice(TPriceKindList& lst, int PrType, bool WithActualMedBuyPrice, bool WithDetroy,
                         bool addclientsprice, bool ExceptCostPrice, bool AddAllPrices, bool AddNoPrice,
                         const std::string& NoPriceCap, const IntArray& PriceList, bool ACheckPermisions) const;
  // Kind 16 when the user holds its privilege or no check is asked.
  void ActualMBToList(TPriceKindList& lst, bool ACheckPermisions) const;
  // Kind 12 when the user holds its privilege, whatever the caller's check flag.
  void AddFiFoToList(TPriceKindList& lst) const;
  // The caption of one kind as the fullest list offers it; "" when the user may not see it.
  std::string PriceIndexToPriceName(int PrIndex) const;

  // ---- special prices and branch VAT ------------------------------------------------------
  long double CheckclientspecialPr(int Mid, int utid, int Mprid, double MprEqual, int ClinetId, long double DefVal,
                                   int Pr_Id, double Pr_Equal, int Pr_type, int Brid) const;
  long double CheckDelCompspecialPr(int utid, int Mprid, double MprEqual, int DelCompId, long double DefVal,
                                    int Pr_Id, double Pr_Equal) const;
  void GetBranshSpecialVat(int Brid, int Material_ID, int MatCurID, int BillCurId, double MAtCurEqual,
                           double BillCurEqual, bool& mat_usevatper, long double& mat_vatper,
                           long double& VAtVal) const;

  // ---- stock key and last cost ------------------------------------------------------------
  // The reads the lines of a bill being written announce (TReadAheadScope): the items whose
  // balance rows no other line of the bill touches (average cost, balance row), and the units
  // of its lines (standard prices).
  static constexpr const char* kReadAheadStockItems = "stock_items";
  static constexpr const char* kReadAheadUnits = "units";
  std::string GetMAtBalancingCondtion(int Process_Material_ID, const TStockKey& key) const;
  int GetMAtBalancingINdex(int Process_Material_ID, int strid, const TStockKey& key) const;
  // While the items are announced, fetches what GetMatCostPrice (with these arguments and
  // GetMatAmount) and GetMAtBalancingINdex (for each of `stores` with `row_key`) will ask of
  // every announced item, in one round trip; the reads then take their answers from it.
  void ReadCostAndBalanceRowsAhead(int Mid, int pr_id, double Pr_equal, const TStockKey& cost_key, int Storid, int brid,
                                   const std::vector<int>& stores, const TStockKey& row_key) const;
  void UpdateMatLastCost(int Process_Material_ID, int strid, const TStockKey& key, long double Fld_CostVal) const;
  // The six section values joined by "~" (each stripped of its own "~"); empty when sections
  // are not in use or every value is empty (then the row's mat_col is NULL).
  std::string MatColText(const StrArray& mat_sec) const;

  // The latest purchase cost per base unit of a grouped SELECT's key, in the cost currency
  // CurId at CurEqual (SQL expressions); the statement joins bill_detail, bill, bill_type and
  // the line unit as units1.
  std::string GetLastCostSql(SqlLines* Sql, const std::string& CurId, const std::string& CurEqual,
                             const std::string& ResultFieldName, bool AddComma) const;
  // Appends the script that fills the MEMORY table aTempTbl with "LastCost" per stock key, for
  // the keys that the bill, the dates, the branch, the items and the bill types choose.
  // BillTypeList: "(1,2)", the one-character text of a double quote for all, or empty for none.
  void GetMatsLastCost(SqlLines& tq, const std::string& aTempTbl, int bill_id, int ExceptBill, TDateTime FrmDate,
                       TDateTime todate, const IntArray& MatList, int brid, const std::string& BillTypeList) const;
  // Lines that bring purchase cost: purchases that are not returns, and with the option
  // ReturnBuyEffectCost also returns of sales.
  std::string PurchaseLineCondition() const;
  // Recomputes those keys' last costs into their balance rows, in one script.
  void UpdateMatLastCostForBill(int bill_id, int ExceptBill, TDateTime FrmDate, TDateTime todate,
                                const IntArray& MatList, int brid, const std::string& BillTypeList) const;
  // The cost keys of the stored lines of bill `bill_id` that move stock (a line of each store
  // it leaves or enters), each once, in the order of their first line.
  std::vector<TCostKey> BillCostKeys(int bill_id) const;
  // Sets each key's last cost to the cost its stored lines leave it at when walked to the end,
  // as a full cost recalculation does: the store's own average where each store keeps its own
  // cost (with the moves into it), else the cost of the key's latest purchase line. A key with
  // no such line keeps the last cost it has, which a full recalculation leaves as well. A key
  // given twice counts once.
  void UpdateKeysLastCost(const std::vector<TCostKey>& keys) const;

  // ---- FIFO cost ---------------------------------------------------------------------------
  // The first-in-first-out cost of RequestAmt units unid (-1: the whole stock) in pr_id, from
  // the oldest incoming batches the stock still holds; FiFoList (cleared first) receives the
  // batches taken. Quantities the batches cannot cover are costed at 0. Not rounded.
  long double Get_Mat_FifoPrice(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid,
                                long double Pr_Equal, long double RequestAmt, long double ReturnAmt, bool EffectAVG,
                                long double ReversedAmount, TFiFoList* FiFoList) const;
  // The cost per line unit at which an incoming line joins the first-in-first-out layers: a
  // purchase at its net price, a return or transfer at the cost it recorded.
  std::string FifoLayerCostField(const std::string& typeTb, const std::string& detailTb) const;

  // ---- average cost -----------------------------------------------------------------------
  // The cost currency: the item's own with UseMatCurForCost, else the base currency 1 at 1.
  int GetMatCostCurId(int AMatId, int ACurId) const;
  double GetMatCostCurEqual(int AMatCurId, double AMatCurEqual, TDateTime ATransactionDate, int ATransactionCurId,
                            double ATransactionCurEqual) const;
  // The actual average cost of one unID (ut_eqaul -1: its factor) in pr_id: the balance rows'
  // last costs weighted by their quantities, a row of 0 or less weighing 1. With GetMatAmount,
  // Mamount gets the stock in that unit. No balance row gives 0. With GetMatAmount,
  // GetLastCostIfNotExists and a bill (BillId, movementDAte), nothing in stock gives the last
  // purchase cost before that bill instead.
  long double GetMatCostPrice(int Mid, int unID, long double ut_eqaul, int pr_id, double Pr_equal,
                              const TStockKey& key, int Storid, bool GetMatAmount, long double& Mamount,
                              int brid, bool GetLastCostIfNotExists = false, int BillId = 0,
                              TDateTime movementDAte = TDateTime()) const;

  // The cost of unitEqual base units in pr_id on the latest purchase line before the bill (its
  // id and date; with a day ranked by cost, every purchase of its day, the last the walk meets
  // taken first), else on the previous year's database (option LastYearFile), else on the
  // first purchase line ever; 0 without any. Mat_CurId below 1: the item's cost currency.
  // A lookup repeated within two seconds replays its previous answer.
  long double GetLAstCostBuyPRiceBeforeBill(int MAtid, int pr_id, int bill_id, long double unitEqual,
                                            TDateTime Bill_MovementDAte, long double Pr_Equal, int Mat_CurId,
                                            long double Mat_CurEqual, int Storid, const TStockKey& key,
                                            bool GetCostPrice, bool IgnorPricePrivilage) const;

  // The cost of unitEqual base units in Pr_id as a bill sees it before its own lines: the
  // stock before the bill (BuildMatCostBeforeBillSql) at its last cost, with AddAmount base
  // units worth AddAmountPrice (in Pr_id) added, so a line that brings cost gets the moving
  // average it makes. MatAmount gets the stock before the bill. Without any value and with
  // GetLastCostIfNotExists: the last purchase cost before the bill. The same statement within
  // two seconds replays the previous answer with its added quantity and cost, so that a second
  // line of one item in one bill starts where the first left. BeforeTheDay: the stock and cost
  // before the bill's day, whatever the ids of that day's bills.
  long double GetMatCostPriceBeforeBill(int MAtid, int bill_id, long double unitEqual, TDateTime Bill_MovementDAte,
                                        int Pr_id, long double Pr_Equal, const TStockKey& key, int Storid,
                                        long double& MatAmount, int MatCurId, long double MatCurEqual,
                                        bool ExceptBillItems, long double AddAmount, long double AddAmountPrice,
                                        int uptoBillId, int uptobilldetailid, bool GetLastCostIfNotExists,
                                        bool BeforeTheDay = false) const;
  // Forgets the answers the two lookups above keep for two seconds, so that the next ones read
  // the lines as they stand: a cost recalculation asks each stock key once and never wants the
  // answer of a run before it.
  void ForgetCostLookups() const;

  // The actual average cost of price kinds 13 and 16: the last purchase cost before bill
  // `beforebill` when one is given, else the average cost now. UtEQaul -1: the factor of unid.
  // The average is read without the stock, so GetLastCostIfNoAmount does not come into play.
  long double getActualMatMedAvg(int mat_id, const TStockKey& key, int StroID, int pr_id, int unid,
                                 long double Pr_Equal, int brid, int beforebill, TDateTime Movement_Date,
                                 long double UtEQaul, bool GetLastCostIfNoAmount = false,
                                 int CurrentBillId = 0) const;

  // ---- bill-line and balance prices of one item ---------------------------------------------
  // The price on the latest matching bill line (purchases for kinds 4, 14, 21, else sales) per
  // unid in pr_id: SpecificField, else the line cost (GetCostPrice), else the line price. No
  // line in this database: the previous year's (TryLastYear), else 0. DiscountRec (zeroed
  // first) gets the found line's discounts.
  long double GetMatLastPrice(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal, const TStockKey& key,
                              TDateTime Uptodate, int brid, int ClientId, int IgnorBillId, bool GetCostPrice,
                              bool IgnorPricePrivilage, const std::string& SpecificField, bool TryLastYear,
                              TDiscountRec* DiscountRec) const;
  // The average purchase or sale price from the stock balances; brid has no effect.
  long double GetMedPrice(int Mid, bool ForSell, int unID, int pr_id, double Pr_equal, const TStockKey& key,
                          bool IgnorPricePrivilage, int brid, int StorId, int mat_brid) const;
  // The highest or lowest line cost of the item's purchases or sales, per unID in pr_id.
  long double GetMaxMinPrice(int Mid, bool ForSell, int unID, int pr_id, double Pr_equal, bool IsMAxPr,
                             const TStockKey& key, int brid, int IgnorBillId) const;
  // The FIFO cost of kind 12 as the stock stood before bill Bill_ID (0: now).
  long double Get_Mat_FifoPriceBeforBill(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid,
                                         long double Pr_Equal, long double RequestAmt, int Bill_ID,
                                         TDateTime Movement_Date, bool EffectAVG, long double ReturnAmt,
                                         TFiFoList* FiFoList, int BeforeBDId, long double ReversedAmount) const;

  // ---- price lists for many items -------------------------------------------------------------
  // Each writes its statement into qry: cleared and opened, or (AddAsTempTable) appended as a
  // script that fills the MEMORY table MatPr_temp, keyed by the item and the separated key
  // columns, and left unrun. One statement or script for all items.
  // Last line prices (kinds 4, 5, 21; 20 = last incoming cost), also as they stood at each
  // sample date (columns MP0, MP1, ...). RateType 1: the rate stored on the bill.
  void getLastPriceslist(int Cur_Id, double Cur_Equal, int PrIndex, TQuery& qry, TDateTime UptoDAte,
                         bool getprocess, int RateType, const std::vector<TDateTime>& AccAgeDtSampleArr,
                         const TPriceListArgs& args) const;
  // Average prices from the stock balances (kinds 6, 7).
  void GetMedPriceList(bool ForSell, int pr_id, double Pr_equal, TQuery& Qry, const TPriceListArgs& args) const;
  // Actual average costs (kind 16); SeperateCostForStor keys by store.
  void GetActualMedPriceList(int pr_id, double Pr_equal, TQuery& Qry, bool SeperateCostForStor,
                             const TPriceListArgs& args) const;
  // Highest or lowest line costs (kinds 8..11).
  void GetMaxMinPricePriceslist(bool ForSell, bool IsMAxPr, int Pr_Id, double Pr_Equal, TQuery& qry,
                                const TPriceListArgs& args) const;

  // ---- posting accounts -------------------------------------------------------------------
  Tmat_accs Get_Mat_Allaccount(int Mat_id, int StorId, int bill_type, int BranchID) const;
  // The dated discount of the item that applies now (today, at this time of day) on point of
  // sale posid, branch ABrId and price kind prtpe: the item's own before its classes', this
  // device's before all devices', this price kind's before all kinds', the newest first. A
  // percent, or with IsFixedDiscount a value per line unit (ItemUtEQual base units) in the bill
  // currency at BillCurEqual; 0 and DiscountId 0 without one. BillCurId has no effect.
  long double GetMatDiscount(int ID, int posid, int ABrId, int prtpe, int& DiscountId, int BillCurId,
                             long double BillCurEqual, bool& IsFixedDiscount, long double ItemUtEQual) const;

  // ---- limits, quotas and small lookups ---------------------------------------------------
  std::string GetMatMax(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                        const std::string& asfield) const;
  std::string GetMatMin(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                        const std::string& asfield) const;
  double GetMatMinMaxLimt(int mid, int strid, bool MInLimit, double DefVal, bool GetFrmItemCardIfNoLimit) const;
  void SetResturantmatLimit(int Matid, double LimitBal) const;
  void ReesetResturantmatLimit(int Matid) const;
  static std::string GetBillDetailStorIdSql(bool GetFrmStore);
  int get_pack_list(int bill_id) const;

 private:
  Tconnection& Connection() const;
  TBC_Options& Options() const;
  TBc_Functions& Functions() const;
  TBc_StorFunctions& Stor() const;
  // One lookup of GetLAstCostBuyPRiceBeforeBill through its two-second replay; null without a row.
  Variant LastCostLookup(const std::string& statement) const;
  bool CheckMatSection() const;
  std::string LimitColumn(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                          const std::string& asfield, const char* limitField) const;
  // The key's specification-id condition on the balance columns.
  static std::string SpecCondition(const TStockKey& key);
  // The key's section condition on a balance row: its text, else "mat_col is null".
  std::string MatColCondition(const StrArray& mat_sec) const;
  // The stock key's condition on a balance row, without the item.
  std::string BalancingKeyCondition(const TStockKey& key) const;
  // With `units` (a list "1,2"), one row per unit that also names it and its item (ra_item).
  std::string StandardPriceSql(int PStype, int pr_id, double Pr_Equal, bool IgnorPricePrivilage,
                               const std::string& units = "") const;
  // The average cost read of GetMatCostPrice for `items` (one id; with per_item an id list
  // giving one row per item, named in ra_item).
  std::string MatCostPriceSql(const std::string& items, bool per_item, int pr_id, double Pr_equal,
                              const TStockKey& key, int Storid, bool GetMatAmount, int brid) const;
  // The balance-row read of GetMAtBalancingINdex for `items` (one id, or with per_item a list
  // whose rows also name their item).
  std::string BalancingIndexSql(const std::string& items, bool per_item, int strid, const TStockKey& key) const;
  // GetMatCostPrice without its fall-back: the balance rows' average; ut_eqaul -1 becomes the
  // unit's factor when a row is found.
  long double AverageCostNow(int Mid, int unID, long double& ut_eqaul, int pr_id, double Pr_equal,
                             const TStockKey& key, int Storid, bool GetMatAmount, long double& Mamount,
                             int brid) const;
  long double UnitFactor(int unID) const;  // 1 for an unknown unit
  // The read-ahead plans of those two reads.
  pricing_detail::TReadAheadPlan CostPricePlan(int pr_id, double Pr_equal, const TStockKey& key, int Storid,
                                               bool GetMatAmount, int brid) const;
  pricing_detail::TReadAheadPlan BalancingIndexPlan(int strid, const TStockKey& key) const;
  // The session branch's ancestor list for itself, else the parenthesised ancestors of Brid.
  std::string BranchFatherList(int Brid) const;

  bool Privileged(int privilege) const;
  // The bill types, the session branch and the branch brid with its sub-branches of a list.
  void AddListPermissions(SqlLines& sql, int brid) const;
  // The last-price list's price column "MP" + suffix over the alias set of that suffix.
  std::string LastPriceColumn(int PrIndex, int Cur_Id, double Cur_Equal, const std::string& suffix) const;
  // The FIFO walk over the item's incoming batches (before a bill when `before` is set).
  long double FifoFromBatches(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid, long double Pr_Equal,
                              long double onhand, long double RequestAmt, long double factor, bool EffectAVG,
                              TFiFoList* FiFoList, const TFifoBillCut* before) const;
  // The bare line cost `field` (e.g. "bill_detail.costprice") of the alias set, 0 on bill
  // types above the user's level; no privilege-448 condition, no VAT share.
  std::string LevelCostExpr(const std::string& typeTb, const std::string& detailTb, const std::string& unitTb,
                            const std::string& field) const;
  // The last-price kinds 4, 5, 14, 15 and 22 with their column choice.
  long double LastPriceKind(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal, bool IgnorPricePrivilage,
                            int brid, const TPriceLookup& more) const;
  long double BillLinePriceKind(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                bool IgnorPricePrivilage, int brid, const TPriceLookup& more) const;

  Tu_session* session_;
};

}  // namespace quenda
