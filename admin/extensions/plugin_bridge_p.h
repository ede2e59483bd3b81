// The host interface that the plug-in host hands to its libraries (plugin_abi.h), bound to
// one host: the libraries' data requests reach AccGetDataVar, and during DllGetDataVar the
// caller's parameter callback is reachable. Both entry points are called from the library's
// frames, which may be C code without unwind tables: nothing raised in the host leaves them.
// A failed request is answered as {"result": crUnknown, "value": null, "message": text}.
#pragma once

#include <exception>
#include <string>

#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_abi.h"

namespace quenda {

struct TDC_Plugin::Bridge {
  QuendaHost host{};
  std::string answer;  // the last answer to a library
  const TOnGetValue* caller_values = nullptr;  // during DllGetDataVar
  std::string value_answer;
  std::exception_ptr caller_error;  // what the caller's callback raised meanwhile

  explicit Bridge(TDC_Plugin& owner);

  // Lends the caller's parameter callback to the library for one call and takes it back.
  class LentValues {
   public:
    LentValues(Bridge& bridge, const TOnGetValue& values);
    ~LentValues();
    LentValues(const LentValues&) = delete;
    LentValues& operator=(const LentValues&) = delete;
    // The caller's callback raised while the library asked it.
    bool Failed() const { return static_cast<bool>(bridge_.caller_error); }

   private:
    Bridge& bridge_;
  };

  static const char* GetDataVar(void* context, const char* procedure_name, QuendaGetValue get_value,
                                void* value_context) noexcept;
  static const char* CallerValue(void* context, const char* name, int type, const char* default_json) noexcept;
};

}  // namespace quenda
