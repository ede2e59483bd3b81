/*
 * Turns the catalogue into a tree of table nodes, lists the selected node's fields in a grid and
 * hands the ticked ones on as new columns. SetDataGrid has to come before InitFrame, which finds
 * no references without a target grid, and InitFrame before SelectNode, which writes into the
 * columns made there. Every node carries the reference of its top node, so a row's key for that
 * reference is enough to read values from any table below it. Selected and the field rows point
 * into Nodes without owning anything, so a new InitFrame ends their validity.
 */
#include "grid/dynamic/field_chooser.h"

#include "catalogue/data_builder_query.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "grid/control/global_procs.h"
#include "grid/dynamic/dynamic_data_procs.h"

namespace quenda {

namespace detail_field_chooser {

// A foreign key counts only when its target table is found, the same test AddChildren makes. A
// node that gets a placeholder therefore gets at least one real child on expansion.
bool HasForeignKeys(TMarluxDataBuliderTable* Table) {
  for (int i = 0; i < Table->DataFieldsCount(); ++i)
    if (auto f = Table->GetDataField(i); f && f->FieldType == TMarluxDataBuliderSQL::ftKeyForeign &&
                                         Table->Parent()->GetForeignTable(*f))
      return true;
  return false;
}

}  // namespace detail_field_chooser

using namespace detail_field_chooser;

Tframe_DataBuilderColsList::Tframe_DataBuilderColsList() = default;

void Tframe_DataBuilderColsList::SetDataGrid(TMarluxStringGrid* Value) {
  data_grid_ = Value;
  // A null grid only detaches the chooser; the colours taken over earlier stay.
  if (!Value) return;
  grdFields.FirstRowColor = Value->FirstRowColor;
  grdFields.SecoundRowColor = Value->SecoundRowColor;
  grdFields.SelectedRowColor = Value->SelectedRowColor;
  grdFields.FoucsedRowColor = Value->FoucsedRowColor;
  grdFields.FixedColor = Value->FixedColor;
}

bool Tframe_DataBuilderColsList::InitFrame(bool InitForAddionalData) {
  FAddionalDataMode = InitForAddionalData;
  // The static_casts to TFieldRow further down rely on this factory, so it is set before the grid
  // is cleared and filled.
  grdFields.DefualtRowClass = [](TMarluxStringGrid* o, int r) -> std::unique_ptr<TMarluxGridRow> {
    return std::make_unique<TFieldRow>(o, r);
  };
  grdFields.SetSimpleMode();
  grdFields.ShowChangeFlag = false;
  grdFields.Options.Include(goEditing);
  grdFields.ClearData(2, false);
  grdFields.SetFixedCols(0);
  grdFields.SetColCount(0);
  // Null stands for the additional-data mode in the other methods: SelectedCount then gives 0 and
  // AddColsToGrid does nothing.
  Col_FieldSelect = nullptr;
  if (!FAddionalDataMode) {
    Col_FieldSelect =
        grdFields.AddCol("FieldSelect", TMGGlobalProcs::TranslateLang(10000, "تحديد"), 40, dtBoolean, false, false);
    Col_FieldSelect->FixedWidth = true;
  }
  Col_FieldCaption = grdFields.AddCol("FieldCaption", TMGGlobalProcs::TranslateLang(10652, "اسم الحقل"),
                                      FAddionalDataMode ? 40 : 50, dtString, FAddionalDataMode, false);
  Col_FieldCurrVal = grdFields.AddCol("FieldCurrVal", TMGGlobalProcs::TranslateLang(9986, "القيمة الحالية"),
                                      FAddionalDataMode ? 50 : 40, dtString, true, false);
  // The widths are shares of the grid's width, kept as it is resized.
  grdFields.AutoFit();
  grdFields.OnAfterUserCellChanged = [this](int ACol, int ARow, const std::string&, const std::string&) {
    if (!Col_FieldSelect) return;
    // Editing a caption ticks its row as well, so a renamed field is chosen without a second
    // click. Changes in the value column raise no event.
    if (ACol == Col_FieldCaption->ColIndex()) grdFields.SetBooleanCell(Col_FieldSelect->ColIndex(), ARow, true);
    else if (ACol != Col_FieldSelect->ColIndex()) return;
    if (OnSelectChange) OnSelectChange();
  };

  Nodes.clear();
  Selected = nullptr;
  if (!data_grid_) return false;
  const auto& used = TMG_DynamicDataProcs::GetDataProcs(*data_grid_).UsedReferances();
  for (TMG_DynamicData::TReferance* ref : used) {
    TMarluxDataBuliderTable* table = GetRefDataBuilderTable(ref);
    // A reference without a catalogue table gets no node, yet it still counts for the result, so
    // InitFrame can return true with Nodes empty.
    if (!table) continue;
    auto node = std::make_unique<TTableTreeNode>();
    node->Text = table->Caption();
    node->DataTreeNode = std::make_unique<TMarluxDataBuliderTreeNode>();
    node->DataTreeNode->Table = table;
    node->DataTreeNode->Ref = ref;
    // Top nodes get their first level at once; deeper levels wait for ExpandNode.
    AddChildren(*node);
    Nodes.push_back(std::move(node));
  }
  return !used.empty();
}

void Tframe_DataBuilderColsList::AddChildren(TTableTreeNode& Node) {
  // The placeholder is the only child at this point, so erasing the first one is enough. Clearing
  // the flag first keeps a second expansion from adding the children twice. Top nodes come in with
  // the flag false and skip this.
  if (Node.CalcNestedNodes) {
    Node.CalcNestedNodes = false;
    if (!Node.Children.empty()) Node.Children.erase(Node.Children.begin());
  }
  TMarluxDataBuliderTable* table = Node.DataTreeNode->Table;
  for (int i = 0; i < table->DataFieldsCount(); ++i) {
    TMarluxDataBuliderSQL::PSQLField f = table->GetDataField(i);
    if (!f || f->FieldType != TMarluxDataBuliderSQL::ftKeyForeign) continue;
    TMarluxDataBuliderTable* target = table->Parent()->GetForeignTable(*f);
    if (!target) continue;
    auto child = std::make_unique<TTableTreeNode>();
    child->Text = f->Caption + " (" + target->Caption() + ")";
    child->Parent = &Node;
    child->DataTreeNode = std::make_unique<TMarluxDataBuliderTreeNode>();
    child->DataTreeNode->Table = target;
    child->DataTreeNode->Ref = Node.DataTreeNode->Ref;
    child->DataTreeNode->ParentField = f->ViewName();
    // The parent's tree node is a heap object of its own, so this pointer stays valid when the
    // Children vectors grow.
    child->DataTreeNode->ParentNode = Node.DataTreeNode.get();
    // Only one level is built per call because foreign keys may form a circle: a table that refers
    // to itself would otherwise give an endless tree. The placeholder gives the node a child, so
    // HasChildren is true before the real ones exist.
    if (HasForeignKeys(target)) {
      auto temp = std::make_unique<TTableTreeNode>();
      temp->Text = TMGGlobalProcs::TranslateLang(9999, "الرجاء الإنتظار..");
      temp->TempNode = true;
      temp->Parent = child.get();
      child->Children.push_back(std::move(temp));
      child->CalcNestedNodes = true;
    }
    Node.Children.push_back(std::move(child));
  }
}

void Tframe_DataBuilderColsList::ExpandNode(TTableTreeNode* Node) {
  if (Node && Node->CalcNestedNodes) AddChildren(*Node);
}

void Tframe_DataBuilderColsList::SelectNode(TTableTreeNode* Node) {
  // The placeholder has no DataTreeNode, so choosing it has to count as no selection; the field
  // grid is then left empty.
  Selected = Node && !Node->TempNode ? Node : nullptr;
  grdFields.ClearData(2, false);
  if (!Selected) return;
  TMarluxDataBuliderTable* table = Selected->DataTreeNode->Table;
  auto add_row = [&](TMarluxDataBuliderSQL::PSQLField f) {
    int r = grdFields.GetFirstEmptyRow(true, true);
    grdFields.SetCells(Col_FieldCaption->ColIndex(), r, f->Caption);
    auto* row = static_cast<TFieldRow*>(grdFields.GetRowObject(r));
    row->Field = f;
    row->Node = Selected;
  };
  for (int i = 0; i < table->DataFieldsCount(); ++i) {
    TMarluxDataBuliderSQL::PSQLField f = table->GetDataField(i);
    // Primary keys, GUID fields and fields of type ftNone are not offered.
    if (!f || f->FieldType == TMarluxDataBuliderSQL::ftNone || f->FieldType == TMarluxDataBuliderSQL::ftPrimaryKey ||
        f->FieldType == TMarluxDataBuliderSQL::ftGUIDField)
      continue;
    add_row(f);
  }
  // A table with a tree table gets one more row, after its own fields, for the field
  // AllGroupsNameField returns.
  if (table->HaveTreeTable()) add_row(table->AllGroupsNameField());
  if (data_grid_) LoadCurrentValues(Selected, data_grid_->Row());
  // The search text outlives the selection, so the new table's rows are filtered by it too, after
  // passing through an empty filter.
  Col_FieldCaption->SetQuickFilterText("");
  Col_FieldCaption->SetQuickFilterText(search_text_);
}

void Tframe_DataBuilderColsList::SetSearchText(const std::string& Text) {
  // The text is kept even before InitFrame has made the caption column; SelectNode applies it
  // later.
  search_text_ = Text;
  if (Col_FieldCaption) Col_FieldCaption->SetQuickFilterText(Text);
}

void Tframe_DataBuilderColsList::RefreshData(int ARow) {
  if (Selected) LoadCurrentValues(Selected, ARow);
}

// Clears the value column first, so that each early return below leaves blanks and not the values
// of the previous target row.
void Tframe_DataBuilderColsList::LoadCurrentValues(TTableTreeNode* Node, int TargetRow) {
  std::vector<std::string> names;
  for (int r = grdFields.FirstDataRow(); r <= grdFields.LastDataRow(); ++r) {
    grdFields.SetCells(Col_FieldCurrVal->ColIndex(), r, "");
    if (auto* row = static_cast<TFieldRow*>(grdFields.GetRowObject(r)); row->Field)
      names.push_back(row->Field->ViewName());
  }
  TMarluxGridRow* target = data_grid_ ? data_grid_->GetRowObject(TargetRow) : nullptr;
  if (!target || names.empty()) return;
  const TMarluxDataBuliderTreeNode& node = *Node->DataTreeNode;
  TMG_DynamicData::TRefValList& refs = RowReferances(*target);
  // 0 means that the row has no record for this reference, and no query is made then.
  int value = 0;
  for (int i = 0; i < refs.Count(); ++i)
    if (refs[i].Ref == node.Ref) value = refs[i].Value;
  Tconnection* conn = data_grid_->GetMyConnection();
  if (value == 0 || !conn) return;
  // The value is the row's key for the top node's reference, so the whole chain of parent nodes
  // goes into the query to reach the selected table.
  TMarluxDataBuliderQuery q(*conn, *node.Table->Parent());
  AddTreeNodeChain(q, &node, names);
  q.AddWhereByKeyField(value);
  TQuery data(conn);
  q.BuildSQLStrings(&data.SQL());
  data.Open();
  if (data.IsEmpty()) return;
  for (int r = grdFields.FirstDataRow(); r <= grdFields.LastDataRow(); ++r) {
    auto* row = static_cast<TFieldRow*>(grdFields.GetRowObject(r));
    if (!row->Field) continue;
    int f = data.FindField(q.GetFieldSQLName(node.Table, row->Field->ViewName()));
    // A field missing from the result keeps its blank cell.
    if (f >= 0) grdFields.SetCells(Col_FieldCurrVal->ColIndex(), r, data.Fields(f).AsString());
  }
}

int Tframe_DataBuilderColsList::SelectedCount() {
  if (!Col_FieldSelect) return 0;
  int n = 0;
  for (int r = grdFields.FirstDataRow(); r <= grdFields.LastDataRow(); ++r)
    if (grdFields.GetBooleanCell(Col_FieldSelect->ColIndex(), r)) ++n;
  return n;
}

void Tframe_DataBuilderColsList::NodePaths(const TMarluxDataBuliderTreeNode& Node, std::string& TablesList,
                                           std::string& FieldsKeyList, std::string& FieldsDomain) {
  TablesList.clear();
  FieldsKeyList.clear();
  FieldsDomain.clear();
  // Walks from the selected node up and puts each part in front, so the texts read from the top
  // down. For account below client through Client_Acc_ID, the first pass gives "account",
  // ",Client_Acc_ID" and ".Client_Acc_ID"; the second makes them "client,account",
  // ",Client_Acc_ID" and "client.Client_Acc_ID". A top node alone leaves the key list empty.
  for (const TMarluxDataBuliderTreeNode* n = &Node; n; n = n->ParentNode) {
    TablesList = n->Table->Name() + (TablesList.empty() ? "" : "," + TablesList);
    if (n->ParentNode) {
      FieldsKeyList = "," + n->ParentField + FieldsKeyList;
      FieldsDomain = "." + n->ParentField + FieldsDomain;
    } else {
      FieldsDomain = n->Table->Name() + FieldsDomain;
    }
  }
}

void Tframe_DataBuilderColsList::AddColsToGrid(bool IsPublicCols) {
  if (!Selected || !data_grid_ || !Col_FieldSelect) return;
  std::vector<std::string> names, captions;
  for (int r = grdFields.FirstDataRow(); r <= grdFields.LastDataRow(); ++r) {
    auto* row = static_cast<TFieldRow*>(grdFields.GetRowObject(r));
    if (!row->Field || !grdFields.GetBooleanCell(Col_FieldSelect->ColIndex(), r)) continue;
    // Both lists grow together, so equal indexes belong to the same field. The caption comes from
    // the cell and not from the catalogue, which keeps what the user typed.
    names.push_back(row->Field->ViewName());
    captions.push_back(grdFields.GetCells(Col_FieldCaption->ColIndex(), r));
  }
  std::string tables, keys, domain;
  NodePaths(*Selected->DataTreeNode, tables, keys, domain);
  TMG_DynamicDataProcs::AddDynamicColsToGrid(*data_grid_, tables, keys, domain,
                                             Selected->DataTreeNode->Ref ? Selected->DataTreeNode->Ref->RefName : "",
                                             names, captions, IsPublicCols);
}

}  // namespace quenda
