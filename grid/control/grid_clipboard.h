// The grid clipboard. A copy offers the selection in four forms: the grid's own format (a JSON
// document with column names, captions and row texts, written at once) and text, HTML and a
// picture, produced only when a program asks for them. A paste reads the own format first and
// matches columns by name, then by caption; else it pastes tab-separated text at the current
// cell. A cut empties its source cells only once the paste into the target wrote something.
//
// The system clipboard is behind TGridClipboardPlatform; a GUI host installs one (the paint
// library has the Qt one). Without one a copy is kept in the process only and a paste finds
// nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/control/string_grid.h"

namespace boost::json {
class object;
}

namespace quenda {

// The kinds of data a copy offers besides its own format (the numbers the render hook sees).
enum TGridClipboardKind { ckText = 1, ckHTML = 2, ckBitmap = 5 };

// The clipboard format name of the grid's own documents.
inline constexpr const char* kGridClipboardFormat = "Marlux Grid Format";

class TGridClipboardPlatform {
 public:
  virtual ~TGridClipboardPlatform() = default;
  // Replaces the clipboard's content: the own format now, the Delayed kinds when asked for
  // (through GridClipboard().RenderFormat).
  virtual void Offer(const std::string& OwnFormatJson, const std::vector<TGridClipboardKind>& Delayed) = 0;
  // The own format's JSON text, when the clipboard holds it.
  virtual std::optional<std::string> OwnFormat() = 0;
  virtual std::optional<std::string> Text() = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual void Clear() = 0;
};
void SetGridClipboardPlatform(TGridClipboardPlatform* Platform);
TGridClipboardPlatform* GridClipboardPlatform();

class TMGClipBrdCol {
 public:
  TMarluxGridCol* ColObj() const { return col_obj_; }
  // Takes name, caption and width of the column.
  void SetColObj(TMarluxGridCol* Value);
  std::string ColName, ColCaption;
  int ColWidth = 0;
  TMarluxGridCol* SrcColObj = nullptr;
  int Idx = -1;  // the column's place in the document's rows
  // Binds the column of AGrid with this name, else with this caption (letter case ignored).
  bool ChainColObj(TMarluxStringGrid& AGrid);

 private:
  TMarluxGridCol* col_obj_ = nullptr;
};

struct TMGClipBrdRowData {
  std::vector<std::string> Values;
  int Row = 0, Num = 0, ID = 0, RefID = 0;
  std::string RowClassName;
};

// One clipboard document.
class TMGClipBrdGrid {
 public:
  TMarluxStringGrid* SrcGrid = nullptr;
  std::vector<std::unique_ptr<TMGClipBrdCol>> Cols;
  std::vector<TMGClipBrdRowData> Data;
  bool IsCut = false;
  std::string GridName, GridTitle, ParentFormName, ParentFormCaption;
  int GridHandle = 0, ParentFormHandle = 0, AppHandle = 0, WindowID = 0, SubWindowID = 0;
  bool IsSameGrid = false, IsSameApp = false;

  TMarluxStringGrid* Grid() const { return grid_; }
  // The grid pasted into (nothing read from it).
  void SetGrid(TMarluxStringGrid* Value) { grid_ = Value; }
  // The selection's grid and the selected cells (the copy).
  void FillFromSelection(const TMarluxGridSelectionList& Selection);
  std::string AsJson() const;
  // False for a text that is not a JSON object.
  bool SetAsJson(const std::string& Json);
  // Pastes into Grid at its current cell; false when nothing could be pasted (no rows, no
  // column of the grid matches). Pasted counts the cells written.
  bool DoPasteToGrid(int* Pasted = nullptr);

 private:
  void ReadJson(const boost::json::object& o);
  TMarluxStringGrid* grid_ = nullptr;
};

// The forms of a selection, and the paste of the own format.
class TMGClipBrdUtils {
 public:
  // The visible columns between the selection's first and last column that show some text
  // in its selected cells, in index order.
  static void GetSelectionDataCols(const TMarluxGridSelectionList& SelectionList, std::vector<int>& ColsHaveData);
  static std::string SelectionAsText(const TMarluxGridSelectionList& SelectionList, bool WithHeader, int LimitRows);
  // The clipboard's HTML document: a header with the byte offsets of the HTML text, then the text.
  static std::string SelectionAsHTML(const TMarluxGridSelectionList& SelectionList, bool WithHeader);
  static std::string SelectionAsJSON(const TMarluxGridSelectionList& SelectionList, bool IsCut);
  static bool PasteFromMGGridFormat(TMarluxStringGrid& AGrid);
};

// The program-wide grid clipboard: the selection last copied or cut and its prepared forms.
class TMarluxGridClipboard {
 public:
  bool CutMode = false;
  std::string BufferText, BufferHTML;
  std::vector<TGridClipboardKind> DelayedFormats;
  // Keeps a copy of the selection and offers it to the system clipboard.
  void SetCopySelectionList(const TMarluxGridSelectionList& Value);
  const TMarluxGridSelectionList* CopySelection() const { return copy_.get(); }
  // The data of a kind a program asks for now (none: nothing offered, or refused).
  std::optional<std::string> RenderFormat(TGridClipboardKind Kind);
  // Whether the render hook lets a kind of the offered selection out.
  bool AllowRender(TGridClipboardKind Kind) const;
  // May replace the data of a rendered kind (an empty text renders nothing).
  std::function<void(TGridClipboardKind Kind, std::string& Data)> OnRenderFormat;
  // Drops a selection and the handle of a grid being destroyed.
  void GridGoing(const TMarluxStringGrid* Grid);
  bool HasText() const;
  // Numbers that name live grids of this process in documents.
  int HandleOf(TMarluxStringGrid* Grid);
  TMarluxStringGrid* GridByHandle(int Handle) const;

 private:
  std::unique_ptr<TMarluxGridSelectionList> copy_;
  std::map<int, TMarluxStringGrid*> handles_;
  int next_handle_ = 1;
};
TMarluxGridClipboard& GridClipboard();
bool GridClipboardExists();
void FreeGridClipboard();

// Program-wide: may refuse a kind of the offered selection when a program asks for it.
using TGridAllowRenderFormat =
    std::function<void(TMarluxStringGrid& Grid, const TMarluxGridSelectionList& Selection, int Kind, bool& Allow)>;
TGridAllowRenderFormat& GridAllowRenderFormat();

// A text for HTML: shown as text, never read as markup.
std::string GridHtmlText(const std::string& Text);

// Splits pasted text into lines of tab-separated values; a value in double quotes may hold
// line breaks and tabs ("" is one quote inside it).
std::vector<std::vector<std::string>> SplitPasteText(const std::string& Text);

}  // namespace quenda
