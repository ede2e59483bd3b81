/*
 * Keeps the state of a lookup search and hands each search to the builder function registered for
 * its tag. A caller picks a tag, fills in that tag's parameters through a setter and then calls
 * find, which cleans the input, points QFind at a connection and lets the dispatched function do
 * the rest through a TFindBuilder. The setters only fill the shared parameter block P and run no
 * query, so they must come before find to have an effect on it. Id lists given as text pass
 * through one strict reader, and table or column names given as plain strings pass through
 * TProgramSql::Name.
 */
#include "catalogue/lookup/find.h"

#include <map>
#include <stdexcept>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace lookup {
namespace detail_find {

// Holds the one process-wide copy, which SetLookupAddressSql writes and AddressSql reads. Being a
// function-local static, it is constructed on first use, so registering from another file's
// start-up code does not depend on initialisation order. The language guards only the
// construction, not later assignments, so registration has to be finished before other threads
// search.
TLookupAddressSql& AddressRegistry() {
  static TLookupAddressSql registry;
  return registry;
}

// Every search tag with its search, built once.
const std::map<int, TBuilderFn>& Dispatch() {
  // The lambda runs on the first call only, and concurrent first callers wait for it. If it
  // throws, the static stays uninitialised and the next call builds the table again.
  static const std::map<int, TBuilderFn> table = [] {
    TTagTable all;
    for (auto add : {AddAccountTags, AddClientTags, AddItemTags, AddTypeTags, AddDocumentTags, AddMasterTags,
                     AddPosTags, AddBankTags, AddParamTags, AddOrganisationTags})
      add(all);
    std::map<int, TBuilderFn> byTag;
    for (const TTagEntry& e : all) {
      // emplace leaves an existing key alone and reports false, so a tag claimed by two Add
      // functions stops the build instead of one search silently hiding the other. The error shows
      // at the first find of any tag, not just of the doubled one.
      if (!byTag.emplace(e.tag, e.build).second) throw std::logic_error("search tag " + std::to_string(e.tag) + " twice");
    }
    return byTag;
  }();
  return table;
}

// A comma list of integer ids; blanks around items and empty items are allowed, anything else
// that is no integer is refused, so that a list can never carry SQL.
IntArray ReadIdList(std::string_view text) {
  // Order and duplicates are kept as given: "3, ,5,3" gives 3, 5, 3, and an empty text gives an
  // empty list.
  IntArray ids;
  size_t start = 0;
  // The bound includes text.size() so that the piece after the last comma is visited too. For "7,"
  // the second round starts at 2, finds an empty item, skips it and moves start to 3, which ends
  // the loop.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = TrimView(text.substr(start, comma - start));
    if (!item.empty()) {
      // The smallest 32-bit value marks a failed conversion. It is written as a subtraction
      // because 2147483648 does not fit an int literal before the minus is applied. The price is
      // that -2147483648 itself is refused as an id.
      const int32_t missing = -2147483647 - 1;
      const int32_t id = StrToIntSafe(item, missing);
      // A second check on the characters themselves, independent of how lenient StrToIntSafe is: a
      // form such as "+5" is refused here even if it converts.
      const bool digits = item.find_first_not_of("-0123456789") == std::string_view::npos;
      // One bad item rejects the whole list, so callers get either every id or an exception, and
      // no partial result.
      if (id == missing || !digits) throw std::invalid_argument("not an id list: " + std::string(text));
      ids.push_back(id);
    }
    start = comma + 1;
  }
  return ids;
}

// A match type that no pattern knows counts as "contains".
int NormalMatchType(int value) { return value >= 0 && value <= 2 ? value : 0; }

}  // namespace detail_find

// Gives the bare list, so 3 and 5 become "3,5". InList expects the parentheses to be there
// already, so whoever combines the two has to add them.
std::string IdText(const IntArray& ids) { return IntArrayJoin(ids, ","); }

// An empty "in ()" is a syntax error in many SQL databases, so an empty list becomes the constant
// false and matches no row. Otherwise column "id" with "(3,5)" gives "id in (3,5)". Both strings
// go into the SQL unchanged, so they must already be valid SQL.
std::string InList(const std::string& column, const std::string& parenthesised) {
  return TrimView(parenthesised) == "()" ? "false" : column + " in " + parenthesised;
}

// Checks both function pointers on each call, so a search that needs the address expressions fails
// with a clear logic_error rather than calling through a null pointer. Searches that do not ask
// for them work without any registration.
const TLookupAddressSql& AddressSql() {
  const TLookupAddressSql& r = detail_find::AddressRegistry();
  if (!r.PartByIndex || !r.Caption) throw std::logic_error("the delivery-address expressions are not registered");
  return r;
}

}  // namespace lookup

// Replaces both expressions at once. A struct with either pointer left null is accepted here and
// only reported when AddressSql is next called.
void SetLookupAddressSql(TLookupAddressSql sql) { lookup::detail_find::AddressRegistry() = sql; }

// ---- TDC_Find ---------------------------------------------------------------------------------

TDC_Find::TDC_Find(Tu_session& Session, int /*what_to_find*/)
    : QFind(Session.SlaveConnection().CreateQuery()), P(std::make_unique<lookup::TFindParams>()), FSession(&Session) {}

// Defined here because the header only forward-declares TQuery and TFindParams, and destroying the
// unique_ptr members needs their full definitions.
TDC_Find::~TDC_Find() = default;

// ---- TBC_Find ---------------------------------------------------------------------------------

TBC_Find::TBC_Find(Tu_session& usersession, int what_to_find) : TDC_Find(usersession, what_to_find) {
  // Tag 0 is the "nothing chosen" state that SetWhatToFind compares against. Constructing with 0
  // therefore returns early there, reads no user option and leaves the match type at 0.
  FWhatToFind = 0;
  SetWhatToFind(what_to_find);
  // Objects created for tag 96 start with the group classes included. This happens at construction
  // only; moving an existing object to tag 96 with SetWhatToFind leaves these two parameters as
  // they were.
  if (what_to_find == 96) Set_STag_Classes_Params(true, false);
}

TBC_Find::~TBC_Find() = default;

// Changes the tag and its match type only. The parameters in P, the selected ids and any open rows
// stay as they are until a setter or find changes them.
void TBC_Find::SetWhatToFind(int Value) {
  if (Value == FWhatToFind) return;
  FWhatToFind = Value;
  // Each tag has its own user option, numbered tag + 506, so tag 5 reads option 511. SetMatchtype
  // has to use the same offset, or saved choices would not be found again.
  const std::string stored = Session().Options().ReadUserOption(Value + 506, "0");
  // Two fallbacks lead to 0: text that is not a number, and a number outside 0 to 2, such as a
  // stored "9".
  FMatchtype = lookup::detail_find::NormalMatchType(StrToIntSafe(stored, 0));
}

// Normalises before comparing, so an out-of-range value such as 7 is treated as 0 and causes no
// write when the match type is 0 already.
void TBC_Find::SetMatchtype(int Value) {
  Value = lookup::detail_find::NormalMatchType(Value);
  if (Value == FMatchtype) return;
  // Saved under the current tag, so the tag must be set before the match type. The write is given
  // Connection(), whereas most searches read from SlaveConnection().
  Session().Options().WriteUserOption(FWhatToFind + 506, std::to_string(Value), 0, "User_options",
                                      &Session().Connection());
  // Assigned after the write, so if storing the option throws, the object keeps its earlier match
  // type.
  FMatchtype = Value;
}

// Uses whatever tag, match type and parameters are set at the time of the call. The cleaned text
// and the ids are stored in members, where the builder, a friend of the base class, can read them.
void TBC_Find::find(const std::string& text_to_search, const std::string& ASelectedIdsList) {
  // Parsed before anything else, so a malformed list throws while the search text and the query
  // are still untouched.
  FSelectedIdsList = lookup::detail_find::ReadIdList(ASelectedIdsList);
  std::string text(TrimView(text_to_search));
  if (!text.empty() && text.back() == '\\') text.pop_back();  // only one trailing backslash goes
  search_text = std::string(TrimView(text));
  // The session may have replaced its read connection since the last search. Catalogue views
  // exist only on the company connection, so catalogue searches read there.
  QFind->SetConnection(FWhatToFind == 165 ? &Session().Connection() : &Session().SlaveConnection());
  // The builder is created only after the text, the ids and the connection are in place, and it
  // lives for this one search.
  lookup::TFindBuilder b(*this);
  const auto& dispatch = lookup::detail_find::Dispatch();
  // The tag is looked up at search time, not when it is set, so SetWhatToFind accepts a number
  // without a search and the outcome shows only here.
  auto it = dispatch.find(FWhatToFind);
  if (it == dispatch.end()) {
    b.Restart();  // no search for this tag: no rows of an earlier one stay
    return;
  }
  it->second(b);
}

// Tag 5 returns the NewClientKind last given to Set_STag_ClientAdv_Params, so that setter has to
// run first for the value to mean anything.
int TBC_Find::GetInsertparam() const { return FWhatToFind == 5 ? P->FNewClientKind : 0; }

// ---- parameter setters ------------------------------------------------------------------------

void TBC_Find::SetId(int AID) { P->FID = AID; }
// Writes the same field as SetId, so whichever of the two is called last decides the id.
void TBC_Find::Set_Stag_ResTables_Params(int ATBId) { P->FID = ATBId; }

// The account list replaces the earlier one instead of adding to it. Text that is not an id list
// throws std::invalid_argument, as in the other setters that take such a list.
void TBC_Find::Set_STag_BondAccs_Params(int SpecialFinalAccId, const std::string& AaccList) {
  P->FSpecialFinalAccId = SpecialFinalAccId;
  P->FAaccList = lookup::detail_find::ReadIdList(AaccList);
}

void TBC_Find::Set_STag_CostCenters_Params(bool JustSubCC, bool WithGroupCC) {
  P->FJustSubCC = JustSubCC;
  P->FWithGroupCC = WithGroupCC;
}

// The condition is a TProgramSql, not a plain string, so a caller cannot pass user text here by
// accident. The same holds for the other SpecialCondition and SpecialCond parameters.
void TBC_Find::Set_STag_Storages_Params(const TProgramSql& SpecialCondition, bool JustSubStor, int StorForBrId) {
  P->FSpecialCondition = SpecialCondition;
  P->FJustSubStor = JustSubStor;
  P->FStorForBrId = StorForBrId;
}

void TBC_Find::Set_Stag_AssetsClass_Params(bool JustSubAssetClass) { P->FJustSubAssetClass = JustSubAssetClass; }

void TBC_Find::Set_STag_Clients(const std::string& ClientGoupList) {
  P->FClientGoupList = lookup::detail_find::ReadIdList(ClientGoupList);
}

// The group flag comes first here and second in Set_STag_CostCenters_Params. Both are plain bools,
// so the compiler does not notice swapped arguments.
void TBC_Find::Set_STag_Classes_Params(bool WithGroupClasses, bool JustSubClass) {
  P->FWithGroupClasses = WithGroupClasses;
  P->FJustSubClass = JustSubClass;
}

void TBC_Find::Set_STag_MatsProcs_Params(bool JustSellClasses, int MAtType, bool withoutSperatebarcode,
                                         bool GetAlternatMat, const std::string& AlternatCode, int BasicAlernatMatId,
                                         int SpecialStorId) {
  P->FJustSellClasses = JustSellClasses;
  P->FMAtType = MAtType;
  P->FwithoutSperatebarcode = withoutSperatebarcode;
  P->FGetAlternatMat = GetAlternatMat;
  P->FAlternatCode = AlternatCode;
  P->FBasicAlernatMatId = BasicAlernatMatId;
  P->FSpecialStorId = SpecialStorId;
}

void TBC_Find::Set_STag_BillTypes_Params(int Btype_IO, int hasbond) {
  P->FBtype_IO = Btype_IO;
  P->Fhasbond = hasbond;
}

void TBC_Find::Set_STag_Currency_Params(int DefCurId, TDateTime CurrencyDate, bool CurrencyJustActive) {
  P->FDefCurId = DefCurId;
  P->FCurrencyDate = CurrencyDate;
  P->FCurrencyJustActive = CurrencyJustActive;
}

void TBC_Find::Set_STag_MatSec_Params(int MatSec_SecId) { P->FMatSec_SecId = MatSec_SecId; }

void TBC_Find::Set_STag_ClientAccs_Params(int Acc_Id, int SpeicalClientAccId, bool ShowClientCur, int ACurId) {
  P->FClient_Acc_id = Acc_Id;
  P->FClient_SpeicalClientAccId = SpeicalClientAccId;
  P->FClient_ShowClientCur = ShowClientCur;
  P->FClient_CurID = ACurId;
}

void TBC_Find::Set_STag_AccWD_Params(bool SearchByName, bool SearchByCode, bool EqualSearch, int SpecialAccId) {
  P->FAccWd_SearchByName = SearchByName;
  P->FAccWd_SearchByCode = SearchByCode;
  P->FAccWd_EqualSearch = EqualSearch;
  P->FAccWd_SpecialAccId = SpecialAccId;
}

// Besides steering the client search, NewClientKind is what GetInsertparam hands back for tag 5.
void TBC_Find::Set_STag_ClientAdv_Params(bool justactiveclients, bool GetClientAddress, bool JustClients,
                                         bool JustSup, int NewClientKind, int ClientGroup,
                                         const std::string& ClientList, bool ShowClientCur) {
  P->Fjustactiveclients = justactiveclients;
  P->FGetClientAddress = GetClientAddress;
  P->FJustClients = JustClients;
  P->FJustSup = JustSup;
  P->FNewClientKind = NewClientKind;
  P->FClientGroup = ClientGroup;
  P->FClientList = lookup::detail_find::ReadIdList(ClientList);
  P->FShowClientCur = ShowClientCur;
}

// Fills its own ClientByCode fields. Limits set through Set_STag_ClientAdv_Params are not shared
// with these, so a caller using both searches has to set both.
void TBC_Find::Set_Stag_ClientByBarcode_Params(bool justactiveclients, bool GetClientAddress, bool JustClients,
                                               int ClientGroup) {
  P->FClientByCode_justactiveclients = justactiveclients;
  P->FClientByCode_GetClientAddress = GetClientAddress;
  P->FClientByCode_JustClients = JustClients;
  P->FClientByCode_ClientGroup = ClientGroup;
}

void TBC_Find::Set_STag_MatClass_Params(bool ShowMats, int TbSecPrinter_TbSecId,
                                        const std::string& TbSecPrinter_PrinterName) {
  P->FTbSecPrinter_ShowMats = ShowMats;
  P->FTbSecPrinter_TbSecId = TbSecPrinter_TbSecId;
  P->FTbSecPrinter_PrinterName = TbSecPrinter_PrinterName;
}

void TBC_Find::Set_STag_Groups_Params(int ExceptGroupId, const std::string& GruopList) {
  P->FExceptGroupId = ExceptGroupId;
  P->FGruopList = lookup::detail_find::ReadIdList(GruopList);
}

void TBC_Find::Set_STag_MatService_Params(int CMatId, int Utid, int Pr_id, double Pr_equal) {
  P->FMatService_MatId = CMatId;
  P->FMatService_UtId = Utid;
  P->FMatService_PrId = Pr_id;
  P->FMatService_PrEqual = Pr_equal;
}

// SpecialStorId and BalanceForStorId are two separate storages and are kept in separate fields.
// Both id lists are read before the flags are stored, so a malformed list throws with the flags
// unchanged.
void TBC_Find::Set_STag_MatProcBarcode_Params(const std::string& SpecialClasses, bool ShwoBalance, bool MatchBarcode,
                                              bool ShowPrice, int Prindex, int SpecialStorId, bool HideNoBalItems,
                                              int BalanceForStorId, bool HidNotActiveItems,
                                              const std::string& SpecialItems, int BranchId) {
  P->FMatbyBarcode_SpecialClasses = lookup::detail_find::ReadIdList(SpecialClasses);
  P->FMatbyBarcode_SpecialItems = lookup::detail_find::ReadIdList(SpecialItems);
  P->FMatbyBarcode_ShwoBalance = ShwoBalance;
  P->FMatbyBarcode_MatchBarcode = MatchBarcode;
  P->FMatbyBarcode_ShowPrice = ShowPrice;
  P->FMatbyBarcode_Prindex = Prindex;
  P->FMatbyBarcode_BrId = BranchId;
  P->FMatbyBarcode_SpecialStorId = SpecialStorId;
  P->FMatbyBarcode_HideNoBalItems = HideNoBalItems;
  P->FMatbyBarcode_BalanceForStorId = BalanceForStorId;
  P->MatbyBarcode_HidNotActiveItems = HidNotActiveItems;
}

void TBC_Find::Set_STag_sellPoints_Params(bool IgnorPosSpecified) { P->FPos_IgnorPosSpecified = IgnorPosSpecified; }

void TBC_Find::Set_STag_Bonds_Params(bool ispayment, bool isInOUtType) {
  P->FpaymentMethod_ispayment = ispayment;
  P->FpaymentMethod_isInOUtType = isInOUtType;
}

// HasBond and IsReturn each come with an Ignor flag, kept as a separate field. All four are stored
// exactly as given; nothing is combined or resolved at this point.
void TBC_Find::Set_STag_BillType_Params(bool hasbond, int billtypeinout, bool IgnorReturn, bool IsReturn,
                                       bool IgnorHasBond, bool CheckStor, bool HasSotr,
                                       const std::string& BillTypeList) {
  P->FBillinType_HasBond = hasbond;
  P->FBillinType_billtypeinout = billtypeinout;
  P->FBillinType_IgnorReturn = IgnorReturn;
  P->FBillinType_IsReturn = IsReturn;
  P->FBillinType_IgnorHasBond = IgnorHasBond;
  P->FBillinType_CheckStor = CheckStor;
  P->FBillinType_HasSotr = HasSotr;
  P->FBillTypeList = lookup::detail_find::ReadIdList(BillTypeList);
}

void TBC_Find::Set_Stag_Assets_Params(bool withoutSaledAssets) { P->FwithoutSaledAssets = withoutSaledAssets; }

// The three names go through TProgramSql::Name before the value and the default are stored, since
// a name cannot be quoted like a literal. The search value stays a Variant, so its type is still
// known when the SQL is built.
void TBC_Find::Set_Stag_Notes_Params(const std::string& Table_name, const std::string& Result_Field,
                                     const std::string& Search_Field, const Variant& Search_Value,
                                     const std::string& DefValue) {
  P->FNotes_Table_name = TProgramSql::Name(Table_name).Text();
  P->FNotes_Result_Field = TProgramSql::Name(Result_Field).Text();
  P->FNotes_Search_Field = TProgramSql::Name(Search_Field).Text();
  P->FNotes_Search_Value = Search_Value;
  P->FNotes_DefValue = DefValue;
}

void TBC_Find::Set_Stag_MaterialSn_Params(int Mat_ID, int exceptbillid, int getremain,
                                          const std::string& ExEcptSnLint, double Ut_equal, int SpecialStor,
                                          bool AShowColor, bool AShowSize, bool AShowSource, bool AShowPercent) {
  const TBC_Options& o = Session().Options();
  P->FMaterialSn_M_ID = Mat_ID;
  P->FMaterialSn_exceptbillid = exceptbillid;
  P->FMaterialSn_getremain = getremain;
  // The loop below appends, so without this clear the serial numbers of an earlier call would
  // still be in the list.
  P->FMaterialSn_ExEcptSnLint.clear();
  // Splits on commas just as ReadIdList does but keeps the items as text, because serial numbers
  // need not be integers: "A1, B2,," gives "A1" and "B2". A serial number that itself contains a
  // comma cannot be passed this way.
  for (size_t start = 0; start <= ExEcptSnLint.size();) {
    size_t comma = ExEcptSnLint.find(',', start);
    if (comma == std::string::npos) comma = ExEcptSnLint.size();
    const std::string_view sn = TrimView(std::string_view(ExEcptSnLint).substr(start, comma - start));
    // The view points into the caller's string, so emplace_back makes an owned copy that outlives
    // this call.
    if (!sn.empty()) P->FMaterialSn_ExEcptSnLint.emplace_back(sn);
    start = comma + 1;
  }
  P->FMaterialSn_Ut_equal = Ut_equal;
  P->FMaterialSn_SpecialStor = SpecialStor;
  // True means the column is wanted, despite the ExEcpt in the field name: the caller's flag
  // counts only if the company option is on as well. With AShowColor true and ThereISColor false
  // the result is false. The options are read now, so a later change to them needs a new call.
  P->FMaterialSn_ExEcptColor = AShowColor && o.ThereISColor;
  P->FMaterialSn_ExEcptSize = AShowSize && o.ThereISSize;
  P->FMaterialSn_ExEcptSource = AShowSource && o.ThereISSource;
  P->FMaterialSn_ExEcptPercent = AShowPercent && o.ThereISPercent;
}

void TBC_Find::Set_Stag_users_Params(int Brid) { P->FUser_Brid = Brid; }

// The excluded names arrive as an array and are copied whole. No splitting takes place, so a name
// may contain commas, unlike the serial numbers above.
void TBC_Find::Set_Stag_MatSpecification_Params(int SpecificType, bool JustUseItemSpecification,
                                                bool OnlyMAtCardSpecification, bool MatchSearch,
                                                const StrArray& ExceptMatSpecName, bool ShowAmount, int StorId,
                                                int MatId) {
  P->FMaterialSpecification_SpecificType = SpecificType;
  P->FMaterialSpecification_StorId = StorId;
  P->FMaterialSpecification_MatId = MatId;
  P->FMaterialSpecification_ShowAmount = ShowAmount;
  P->FMaterialSpecification_JustUseItemSpecification = JustUseItemSpecification;
  P->FMaterialSpecification_OnlyMAtCardSpecification = OnlyMAtCardSpecification;
  P->FMaterialSpecification_MatchSearch = MatchSearch;
  P->FMaterialSpecification_ExceptMatSpecName = ExceptMatSpecName;
}

void TBC_Find::Set_STag_AssetsLocations_Params(int brid, int ExceptLocationId) {
  P->FssetsLoc_brid = brid;
  P->FssetsLoc_ExceptLocationId = ExceptLocationId;
}

// The account code is kept as text, not read as a number, so a code such as "0101" keeps its
// leading zero. The same goes for the code in the next setter.
void TBC_Find::Set_STag_FinallAcc_Params(const std::string& AccCode) { P->FAccFinalAcc_AccCode = AccCode; }
void TBC_Find::Set_STag_OrdSumAccs_Params(const std::string& FinalAccCode) { P->FAccWg_FinalAccCode = FinalAccCode; }

void TBC_Find::Set_STag_Branches_Params(const std::string& SpecialPrList, bool GetAllBranch) {
  std::string_view list = TrimView(SpecialPrList);
  // Strips one pair of parentheses, and only when both are present: "(1, 2)" becomes "1, 2" and
  // "()" becomes an empty list. A single unmatched one stays and makes ReadIdList throw. The size
  // check keeps a text of one character from being treated as a pair.
  if (list.size() >= 2 && list.front() == '(' && list.back() == ')') list = list.substr(1, list.size() - 2);
  P->FBranches_SpecialPrList = lookup::detail_find::ReadIdList(list);
  P->FBranches_GetAllBranch = GetAllBranch;
}

void TBC_Find::Set_Stag_OpenTables_Params(int Opentabel_ExceptBill) { P->FOpentabel_ExceptBill = Opentabel_ExceptBill; }
void TBC_Find::Set_STag_HotelResClientRoom_Params(int Hotel_FolioId) { P->FHotel_FolioId = Hotel_FolioId; }
void TBC_Find::Set_Stag_PaperType_Params(int PaperINout) { P->FPaperType_INout = PaperINout; }

// Two bill ids can be excluded at once, each in its own field.
void TBC_Find::Set_Stag_OrderRefMat_Params(int MatId, int ExceptBillId1, int ExceptBillId2, bool OrderSource,
                                           int StorId) {
  P->FRefMAt_MatId = MatId;
  P->FRefMAt_ExceptBillId1 = ExceptBillId1;
  P->FRefMAt_ExceptBillId2 = ExceptBillId2;
  P->FRefMAt_OrderSource = OrderSource;
  P->FRefMAt_StorId = StorId;
}

void TBC_Find::Set_STag_PosRetrunOrginBill_Params(int BillTid, int POsId) {
  P->FReturnPosBill_BillTid = BillTid;
  P->FReturnPosBill_POsId = POsId;
}

void TBC_Find::Set_Stag_Banks_Params(bool JustBanksThatHAveAccounts, const std::string& SpecailBankList) {
  P->FJustBanksThatHAveAccounts = JustBanksThatHAveAccounts;
  P->FSpecailBankList = lookup::detail_find::ReadIdList(SpecailBankList);
}

void TBC_Find::Set_Stag_MatUnits_Params(int MatId) { P->FMatUnit_MatId = MatId; }
void TBC_Find::Set_Stag_EmailReports_Params(const std::string& Email) { P->FEmail = Email; }

// Takes the bill types as a list of ids, which replaces the earlier list. It is read first, so a
// malformed one leaves all other bill parameters as they were.
void TBC_Find::Set_STag_AllBills_Params(const std::string& SpeicalBtype, bool HideClosedBills, bool ShowClientName,
                                        bool ShowBillNote, bool SortDesc, bool GetRefBillType,
                                        bool ExceptBranshCondition, int ToBranchId, const TProgramSql& SpecialCondition,
                                        bool UsePOsBills) {
  P->FBills_SpeicalBtype = lookup::detail_find::ReadIdList(SpeicalBtype);
  P->FBills_HideClosedBills = HideClosedBills;
  P->FBills_ShowClientName = ShowClientName;
  P->FBills_ShowBillNote = ShowBillNote;
  P->FBills_UsePOsBills = UsePOsBills;
  P->FBills_SortDesc = SortDesc;
  P->FBills_GetRefBillType = GetRefBillType;
  P->FBills_ExceptBranshCondition = ExceptBranshCondition;
  P->fBills_ToBranchId = ToBranchId;
  P->FBills_SpecialCondition = SpecialCondition;
}

// Similar switches to those of Set_STag_AllBills_Params, but stored in separate FBillsByMat
// fields, so setting one search does not configure the other.
void TBC_Find::Set_STag_BillsbyMaT_Params(bool HideClosedBills, bool SortDesc, bool ExceptBranshCondition,
                                          const TProgramSql& SpecialCondition, int PosId, int Matid,
                                          bool UsePOsBills) {
  P->FBillsByMat_HideClosedBills = HideClosedBills;
  P->FBillsByMat_SortDesc = SortDesc;
  P->FBillsByMat_ExceptBranshCondition = ExceptBranshCondition;
  P->FBillsByMat_SpecialCondition = SpecialCondition;
  P->FBillsByMat_PosId = PosId;
  P->FBillsByMat_MatId = Matid;
  P->FBillsByMat_UsePOsBills = UsePOsBills;
}

void TBC_Find::Set_STag_InsurComp_Params(int ExceptInsComp) { P->FExceptInsComp = ExceptInsComp; }

// Table, key, fields and condition arrive as TProgramSql and are stored without a further name
// check. The captions are plain strings, since they are display text and not SQL.
void TBC_Find::Set_STag_custom_Params(const TProgramSql& Tbname, const TProgramSql& keyfield,
                                      const TProgramSqlArray& fieldsarr, const StrArray& fieldsCapArr,
                                      const TProgramSqlArray& SearchFieldsArr, const TProgramSql& PrivateCondition) {
  P->FCustom_Tbname = Tbname;
  P->FCustom_keyfield = keyfield;
  P->FCustom_fieldsarr = fieldsarr;
  P->FCustom_fieldsCapArr = fieldsCapArr;
  P->FCustom_SearchFieldsArr = SearchFieldsArr;
  P->FCustom_PrivateCondition = PrivateCondition;
}

void TBC_Find::Set_STag_MatSections_Params(int SecINdex, const std::string& SecName) {
  P->FMatSec_SecINdex = SecINdex;
  P->FMatSec_SecName = SecName;
}

void TBC_Find::Set_STag_DynamicBn_Params(bool workasGeneranBn, bool WorkAspaymentBd, bool HideGeneralBn,
                                         bool AddSimpleBond) {
  P->FDynBn_workasGeneranBn = workasGeneranBn;
  P->FDynBn_WorkAspaymentBd = WorkAspaymentBd;
  P->FDynBn_HideGeneralBn = HideGeneralBn;
  P->FDynBn_AddSimpleBond = AddSimpleBond;
}

// Only the table and field names are checked as SQL names. The caption is free text and is stored
// as it comes.
void TBC_Find::Set_Stag_StringFieldSearch_Params(const std::string& tbname, const std::string& FieldName,
                                                 const std::string& FieldCap, const TProgramSql& SpecialCond) {
  P->FStrSrch_tbname = TProgramSql::Name(tbname).Text();
  P->FStrSrch_FieldName = TProgramSql::Name(FieldName).Text();
  P->FStrSrch_FieldCap = FieldCap;
  P->FStrSrch_SpecialCond = SpecialCond;
}

void TBC_Find::Set_Stag_ClientDelivaryAddress_Params(const TProgramSql& SpecialCond, int FieldINdex,
                                                     const std::string& FieldCap) {
  P->FClientDelivaryAddress_SpecialCond = SpecialCond;
  P->FClientDelivaryAddress_FieldINdex = FieldINdex;
  P->FClientDelivaryAddress_FieldCap = FieldCap;
}

// Keeps a second tag number as a parameter. It does not change FWhatToFind, so find still
// dispatches on the object's own tag.
void TBC_Find::Set_Stag_TableSearchTag(int ASearchTag) { P->FTableSearch_SearchTag = ASearchTag; }
void TBC_Find::Set_STag_custom_payment_Params(int SpecialPOsid) { P->FCustPay_SpecialPOsid = SpecialPOsid; }
void TBC_Find::Set_STag_Del_Groups_Params(int ExceptGroupId) { P->FDelGrp_ExceptGroupId = ExceptGroupId; }
void TBC_Find::Set_STag_bank_Groups_Params(int ExceptGroupId) { P->FBnkGrp_ExceptGroupId = ExceptGroupId; }

// Has its own card id, separate from the one in Set_STag_CustomFields_Params. Searching both the
// groups and the fields of a card means setting the id twice.
void TBC_Find::Set_STag_CustomFields_Groups_Params(int ACardId, int ExceptGroupId) {
  P->FCustFldGrp_CardId = ACardId;
  P->FCustFldGrp_ExceptGroupId = ExceptGroupId;
}

void TBC_Find::Set_STag_CustomFields_Params(int ACardId) { P->FCustFld_CardId = ACardId; }

void TBC_Find::Set_STag_custom_PriceType(int PrType, bool WithActualMedBuyPrice, bool WithDetroy,
                                         bool addclientsprice, bool ExceptCostPrice, bool AddAllPrices,
                                         bool AddNoPrice, const std::string& NoPriceCap) {
  P->FPrType = PrType;
  P->FWithActualMedBuyPrice = WithActualMedBuyPrice;
  P->FWithDetroy = WithDetroy;
  P->Faddclientsprice = addclientsprice;
  P->FExceptCostPrice = ExceptCostPrice;
  P->FAddAllPrices = AddAllPrices;
  P->FAddNoPrice = AddNoPrice;
  P->FNoPriceCap = NoPriceCap;
}

void TBC_Find::Set_STag_ClientAddressRegion(bool AShowAllAdress, bool ShowAddressBranches, int AFatherId) {
  P->FClientAddress_ShowAllAdress = AShowAllAdress;
  P->FClientAddress_ShowAddressBranches = ShowAddressBranches;
  P->FClientAddress_FatherId = AFatherId;
}

// The telephone and address searches each keep their own client id, so changing the client for one
// leaves the other on the earlier client.
void TBC_Find::Set_STag_DelvClientTel(int clientid) { P->FDelvTellClientId = clientid; }
void TBC_Find::Set_STag_DelvClientAddress(int clientid) { P->FDelvAddressClientId = clientid; }
void TBC_Find::Set_STag_CLientManipulate(int AClientId) { P->FCLientManipulate_ClientId = AClientId; }
void TBC_Find::Set_STag_DelWayes(int Adevid) { P->FDelWayesDevId = Adevid; }
void TBC_Find::Set_STag_PosOffers(bool APosOffersJustActiveOffers) {
  P->FPosOffersJustActiveOffers = APosOffersJustActiveOffers;
}

// The id is stored together with a flag telling whether it names a group. Pass both for each new
// target, since the id alone is ambiguous. The driver and client targets below follow the same
// pattern in their own fields.
void TBC_Find::Set_STag_DelTarget(int ADelTargetDelId, bool ADelTargetIsGroup) {
  P->FDelTargetDelId = ADelTargetDelId;
  P->FDelTargetIsGroup = ADelTargetIsGroup;
}

void TBC_Find::Set_STag_DriverTarget(int ADriverTargetDriverId, bool ADriverTargetIsGroup) {
  P->FDriverTargetDriverId = ADriverTargetDriverId;
  P->FDriverTargetIsGroup = ADriverTargetIsGroup;
}

void TBC_Find::Set_STag_ClientTarget(int AClientTargetClientId, bool AClientTargetIsGroup) {
  P->FClientTargetClientId = AClientTargetClientId;
  P->FClientTargetIsGroup = AClientTargetIsGroup;
}

// Drivers, garcons and delivery companies each have their own switch for inactive records, so
// turning it on for one does not widen the other two searches.
void TBC_Find::Set_STag_Driver_Params(bool IncludeNoteActive) { P->FDriverIncludeNotActive = IncludeNoteActive; }
void TBC_Find::Set_STag_Garcon_Params(bool IncludeNoteActive) { P->FGarconIncludeNotActive = IncludeNoteActive; }
void TBC_Find::Set_STag_DelComp_Params(bool DelCompIncludeNotActive) {
  P->FDelCompIncludeNotActive = DelCompIncludeNotActive;
}

}  // namespace quenda
