// TQueryRepDataSet: the rows of a TQuery (or any TDataSet of the data layer) as the report
// writers read them. It borrows the data set and moves its cursor; cells are read in place.
#pragma once

#include "core/json/rep_dataset.h"

namespace quenda {

class TDataSet;

class TQueryRepDataSet : public TRepDataSet {
 public:
  explicit TQueryRepDataSet(TDataSet& ds) : ds_(ds) {}

  int FieldCount() const override;
  const std::string& FieldName(int i) const override;
  std::string DisplayLabel(int i) const override;
  TRepFieldKind FieldKind(int i) const override;
  bool First() override;
  bool Next() override;
  bool Eof() const override;
  int RecordCount() const override;
  bool IsNull(int i) const override;
  std::string_view Text(int i) const override;
  bool Cell(int i, std::string_view& text) const override;
  TDataSet* Query() const override { return &ds_; }

 private:
  TDataSet& ds_;
};

}  // namespace quenda
