// The client's discount by discount classes.
#include "helpers/accounts/acc_functions.h"

namespace quenda {

// A company's schema holds no table of discount classes, so no client falls in a class.
double TDc_AccFunctions::GetClientDisCountByClasses(int /*Client_id*/, int /*Acc_id*/, int /*Cient_AccId*/,
                                                    TDateTime /*CurDate*/, int /*CurBond*/, int /*CurBill*/,
                                                    double /*CurClientPOints*/) const {
  return 0;
}

}  // namespace quenda
