// The item card: clearing, loading, copying, saving, deleting and the restaurant limit.
#include "masterdata/items/material.h"

#include <algorithm>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/item_pictures.h"
#include "stock/writers/picture_blob.h"
#include "stock/writers/item_writers.h"
#include "stock/writers/journal.h"

namespace quenda {

namespace {

// The item numbers belong to different lists and are not interchangeable: this one selects custom
// fields, kItemsAttachmentOrigin selects attachments and kItemsTable goes to DeleteCard.
constexpr int kItemsCard = 0;
constexpr int kItemsAttachmentOrigin = 1;  // the attachments origin of items
constexpr int kItemsTable = 1;
// Parking code that AskReEncodeClass writes to the item's row just before the class is renumbered.
// It is never meant to stay: the renumbering replaces it and the card reads the new code back.
constexpr const char* kMatParkedCode = "99999999999999999999999999999999999999999999999";

// A column the dataset lacks reads as 0 instead of failing, so ReadRow can also take a caller's
// query that selects fewer columns.
double RowNumber(const TDataSet& q, const char* column) {
  const int i = q.FindField(column);
  return i < 0 ? 0 : q.Fields(i).AsFloat();
}

// What a failed save must give back: the ids and uuids handed out while writing.
struct TMatSaveSnapshot {
  int Material_id;
  // Four of the five members are ints, so the order here, in the constructor and in the std::tie
  // of Restore must stay the same: a swap of, say, order and count would still compile.
  std::vector<std::tuple<int, int, std::string, int, int>> units;  // id, item, uuid, order, count

  explicit TMatSaveSnapshot(const TDC_material& m) : Material_id(m.Material_id) {
    for (int i = 0; i < m.Funits.Count(); ++i) {
      const TDC_mat_unit& u = m.Funits[i];
      units.emplace_back(u.Ut_Id, u.Ut_Mat_ID, u.ut_uuid, u.UT_order, u.UT_count);
    }
  }
  // Units are matched by position, not by id, because the ids are what has to be undone. The
  // double bound keeps the loop inside both lists if their lengths differ: with 3 saved units and
  // 2 on the card, only the first 2 are restored.
  void Restore(TDC_material& m) const {
    m.Material_id = Material_id;
    for (int i = 0; i < m.Funits.Count() && i < static_cast<int>(units.size()); ++i) {
      TDC_mat_unit& u = m.Funits[i];
      std::tie(u.Ut_Id, u.Ut_Mat_ID, u.ut_uuid, u.UT_order, u.UT_count) = units[static_cast<size_t>(i)];
    }
  }
};

}  // namespace

// The field definitions must be read first, as their count sets the length of the value array.
// Clear(false) then gives a blank card without asking the session's helper objects for the
// defaults that Clear(true) fetches.
TDC_material::TDC_material(Tu_session& Session)
    : TDc_Card(Session), Funits(Session, this), MatCustomField(0), MatCustomFieldsVal(nullptr),
      Process_details(Session), Attachments(Session) {
  MatCustomField.GetCustomFieldForCard(Session, kItemsCard);
  MatCustomFieldsVal.SetLength(MatCustomField.Count());
  Clear(false);
}

TDC_material::~TDC_material() = default;

// With SetDefaults false the card becomes blank. With true it becomes a new item in the same
// class: the class, the class list and the VAT settings stay, and colour, currency, uuid and
// custom field defaults are filled in.
void TDC_material::Clear(bool SetDefaults) {
  Material_id = 0;
  Material_aname.clear(), Material_ename.clear(), Display_Name.clear(), Material_code.clear();
  Material_BarCode.clear();
  // The class must survive for a new item, since the class colour and the generated code further
  // down are both looked up by Material_Class_ID.
  if (!SetDefaults) {
    Material_Class_ID = 0;
    Material_Class_List.clear();
  }
  for (std::string* text : {&Manufactured_BY, &Material_Color, &Material_Size, &Material_chemical, &Material_Source,
                            &Material_Percent, &Material_Note, &Material_Wieght, &Material_Unit2, &mat_alternatecode,
                            &Material_PicFileName, &material_uuid, &Material_Path, &mat_color_HEX})
    text->clear();
  // No value means "picture not given", which differs from an empty picture: the next SaveData
  // then reports Material_Pic_Given as false and StorePicture writes nothing.
  Material_Pic.reset();
  Material_Gift = Material_Gift_Num = Material_Min = Material_Max = Material_Point = GMaterial_Point = 0;
  Cur_Id = Mat_accid = measure_type = per_level = mat_calcUtid = Material_SupId = 0;
  material_modifiertemplate_id = mat_expdefdur = mat_index = 0;
  is_pr = mat_isfrez = Material_expired_Date = material_hassn = false;
  material_sn_forceonin = material_sn_forceonout = material_forcecolor = material_forcesize = false;
  material_forcesource = material_forcepercent = false;
  ClearUseResturantLimit();
  material_haspic = false;
  mat_color = kNoColor;
  if (!SetDefaults) {
    mat_vatper = 0;
    mat_usevatper = true;
    mat_usevat = false;
  }
  MatCustomFieldsVal.SetLength(MatCustomField.Count());
  MatCustomFieldsVal.ClearValues();
  Funits.Clear();
  Process_details.Clear();
  Attachments.Clear();
  if (!SetDefaults) return;
  MatCustomField.SetCustomFieldsDefaluts(Session(), MatCustomFieldsVal, false);
  mat_color = Session().StorFunctions()->GetClassColor(Material_Class_ID);
  Cur_Id = Session().AccFunctions()->GetBasicCurrencyId();
  // Comes last because it sets material_uuid, and with AutoEnCodeItems also Material_code, both of
  // which were emptied above.
  InitForRepeat();
}

// The card is cleared before anything is checked, so a false result (Id 0 or no such row) leaves a
// blank card, not the previous item. Everything after ReadRow relies on the Material_id and is_pr
// it has set.
bool TDC_material::Load(int Id, int unit_type, bool LoadUnits, bool ALoadProcessDetails,
                        const TDataSet* LoadFrmMatQry, bool withattachment, bool withPic, bool GetOrginalPIc) {
  Clear(false);
  if (Id == 0) return false;
  std::unique_ptr<TQuery> own;
  const TDataSet* row = LoadFrmMatQry;
  // A caller that already stands on an item row passes it in and saves a query. Id is then only
  // tested for 0, and Material_id comes from the row, so the caller must have positioned the
  // dataset on the wanted item.
  if (row == nullptr) {
    own = std::make_unique<TQuery>(&Session().Connection());
    own->SQL().Add("select * ");
    own->SQL().Add(LangNameItem(Session(), "Material_aname", "Material_ename", "Material_name", true));
    own->SQL().Add("from material where Material_id=" + std::to_string(Id));
    own->Open();
    if (own->IsEmpty()) return false;
    row = own.get();
  }
  ReadRow(*row);
  // Two cases are kept apart: a dataset without the column gives LoadMatPic a null pointer, while
  // a column holding NULL gives it an empty string.
  const int pic = row->FindField("Material_Pic");
  const std::string stored_pic = pic < 0 || row->Fields(pic).IsNull() ? std::string() : row->Fields(pic).AsString();
  // Without withPic, Material_Pic stays without a value, so saving the card later leaves the
  // stored picture alone. With it, Material_Pic gets a value whatever LoadMatPic found, and the
  // next save treats the picture as given.
  if (withPic) {
    std::string picture;
    LoadMatPic(Session(), Material_PicFileName, pic < 0 ? nullptr : &stored_pic, picture, GetOrginalPIc);
    Material_Pic = std::move(picture);
  }
  Material_Path = GetMatPicPAth(Session(), false, Material_PicFileName);
  // Worked out from the file name and the stored column, so it is right even when the picture
  // itself was not loaded.
  material_haspic = !Material_PicFileName.empty() || !stored_pic.empty();
  MatCustomField.FillCustomFieldsArrayFrmQry(Session(), MatCustomFieldsVal, *row, false, true);
  if (ALoadProcessDetails && is_pr) Process_details.Load(Material_id);
  // The list comes from StorFunctions, not from the Material_Class_ID of the row. It can therefore
  // end up empty while the row names a class; SaveData brings the two into line.
  SplitToIntArray(Session().StorFunctions()->GetMatClasslist(Material_id), ",", Material_Class_List, true, false);
  std::erase_if(Material_Class_List, [](int id) { return id <= 0; });  // no relation rows: no class
  if (withattachment) Attachments.get_attachments(kItemsAttachmentOrigin, Material_id);
  if (LoadUnits) LoadUnitsOf(unit_type);
  return true;
}

void TDC_material::ReadRow(const TDataSet& q) {
  Material_id = RowInt(q, "Material_id");
  Display_Name = RowText(q, "Material_name", RowText(q, "Material_aname"));
  Material_aname = RowText(q, "Material_aname");
  Material_ename = RowText(q, "Material_ename");
  Material_code = RowText(q, "Material_code");
  Material_BarCode = RowText(q, "Material_BarCode");
  Material_Class_ID = RowInt(q, "Material_Class_ID");
  Manufactured_BY = RowText(q, "Manufactured_BY");
  Material_Color = RowText(q, "Material_Color");
  Material_Size = RowText(q, "Material_Size");
  Material_expired_Date = RowYes(q, "Material_expired_Date");
  Material_chemical = RowText(q, "Material_chemical");
  Material_Source = RowText(q, "Material_Source");
  Material_Percent = RowText(q, "Material_Percent");
  Material_Gift = RowNumber(q, "Material_Gift");
  Material_Gift_Num = RowNumber(q, "Material_Gift_Num");
  Material_Note = RowText(q, "Material_Note");
  Material_Min = RowNumber(q, "Material_Min");
  Material_Max = RowNumber(q, "Material_Max");
  Material_Unit2 = RowText(q, "Material_Unit2");
  Cur_Id = RowInt(q, "Cur_Id");
  Material_PicFileName = RowText(q, "Material_PicFileName");
  Material_Point = RowNumber(q, "Material_Point");
  GMaterial_Point = RowNumber(q, "GMaterial_Point");
  Material_Wieght = RowText(q, "Material_Wieght");
  Mat_accid = RowInt(q, "Mat_accid");
  measure_type = RowInt(q, "measure_type");
  per_level = RowInt(q, "per_level");
  is_pr = RowYes(q, "is_pr");
  // Keeps the stored flag, so that WriteSideRows can tell on an edit whether the user changed
  // is_pr.
  FOldIs_pr = is_pr;
  mat_isfrez = RowYes(q, "mat_isfrez");
  mat_calcUtid = RowInt(q, "mat_calcUtid");
  material_hassn = RowYes(q, "material_hassn");
  mat_color = RowInt(q, "mat_color");
  // Derived from mat_color, so it has to follow the line that reads it. The cast keeps the bits of
  // a negative colour: -1 becomes 4294967295.
  mat_color_HEX = ColorToHtmlHex(static_cast<uint32_t>(mat_color));
  mat_vatper = RowNumber(q, "mat_vatper");
  mat_usevatper = RowYes(q, "mat_usevatper");
  Material_SupId = RowInt(q, "Material_SupId");
  material_modifiertemplate_id = RowInt(q, "material_modifiertemplate_id");
  mat_alternatecode = RowText(q, "mat_alternatecode");
  mat_expdefdur = RowInt(q, "mat_expdefdur");
  mat_usevat = RowYes(q, "mat_usevat");
  mat_index = RowInt(q, "mat_index");
  material_uuid = RowText(q, "material_uuid");
  material_sn_forceonin = RowYes(q, "material_sn_forceonin");
  material_sn_forceonout = RowYes(q, "material_sn_forceonout");
  material_forcecolor = RowYes(q, "material_forcecolor");
  material_forcesize = RowYes(q, "material_forcesize");
  material_forcesource = RowYes(q, "material_forcesource");
  material_forcepercent = RowYes(q, "material_forcepercent");
}

// A unit_type of -1 loads all units of the item; any other value loads just one, the default unit
// for that type. Units are appended, so Funits must be empty beforehand, which the Clear in Load
// sees to.
void TDC_material::LoadUnitsOf(int unit_type) {
  if (unit_type != -1) {
    Funits.AddUnit().getdefaultunit_bymaterial(Material_id, unit_type);
    return;
  }
  TQuery q(&Session().Connection());
  TDC_mat_unit::getallunit_bymaterial(Material_id, Session().Connection(), q);
  // One query serves all the units: each pass hands its current row to getunit_byid, with 0 in
  // place of an id.
  for (; !q.Eof(); q.Next()) Funits.AddUnit().getunit_byid(0, &q);
}

// Copies the identity too: Material_id and material_uuid are those of Source, so both cards stand
// for the same stored item. To make a new item from the copy, call InitForRepeat afterwards.
void TDC_material::Assgin(const TDC_material& Source) {
  Oldmat_index = Source.Oldmat_index;
  Material_id = Source.Material_id;
  Display_Name = Source.Display_Name;
  Material_aname = Source.Material_aname, Material_ename = Source.Material_ename;
  Material_code = Source.Material_code, Material_BarCode = Source.Material_BarCode;
  Material_Class_ID = Source.Material_Class_ID;
  Material_Class_List = Source.Material_Class_List;
  Manufactured_BY = Source.Manufactured_BY, Material_Color = Source.Material_Color;
  Material_Size = Source.Material_Size, Material_expired_Date = Source.Material_expired_Date;
  Material_chemical = Source.Material_chemical;
  if (Source.Material_Pic) SetPicture(*Source.Material_Pic);
  Material_Path = Source.Material_Path;
  Material_Source = Source.Material_Source, Material_Percent = Source.Material_Percent;
  Material_Gift = Source.Material_Gift, Material_Gift_Num = Source.Material_Gift_Num;
  Material_Note = Source.Material_Note, Material_Min = Source.Material_Min, Material_Max = Source.Material_Max;
  Material_Unit2 = Source.Material_Unit2, Cur_Id = Source.Cur_Id;
  Material_PicFileName = Source.Material_PicFileName;
  Material_Point = Source.Material_Point, GMaterial_Point = Source.GMaterial_Point;
  Material_Wieght = Source.Material_Wieght, Mat_accid = Source.Mat_accid, measure_type = Source.measure_type;
  per_level = Source.per_level, is_pr = Source.is_pr, mat_isfrez = Source.mat_isfrez;
  mat_calcUtid = Source.mat_calcUtid, material_hassn = Source.material_hassn;
  mat_color = Source.mat_color, mat_color_HEX = Source.mat_color_HEX;
  mat_vatper = Source.mat_vatper, mat_usevatper = Source.mat_usevatper;
  Material_SupId = Source.Material_SupId, material_modifiertemplate_id = Source.material_modifiertemplate_id;
  mat_alternatecode = Source.mat_alternatecode, mat_expdefdur = Source.mat_expdefdur;
  mat_usevat = Source.mat_usevat, mat_index = Source.mat_index, material_uuid = Source.material_uuid;
  material_sn_forceonin = Source.material_sn_forceonin, material_sn_forceonout = Source.material_sn_forceonout;
  material_forcecolor = Source.material_forcecolor, material_forcesize = Source.material_forcesize;
  material_forcesource = Source.material_forcesource, material_forcepercent = Source.material_forcepercent;
  Material_Resturant_HaveLimit = Source.Material_Resturant_HaveLimit;
  Material_Resturant_RemainAmount = Source.Material_Resturant_RemainAmount;
  Material_Resturant_UsedAmount = Source.Material_Resturant_UsedAmount;
  // Source must be another card: the units are cleared before those of Source are read, so copying
  // a card onto itself would lose them.
  Funits.Clear();
  for (int i = 0; i < Source.Funits.Count(); ++i) Funits.AddUnit().Assgin(Source.Funits[i]);
  Process_details.Assgin(Source.Process_details);
}

// Turns the card on hand into an unsaved one: id and uuid are replaced while names, prices of the
// units and other details are left to the calls below or stay as they are. Material_Class_ID must
// already be set, since the generated code depends on it. Without AutoEnCodeItems the old code
// remains on the card.
void TDC_material::InitForRepeat() {
  Material_id = 0;
  // Otherwise the new item would name the same picture file as the one it was repeated from.
  Material_PicFileName.clear();
  material_uuid = Session().Functions()->GetNewUuid(false);
  Funits.InitForRepeat();
  if (Session().Options().AutoEnCodeItems)
    Material_code = Session().StorFunctions()->GeneratMAtCode(Material_Class_ID);
}

// Stores the index on its own, as the row built in SaveData does not carry mat_index. The item
// must already be saved, because Material_id selects it.
void TDC_material::SaveMatIndex() { SetMaterialIndex(Session(), Material_id, mat_index); }

// Even an empty APic counts as a given picture, because the optional then holds a value.
void TDC_material::SetPicture(const std::string& APic) { Material_Pic = APic; }

// With no handler set the answer is no, so a save that runs without a user never agrees to
// anything.
bool TDC_material::DialogConfirm(const std::string& Msg) const { return FDialogMsg && FDialogMsg(Msg, true); }

// Puts class and units in order, then lets SaveCard run the function that writes the item row and,
// with the id known, the rows that hang on it. If anything throws, the ids handed out are taken
// back and the exception goes on to the caller, so that the card can be saved again.
bool TDC_material::SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog,
                            const std::string& TransActionLogUuid) {
  // The main class must be one of the listed classes. With main class 5 and the list 3, 8 it
  // becomes 3; with an empty list it becomes 0.
  if (!IntArrayContains(Material_Class_ID, Material_Class_List))
    Material_Class_ID = Material_Class_List.empty() ? 0 : Material_Class_List.front();
  if (Funits.Count() > 0 && Funits[0].Ut_Equal == 0) Funits[0].Ut_Equal = 1;
  Funits.CorrectUtDef();
  // Taken after the corrections above, so a failed save keeps those and gives back only the ids
  // and the unit fields in the snapshot.
  const TMatSaveSnapshot before(*this);
  try {
    return SaveCard(mode, ACheckData, "material", [&] {
      TMaterialRow row;
      row.Material_aname = Material_aname, row.Material_ename = Material_ename;
      row.Material_code = Material_code, row.Material_BarCode = Material_BarCode;
      row.Material_Class_ID = Material_Class_ID;
      row.Manufactured_BY = Manufactured_BY, row.Material_Color = Material_Color, row.Material_Size = Material_Size;
      row.Material_expired_Date = Material_expired_Date, row.Material_chemical = Material_chemical;
      // Only the fact that there is a picture goes into the row here; StorePicture writes the
      // content once the item has an id.
      row.Material_Pic_Given = Material_Pic.has_value();
      row.Material_Source = Material_Source, row.Material_Percent = Material_Percent;
      row.Material_Gift = Material_Gift, row.Material_Gift_Num = Material_Gift_Num;
      row.Material_Note = Material_Note, row.Material_Min = Material_Min, row.Material_Max = Material_Max;
      row.Material_Unit2 = Material_Unit2, row.Cur_Id = Cur_Id;
      row.Material_Point = Material_Point, row.GMaterial_Point = GMaterial_Point;
      row.Material_Wieght = Material_Wieght;
      row.Mat_accid = 0;
      row.measure_type = measure_type, row.per_level = per_level;
      row.is_pr = is_pr, row.mat_isfrez = mat_isfrez, row.mat_calcUtid = mat_calcUtid;
      row.material_hassn = material_hassn, row.mat_color = mat_color;
      row.mat_vatper = mat_vatper, row.mat_usevatper = mat_usevatper;
      row.mat_alternatecode = "-1";  // the column keeps its value
      row.Material_PicFileName = Material_PicFileName;
      row.mat_expdefdur = mat_expdefdur;
      row.mat_usevat = YN(mat_usevat);
      row.material_modifiertemplate_id = material_modifiertemplate_id, row.Material_SupId = Material_SupId;
      row.material_sn_forceonin = material_sn_forceonin, row.material_sn_forceonout = material_sn_forceonout;
      row.material_forcecolor = material_forcecolor, row.material_forcesize = material_forcesize;
      row.material_forcesource = material_forcesource, row.material_forcepercent = material_forcepercent;
      row.custom_fields =
          MatCustomField.GetColsSaveSqlString(Session(), &MatCustomFieldsVal, true, true, false, ",", false);
      const bool edit = mode == Myedit;
      // Only Myedit updates an existing row; every other mode passes 1 and id 0, whatever
      // Material_id holds.
      const int64_t id = insup_material(Session(), edit ? 2 : 1, edit ? Material_id : 0, row, material_uuid, true);
      // Leaves before Material_id is assigned, so this failure needs no restore from the snapshot.
      if (id <= 0) return false;
      Material_id = static_cast<int>(id);
      WriteSideRows(mode, AddToPtpLog, TransActionLogUuid);
      return true;
    });
  } catch (...) {
    before.Restore(*this);
    throw;
  }
}

// Runs after the item row is written, because each step here finds its rows by Material_id, which
// a new item has only from then on.
void TDC_material::WriteSideRows(OPerationMode mode, bool, const std::string&) {
  Tu_session& s = Session();
  StorePicture();
  AskReEncodeClass();
  SaveMaterialClassRelations(s, Material_id, Material_Class_List);
  Funits.Save(mode, Material_id);
  Process_details.Save(Material_id);
  // Bill lines carry their own copy of the flag, so they are touched only when an edit changed it.
  // The comparison needs the value ReadRow stored, so a card must be loaded before it is edited.
  if (mode == Myedit && is_pr != FOldIs_pr)
    s.Connection().RunCommand("update bill_detail set Is_Process=" + SqlQuotedStr(YN(is_pr)) +
                              " where Process_Material_ID= " + std::to_string(Material_id));
  // Comes after the other writes, so a step that throws leaves no log entry attempted for it.
  LogMaterialTransaction(s, Material_id, mode, "getnewuuid", true, material_uuid);
}

// Pictures kept in the item row (option SAveMPicInDB); the card then holds the narrowed picture
// that was stored.
void TDC_material::StorePicture() {
  // A card loaded without its picture stops here, which keeps the stored picture instead of
  // emptying it.
  if (!Session().Options().SAveMPicInDB || !Material_Pic) return;
  SavePictureToBlob(Session(), *Material_Pic, "material", Material_id, "Material_Pic", "Material_id");
}

// A code whose length differs from its class's codes breaks the class's numbering: with the
// option ReEncodeMAterial the user may have the class renumbered with this item last.
void TDC_material::AskReEncodeClass() {
  Tu_session& s = Session();
  if (!s.Options().ReEncodeMAterial) return;
  const std::string_view code = TrimView(Material_code);
  // Takes the longest code among the other items of the class. The item's own length is the
  // fallback, so the first item of a class compares as equal and raises no question. Utf8Length
  // counts characters, as CHAR_LENGTH does; a byte count would differ for Arabic text, where a
  // letter takes two bytes.
  const int64_t length =
      s.Connection()
          .RunSelect("select max(CHAR_LENGTH(Material_code)) from material where Material_Class_ID=" +
                         std::to_string(Material_Class_ID) + " and Material_id<>" + std::to_string(Material_id) +
                         " limit 1",
                     Variant(static_cast<int64_t>(Utf8Length(code))))
          .ToInt64();
  // If the longest other code has 5 characters and this one has 4, the user is asked; with 5 and 5
  // nothing happens.
  if (length == static_cast<int64_t>(Utf8Length(code)) || !FDialogMsg) return;
  // The right is checked only after a yes. Either refusal keeps the code as entered and lets the
  // save go on.
  if (!DialogConfirm(TermText(4681)) || !s.user().Check_privileges(666, true)) return;
  s.Connection().RunCommand(std::string("update material set Material_code='") + kMatParkedCode +
                            "' where Material_id=" + std::to_string(Material_id));
  // Needs the parked code in the table first. The renumbering works on stored rows, not on this
  // object, so the code is read back afterwards; without that the card would still show the code
  // the user typed.
  s.StorFunctions()->ReEncodeMatClasses(Material_Class_ID);
  Material_code = s.StorFunctions()->GetMatCode(Material_id);
}

bool TDC_material::Delete(const TProcControl& SendToRecycle) {
  // The removal is passed as a function, as in SaveData, so DeleteCard decides whether and when it
  // runs.
  return DeleteCard(kItemsTable, [&] { return DeleteMaterial(Session(), Material_id, "getnewuuid", SendToRecycle); });
}

// ---- restaurant consumption limit ----------------------------------------------------------

double TDC_material::GetMatResturantLimit(Tu_session& ASession, int AMatId, int& AFromBill) {
  // Returns the permitted amount and, through AFromBill, the bill from which consumption counts.
  // An item without a row gives 0 for both, so callers take 0 as "no limit".
  TQuery q(&ASession.Connection());
  q.SQL().Add("select * from Res_MatsLimit");
  q.SQL().Add("where rml_matid=" + std::to_string(AMatId));
  q.Open();
  AFromBill = 0;
  if (q.IsEmpty()) return 0;
  AFromBill = q.FieldByName("rml_frmbillid").AsInteger();
  return q.FieldByName("rml_permitamt").AsFloat();
}

// Returns 0 both for an item without a limit and for one whose limit is used up;
// Material_Resturant_HaveLimit is what tells them apart.
double TDC_material::GetMatResturantLimitRemainAmount(Tu_session& ASession, int AMatId, int AFrmBill,
                                                      int AExceptBillId, double Alimit) {
  if (Alimit <= 0) return 0;
  const TBc_StorFunctions& stor = *ASession.StorFunctions();
  // The amount is added to the limit, so consumption has to arrive as a negative number: limit 10
  // and amount -4 leave 6, while -12 would give -2 and is returned as 0. AExceptBillId keeps a
  // bill that is being edited from counting against itself.
  const double used = stor.GetmatAmount(AMatId, AFrmBill, IntArray{AExceptBillId}, stor.GetPOsBillDettblName(true));
  const double remain = ASession.Functions()->RoundCount(Alimit + used);
  return remain < 0 ? 0 : remain;
}

void TDC_material::SetMatResturantLimit(bool AHaveLimit, double Arml_permitamt, int Arml_frmbillid,
                                        int AExceptBillId) {
  // Clearing first also resets the used amount, so switching the limit off or setting a new one
  // starts from zero.
  ClearUseResturantLimit();
  if (!AHaveLimit) return;
  Material_Resturant_HaveLimit = true;
  Material_Resturant_RemainAmount =
      GetMatResturantLimitRemainAmount(Session(), Material_id, Arml_frmbillid, AExceptBillId, Arml_permitamt);
}

void TDC_material::LoadMatResturantLimit() {
  ClearUseResturantLimit();
  int from_bill = 0;
  const double limit = GetMatResturantLimit(Session(), Material_id, from_bill);
  // A stored limit of 0 or less counts as no limit, and the cleared state stays. The last argument
  // is 0 because there is no bill to leave out here.
  if (limit > 0) SetMatResturantLimit(true, limit, from_bill, 0);
}

void TDC_material::ClearUseResturantLimit() {
  Material_Resturant_HaveLimit = false;
  Material_Resturant_RemainAmount = Material_Resturant_UsedAmount = 0;
}

}  // namespace quenda
