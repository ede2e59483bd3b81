// Custom fields in grids: one column per field, and a grid row read into, written from or
// loaded into the fields' values.
#include "common/numbers.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/custom_fields_grid.h"
#include "session/base/session.h"

#include <map>

namespace quenda {

namespace {

// The column of a reference field: it shows the referenced record's name and keeps the record's
// id per row, as the control's search columns do; it knows its key field and search tag.
class TCustomFieldRefCol : public TMarluxGridCol {
 public:
  using TMarluxGridCol::TMarluxGridCol;
  bool GetIntValue(int ARow, int& Value) override {
    const auto it = ids_.find(ARow);
    Value = it == ids_.end() ? 0 : it->second;
    return true;
  }
  bool SetIntValue(int ARow, int& Value) override {
    ids_[ARow] = Value;
    return true;
  }
  std::string KeyFieldName;
  int SearchTag = 0;

 private:
  std::map<int, int> ids_;
};

// Appends a reference column through the grid's own column-making hook, which is restored.
TMarluxGridCol* AddRefFieldCol(TMarluxStringGrid& grid, const TCustomField& f) {
  TMarluxGridColClass kept = grid.DefualtColClass;
  grid.DefualtColClass = [](TMarluxStringGrid* Owner, int ACol) {
    return std::make_unique<TCustomFieldRefCol>(Owner, ACol);
  };
  // Shown at its type's width: a width of -1 would add it hidden.
  TMarluxGridCol* col = grid.AddCol(f.QueryCardFieldCaption, f.FieldCap, dtString, false, false, "");
  grid.DefualtColClass = std::move(kept);
  auto* ref = static_cast<TCustomFieldRefCol*>(col);
  ref->KeyFieldName = f.QueryFieldCaption;
  ref->SearchTag = f.CustomFields_SearchTag;
  return col;
}

// The choices of a pick-list field, kept with the single quote as delimiter.
std::vector<std::string> ChoicesOf(const std::string& enum_values) {
  std::vector<std::string> items;
  if (enum_values.empty()) return items;
  size_t start = 0;
  for (;;) {
    const size_t end = enum_values.find('\'', start);
    items.push_back(enum_values.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

}  // namespace

TColDataType CustomFieldGridDataType(int type, TColDataType Default) {
  switch (type) {
    case 0: return dtInteger;
    case 1: return dtString;
    case 2: return dtDate;
    case 3: return dtTime;
    case 5: return dtMultiSelection;
    case 6: return dtPickList;
    case 7: return dtFloat;
    default: return Default;
  }
}

void TCustomFields::CustomFieldToSGrid(TMarluxStringGrid* Grid, int DefColWidth, int AddAfterCol, bool AISReadOnly) {
  if (!Grid || !HasCustomFields()) return;
  for (int i = 0; i < Count(); ++i) {
    TCustomField& f = (*this)[i];
    TMarluxGridCol* col = nullptr;
    const TColDataType type = CustomFieldGridDataType(f.FieldType, dtString);
    // A width of -1 asks for the type's own width here, where for the grid it would hide the column.
    const int width = DefColWidth == -1  ? DefaultColWidth(type, f.QueryFieldCaption)
                      : DefColWidth != 0 ? DefColWidth
                                         : Grid->DefaultColWidth;
    if (f.IsCardField()) {
      col = AddRefFieldCol(*Grid, f);
    } else if (AddAfterCol == -1) {
      col = Grid->AddCol(f.QueryFieldCaption, f.FieldCap, width, type, false, false);
    } else {
      Grid->AddCol();
      col = Grid->GetColObject(AddAfterCol + i + 1);
      col->SetName(f.QueryFieldCaption);
      col->SetTitle(f.FieldCap);
      if (DefColWidth != 0) col->SetWidth(width);
      col->SetDataType(type);
    }
    if (f.FieldType == 5 || f.FieldType == 6) {
      col->ClearPickList();
      const std::vector<std::string> choices = ChoicesOf(f.ENumValues);
      // Valued from 1: the grid keeps a value 0 as its "no value" marker.
      for (size_t c = 0; c < choices.size(); ++c) col->AddToPickList(choices[c], static_cast<intptr_t>(c + 1));
      col->GetMultiSelectionAsString = true;  // multi-selection cells hold the texts
    }
    col->SetMinLimit(kGridNaN);  // a number field takes what its card takes, below 0 too
    if (AISReadOnly) col->ReadOnly = true;
    f.ColObj = col;
  }
}

// Calls `visit` with each field that has a column and that column's cell in the row.
template <class Visit>
void ForEachBoundCell(const TCustomFields& fields, TMarluxStringGrid* sg, int ARow, TCustomFieldsVal& arr,
                      Visit visit) {
  arr.SetLength(fields.Count());
  if (!sg) return;
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& f = fields[i];
    if (f.ColObj) visit(f, *sg->GetCellObj(f.ColObj->ColIndex(), ARow), arr[i]);
  }
}

void TCustomFields::FillCustomFieldsArrayFrmGrid(Tu_session&, TMarluxStringGrid* sg, int ARow,
                                                 TCustomFieldsVal& arr) const {
  ForEachBoundCell(*this, sg, ARow, arr, [](const TCustomField& f, TMarluxGridCell& cell, TCustomFieldVal& v) {
    if (f.IsCardField()) {
      v.Caption = cell.AsString();
      v.Value = std::to_string(cell.AsInteger());
    } else if (f.ColObj->DataType() == dtMultiSelection) {
      v.Value = cell.AsMultiSelection();
    } else {
      v.Value = cell.AsString();
    }
  });
}

void TCustomFields::FillGridFrmCustomFieldsArray(Tu_session&, TMarluxStringGrid* sg, int ARow,
                                                 TCustomFieldsVal& arr) const {
  ForEachBoundCell(*this, sg, ARow, arr, [](const TCustomField& f, TMarluxGridCell& cell, TCustomFieldVal& v) {
    if (f.IsCardField()) {
      cell.SetAsInteger(StrToIntSafe(v.Value, 0));
      cell.SetAsString(v.Caption);
    } else if (f.ColObj->DataType() == dtMultiSelection) {
      cell.SetAsMultiSelection(v.Value);
    } else {
      cell.SetAsString(v.Value);
    }
  });
}

void TCustomFields::FillGridCustomFieldsFrmQry(Tu_session& session, TMarluxStringGrid* sg, int ARow,
                                               const TDataSet& Qry, bool UserFieldQryName) const {
  TCustomFieldsVal values(this);
  FillCustomFieldsArrayFrmQry(session, values, Qry, UserFieldQryName, false);
  FillGridFrmCustomFieldsArray(session, sg, ARow, values);
}

void TCustomFields::SetCustomFieldForSgRow(Tu_session& session, TMarluxStringGrid* sg, int64_t Id, int Ro) const {
  if (!sg || !HasCustomFields()) return;
  TQuery q(&session.Connection());
  for (const std::string& line :
       {std::string("Select"), Fields_, "from " + Tbname_, "where " + KeyField_ + "=" + std::to_string(Id)})
    q.SQL().Add(line);
  q.Open();
  if (q.IsEmpty()) return;
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    const int column = q.FindField(f.FieldNAme);
    if (!f.ColObj || column < 0) continue;
    if (f.IsCardField())  // the id, not the name
      sg->GetCellObj(f.ColObj->ColIndex(), Ro)->SetAsInteger(q.Fields(column).AsInteger());
    else
      sg->SetCells(f.ColObj->ColIndex(), Ro, q.Fields(column).AsString());
  }
}

void TCustomFields::SaveRecord(Tu_session& session, int64_t Id, TMarluxStringGrid* sg, int ARow) const {
  if (!HasCustomFields()) return;
  TCustomFieldsVal values(this);
  FillCustomFieldsArrayFrmGrid(session, sg, ARow, values);
  SaveRecord(session, Id, &values);
}

std::string TCustomFields::GetColsSaveSqlString(Tu_session& session, TMarluxStringGrid* sg, int ARow, bool AddComma,
                                                bool AddFieldName, bool AddTbName, const std::string& ASperator,
                                                bool AUserQuesyName) const {
  if (!HasCustomFields()) return "";
  TCustomFieldsVal values(this);
  FillCustomFieldsArrayFrmGrid(session, sg, ARow, values);
  return GetColsSaveSqlString(session, &values, AddComma, AddFieldName, AddTbName, ASperator, AUserQuesyName);
}

bool TCustomFields::CheckGridCustomFieldsData(Tu_session& session, TMarluxStringGrid* sg, int ARow, int64_t Id,
                                              const std::string& AltenatKeyField, const void* SubObject) const {
  if (!HasCustomFields()) return true;
  TCustomFieldsVal values(this);
  FillCustomFieldsArrayFrmGrid(session, sg, ARow, values);
  return CheckCustomFieldsData(session, Id, &values, AltenatKeyField, SubObject);
}

int TCustomFields::GetFieldIndex(const TMarluxGridCol* Acol) const {
  for (int i = 0; i < Count(); ++i)
    if (Acol && (*this)[i].ColObj == Acol) return i;
  return -1;
}

}  // namespace quenda
