// Private parts of the lookup engine: the per-tag parameters, and the builder that every search
// works through (the SQL lines, the search text in its SQL forms, the selected ids, running the
// statement and presenting its columns).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "catalogue/lookup/find.h"
#include "core/types/arrays.h"

namespace quenda {

class SqlLines;
class TQuery;
class TBc_Functions;
class TBc_AccFunctions;
class TBc_StorFunctions;
class TBC_branch;
class TBC_Options;
class TDC_Languages;
struct TFieldDef;

namespace lookup {

// The parameters of the searches, by the setter that assigns them (names as the setters give
// them). Id lists are integers; conditions and table expressions are program SQL.
struct TFindParams {
  int FID = 0;
  int FSpecialFinalAccId = 0;
  IntArray FAaccList;
  bool FJustSubCC = false, FWithGroupCC = false;
  TProgramSql FSpecialCondition;
  bool FJustSubStor = false;
  int FStorForBrId = 0;
  bool FJustSubAssetClass = false;
  IntArray FClientGoupList;
  bool FWithGroupClasses = false, FJustSubClass = false;
  bool FJustSellClasses = false;
  int FMAtType = 0;
  bool FwithoutSperatebarcode = false, FGetAlternatMat = false;
  std::string FAlternatCode;
  int FBasicAlernatMatId = 0, FSpecialStorId = 0;
  int FBtype_IO = 0, Fhasbond = 0;
  int FDefCurId = 0;
  TDateTime FCurrencyDate;
  bool FCurrencyJustActive = false;
  int FMatSec_SecId = 0;
  int FClient_Acc_id = 0, FClient_SpeicalClientAccId = 0;
  bool FClient_ShowClientCur = false;
  int FClient_CurID = 0;
  bool FAccWd_SearchByName = false, FAccWd_SearchByCode = false, FAccWd_EqualSearch = false;
  int FAccWd_SpecialAccId = 0;
  bool Fjustactiveclients = false, FGetClientAddress = false, FJustClients = false, FJustSup = false;
  int FNewClientKind = 0, FClientGroup = 0;
  IntArray FClientList;
  bool FShowClientCur = false;
  bool FClientByCode_justactiveclients = false, FClientByCode_GetClientAddress = false,
       FClientByCode_JustClients = false;
  int FClientByCode_ClientGroup = 0;
  bool FTbSecPrinter_ShowMats = false;
  int FTbSecPrinter_TbSecId = 0;
  std::string FTbSecPrinter_PrinterName;
  int FExceptGroupId = 0;
  IntArray FGruopList;
  int FMatService_MatId = 0, FMatService_UtId = 0, FMatService_PrId = 0;
  double FMatService_PrEqual = 0;
  IntArray FMatbyBarcode_SpecialClasses, FMatbyBarcode_SpecialItems;
  bool FMatbyBarcode_ShwoBalance = false, FMatbyBarcode_MatchBarcode = false, FMatbyBarcode_ShowPrice = false;
  int FMatbyBarcode_Prindex = 0, FMatbyBarcode_BrId = 0, FMatbyBarcode_SpecialStorId = 0;
  bool FMatbyBarcode_HideNoBalItems = false;
  int FMatbyBarcode_BalanceForStorId = 0;
  bool MatbyBarcode_HidNotActiveItems = false;
  bool FPos_IgnorPosSpecified = false;
  bool FpaymentMethod_ispayment = false, FpaymentMethod_isInOUtType = false;
  bool FBillinType_HasBond = false;
  int FBillinType_billtypeinout = 0;
  bool FBillinType_IgnorReturn = false, FBillinType_IsReturn = false, FBillinType_IgnorHasBond = false,
       FBillinType_CheckStor = false, FBillinType_HasSotr = false;
  IntArray FBillTypeList;
  bool FwithoutSaledAssets = false;
  std::string FNotes_Table_name, FNotes_Result_Field, FNotes_Search_Field;  // checked names
  Variant FNotes_Search_Value;
  std::string FNotes_DefValue;
  int FMaterialSn_M_ID = 0, FMaterialSn_exceptbillid = 0, FMaterialSn_getremain = 0;
  StrArray FMaterialSn_ExEcptSnLint;
  double FMaterialSn_Ut_equal = 1;
  int FMaterialSn_SpecialStor = 0;
  bool FMaterialSn_ExEcptColor = false, FMaterialSn_ExEcptSize = false, FMaterialSn_ExEcptSource = false,
       FMaterialSn_ExEcptPercent = false;
  int FUser_Brid = 0;
  int FMaterialSpecification_SpecificType = 0, FMaterialSpecification_StorId = 0, FMaterialSpecification_MatId = 0;
  bool FMaterialSpecification_ShowAmount = false, FMaterialSpecification_JustUseItemSpecification = false,
       FMaterialSpecification_OnlyMAtCardSpecification = false, FMaterialSpecification_MatchSearch = false;
  StrArray FMaterialSpecification_ExceptMatSpecName;
  int FssetsLoc_brid = 0, FssetsLoc_ExceptLocationId = 0;
  std::string FAccFinalAcc_AccCode;
  std::string FAccWg_FinalAccCode;
  IntArray FBranches_SpecialPrList;
  bool FBranches_GetAllBranch = false;
  int FOpentabel_ExceptBill = 0;
  int FHotel_FolioId = 0;
  int FPaperType_INout = 0;
  int FRefMAt_MatId = 0, FRefMAt_ExceptBillId1 = 0, FRefMAt_ExceptBillId2 = 0;
  bool FRefMAt_OrderSource = false;
  int FRefMAt_StorId = 0;
  int FReturnPosBill_BillTid = 0, FReturnPosBill_POsId = 0;
  bool FJustBanksThatHAveAccounts = false;
  IntArray FSpecailBankList;
  int FMatUnit_MatId = 0;
  std::string FEmail;
  IntArray FBills_SpeicalBtype;
  bool FBills_HideClosedBills = false, FBills_ShowClientName = false, FBills_ShowBillNote = false,
       FBills_UsePOsBills = false, FBills_SortDesc = false, FBills_GetRefBillType = false,
       FBills_ExceptBranshCondition = false;
  int fBills_ToBranchId = 0;
  TProgramSql FBills_SpecialCondition;
  bool FBillsByMat_HideClosedBills = false, FBillsByMat_SortDesc = false, FBillsByMat_ExceptBranshCondition = false;
  TProgramSql FBillsByMat_SpecialCondition;
  int FBillsByMat_PosId = 0, FBillsByMat_MatId = 0;
  bool FBillsByMat_UsePOsBills = false;
  int FExceptInsComp = 0;
  TProgramSql FCustom_Tbname, FCustom_keyfield;
  TProgramSqlArray FCustom_fieldsarr, FCustom_SearchFieldsArr;
  StrArray FCustom_fieldsCapArr;
  TProgramSql FCustom_PrivateCondition;
  int FMatSec_SecINdex = 0;
  std::string FMatSec_SecName;
  bool FDynBn_workasGeneranBn = false, FDynBn_WorkAspaymentBd = false, FDynBn_HideGeneralBn = false,
       FDynBn_AddSimpleBond = false;
  std::string FStrSrch_tbname, FStrSrch_FieldName, FStrSrch_FieldCap;  // names checked
  TProgramSql FStrSrch_SpecialCond;
  TProgramSql FClientDelivaryAddress_SpecialCond;
  int FClientDelivaryAddress_FieldINdex = 0;
  std::string FClientDelivaryAddress_FieldCap;
  int FTableSearch_SearchTag = 0;
  int FCustPay_SpecialPOsid = 0;
  int FDelGrp_ExceptGroupId = 0, FBnkGrp_ExceptGroupId = 0;
  int FCustFldGrp_CardId = 0, FCustFldGrp_ExceptGroupId = 0, FCustFld_CardId = 0;
  int FPrType = 0;
  bool FWithActualMedBuyPrice = false, FWithDetroy = true, Faddclientsprice = false, FExceptCostPrice = false,
       FAddAllPrices = false, FAddNoPrice = false;
  std::string FNoPriceCap;
  int FClientAddress_Type = 0;
  std::string FClientAddress_FieldCap;
  bool FClientAddress_ShowAllAdress = false, FClientAddress_ShowAddressBranches = false;
  int FClientAddress_FatherId = 0;
  int FDelvTellClientId = 0, FDelvAddressClientId = 0, FCLientManipulate_ClientId = 0, FDelWayesDevId = 0;
  bool FPosOffersJustActiveOffers = false;
  int FDelTargetDelId = 0;
  bool FDelTargetIsGroup = false;
  int FDriverTargetDriverId = 0;
  bool FDriverTargetIsGroup = false;
  int FClientTargetClientId = 0;
  bool FClientTargetIsGroup = false;
  bool FDriverIncludeNotActive = false, FGarconIncludeNotActive = false, FDelCompIncludeNotActive = false;
};

// What one search works with. Builders add whole lines, as the statement is kept line by line.
class TFindBuilder {
 public:
  explicit TFindBuilder(TDC_Find& find);

  TFindParams& P;
  Tu_session& S;
  TDC_Find& Find;

  TQuery& Query() const;
  SqlLines& Sql() const;
  void Add(std::string line) const;

  // Sets the four role names, closes QFind and clears its statement.
  void Begin(std::string id, std::string value, std::string extra, std::string total) const;
  // Closes QFind and clears its statement, leaving the role names as they are.
  void Restart() const;

  // ---- the search text ------------------------------------------------------------------
  const std::string& Text() const;  // trimmed, one trailing backslash dropped
  bool HasText() const { return !Text().empty(); }
  std::string Q(const std::string& text) const;  // trimmed SQL literal
  std::string QText() const { return Q(Text()); }
  int MatchType() const;
  // The LIKE pattern of the text by the match type, as a literal.
  std::string Pattern() const;
  // The boolean-mode full-text expression of the text, as a literal.
  std::string FullText() const;
  // The client full-text condition over the seven name and telephone columns.
  std::string ClientFullTextLine() const;
  // The text as a whole number when it is one.
  std::optional<int64_t> TextAsInteger() const;

  // ---- selected ids -----------------------------------------------------------------------
  bool Selecting() const;
  void OpenSelectedIdsCondition() const;
  void CloseSelectedIdsCondition(const std::string& column) const;
  void AddSelectedIdsOrder(const std::string& column) const;

  // "(", lead + first + " LIKE " + pattern, "or", the same for `second`, ")".
  void AddLikeEither(const std::string& first, const std::string& second, const std::string& lead = " ") const;
  // With a text "order by" and the exact-hit key; without one the line `without_text` (none when
  // it is empty).
  void AddExactOrderOr(std::initializer_list<const char*> columns, const std::string& without_text) const;

  // With a text "order by", "(" name " =" q, "or", ename " =  " q ")", "desc"; else nothing.
  void AddEitherNameOrder(const std::string& name, const std::string& ename) const;

  // With a text: "and", then `line` as the text condition, open to the selected ids of
  // `id_column`.
  void AddTextCondition(const std::string& line, const std::string& id_column) const;

  // The exact-hit order key: "((a =" q ")", then "or", "(b =  " q ")" ... the last ending
  // ")) desc". Adds nothing without a text.
  void AddExactOrder(std::initializer_list<const char*> columns) const;

  // A whole list of named rows: "SELECT ", the name column, ", " id "  ", the FROM line ending
  // in "where", the name LIKE the pattern, `conditions`; then exact names first with a text,
  // else `without_text`; run matching the name; the name captioned `caption` at width 90 and
  // the id hidden. The role names are the id and the name.
  void RunNamedList(const std::string& name, const std::string& id, const std::string& from,
                    const std::string& without_text, int caption,
                    const std::function<void()>& conditions = {}) const;
  // Cards with an id and a name in two languages, matched by contains: SELECT, the id, the
  // name item, FROM, the table line, WHERE and the match; `spaced` writes the keywords as
  // " SELECT  ", " FROM " and " WHERE " with the id indented by three blanks.
  void NamedCardsHead(const std::string& id, const std::string& arabic, const std::string& latin,
                      const std::string& alias, const std::string& table_line, bool spaced) const;

  // Adds the limit line and opens, trying the exact match on the columns.
  void ExecuteSearch(const std::vector<std::string>& columns = {}) const;
  void ExecuteSearch(const std::vector<std::string>& columns, const std::string& match_text) const;

  // ---- presentation -------------------------------------------------------------------------
  TFieldDef* Col(int index) const;  // null past the last column
  TFieldDef* Col(const std::string& name) const;
  void Caption(int index, int term, int width = 0) const;
  void Caption(const std::string& name, int term, int width = 0) const;
  void CaptionText(int index, const std::string& text, int width = 0) const;
  void Hide(std::initializer_list<int> indexes) const;
  void Hide(const std::string& name) const;
  void Width(int index, int width) const;
  // Column 0 (the id) hidden, column 1 (the name) captioned.
  void HideIdShowName(int term, int width = 0) const;

  // ---- language ---------------------------------------------------------------------------
  const TDC_Languages& Lang() const;
  std::string Term(int id) const;
  std::string QTerm(int id) const { return Q(Term(id)); }
  // The name item of two language columns, added as one line.
  void AddName(const std::string& arabic, const std::string& latin, const std::string& alias, bool comma = true,
               bool as = true) const;
  std::string NameExpr(const std::string& arabic, const std::string& latin) const;
  // The contains-match of the text on two columns (independent of the match type).
  void AddLike(const std::string& arabic, const std::string& latin, bool addand) const;

  // ---- the session --------------------------------------------------------------------------
  TBc_Functions& Functions() const;
  TBc_AccFunctions& AccFunctions() const;
  TBc_StorFunctions& StorFunctions() const;
  TBC_branch& Branch() const;
  TBC_Options& Options() const;
  int Level() const;  // the user's per_level
  std::string LevelText() const;
  // The id of the account with that code on the company connection; 0 when none.
  int AccountIdByCode(const std::string& code) const;
  // The item of the first unit of a statement on the company connection whose last line gets
  // the quoted barcode; 0 when none.
  int UnitBarcodeItem(std::vector<std::string> lines, const std::string& barcode) const;
};

using TBuilderFn = void (*)(TFindBuilder&);
struct TTagEntry {
  int tag;
  TBuilderFn build;
};
using TTagTable = std::vector<TTagEntry>;

// The searches of each family, added to the dispatch table.
void AddAccountTags(TTagTable& table);
void AddClientTags(TTagTable& table);
void AddItemTags(TTagTable& table);
void AddTypeTags(TTagTable& table);
void AddDocumentTags(TTagTable& table);
void AddMasterTags(TTagTable& table);
void AddPosTags(TTagTable& table);
void AddBankTags(TTagTable& table);
void AddParamTags(TTagTable& table);
void AddOrganisationTags(TTagTable& table);

// Every column of the user table except its password digests, as ",user_permissions.<column>"
// items.
std::string UserColumnsWithoutSecrets(TFindBuilder& b);
// The comma list of the ids.
std::string IdText(const IntArray& ids);
// "column in (ids)" for a parenthesised id list, or "false" for the empty list "()", so that
// an empty list matches nothing instead of breaking the statement.
std::string InList(const std::string& column, const std::string& parenthesised);
// The registered delivery-address expressions; raises std::logic_error when none are.
const TLookupAddressSql& AddressSql();

}  // namespace lookup
}  // namespace quenda
