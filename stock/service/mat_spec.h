// TDc_MatSpec: one item specification (a row of `mat_specdef`: a colour, size, source or
// percent value that bill lines and stock balances carry by id), with the process-wide cache
// that names them in lists without a query per line.
//
// What callers may rely on:
// - A cleared record has id 0, colour 536870911 (no colour) and empty texts.
// - GetCachMatSpec answers one shared object per id for the current cache generation of the
//   session (see SessionKeyedCache), held by the caller as long as it needs it; an unknown id
//   is cached as a cleared record. Id 0 gives null. ClearCachMatSpec drops every cached object
//   (SaveData and Delete call it).
#pragma once

#include <memory>
#include <string>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
struct TMatSpec;

class TDc_MatSpec {
 public:
  static constexpr int kNoColor = 536870911;

  explicit TDc_MatSpec(Tu_session& session) : Fsession(&session) {}

  int msd_id = 0;
  int msd_sectionid = 0;
  int msd_color = kNoColor;
  std::string msd_name, msd_code, msd_uuid, msd_ename;

  // With SetDefaults the kind is kept and a new uuid is taken from the server.
  void Clear(bool SetDefaults);
  void Load(int AId);
  // Raises EAccountException 1402 (closed file), 4401 (no name) or 4403 (name used by another
  // specification of the same kind).
  bool CheckData();
  // Writes the record (checked first with ACheckData), journalled, takes its id and empties the
  // cache. Defined with the writers.
  bool SaveData(OPerationMode mode, bool ACheckData);
  // Deletes the specification with its journal entry; raises 1402 (closed file) or 1900 while
  // bill lines use it. Defined with the writers.
  bool Delete();

  static void ClearCachMatSpec();
  static std::shared_ptr<TDc_MatSpec> GetCachMatSpec(Tu_session& session, int AId);
  // The cached name in the session language; `result` unchanged for id 0.
  static void GetMatSpecificationName(Tu_session& session, int AId, std::string& result);
  // Fills the names of the kinds in use (options ThereISColor...) from the ids.
  static void GetSpecifcationsByIds(Tu_session& session, TMatSpec& MatSpec);

 private:
  Tu_session* Fsession;
};

}  // namespace quenda
