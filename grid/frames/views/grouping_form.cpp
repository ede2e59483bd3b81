/*
 * Drives the grouping page: Prepare makes one frame per usable data column and loads the saved
 * settings, and FillGroupingGrid rebuilds the table from the frames' choices through
 * GroupingTable. A fill starts from a menu choice, from the end of a load or from the data grid's
 * end of update. The frames share one menu, refilled each time it opens. The table's appearance is
 * stored as JSON text in FSavedGroupingApperance, taken before the columns are rebuilt and put
 * back afterwards, and the save element reads and writes the same text.
 */
#include "grid/frames/views/grouping_form.h"

#include <boost/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/save/save_engine.h"

namespace quenda {

namespace json = boost::json;

namespace detail_grouping_form {

// Text that does not parse, the empty one included, gives a JSON null instead of an exception. The
// appearance setter below skips null, so a layout saved without an appearance loads as if it had
// none.
json::value ParsedOrNull(const std::string& Text) {
  boost::system::error_code ec;
  json::value v = json::parse(Text, ec);
  return ec ? json::value() : v;
}

}  // namespace detail_grouping_form

using namespace detail_grouping_form;

// ---- field frame --------------------------------------------------------------------------------

Tfram_GroupingField::Tfram_GroupingField(QWidget* Parent) : QFrame(Parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  pnlField = new QFrame(this);
  auto* inner = new QHBoxLayout(pnlField);
  inner->setContentsMargins(2, 0, 2, 0);
  lblFieldCaption = new QLabel(pnlField);
  btnGrouping = new QToolButton(pnlField);
  btnGrouping->setPopupMode(QToolButton::InstantPopup);
  inner->addWidget(lblFieldCaption, 1);
  inner->addWidget(btnGrouping);
  layout->addWidget(pnlField);
}

// The name and the grid are set before RefreshField, which asks Col() for the title. AParent owns
// the frame as its Qt parent; the caller gets a pointer it may delete earlier, as Prepare does.
Tfram_GroupingField* Tfram_GroupingField::CreateGroupingField(QWidget* AParent, QVBoxLayout* AList,
                                                              TMarluxGridCol* ACol, TMG_GroupingForm* AGroupingForm,
                                                              QMenu* APopup) {
  auto* f = new Tfram_GroupingField(AParent);
  f->FColName = ACol->Name();
  f->FGrid = &ACol->Grid();
  f->FGroupingForm = AGroupingForm;
  f->setLayoutDirection(AGroupingForm->layoutDirection());
  f->btnGrouping->setMenu(APopup);
  f->RefreshField();
  AList->addWidget(f);
  return f;
}

// When the column is not found the old caption stays. The image index and the button's text change
// together: 35 with a filled circle for a field that takes part, 34 with an empty one otherwise.
void Tfram_GroupingField::RefreshField() {
  if (TMarluxGridCol* c = Col()) lblFieldCaption->setText(QString::fromStdString(c->Title()));
  ButtonImageIndex = GroupFieldType != gftNone ? 35 : 34;
  btnGrouping->setText(GroupFieldType != gftNone ? QStringLiteral("●") : QStringLiteral("○"));
}

// ---- save element -------------------------------------------------------------------------------

class TMG_GroupingForm::TGroupSaveElement : public TMarluxGridSaveElement {
 public:
  // The callbacks keep a plain pointer to the form. That holds because the form owns this element
  // and frees it in its own destructor.
  TGroupSaveElement(TMarluxStringGrid* Grid, TMG_GroupingForm* Form)
      : TMarluxGridSaveElement(Grid, "Grouping"), form_(Form) {
    TMG_GroupingForm* f = form_;
    DeclareValue(
        "GroupingFields",
        [f]() -> json::value {
          TMarluxStringGrid* data = f->DataGrid();
          // The entries loaded earlier go into the merge together with the current fields.
          return data ? json::value(GroupingTable::MergeFieldsJSON(f->FSaveFieldsJSON, *data, f->Fields()))
                      : json::value(json::array());
        },
        [f](const json::value& v) {
          if (!v.is_array()) return;
          // Every saved object is offered to every field frame, and the field decides in
          // LoadFromJSON what to take from it. The whole array is then kept as text, including
          // entries that no present frame took.
          for (const json::value& e : v.as_array())
            if (e.is_object())
              for (Tfram_GroupingField* field : f->FGroupingFields) field->LoadFromJSON(e.as_object());
          f->FSaveFieldsJSON = json::serialize(v);
        });
    DeclareValue(
        "GroupingGridApperance",
        [f]() -> json::value {
          // Once a layout has brought an appearance, the stored text is what gets saved; before
          // that the grid is asked for its present state.
          if (f->FSavedGroupingApperanceLoaded) return ParsedOrNull(f->FSavedGroupingApperance);
          return ParsedOrNull(TMarluxGridSaveEngine::Of(f->grdGrouping()).ApperanceAsJSONStr());
        },
        [f](const json::value& v) {
          if (v.is_null()) return;
          f->FSavedGroupingApperanceLoaded = true;
          f->FSavedGroupingApperance = json::serialize(v);
        });
  }
  // FillGroupingGrid returns at once while Loading() is true, so the fill comes after the base
  // class has ended the load. A hidden or disabled table is not filled.
  void EndLoad() override {
    TMarluxGridSaveElement::EndLoad();
    if (form_->grdGroupingView->isVisible() && form_->grdGroupingView->isEnabled()) form_->FillGroupingGrid();
  }

 private:
  TMG_GroupingForm* form_;
};

// ---- form -----------------------------------------------------------------------------------------

TMG_GroupingForm::TMG_GroupingForm(QWidget* AOwner)
    : QWidget(AOwner), grd_grouping_(std::make_unique<TMarluxStringGrid>(this)) {
  GroupingTable::SetUpGroupingGrid(*grd_grouping_);
  pnlFields = new QScrollArea(this);
  pnlFields->setWidgetResizable(true);
  fields_host_ = new QWidget(pnlFields);
  fields_list_ = new QVBoxLayout(fields_host_);
  fields_list_->setAlignment(Qt::AlignTop);
  pnlFields->setWidget(fields_host_);
  pnlFields->setMaximumWidth(220);
  mnuGroupingFields = new QMenu(this);
  // The menu is shared: it is filled for the field whose button is dropping it. The button's own
  // press handler pops the menu up before any slot connected to its press signal would run.
  connect(mnuGroupingFields, &QMenu::aboutToShow, this, [this] {
    // A button that is down marks the field the menu opens for. If none is down, the entries stay
    // as they were.
    for (Tfram_GroupingField* f : FGroupingFields)
      if (f->btnGrouping->isDown()) return CreateFieldsMenuItems(f);
  });
  connect(mnuGroupingFields, &QMenu::triggered, this, [this](QAction* a) {
    if (auto* item = dynamic_cast<TGroupFieldMenu*>(a)) MenuItemClick(item);
  });
  pnlCaption = new QLabel(this);
  pnlCaption->setAlignment(Qt::AlignCenter);
  SetPanelText(8672, "يرجى تحديد خصائص الجدول التجميعي");
  grdGroupingView = new TMarluxGridWidget(*grd_grouping_, this);
  auto* table = new QVBoxLayout;
  table->addWidget(pnlCaption);
  table->addWidget(grdGroupingView, 1);
  auto* main = new QHBoxLayout(this);
  main->addWidget(pnlFields);
  main->addLayout(table, 1);
  grdGroupingView->hide();
}

TMG_GroupingForm::~TMG_GroupingForm() {
  delete grdGroupingView;  // the widget lets go of the grid, which goes before the children
  // The element's callbacks read the fields and the data grid, so it goes while both can still be
  // reached; the link lets go of the grid after it.
  save_element_.reset();
  data_link_.Set(nullptr, nullptr);
}

TMarluxGridSaveElement* TMG_GroupingForm::SaveElement() const { return save_element_.get(); }

std::vector<TGroupingField*> TMG_GroupingForm::Fields() const {
  return {FGroupingFields.begin(), FGroupingFields.end()};
}

void TMG_GroupingForm::SetPanelText(int Term, const char* Default) {
  pnlCaption->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang(Term, Default)));
}

void TMG_GroupingForm::SetDataGrid(TMarluxStringGrid* Value) {
  // Null is ignored and does not release the present grid; the same grid again changes nothing
  // either. The listener skips the fill while the page is hidden or disabled.
  if (!Value || !data_link_.Set(Value, [this](TMarluxStringGrid&) {
        if (isVisible() && isEnabled()) FillGroupingGrid();
      }))
    return;
  setLayoutDirection(Value->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  grd_grouping_->RightToLeft = Value->RightToLeft;  // the table mirrors with the data grid
}

// Rebuilds the frames on the first call and whenever the data grid has the GroupingModule mark
// set; otherwise the frames and their choices stay. Deleting a frame also takes it out of the Qt
// layout, so only the vector has to be cleared by hand.
void TMG_GroupingForm::Prepare() {
  TMarluxStringGrid* data = DataGrid();
  if (!data) return;
  if (data->CheckReInitMode("GroupingModule") || !save_element_) {
    if (!save_element_) save_element_ = std::make_unique<TGroupSaveElement>(data, this);
    for (Tfram_GroupingField* f : FGroupingFields) delete f;
    FGroupingFields.clear();
    pnlFields->hide();
    for (int c = data->FixedCols(); c < data->ColCount(); ++c) {
      TMarluxGridCol* col = data->GetColObject(c);
      // Fields are tied to their columns by name, so a column without one gets no frame. Fixed
      // columns are passed over by the loop's start: with 1 fixed of 5, columns 1 to 4 are looked
      // at.
      if (!col || !col->IsDataCol() || !col->Visible() || col->Name().empty()) continue;
      FGroupingFields.push_back(
          Tfram_GroupingField::CreateGroupingField(fields_host_, fields_list_, col, this, mnuGroupingFields));
    }
    pnlFields->show();
    // marked first: loading the saved settings fills the table, which prepares again
    data->ResetReInitMode("GroupingModule");
    save_element_->Load();
  }
  data->ResetReInitMode("GroupingModule");
}

void TMG_GroupingForm::FillGroupingGrid() {
  Prepare();
  TMarluxStringGrid* data = DataGrid();
  if (!data || !save_element_ || save_element_->Loading()) return;
  // Waits for the grid's thread before any of its rows are read for the table.
  data->WaitForGridThread();
  TMarluxStringGrid& grid = *grd_grouping_;
  TMarluxGridSaveEngine& engine = TMarluxGridSaveEngine::Of(grid);
  const bool has_table = grid.ColCount() > 1;
  // The bookmark and the appearance have to be taken before BuildColumns changes the table. An
  // appearance loaded from a layout is not overwritten here, so the first fill can apply it.
  if (has_table && !FSavedGroupingApperanceLoaded) {
    grid.SetBookmark();
    FSavedGroupingApperance = engine.ApperanceAsJSONStr();
  }
  const std::vector<TGroupingField*> fields = Fields();
  const bool any_group = std::any_of(fields.begin(), fields.end(), [](TGroupingField* f) {
    return f->GroupFieldType == gftGroupField;
  });
  // From the second fill on, the table's present look replaces even a loaded one, provided some
  // field still groups. On the first fill FFirstFill is true and the loaded text survives.
  if (any_group && !FFirstFill && has_table) FSavedGroupingApperance = engine.ApperanceAsJSONStr();
  bool no_data = false;
  FGroupingEnable = GroupingTable::BuildColumns(*data, grid, fields, no_data);
  grdGroupingView->setVisible(FGroupingEnable);
  pnlCaption->setVisible(!FGroupingEnable);
  // Says there is no data (term 3132 is the voucher template's "no lines" in this program).
  if (no_data) SetPanelText(10502, "لا توجد بيانات");
  else if (!FGroupingEnable) SetPanelText(8672, "يرجى تحديد خصائص الجدول التجميعي");
  if (!FGroupingEnable) return;
  // Shared by the normal and the failing path, so the appearance returns and the user columns are
  // refreshed in both. It runs before EndUpdate, inside the same update as the fill.
  auto finish = [&] {
    if (!FSavedGroupingApperance.empty()) engine.SetApperanceAsJSONStr(FSavedGroupingApperance);
    FFirstFill = false;
    grid.RefreshAllUserCols();
  };
  grid.BeginUpdate();
  try {
    GroupingTable::Fill(*data, grid, fields);
    if (grid.HasBookmark()) grid.RestoreBookmark();
  } catch (...) {
    // EndUpdate has to match BeginUpdate even when the fill throws; the exception then goes on to
    // the caller.
    finish();
    grid.EndUpdate();
    throw;
  }
  finish();
  grid.EndUpdate();
  grdGroupingView->viewport()->update();
}

// Clearing the menu deletes the items it owns from the last opening. Each new item holds its own
// copy of the entry and the field it acts on, which MenuItemClick needs later.
void TMG_GroupingForm::CreateFieldsMenuItems(Tfram_GroupingField* FieldObject) {
  mnuGroupingFields->clear();
  for (const TGroupingMenuEntry& e : GroupingTable::MenuEntries(*FieldObject)) {
    if (e.Separator) {
      mnuGroupingFields->addSeparator();
      continue;
    }
    auto* item = new TGroupFieldMenu(e, FieldObject, mnuGroupingFields);
    item->setText(QString::fromStdString(e.Caption));
    item->setCheckable(true);
    item->setChecked(e.Checked);
    item->setData(e.ImageIndex);  // the tag: the image index
    mnuGroupingFields->addAction(item);
  }
}

void TMG_GroupingForm::MenuItemClick(TGroupFieldMenu* Item) {
  Tfram_GroupingField* field = Item->GroupField;
  // True means the table has to be built again. Otherwise the rows stand, and only the hidden
  // columns and the widths are worked out anew.
  if (GroupingTable::ApplyMenuEntry(*field, Item->Entry)) {
    FillGroupingGrid();
    return;
  }
  for (TGroupingField* f : Fields()) f->SetHiddenAllValuesColumns();
  grd_grouping_->AutoSizeAllCols(0, 0, true);
  grdGroupingView->viewport()->update();
}

}  // namespace quenda
