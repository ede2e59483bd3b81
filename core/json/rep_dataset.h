// The rows that the report writers read: a forward cursor over a result set whose cells come as
// the text the server sent, with each column's kind. The query class of the connection layer
// and raw client-library results both present themselves through it, so that the writers turn
// rows into JSON without copying them into an intermediate table first.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

class TDataSet;

enum class TRepFieldKind { Text, Integer, Float, Date, DateTime, Time, Boolean };

class TRepDataSet {
 public:
  virtual ~TRepDataSet() = default;

  virtual int FieldCount() const = 0;
  virtual const std::string& FieldName(int i) const = 0;
  virtual std::string DisplayLabel(int i) const { return FieldName(i); }
  virtual TRepFieldKind FieldKind(int i) const = 0;

  // Moves to the first row; false when there is none. Next moves on; false past the last row.
  virtual bool First() = 0;
  virtual bool Next() = 0;
  virtual bool Eof() const = 0;
  virtual int RecordCount() const { return -1; }  // -1 when the cursor cannot tell

  virtual bool IsNull(int i) const = 0;
  virtual std::string_view Text(int i) const = 0;  // "" for NULL
  // Both at once, as the row writers read every cell: false for NULL (text then "").
  virtual bool Cell(int i, std::string_view& text) const {
    text = Text(i);
    return !IsNull(i);
  }
  // True once the statement was cancelled (a newer run of the same report took over).
  virtual bool Cancelled() const { return false; }
  // The data layer's data set behind these rows, for callbacks that read fields by name;
  // nullptr for rows that come from elsewhere.
  virtual TDataSet* Query() const { return nullptr; }
};

}  // namespace quenda
