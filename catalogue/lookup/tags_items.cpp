// Searches of items by code, name and barcode, and of the tables around them: classes, unit
// names, printer assignments, services, units, barcode print sets and repricing lists.
#include "common/sql_text.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "stock/service/stor_functions.h"

namespace quenda::lookup {
namespace detail_tags_items {

// Ten item columns are joined with spaces, so one search text can also span the end of one column
// and the start of the next. The constant stops inside an open "lower(", so the caller must append
// the pattern and exactly one closing bracket. CONCAT gives NULL as soon as one argument is NULL,
// so this test relies on the ten columns holding text.
constexpr const char* kItemWords =
    "lower(CONCAT(Material_Code,space(1), Material_AName,space(1),Material_BarCode,space(1),Material_ename,space(1),"
    "Manufactured_By,space(1),Material_Color,space(1),Material_Note,space(1),Material_Size,space(1),"
    "Material_Chemical,space(1),Material_Source)) like  lower(";

// The result is used as one boolean operand, after "or" as well as inside if(...), so it has to be
// a complete condition without a leading "and" or "or". The column must be reachable in the FROM
// clause of the calling search.
std::string BarcodeCondition(TFindBuilder& b, const std::string& text, bool like, const std::string& column) {
  return b.StorFunctions().GetMatBarocdeCondition(text, like, column);
}

// Callers put no comma between the code column and this one, so the comma has to come from
// AddName. The alias stays Material_aname, the name that the item searches also hand to Begin.
void AddItemName(TFindBuilder& b) { b.AddName("Material_aname", "Material_ename", "Material_aname"); }

// The line starts with "or", so it belongs directly behind another condition inside the still open
// bracket of text tests. Item 57 gives "or Material_id= 57 ", while 0 means that no unit carries
// the barcode and adds nothing.
void AddUnitItemLine(TFindBuilder& b, int item) {
  if (item != 0) b.Add("or Material_id= " + std::to_string(item) + " ");
}

// Call this after the bracket round the "or" tests is closed. SQL binds "and" tighter than "or",
// so inside an open group the restrictions would hold for the last alternative alone and the
// others would get past them.
void AddItemConditions(TFindBuilder& b) {
  b.Functions().AddGeneralMatCondtions(&b.Sql(), false, "material.Material_id", true);
}

// The exact-match flag x: 1 when the text is the item's code, name or barcode.
void AddExactFlag(TFindBuilder& b, bool latin_lowered, const std::string* barcode) {
  // The quoted text is built once and compared with four columns, which keeps the tests on the
  // same value.
  const std::string q = b.QText();
  b.Add("(Material_code = " + q);
  b.Add("or");
  b.Add("lower(Material_aname) = lower(" + q + ") ");
  b.Add("or");
  b.Add("Material_BarCode = " + q);
  b.Add("or");
  b.Add(latin_lowered ? "lower(Material_ename) = lower(" + q + ") " : "Material_ename = " + q);
  // A null pointer means the caller has no separate barcode. When one is given it can differ from
  // the typed text, so the item's barcode is tested against both.
  if (barcode) {
    b.Add("or");
    b.Add("Material_BarCode = " + b.Q(*barcode));
  }
  b.Add("");
  // This closes the bracket opened before the first test and names the flag. No comma is written
  // before the flag, so the caller must end its previous column with one, as "as ISPRo," does.
  b.Add(") as x");
}

void STag_Items(TFindBuilder& b) {
  b.Begin("Material_ID", "Material_aname", "Material_Code", "");
  // The barcode is derived from the typed text and may differ from it. The word search below still
  // uses the pattern of the text itself, while the barcode tests use this value.
  const std::string barcode = b.StorFunctions().GetMatBarcode(b.Text());
  // The lookup is done before the main statement is put together, because its result becomes part
  // of that statement. The pieces end in "ut_barcode=", so the barcode follows directly.
  const int unit_item = b.UnitBarcodeItem({"select ", "Ut_Mat_ID ", "From  units", "where ut_barcode="}, barcode);
  b.Add(" SELECT  ");
  b.Add("Material_ID ");
  b.Add(",Material_Code ");
  AddItemName(b);
  b.Add("FROM ");
  b.Add("Material");
  // The join makes units.ut_barcode available to the conditions. An item with three units gives
  // three joined rows, and an item without a unit gives none and is not found.
  b.Add("inner join units on (material.material_id=units.Ut_Mat_ID) ");
  b.Add("where ");
  // The selected-ids condition is opened before the bracket of text tests and closed after it, so
  // it spans the whole group. Keep the two calls paired when changing the tests between them.
  b.OpenSelectedIdsCondition();
  b.Add("(");
  b.Add(kItemWords + b.Pattern() + ")");
  AddUnitItemLine(b, unit_item);
  b.Add("or " + BarcodeCondition(b, barcode, false, "units.ut_barcode"));
  b.Add("or " + BarcodeCondition(b, barcode, false, "Material_BarCode"));
  b.Add(")");
  b.CloseSelectedIdsCondition("material.material_id");
  AddItemConditions(b);
  // Folds the rows that the units join multiplied back to one row per item.
  b.Add("group by Material_ID");
  b.Add("order by");
  // Further sort terms follow in both cases below, exact matches for a typed text and the code for
  // an empty one. "order by" is therefore not left to end with this call.
  b.AddSelectedIdsOrder("material.material_id");
  if (b.HasText())
    b.AddExactOrder({"Material_Code", "Material_AName", "Material_ename"});
  else
    b.Add("Material_Code");
  b.ExecuteSearch({"Material_Code", "Material_aname"});
  // Column numbers follow the select list: 0 is the id, 1 the code and 2 the name. A column
  // inserted before these would shift the captions.
  b.Caption(0, 3164);
  b.HideIdShowName(592);
  b.Caption(2, 126);
}

// Units are not joined here, so no grouping is needed. A unit's barcode can still find its item,
// through the separate lookup whose item id is added as one more "or" test.
void STag_ProductionItems(TFindBuilder& b) {
  b.Begin("Material_ID", "Material_aname", "Material_Code", "");
  const int unit_item = b.UnitBarcodeItem({"select Ut_Mat_ID", "From units where ut_barcode="}, b.Text());
  b.Add("SELECT ");
  b.Add("  material.Material_id ");
  b.Add("  ,material.Material_code ");
  AddItemName(b);
  // The trailing comma is needed, because AddExactFlag writes its expression without one.
  b.Add("  ,if(is_pr='Y',01,00) as ISPRo,");
  AddExactFlag(b, false, nullptr);
  b.Add("FROM");
  b.Add("  material");
  b.Add("where ");
  b.Add("( ");
  b.Add("lower(CONCAT(Material_Code, space(1),Material_AName,space(1),Material_BarCode,space(1),Material_ename)) like "
        "lower(" + b.Pattern() + " )");
  AddUnitItemLine(b, unit_item);
  b.Add(") ");
  // Stands outside the bracket of text tests, so it also holds for an item found through its unit
  // barcode.
  b.Add("And is_pr='Y'");
  AddItemConditions(b);
  b.Add("order by");
  // The flag is 1 for an exact match and 0 for a mere pattern match, so descending order puts the
  // exact item on top.
  b.Add("x desc");
  b.ExecuteSearch({"Material_code", "Material_aname"});
  b.Caption(0, 3164);
  b.Caption(1, 592);
  b.Caption(2, 126);
  // Hides the id (0), ISPRo (3) and the exact-match flag (4), which leaves code and name visible.
  b.Hide({0, 3, 4});
}

void STag_DocumentItems(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("Material_id", "Material_aname", "Material_code", "");
  // With the flag set, the typed text is taken whole as the barcode. Otherwise the store helper
  // derives the barcode from it, and both the unit lookup and the barcode tests use the derived
  // value.
  const std::string barcode = p.FwithoutSperatebarcode ? b.Text() : b.StorFunctions().GetMatBarcode(b.Text());
  const int unit_item = b.UnitBarcodeItem({"select Ut_Mat_ID", " From units ", " Where ut_barcode="}, barcode);
  b.Add("SELECT ");
  b.Add("  material.Material_id ,");
  b.Add("  material.Material_code ");
  AddItemName(b);
  b.Add("  ,if(is_pr='Y',01,00) as ISPRo,");
  AddExactFlag(b, true, &barcode);
  b.Add("FROM");
  b.Add("  material");
  // Material_Class_DefStor and Material_Class_SellT are both read from the class table, so either
  // option needs this join. A further condition on a class column must extend this test too, or
  // the statement names a table that is not joined.
  if (p.FJustSellClasses || p.FSpecialStorId != 0)
    b.Add("inner join material_class on (material_class.Material_Class_ID=material.Material_Class_ID)");
  b.Add("inner join units on (material.material_id=units.Ut_Mat_ID) ");
  b.Add("where ");
  b.OpenSelectedIdsCondition();
  b.Add("( ");
  b.Add(kItemWords + b.Pattern() + ")");
  // The name is tested on its own as well, so an item whose joined words are NULL, because one of
  // the ten columns is, can still be found by its name.
  b.Add("or lower(Material_AName) like  lower(" + b.Pattern() + ")");
  AddUnitItemLine(b, unit_item);
  b.Add("or " + BarcodeCondition(b, barcode, false, "units.ut_barcode"));
  b.Add("or " + BarcodeCondition(b, barcode, false, "Material_BarCode"));
  b.Add(") ");
  b.CloseSelectedIdsCondition("material.Material_id");
  if (p.FSpecialStorId != 0)
    b.Add("and (Material_Class.Material_Class_DefStor = " + std::to_string(p.FSpecialStorId) + " )  ");
  // An alternative shares the alternate code but is not the base item itself. The test for an
  // empty code matters: without it, a base item with no code would be offered the other items that
  // have none.
  if (p.FGetAlternatMat) {
    b.Add("and material.Material_id!=" + std::to_string(p.FBasicAlernatMatId));
    b.Add("and material.mat_alternatecode=" + b.Q(p.FAlternatCode));
    b.Add("and material.mat_alternatecode!='' ");
  }
  AddItemConditions(b);
  if (p.FJustSellClasses) b.Add(" and Material_Class_SellT='Y' ");
  // 1 keeps items that are not produced and 2 keeps produced ones. Another value leaves both kinds
  // in.
  if (p.FMAtType == 1) b.Add("and is_pr='N' ");
  if (p.FMAtType == 2) b.Add("and is_pr='Y' ");
  // One row per item again, after the join to units has multiplied the rows.
  b.Add("group by Material_ID");
  b.Add("order by");
  b.AddSelectedIdsOrder("Material_id");
  b.Add(b.HasText() ? "x desc" : "Material_Code");
  b.ExecuteSearch({"Material_code", "Material_aname"});
  b.Hide({0, 3, 4});
  b.Caption(1, 592);
  b.Caption(2, 126);
}

// The parameters are taken by non-const reference because missing or unusable settings are
// corrected in place. Later steps read the corrected values, so the columns, joins, grouping and
// captions agree with each other.
void STag_PosItems(TFindBuilder& b) {
  TFindParams& p = b.P;
  b.Begin("Material_id", "Material_aname", "Material_code", "");
  // A branch of 0 stands for the session's branch. The replacement is stored in the parameters, so
  // it is still there after the search.
  if (p.FMatbyBarcode_BrId == 0) p.FMatbyBarcode_BrId = b.Branch().br_id;
  const int branch = p.FMatbyBarcode_BrId;
  std::string price;
  bool branch_prices = false;
  if (p.FMatbyBarcode_ShowPrice) {
    // Branch prices need both a standard price index and a real branch. The same flag later
    // decides on the join to branch_matprice, so the price expression and the joined table stay in
    // step.
    branch_prices = TDc_StorFunctions::CheckIfStandardPr(p.FMatbyBarcode_Prindex) && branch > 0;
    price = b.StorFunctions().GetPriceColNameByIndex(p.FMatbyBarcode_Prindex, true, true, branch_prices);
    // With no expression for this price index, the price is switched off as a whole. That skips
    // its column, its join and its caption together.
    if (price.empty()) p.FMatbyBarcode_ShowPrice = false;
  }
  const std::string& text = b.Text();
  // This one condition serves three places: the flag x, the utid column and the row filter. A row
  // let in by the scanned barcode therefore also carries the id of its unit.
  const std::string scanned_unit = BarcodeCondition(b, text, false, "units.ut_barcode");
  b.Add("SELECT ");
  b.Add("  material.Material_id ");
  b.Add("  ,material.Material_code ");
  AddItemName(b);
  b.Add("  ,if(is_pr='Y',01,00) as ISPRo,");
  // Without a text x is the constant 0. The column must still exist, because the sort order and
  // the hidden column numbers count on it.
  if (b.HasText())
    b.Add("if(" + BarcodeCondition(b, text, false, "material_barcode") + " or (material.Material_code=" + b.QText() +
          ") or " + scanned_unit + ",1,0) as x");
  else
    b.Add("00 as x");
  // Gives the unit's own id when its barcode was scanned, otherwise 0. For an item sold by piece
  // and by box, scanning the box code gives the box row the box's id and leaves the piece at 0.
  b.Add(",if(" + scanned_unit + ",units.ut_id,00)  as utid");
  // The left join gives NULL amounts for an item without a balance row, and ifnull turns these
  // into 0. The sum thus stays a number that the "having" test can compare.
  if (p.FMatbyBarcode_ShwoBalance) b.Add(",ifnull(sum(ifnull(mat_amount+mat_posamount,0) ),0) as allstrbal");
  if (p.FMatbyBarcode_ShowPrice) b.Add(price);
  b.Add("FROM");
  b.Add("  material");
  b.Add("inner join units on (material.material_id=units.Ut_Mat_ID) ");
  if (p.FMatbyBarcode_ShowPrice && branch_prices)
    b.Add("    left outer join branch_matprice on ((branch_matprice.brp_utid=ut_id ) and (brp_brid=" +
          std::to_string(branch) + ")) ");
  if (p.FMatbyBarcode_SpecialStorId != 0)
    b.Add("INNER JOIN Material_Class ON Material_Class.Material_Class_ID = Material.Material_Class_ID");
  // The store restrictions are added while the statement is still in the "on" part of the left
  // join. In "where" they would remove items that have no balance in these stores, while here such
  // items stay with a balance of 0.
  if (p.FMatbyBarcode_ShwoBalance) {
    b.Add("left outer join mat_balancing on mat_balancing.mat_id=  material.Material_id");
    b.Functions().AddGeneralStorCondtions(&b.Sql(), "mat_balancing", "storage_id", false);
    if (p.FMatbyBarcode_BalanceForStorId != 0)
      b.Add("and mat_balancing.storage_id=" + std::to_string(p.FMatbyBarcode_BalanceForStorId));
  }
  b.Add("where ");
  b.Add("(");
  // Exact barcode mode compares barcodes alone. The other mode also searches the words, but
  // limited to the item's first unit, so that a match on a word does not bring back a row for each
  // of its units.
  if (p.FMatbyBarcode_MatchBarcode) {
    b.Add(BarcodeCondition(b, text, false, "material_barcode"));
  } else {
    b.Add("(" + TDc_Functions::Get_SQl_FirstUnitCondition("units"));
    b.Add(" and (");
    b.Add(BarcodeCondition(b, text, true, "material_barcode"));
    b.Add("or");
    b.Add("lower(CONCAT(Material_AName,space(1),Material_BarCode,space(1),space(1),Material_Chemical,space(1),"
          "Material_Percent,Material_ename,space(1),Material_code)) like lower(" + b.Pattern() + " )");
    b.Add(")");
    b.Add(" )");
  }
  b.Add(" or ");
  // Added in both modes and outside the first-unit limit, so a unit that is not the first can
  // still be found by its barcode.
  b.Add(scanned_unit);
  b.Add(")");
  if (p.FMatbyBarcode_SpecialStorId != 0)
    b.Add("and (Material_Class.Material_Class_DefStor = " + std::to_string(p.FMatbyBarcode_SpecialStorId) + " )  ");
  // Qualified: with the class joined for the store, a bare class column is ambiguous.
  if (!p.FMatbyBarcode_SpecialClasses.empty())
    b.Add("  And   material.Material_Class_ID in (" + IdText(p.FMatbyBarcode_SpecialClasses) + ")");
  if (!p.FMatbyBarcode_SpecialItems.empty())
    b.Add("  And   material.material_id in (" + IdText(p.FMatbyBarcode_SpecialItems) + ")");
  if (p.MatbyBarcode_HidNotActiveItems) b.Add("  And   material.mat_isfrez='N' ");
  AddItemConditions(b);
  // With a balance, the rows of an item are summed into one. Without it utid also separates them:
  // the scanned unit keeps its row, and units with utid 0 fold into one.
  b.Add(p.FMatbyBarcode_ShwoBalance ? "group by Material_id" : "group by Material_id,utid");
  // The balance is an aggregate, so it can be tested in "having" but not in "where". Produced
  // items stay in the list even with no balance.
  if (p.FMatbyBarcode_ShwoBalance && p.FMatbyBarcode_HideNoBalItems) b.Add("having (allstrbal>0 or ISPRo=1 )");
  // Within one code the exact match comes first, and then the row with a scanned unit, since its
  // id is greater than 0.
  b.Add("order by Material_code,x desc ,utid desc");
  b.ExecuteSearch({"x"}, "1");
  b.Hide({0, 3, 4, 5});
  b.Caption(1, 592);
  b.Caption(2, 126);
  // The six fixed columns take 0 to 5. The balance is therefore 6 when shown, and the price moves
  // to 7 behind it or takes 6 when there is no balance.
  if (p.FMatbyBarcode_ShwoBalance) b.Caption(6, 82);
  if (p.FMatbyBarcode_ShowPrice) b.Caption(p.FMatbyBarcode_ShwoBalance ? 7 : 6, 127);
}

void STag_ItemClasses(TFindBuilder& b) {
  b.Begin("Material_Class_ID", "Material_Class_Name", "Material_Class_Code", "");
  b.Add("SELECT");
  b.Add("Material_Class_ID ");
  b.Add(",Material_Class_Code ");
  b.AddName("Material_Class_Name", "Material_Class_EName", "Material_Class_Name");
  b.Add(",Class_Sons  ");
  b.Add("FROM ");
  b.Add("Material_Class");
  b.Add("where ");
  b.OpenSelectedIdsCondition();
  b.Add("(");
  // The first alternative gets no "or", so the five tests form a valid group inside the bracket.
  // The two joined forms let a text such as "12-Paint" match the code and name together.
  bool first = true;
  for (const char* expr : {"CONCAT(Material_Class_Code,'-',Material_Class_Name)",
                           "CONCAT(Material_Class_Code,'-',Material_Class_eName)", "Material_Class_Code",
                           "Material_Class_Name", "Material_Class_eName"}) {
    b.Add(std::string(first ? "" : " or ") + expr + "  like " + b.Pattern());
    first = false;
  }
  b.Add(")");
  b.CloseSelectedIdsCondition("Material_Class_ID");
  // Unless group classes are asked for, the list keeps classes of type 0. The next option narrows
  // it further to classes whose Class_Sons is 0.
  if (!b.P.FWithGroupClasses) b.Add("and material_classtype=0");
  if (b.P.FJustSubClass) b.Add("and Class_Sons=0");
  b.Functions().AddGeneralClassCondtions(&b.Sql(), "material_class.Material_Class_ID", true);
  b.Add("order by ");
  b.AddSelectedIdsOrder("Material_Class_ID");
  // The code is a fixed last sort term, which completes "order by" whatever the selected-ids call
  // adds.
  b.Add("Material_Class_Code");
  b.ExecuteSearch({"Material_Class_Code", "Material_Class_Name"});
  b.Caption(0, 3761);
  b.Hide({0, 3});
  b.Caption(1, 1429);
  b.Caption(2, 1430);
}

// The sub-select of what a section's printer already has.
void AddAssignedToPrinter(TFindBuilder& b, const char* is_class) {
  // The bracketed list is the right side of a "not in". It must hold no NULL ids, since "not in"
  // is true for no row once the list contains one.
  b.Add("   (");
  b.Add("     SELECT");
  b.Add("      res_printer.MatClass_Id");
  b.Add("     FROM");
  b.Add("      res_printer");
  b.Add("   WHERE");
  b.Add("    (res_printer.tbSec_Id = " + std::to_string(b.P.FTbSecPrinter_TbSecId) + " )");
  // MatClass_Id holds item ids as well as class ids, and Isclass tells them apart. Without this
  // test, an assigned class 5 would also hide item 5. The argument brings its own SQL quotes.
  b.Add(std::string(" and Isclass=") + is_class + " ");
  // Quoted once, so that it reads as the name stored: escaping its backslashes a second time
  // would look for doubled ones, and no assignment to a network printer would ever match.
  b.Add("   and  (res_printer.Printer_id = " + b.Q(b.P.FTbSecPrinter_PrinterName) + " )");
  b.Add("   )");
}

// Lists what can still be assigned to a section's printer, either items or classes. Both branches
// return the same two column names, so hiding and captioning below work for either.
void STag_PrinterFreeClasses(TFindBuilder& b) {
  b.Begin("", "", "", "");
  if (b.P.FTbSecPrinter_ShowMats) {
    b.Add("SELECT ");
    b.Add("Material_ID as Material_Class_ID");
    b.AddName("Material_aname", "Material_ename", "Material_Class_Name");
    b.Add("FROM ");
    // Items need the class join, because both the class type and the general class restrictions
    // are tested on material_class.
    b.Add("Material inner join material_class on (material_class.Material_Class_ID=material.Material_Class_ID)");
    b.Add("WHERE");
    b.Add(" material_classtype=0");
    b.Functions().AddGeneralClassCondtions(&b.Sql(), "material_class.Material_Class_ID", true);
    b.Add(" and Material.Material_ID not in");
    AddAssignedToPrinter(b, "'N'");
    // The last argument asks for a joining "and", as other conditions already stand before this
    // one.
    b.AddLike("Material_aname", "Material_ename", true);
    b.Add("and Material.per_level<= " + b.LevelText() + " ");
  } else {
    b.Add("SELECT ");
    b.Add("  material_class.Material_Class_ID");
    b.AddName("Material_Class_Name", "Material_Class_EName", "Material_Class_Name");
    b.Add("FROM");
    b.Add("  material_class");
    b.Add("WHERE");
    b.Add(" material_classtype=0");
    b.Functions().AddGeneralClassCondtions(&b.Sql(), "material_class.Material_Class_ID", true);
    b.Add(" and material_class.Material_Class_ID not in");
    AddAssignedToPrinter(b, "'Y'");
    b.AddLike("Material_Class_Name", "Material_Class_EName", true);
  }
  b.ExecuteSearch();
  b.Hide({0});
  b.Caption(1, b.P.FTbSecPrinter_ShowMats ? 52 : 53, 250);
}

void STag_UnitNames(TFindBuilder& b) {
  b.Begin("", "", "", "");
  // Units are stored per item, so a name such as "Box" occurs in many rows. DISTINCT offers it
  // once.
  b.Add(" SELECT DISTINCT  ");
  b.Add("   (units.Ut_Name) AS " + b.QTerm(462) + " ");
  b.Add(" FROM ");
  b.Add("   units ");
  b.Add(" WHERE ");
  b.Add("   (units.Ut_Name LIKE " + b.Pattern() + ") ");
  b.ExecuteSearch();
  b.Caption(0, 462);
}

void STag_ItemServices(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("Matserv_id", "", "", "");
  b.Add("SELECT ");
  b.Add("  mat_service.Matserv_id,");
  b.Add("  mat_service.Matserv_name as " + b.QTerm(3767) + ",");
  const std::string digits = std::to_string(b.Functions().GetRoundPriceDigits());
  bool first = true;
  // The four service prices take the names of the unit price columns, so a reader of the result
  // can use the same field names for a service as for a unit.
  for (const auto& [column, alias] : {std::pair{"Matserv_Buyprice", "Ut_BuyPrice"},
                                      std::pair{"Matserv_sellprcie", "Ut_Sell_Price"},
                                      std::pair{"Matserv_hg_price", "Ut_HG_Price"},
                                      std::pair{"Matserv_g_price", "Ut_G_Price"}}) {
    // Converts from the item's currency, reached through the currency join below, to the currency
    // and rate in the parameters. With two digits the finished column reads "round(...,2) as
    // Ut_BuyPrice".
    const std::string price = TDc_AccFunctions::CorrectFieldCurrency(
        column, "currency.cur_id", "currency.Cur_Equal", p.FMatService_PrId, p.FMatService_PrEqual, false);
    b.Add(std::string(first ? "" : ",") + "round(" + price + "," + digits + ") as " + alias);
    first = false;
  }
  b.Add("FROM");
  b.Add("  mat_service");
  b.Add("  INNER JOIN material ON (material.Material_id = mat_service.Mat_id)");
  b.Add("INNER JOIN currency ON (material.Cur_Id = currency.Cur_id)");
  b.Add("where");
  b.Add("  mat_service.Matserv_Utid=" + std::to_string(p.FMatService_UtId));
  b.Add("and");
  b.Add("  mat_service.Mat_id=" + std::to_string(p.FMatService_MatId));
  b.Add("And   Matserv_name like " + b.Pattern());
  b.ExecuteSearch();
  // The id and the four prices are hidden from view but stay in the result, where the caller can
  // read them for the chosen service.
  b.Hide({0, 2, 3, 4, 5});
  b.Caption(1, 3767, 150);
}

void STag_ItemUnits(TFindBuilder& b) {
  b.Begin("Ut_Id", "", "", "");
  b.Add(" SELECT  ");
  b.Add("   Ut_Id  ");
  b.Add("   ,Ut_Name AS " + b.QTerm(501) + " ");
  b.Add(" ,UNITS.UT_Equal");
  b.Add(" FROM ");
  b.Add("   units ");
  b.Add(" where ");
  b.Add("  Ut_Name like " + b.Pattern());
  // Unit names repeat from item to item, so the item id is what makes the list belong to one item.
  // An id that no unit refers to gives an empty list.
  b.Add(" And Ut_Mat_ID = " + std::to_string(b.P.FMatUnit_MatId));
  b.Add("order by UT_order");
  b.ExecuteSearch();
  b.Caption(1, 501);
  b.Hide({0, 2});
}

void STag_BarcodePrintSets(TFindBuilder& b) {
  b.Begin("", "", "", "");
  b.Add("SELECT BPS_Id As " + b.QTerm(3759));
  b.Add(", BPS_Name AS " + b.QTerm(1261));
  b.Add("FROM barcodeprint_sets WHERE BPS_Name LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(1261, 87);
}

// The FROM piece ends in "where", so RunNamedList has to supply the first condition itself, and
// the order is handed over separately.
void STag_RepriceLists(TFindBuilder& b) {
  b.RunNamedList("reprice_name", "ID", "FROM  mat_reprice where", "order by id", 535);
}

}  // namespace detail_tags_items

// Appends the pairs of tag number and search function and leaves the entries already in the table
// alone. Tags 14 and 96 run the same class search, so a change there affects both.
void AddItemTags(TTagTable& table) {
  using namespace detail_tags_items;
  table.insert(table.end(), {{11, STag_Items},
                             {13, STag_ProductionItems},
                             {16, STag_DocumentItems},
                             {40, STag_PosItems},
                             {14, STag_ItemClasses},
                             {96, STag_ItemClasses},
                             {17, STag_UnitNames},
                             {32, STag_PrinterFreeClasses},
                             {38, STag_ItemServices},
                             {63, STag_ItemUnits},
                             {66, STag_BarcodePrintSets},
                             {160, STag_RepriceLists}});
}

}  // namespace quenda::lookup
