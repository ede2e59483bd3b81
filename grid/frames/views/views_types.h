// Enumerations the pivot and grouping pages share with their saved layouts.
#pragma once

#include <cstdint>

namespace quenda {

// Date grouping of the pivot; equals the item index of its choice box.
enum TDateGroupingType { dgtYearly, dgtMonthly, dgtDaily };

enum TMarluxGridGroupingFieldType { gftNone, gftGroupField, gftDataField };
enum TMarluxGridGroupingType { gtNone, gtText, gtDaily, gtWeekly, gtMonthly, gtYearly, gtNumeric, gtCustom };
enum TMarluxGridGroupingShowType { gstNone, gstFirst, gstMax, gstMin, gstSum, gstAvg, gstConcat, gstCount, gstLast };

// A set of show types: bit n stands for the show type of ordinal n (stored as two bytes).
class TMarluxGridGroupingShowTypes {
 public:
  bool Contains(TMarluxGridGroupingShowType T) const { return (bits_ >> T) & 1u; }
  void Include(TMarluxGridGroupingShowType T) { bits_ |= static_cast<uint16_t>(1u << T); }
  void Exclude(TMarluxGridGroupingShowType T) { bits_ &= static_cast<uint16_t>(~(1u << T)); }
  void Clear() { bits_ = 0; }
  bool Empty() const { return bits_ == 0; }
  uint16_t Bits() const { return bits_; }
  void SetBits(uint32_t Value) { bits_ = static_cast<uint16_t>(Value & 0xFFFFu); }
  bool operator==(const TMarluxGridGroupingShowTypes&) const = default;

 private:
  uint16_t bits_ = 0;
};

}  // namespace quenda
