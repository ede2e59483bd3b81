// The operations of each document kind that document-type rights switch on or off (bit N of a
// kind's string is operation N), with their captions, for the user editor.
//
// What callers may rely on:
// - The catalogue lists the kinds in the order 1, 2, 4, 3, 5, 6, 8, 7 and each kind's
//   operations in their fixed order; captions are term texts of the session language.
// - Operations 3 and 4 of bills are read-only while taxes are defined; operation 24 of bills
//   is hidden while the second bill discount is off. The editor leaves out only operations
//   that are both.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class Tu_session;

struct Permission_detailoperation {
  int index = 0;
  std::string caption;
  int per_type = 0;
  bool readonly = false;
  bool hidden = false;
};

std::vector<Permission_detailoperation> LoadPermission_detailsTypesoperations(Tu_session& session);
// The caption of operation Privilage of kind AType; empty for pairs not in the catalogue.
std::string GetPrivilegeTypeName(int AType, int Privilage);

// Whether the company defines taxes (the options' tax list); none registered: no taxes.
using TaxesDefinedReader = bool (*)(Tu_session& session);
void SetTaxesDefinedReader(TaxesDefinedReader reader);

}  // namespace quenda
