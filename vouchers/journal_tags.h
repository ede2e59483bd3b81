// The tags that tell journal lines and vouchers apart, shared by everything that builds or
// reads vouchers (bills, paper notes, payments, reports).
//
// A journal line's MM_BD_ID is the record of the origin document the line stems from: a
// bill line's id (above 0) for the lines of that bill line, the paper note's id for the
// lines of a paper-note voucher, or one of the negative tags below. A voucher's Bn_Orgin2 is
// the kind of document that generated it, with that document's id in Bn_OrginId.
#pragma once

namespace quenda {

// ---- journal-line tags (acc_moneymoves.MM_BD_ID) ----------------------------------------------
// An extra account of a bill that changes cost and VAT; also the client or party line of a
// generated voucher (paper note, payment condition, fast-payment discount).
inline constexpr int kMmTagExtraCostVat = -1;
// A commission line of a paper-note operation.
inline constexpr int kMmTagPaperCommission = -2;
// The rounding difference of a bill.
inline constexpr int kMmTagBillRounding = -5;
// Another extra account of a bill.
inline constexpr int kMmTagOtherAccount = -50;
// A card charge of a bill payment.
inline constexpr int kMmTagCardCharge = -51;
// A payment of a bill.
inline constexpr int kMmTagPayment = -52;
// A VAT row split off a line when the voucher type folds VAT into line values.
inline constexpr int kMmTagVat = -53;
// The rounding of a bill payment, and of a bill's extra accounts in other currencies.
inline constexpr int kMmTagPaymentRounding = -55;

// ---- voucher origin kinds (acc_bonds.Bn_Orgin2) -----------------------------------------------
inline constexpr int kBnOriginNone = 0;
inline constexpr int kBnOriginGeneral = 1;
inline constexpr int kBnOriginInstallment = 2;      // Bn_OrginId: an installment_details row
inline constexpr int kBnOriginBillVoucher = 3;      // Bn_OrginId: the bill
inline constexpr int kBnOriginCurrencyDiff = 56;
inline constexpr int kBnOriginPaperNote = 57;       // Bn_OrginId: the note (its own voucher)
inline constexpr int kBnOriginPaymentCondition = 62;  // Bn_OrginId: the payment condition
inline constexpr int kBnOriginFastPayDiscount = 63;   // Bn_OrginId: the voucher that earned it
inline constexpr int kBnOriginBillPayment = 65;     // Bn_OrginId: the bill (Bill_Bonds_ID)
inline constexpr int kBnOriginPaperOperation = 75;  // bn_extref1: the operation type

// Bn_Type of a voucher entered in the general ledger (with or without a voucher type).
inline constexpr int kBnTypeGeneral = 1;
// A privacy level that makes a voucher take no numbers.
inline constexpr int kBnUnnumberedLevel = 1000;

}  // namespace quenda
