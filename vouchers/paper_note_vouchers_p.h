// How a paper note hands the build of its voucher to the paper-note writer of the stock
// library, and back to this library's voucher side (voucher_side.h): the arguments that the
// writer carries through unread.
#pragma once

#include <string>

#include "stock/writers/paper_note_writer.h"

namespace quenda {

class TDC_Bond;
class TPaperAccs;
class TCustomFields;
class TCustomFieldsVal;

class TPaperNoteBondArgs : public TPaperNoteVoucherArgs {
 public:
  std::string Caption;                 // first words of the line notes (the type's name)
  int BondSeries = 0;                  // 0 asks for a new serial
  TDC_Bond* Voucher = nullptr;         // the voucher that receives the lines; none: the note's own
  bool BuildHeader = true;             // (re)fill the voucher header from the note
  bool SaveVoucher = true;             // save the voucher and link it through pb_bnid
  const TPaperAccs* CounterAccs = nullptr;
  bool CounterLines = true;            // the party-side lines besides the note's own line
  bool SetOriginId = false;            // without BuildHeader: the voucher's origin id becomes the note
  const TCustomFields* Fields = nullptr;
  const TCustomFieldsVal* Values = nullptr;
};

}  // namespace quenda
