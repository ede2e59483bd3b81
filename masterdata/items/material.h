// TDC_material: the item card. One row of `material` with everything that belongs to the item:
// its units of measure with their prices, the item classes it is filed under, the components
// of a composite item, its custom-field values, its picture and the restaurant consumption
// limit. The card checks its rules (CheckData), saves and deletes in one transaction, copies
// itself for a new item, travels as JSON and describes its editing form.
//
// What callers may rely on:
// - Load(Id) answers false for id 0 or a missing row; the picture, units and components are
//   read only when asked.
// - SaveData writes the item row, its class relations, units, components, the composite flag of
//   its bill lines and the journal entry whole or not at all; on failure the card keeps its
//   fields (except the main class and the unit marks it corrected first).
// - CheckData raises EAccountException 4201..4215 at the first broken rule, in a fixed order.
//   A buying price above a positive selling price needs the confirmation callback's yes.
// - Texts reach SQL quoted, ids as integers.
#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

#include "core/types/arrays.h"
#include "masterdata/attachments/attachments.h"
#include "masterdata/card/card.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/items/process_details.h"
#include "masterdata/units/mat_units.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class TDataSet;

class TDC_material : public TDc_Card, public TUnitOwner {
 public:
  explicit TDC_material(Tu_session& Session);
  ~TDC_material() override;

  void Clear(bool SetDefaults) override;
  bool Load(int Id) override { return Load(Id, -1, true, true, nullptr, false, false, false); }
  // unit_type -1 loads every unit; another type the default unit of that kind (units only with
  // LoadUnits). LoadFrmMatQry, when given, is positioned on the item's row and stays open.
  bool Load(int Id, int unit_type, bool LoadUnits, bool ALoadProcessDetails, const TDataSet* LoadFrmMatQry,
            bool withattachment, bool withPic, bool GetOrginalPIc);
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) override;
  bool CheckData(OPerationMode mode) override;
  bool Delete(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid,
              const TProcControl& SendToRecycle) override {
    return Delete(SendToRecycle);
  }
  bool Delete(const TProcControl& SendToRecycle);
  std::string GetControls() override { return GetControls(Session()); }
  static std::string GetControls(Tu_session& Asession);
  // True when the barcode text (with the option PosEnableMultiItemBarcode: any of its codes) is
  // used by another item or another item's unit; only with the option PrevBarcodeRep.
  static bool ChecKReaptedBarcode(Tu_session& ASession, const std::string& MBarocde, int ExceptMatId);

  void AsQuendaJson(boost::json::object& AResJson) const override;
  void FromQuendaJson(const boost::json::object& AResJson) override;
  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const override;

  // Copies every field but the callback, the loaded composite flag, the picture mark, the price
  // check, the custom-field values and the attachments.
  void Assgin(const TDC_material& Source);
  // Prepares a copy to be saved as a new item: no id, no picture file, new uuids, a new code
  // with the option AutoEnCodeItems.
  void InitForRepeat();
  void SaveMatIndex();
  void SetPicture(const std::string& APic);
  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }
  // The callback's answer, false without one.
  bool DialogConfirm(const std::string& Msg) const;

  // ---- restaurant consumption limit ------------------------------------------------------
  // The permitted quantity of the item (0 without a limit) and the bill it counts from.
  static double GetMatResturantLimit(Tu_session& ASession, int AMatId, int& AFromBill);
  // What remains of the limit after the point-of-sale lines after AFrmBill (not below 0).
  static double GetMatResturantLimitRemainAmount(Tu_session& ASession, int AMatId, int AFrmBill, int AExceptBillId,
                                                 double Alimit);
  void SetMatResturantLimit(bool AHaveLimit, double Arml_permitamt, int Arml_frmbillid, int AExceptBillId);
  void LoadMatResturantLimit();
  void ClearUseResturantLimit();

  // ---- what the units ask of their item -----------------------------------------------------
  bool CheckPricePrivilege() const override { return FCheckPricePrivilege; }
  int MaterialId() const override { return Material_id; }
  int CurrencyId() const override { return Cur_Id; }
  void SetCheckPricePrivilege(bool Value) { FCheckPricePrivilege = Value; }

  int Oldmat_index = 0;
  TDC_mat_units Funits;
  int Material_id = 0;
  std::string Display_Name;
  std::string Material_aname, Material_ename, Material_code, Material_BarCode;
  int Material_Class_ID = 0;
  IntArray Material_Class_List;
  std::string Manufactured_BY, Material_Color, Material_Size;
  bool Material_expired_Date = false;
  std::string Material_chemical;
  std::optional<std::string> Material_Pic;  // encoded picture bytes; none until loaded or set
  std::string Material_Path;
  std::string Material_Source, Material_Percent;
  double Material_Gift = 0, Material_Gift_Num = 0;
  std::string Material_Note;
  double Material_Min = 0, Material_Max = 0;
  std::string Material_Unit2;
  int Cur_Id = 0;
  std::string Material_PicFileName;
  double Material_Point = 0, GMaterial_Point = 0;
  std::string Material_Wieght;
  int Mat_accid = 0;
  int measure_type = 0;
  int per_level = 0;
  bool is_pr = false;
  bool mat_isfrez = false;
  int mat_calcUtid = 0;
  bool material_hassn = false;
  int mat_color = kNoColor;
  std::string mat_color_HEX;
  double mat_vatper = 0;
  bool mat_usevatper = true;
  int Material_SupId = 0;
  int material_modifiertemplate_id = 0;
  std::string mat_alternatecode;
  int mat_expdefdur = 0;
  bool mat_usevat = false;
  int mat_index = 0;
  std::string material_uuid;
  bool material_sn_forceonin = false, material_sn_forceonout = false, material_forcecolor = false,
       material_forcesize = false, material_forcesource = false, material_forcepercent = false;
  bool Material_Resturant_HaveLimit = false;
  double Material_Resturant_RemainAmount = 0;
  double Material_Resturant_UsedAmount = 0;
  TCustomFields MatCustomField;
  TCustomFieldsVal MatCustomFieldsVal;
  TDc_process_details Process_details;
  TDC_Attachment_List Attachments;  // the item's attachments, read by Load on request
  bool material_haspic = false;

  static constexpr int kNoColor = 0x1FFFFFFF;

 private:
  void ReadRow(const TDataSet& q);
  void LoadUnitsOf(int unit_type);
  void WriteSideRows(OPerationMode mode, bool AddToPtpLog, const std::string& TransActionLogUuid);
  void StorePicture();
  void AskReEncodeClass();
  // The rules of CheckData between the file guard and the card-table guard.
  void CheckItemRules();
  void CheckUnitRules(OPerationMode mode);

  TDialogMsg FDialogMsg;
  bool FOldIs_pr = false;
  bool FCheckPricePrivilege = true;

  BOOST_DESCRIBE_CLASS(TDC_material, (),
                       (Material_id, Display_Name, Material_aname, Material_ename, Material_code, Material_BarCode,
                        Material_Class_ID, Material_Class_List, Manufactured_BY, Material_Color, Material_Size,
                        Material_expired_Date, Material_chemical, Material_Path, Material_Source, Material_Percent,
                        Material_Gift, Material_Gift_Num, Material_Note, Material_Min, Material_Max, Cur_Id,
                        Material_PicFileName, Material_Wieght, per_level, is_pr, mat_isfrez, material_hassn,
                        mat_color, mat_color_HEX, mat_vatper, mat_usevatper, Material_SupId,
                        material_modifiertemplate_id, mat_usevat, mat_index, material_uuid, material_sn_forceonin,
                        material_sn_forceonout, material_forcecolor, material_forcesize, material_forcesource,
                        material_forcepercent, Material_Resturant_HaveLimit, Material_Resturant_RemainAmount,
                        Material_Resturant_UsedAmount, material_haspic),
                       (), ())
};

}  // namespace quenda
