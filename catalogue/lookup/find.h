// The lookup engine: which records of a kind match a text, for every search field of the suite.
// A kind is chosen by a number, the search tag; TBC_Find::find builds the hand-written SELECT of
// that tag, runs it on the session's read connection and leaves the rows open in QFind. Four
// role names say which result columns hold the key, the display text, a second display text and
// a total; getjson and getjsonv2 give the rows as JSON with those columns renamed as asked.
//
// What callers may rely on:
// - The search text reaches SQL only as a quoted literal (or as an integer where it is compared
//   with a numeric column); id lists given as text are read as integers and refused
//   (std::invalid_argument) when an item is not one; conditions and table expressions are
//   TProgramSql, names are checked.
// - With MultiSelect and selected ids, those records are always returned, first, in list order.
// - Every search bounds its rows to LimitVal (100) unless AddLimit is cleared.
// - A tag without a search (or a catalogue search tag that is not found) closes QFind, so the
//   rows of an earlier search are not mistaken for its answer; getjson then gives "{}".
// - Database errors leave find as the data layer's exception, with QFind closed.
// - One object is used by one thread at a time; the session is borrowed.
#pragma once

#include <boost/json/fwd.hpp>
#include <map>
#include <memory>
#include <string>

#include "common/datetime.h"
#include "catalogue/lookup/program_sql.h"
#include "core/types/arrays.h"

namespace quenda {

class TQuery;
class Tu_session;
class Variant;

namespace lookup {
struct TFindParams;
class TFindBuilder;
}  // namespace lookup

class TDC_Find {
 public:
  TDC_Find(Tu_session& Session, int what_to_find);
  virtual ~TDC_Find();
  TDC_Find(const TDC_Find&) = delete;
  TDC_Find& operator=(const TDC_Find&) = delete;

  std::unique_ptr<TQuery> QFind;
  bool TryToMath = false;  // narrow to the one exact match when there is exactly one
  bool AddLimit = true;
  int LimitVal = 100;
  bool MultiSelect = false;
  bool GetAllFields = false;
  std::string IDFieldname, Valuefieldname, Extrafieldname, Totalfieldname;

 protected:
  friend class lookup::TFindBuilder;

  Tu_session& Session() const { return *FSession; }

  std::unique_ptr<lookup::TFindParams> P;  // the per-tag parameters
  int FMatchtype = 0;
  IntArray FSelectedIdsList;
  std::string search_text;

 private:
  Tu_session* FSession;
};

class TBC_Find : public TDC_Find {
 public:
  TBC_Find(Tu_session& usersession, int what_to_find);
  ~TBC_Find() override;

  int WhatToFind() const { return FWhatToFind; }
  // A new tag reloads the user's match type for it.
  void SetWhatToFind(int Value);
  int Matchtype() const { return FMatchtype; }
  // Stores the match type as the user's setting for the current tag.
  void SetMatchtype(int Value);

  // Cleans the text and runs the search of the current tag. ASelectedIdsList is a comma list
  // of integer ids.
  void find(const std::string& text_to_search, const std::string& ASelectedIdsList = "");
  // The rows as a JSON array, or "{}" when QFind is not open.
  boost::json::value getjson(const std::string& idfields, const std::string& valuefields,
                             const std::string& extrafields, const std::string& totalfields) const;
  // The rows as a grid object ("columns", "datafields", "DATA"), or "{}" when QFind is not open.
  boost::json::value getjsonv2(const std::string& idfields, const std::string& valuefields,
                               const std::string& extrafields, const std::string& totalfields) const;
  // The kind of client a new record started from the client search gets; 0 for other tags.
  int GetInsertparam() const;

  // ---- per-tag parameters ----------------------------------------------------------------
  void SetId(int AID);
  void Set_Stag_ResTables_Params(int ATBId);
  void Set_STag_BondAccs_Params(int SpecialFinalAccId, const std::string& AaccList);
  void Set_STag_CostCenters_Params(bool JustSubCC, bool WithGroupCC);
  void Set_STag_Storages_Params(const TProgramSql& SpecialCondition, bool JustSubStor, int StorForBrId);
  void Set_Stag_AssetsClass_Params(bool JustSubAssetClass);
  void Set_STag_Clients(const std::string& ClientGoupList);
  void Set_STag_Classes_Params(bool WithGroupClasses, bool JustSubClass);
  void Set_STag_MatsProcs_Params(bool JustSellClasses, int MAtType, bool withoutSperatebarcode, bool GetAlternatMat,
                                 const std::string& AlternatCode, int BasicAlernatMatId, int SpecialStorId);
  void Set_STag_BillTypes_Params(int Btype_IO, int hasbond);
  void Set_STag_Currency_Params(int DefCurId, TDateTime CurrencyDate, bool CurrencyJustActive);
  void Set_STag_MatSec_Params(int MatSec_SecId);
  void Set_STag_ClientAccs_Params(int Acc_Id, int SpeicalClientAccId, bool ShowClientCur, int ACurId);
  void Set_STag_AccWD_Params(bool SearchByName, bool SearchByCode, bool EqualSearch, int SpecialAccId);
  void Set_STag_ClientAdv_Params(bool justactiveclients, bool GetClientAddress, bool JustClients, bool JustSup,
                                 int NewClientKind, int ClientGroup, const std::string& ClientList,
                                 bool ShowClientCur);
  void Set_Stag_ClientByBarcode_Params(bool justactiveclients, bool GetClientAddress, bool JustClients,
                                       int ClientGroup);
  void Set_STag_MatClass_Params(bool ShowMats, int TbSecPrinter_TbSecId, const std::string& TbSecPrinter_PrinterName);
  void Set_STag_Groups_Params(int ExceptGroupId, const std::string& GruopList);
  void Set_STag_MatService_Params(int CMatId, int Utid, int Pr_id, double Pr_equal);
  void Set_STag_MatProcBarcode_Params(const std::string& SpecialClasses, bool ShwoBalance, bool MatchBarcode,
                                      bool ShowPrice, int Prindex, int SpecialStorId, bool HideNoBalItems,
                                      int BalanceForStorId, bool HidNotActiveItems, const std::string& SpecialItems,
                                      int BranchId);
  void Set_STag_sellPoints_Params(bool IgnorPosSpecified);
  void Set_STag_Bonds_Params(bool ispayment, bool isInOUtType);
  void Set_STag_BillType_Params(bool hasbond, int billtypeinout, bool IgnorReturn, bool IsReturn, bool IgnorHasBond,
                                bool CheckStor, bool HasSotr, const std::string& BillTypeList);
  void Set_Stag_Assets_Params(bool withoutSaledAssets);
  // Table and column names are checked; the value is compared as a number or a quoted text.
  void Set_Stag_Notes_Params(const std::string& Table_name, const std::string& Result_Field,
                             const std::string& Search_Field, const Variant& Search_Value,
                             const std::string& DefValue);
  // The four show flags count only when the company uses that specification.
  void Set_Stag_MaterialSn_Params(int Mat_ID, int exceptbillid, int getremain, const std::string& ExEcptSnLint,
                                  double Ut_equal, int SpecialStor, bool AShowColor, bool AShowSize, bool AShowSource,
                                  bool AShowPercent);
  void Set_Stag_users_Params(int Brid);
  void Set_Stag_MatSpecification_Params(int SpecificType, bool JustUseItemSpecification,
                                        bool OnlyMAtCardSpecification, bool MatchSearch,
                                        const StrArray& ExceptMatSpecName, bool ShowAmount, int StorId, int MatId);
  void Set_STag_AssetsLocations_Params(int brid, int ExceptLocationId);
  void Set_STag_FinallAcc_Params(const std::string& AccCode);
  void Set_STag_OrdSumAccs_Params(const std::string& FinalAccCode);
  // SpecialPrList: integer ids, comma-separated, optionally in parentheses.
  void Set_STag_Branches_Params(const std::string& SpecialPrList, bool GetAllBranch);
  void Set_Stag_OpenTables_Params(int Opentabel_ExceptBill);
  void Set_STag_HotelResClientRoom_Params(int Hotel_FolioId);
  void Set_Stag_PaperType_Params(int PaperINout);
  void Set_Stag_OrderRefMat_Params(int MatId, int ExceptBillId1, int ExceptBillId2, bool OrderSource, int StorId);
  void Set_STag_PosRetrunOrginBill_Params(int BillTid, int POsId);
  void Set_Stag_Banks_Params(bool JustBanksThatHAveAccounts, const std::string& SpecailBankList);
  void Set_Stag_MatUnits_Params(int MatId);
  void Set_Stag_EmailReports_Params(const std::string& Email);
  void Set_STag_AllBills_Params(const std::string& SpeicalBtype, bool HideClosedBills, bool ShowClientName,
                                bool ShowBillNote, bool SortDesc, bool GetRefBillType, bool ExceptBranshCondition,
                                int ToBranchId, const TProgramSql& SpecialCondition, bool UsePOsBills);
  void Set_STag_BillsbyMaT_Params(bool HideClosedBills, bool SortDesc, bool ExceptBranshCondition,
                                  const TProgramSql& SpecialCondition, int PosId, int Matid, bool UsePOsBills);
  void Set_STag_InsurComp_Params(int ExceptInsComp);
  void Set_STag_custom_Params(const TProgramSql& Tbname, const TProgramSql& keyfield, const TProgramSqlArray& fieldsarr,
                              const StrArray& fieldsCapArr, const TProgramSqlArray& SearchFieldsArr,
                              const TProgramSql& PrivateCondition);
  void Set_STag_MatSections_Params(int SecINdex, const std::string& SecName);
  void Set_STag_DynamicBn_Params(bool workasGeneranBn, bool WorkAspaymentBd, bool HideGeneralBn, bool AddSimpleBond);
  // Table and column names are checked.
  void Set_Stag_StringFieldSearch_Params(const std::string& tbname, const std::string& FieldName,
                                         const std::string& FieldCap, const TProgramSql& SpecialCond);
  void Set_Stag_ClientDelivaryAddress_Params(const TProgramSql& SpecialCond, int FieldINdex,
                                             const std::string& FieldCap);
  void Set_Stag_TableSearchTag(int ASearchTag);
  void Set_STag_custom_payment_Params(int SpecialPOsid);
  void Set_STag_Del_Groups_Params(int ExceptGroupId);
  void Set_STag_bank_Groups_Params(int ExceptGroupId);
  void Set_STag_CustomFields_Groups_Params(int ACardId, int ExceptGroupId);
  void Set_STag_CustomFields_Params(int ACardId);
  void Set_STag_custom_PriceType(int PrType, bool WithActualMedBuyPrice, bool WithDetroy, bool addclientsprice,
                                 bool ExceptCostPrice, bool AddAllPrices, bool AddNoPrice, const std::string& NoPriceCap);
  void Set_STag_ClientAddressRegion(bool AShowAllAdress, bool ShowAddressBranches, int AFatherId);
  void Set_STag_DelvClientTel(int clientid);
  void Set_STag_DelvClientAddress(int clientid);
  void Set_STag_CLientManipulate(int AClientId);
  void Set_STag_DelWayes(int Adevid);
  void Set_STag_PosOffers(bool APosOffersJustActiveOffers);
  void Set_STag_DelTarget(int ADelTargetDelId, bool ADelTargetIsGroup);
  void Set_STag_DriverTarget(int ADriverTargetDriverId, bool ADriverTargetIsGroup);
  void Set_STag_ClientTarget(int AClientTargetClientId, bool AClientTargetIsGroup);
  void Set_STag_Driver_Params(bool IncludeNoteActive);
  void Set_STag_Garcon_Params(bool IncludeNoteActive);
  void Set_STag_DelComp_Params(bool DelCompIncludeNotActive);

 private:
  // Column name -> output name for the role names of the last search and the caller's names.
  std::map<std::string, std::string> RoleNames(const std::string& idfields, const std::string& valuefields,
                                               const std::string& extrafields, const std::string& totalfields) const;

  int FWhatToFind = 0;
};

// The delivery-address expressions of the client card, which the address searches read; the
// master-data library registers them at start-up. Both take the JSON column, the array name and
// the SQL expression of the index.
struct TLookupAddressSql {
  // Part 0 city, 1 street, 2 region, 3 details.
  std::string (*PartByIndex)(int AIndex, const std::string& AField, const std::string& AArray,
                             const std::string& AArrayIndex) = nullptr;
  // The parts on one line joined by the separator.
  std::string (*Caption)(const std::string& ASeparator, const std::string& AField, const std::string& AArray,
                         const std::string& AArrayIndex) = nullptr;
};
void SetLookupAddressSql(TLookupAddressSql sql);

}  // namespace quenda
