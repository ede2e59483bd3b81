/*
 * Runs the paste wizard's window over a TGridTextImport, which holds the lines, the split and the
 * links, while the tables here only show copies of them. A user action changes the import first,
 * then calls the matching refresh methods. ChooseDelimiter is the central step: it splits, links
 * and redraws both later pages, and the constructor ends by running it so that the import is ready
 * before the window shows. The window itself never writes to the grid; ShowGridTextImport pastes
 * once the dialog has been accepted. The syncing_ flag keeps code that sets buttons from being
 * taken for user input.
 */
#include "grid/frames/dialogs/paste_wizard.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_paste_wizard {

QString Q(const std::string& S) { return QString::fromStdString(S); }

std::string UnlinkedTitle() { return TMGGlobalProcs::TranslateLang(5103, ""); }
QString DeleteEmptyRowsText() { return GridTerm(10004, "حذف الأسطر الفارغة"); }
QString RowsCount(int Rows) { return GridTerm(9973, "عدد الاسطر :") + " " + QString::number(Rows); }

// Clearing also removes the header labels, so they have to be set after each fill. Rows may be
// shorter than Cols; their remaining cells get no item. The table owns the items it is given.
void FillTable(QTableWidget* Table, const std::vector<std::vector<std::string>>& Rows, int Cols) {
  Table->clear();
  Table->setRowCount(static_cast<int>(Rows.size()));
  Table->setColumnCount(Cols);
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
    for (int c = 0; c < Cols && c < static_cast<int>(Rows[static_cast<size_t>(r)].size()); ++c)
      Table->setItem(r, c, new QTableWidgetItem(Q(Rows[static_cast<size_t>(r)][static_cast<size_t>(c)])));
}

// The field columns as wide as their texts, between 50 and 300 pixels.
void FitColumns(QTableWidget* Table) {
  // Headers count towards the width as well, so labels must be in place before this call.
  Table->resizeColumnsToContents();
  for (int c = 0; c < Table->columnCount(); ++c) Table->setColumnWidth(c, std::clamp(Table->columnWidth(c), 50, 300));
}

QTableWidget* WorkGrid(QWidget* Parent) {
  auto* grid = new QTableWidget(Parent);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

}  // namespace detail_paste_wizard

// Returns a reference to the one stored function, so assigning to the result replaces it for later
// calls.
std::function<bool(Tfrm_GridTextImport&)>& Tfrm_GridTextImport::Runner() {
  static std::function<bool(Tfrm_GridTextImport&)> runner = [](Tfrm_GridTextImport& Form) {
    return Form.exec() == QDialog::Accepted;
  };
  return runner;
}

void InstallGridTextImport() {
  GridAdvancePasteHook() = [](TMarluxStringGrid& Grid) { Tfrm_GridTextImport::ShowGridTextImport(&Grid); };
}

// Reading comes first, so an unreadable or empty clipboard ends with a message before a window is
// built.
void Tfrm_GridTextImport::ShowGridTextImport(TMarluxStringGrid* Grid) {
  if (!Grid) return;
  std::optional<TClipboardData> data = ReadImportClipboard(GridImportClipboard());
  if (!data) {
    TMGGlobalProcs::message_disp(TMsgDlgType::mtError, 1, true,
                                 TMGGlobalProcs::TranslateLang(9960, "لا يمكن فتح الحافظة, حاول مرة آخرى"));
    return;
  }
  if (data->TextData.empty()) {
    TMGGlobalProcs::message_disp(TMsgDlgType::mtError, 1, true, TMGGlobalProcs::TranslateLang(9961, "الحافظة فارغة"));
    return;
  }
  Tfrm_GridTextImport form(*Grid, std::move(*data));
  // The field count comes from the comma split made in the constructor, which has also linked a
  // lone field to the current column. That case pastes without running the dialog and leaves the
  // clipboard as it is; otherwise a cancelled dialog pastes nothing.
  if (form.Import().FieldCount() == 1 || Runner()(form)) form.Import().Paste();
}

// Creates the widgets, then the connections, and calls Initialise last, because the refresh
// methods it reaches use widgets from all three pages.
Tfrm_GridTextImport::Tfrm_GridTextImport(TMarluxStringGrid& Target, TClipboardData Data, QWidget* Parent)
    : QDialog(Parent), import_(Target, std::move(Data)) {
  using detail_paste_wizard::Q;
  // The window keeps the system's frame, which moves and resizes it (no header drag or grip).
  setWindowTitle(GridTerm(9962, "معالج لصق من الحافظة"));
  setLayoutDirection(Target.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  auto* layout = new QVBoxLayout(this);
  pnlHeader = new QLabel(this);
  layout->addWidget(pnlHeader);
  Pages = new QStackedWidget(this);
  layout->addWidget(Pages, 1);

  // Page 1: the source lines.
  auto* lines_page = new QWidget(Pages);
  auto* lines_layout = new QVBoxLayout(lines_page);
  grdOrginData = detail_paste_wizard::WorkGrid(lines_page);
  lblRowsCount = new QLabel(lines_page);
  // With this policy the table shows the actions added to it as its context menu.
  grdOrginData->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* insert_line = new QAction(GridTerm(9963, "إدراج سطر"), grdOrginData);
  auto* delete_line = new QAction(GridTerm(9964, "حذف سطر"), grdOrginData);
  grdOrginData->addAction(insert_line);
  grdOrginData->addAction(delete_line);
  connect(insert_line, &QAction::triggered, this, [this] { EditLine(true); });
  connect(delete_line, &QAction::triggered, this, [this] { EditLine(false); });
  lines_layout->addWidget(grdOrginData, 1);
  lines_layout->addWidget(lblRowsCount);
  Pages->addWidget(lines_page);

  // Page 2: the split fields.
  auto* split_page = new QWidget(Pages);
  auto* split_layout = new QVBoxLayout(split_page);
  auto* options = new QHBoxLayout;
  edtStartFrom = new QSpinBox(split_page);
  // Starts at 1 because StartFrom is counted from 1.
  edtStartFrom->setRange(1, 999999);
  edtStartFrom->setValue(1);
  rbTab = new QRadioButton(QStringLiteral("Tab - Excel"), split_page);
  rbSpace = new QRadioButton(GridTerm(9965, "مسافة"), split_page);
  rbComma = new QRadioButton(GridTerm(9966, "فاصلة"), split_page);
  rbSemiComma = new QRadioButton(GridTerm(9967, "فاصلة منقوطة"), split_page);
  rbOther = new QRadioButton(GridTerm(9968, "آخر :") + " ", split_page);
  edtOther = new QLineEdit(split_page);
  edtOther->setMaxLength(1);
  btnDeleteEmptyRows = new QPushButton(detail_paste_wizard::DeleteEmptyRowsText(), split_page);
  for (QWidget* w : std::initializer_list<QWidget*>{edtStartFrom, rbTab, rbSpace, rbComma, rbSemiComma, rbOther,
                                                    edtOther, btnDeleteEmptyRows})
    options->addWidget(w);
  split_layout->addLayout(options);
  grdDelemterGrid = detail_paste_wizard::WorkGrid(split_page);
  split_layout->addWidget(grdDelemterGrid, 1);
  Pages->addWidget(split_page);

  // Page 3: the links.
  auto* chain_page = new QWidget(Pages);
  auto* chain_layout = new QVBoxLayout(chain_page);
  chkHeaderFirstRow = new QCheckBox(GridTerm(9969, "اول سطر يحتوي عنوان الأعمدة"), chain_page);
  chkAddRows = new QCheckBox(GridTerm(9970, "إضافة المعلومات لاخر الجدول (اسطر جديدة)"), chain_page);
  lblChainFile = new QLabel(chain_page);
  btnChainClearEmptyRows = new QPushButton(detail_paste_wizard::DeleteEmptyRowsText(), chain_page);
  grdChain = detail_paste_wizard::WorkGrid(chain_page);
  lblChainGridRowCount = new QLabel(chain_page);
  for (QWidget* w : std::initializer_list<QWidget*>{chkHeaderFirstRow, chkAddRows, lblChainFile,
                                                    btnChainClearEmptyRows})
    chain_layout->addWidget(w);
  chain_layout->addWidget(grdChain, 1);
  chain_layout->addWidget(lblChainGridRowCount);
  Pages->addWidget(chain_page);
  mnuVisibleCol = new QMenu(this);

  auto* buttons = new QHBoxLayout;
  btnPrior = new QPushButton(GridTerm(2355, "السابق"), this);
  btnNext = new QPushButton(GridTerm(10002, "التالي"), this);
  btnFinish = new QPushButton(GridTerm(10003, "إنهاء"), this);
  btnCancel = new QPushButton(GridTerm(7507, "إلغاء"), this);
  for (QPushButton* b : {btnPrior, btnNext, btnFinish, btnCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  btnPrior->setEnabled(false);

  // A change of choice emits toggled from two buttons, the one switched off and the one switched
  // on; testing On makes it split once.
  const std::pair<QRadioButton*, TImportDelimiter> delimiters[] = {
      {rbTab, idTab}, {rbSpace, idSpace}, {rbComma, idComma}, {rbSemiComma, idSemicolon}, {rbOther, idOther}};
  for (auto [button, delimiter] : delimiters)
    connect(button, &QRadioButton::toggled, this, [this, d = delimiter](bool On) {
      if (On && !syncing_) ChooseDelimiter(d);
    });
  // Uses clicked, which setChecked does not emit, so only a user's choice moves the focus.
  connect(rbOther, &QRadioButton::clicked, this, [this] { edtOther->setFocus(); });
  // The character is stored even while another delimiter is active, ready for when this button is
  // chosen; the split is redone only if it already is.
  connect(edtOther, &QLineEdit::textChanged, this, [this](const QString& Text) {
    import_.OtherDelimiter = Text.toStdString();
    if (rbOther->isChecked()) ChooseDelimiter(idOther);
  });
  // The first used line affects the split, so everything is rebuilt with the same delimiter.
  connect(edtStartFrom, &QSpinBox::valueChanged, this, [this](int Value) {
    import_.StartFrom = Value;
    ChooseDelimiter(import_.Delimiter);
  });
  // Without the guard, the setChecked in RefreshChain would land here, rebuild the links and enter
  // RefreshChain a second time.
  connect(chkHeaderFirstRow, &QCheckBox::toggled, this, [this](bool On) {
    if (syncing_) return;
    import_.HeaderFirstRow = On;
    import_.BuildLinks();
    RefreshChain();
  });
  connect(chkAddRows, &QCheckBox::toggled, this, [this](bool On) { import_.AddRows = On; });
  // Only the split table is redrawn; the links page keeps its rows until BuildLinks next runs.
  connect(btnDeleteEmptyRows, &QPushButton::clicked, this, [this] {
    import_.DeleteEmptySplitRows();
    RefreshSplit();
  });
  connect(btnChainClearEmptyRows, &QPushButton::clicked, this, [this] {
    import_.DeleteEmptyChainRows();
    RefreshChain();
  });
  // Section 0 holds the row numbers, so section 3 is field 2.
  connect(grdChain->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Section) {
    if (Section > 0) OpenLinkMenu(Section - 1);
  });
  connect(btnNext, &QPushButton::clicked, this, [this] { GoPage(Pages->currentIndex() + 1); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { GoPage(Pages->currentIndex() - 1); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { FinishClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Initialise();
}

// Works on a fully built window and leaves the import split and linked.
void Tfrm_GridTextImport::Initialise() {
  const TClipboardData& data = import_.ClipbrdData();
  RefreshLines();
  lblChainFile->clear();
  // This first split gives FieldCount its real value, which ShowGridTextImport tests before
  // deciding whether to run the dialog. Until then it is 0.
  ChooseDelimiter(idComma);
  btnPrior->hide();
  btnNext->hide();
  if (data.Source == csExcel) {
    pnlHeader->setText(GridTerm(9971, "لصق من اكسل"));
    lblChainFile->setText(GridTerm(9972, "اسم الملف :") + " " + detail_paste_wizard::Q(data.FilePath));
    // Switches the page directly and not through GoPage, so no link search runs and the links by
    // position made just above remain.
    Pages->setCurrentIndex(2);
  }
}

// Numbers the lines from 1 and shows tabs as spaces; the hidden third column keeps the line
// unchanged.
void Tfrm_GridTextImport::RefreshLines() {
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < import_.Lines.size(); ++i) {
    std::string shown = import_.Lines[i];
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    rows.push_back({std::to_string(i + 1), shown, import_.Lines[i]});
  }
  detail_paste_wizard::FillTable(grdOrginData, rows, 3);
  // The column can be hidden only once FillTable has created it.
  grdOrginData->setColumnHidden(2, true);
  grdOrginData->setColumnWidth(0, 60);
  grdOrginData->horizontalHeader()->setStretchLastSection(true);  // the line fills the grid
  lblRowsCount->setText(detail_paste_wizard::RowsCount(grdOrginData->rowCount()));
}

void Tfrm_GridTextImport::EditLine(bool Insert) {
  // currentRow is -1 when no cell is current, which becomes 0. Table rows match the indexes in
  // Lines, and DeleteLine ignores index 0 when there are no lines.
  const int at = std::max(0, grdOrginData->currentRow());
  if (Insert)
    import_.InsertLine(at);
  else
    import_.DeleteLine(at);
  RefreshLines();
  // Splitting again also rebuilds the links, so those chosen by hand are lost after an edit.
  ChooseDelimiter(import_.Delimiter);
}

void Tfrm_GridTextImport::RefreshSplit() {
  detail_paste_wizard::FillTable(grdDelemterGrid, import_.Split, import_.SplitColCount);
  detail_paste_wizard::FitColumns(grdDelemterGrid);
}

// Needs Links and LinkTitles to hold at least FieldCount() entries, so after a new split
// BuildLinks must run before this.
void Tfrm_GridTextImport::RefreshChain() {
  chkAddRows->setVisible(import_.AddRowsAllowed());
  // toggled is emitted inside setChecked, so a flag held just around the call is enough.
  syncing_ = true;
  chkHeaderFirstRow->setChecked(import_.HeaderFirstRow);
  syncing_ = false;
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < import_.ChainRows.size(); ++r) {
    // The row number goes in front and moves each field one column right, hence fields + 1 columns
    // below and one empty title first.
    std::vector<std::string> row{std::to_string(r + 1)};
    row.insert(row.end(), import_.ChainRows[r].begin(), import_.ChainRows[r].end());
    rows.push_back(std::move(row));
  }
  const int fields = import_.FieldCount();
  detail_paste_wizard::FillTable(grdChain, rows, fields + 1);
  QStringList titles{QString()};
  for (int c = 0; c < fields; ++c) {
    const bool linked = import_.Links[static_cast<size_t>(c)] >= 0;
    titles << detail_paste_wizard::Q(linked ? import_.LinkTitles[static_cast<size_t>(c)]
                                            : detail_paste_wizard::UnlinkedTitle());
  }
  // Has to stand between the two calls around it: FillTable clears the labels, and FitColumns
  // measures them.
  grdChain->setHorizontalHeaderLabels(titles);
  detail_paste_wizard::FitColumns(grdChain);
  lblChainGridRowCount->setText(detail_paste_wizard::RowsCount(static_cast<int>(import_.ChainRows.size())));
}

// Checking one button unchecks the others, which share a parent and are exclusive by default. The
// flag stops those signals from calling ChooseDelimiter again.
void Tfrm_GridTextImport::SyncDelimiterButtons() {
  syncing_ = true;
  const std::pair<QRadioButton*, TImportDelimiter> buttons[] = {
      {rbTab, idTab}, {rbSpace, idSpace}, {rbComma, idComma}, {rbSemiComma, idSemicolon}, {rbOther, idOther}};
  for (auto [button, delimiter] : buttons)
    if (delimiter == import_.Delimiter) button->setChecked(true);
  syncing_ = false;
}

// The order matters: BuildLinks reads the new Split, and RefreshChain reads the new links. Calling
// it with the current delimiter is the usual way to rebuild everything after the lines or the
// start line change.
void Tfrm_GridTextImport::ChooseDelimiter(TImportDelimiter Value) {
  import_.Delimiter = Value;
  SyncDelimiterButtons();
  import_.DoSplit();
  RefreshSplit();
  import_.BuildLinks();
  RefreshChain();
}

void Tfrm_GridTextImport::GoPage(int Page) {
  if (Page < 0 || Page >= Pages->count()) return;
  Pages->setCurrentIndex(Page);
  if (Page == 1) {
    // Only the first visit searches, and it may replace the delimiter in force. The call after it
    // splits once more with the result, to bring the buttons and tables into line.
    import_.DelimiterSearch();
    ChooseDelimiter(import_.Delimiter);
  } else if (Page == 2) {
    import_.LinkSearch();
    RefreshChain();
  }
  btnPrior->setEnabled(Page > 0);
  // With three pages, page 0 allows only next and page 2 only back.
  btnNext->setEnabled(Page < Pages->count() - 1);
}

// The one menu is refilled on each call for the field asked for. Its actions form an exclusive
// group, and the one matching the field's present link is checked.
void Tfrm_GridTextImport::OpenLinkMenu(int FieldCol) {
  if (FieldCol < 0 || FieldCol >= import_.FieldCount()) return;
  mnuVisibleCol->clear();
  auto* group = new QActionGroup(mnuVisibleCol);
  auto add = [&](const std::string& Caption, int Tag) {
    QAction* item = mnuVisibleCol->addAction(detail_paste_wizard::Q(Caption));
    item->setCheckable(true);
    item->setData(Tag);
    item->setChecked(import_.Links[static_cast<size_t>(FieldCol)] == Tag);
    group->addAction(item);
    // FieldCol and Tag are captured by value because popup returns at once, and the action is
    // triggered after this method has ended.
    connect(item, &QAction::triggered, this, [this, FieldCol, Tag] {
      import_.SetLink(FieldCol, Tag);
      RefreshChain();
    });
  };
  add(detail_paste_wizard::UnlinkedTitle(), -1);
  TMarluxStringGrid& target = import_.Target();
  // Fixed columns and columns with a width of -1 are not offered as targets.
  for (int c = target.FixedCols(); c < target.ColCount(); ++c)
    if (target.GetColWidths(c) != -1) add(target.GetColObject(c)->Title(), c);
  if (!isVisible()) return;  // the menu is filled for a window not shown (tests) without popping up
  // Under the title cell, from its leading corner: its left one, or in right-to-left layout its
  // right one, which the menu's right edge meets.
  QHeaderView* header = grdChain->horizontalHeader();
  const int section = FieldCol + 1;
  const int left = header->sectionViewportPosition(section);
  // Right to left, with a section starting at 200 and 100 wide and a menu 150 wide, x is 200 + 100
  // - 150 = 150, so both right edges meet at 300.
  const int x = layoutDirection() == Qt::RightToLeft
                    ? left + header->sectionSize(section) - mnuVisibleCol->sizeHint().width()
                    : left;
  mnuVisibleCol->popup(header->mapToGlobal(QPoint(x, header->height())));
}

// The clipboard can be emptied before the paste, because the import holds its own copy of the
// text. Accepting ends the dialog, and the caller then pastes.
void Tfrm_GridTextImport::FinishClick() {
  if (import_.Finish()) {
    GridImportClipboard().Clear();
    accept();
    return;
  }
  // Finish may have changed the delimiter, the split and the header choice while searching, so the
  // window is brought up to date before the message. The dialog stays open.
  SyncDelimiterButtons();
  RefreshSplit();
  RefreshChain();
  TMGGlobalProcs::message_disp(TMsgDlgType::mtError, 1, true, TMGGlobalProcs::TranslateLang(5777, ""));
}

void Tfrm_GridTextImport::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  // The event type is tested first for a reason: setting the layout direction in the constructor
  // can send a change event while Pages is still null. The lines are reread only when the window
  // becomes active on the first page.
  if (Event->type() != QEvent::ActivationChange || !isActiveWindow() || Pages->currentIndex() != 0) return;
  TGridImportClipboard& clipboard = GridImportClipboard();
  std::optional<std::string> text = clipboard.FormatText("CSV");
  if (!text) text = clipboard.Text();
  // Text that gives the same lines changes nothing, so merely returning to the window keeps the
  // split and the links.
  if (text && import_.RefreshFromClipboard(*text)) {
    RefreshLines();
    ChooseDelimiter(import_.Delimiter);
  }
}

}  // namespace quenda
