// The search: one statement per search, its rows read into found items, the requested lines
// matched against them.
#include "bills/rules/item_lookup.h"

#include <algorithm>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_type.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/item_pictures.h"

namespace quenda {

namespace detail_item_lookup {

// Returns an owned string rather than a view, so the result stays valid after the argument is
// gone.
std::string TrimText(std::string_view s) { return std::string(TrimView(s)); }

// Replaces from left to right and resumes after the inserted text, so a replacement that contains
// the searched text is not scanned again. The searched text must not be empty, because an empty
// one is found at every position.
std::string ReplaceAllText(std::string s, std::string_view from, std::string_view to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Backslashes out, trimmed, CR LF pairs out, trimmed again.
std::string CleanSearchText(const std::string& s) {
  std::string t = s;
  t.erase(std::remove(t.begin(), t.end(), '\\'), t.end());
  // The pairs are dropped without leaving a space, so "ab\r\ncd" becomes "abcd". A lone CR or LF
  // inside the text is not touched by this step.
  return TrimText(ReplaceAllText(TrimText(t), "\r\n", ""));
}

// A comma list from a stored setting, as integers.
std::string IdList(const std::string& text) {
  // Going through integers means that what reaches the SQL text is a list of numbers, whatever the
  // setting holds. Callers test the result for empty and then add no condition.
  IntArray ids;
  CommaTextToIntArray(text, ids);
  return IntArrayJoin(ids, ",");
}

// Flags are stored as text. Anything other than an exact upper-case "Y" reads as false.
bool YesField(const TDataSet& q, const char* name) { return q.FieldByName(name).AsString() == "Y"; }

// The item's custom columns for the text match, as plain values.
std::string CustomSearchColumns(const TCustomFields& fields) {
  // Each term starts with a comma so the result can be appended to an existing column list, and it
  // is empty when there are no custom fields. The ifnull is needed because CONCAT returns NULL as
  // soon as one argument is NULL, and a NULL never satisfies LIKE.
  std::string out;
  for (int i = 0; i < fields.Count(); ++i) out += ",ifnull(" + fields[i].QueryFieldName + ",'')";
  return out;
}

}  // namespace detail_item_lookup

// Session and Bill are kept as pointers and must outlive this object; the destructor still uses
// the session. Bill may be null, and the methods below then fall back to neutral values. The
// origin items are worked out here once, and the searches reuse that list.
TFindBillMatList::TFindBillMatList(Tu_session& Session, TDc_bill* Bill, bool SelectOneItem, bool FillItemsDefaluts,
                                   bool LoadPicture)
    : FSession(&Session),
      FBill(Bill),
      FLoadPicture(LoadPicture),
      FFillDefaults(FillItemsDefaluts),
      FSelectOneItem(SelectOneItem),
      MatCustomField(std::make_unique<TCustomFields>()) {
  MatCustomField->GetCustomFieldForCard(Session, 0);
  // A working copy of the user's preference. The destructor compares it with the option to decide
  // whether there is something to save.
  FSearchMatch = Session.Options().User_FindMatSearchType;
  FSplit.Reset();
  PrepareRefMatList();
}

// Writes the match type back only if it changed. The option in memory is set before the write, so
// the rest of the session sees the new value even when storing it fails. The catch matters because
// an exception that leaves a destructor ends the program.
TFindBillMatList::~TFindBillMatList() {
  TBC_Options& o = FSession->Options();
  if (FSearchMatch != o.User_FindMatSearchType) {
    o.User_FindMatSearchType = FSearchMatch;
    try {
      o.WriteUserOption(2001, std::to_string(FSearchMatch));
    } catch (...) {
      // A lost preference must not take the caller down with it.
    }
  }
}

// With origin bills on a type that checks them, every search keeps to their items. The origins
// live in the bill's own line table (the point-of-sale one only for a point-of-sale bill).
void TFindBillMatList::PrepareRefMatList() {
  FRefMatList.clear();
  if (!FBill || !FBill->bill_type().BType_checkref) return;
  const IntArray& origins = FBill->BillOriginList().BillOriginList;
  if (origins.empty()) return;
  const std::string list = FSession->SlaveConnection()
                               .RunSelect("select group_concat(process_material_id) from " +
                                              FBill->GetBillDetTb(false) + " where bill_id in (" +
                                              IntArrayJoin(origins, ",") + ")",
                                          Variant(""))
                               .ToString();
  FRefMatList = detail_item_lookup::IdList(list);
  // An empty FRefMatList means "no restriction" in AddItemConditions, so origins without items
  // need a list that matches nothing. Material id -1 is excluded by every search, which makes "-1"
  // that list.
  if (FRefMatList.empty()) FRefMatList = "-1";
}

// Returns a quoted LIKE pattern. For "red shirt", mode 1 gives 'red shirt%', mode 2 gives '%red
// shirt', and any other value gives '%red%shirt%', where the words must appear in that order but
// may have text between them. Empty text gives a pattern of wildcards alone, which matches any
// non-null value.
std::string TFindBillMatList::AddLikeStatment(const std::string& str) const {
  const std::string t = detail_item_lookup::TrimText(str);
  switch (FSearchMatch) {
    case 1: return rules_sql::Q(t + "%");
    case 2: return rules_sql::Q("%" + t);
    default: return rules_sql::Q("%" + detail_item_lookup::ReplaceAllText(t, " ", "%") + "%");
  }
}

// The list owns each item through a unique_ptr, so the returned reference stays valid while the
// vector grows. It ends when Clear drops the item.
TFindBillMat& TFindBillMatList::Add() {
  FList.push_back(std::make_unique<TFindBillMat>(*FSession, *MatCustomField, this, FLoadPicture, FBill));
  return *FList.back();
}

// With the flag set the whole list goes, selected items included. Without it the selected items
// stay, in their order, and the unselected ones are removed.
void TFindBillMatList::Clear(bool ClearSelectedItems) {
  if (ClearSelectedItems) {
    FList.clear();
    return;
  }
  std::erase_if(FList, [](const auto& m) { return !m->Selected(); });
}

int TFindBillMatList::SelectedCount() const {
  return static_cast<int>(std::count_if(FList.begin(), FList.end(), [](const auto& m) { return m->Selected(); }));
}

// An item selected in two units appears twice here, which does no harm in the "not in" list built
// from it.
IntArray TFindBillMatList::GetSelectedMats() const {
  IntArray ids;
  for (const auto& m : FList)
    if (m->Selected()) ids.push_back(m->Material_ID);
  return ids;
}

void TFindBillMatList::UNSelectAll() {
  for (const auto& m : FList) m->UnSelect();
}

// A bill type that hides empty items needs the balances for its filter, even if the caller did not
// ask to see them. ReadRow copies them into the item only when the caller did ask.
bool TFindBillMatList::UsesBalances() const {
  return F.AGetMatBalance || (FBill && FBill->bill_type().BType_hidemptyitems);
}

// Balances, pictures and the store list are joined onto rows already found, so each of them calls
// for the two-step statement with the temporary table.
bool TFindBillMatList::UsesTempTable() const { return UsesBalances() || FLoadPicture || F.AShowAllSotrList; }

void TFindBillMatList::GetMats(const TGetMatsArgs& Args) {
  // The arguments are copied because the steps below change them, and a repeated pass in RunSearch
  // works from the changed copy.
  F = Args;
  F.AS_Text = detail_item_lookup::CleanSearchText(F.AS_Text);
  F.AS_Text2 = detail_item_lookup::CleanSearchText(F.AS_Text2);
  FMaList.clear();
  FMaUnitList.clear();
  if (F.ABillMatList) {
    // Requested lines are split by whether they name a unit. Item 5 without a unit and item 7 with
    // unit 12 give FMaList "(5)" and FMaUnitList "(12)". An empty side becomes "(-1)", which keeps
    // the IN clause valid and matches nothing.
    IntArray items, units;
    for (int i = 0; i < F.ABillMatList->Count(); ++i) {
      const TBillMat& r = F.ABillMatList->GetItem(i);
      if (r.Unit_id() != 0) units.push_back(r.Unit_id());
      else items.push_back(r.Material_ID);
    }
    FMaList = "(" + (items.empty() ? std::string("-1") : IntArrayJoin(items, ",")) + ")";
    FMaUnitList = "(" + (units.empty() ? std::string("-1") : IntArrayJoin(units, ",")) + ")";
  }
  // State from the previous search has to go before the split below, or its serial, dimensions and
  // price would be laid over the new results.
  FLoadVariablesToClass = FIsSeperateTextByBarcode = false;
  FSplit.Reset();
  FSplit.MatSpec = TMatSpec();
  // A request list replaces the text search: the texts are emptied, barcode splitting is off, and
  // AGetAllMat is set so that no row limit can cut off a requested line.
  if (F.ABillMatList) {
    FLoadSelectedItems = false;
    F.ASeperateTextForBarcode = false;
    F.AGetMatBalance = false;
    F.AS_Text.clear();
    F.AS_Text2.clear();
    F.AGetAllMat = true;
    F.AShowAllSotrList = false;
  }
  if (F.ASeperateTextForBarcode && !F.AS_Text.empty() && FSession->StorFunctions()) {
    // The split call is handed AS_Text itself, so the scanned text is saved first; RunSearch puts
    // it back when the split turns out to be ambiguous.
    FOrginText = F.AS_Text;
    FIsSeperateTextByBarcode = FSession->StorFunctions()->BarcodeLayouts().sparateMat_wigth(F.AS_Text, FSplit);
    FLoadVariablesToClass = true;
  }
  // Taken before the search runs, so that AddItemConditions can leave the items already selected
  // out of the new rows. A non-empty list also turns off the close-match attempt in RunSearch.
  FSelectedMats = IntArrayJoin(GetSelectedMats(), ",");
  RunSearch(0);
}

// Level bounds the retries. Level 0 is the first pass, level 1 repeats it with the unsplit text,
// and level 2 looks up the item of a serial number. The longest path is 0, 1, 2. Each retry
// returns straight after the nested call, so the rows are read and AfterExecProc is called in the
// last pass alone.
void TFindBillMatList::RunSearch(int Level) {
  Tconnection& c = FSession->SlaveConnection();
  auto q = c.CreateQuery();
  // Must come before the execution below: building the conditions also fills FSearchArr, the
  // column names passed to ExecuteAndTryMatch.
  const std::string sql = BuildSql();
  FLastSql = sql;
  q->SQL().Add(sql);
  q->ExecuteAndTryMatch(FSearchArr, F.ATryToMatch && FSelectedMats.empty(), detail_item_lookup::TrimText(F.AS_Text));
  const int rows = static_cast<int>(q->RecordCount());
  if (Level == 0 && FIsSeperateTextByBarcode && rows > 1) {
    // The split matched several items: search the text as scanned, without its split values.
    F.AS_Text = FOrginText;
    // With both flags down, the values of the rejected split are not applied to the rows of the
    // second pass.
    FIsSeperateTextByBarcode = FLoadVariablesToClass = false;
    RunSearch(1);
    return;
  }
  // Reached when the text found nothing. Level 1 may still come here, so a scan whose split was
  // ambiguous can end as a serial number search.
  if (Level < 2 && F.ATryMatBySn && rows == 0 && !F.AS_Text.empty() && FSession->StorFunctions()) {
    TMatSpec spec;
    TMatDiminstion dims;
    TDateTime exp;
    const std::string ids = FSession->StorFunctions()->GetMatBySn(F.AS_Text, spec, dims, exp, 0, TDateTime());
    IntArray found;
    CommaTextToIntArray(ids, found);
    if (!found.empty()) {
      FSplit.Reset();
      FSplit.Sn = F.AS_Text;
      FSplit.MatSpec = spec;
      FSplit.MatDiminstion = dims;
      FSplit.ExpireDate = exp;
      // A filled FMaList takes precedence over the text conditions in AddItemConditions, so the
      // next pass finds the item by id. If the serial belongs to several items, the first id is
      // used. GetMats empties the list again at the next search.
      FMaList = "(" + rules_sql::I(found.front()) + ")";
      FLoadVariablesToClass = true;
      RunSearch(2);
      return;
    }
  }
  // The old list is cleared only after the statement has run. BuildSql counts the selected items
  // for its limit, and if the query throws, the previous results are still there.
  Clear(F.AClearSelected);
  if (F.ABillMatList) {
    MatchRequests(*q);
  } else {
    for (q->First(); !q->Eof(); q->Next()) ReadRow(*q, Add());
  }
  // Comes after the rows are read, because the scanned values are meant to override what ReadRow
  // took from the item.
  if (FLoadVariablesToClass && rows > 0) ApplySplitValues(rows);
  if (F.AfterExecProc) F.AfterExecProc();
}

// ---- the statement ------------------------------------------------------------------------

std::string TFindBillMatList::BuildSql() const {
  const bool W = UsesBalances();
  const bool T = UsesTempTable();
  const bool requests = F.ABillMatList != nullptr;
  const TDC_bill_type* type = FBill ? &FBill->bill_type() : nullptr;
  // The cap grows with the selection: with 3 items selected the limit is 53.
  const std::string limit = " limit " + rules_sql::I(SelectedCount() + 50);
  SqlLines s;
  if (T) {
    // The table name is fixed, so the one left by an earlier search on this connection has to be
    // dropped first. Otherwise IF NOT EXISTS would keep the old table.
    s.Add("drop temporary table   IF  EXISTS  Matlist_TEMP  ;");
    // The key goes in the CREATE: an ALTER TABLE would commit a save that looks items up.
    s.Add("CREATE Temporary TABLE  IF NOT EXISTS Matlist_TEMP  (PRIMARY KEY (Ut_Id))  ENGINE = MEMORY  AS (");
  }
  s.Add("select x.* from (");
  AddItemSelect(s, false);
  AddItemConditions(s);
  // When empty items are hidden, the inner limit is left out: the balance filter runs later, in
  // the HAVING clause, and an early cut could use up the limit on rows that are then dropped.
  // Requested lines are not limited at all.
  if (!F.AGetAllMat && !requests && !(type && type->BType_hidemptyitems)) s.Add(limit);
  if (requests && FMaUnitList != "(-1)") {
    // A plain UNION removes identical rows. A unit that is found both through its item and through
    // its own request thus appears once, as the primary key on Ut_Id demands.
    s.Add("union");
    AddItemSelect(s, true);
    AddUnionConditions(s);
  }
  s.Add(" ) as x");
  std::string p;  // column prefix once the temporary table stands for the rows
  if (T) {
    p = "Matlist_TEMP.";
    s.Add(") ; ");
    s.Add("select Matlist_TEMP.*");
    if (W) {
      // Balances are divided by Ut_Equal to express them in the row's unit: an amount of 24 with
      // Ut_Equal 12 shows as 2. The sum counts the stores returned for the bill's store, or for
      // store 0 without a bill.
      if (!F.AShowAllSotrList) {
        const int store = FBill ? FBill->StorId() : 0;
        s.Add(",ifnull(sum(if(mat_balancing.storage_id in  (" + TDc_StorFunctions::GetCashStorSons(*FSession, store) +
              ")" + ",ifnull(mat_amount,0),0) ),0) / Ut_Equal as cstrbal");
      } else {
        // Here the rows are grouped by store as well, so the plain sum already belongs to one
        // store.
        s.Add(",ifnull(sum(ifnull(mat_amount,0) ),0) / Ut_Equal as cstrbal");
      }
      s.Add(",ifnull(sum(ifnull(mat_amount,0) ),0) / Ut_Equal as allstrbal");
    }
    if (F.AShowAllSotrList) {
      s.Add(",storage.Storage_ID");
      s.Add(FSession->StorFunctions()->LangField("storage.Storage_Name", "storage.Storage_Name", "Storage_Name", true,
                                                 true));
    }
    // The picture is joined by the outer select instead of being carried through the MEMORY table,
    // which cannot hold BLOB or TEXT columns.
    if (FLoadPicture) s.Add(",material.Material_Pic");
    s.Add("from Matlist_TEMP ");
    const TBc_Functions& fn = *FSession->Functions();
    if (W) {
      s.Add("left outer join mat_balancing on mat_balancing.mat_id=Matlist_TEMP.Material_id");
      // The position matters: conditions added here extend the ON clause of the left join, so an
      // item without an accepted balance row still stays in the result.
      fn.AddGeneralStorCondtions(&s, "mat_balancing", "storage_id", false);
      if (F.AShowAllSotrList) {
        s.Add("left outer join storage on storage.Storage_ID=mat_balancing.storage_id");
        fn.AddGeneralStorCondtions(&s);
      }
    } else if (F.AShowAllSotrList) {
      // Without balances there is nothing that ties an item to a store, so each found row is
      // paired with every store that passes the conditions.
      s.Add("left outer join storage on storage.Storage_ID!=0");
      fn.AddGeneralStorCondtions(&s);
    }
    if (FLoadPicture) s.Add("left outer join material on material.Material_id=Matlist_TEMP.Material_id");
    if (W) {
      // Keeps items that have no balance row at all, but drops balance rows whose store did not
      // pass the conditions on the storage join.
      if (F.AShowAllSotrList)
        s.Add("where isnull(mat_balancing.storage_id) or ((!isnull(mat_balancing.storage_id)) and "
              "(!isnull(storage.Storage_ID))) ");
      s.Add("group by " + p + "Material_id, " + p + "Ut_Id" + (F.AShowAllSotrList ? ", storage.Storage_ID" : ""));
      // The filter has to be a HAVING because cstrbal is a sum. Rows with is_pr = 'Y' stay
      // whatever their balance.
      if (type && type->BType_hidemptyitems) s.Add("having (cstrbal>0) or (is_pr='Y')");
    }
  }
  // Requested lines need no sorting, since MatchRequests picks its rows by filter in the order of
  // the requests.
  if (!requests) {
    const std::string t = detail_item_lookup::TrimText(F.AS_Text);
    s.Add("order by");
    // The comparison yields 1 or 0, so sorting it in descending order puts exact hits on code,
    // name or barcode above partial ones.
    s.Add("(" + p + "Material_Code = " + rules_sql::Q(t) + " or lower(concat(" + p + "Material_AName," + p +
          "Material_ename)) = lower(" + rules_sql::Q(t) + ") or " +
          FSession->StorFunctions()->GetMatBarocdeCondition(t, false, p + "Material_Barcode") + ") desc");
    static constexpr const char* kSort[] = {"Material_code",     "Matname",         "Material_Color",
                                            "Material_Size",     "Material_Source", "Material_Percent",
                                            "Material_chemical", "Material_Note"};
    // AStorBy is an index into kSort, so the order of the names there is part of the interface: 3
    // sorts by Material_Size. A value outside 0 to 7 falls back to Material_code. The bound has to
    // follow if the table grows.
    const int key = F.AStorBy >= 0 && F.AStorBy <= 7 ? F.AStorBy : 0;
    s.Add("," + p + kSort[key]);
    // This second limit applies to the final rows. It is needed where the inner one was skipped,
    // and where the store join has multiplied the rows.
    if (!F.AGetAllMat) s.Add(limit);
  }
  std::string text;
  for (const std::string& line : s.Lines()) text += line + "\n";
  return text;
}

// One row per item and unit, in the bill's currency, with its VAT.
void TFindBillMatList::AddItemSelect(SqlLines& s, bool UnionBranch) const {
  // Both branches of the UNION are built here, so their column lists stay the same in number and
  // order. Without a bill the prices are taken in currency 1 at rate 1, with no branch and store
  // 0.
  const TBc_StorFunctions& stor = *FSession->StorFunctions();
  const TBC_Options& o = FSession->Options();
  const int branch = FBill ? FBill->bill_brid() : 0;
  const int cur = FBill ? FBill->cur_id() : 1;
  const double rate = FBill ? FBill->Cur_Equal() : 1;
  const TDC_bill_type* type = FBill ? &FBill->bill_type() : nullptr;
  // The parenthesis opened for the union branch is closed by the last line of AddUnionConditions.
  s.Add(UnionBranch ? "(select" : "select");
  s.Add("material.Material_id, material.Material_PicFileName, material.Material_aname, material.Material_ename,"
        " material.Material_code");
  const std::string t = detail_item_lookup::TrimText(F.AS_Text);
  // When the searched text matches one of the barcodes in the field, the row returns that text as
  // its barcode; otherwise it returns the usual barcode expression. The item thus carries the code
  // that was actually scanned.
  if (!UnionBranch && o.PosEnableMultiItemBarcode && !t.empty()) {
    s.Add(" ,if(" + stor.GetMatBarocdeCondition(t, false, "material.Material_BarCode") + "," + rules_sql::Q(t) + "," +
          stor.GetBarcodeField("material.Material_BarCode", "", false, false) + ") as Material_BarCode");
    s.Add(" ,if(" + stor.GetMatBarocdeCondition(t, false, "units.ut_barcode") + "," + rules_sql::Q(t) + "," +
          stor.GetBarcodeField("units.ut_barcode", "", false, false) + ") as ut_barcode");
  } else {
    s.Add(stor.GetBarcodeField("material.Material_BarCode", "Material_BarCode", true, true));
    s.Add(stor.GetBarcodeField("units.ut_barcode", "ut_barcode", true, true));
  }
  // Material_Note is cast to 500 characters because a TEXT column could not go into the MEMORY
  // table. Longer notes are cut there.
  s.Add(",material.Manufactured_BY, material.Material_Class_ID, material.Material_Color, material.Material_Size,"
        " material.Material_expired_Date, material.Material_chemical, material.Material_Source,"
        " material.Material_Percent, material.Material_Gift, material.Material_Gift_Num,"
        " cast(material.Material_Note as char(500)) as Material_Note,"
        " material.Material_Min, material.Material_Max, material.Material_Unit2, material.Cur_Id,"
        " material.Material_Point, material.GMaterial_Point, material.Material_Wieght, material.measure_type,"
        " material.mat_index, material.per_level, material.is_pr, material.mat_isfrez, material.mat_calcUtid,"
        " material.material_hassn, material.material_sn_forceonin, material.material_sn_forceonout,"
        " material.material_forcecolor, material.material_forcesize, material.material_forcesource,"
        " material.material_forcepercent");
  s.Add(",units.Ut_Id, units.Ut_Name, units.Ut_count, units.Ut_Equal, units.Ut_Mat_ID");
  s.Add(stor.LangField("Material_Class.Material_Class_Name", "Material_Class.Material_Class_EName",
                       "Material_Class_Name", true, true));
  s.Add(stor.LangField("material.Material_aname", "material.Material_ename", "Matname", true, true));
  s.Add(stor.LangField("material.Material_ename", "material.Material_aname", "Matename", true, true));
  const bool hide_prices = FBill != nullptr;
  stor.AddStandardPricessToSql(s, true, cur, rate, hide_prices, branch != 0);
  s.Add(",currency.Cur_Equal");
  if (MatCustomField->HasCustomFields())
    MatCustomField->AddFieldsToQuery(s, true, "material", true, "", true, false, false, *FSession);
  const int store = FBill ? FBill->StorId() : 0;
  // A class with its own default store overrides the bill's store: class store 4 on a bill for
  // store 2 gives 4, and class store 0 gives 2. ReadRow uses this column as the item's store.
  if (type && type->UseClassStr)
    s.Add(",if(Material_Class.Material_Class_DefStor>0,Material_Class.Material_Class_DefStor," + rules_sql::I(store) +
          ") as Material_Class_DefStor");
  else
    s.Add("," + rules_sql::I(store) + " as Material_Class_DefStor");
  const std::string digits = FSession->Functions()->GetRoundPRiceExtraDigits();
  // In this case the percentage comes from the options and both VAT flags are forced to 'Y',
  // whatever the item itself says. Both cases must return the same column names, since ReadRow
  // does not distinguish them.
  if (FBill && FBill->UseReturantVat()) {
    const std::string per = rules_sql::F(o.ResVatPer);
    s.Add("," + per + " as mat_vatper, 'Y' as mat_usevatper, 'Y' as mat_usevat");
    s.Add(",round(" + TDc_AccFunctions::CorrectFieldCurrency(per, "material.Cur_Id", "currency.Cur_Equal", cur, rate,
                                                             false) +
          "," + digits + ") as VatVal");
  } else {
    s.Add(",Material.mat_vatper, Material.mat_usevatper, Material.mat_usevat");
    s.Add(",round(" + TDc_AccFunctions::CorrectFieldCurrency("Material.mat_vatper", "material.Cur_Id",
                                                             "currency.Cur_Equal", cur, rate, false) +
          "," + digits + ") as VatVal");
  }
  s.Add(",material.mat_alternatecode");
  s.Add("FROM Material");
  s.Add("INNER JOIN Material_Class ON Material_Class.Material_Class_ID = Material.Material_Class_ID");
  s.Add("INNER JOIN Units ON Units.Ut_Mat_ID = Material.Material_ID");
  // Left joins keep units that have no branch price. Their currency then falls back to the item's
  // own through the ifnull.
  if (branch != 0) {
    s.Add("left outer join branch_matprice on branch_matprice.brp_utid=units.ut_id and branch_matprice.brp_brid=" +
          rules_sql::I(branch));
    s.Add("left outer join currency on currency.Cur_id=ifnull(branch_matprice.brp_curid,material.Cur_Id)");
  } else {
    s.Add("left outer join currency on currency.Cur_id=material.Cur_Id");
  }
  // The same test guards the custom columns in the select list above; the two must go together, or
  // the statement would name a table it does not join.
  if (MatCustomField->HasCustomFields()) MatCustomField->AddJoinToQuery(s, "material");
}

// Besides adding conditions, this records in FSearchArr which columns the text was compared with.
// RunSearch relies on that, so the choice of columns and the conditions have to change together.
void TFindBillMatList::AddItemConditions(SqlLines& s) const {
  const TBc_Functions& fn = *FSession->Functions();
  const TBc_StorFunctions& stor = *FSession->StorFunctions();
  const TDC_bill_type* type = FBill ? &FBill->bill_type() : nullptr;
  const std::string t = detail_item_lookup::TrimText(F.AS_Text);
  // Opens the WHERE clause so that each later condition can start with "and". It also guarantees
  // that the placeholder id -1 used in several lists matches nothing.
  s.Add("where Material.material_id<>-1");
  if (FBill && FBill->ShowJustClientItems()) s.Add("and Material.Material_SupId=" + rules_sql::I(FBill->Client_ID()));
  if (type && type->UseSellclasses) s.Add("and  Material_Class.Material_Class_SellT='Y' ");
  fn.AddGeneralClassCondtions(&s);
  fn.AddGeneralMatCondtions(&s, true);
  // The id lists narrow each other: an item must be unselected, in AMatlist if one is given, and
  // among the origin items if there are any.
  if (!FSelectedMats.empty()) s.Add("and Material.material_id not in (" + FSelectedMats + ")");
  if (!F.AMatlist.empty()) s.Add("and Material.material_id in (" + IntArrayJoin(F.AMatlist, ",") + ")");
  if (!FRefMatList.empty()) s.Add("and Material.material_id in (" + FRefMatList + ")");
  auto& arr = const_cast<std::vector<std::string>&>(FSearchArr);
  arr.clear();
  if (!FMaList.empty()) {  // requested lines, or the item of a serial number
    s.Add("And Material.material_id in " + FMaList);
  } else if (F.ASearchByAll) {
    // All columns are joined into one string and compared once, so with spaces as wildcards "shirt
    // blue" can find a name in one column and a colour in a later one. The second text has to
    // match too when it is given.
    const std::string cols =
        "Material_Code,space(1), Material_AName,Material_Barcode,Material_EName,Material_Class_Name,"
        "Material_Class_EName,Manufactured_By, Material_Color,Material_Note,Material_Size, Material_Chemical, "
        "Material_Source, units.ut_barcode" +
        detail_item_lookup::CustomSearchColumns(*MatCustomField);
    s.Add("And  lower(CONCAT(" + cols + ")) LIKE lower(" + AddLikeStatment(F.AS_Text) + " )");
    if (!F.AS_Text2.empty())
      s.Add("And  lower(CONCAT(" + cols + ",Material_Code)) LIKE lower(" + AddLikeStatment(F.AS_Text2) + " )");
    arr = {"Material_Code", "Material_AName", "Material_Barcode", "Material_eName"};
  } else {
    // From here on the criteria are alternatives joined by "or", and this parenthesis keeps them
    // apart from the "and" conditions that follow.
    s.Add("And (");
    if (F.ASearchByName) {
      const std::string cmp =
          F.AUseLikeForMatName ? " Like lower(" + AddLikeStatment(F.AS_Text) + ")" : " = lower(" + rules_sql::Q(t) + ")";
      s.Add("((lower(concat(Material_AName,Material_ename))" + cmp + ") or (lower(Material_AName)" + cmp +
            ") or (lower(Material_ename)" + cmp + "))");
      arr = {"Material_Code", "Material_AName", "Material_eName"};
    } else {
      // An impossible term gives the "or" parts below something to attach to. If no criterion is
      // switched on, the search finds nothing instead of everything. It leaves one parenthesis
      // open, which is closed after the loop when ASearchByName is off.
      s.Add("((material.material_id=-1)");
    }
    if (F.ASearchByBarcode) {
      s.Add("or (" + stor.GetMatBarocdeCondition(t, false, "material.material_barcode") + ") or (" +
            stor.GetMatBarocdeCondition(t, false, "units.ut_barcode") + ")");
      arr.push_back("Material_BarCode");
    }
    if (F.ASearchByCode) {
      s.Add("or (lower(Material_code) = lower(" + rules_sql::Q(t) + "))");
      arr.push_back("Material_code");
    }
    const std::pair<bool, const char*> likes[] = {
        {F.ASearcgByChemical, "Material_chemical"}, {F.ASearcgByPercent, "Material_Percent"},
        {F.ASearchByComp, "Manufactured_BY"},       {F.ASearchByColor, "Material_Color"},
        {F.ASearchBySize, "Material_Size"},         {F.ASearchBySource, "Material_Source"},
        {F.ASearchByNote, "Material_Note"}};
    for (const auto& [on, col] : likes)
      if (on) s.Add(std::string("or (lower(material.") + col + ") like lower(" + AddLikeStatment(F.AS_Text) + "))");
    if (!F.ASearchByName) s.Add(")");
    s.Add(")");
  }
  // A given factor selects the units with exactly that Ut_Equal. Otherwise the default marks
  // decide: 1 or 3 for a type with BType_iO -1, 2 or 3 in the other cases and without a bill.
  // Unless the search is by code, a unit whose own barcode matches the text is accepted as well,
  // so scanning a box finds the box.
  if (F.AUtEqual != 0) {
    s.Add("and (Ut_Equal=" + rules_sql::F(F.AUtEqual) + " ) ");
  } else {
    std::string unit = "and (";
    unit += type && type->BType_iO == -1 ? "   (units.Ut_Def IN (1,3)) " : "  (units.Ut_Def IN (2,3)) ";
    if (!t.empty() && !F.ASearchByCode) unit += "or (" + stor.GetMatBarocdeCondition(t, false, "units.ut_barcode") + ") ";
    s.Add(unit + "  )");
  }
  if (type && type->BType_showstoritem && FBill)
    s.Add("and (Material_Class.Material_Class_DefStor = " + rules_sql::I(FBill->StorId()) + " )  ");
  if (type) {
    const std::string classes = detail_item_lookup::IdList(type->BType_specialclasslist);
    const std::string items = detail_item_lookup::IdList(type->BType_specialmatlist);
    if (!classes.empty() || !items.empty()) {
      // Classes and items are alternatives: with class 4 and item 9 listed, item 9 is offered even
      // if it lies outside class 4. The group starts from a false term, and it is added only when
      // one of the lists has entries, since alone it would hide everything.
      std::string group = "and ((1=0)";
      if (!classes.empty())
        group += " or (Material.Material_Class_ID in (" + stor.GetSubClassForClasslist(classes) + "))";
      if (!items.empty()) group += " or (Material.material_id in (" + items + "))";
      s.Add(group + ")");
    }
  }
  if (!F.AMatclasslist.empty())
    s.Add("and Material.Material_Class_ID in (" + stor.GetSubClassForClasslist(F.AMatclasslist) + ")");
  if (F.AClassId != 0)
    s.Add("and Material.Material_Class_ID in (" +
          (F.AGetSubClassItems ? stor.GetSubClassForClasslist(F.AClassId) : rules_sql::I(F.AClassId)) + ")");
  // Setting both AMat_Only and AProcess_Only cancels them out. A bill type that does not load
  // services wins over AProcess_Only, so the result is then limited to is_pr = 'N'.
  const bool plain_only = (F.AMat_Only && !F.AProcess_Only) || (type && !type->BType_LoadServices);
  if (plain_only) s.Add("  and is_pr = 'N' ");
  else if (F.AProcess_Only && !F.AMat_Only) s.Add("  and is_pr = 'Y' ");
  if (!F.AMatAlternatCode.empty()) {
    // Finds the items that share the alternate code, without the item they are alternatives for.
    s.Add("and material.mat_alternatecode=" + rules_sql::Q(F.AMatAlternatCode));
    s.Add("and material.Material_id!=" + rules_sql::I(F.ABasciAlternatMatId));
  }
  if (F.ASpecialItemId != 0) s.Add("and material.Material_id=" + rules_sql::I(F.ASpecialItemId));
  if (F.AExceptMatId != 0) s.Add("and material.Material_id!=" + rules_sql::I(F.AExceptMatId));
  if (F.AMatGroupId != 0) stor.AddMatGroupCondition(&s, F.AMatGroupId, "material.Material_id", "in");
}

// Requested lines with a unit: that unit, whatever its default marks.
void TFindBillMatList::AddUnionConditions(SqlLines& s) const {
  const TBc_Functions& fn = *FSession->Functions();
  const TBc_StorFunctions& stor = *FSession->StorFunctions();
  const TDC_bill_type* type = FBill ? &FBill->bill_type() : nullptr;
  s.Add("where Material.material_id<>-1");
  if (type && type->UseSellclasses) s.Add("and  Material_Class.Material_Class_SellT='Y' ");
  // The unit ids come from the request itself, so neither the search text nor the unit factor
  // plays a part in this branch.
  s.Add("And units.Ut_Id in " + FMaUnitList);
  fn.AddGeneralClassCondtions(&s);
  fn.AddGeneralMatCondtions(&s, false);
  if (type) {
    const std::string classes = detail_item_lookup::IdList(type->BType_specialclasslist);
    if (!classes.empty())
      s.Add("and Material.Material_Class_ID in (" + stor.GetSubClassForClasslist(classes) + ")");
  }
  if (F.AClassId != 0)
    s.Add("and Material.Material_Class_ID in (" + stor.GetSubClassForClasslist(F.AClassId) + ")");
  if (!FSelectedMats.empty()) s.Add("and Material.material_id not in (" + FSelectedMats + ")");
  if (F.AMat_Only && !F.AProcess_Only) s.Add("  and is_pr = 'N' ");
  else if (F.AProcess_Only && !F.AMat_Only) s.Add("  and is_pr = 'Y' ");
  // Closes the "(select" opened by AddItemSelect for this branch.
  s.Add(")");
}

// ---- reading rows -------------------------------------------------------------------------

void TFindBillMatList::ReadRow(const TDataSet& q, TFindBillMat& m) const {
  // Short readers by column name. The names must match the columns and aliases of AddItemSelect,
  // or those added around the temporary table.
  auto S = [&](const char* n) { return q.FieldByName(n).AsString(); };
  auto D = [&](const char* n) { return q.FieldByName(n).AsFloat(); };
  auto N = [&](const char* n) { return static_cast<int>(q.FieldByName(n).AsInteger()); };
  m.Quoi = S("is_pr") == "Y" ? -1 : -2;
  m.Material_ID = N("Material_ID");
  m.Material_Code = S("Material_Code");
  // Both names come from the language-dependent aliases, not from the raw material_aname and
  // material_ename columns.
  m.Material_AName = S("Matname");
  m.Material_EName = S("Matename");
  m.Material_Class_Name = S("Material_Class_Name");
  m.Material_Chemical = S("Material_Chemical");
  m.Manufactured_BY = S("Manufactured_BY");
  m.material_note = S("Material_Note");
  m.SetColor(S("Material_Color"));
  m.SetSize(S("Material_Size"));
  m.SetSource(S("Material_Source"));
  m.SetPercent(S("Material_Percent"));
  // The unit's barcode goes before the item's unless it is blank. Trimming serves the test alone;
  // the stored text is kept as it was read.
  const std::string unit_barcode = detail_item_lookup::TrimText(S("ut_barcode"));
  m.SetMaterial_BarCode(!unit_barcode.empty() ? S("ut_barcode") : S("Material_BarCode"));
  m.Ut_BuyPrice = D("Ut_BuyPrice");
  m.Ut_Sell_Price = D("Ut_Sell_Price");
  m.Ut_HG_Price = D("Ut_HG_Price");
  m.Ut_G_Price = D("Ut_G_Price");
  m.Ut_Exp_Price = D("Ut_Exp_Price");
  m.Ut_Dis_Price = D("Ut_Dis_Price");
  m.mat_alternatecode = S("mat_alternatecode");
  m.Mat_MesureType = N("measure_type");
  m.mat_index = N("mat_index");
  // With all stores listed, a row stands for one item in one store and takes that store. Otherwise
  // the store is the default worked out in AddItemSelect.
  if (F.AShowAllSotrList && q.FindField("Storage_ID") >= 0) {
    m.SetStor_Name(S("Storage_Name"));
    m.SetStor_Id(N("Storage_ID"));
  } else {
    m.SetStor_Id(N("Material_Class_DefStor"));
  }
  m.Material_Class_ID = N("Material_Class_ID");
  m.SetUnit_id(N("UT_ID"));
  m.SetUt_name(S("Ut_Name"));
  m.SetUt_count(N("Ut_count"));
  m.SetUt_Equal(D("Ut_Equal"));
  m.Material_HasExpiredDate = detail_item_lookup::YesField(q, "Material_Expired_Date");
  m.Statistics_Unit = S("material_unit2");
  m.Material_Gift = D("Material_Gift");
  m.Material_Gift_Num = D("Material_Gift_Num");
  m.Material_Point = D("Material_Point");
  m.Material_pointG = D("GMaterial_Point");
  // The calculation unit is a default, so it is filled in only when defaults were asked for and
  // the bill type uses it.
  if (FFillDefaults && FBill && FBill->bill_type().BType_UseDefCalcUt) m.SetCalcUt_Id(N("mat_calcUtid"));
  m.material_hassn = detail_item_lookup::YesField(q, "material_hassn");
  m.material_sn_forceonin = detail_item_lookup::YesField(q, "material_sn_forceonin");
  m.material_sn_forceonout = detail_item_lookup::YesField(q, "material_sn_forceonout");
  m.material_forcecolor = detail_item_lookup::YesField(q, "material_forcecolor");
  m.material_forcesize = detail_item_lookup::YesField(q, "material_forcesize");
  m.material_forcesource = detail_item_lookup::YesField(q, "material_forcesource");
  m.material_forcepercent = detail_item_lookup::YesField(q, "material_forcepercent");
  m.mat_vatper = D("mat_vatper");
  m.mat_vatval = D("VatVal");
  m.Mat_VatUsePercent = detail_item_lookup::YesField(q, "mat_usevatper");
  m.mat_usevat = detail_item_lookup::YesField(q, "mat_usevat");
  m.Material_Max = D("Material_Max");
  m.Material_Min = D("Material_Min");
  m.cur_id = N("cur_id");
  m.Cur_Equal = D("cur_equal");
  // The columns exist only if the statement joined the balances, hence the check before reading
  // them.
  if (F.AGetMatBalance && q.FindField("cstrbal") >= 0) {
    m.StrBal = D("cstrbal");
    m.AllStrBal = D("allstrbal");
  }
  if (FLoadPicture && m.Material_Pic) {
    // An absent picture column is passed on as an empty string, together with the stored file
    // name.
    const std::string stored = q.FindField("Material_Pic") >= 0 ? S("Material_Pic") : std::string();
    LoadMatPic(*FSession, S("Material_PicFileName"), &stored, *m.Material_Pic, false);
  }
  if (MatCustomField->HasCustomFields())
    MatCustomField->FillCustomFieldsArrayFrmQry(*FSession, *m.MatCustomFieldsVal, q, false, false);
}

// Each request, in order, takes the first row of its item (and unit) and lays its values over it.
void TFindBillMatList::MatchRequests(TDataSet& q) {
  const TBillMatList& list = *F.ABillMatList;
  for (int i = 0; i < list.Count(); ++i) {
    const TBillMat& r = list.GetItem(i);
    // Item 7 with unit 12 gives "Material_ID =7 and UT_ID = 12". Without a unit, the first row of
    // the item is taken, whichever unit that is.
    std::string filter = "Material_ID =" + rules_sql::I(r.Material_ID);
    if (r.Unit_id() != 0) filter += " and UT_ID = " + rules_sql::I(r.Unit_id());
    q.SetFilter(filter);
    q.SetFiltered(true);
    q.First();
    // A request whose item was not found is skipped, so the result can be shorter than the request
    // list and positions in the two need not agree.
    if (q.IsEmpty()) continue;
    TFindBillMat& m = Add();
    // The item's own data goes in first. The order matters, because the request's values below are
    // meant to replace it.
    ReadRow(q, m);
    // When defaults are being filled, a requested price of 0 or less leaves the price as it was.
    // Without defaults, the requested price is written even if it is 0.
    if (!(FFillDefaults && r.Price() <= 0)) m.SetPrice(r.Price());
    // In this block a zero means that the request does not give the value, so what the item
    // already has stays in place.
    if (r.Stor_Id() != 0) m.SetStor_Id(r.Stor_Id());
    if (r.ToStor_Id() != 0) m.SetToStor_Id(r.ToStor_Id());
    if (r.bd_delvtostor != 0) m.bd_delvtostor = r.bd_delvtostor;
    if (r.bd_delvstor != 0) m.bd_delvstor = r.bd_delvstor;
    if (r.Mat_serviceId() != 0) m.SetMat_serviceId(r.Mat_serviceId());
    if (r.bd_dicountper() != 0) m.Setbd_dicountper(r.bd_dicountper());
    if (r.bd_dicountper2() != 0) m.Setbd_dicountper2(r.bd_dicountper2());
    if (r.MatDiscount() != 0) m.SetMatDiscount(r.MatDiscount());
    if (r.MatDiscount2() != 0) m.SetMatDiscount2(r.MatDiscount2());
    if (r.MatAddPer() != 0) m.SetMatAddPer(r.MatAddPer());
    if (r.MatAdd() != 0) m.SetMatAdd(r.MatAdd());
    if (r.bd_insurper() != 0) m.Setbd_insurper(r.bd_insurper());
    if (r.bd_insurval() != 0) m.Setbd_insurval(r.bd_insurval());
    if (r.CalcUt_Id() > 0) m.SetCalcUt_Id(r.CalcUt_Id());
    if (r.bd_ccid() != 0) m.Setbd_ccid(r.bd_ccid());
    if (r.bd_sellprice() != 0) m.Setbd_sellprice(r.bd_sellprice());
    // The offer's values belong together, so they are copied as a group, zeros included, once the
    // request names an offer.
    if (r.bd_pofferid() != 0) {
      m.Setbd_pofferid(r.bd_pofferid());
      m.Setbd_pofferValue(r.bd_pofferValue());
      m.Setbd_pofferPercent(r.bd_pofferPercent());
      m.Setbd_pofferGift(r.bd_pofferGift());
    }
    m.SelectQuestions.insert(m.SelectQuestions.end(), r.SelectQuestions.begin(), r.SelectQuestions.end());
    m.ModifiersArr.insert(m.ModifiersArr.end(), r.ModifiersArr.begin(), r.ModifiersArr.end());
    // From here on most values are copied without a test, so blank text or zero in the request
    // also replaces what ReadRow set, colour and size among them.
    m.Modifiers = r.Modifiers;
    m.ModifiersNote = r.ModifiersNote;
    m.ProcessDetailsAddExternalMats = r.ProcessDetailsAddExternalMats;
    m.ProcessDetailsAddEnternalMats = r.ProcessDetailsAddEnternalMats;
    m.ProcessDetailsAddGeneralMats = r.ProcessDetailsAddGeneralMats;
    for (int k = 1; k <= 6; ++k) m.SetMat_col(k, r.Mat_col(k));
    m.Mat_totalPrice = r.Mat_totalPrice;
    m.SetMat_WantedAmt(r.Mat_WantedAmt());
    m.SetM_Sn(r.M_Sn());
    m.Material_giftAmount = r.Material_giftAmount;
    m.SetColorId(r.ColorId());
    m.SetSizeId(r.SizeId());
    m.SetSourceId(r.SourceId());
    m.SetPercentId(r.PercentId());
    m.SetColor(r.Color());
    m.SetSize(r.Size());
    m.SetSource(r.Source());
    m.SetPercent(r.Percent());
    m.Setm_length(r.m_length());
    m.Setm_width(r.m_width());
    m.Setm_height(r.m_height());
    m.Setm_count(r.m_count());
    m.SetStatistics_Amount(r.Statistics_Amount());
    m.SetAcc_Notes(r.Acc_Notes());
    m.SetRefId(r.RefId());
    m.BdDetailsFieldsVal->Assign(*r.BdDetailsFieldsVal);
    // The date is taken over only if the request has one and the item is marked as having an
    // expiry date.
    if (r.Expire_Date() != TDateTime() && m.Material_HasExpiredDate) m.SetExpire_Date(r.Expire_Date());
    // A requested rate of 0 keeps the item's own rate, unless LoadVatFormClass is set; then 0 is
    // taken literally.
    if (r.mat_vatper != 0 || LoadVatFormClass) m.mat_vatper = r.mat_vatper;
  }
  // The filter of the last request would otherwise stay on the data set and hide the other rows.
  q.SetFilter("");
  q.SetFiltered(false);
}

// The values a scanned composite barcode or a serial carried.
void TFindBillMatList::ApplySplitValues(int Rows) {
  for (int i = 0; i < Count(); ++i) {
    TFindBillMat& m = GetItem(i);
    // Fresh copies for each item, so values looked up for one serial below do not carry over to
    // the next item.
    TMatSpec spec = FSplit.MatSpec;
    TMatDiminstion dims = FSplit.MatDiminstion;
    TDateTime exp = FSplit.ExpireDate;
    // The first item uses the values already in FSplit. A later one with a serial of its own has
    // them looked up again, restricted to its own item id.
    if (i > 0 && F.ATryMatBySn && !detail_item_lookup::TrimText(m.M_Sn()).empty() && FSession->StorFunctions())
      FSession->StorFunctions()->GetMatBySn(m.M_Sn(), spec, dims, exp, m.Material_ID, TDateTime());
    if (exp > TDateTime() && m.Material_HasExpiredDate) m.SetExpire_Date(exp);
    if (!detail_item_lookup::TrimText(FSplit.Sn).empty()) m.SetM_Sn(FSplit.Sn);
    if (!detail_item_lookup::TrimText(FSplit.refval).empty()) m.SetRefId(FSplit.refval);
    // The scanned weight becomes the quantity only when the statement returned a single row; with
    // several rows it could not be assigned to one of them.
    if (Rows == 1) m.SetMat_WantedAmt(FSplit.CurWieght);
    m.AssginMatSpec(spec);
    m.Setm_length(dims.Length);
    m.Setm_width(dims.Width);
    m.Setm_height(dims.Height);
    m.Setm_count(dims.Count);
    // A price of -1 stands for "none in the barcode", so a scanned price of 0 is applied.
    if (FSplit.Price != -1) m.SetPrice(FSplit.Price);
    // Has to follow the price, since the quantity is derived from it: a total of 30 at a price of
    // 12 gives 2.5 before rounding. This replaces the weight set above. A price of 0 is treated as
    // 1 to avoid dividing by zero, so the quantity then equals the total.
    if (FSplit.totalPrice > 0)
      m.SetMat_WantedAmt(FSession->Functions()->RoundCount(FSplit.totalPrice / (m.Price() == 0 ? 1 : m.Price())));
    if (FSplit.SQuan != 0) m.SetStatistics_Amount(FSplit.SQuan);
  }
}

}  // namespace quenda
