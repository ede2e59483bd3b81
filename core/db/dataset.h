// TDataSet: rows read through a cursor, as the business code walks query results.
//
// Cursor rules callers rely on: after Open or First the cursor stands on the first row with
// Bof() true until a forward move; Next on the last row sets Eof() and stays on that row;
// Prior on the first row sets Bof(). An empty data set has both flags set. A client-side
// filter (Filter text and Filtered flag; an empty text shows every row) hides rows from the
// cursor and from RecordCount.
//
// TClientDataSet is the in-memory table of typed rows that Tconnection::execute_query fills;
// TQuery (query.h) reads a server result without copying it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/field.h"

namespace quenda {

class FilterExpr;

class TDataSet {
 public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  virtual bool Active() const = 0;
  // "Eof"/"Bof" rather than the upper-case names: EOF is a macro of the C library.
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }

  void First();
  void Next();
  void Prior();
  void Last();
  // Rows the cursor can reach (after the filter).
  size_t RecordCount() const;
  // 1-based position of the cursor among the visible rows; 0 when empty.
  size_t RecNo() const;

  int FieldCount() const { return static_cast<int>(field_defs_.size()); }
  TField Fields(int index) const;
  // Raises EDatabaseError "Field '<name>' not found" for an unknown name (case-insensitive).
  TField FieldByName(std::string_view name) const;
  // -1 when the data set has no such field.
  int FindField(std::string_view name) const;
  const std::vector<TFieldDef>& FieldDefs() const { return field_defs_; }
  TFieldDef& FieldDef(int index) { return field_defs_.at(static_cast<size_t>(index)); }

  // Client-side filter: comparisons of fields with literals (=, <>, <, >, <=, >=, like),
  // "is null", joined by and/or/not and parentheses; text literals in single quotes with
  // quotes doubled and backslashes escaped, as SqlQuotedStr writes them. A text that does not
  // parse raises EDatabaseError when the filter takes effect.
  void SetFilter(const std::string& text);
  const std::string& Filter() const { return filter_text_; }
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }

  // Data-aware controls do not exist in this layer; kept for callers that bracket loops.
  void DisableControls() {}
  void EnableControls() {}

 protected:
  friend class TField;
  friend class FilterExpr;

  // The row store of a subclass, by stored row index. The typed reads give the NULL defaults
  // (0, "", the zero date) for a NULL cell themselves, so that a field read costs one call.
  virtual size_t StoredRowCount() const = 0;
  virtual bool CellIsNull(size_t row, int col) const = 0;
  virtual Variant CellValue(size_t row, int col) const = 0;
  virtual std::string_view CellView(size_t row, int col) const;
  virtual int64_t CellInt(size_t row, int col) const;
  virtual double CellFloat(size_t row, int col) const;
  virtual TDateTime CellDateTime(size_t row, int col) const;

  // Subclasses call these when their rows change: new columns and a fresh cursor on row one.
  void SetFieldDefs(std::vector<TFieldDef> defs);
  void ResetCursor();
  void ClearRows();  // closes the cursor: no fields, no rows
  // CurrentRow's answer when the data set has no row.
  static constexpr size_t kNoRow = static_cast<size_t>(-1);
  size_t CurrentRow() const { return row_; }  // stored index of the cursor's row
  // Reading another data set's rows (for copies).
  static Variant ValueAt(const TDataSet& ds, size_t row, int col);
  static std::vector<size_t> VisibleRows(const TDataSet& ds);

 private:
  void ApplyFilter();
  bool FilterActive() const { return filtered_ && !filter_text_.empty(); }
  void SyncRow();  // recomputes row_ after the cursor moved

  std::vector<TFieldDef> field_defs_;
  std::string filter_text_;
  bool filtered_ = false;
  std::unique_ptr<FilterExpr> filter_;
  std::vector<size_t> visible_;  // stored rows passing the filter, when it is active
  size_t pos_ = 0;
  size_t row_ = kNoRow;  // the stored row under the cursor, kept so that field reads skip the filter
  bool bof_ = true, eof_ = true;
  mutable std::string scratch_;  // backs CellView for values not stored as text
};

class TClientDataSet : public TDataSet {
 public:
  TClientDataSet();
  ~TClientDataSet() override;

  bool Active() const override { return active_; }
  // Defines the columns, empties the rows and opens the data set.
  void CreateDataSet(std::vector<TFieldDef> fields);
  // Appends one row; values are kept as given, missing trailing values are null.
  void AppendRecord(std::vector<Variant> values);
  // Opens the data set as a copy of the columns and visible rows of `source`.
  void LoadFrom(const TDataSet& source);
  void Close();

 protected:
  size_t StoredRowCount() const override { return rows_.size(); }
  bool CellIsNull(size_t row, int col) const override;
  Variant CellValue(size_t row, int col) const override;

 private:
  bool active_ = false;
  std::vector<std::vector<Variant>> rows_;
};

}  // namespace quenda
