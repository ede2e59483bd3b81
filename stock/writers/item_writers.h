// Writers of the item card: the item row, its class relations and index, its units (with the
// record of a price change) and the components of an assembled item. Items and units are
// synchronised between branches, so their inserts take ids through sync_ids.h.
//
// Marker values leave a column out (an update keeps it, an insert takes its default): -1 for
// the integer and float columns so marked below, "-1" for the marked texts, an empty mat_usevat;
// -555 for the marked unit columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/datetime.h"

namespace quenda {

class Tu_session;

struct TMaterialRow {
  std::string Material_aname, Material_ename, Material_code, Material_BarCode;
  int64_t Material_Class_ID = 0;
  std::string Manufactured_BY, Material_Color, Material_Size;
  bool Material_expired_Date = false;
  std::string Material_chemical, Material_Source, Material_Percent;
  // The card hands a picture (empty when the user removed it): the stored one is emptied, and
  // the card stores the new one afterwards where the row keeps pictures.
  bool Material_Pic_Given = false;
  double Material_Gift = -1, Material_Gift_Num = -1;  // marker -1
  std::string Material_Note;
  double Material_Min = 0, Material_Max = 0;
  std::string Material_Unit2;
  int64_t Cur_Id = -1;                                // marker -1
  double Material_Point = -1, GMaterial_Point = -1;   // marker -1
  std::string Material_Wieght;
  int64_t Mat_accid = -1, measure_type = -1, per_level = -1;  // marker -1
  bool is_pr = false, mat_isfrez = false;
  int64_t mat_calcUtid = -1;  // marker -1
  bool material_hassn = false;
  int64_t mat_color = -1;  // marker -1
  double mat_vatper = 0;
  bool mat_usevatper = false;
  std::string mat_alternatecode = "-1", Material_PicFileName = "-1";  // marker "-1"
  int64_t mat_expdefdur = -1;                                          // marker -1
  std::string mat_usevat;                                              // marker ""
  int64_t material_modifiertemplate_id = -1, Material_SupId = -1;     // marker -1
  bool material_sn_forceonin = false, material_sn_forceonout = false, material_forcecolor = false,
       material_forcesize = false, material_forcesource = false, material_forcepercent = false;
  // Column assignments prepared by the custom-field model, appended as they are.
  std::string custom_fields;
};

// Pmode 1 inserts (id by the multi-branch rule), any other mode updates the given id.
int64_t insup_material(Tu_session& session, int Pmode, int64_t id, TMaterialRow row,
                       const std::string& uuid = "getnewuuid", bool ManipluateBranch = true);
// Replaces the item's class relations by the distinct ids, numbered by position.
bool SaveMaterialClassRelations(Tu_session& session, int64_t item, const std::vector<int>& classes);
void SetMaterialIndex(Tu_session& session, int64_t item, int64_t index);

struct TUnitRow {
  std::string Ut_Name;
  double Ut_Equal = 1;
  int64_t Ut_Mat_ID = 0;
  double Ut_Sell_Price = 0, Ut_BuyPrice = 0, Ut_HG_Price = 0, Ut_G_Price = 0, Ut_Dis_Price = 0,
         Ut_Exp_Price = 0;
  int64_t Ut_Def = -555;  // marker -555
  std::string UT_ProcessUnit = "N";
  int64_t UT_Order = -555;  // marker -555
  std::string ut_Barcode;
  int64_t UT_count = -555;  // marker -555
};

struct TUnitWriteOptions {
  bool ManipluateBranch = true;
  bool LogPriceChange = false;
  int64_t reprice_id = 0;
  int reprice_kind = 3;
  bool PricesOnly = false;
};

// A changed factor is written only while no bill line uses the unit (or the option
// "ReleaseUnitsRate" is on); the prices are always written.
int64_t insup_units(Tu_session& session, int Pmode, int64_t id, const TUnitRow& row,
                    const std::string& uuid = "getnewuuid", const TUnitWriteOptions& options = {});

struct TProcessDetail {
  int64_t Process_ID = 0, Material_Id = 0;
  double Material_Ammount = 0;
  int64_t Material_Unit_ID = 0, U_ID = 0;
  std::string notes;
  TDateTime Create_Date;
  bool Is_Process = false;
  int prd_type = 0;
};

// One component row of an assembled item; no commit of its own, no id.
bool insert_process_details(Tu_session& session, const TProcessDetail& row);

}  // namespace quenda
