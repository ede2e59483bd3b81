// TDc_StorFunctions / TBc_StorFunctions: the session's stock service. Bills, point of sale,
// master-data cards and reports ask it for SQL fragments (conditions, value expressions, column
// lists), for single values (names, ids, numbers) and for whole statements written into a
// query the caller owns.
//
// What callers may rely on:
// - It keeps no state of its own beyond the six cost-lookup cache fields: every call reads the
//   session's options, user, branch, language and company connection afresh.
// - The SQL texts are exact (blanks, line breaks and aliases included): callers compare and
//   splice them. Ids enter SQL as integers, texts through SqlQuotedStr, numbers in the
//   program's "." format.
// - Reads raise the connection layer's error; writes go through RunCommand and their failure
//   is ignored.
// - A method given SqlLines adds whole lines to it (null: the text is only returned); a method
//   given a TQuery closes it, replaces its SQL and opens it.
// - Column and table name arguments are program text, never user input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "stock/service/mat_sections.h"

namespace quenda {

class SqlLines;
class TQuery;
class Tconnection;
class Tu_session;
class TBC_Options;
class TDc_Functions;
struct TMatSpec;
struct TMatDiminstion;
struct TMarluxEquationElement;
struct TMatSections;
class TDc_BarcodeCompinationList;
class TStringList;
class Variant;
struct TReportTable;
using TReportTables = std::vector<TReportTable>;
using T2DStringArray = std::vector<std::vector<std::string>>;



// One stock batch of an item (a store, an expiry date and a serial with the quantity it
// holds), or one part of a quantity split over such batches. Storage_ID -1 marks the part that
// the stock cannot cover.
struct Mat_Amt {
  int Storage_ID = 0;
  std::string Storage_Name, Storage_Code;
  int Material_ID = 0;
  double Material_Amount = 0;  // base units
  TDateTime Expire_Date;
  bool Mat_Exp = false;       // the list was made by expiry date
  double Mat_Price = 0;       // latest sell price per base unit (SetSnPriceFromBuyBills)
  double MatBuyPrice = 0;     // latest purchase price per base unit (SetSnPriceFromBuyBills)
  std::string m_Sn;
};
using TMatDividArr = std::vector<Mat_Amt>;

class TDc_StorFunctions {
 public:
  explicit TDc_StorFunctions(Tu_session& ParentSession);
  virtual ~TDc_StorFunctions();
  TDc_StorFunctions(const TDc_StorFunctions&) = delete;
  TDc_StorFunctions& operator=(const TDc_StorFunctions&) = delete;

  Tu_session& ParentSession() const { return *FParentSession; }
  // The helper as a JSON object text of its six cache fields.
  std::string ToJson() const;

  // Privilege checks (cost prices 448, re-coding classes 666) go through this hook when set, else
  // through the session's privilege check; with neither, every privilege is granted.
  void SetPrivilegeCheck(std::function<bool(int privilege)> check) { privilege_check_ = std::move(check); }

  // ---- bill or point-of-sale tables -------------------------------------------------------
  // The point-of-sale name when AUsePos_bill and the option AutoPostPosBills is off.
  std::string GetPOsBilltblName(bool AUsePos_bill) const;
  std::string GetPOsBillDettblName(bool AUsePos_bill) const;
  std::string GetPOsBillDiscountstblName(bool AUsePos_bill) const;
  std::string GetPOsAddTbName(bool AUsePos_bill) const;
  std::string GetPosBillDeliveryTbName(bool AUsePos_bill) const;
  std::string GetPosBillMMdetailsTbName(bool AUsePos_bill) const;
  std::string GetPOsPaymentDettblName(bool AUsePos_bill) const;
  std::string GetPOsReferenceDettblName(bool AUsePos_bill) const;

  // ---- bill value and condition fragments -------------------------------------------------
  std::string AddBillGeneralConDtions(SqlLines* sql, bool AddAnd, const std::string& TblName,
                                      bool ShowHideRoutedPerLevel) const;
  std::string CorrectBilltotalPrivilage(bool addas, bool IgnorPricePrivilage, bool DecVatValue, bool decInsurVal,
                                        const std::string& ATbBill) const;
  std::string CorrectCostbuyPricePrivilage(bool addas, bool IgnorPricePrivilage, bool CheckCostPricePrivilage) const;
  std::string GetcostbuypriceField(const std::string& ABill_typeTbl, const std::string& Abill_detailTbl) const;
  static std::string CorrectBillValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                               const std::string& ValFld, const std::string& BillCurId,
                                               const std::string& BillCurEqaul, const std::string& CurBullTbl);
  static std::string CorrectBillValForCurrency(int CurId, double CurEqual, const std::string& ValFld,
                                               const std::string& BillCurId, const std::string& BillCurEqaul,
                                               const std::string& CurBullTbl);
  static std::string CorrectOrderValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                                const std::string& ValFld);
  static std::string CorrectOrderValForCurrency(int CurId, double CurEqual, const std::string& ValFld);
  bool CheckVatEnabled(bool BType_usevat, bool BType_usettc) const;
  std::string AddMatGroupCondition(SqlLines* Sql, int group_id, const std::string& MaterialIdField,
                                   const std::string& condition) const;
  std::string AddMatGroupCondition(SqlLines* Sql, const IntArray& group_id, const std::string& MaterialIdField,
                                   const std::string& condition) const;
  std::string GetItemGruopItems(const IntArray& MatGroupId) const;
  std::string GetItemGruopItems(int MatGroupId) const;
  void addMatLimitTb(SqlLines& str, const std::string& MatIdField, bool AddStorageTojoin, int StrId,
                     const std::string& StorageField) const;
  // A bill line's discount, addition and VAT, per unit of the line or (GetRowTotal) per row,
  // hidden on bill types above the user's level unless IgnorPricePrivilage.
  std::string GetBillItemDiscount(bool IgnorPricePrivilage, bool GetRowTotal, bool GetOverDiscount,
                                  const std::string& UnitTbl, bool ExcludeVat, const std::string& ATbBillDet) const;
  std::string GetBillItemAdd(bool IgnorPricePrivilage, bool GetRowTotal, bool GetOverAdd, const std::string& UnitTbl,
                             bool ExcludeVat, const std::string& ATbBillDet) const;
  std::string GetBillItemVat(bool IgnorPricePrivilage, bool GetRowTotal, const std::string& ATbBillDet) const;
  std::string GetPriceColNameByIndex(int Prindex, bool AddCommaB4, bool CheckPermissions, bool SetBranchPrice) const;
  // Callers pass standard kinds only; another kind gives an empty text.
  std::string GetStandardPrField(int PriceIndex, int Pr_Id, double Pr_Equal, bool AddBranchPrice,
                                 const std::string& UnitTbl, const std::string& CurTbl) const;
  void AddStandardPricessToSql(SqlLines& sql, bool AddComma, int Pr_Id, double Pr_Equal, bool ACheckPricePrivilage,
                               bool SetBranchPrice) const;
  static bool CheckIfStandardPr(int Prindex);
  static std::string GetPriceFieldByIndex(int Prindex, bool SetBranchPrice, const std::string& AUnitTb);

  // ---- item specifications and sections ---------------------------------------------------
  void GetSpecType(int SeciotnId, std::string& Fieldcaption, std::string& FieldName) const;
  void GetSepcByCode(const std::string& Code, int SpecSecId, std::string& SpecName, int& SpecId,
                     bool CheckName) const;
  std::string GetMatSpecificationName(int msd_id) const;
  static std::string GetBillDetailsSpecificationFieldByType(int msd_sectionid);
  static std::string GetMat_balancingSpecificationFieldByType(int msd_sectionid);
  void AddMatSpecificationConditionSql(SqlLines& Sql, int ColorId, int SizeID, int SourceId, int PercentId,
                                       const std::string& ColorFieldname, const std::string& SizeFieldname,
                                       const std::string& SourceFieldname, const std::string& PercnetFieldname) const;
  void AddItemSpecificationGroupToSQl(SqlLines& sql, const std::string& ColorCol, const std::string& SizeCol,
                                      const std::string& SourceCol, const std::string& PercentCol,
                                      bool AddComma) const;
  // Whether the ids of specification kind `SectionId` (0..3) are in use.
  bool checkMAtSpecificationUse(int SectionId) const;
  std::string GetMatSepcCondtion(bool BillTable, int SectionId, const std::string& Mattb_SepcFieldname,
                                 const std::string& SepcTb_Fieldname, const std::string& FieldValue,
                                 const std::string& BillDetTablesName, int FieldId, bool CheckUseMatSpec) const;
  // The filter frame's conditions: specification ids and texts, chemical, note, supplier and
  // maker; the Fram* columns name the item or bill-line columns of kinds 0..3.
  struct SpecFrame {
    int ColorId = 0, SizeId = 0, SourceId = 0, PercentId = 0, ChecmicalId = 0, NoteId = 0, ManuCompId = 0,
        MatSupid = 0;
    std::string ColorTxt, SizeTxt, SourceTxt, PercentTxt, ChecmicalTxt, NoteTxt, ManuCompTxt;
    std::string MColor, MColorId, MSize, MSizeId, MSource, MSourceId, MPercent, MpercentId;
  };
  std::string AddMatSpecificationConditionByFram(bool BillTable, SqlLines* sql, const SpecFrame& f,
                                                 const std::string& BillDetTablesName) const;
  bool CheckMatSection(bool ignorchecksecut) const;
  void GetMatSection(TQuery& Tq) const;
  void GetAddMatSec(TMatSecAr& MatSecArr, bool ignorcheckut) const;
  static std::string Get_Sql_MatSecAmt(int MAtSecIndex, const std::string& DefVal);
  void addmatcolres(SqlLines& sql, bool justgetcol, bool ignorchecksecuck, bool JustAddColumns,
                    const std::string& ABillDetails) const;
  static void Get_SQl_MAtAddCol(SqlLines& sql, bool UseMAtSec, bool MatSecAsVariableut, bool justgetcol,
                                bool JustAddColumns, const std::string& ABillDetails);
  // Section values s1..s6 in `mat_sec`.
  void addmatcolcondition(SqlLines& sql, const StrArray& mat_sec, const std::string& BillDetailstbname,
                          bool IsFieldNAmeVal, bool AddIFNull) const;
  std::string addmatbalancecond(const StrArray& fld_mat_col) const;

  // ---- stock balances ------------------------------------------------------------------------
  // The stock key of a balance lookup: specification ids, the six section values, branch,
  // serial and cost centre (each applied only where the company keeps balances by it).
  struct StockKey {
    int mat_colorid = 0, mat_sizeid = 0, mat_sourceid = 0, mat_percentid = 0;
    StrArray mat_sec;  // s1..s6
    int brid = 0;
    std::string mat_sn;
    int mat_cc = 0;
  };
  // Quantity (without point-of-sale bills kept apart) and statistics quantity of an item in a
  // store and its sub-stores (stored_id -1: every store) as of `update` (0: now), leaving out
  // the bills of ExceptBillList.
  void Get_mat_balance(int mat_id, int stored_id, double& mat_amount, double& mat_statstic, const StockKey& key,
                       const IntArray& ExceptBillList, TDateTime update) const;
  // The quantity of Get_mat_balance without serial; St_ID 0 means every store.
  double Material_Amount_In_Storage(int Mat_ID, int St_ID, const StockKey& key, const IntArray& ExceptBilllist,
                                    TDateTime update) const;
  // Balances of many items: fills and opens Tq with mat_ammount (in the unit that UnitOrder
  // chooses, base units for 1) and the columns of the groupings asked for (Material_id,
  // storage_id, mat_colorid..mat_percentid, mat_sn, Expire_Date), in the allowed items and
  // stores, of the listed items (empty: all), of class aClassId and its sub-classes (0: any), of
  // store aStorId and its sub-stores (0: any). Expiry, and serials or specifications while the
  // company keeps no balances by them, come from the bill lines of the items they apply to (a
  // second select). aFromTransactionId > 0: only items whose balance changed after that
  // journal entry. IgnoreBalanced leaves out rows of 0. SpecialCondition is program text, added
  // as it stands.
  void Get_mats_balance(TQuery& Tq, const IntArray& aMatList, int aStorId, int aClassId, int aBrId,
                        int aFromTransactionId, bool aGorupByMat, bool aGorupBySpecifications, bool aGorupByStor,
                        bool aGorupBySn, bool aGorupByExpire, int UnitOrder, bool IgnoreBalanced,
                        const std::string& SpecialCondition) const;

  // Quantity of an item in the lines of bills after FrmBillId (leaving lines negative, a
  // transfer 0), leaving out ExceptBillList; Abill_detail is the line table.
  double GetmatAmount(int MatId, int FrmBillId, const IntArray& ExceptBillList, const std::string& Abill_detail) const;
  bool CheckIFThereIsPaperForOrgin(int Orgin, int OrginId) const;
  // Whether the item has a point-of-sale quantity limit and what point-of-sale bills after the
  // limit's start bill have left of it.
  void GetResturantMatLimit(int Material_id, bool& HaveLimit, double& RemainAmount,
                            const IntArray& ExceptBillList) const;
  // Quantity of one serial number in a store (0: every store, by the bill type's direction).
  double GetSnAmount(int ItemId, int StorageId, const IntArray& ExceptBillList, int BrId, const std::string& Sn,
                     int mat_colorid, int mat_sizeid, int mat_Sourceid, int mat_percentid) const;
  // The reservation stores of the reserving bill types, comma-joined in row order.
  std::string GetReserveStor() const;
  // Stock of an item before a bill (lines of earlier bills or dates; with BeforeBDId also the
  // earlier lines of that bill), in unit unit_id when above 0.
  double GetMatAmtBeforCurBill(int Mat_Id, int unit_id, int CurBill, int StorId, TDateTime M_Dat, const StockKey& key,
                               int IgnorBillid, int BeforeBDId) const;
  // Moves a bill position (Bill_ID, Movement_Date) past the following purchases of the item
  // until the stock CurAmt there covers RequestAmt (compared at 2 decimals); CurAmt follows.
  // When a move makes it cover, Bill_ID ends one past that purchase and ReservedAmt gets what
  // was missing before it. No further purchase: the position reached stays.
  void CorrectBillIdForRequestAMt(int mat_id, const StockKey& key, int StorId, double& CurAmt, double RequestAmt,
                                  int& Bill_ID, TDateTime& Movement_Date, int IgnorBillid, double& ReservedAmt) const;
  // Which lines of the bill's own day count before it: those of bills with a smaller id; those
  // a day ranked by cost meets first (a bill type ranked before the bill's, then a smaller id of
  // the same rank; a bill not stored yet keeps the order of ids); none.
  enum class DayLines { ById, ByCostRank, None };
  // The parts of that statement, for scripts that need the movements themselves: the two WHEN
  // lines of "Case Storage.Storage_ID" that sign a line's base quantity (leaving negative; with
  // IgnorBillid, issues of later bills 0), and the FROM and WHERE lines that choose the lines
  // before the bill (the days before M_Dat and the lines of M_Dat that Day says; with BeforeBDId,
  // also the lines of bill UpToBill before that line, unless Day is None).
  static void AddSignedMoveCaseSql(SqlLines& sql, int IgnorBillid);
  void AddMovesBeforeBillSql(SqlLines& sql, int Mat_Id, int CurBill, int StorId, TDateTime M_Dat, const StockKey& key,
                             int IgnorBillid, int UpToBill, int BeforeBDId, DayLines Day = DayLines::ById) const;

  // ---- stock batches ------------------------------------------------------------------------
  // The batches of item Mat_ID that hold stock, from its bill lines: per store, and with Expire
  // per expiry date (and serial with HasSn), up to UpDate unless Expire; a store's negative
  // movements use up the batches that follow them. Sorted by expiry day, then numeric serial.
  TMatDividArr Material_Amount_In_Part(int Mat_ID, bool Expire, TDateTime UpDate, int brid, int SpecialStorId,
                                       const IntArray& ExceptBills, bool HasSn, const std::string& Sn,
                                       int ReservationStorId) const;
  // The parts that make up Amount of item Mat_ID from its batches, oldest first, after the
  // parts MAtAr already gave to earlier lines of the document; only store Store_ID's batches
  // unless it is 0. With CheckIfamountAvilable a batch of store Store_ID and expiry CurMatExp
  // (any expiry for 0) that holds enough is the whole answer. With AmDiv what the stock cannot
  // cover comes as a last part of store -1. Ispro has no effect.
  TMatDividArr Amount_Divider(int Mat_ID, int Store_ID, double Amount, bool Expire, bool HasSn, TDateTime Update,
                              double UtEqual, const TMatDividArr& MAtAr, bool Ispro, bool AmDiv, int brid,
                              int SpecialStorId, const IntArray& ExceptBills, const std::string& CurMatSn,
                              TDateTime CurMatExp, bool CheckIfamountAvilable, bool JustSn) const;
  // Sorts batches 0..high by expiry day, then by serial read as an integer.
  static void SortMy_int_Array(TMatDividArr& batches, int high);

  // ---- classes, stores, units and codes ---------------------------------------------------
  // The store and all stores below it, cached per session generation ("0" for store 0).
  static std::string GetCashStorSons(Tu_session& session, int AStor_id);
  static void ClearCashStorSons();
  std::string GetSubStorForStorlist(const IntArray& StorList) const;
  std::string GetSubClassForClasslist(const IntArray& classList) const;
  std::string GetSubClassForClasslist(const std::string& classList) const;
  std::string GetSubClassForClasslist(int classID) const;
  std::string GetProMAterialClass(const std::string& ClassId, bool WithArc) const;
  std::string GetClassItemsList(int ClassId) const;
  // The classes with their ancestors, as the account helper's series list gives them; "" while
  // the session has no account helper.
  std::string GetClassSerieslist(const IntArray& ClassList) const;
  std::string GetClassSerieslist(const std::string& ClassList) const;
  // The ancestor of class ID at tree level wanted_level (1 = top); OrginaccLevel gets the
  // class's own level.
  int GetSpecificLevelOFMatClassSon(int ID, int wanted_level, int& OrginaccLevel) const;
  int GetMatClassID(int MId) const;
  std::string GetMatClasslist(int MId) const;
  int GetClassDefStor(int ClassId) const;
  int GetClassColor(int classid) const;
  std::string GetStockItemsList(int aStorId, int aAfterBillId, const std::string& aClassList,
                                bool aJustSellClasses) const;
  std::string GeneratMAtCode(int Pid) const;
  std::string GeneratClassCode(int Pid) const;
  // Keeps the sons counter of a tree table through its stored procedure; nothing for ID 0.
  void Change_SonsCount(int ID, const std::string& TbName, const std::string& IdFieldName,
                        const std::string& FatherFieldName, const std::string& SonCountFieldName, bool Inc) const;
  // Renumbers the items and sub-classes below a class (privilege 666); no transaction.
  void ReEncodeMatClasses(int CurClass_Id) const;
  // The unit sold most often (returns excluded) becomes each item's default sale unit.
  void UpdateUnitsDefaultsBySellings() const;
  double GetUtEqual(int Utid) const;
  int GetMatUnitId(int MId) const;

  // ---- barcodes and serial numbers --------------------------------------------------------
  std::string GetBarcodeField(const std::string& fieldname, const std::string& AsFieldNAme, bool AddAs,
                              bool AddComma) const;
  std::string GetMatBarcodeField(const std::string& AsFieldNAme, bool AddAs, bool AddComma) const;
  std::string GetMatBarocdeCondition(const std::string& searchtxt, bool UseLikeStat,
                                     const std::string& fieldname) const;
  std::string GetBarcodeFieldName(int Id) const;
  // The items that carry serial number Sn (one id per bill line, comma-joined) and the details
  // of the first line; with aTryExpDate the lines of that expiry date come first. Only with
  // the option UseSnForMatSearch; the outputs are written only when a line is found.
  std::string GetMatBySn(const std::string& Sn, TMatSpec& MatSpec, TMatDiminstion& MatDiminstion,
                         TDateTime& MatExpDate, int MatId, TDateTime aTryExpDate) const;
  bool CheckIfThereSn() const;

  // ---- name lookups -----------------------------------------------------------------------
  // The one-column and two-language lookups by method name (e.g. "GetBtypeName"); an unknown
  // name raises std::invalid_argument.
  std::string LookupName(const std::string& method, int id) const;
  std::string GetBNtypeName(int id) const;
  std::string GetMatname(int Matid, bool WithCode, int& ispro) const;
  std::string GetMatname(int Matid, bool WithCode) const {
    int ispro = 0;
    return GetMatname(Matid, WithCode, ispro);
  }
  std::string GetClassname(int Classid, bool WithCode) const;
  // The client's name, account, discount account, price kind, special price and the account
  // row that manipulations go to; empty and zero values for a client above the user's level.
  struct ClientInfo {
    std::string ClientName;
    int ClientAccID = 0, ClientDisAcc_Acc = 0, PrType = 0, CLientManipulateId = 0;
    std::string SpecialPriceId, CLientManipulateCap;
  };
  ClientInfo GetClientName(int ClientId, int Client_AccID) const;
  std::string GetAssetLocationName(int Id, int& loation_brid) const;
  std::string GetInsuranceCompName(int inscomp_id, int& inscomp_accid) const;
  // The company and one of its insurance classes ("company class"); nothing is written
  // without a row. Both ids 0: the first pair the database answers.
  std::string GetInsuranceCompNameWithLCalss(int& inscomp_id, int& inscomp_accid, int& ic_ID,
                                             std::string& insur_compName, std::string& Insur_classname,
                                             double& inscomp_discount) const;
  // Column aFIelds (a plain column name, else invalid_argument) of the item's insurance row
  // for class ic_ID, else of its item class's row, else 0.
  double GetMatInsurance(int ID, int ic_ID, int MatClassId, const std::string& aFIelds) const;
  struct PayTypeInfo {
    std::string name;
    int ptaccid = 0, pt_chargeacc = 0, pt_type = 0;
    double pt_chargePer = 0, pt_chargelimit = 0;
  };
  PayTypeInfo GetPayTypeInfo(int Ptid) const;
  std::string GetCalcUtName(int id) const;
  std::string GetClientMail(int id) const;
  std::string GetHotelResClientRoom(int id) const;
  std::string GetMatCode(int id) const;  // "0" for a missing item
  std::string GetUtName(int id) const;   // "1" for a missing unit
  std::string GetCostCenterName(int Cc_Id) const;
  std::string GetDelName(int Id, int& del_Acc_ID, std::string& Del_Pers) const;
  std::string GetDelName(int Id) const;
  int GetDelByUserId(int UserId) const;
  std::string GetBankName(int Id, int& bank_accid) const;
  std::string GetStoragename(int Strid, std::string& storkepeer) const;
  int GetAddressId(const std::string& Value, int AFatherId) const;
  std::string getoperationkindname(int opk, bool CheckShowOPtion) const;
  std::string GetUnitDefCap(int ADefINdex) const;
  void GetVatStatCap(int AVatStat, std::string& result) const;
  std::string Get_Sql_OperationKindName() const;

  // ---- bill, order and point-of-sale numbers and checks -----------------------------------
  bool CheckCashClose(bool AIsPosBill, int CurBill_Id, int CurBond, bool ACheckOPtion) const;
  bool CheckIfCcIsLocked(int Ccid) const;
  bool CheckIFBillMatsConfermity(int ABllId) const;
  void DeleteBillMatsConfirmity(int Abill_id) const;
  int GetLastPosPOstedBill() const;
  std::string GetBillUUid(int Bill_id, const std::string& ATbBill) const;
  int GetBillBillTypeId(int Bill_id) const;
  // The next table or receipt number of a point-of-sale bill type (routed bills not counted).
  // VariableName becomes a MySQL user variable; it must be a plain name (else invalid_argument).
  // A save that embeds the statement runs it inside its transaction with " for update" added,
  // as GetNewPOsBillTId does, so that numbers stay unique when several workstations save at once.
  std::string GetNewPOsBillTIdSql(int ATypeID, int ABrID, const std::string& VariableName) const;
  std::string GetNewPOsBillRIdSql(int ATypeID, int ABrID, const std::string& VariableName) const;
  int GetNewPOsBillTId(int ATypeID, int ABrID) const;
  std::string GetBillN(int Bill_Id, int& Bill_type, bool WithClientInfo, int& bond_id, bool ABills_UsePOsBills) const;
  bool CheckIFBillHasStorMoves(int billid, bool AUserPosRefrence) const;
  bool CheckIFReturnBill(int billid) const;
  bool CheckIfTThereIsBillTypeUseConInv() const;
  bool CheckIfThereExpireDate() const;
  bool CheckIfBillMustRePriceForNewClient(const IntArray& MatList, const IntArray& MatClassList, int OldClientId,
                                          int NewCLientId) const;
  int GetRefMaxListLength() const;
  bool CheckDriver(int ADriverId) const;
  bool CheckGarsonBranchAccess(int GrasonId, int BrId) const;
  // Who last did activity AType in window AWindowsId on the record ATran_uuid: the id of that
  // journal row (0 for none), the user's name and the date and time in the session's formats.
  int GetTransactionActivity(std::string& AUser, std::string& ADateTime, int ATran_uuid, int AWindowsId,
                             int AType) const;
  int GetNewOrderId(int OrTypeId) const;
  // Fills and opens the query with what the order still has to deliver (order_delivery.h) in
  // the session language, with the item sections as the options use them; true when it is empty.
  bool CheckIsOrderISClosed(int Or_Id, TQuery& qry_orderdlev, bool justpostive, bool IgnorProcessDet) const;
  // Stores in the order whether it is fully delivered (only lines with something left and not
  // components count) and answers it, whether or not the store succeeded.
  bool CheckOrderStatus(int Or_Id, TQuery& qry_orderdlev) const;
  std::string GetOrderN(int Or_Id, int& or_type, std::string& or_Hint) const;
  // An empty MatClassList matches no class instead of making the statement invalid.
  bool CheckIfBillMustReDiscountForNewClient(const IntArray& MatList, const IntArray& MatClassList, int OldClientId,
                                             int NewCLientId) const;

  // ---- type lists and buy or sell conditions ----------------------------------------------
  std::string GetBilltypesTags(int BType_iO, bool WorkasResturn, bool WorkAsExchange, bool BType_Has_Store,
                               bool BType_Has_Bond) const;
  // The bill types the session may use. SpecialIds: the types to keep (empty: all); BType_iO -2
  // for both directions; WorkasResturn "Y", "N" or empty; AddtionalFields and SpecialOrderBy:
  // plain column names (else invalid_argument), the latter replacing the order by BType_order.
  void GetBilltypesList(TQuery& Qry, const IntArray& SpecialIds, const StrArray& SpecialOrderBy, bool GetRefBillType,
                        int BType_iO, const std::string& WorkasResturn, bool OutBillOutRetrun, bool AjustbondsBill,
                        bool InBillInRetrun, const StrArray& AddtionalFields) const;
  void GetOrdertypesList(TQuery& Qry, const IntArray& SpecialIds, int Ortype_IO) const;
  void GetPaymentTypes(TQuery& Qry, bool AGetCashPT, bool aGetPointsPaytype) const;
  // SpecialIds: the asset ids to keep (empty: all).
  void GetAssetsList(TQuery& Qry, const IntArray& SpecialIds) const;
  void GetSubBillList(TQuery& Tq, int BillId, const std::string& ATbBill, const std::string& ATBBillRef) const;
  void GetCustomReport(TQuery& Tq, int Repid) const;
  void GetSalesBill(TQuery& Qry) const;
  std::string AddBuyBillTypesConditions(SqlLines* sql, bool CheckHaveBond, bool AddAnd) const;
  std::string AddSellBillTypesConditions(SqlLines* sql, bool CheckHaveBond, bool AddAnd) const;

  // ---- equation elements of a bill line ---------------------------------------------------
  struct LineValues {
    double AmountVal = 0, LengthVal = 0, WidthVal = 0, HeightVal = 0, CountVal = 0, GiftVal = 0, PriceVal = 0,
           UnitEqual = 0, MatDiscount1 = 0, MatDiscount2 = 0, MDiscountPer = 0, MDiscount2Per = 0, MColor = 0,
           MSize = 0, MSource = 0, MPercent = 0;
  };
  // A custom field as the equations see it: its name in formulas, its caption and value text.
  struct CustomFieldValue {
    std::string QueryFieldCaption, FieldCap, Value;
  };
  void GetCalcEquationElements(std::vector<TMarluxEquationElement>& Elements, const LineValues& line,
                               const std::vector<CustomFieldValue>& MatCustomFields,
                               const std::vector<CustomFieldValue>& BillDetCustomFields,
                               const TMatSecAr& MatSecArr) const;

  // ---- composite barcodes, units list, records and bill printout tables ------------------
  // The item code part of a scanned text by the company's barcode layouts, else the text.
  std::string GetMatBarcode(const std::string& text) const;
  // The barcode layouts, read on first use and again after the session's cache is cleared.
  const TDc_BarcodeCompinationList& BarcodeLayouts() const;
  static void InitMatSpec(TMatSpec& MatSpec);
  static void InitMatDimntion(TMatDiminstion& MatDiminstion);
  // The unit choices (caption, value): 60000 all units, 1 the first unit (DefaultCaption, 0 for
  // term 3677), 50000 the selling and 55000 the buying units, n the n-th unit up to the highest
  // "UT_order", and 1000000 + n the n-th item section as a variable unit.
  void GetUnitsList(TStringList& list, bool VariableUnits, bool AddFirstUnit, int DefaultCaption, bool AddSellUnit,
                    bool AddBuyUnit, bool ShowAllUnits) const;
  // Append the printout tables of a bill's instalments and paper notes; the tables fill
  // themselves (ExecProc) from their parameters: bill id, currency id and rate.
  void AddBillINstallmentToReport(TReportTables& Tables, int BillId, int CurId, double CurEqual) const;
  void AddBillPaperNoteToReport(TReportTables& Tables, int BillId, int CurId, double CurEqual) const;
  // Cut the table back to its two header rows and add one row per instalment (value, date) or
  // paper note (number, value, maturity date) of the bill in Params[0]; bill 0 leaves it as is.
  void FillInstallmentToRep(T2DStringArray& TableArray, const std::vector<Variant>& Params) const;
  void FillPaperNoteToRep(T2DStringArray& TableArray, const std::vector<Variant>& Params) const;

  // ---- shared by the parts above ----------------------------------------------------------
  Tconnection& Connection() const;
  TBC_Options& Options() const;
  int UserLevel() const;
  bool HasPrivilege(int privilege) const;
  // The language text of a term (the program's placeholder without languages).
  std::string Term(int id) const;
  // The two-language select item over the columns (the first column without languages).
  std::string LangField(const std::string& first, const std::string& second, const std::string& alias,
                        bool comma = false, bool as = true) const;
  std::string LangVal(const std::string& first, const std::string& second) const;
  // The session's general helper (one bound to the session when none is registered).
  const TDc_Functions& Functions() const;

 private:
  // The cost lookups keep their two-second answers here, in the session's stock service.
  friend class TDc_StorPricing;
  std::string FLastCostSql;
  TDateTime FLastCostDAteTime;
  std::string FLastCostResult;
  std::string FMatCostPriceBeforeBillSql;
  TDateTime FMatCostPriceBeforeBillDAteTime;
  std::string FMatCostPriceBeforeBillResult;
  Tu_session* FParentSession;
  std::function<bool(int)> privilege_check_;
  mutable std::unique_ptr<TDc_Functions> own_functions_;
  mutable std::shared_ptr<TDc_BarcodeCompinationList> barcode_layouts_;
  mutable std::string barcode_layouts_key_;
};

class TBc_StorFunctions : public TDc_StorFunctions {
 public:
  explicit TBc_StorFunctions(Tu_session& ParentSession) : TDc_StorFunctions(ParentSession) {}
};

// Makes every new session own a TBc_StorFunctions and lets the record edit locks name waiters.
// Call once at program start (tests: set-up).
void RegisterStorFunctionsSessionPart();

}  // namespace quenda
