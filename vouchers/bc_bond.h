// TBC_Bond: the voucher object the rest of the business layer creates. It adds the voucher's
// self-contained template text (AsString: the JSON that scheduled tasks store and turn into a
// new voucher later, and that ReverseBond copies through), the reversing of a voucher and its
// deletion under the document sign-off rule.
//
// What callers may rely on:
// - GetAsString then SetAsString on a new object gives the same header, lines and details,
//   without the lines' VAT amounts and custom-field values, and without paper notes.
// - DelBond refuses (EAccountException 901) a general voucher with an audited sign-off unless
//   forced; nothing is deleted then.
#pragma once

#include <string>

#include "vouchers/bond.h"

namespace quenda {

class TBC_Bond : public TDC_Bond {
 public:
  TBC_Bond(Tu_session& session, bool FilterCustomFieldsByType) : TDC_Bond(session, FilterCustomFieldsByType) {}

  std::string GetAsString();
  void SetAsString(const std::string& AValue);
  std::string AsString() { return GetAsString(); }
  // Prepares a voucher rebuilt from a template for a new insert: display data reloaded, no
  // ids, a new uuid, today's server date and the rates of that date.
  void InitTempalteForInsert();
  // Saves a general voucher dated today with every line of voucher ABnId negated; its id, or
  // 0 when that voucher does not exist.
  static int ReverseBond(Tu_session& session, int ABnId, const std::string& ABn_Note);
  bool DelBond(bool JustRelease, bool ForeceDelete, bool AddToPtpLog, const std::string& TransActionLogUuid);
  static bool CHeckIfBondAsOrgin(int ABn_Orgin2);
  bool CheckOrginEnabled() const;
};

// Loads the header of voucher `id` and deletes (or releases) it through TBC_Bond::DelBond;
// false for id 0 or a voucher that does not exist.
bool DeleteBondById(Tu_session& session, int id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                    const std::string& TransActionLogUuid, bool CheckPaymentdiscount);

}  // namespace quenda
