#include "helpers/numbers/acc_procs.h"

#include <mutex>

#include "common/variant.h"
#include "helpers/numbers/number_text.h"

namespace quenda {

namespace {

std::mutex g_mutex;
TAccProcs::FloatToStrFn g_float_to_str;
TAccProcs::RoundFloatFn g_round_float;
TAccProcs::StrToFloatFn g_str_to_float;

template <typename Fn>
Fn Get(const Fn& fn) {
  std::lock_guard lock(g_mutex);
  return fn;
}

template <typename Fn>
void Set(Fn& target, Fn fn) {
  std::lock_guard lock(g_mutex);
  target = std::move(fn);
}

}  // namespace

std::string TAccProcs::FloatToStr(Floattype kind, double Value) {
  auto fn = Get(g_float_to_str);
  return fn ? fn(kind, Value) : quenda::FloatToStr(Value);
}

double TAccProcs::RoundFloat(double val, Floattype AFloatType) {
  auto fn = Get(g_round_float);
  return fn ? fn(val, AFloatType) : val;
}

double TAccProcs::StrToFloat(const std::string& Text, double Default) {
  auto fn = Get(g_str_to_float);
  return fn ? fn(Text, Default) : MyFloat(NumberOptions{}, Text, Default);
}

void TAccProcs::SetFloatToStr(FloatToStrFn fn) { Set(g_float_to_str, std::move(fn)); }
void TAccProcs::SetRoundFloat(RoundFloatFn fn) { Set(g_round_float, std::move(fn)); }
void TAccProcs::SetStrToFloat(StrToFloatFn fn) { Set(g_str_to_float, std::move(fn)); }

}  // namespace quenda
