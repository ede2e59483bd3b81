// Legends: named conditional styles of a grid. Bound to a column, a legend styles each cell by
// its value through an ordered list of conditions (the first true one decides); as a row legend
// it is chosen for a row by an expression over the row's cells. TMarluxGridCellsStyle is the
// appearance a legend hands back; it is one reused object per legend, so a caller uses it
// before asking again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/variant.h"
#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridExperObj;

struct TMarluxGridCellsStyle {
  TGridFont Font;
  TColor Color = clDefault;
  TColor FoucsedColor = clNone;
  TGridBoolean FontBold = gbDefualt;
};

class TMarluxGridCondation {
 public:
  explicit TMarluxGridCondation(TMarluxStringGrid* Owner);
  std::string Name, Caption;
  TGridFont Font;
  TColor Color = clDefault;
  TColor FoucsedColor = clNone;
  TEquationOperation EquationOperation = eoEqual;
  Variant EquationValue;
  TGridBoolean FontBold = gbDefualt;
  // Integers and floats compare by the six order operations, texts (lower-cased, trimmed) by
  // equality and containment; every other kind of value is false.
  bool IsTrue(const Variant& Value) const;
};

class TMarluxGridCondations {
 public:
  explicit TMarluxGridCondations(TMarluxStringGrid* Owner) : grid_(Owner) {}
  TMarluxGridCondation& New(const std::string& Name);
  TMarluxGridCondation& New(const std::string& Name, const std::string& Caption, TEquationOperation Operation,
                            const Variant& Value, TColor Color, TColor FontColor, TGridBoolean IsBold);
  TMarluxGridCondation& Get(int Index) const { return *list_.at(static_cast<size_t>(Index)); }
  int Count() const { return static_cast<int>(list_.size()); }
  void Clear() { list_.clear(); }
  TMarluxGridCondation* GetCondation(const Variant& Value) const;

 private:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridCondation>> list_;
};

class TMarluxGridLegend {
 public:
  explicit TMarluxGridLegend(TMarluxStringGrid* Owner);
  virtual ~TMarluxGridLegend();

  std::string Name, Caption;
  TGridFont Font;  // a copy of the grid's font at creation

  TMarluxStringGrid& Grid() const { return *grid_; }
  // The colour as painted under the active style; writing repaints the grid.
  TColor Color() const;
  TColor StoredColor() const { return color_; }
  void SetColor(TColor Value);
  TColor FoucsedColor() const { return foucsed_color_; }
  void SetFoucsedColor(TColor Value);
  TMarluxGridCondations& Condations() { return condations_; }
  std::string ExperStr() const;
  void SetExperStr(const std::string& Value);
  TMarluxGridExperObj* ExperObj() const { return exper_.get(); }

  // The style for a cell value: the legend's own, changed by the first true condition.
  TMarluxGridCellsStyle& GetStyle(const Variant& Value);
  // The legend has an expression and its value on the row is above 0.
  bool IsExperTrue(int ARow) const;
  void AddReleatedCol(const std::string& ColName);
  const std::vector<std::string>& ReleatedColsName() const { return releated_cols_; }
  // Every recorded name that names a column of the grid binds this legend to it again.
  void ReRelateColsWithLegends();
  // From another legend: colour (as read), font, focused colour and the recorded column names.
  virtual void Assign(const TMarluxGridLegend& Source);

 private:
  TMarluxStringGrid* grid_;
  TColor color_ = clDefault;
  TColor foucsed_color_ = clNone;
  TMarluxGridCondations condations_;
  TMarluxGridCellsStyle style_;
  std::unique_ptr<TMarluxGridExperObj> exper_;
  std::vector<std::string> releated_cols_;
};

class TMarluxGridLegends {
 public:
  explicit TMarluxGridLegends(TMarluxStringGrid* Owner) : grid_(Owner) {}
  TMarluxGridLegend& New(const std::string& Name);
  // The font colour is clDefault when it equals Color.
  TMarluxGridLegend& New(const std::string& Name, const std::string& Caption, TColor Color, TColor FontColor,
                         bool IsBold);
  TMarluxGridLegend& Get(int Index) const { return *list_.at(static_cast<size_t>(Index)); }
  int Count() const { return static_cast<int>(list_.size()); }
  void Clear() { list_.clear(); }
  TMarluxGridLegend* LegendByName(const std::string& Name) const;
  TMarluxGridLegend* LegendByExperVal(int ARow) const;
  void ReRelateColsWithLegends();
  // Appends a legend of the same name for each legend of Source, assigned from it.
  void Assign(const TMarluxGridLegends& Source);
  // True when some legend's expression uses the column.
  bool ExpersUseCol(const TMarluxGridCol* Col) const;

 private:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridLegend>> list_;
};

}  // namespace quenda
