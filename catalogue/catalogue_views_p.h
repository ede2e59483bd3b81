// Who holds the views of a catalogue. Every catalogue that made views records them in the
// company table `catalogue_views` under an owner name, a server lock its connection holds for
// as long as it lives. A view is dropped when its last live owner lets it go; the rows of
// owners whose connection died (their lock is free) are removed, and their views dropped, the
// next time any catalogue of that database takes views.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class TMarluxDataBuliderTables;

class TCatalogueViewLease {
 public:
  explicit TCatalogueViewLease(TMarluxDataBuliderTables& Tables);
  ~TCatalogueViewLease();
  TCatalogueViewLease(const TCatalogueViewLease&) = delete;
  TCatalogueViewLease& operator=(const TCatalogueViewLease&) = delete;

  // Clears what dead owners left in Database, then records Views as held by this catalogue.
  // Runs before the views are made, so that no other catalogue drops them meanwhile.
  void Take(const std::string& Database, const std::vector<std::string>& Views);
  // Lets the views go and drops those nobody else holds. Failures are logged, never raised.
  void Release();

 private:
  void EnsureOwnerLock();
  void Sweep();
  std::string Table() const;

  TMarluxDataBuliderTables& tables_;
  std::string owner_;
  std::string database_;
  bool holding_ = false;
};

}  // namespace quenda
