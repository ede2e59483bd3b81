// Company upgrade step 483: the fixed-asset tables grow their new columns, the asset figures
// are recomputed from the old cost table and the depreciation details become one row per
// depreciation.
#include <vector>

#include "common/numbers.h"
#include "common/variant.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"

namespace quenda::company_steps {
namespace {

using namespace r459;

// Moves a company's fixed-asset tables to the layout of step 483. Step483 runs the work in a fixed
// order: the asset columns are added, RecomputeAssets works out the figures from operation and
// depreciation rows, and RebuildDepreciationDetails then folds the typed detail rows into one row
// per header. The recomputation has to come first because it reads the typed rows that the rebuild
// removes. The presence of assets_costs and the absence of the ass_value column decide whether
// these two conversions run. Num formats the figures for the SQL text, and AssetRows hands the
// step to the upgrade list.
std::string Num(double value) { return FloatToStr(value); }


double SelectNumber(Tconnection& c, const std::string& sql, double def) { return c.RunSelect(sql, def).AsFloat(); }

// Has to run before the rest of the step: RecomputeAsset writes ass_Dep_start and ass_isrouted,
// and uuid is filled later. The spellings are the names in the database, so tidying one here would
// create a different column.
void AddAssetColumns(TDC_Account_update& u) {
  const char* V = "VARCHAR(255) DEFAULT NULL";
  const char* D = "DATE DEFAULT NULL";
  const char* F = "DOUBLE DEFAULT 0";
  const std::pair<const char*, const char*> kColumns[] = {
      {"ass_barcode", V}, {"ass_Origin", V}, {"ass_company", V}, {"ass_manufature_date", D}, {"ass_supplier", V},
      {"ass_Waranty", V}, {"ass_Warranty_start_date", D}, {"aa_Warranty_end_date", D}, {"ass_ship_way", V},
      {"ass_ship_nb", V}, {"ass_ship_date", D}, {"ass_ship_arr_date", D}, {"ass_ship_arr_place", V},
      {"ass_Import_license", V}, {"ass_Dep_start", D}, {"ass_Customs_declaration", V}, {"ass_Customs_decl_cost", F},
      {"ass_custome_decl_date", D}, {"ass_Maintenance_contract", V}, {"ass_Maintenance_start_date", D},
      {"ass_Maintenance_end_date", D}, {"asset_case", "INT(11) NOT NULL DEFAULT 0 COMMENT '0 is new , 1 is used'"},
      {"ass_is_sold", "SET('Y', 'N') DEFAULT 'N'"}, {"ass_is_active", "SET('Y', 'N') DEFAULT 'Y'"},
      {"ass_sold_price", "DOUBLE DEFAULT NULL"}, {"ass_sold_date", D}, {"ass_sold_desc", V},
      {"in_acc", "INT(11) DEFAULT 0"}, {"client_out", V}, {"out_acc", "INT(11) DEFAULT 0"},
      {"uuid", "VARCHAR(50) DEFAULT NULL"}, {"cur_equal", "Double DEFAULT 1"}, {"out_cur_id", "int(11) DEFAULT NULL"},
      {"out_cur_equal", "Double DEFAULT NULL"}, {"last_add_to_ass", F}, {"last_Exclusion", F}, {"last_dep", F},
      {"last_maintainance", F}, {"ass_isrouted", "SET('Y', 'N') DEFAULT 'N'"}};
  for (const auto& [column, definition] : kColumns) AddColumn(u, "assets", column, definition);
}

// The asset's figures in its own currency from the old cost rows.
void RecomputeAsset(Tconnection& c, const TDataSet& asset) {
  const std::string id = IdSql(asset.FieldByName("Ass_Id"));
  // The rate kept with the asset's own bond wins; the currency table is asked only when that gives
  // 0.
  double rate = SelectNumber(c, "select Cur_Equal from acc_bonds where Bn_Orgin2=15 and Bn_OrginId=" + id, 0);
  if (rate == 0)
    rate = SelectNumber(c, "select Cur_Equal from currency where Cur_id=" + IdSql(asset.FieldByName("Curr_ID")), 1);
  // A currency stored with a rate of 0 would turn every figure into infinity.
  rate = NonZeroDivisor(rate);
  // Indexed directly by Asset_Optype, so slot 0 stays unused. Each amount is multiplied by its own
  // row's rate and the sum divided by the asset's rate: 200 at rate 3 makes 600, and with an asset
  // rate of 2 the slot holds 300.
  double operations[4] = {};
  for (int type = 1; type <= 3; ++type)
    operations[type] = Round8(SelectNumber(c,
                                           "select sum(Asset_OpVal*Cur_Equal) from asset_operation where Ass_id=" +
                                               id + " and Asset_Optype=" + std::to_string(type),
                                           0) /
                              rate);
  // Takes types 1 and 3 off the stored book value and adds type 2 back: 1000 with 300, 50 and 20
  // gives 730. The result overwrites the column it was read from, so a second pass over the same
  // asset would apply the operations twice.
  const double book =
      Round8(asset.FieldByName("Ass_BookValue").AsFloat() - operations[1] + operations[2] - operations[3]);
  // Needs the old typed rows, since Depr_Type=2 picks out the depreciation amounts. The total goes
  // to current_dep and is not taken off the book value.
  const double depreciation = Round8(
      SelectNumber(c,
                   "select sum(Depr_Value*assets_depr.Cur_Equal) from assets_depr_detail inner join assets_depr "
                   "on Ass_Depr_ID=Depr_ID where assets_depr.Ass_ID=" + id + " and Depr_Type=2",
                   0) /
      rate);
  const TField buy_date = asset.FieldByName("ass_buydate");
  // A null date and a stored value of 0 both count as no purchase date, and ass_Dep_start then
  // becomes null.
  const bool no_date = buy_date.IsNull() || buy_date.AsDateTime().Value() == 0;
  c.RunCommand("update assets set Ass_BookValue=" + Num(book) + ",current_add_to_ass=" + Num(operations[1]) +
               ",current_exclussion=" + Num(operations[2]) + ",current_dep=" + Num(depreciation) +
               ",current_maintainance=" + Num(operations[3]) +
               ",ass_Dep_start=" + (no_date ? std::string("null") : SqlDateStr(buy_date.AsDateTime())) +
               ",ass_isrouted=" + (asset.FieldByName("depcount").AsFloat() != 0 ? "'Y'" : "'N'") +
               " where Ass_Id=" + id);
}

void RecomputeAssets(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The old table is only a marker here; its rows are not read. Step483 drops it right after this
  // call, so a later run leaves alone the book values that already contain the operations.
  if (c.RunSelect("show tables like 'assets_costs' ").IsNull()) return;
  TClientDataSet assets;
  // ifnull turns a missing count into 0, which RecomputeAsset stores as ass_isrouted 'N'.
  c.execute_query("select Ass_Id,Curr_ID,ass_buydate,Ass_BookValue,ifnull(ass_l_Depercount,0) as depcount "
                  "from assets order by Ass_Id",
                  assets);
  for (assets.First(); !assets.Eof(); assets.Next()) RecomputeAsset(c, assets);
}

// One old detail row held in memory. The type tells what value means: 1 asset value, 2
// depreciation, 3 new value, 6 units. Types 1 and 3 also supply the start and end dates through
// from.
struct OldDetail {
  int header = 0, type = 0;
  double value = 0;
  TDateTime from;
  int asset = 0;
};

// One row per depreciation header in place of the old typed rows.
void RebuildDepreciationDetails(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The new column marks a converted table. Going on would truncate rows that no longer carry the
  // Depr_Type this conversion sorts them by.
  if (c.CheckColumnIfExists("ass_value", "assets_depr_detail")) return;
  TClientDataSet headers, details;
  c.execute_query("select * from assets_depr order by Depr_ID", headers);
  c.execute_query("select * from assets_depr_detail order by Ass_Depr_Detail_ID", details);
  // Filled before the table is emptied, because the inserts below are built from this list. It
  // keeps the order of the detail ids, so when a header has two rows of one type the later one
  // wins.
  std::vector<OldDetail> old;
  for (details.First(); !details.Eof(); details.Next())
    old.push_back({details.FieldByName("Ass_Depr_ID").AsInteger(), details.FieldByName("Depr_Type").AsInteger(),
                   details.FieldByName("Depr_Value").AsFloat(), details.FieldByName("From_Date").AsDateTime(),
                   details.FieldByName("Ass_ID").AsInteger()});
  Run(u, "truncate assets_depr_detail");
  for (const char* column :
       {"ass_value", "ass_Resvalue", "ass_AddValue", "ass_exclussionValue", "ass_DepAgredValue", "ass_NewValue"})
    AddColumn(u, "assets_depr_detail", column, "Double DEFAULT 0");
  DropColumn(u, "assets_depr_detail", "Note");
  DropColumn(u, "assets_depr_detail", "Depr_Type");
  // Values other than the depreciation carry over from the previous header, as the old rows
  // were read.
  double asset_value = 0, new_value = 0, units = 0;
  TDateTime start, end;
  int asset = 0;
  for (headers.First(); !headers.Eof(); headers.Next()) {
    const int header = headers.FieldByName("Depr_ID").AsInteger();
    // Starts again at 0 for each header, unlike the values above. If header 5 brings asset value
    // 1000, new value 900 and depreciation 100, and header 6 only a depreciation of 50, header 6
    // gets a row with 1000, 900 and 50.
    double depreciation = 0;
    for (const OldDetail& d : old) {
      if (d.header != header) continue;
      switch (d.type) {
        case 1: asset_value = d.value, start = d.from, asset = d.asset; break;
        case 3: new_value = d.value, end = d.from; break;
        case 6: units = d.value; break;
        case 2: depreciation = d.value; break;
        default: break;
      }
    }
    // A header with no type 2 amount, or one of 0, gets no row, but the other values it brought
    // stay set for the headers after it.
    if (depreciation == 0) continue;
    Run(u, "insert into assets_depr_detail (Ass_Depr_ID,From_Date,To_Date,Total_Units,Depr_Value,ass_value,"
           "ass_NewValue,Ass_ID) values (" +
               std::to_string(header) + "," + SqlDateStr(start) + "," + SqlDateStr(end) + "," + Num(units) + "," +
               Num(depreciation) + "," + Num(asset_value) + "," + Num(new_value) + "," + std::to_string(asset) + ")");
  }
}

void CreateIndustryAssets(TDC_Account_update& u) {
  for (const char* table : {"industry_assets", "industry_assets_making"}) {
    Run(u, std::string("CREATE TABLE IF NOT EXISTS ") + table +
               " (\n"
               "  ID INT(11) NOT NULL AUTO_INCREMENT,\n"
               "  ID_INDUSTRY INT(11) NOT NULL DEFAULT 0,\n"
               "  Ass_Id INT(11) NOT NULL DEFAULT 0,\n"
               "  PRIMARY KEY (ID)\n"
               ") ENGINE=InnoDB;");
    AddPlainIndex(u, table, "ID_INDUSTRY");
    AddPlainIndex(u, table, "Ass_Id");
  }
}

void Step483(TDC_Account_update& u) {
  AddAssetColumns(u);
  RecomputeAssets(u);
  Run(u, "drop table if EXISTS `assets_costs` ;");
  Run(u, "drop table if EXISTS `assets_mats` ;");
  DropColumn(u, "assets_depr", "From_Date");
  // Ass_ID has to be filled before the rebuild, which takes the asset from the type 1 rows. The
  // existing rows get it from their header.
  if (AddColumn(u, "assets_depr_detail", "Ass_ID", "int(11) DEFAULT NULL"))
    Run(u, "update assets_depr_detail inner join assets_depr on assets_depr.Depr_ID=assets_depr_detail.Ass_Depr_ID "
           "set assets_depr_detail.Ass_ID=assets_depr.Ass_ID;");
  AddColumn(u, "assets_depr", "Ass_class_ID", "int(11) DEFAULT 0");
  RebuildDepreciationDetails(u);
  for (const char* column :
       {"ass_lasetdeprdate", "ass_Depercount", "ass_lasetDeperval", "ass_l_lasetDeperval", "ass_l_lasetAssetval"})
    DropColumn(u, "assets", column);
  AddColumn(u, "assets_depr", "Deper_brid", "int(11) DEFAULT 0");
  // MySQL evaluates uuid() for each row, so the assets get different values; those that already
  // have one keep it.
  Run(u, "update assets set uuid=uuid() where uuid='' or uuid is null;");
  // The index on assets_depr_detail.Ass_ID needs the column added earlier in this step.
  static const std::pair<const char*, const char*> kIndexes[] = {
      {"asset_operation", "Ass_id"}, {"asset_operation", "Acc_Id"},          {"assets", "ass_locationId"},
      {"assets", "ass_brid"},        {"assets_depr_detail", "Ass_Depr_ID"}, {"assets_depr_detail", "Ass_ID"}};
  for (const auto& [table, column] : kIndexes) AddPlainIndex(u, table, column);
  // Only an ITEM_STORAGE of 0 is filled, so a storage already chosen survives. Rows marked 'N'
  // take the input storage here and rows marked 'Y' the output storage in the next statement.
  Run(u, "update industry_making inner join industry_details_making on industry_making.id=ID_INDUSTRY "
         "set ITEM_STORAGE=CARD_Input_Storage where in_or_out='N' and ITEM_STORAGE=0;");
  Run(u, "update industry_making inner join industry_details_making on industry_making.id=ID_INDUSTRY "
         "set ITEM_STORAGE=CARD_Output_Storage where in_or_out='Y' and ITEM_STORAGE=0;");
  DropColumn(u, "assets", "ass_lasetAssetval");
  CreateIndustryAssets(u);
  AddColumn(u, "assets_depr", "Deper_brid", "int(11) DEFAULT 0");
  AddColumn(u, "assets_movement", "out_middle_acc", "INT(11) NOT NULL DEFAULT 0");
  AddColumn(u, "assets_movement", "in_middle_acc", "INT(11) NOT NULL DEFAULT 0");
}

}  // namespace

Steps r459::AssetRows() { return {{483, "Update Assets", "2012-11-22", kAuthor, &Step483}}; }

}  // namespace quenda::company_steps
