// TDC_cc: one cost centre (table acc_costcenter), a node of the tree that journal lines are
// assigned to beside the chart of accounts. It loads, checks, saves and deletes the centre,
// hands out hierarchical codes the way account codes are made (the parent's code followed by
// a running number), renumbers a subtree, and keeps the member list of a composite centre
// (table cc_sons).
//
// Callers may rely on: broken rules raise EAccountException (4301..4306) before anything is
// written; a save or delete is one transaction; the record writer keeps the parents' children
// counts. The class is written standalone with the member names of a card; it is not a card.
#pragma once

#include <string>

#include "core/types/arrays.h"
#include "core/types/operation_mode.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class Tconnection;
class TDC_Languages;
class Tu_session;

class TDC_cc {
 public:
  explicit TDC_cc(Tu_session& session);

  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }
  // The callback's answer; DefaultResult without one.
  bool DialogMsg(const std::string& Msg, bool DefaultResult) const;

  // Empties every field (the parent only without SetDefaults); with SetDefaults a new centre
  // gets a server uuid and the next code under its parent.
  void Clear(bool SetDefaults);
  // False when no centre has that id.
  bool Load(int AId);
  bool CheckData(OPerationMode mode);
  bool SaveData(OPerationMode mode, bool ACheckData);
  bool Delete();

  // The next free code of a child of Pid (a top-level centre for Pid <= 0).
  std::string GeneratCCCode(int Pid);
  // Gives every centre below ACC_Id a new code, in the order of the old codes, depth first.
  void ReEncodeCC(int ACC_Id);

  // The centre's name in the session language; empty without a connection or a row.
  static std::string get_cc_name(const TDC_Languages* Languages, int cc_id, Tconnection* connection);

  int CC_Id = 0;
  std::string CC_Name, cc_Code, CC_eName, cc_uuid, CC_Note;
  int per_level = 0;
  int cc_Fatherid = 0;
  int cc_Sons = 0;
  int cc_type = 0;  // 1: composite, made of the centres in SubCCs
  IntArray SubCCs;

 private:
  void CheckCompanyAndComputer() const;
  bool IsTaken(const std::string& column, const std::string& value) const;
  void WriteMembers(OPerationMode mode);
  void AskReEncode();

  Tu_session& Fsession;
  TDialogMsg FDialogMsg;
};

}  // namespace quenda
