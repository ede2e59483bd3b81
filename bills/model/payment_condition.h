// TDC_PaymentCondition: when a document falls due and what its early-payment tiers grant.
// One is held by a bill, one by a bill type (its default) and one by the client card. The
// saved conditions of documents are rows of `payment_conditions` by origin kind and origin id
// (kind 2 = a bill); this class reads one back and renumbers the rows of origin kind 3. It
// never writes a condition row.
//
// What callers may rely on:
// - The three tier texts (days, percentages, fixed values) are kept and copied as given; this
//   class never parses them.
// - A fresh object holds zeroes, empty texts and false (pc_AllowPaperNote too) until Clear or
//   a setter runs; Clear allows paper notes.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class Tu_session;

class TDC_PaymentCondition {
 public:
  explicit TDC_PaymentCondition(Tu_session& Session) : FSession(&Session) {}
  virtual ~TDC_PaymentCondition() = default;
  TDC_PaymentCondition(const TDC_PaymentCondition&) = delete;
  TDC_PaymentCondition& operator=(const TDC_PaymentCondition&) = delete;

  void Clear();
  // Copies kind, count, unit, the tier texts and the maturity date; the paper-note permission
  // and days limit keep their values.
  void Assgin(const TDC_PaymentCondition& FrmPc);
  // A counted condition that is not of kind 1 takes every value; anything else clears the
  // condition (maturity date included) and keeps only the kind. The paper-note values are
  // taken in both cases.
  void SetPaymentConditionVal(int Fld_pc_type, int Fld_pc_count, int Fld_pc_datetype, const std::string& Fld_pc_daycount,
                              const std::string& Fld_pc_disper, const std::string& Fld_pc_disval,
                              bool Fld_pc_AllowPaperNote, int Fld_Pc_PaperNoteDayslimit);
  // The stored condition of one origin document; a cleared condition when there is none.
  void LoadPaymentCondition(int Origin, int OriginId);
  // Renumbers the rows of origin kind 3 as 1, 2, 3 ... in the order of their ids.
  static void ResortPaymentCondition(Tu_session& Asession);

  int pc_type = 0;
  int pc_count = 0;
  int pc_datetype = 0;  // 0 days, 1 weeks, 2 calendar months
  std::string pc_daycount;
  std::string pc_disper;
  std::string pc_disval;
  TDateTime MaturityDate;  // 0 = none
  bool pc_AllowPaperNote = false;
  int Pc_PaperNoteDayslimit = 0;

 private:
  Tu_session* FSession;
};

}  // namespace quenda
