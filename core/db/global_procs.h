// Procedures over a connection that many units share: master options, the ids of a sub-tree,
// and the one writer of a bill's payment part. Every id that reaches SQL is an integer; table
// and column names are plain identifiers (anything else raises EDatabaseError).
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quenda {

class Tconnection;

// "OP_Value" of the option (name lower-cased) in the master database's "company_options"; a
// missing option is stored with the default and the default answered. A master database without
// that table answers the default.
std::string GetCompanyOption(Tconnection& Connection, std::string Name, const std::string& Default);

// The listed ids followed by the ids of every row below them in a tree table (id column,
// father column), joined by ","; entries that are no positive integer are dropped, and an empty
// list stays empty.
std::string GetItemClassBranchIds(Tconnection& Connection, const std::string& Ids, const std::string& Table,
                                  const std::string& IdField, const std::string& FatherField);

// The listed stores and all their sub-stores, each wrapped in Quote, joined by ",".
// ExtraCondition is a condition on the storage table written by the program (never request
// text); it limits the stores found below the listed ones.
std::string GetStoreBranchIds(Tconnection& Connection, const std::string& Ids, const std::string& Quote,
                              const std::string& ExtraCondition = "");

// One payment part of a bill (a row of bill_paymentsdet).
struct TBillPaymentRow {
  double Val = 0;
  int64_t CurId = 0;
  double CurEqual = 0;
  std::string CardSn;
  TDateTime ExpDate;  // zero writes null
  std::string CardOwner;
  int64_t Type = 0;  // the payment type id
  double Per = 0;
  int64_t AccId = 0;
  double Limit = 0;
};

// Inserts the part and answers its new bp_id.
int64_t InsertBillPaymentRow(Tconnection& Connection, int64_t BillId, const TBillPaymentRow& Row);

}  // namespace quenda
