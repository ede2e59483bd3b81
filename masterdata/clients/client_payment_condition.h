// The payment condition a client card carries in its own columns (client_pc_*): the kind, the
// term and its unit, the early-payment tiers as the texts the bills read, and what the client
// may pay with paper notes. The bill model keeps the same values for its documents.
#pragma once

#include <string>

namespace quenda {

class TClientPaymentCondition {
 public:
  // Kind, count and unit 0, tiers empty, paper notes allowed, no day limit.
  void Clear() { *this = TClientPaymentCondition(); }
  // A counted condition that is not of kind 1 takes every value; anything else keeps only the
  // kind. The paper-note values are taken in both cases.
  void SetPaymentConditionVal(int Fld_pc_type, int Fld_pc_count, int Fld_pc_datetype,
                              const std::string& Fld_pc_daycount, const std::string& Fld_pc_disper,
                              const std::string& Fld_pc_disval, bool Fld_pc_AllowPaperNote,
                              int Fld_Pc_PaperNoteDayslimit) {
    if (Fld_pc_count != 0 && Fld_pc_type != 1) {
      pc_type = Fld_pc_type, pc_count = Fld_pc_count, pc_datetype = Fld_pc_datetype;
      pc_daycount = Fld_pc_daycount, pc_disper = Fld_pc_disper, pc_disval = Fld_pc_disval;
    } else {
      Clear();
      pc_type = Fld_pc_type;
    }
    pc_AllowPaperNote = Fld_pc_AllowPaperNote;
    Pc_PaperNoteDayslimit = Fld_Pc_PaperNoteDayslimit;
  }

  int pc_type = 0;
  int pc_count = 0;
  int pc_datetype = 0;  // 0 days, 1 weeks, 2 calendar months
  std::string pc_daycount, pc_disper, pc_disval;
  bool pc_AllowPaperNote = true;
  int Pc_PaperNoteDayslimit = 0;
};

}  // namespace quenda
