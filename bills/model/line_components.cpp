// The components of an assembled bill line, the answers to select questions and the modifiers
// of a line, and how answers and modifiers are kept in the line's notes.
#include <cmath>
#include <string>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/modifiers.h"
#include "core/db/connection.h"
#include "helpers/functions/sql_pieces.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// One component row: of an assembly (process_details) or of an answer (select_question_det).
struct TDc_bill_detail::TProcessItemRow {
  // StorId is the store chosen by AddItemColumns, read from the column Material_Class_DefStor,
  // which need not hold the class's own store. Kind is prd_type for an assembly's component and 0
  // for an answer.
  int Material_ID = 0, Material_Class_ID = 0, StorId = 0, Unit_ID = 0, Ut_Count = 0, Kind = 0;
  bool HasExpiry = false, HasSn = false, SnIn = false, SnOut = false, Color = false, Size = false, Source = false,
       Percent = false;
  double Ut_Equal = 1;
  std::string Ut_Name, Code, AName, EName;
  // Prices of the row's own unit. AddProcessItem copies all six to the component and then uses one
  // of them as its price, or looks up another.
  double Buy = 0, Sell = 0, HG = 0, G = 0, Exp = 0, Dis = 0;
  // The item's own defaults. They reach a component only for those attributes the session's
  // options do not track.
  std::string DefColor, DefSize, DefSource, DefPercent;
};

namespace detail_line_components {

// The column lines both component statements share: item, names, flags, unit and prices.
void AddItemColumns(Tu_session& s, const TDc_bill& bill, SqlLines& sql, int line_store) {
  // The text built here stops inside the column list. The caller adds its own columns, each with a
  // leading comma, then FROM and the joins. Those joins must bring in material and units, and
  // Material_Class as well, because the class store below refers to it.
  sql.Add("SELECT ");
  sql.Add("material.Material_ID");
  sql.Add(LangSelectItem(s, "Material_AName", "Material_EName", "Material_AName", true));
  // The other language's name: the Latin one in an Arabic session, the Arabic one otherwise.
  sql.Add(LangSelectItem(s, "Material_EName", "Material_AName", "Material_ename", true));
  for (const char* line : {",Material.Material_Class_ID", ",Material.Material_Expired_Date", ",Material.Material_Code",
                           ",Material.material_hassn", ",Material.material_sn_forceonin",
                           ",Material.material_sn_forceonout", ",Material.material_forcecolor",
                           ",Material.material_forcesize", ",Material.material_forcesource",
                           ",Material.material_forcepercent", " ,  units.Ut_Id", " ,  units.Ut_Name", " ,  units.Ut_Count",
                           " ,  units.Ut_Equal", " ,  units.Ut_Mat_ID", "  , material.Material_Color",
                           "  , material.Material_Size", "  , material.Material_Source", "  , material.Material_Percent",
                           "  , material.is_pr"})
    sql.Add(line);
  s.StorFunctions()->AddStandardPricessToSql(sql, true, bill.cur_id(), bill.Cur_Equal(), true, false);
  // The store is picked in order: the line's store when service stores are in use, then the
  // class's default store when the bill type asks for it, else the bill's store. With bill store
  // 3, a class default of 7 gives 7, while a class default of 0 gives 3. The alias is the same in
  // every branch, so RowOf needs no case of its own.
  const std::string store = std::to_string(bill.StorId());
  if (s.Options().UseServiceStoreForItems)
    sql.Add(", " + std::to_string(line_store) + " as Material_Class_DefStor");
  else if (bill.bill_type().UseClassStr)
    sql.Add(",if(Material_Class.Material_Class_DefStor>0,Material_Class.Material_Class_DefStor," + store +
            ") as Material_Class_DefStor");
  else
    sql.Add(", " + store + " as Material_Class_DefStor");
}

// Copies the current row into a plain record, so AddProcessItem does not depend on which statement
// produced it. The kind is passed in because the answers' statement has no prd_type column.
TDc_bill_detail::TProcessItemRow RowOf(TQuery& q, int kind) {
  auto F = [&](const char* column) { return q.FieldByName(column); };
  auto yes = [&](const char* column) { return F(column).AsString() == "Y"; };
  TDc_bill_detail::TProcessItemRow r;
  r.Material_ID = F("Material_ID").AsInteger();
  r.Material_Class_ID = F("Material_Class_ID").AsInteger();
  r.StorId = F("Material_Class_DefStor").AsInteger();
  r.HasExpiry = yes("Material_Expired_Date");
  r.HasSn = yes("material_hassn");
  r.SnIn = yes("material_sn_forceonin");
  r.SnOut = yes("material_sn_forceonout");
  r.Color = yes("material_forcecolor");
  r.Size = yes("material_forcesize");
  r.Source = yes("material_forcesource");
  r.Percent = yes("material_forcepercent");
  r.Unit_ID = F("Ut_Id").AsInteger();
  r.Ut_Equal = F("Ut_Equal").AsFloat();
  r.Ut_Name = F("Ut_Name").AsString();
  r.Ut_Count = F("Ut_Count").AsInteger();
  r.Code = F("Material_Code").AsString();
  r.AName = F("Material_AName").AsString();
  r.EName = F("Material_ename").AsString();
  r.Buy = F("Ut_BuyPrice").AsFloat();
  r.Sell = F("Ut_Sell_Price").AsFloat();
  r.HG = F("Ut_HG_Price").AsFloat();
  r.G = F("Ut_G_Price").AsFloat();
  r.Exp = F("Ut_Exp_Price").AsFloat();
  r.Dis = F("Ut_Dis_Price").AsFloat();
  r.DefColor = F("Material_Color").AsString();
  r.DefSize = F("Material_Size").AsString();
  r.DefSource = F("Material_Source").AsString();
  r.DefPercent = F("Material_Percent").AsString();
  r.Kind = kind;
  return r;
}

}  // namespace detail_line_components

// ---- components ------------------------------------------------------------------------------------

void TDc_bill_detail::AddProcessDetail(TDc_bill_detail& Item) {
  // The component keeps its amount as a ratio to this line's amount, so it can be scaled later. A
  // component of 6 on a line of 3 stores 2. Both amounts must therefore be set before this call.
  // NonZeroDivisor guards the division for a line that has no amount yet.
  Item.ProcessParent = this;
  Item.ProcessDetAmount = Item.FAmount / NonZeroDivisor(FAmount);
  ProcessDetails->Add(&Item, false, nullptr);
}

// Rescales the components after this line's amount has changed. With a stored ratio of 2 and a
// total amount of 5, the component becomes 10. The ratios themselves are left alone, so repeated
// calls do not drift.
void TDc_bill_detail::UpdateProcessDetailsAmounts() {
  for (int i = 0; i < ProcessDetails->Count(); ++i) {
    TDc_bill_detail& c = ProcessDetails->GetItem(i);
    c.DoSetAmount(TotalAmount() * c.ProcessDetAmount);
    // Runs after the component's own amount is set, because its nested components are scaled by
    // that new amount.
    c.UpdateProcessDetailsAmounts();
  }
}

// Reads each component's prd_type again from the assembly definition, using this line's item as
// the process and the component's item as the material. It goes down level by level, so a nested
// component is looked up under its direct parent.
void TDc_bill_detail::UpdateProcessDetailsTypes() {
  for (int i = 0; i < ProcessDetails->Count(); ++i) {
    TDc_bill_detail& c = ProcessDetails->GetItem(i);
    c.ProcessDetType = static_cast<int>(BillSelect(*Fsession,
                                                   "select prd_type from process_details where Process_ID=" +
                                                       std::to_string(Material_ID) +
                                                       " and Material_Id=" + std::to_string(c.Material_ID),
                                                   Variant(0))
                                            .ToInt64());
    c.UpdateProcessDetailsTypes();
  }
}

void TDc_bill_detail::SetDefaultProcessDetails(bool AddExternalMats, bool AddEnternalMats, bool AddGeneralMats) {
  // An ordinary item has no definition to expand, and its component list is left as it is.
  if (!Is_Process) return;
  // The old components go first, so a second call replaces the list instead of doubling it. This
  // happens before AddProcessDetails tests AddProcessConsumption, so with that setting off the
  // list ends up empty.
  ProcessDetails->Clear(true);
  // A line without a quantity is expanded as if it were 1. A factor of 0 would make every needed
  // amount 0, and AddProcessItem would then create no components at all.
  AddProcessDetails(Material_ID, UnitAmount() != 0 ? UnitAmount() : 1, AddExternalMats, AddEnternalMats,
                    AddGeneralMats);
}

// Expands one assembly in two passes: first its plain components of the requested kinds, then its
// sub-assemblies by recursion. All components end up directly under this line, whatever their
// depth. SubPrAmt is how many of Proc_ID are needed; the line's own unit factor is not part of it,
// since AddProcessItem multiplies by that once.
void TDc_bill_detail::AddProcessDetails(int Proc_ID, double SubPrAmt, bool AddExternalMats, bool AddEnternalMats,
                                        bool AddGeneralMats) {
  if (!FBill->AddProcessConsumption) return;
  // The prd_type values to accept: 1 external, 2 internal, 0 general. External and general
  // together give "1,0".
  std::string kinds;
  if (AddExternalMats) kinds += "1";
  if (AddEnternalMats) kinds += std::string(kinds.empty() ? "" : ",") + "2";
  if (AddGeneralMats) kinds += std::string(kinds.empty() ? "" : ",") + "0";
  Tconnection& c = Fsession->Connection();
  auto q = c.CreateQuery();
  SqlLines& s = q->SQL();
  detail_line_components::AddItemColumns(*Fsession, *FBill, s, Stor_Id());
  for (const char* line : {",process_details.*", ",prd_type", "FROM ", "process_details ",
                           "inner join  Material ON (process_details.Material_ID = Material.Material_ID)",
                           "INNER JOIN Material_Class ON (Material_Class.Material_Class_ID = Material.Material_Class_ID)",
                           "inner join  Units ON (process_details.Material_Unit_ID = Units.UT_ID)",
                           "inner join  currency ON (material.Cur_Id = currency.Cur_id)"})
    s.Add(line);
  // Only plain items here. Assemblies among the components are left to the second statement, so no
  // row is handled by both.
  s.Add("WHERE process_details.Process_ID = " + std::to_string(Proc_ID) + " and material.is_pr = 'N' ");
  s.Add("And process_details.prd_type in ( " + kinds + ")");
  s.Add("order by Process_Details_ID");
  q->Open();
  if (!q->IsEmpty() && !q->FieldByName("process_details_id").IsNull()) {
    for (; !q->Eof(); q->Next())
      AddProcessItem(detail_line_components::RowOf(*q, q->FieldByName("prd_type").AsInteger()), SubPrAmt,
                     q->FieldByName("Material_Ammount").AsFloat());
  }
  // Sub-assemblies are flattened even when the assembly has no plain component of its own.
  auto subs = c.CreateQuery();
  SqlLines& t = subs->SQL();
  for (const char* line : {"SELECT", "  process_details.*", "  ,units.ut_equal", "FROM", "  process_details",
                           "  inner join  `material` ON (process_details.material_id = `material`.material_ID)",
                           "  inner join units on units.ut_id=process_details.material_unit_id", "WHERE"})
    t.Add(line);
  t.Add("  (`Process_Details`.Process_ID = " + std::to_string(Proc_ID) + ")");
  t.Add("  And");
  t.Add("  (material.is_pr='Y')");
  subs->Open();
  // The factor grows with each level. If 3 of this assembly are needed and each takes 2 of a
  // sub-assembly in a unit of 6, the recursion gets 6 * 2 * 3 = 36. The requested kinds limit only
  // the plain components of the first level; below it all three kinds are taken.
  for (; !subs->Eof(); subs->Next())
    AddProcessDetails(subs->FieldByName("Material_Id").AsInteger(),
                      subs->FieldByName("ut_equal").AsFloat() * subs->FieldByName("Material_Ammount").AsFloat() *
                          SubPrAmt,
                      true, true, true);
}

// Turns one component row into one or more component lines. The needed amount is divided into
// parts by store and batch, any shortage is covered, and each part becomes its own priced line
// under this one.
void TDc_bill_detail::AddProcessItem(const TProcessItemRow& r, double SubPrAmt, double ItemAmount) {
  if (!FBill->AddProcessConsumption) return;
  const TBC_Options& o = Fsession->Options();
  // Converted by this line's unit factor: a line in a unit of 12, with 0.5 per piece and a factor
  // of 2, needs 12 * 0.5 * 2 = 12.
  const double needed = FUt_Equal * ItemAmount * SubPrAmt;
  TMatDividArr parts;
  // Stock is divided only under this option. Otherwise parts stays empty, and the whole amount
  // goes into the single part made below.
  if (o.BillAudit)
    parts = Fsession->StorFunctions()->Amount_Divider(r.Material_ID, r.StorId, needed, r.HasExpiry, r.HasSn,
                                                      FBill->Movement_Date(), r.Ut_Equal, {}, false, false, 0, 0, {},
                                                      "", TDateTime(), false, false);
  // Summed with the same rounding the component amounts get later, so the comparison sees the
  // amounts that will really be written.
  double sum = 0;
  for (const Mat_Amt& p : parts) sum += RoundToDigit(p.Material_Amount, -6, 2);
  // The components must cover the full need even when stock does not. With 12 needed and parts of
  // 5 and 4, the sum is 9 and the first part grows to 8. When needed is 0 and there are no parts,
  // nothing is added and no component is created.
  if (sum < needed) {
    if (!parts.empty()) {
      parts.front().Material_Amount += needed - sum;
    } else {
      Mat_Amt p;
      p.Storage_ID = r.StorId;
      std::string keeper;
      p.Storage_Name = Fsession->StorFunctions()->GetStoragename(r.StorId, keeper);
      p.Material_Amount = RoundToDigit(needed, -6, 2);
      // The whole part of the date value is the day, so the time is dropped. This date reaches the
      // component only if its item has an expiry date.
      p.Expire_Date = TDateTime(std::floor(Now().Value()));
      parts.push_back(p);
    }
  }
  const int kind = FBill->bill_type().bill_type_Consumedmatprindex;
  for (const Mat_Amt& p : parts) {
    // The pointer owns the component until it is handed over at the end of the loop, so an
    // exception in the price lookup does not leak it.
    std::unique_ptr<TDc_bill_detail> owned(ProcessDetails->CreateBillDetail());
    TDc_bill_detail& c = *owned;
    c.Material_ID = r.Material_ID;
    c.Material_Class_ID = r.Material_Class_ID;
    c.SetUnit(r.Unit_ID, r.Ut_Equal, r.Ut_Name);
    c.FUt_Count = r.Ut_Count;
    c.FStor_Id = p.Storage_ID;
    c.FStor_Name = p.Storage_Name;
    // Assemblies were already expanded by the callers, so what arrives here is a plain item.
    c.Is_Process = false;
    c.Material_Code = r.Code;
    c.Material_AName = r.AName;
    c.Material_EName = r.EName;
    c.Material_HasExpiredDate = r.HasExpiry;
    c.material_hassn = r.HasSn;
    c.material_sn_forceonin = r.SnIn;
    c.material_sn_forceonout = r.SnOut;
    c.material_forcecolor = r.Color;
    c.material_forcesize = r.Size;
    c.material_forcesource = r.Source;
    c.material_forcepercent = r.Percent;
    c.Ut_BuyPrice = r.Buy;
    c.Ut_Sell_Price = r.Sell;
    c.Ut_HG_Price = r.HG;
    c.Ut_G_Price = r.G;
    c.Ut_Exp_Price = r.Exp;
    c.Ut_Dis_Price = r.Dis;
    c.Mat_VatUsePercent = true;
    c.mat_usevat = true;
    c.FExpire_Date = r.HasExpiry ? p.Expire_Date : TDateTime();
    if (r.HasSn) c.Fm_sn = p.m_Sn;
    // Unchecked: the checked setter would split the component over the same batches again.
    c.DoSetUnitAmount(RoundToDigit(p.Material_Amount, -6, 2));
    double price = 0;
    // These indexes match prices already read with the row and need no further query. Any other
    // index goes through the general price lookup, which also takes the client, the branch and the
    // bill's currency.
    switch (kind) {
      case 0: price = r.Buy; break;
      case 1: price = r.Sell; break;
      case 2: price = r.HG; break;
      case 3: price = r.G; break;
      case 17: price = r.Exp; break;
      case 18: price = r.Dis; break;
      default: {
        TPriceLookup more;
        more.StorId = FBill->StorId();
        more.ClientId = FBill->Client_ID();
        more.GetCostPrice = true;
        more.SecondaryPrtype = -1;
        TDc_StorPricing pricing(*Fsession);
        price = static_cast<double>(pricing.GetMatPriceWithPS(kind, r.Material_ID, r.Unit_ID, FBill->cur_id(),
                                                              FBill->Cur_Equal(), true, FBill->bill_brid(), more));
      }
    }
    c.DoSetPrice(price);
    // An attribute that is not tracked takes the item's default silently. A tracked one is left
    // unset here, and the same holds for the three lines below.
    if (!o.ThereISColor) c.Fcolor = r.DefColor;
    if (!o.ThereISSize) c.Fsize = r.DefSize;
    if (!o.ThereISSource) c.Fsource = r.DefSource;
    if (!o.ThereISPercent) c.Fpercent = r.DefPercent;
    c.ProcessDetType = r.Kind;
    // Ownership passes to the component list here. It must stay the last step, because
    // AddProcessDetail works out the ratio from the amount set above.
    AddProcessDetail(*owned.release());
  }
}

// ---- select questions --------------------------------------------------------------------------------

bool TDc_bill_detail::AddSelectQuestion(int AQuestionDetId) {
  // Answers become components, so a line that is not an assembly cannot take one, and the caller
  // gets false.
  if (!Is_Process) return false;
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  detail_line_components::AddItemColumns(*Fsession, *FBill, s, Stor_Id());
  for (const char* line : {",sqd_MatQuant,sqd_pricechange", "FROM select_question_det",
                           "INNER JOIN units ON (select_question_det.sqd_unit_id = units.Ut_Id) ",
                           "INNER JOIN material ON (select_question_det.sqd_mat_ID = material.Material_id)",
                           "inner join  currency ON (material.Cur_Id = currency.Cur_id)",
                           "left outer join material_class ON (material.Material_Class_ID = material_class.Material_Class_ID)"})
    s.Add(line);
  s.Add("WHERE select_question_det.sqd_id= " + std::to_string(AQuestionDetId));
  q->Open();
  // Starts from the answers already in the notes, so the new name is appended: "Cola" and then
  // "Fries" gives "Cola,Fries".
  std::string answers = SelectQuestions();
  for (; !q->Eof(); q->Next()) {
    if (q->FieldByName("is_pr").AsString() != "Y")
      AddProcessItem(detail_line_components::RowOf(*q, 0), 1, TotalAmount() * q->FieldByName("sqd_MatQuant").AsFloat());
    else
      AddProcessDetails(q->FieldByName("Material_ID").AsInteger(), TotalAmount(), true, true, true);
    answers += (answers.empty() ? "" : ",") + q->FieldByName("Material_AName").AsString();
    // Only a positive change touches the price, and it is added to the current one, so earlier
    // answers and modifiers stay included.
    const double change = q->FieldByName("sqd_pricechange").AsFloat();
    if (change > 0) DoSetPrice(FPrice + change);
  }
  // Written once after the loop. The modifiers part of the notes is kept.
  SetSelectQuestions(answers);
  return true;
}

// The answer of that name to a select question on this item or its class, with a price change.
void TDc_bill_detail::AddAnswerLookup(SqlLines& s, const std::string& answer) const {
  // Begins at FROM, so the caller must first add its own SELECT list to the same statement.
  for (const char* line : {"from select_question_det",
                           " INNER JOIN select_question_mats ON (select_question_mats.sq_id = select_question_det.sq_id)",
                           " INNER JOIN units ON (select_question_det.sqd_unit_id = units.Ut_Id)",
                           " INNER JOIN material ON (select_question_det.sqd_mat_ID = material.Material_id)",
                           " inner join  currency ON (material.Cur_Id = currency.Cur_id)"})
    s.Add(line);
  // The notes hold the name in the session's language, so the comparison uses the column of that
  // language. The name is quoted because it is free text.
  s.Add(" where " + LangColumn(*Fsession, "Material_aname", "Material_ename") + "=" + SqlQuotedStr(answer, true));
  s.Add(" and sqd_pricechange!=0");
  // The outer parentheses keep the OR inside this condition. Without them a class match would
  // bypass the tests on the name and the price change. Type 1 ties a question to an item, type 2
  // to an item class.
  s.Add("and  ((sqm_mat_ID=" + std::to_string(Material_ID));
  s.Add("      and sqm_mat_type=1)");
  s.Add("or   (sqm_mat_ID=" + std::to_string(Material_Class_ID));
  s.Add("      and sqm_mat_type=2))");
  // The expression is 0 for item rows and 1 for class rows, so a question set on the item itself
  // comes before one set on its class. This matters because the loader reads only the first row.
  s.Add("order by sqm_mat_type<>1");
}

// ---- the notes: answers before the first line feed, modifiers after it ----------------------------------

std::string TDc_bill_detail::SelectQuestions() const {
  // Notes without a line feed hold no answers; GetModifierStr then treats the whole text as
  // modifiers.
  const size_t lf = FAcc_Notes.find('\n');
  return lf == std::string::npos ? std::string() : FAcc_Notes.substr(0, lf);
}

// Must stay the exact reverse of SetNotesParts. "A,B\n,m" has its line feed at 3, so reading
// starts at 5 and gives "m". "\nm" has it at 0, so reading starts at 1 and also gives "m".
std::string TDc_bill_detail::GetModifierStr() const {
  const size_t lf = FAcc_Notes.find('\n');
  if (lf == std::string::npos) return FAcc_Notes;
  const size_t from = lf + 1 + (lf > 0 ? 1 : 0);  // the comma after non-empty answers
  // With answers but no modifiers, as in "A\n", the start is 3 and the size 2, since no comma was
  // written. The test keeps substr from throwing.
  return from >= FAcc_Notes.size() ? std::string() : FAcc_Notes.substr(from);
}

void TDc_bill_detail::SetNotesParts(const std::string& answers, const std::string& modifiers) {
  // Neither part: no notes rather than a lone line feed.
  if (answers.empty() && modifiers.empty()) return SetAcc_Notes("");
  // The line feed is written even when one part is empty, because it alone tells the two apart.
  // The comma appears only between two non-empty parts.
  SetAcc_Notes(answers + "\n" + (!answers.empty() && !modifiers.empty() ? "," : "") + modifiers);
}

std::vector<std::string> TDc_bill_detail::SelectQuestionNames() const {
  TStrings names;
  const std::string answers = SelectQuestions();
  if (!answers.empty()) SplitByDelimiter(names, answers, ",");
  return names;
}

// Each of these two setters reads the other half from the current notes before the notes are
// rewritten, so changing one never loses the other.
void TDc_bill_detail::SetSelectQuestions(const std::string& v) { SetNotesParts(v, GetModifierStr()); }

void TDc_bill_detail::SetModifierStr(const std::string& v) { SetNotesParts(SelectQuestions(), v); }

namespace detail_line_components {

// The modifier template of the line's item (its own, else its class's), loaded in the bill's
// currency.
void LoadLineTemplate(Tu_session& s, const TDc_bill_detail& l, const TDc_bill& bill, TDC_ModifierTemplate& t) {
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select material_modifiertemplate_id,Cur_Id from material where Material_id=" +
               std::to_string(l.Material_ID));
  q->Open();
  // An item that is not found counts as having no template of its own, which leads to the class
  // lookup below, and its currency is taken as 1.
  int id = q->IsEmpty() ? 0 : q->FieldByName("material_modifiertemplate_id").AsInteger();
  const int item_cur = q->IsEmpty() ? 1 : q->FieldByName("Cur_Id").AsInteger();
  if (id == 0)
    id = static_cast<int>(BillSelect(s,
                                     "select material_class_modifiertemplate_id from material_class where "
                                     "Material_Class_ID=" +
                                         std::to_string(l.Material_Class_ID),
                                     Variant(0))
                              .ToInt64());
  t.LoadModifierTemplate(id, item_cur, bill.cur_id(), bill.Cur_Equal());
}

}  // namespace detail_line_components

// Replaces the line's modifiers and note, and moves the price by the difference between the old
// and the new selection. The old selection is rebuilt from the notes text, not from ModifiersArr.
void TDc_bill_detail::SetModifiers(const TModifiersArr& AModifiersArr, const std::string& AModifiersNote) {
  const std::string current = GetModifierStr();
  // Nothing before and nothing now: the template is not even loaded.
  if (AModifiersArr.empty() && current.empty() && AModifiersNote.empty()) return;
  TDC_ModifierTemplate t(*Fsession);
  detail_line_components::LoadLineTemplate(*Fsession, *this, *FBill, t);
  TDC_BillDetailModifiers chosen(*Fsession, t);
  chosen.SetAsString(current);
  // Must be read before clear(), since afterwards the old selection is gone and its price would be
  // charged again on top.
  const double old_price = chosen.Price();
  chosen.clear();
  ModifiersArr = AModifiersArr;
  for (const TModifierRec& m : AModifiersArr) chosen.SelectModifiers(m.Modifier_id, m.ModifierQuestion_id);
  chosen.SetNotes(AModifiersNote);
  const std::string text = chosen.AsString();
  // An unchanged selection leaves notes and price alone, so setting the same modifiers twice does
  // not add their price twice.
  if (text != current) {
    SetModifierStr(text);
    // Only the difference is applied. With old modifiers worth 5 and new ones worth 8, a price of
    // 20 becomes 23. A difference that rounds to 0 in the bill's price precision is ignored.
    const double delta = chosen.Price() - old_price;
    if (FBill->RoundPrice(delta) != 0) DoSetPrice(FPrice + delta);
  }
  ModifiersNote = chosen.Notes();
}

// Rebuilds the two selection arrays from the notes, which are the only source used here. Both are
// emptied first, so a second call does not duplicate entries.
void TDc_bill_detail::LoadSelectQuestionsAndModifiers() {
  SelectQuestionArr.clear();
  ModifiersArr.clear();
  if (FAcc_Notes.empty()) return;
  const std::string modifiers = GetModifierStr();
  if (!modifiers.empty()) {
    TDC_ModifierTemplate t(*Fsession);
    detail_line_components::LoadLineTemplate(*Fsession, *this, *FBill, t);
    TDC_BillDetailModifiers chosen(*Fsession, t);
    chosen.SetAsString(modifiers);
    ModifiersNote = chosen.Notes();
    for (int i = 0; i < chosen.Count(); ++i) {
      const TDC_BillDetailModifier& m = chosen[i];
      // An entry that refers to no modifier of the template has no id to record and is skipped.
      if (!m.Modifier) continue;
      // A modifier chosen outside a question gets question id 0. This is the same pair
      // SetModifiers passes to SelectModifiers.
      ModifiersArr.push_back({m.Modifier->modifier_id(), m.MOdifierQuestion ? m.MOdifierQuestion->ModifierQuestion_id() : 0});
    }
  }
  for (const std::string& name : SelectQuestionNames()) {
    auto q = Fsession->Connection().CreateQuery();
    SqlLines& s = q->SQL();
    s.Add("select select_question_det.sqd_id");
    AddAnswerLookup(s, name);
    q->Open();
    // A name without a matching row is left out, so the array can be shorter than the list of
    // names, and positions in the two need not agree.
    if (!q->IsEmpty()) SelectQuestionArr.push_back(q->FieldByName("sqd_id").AsInteger());
  }
}

}  // namespace quenda
