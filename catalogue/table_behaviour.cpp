// What other parts attach to catalogue tables: actions, default-id and id-check events,
// procedures, triggers and approval processes, and the catalogue's forwarding to them.
#include "common/text_util.h"
#include "catalogue/data_builder_tables.h"

namespace quenda {

// ---- lists of a table ----------------------------------------------------------------------

TMarluxDataBuliderTable::TTableAction& TMarluxDataBuliderTable::TTableActions::AddAction(const std::string& Name,
                                                                                        const std::string& Caption) {
  auto action = std::make_unique<TTableAction>();
  action->ActionName = Name;
  action->ActionCaption = Caption;
  items_.push_back(std::move(action));
  return *items_.back();
}

bool TMarluxDataBuliderTable::TTableActions::IsActionExists(const std::string& ActionName) const {
  for (const auto& action : items_)
    if (SameText(action->ActionName, ActionName)) return true;
  return false;
}

TMarluxDataBuliderTable::TProcedureParameter& TMarluxDataBuliderTable::TTableProcedure::AddParameter(
    const std::string& Name, const std::string& Caption, TMarluxDataBuliderSQL::TFieldType ParameterType) {
  auto parameter = std::make_unique<TProcedureParameter>();
  parameter->Name = Name;
  parameter->Caption = Caption;
  parameter->ParameterType = ParameterType;
  Parameters.push_back(std::move(parameter));
  return *Parameters.back();
}

TMarluxDataBuliderTable::TTableProcedure& TMarluxDataBuliderTable::TProcedures::AddProcedure(
    const std::string& Name, const std::string& Caption, TOnProcedureAction Action) {
  auto procedure = std::make_unique<TTableProcedure>();
  procedure->Name = Name;
  procedure->Caption = Caption;
  procedure->Table = Table;
  procedure->Action = std::move(Action);
  items_.push_back(std::move(procedure));
  return *items_.back();
}

TMarluxDataBuliderTable::TTableProcedure* TMarluxDataBuliderTable::TProcedures::GetProcedureByName(
    const std::string& AName) const {
  for (const auto& procedure : items_)
    if (procedure->Name == AName) return procedure.get();
  return nullptr;
}

TMarluxDataBuliderTable::TTrigger& TMarluxDataBuliderTable::TTriggers::AddTrigger(const std::string& Name,
                                                                                const std::string& Caption) {
  auto trigger = std::make_unique<TTrigger>();
  trigger->Name = Name;
  trigger->Caption = Caption;
  trigger->Table = Table;
  items_.push_back(std::move(trigger));
  return *items_.back();
}

TMarluxDataBuliderTable::TTrigger* TMarluxDataBuliderTable::TTriggers::GetTriggerByName(
    const std::string& AName) const {
  for (const auto& trigger : items_)
    if (trigger->Name == AName) return trigger.get();
  return nullptr;
}

// ---- a table's behaviour -------------------------------------------------------------------

TMarluxDataBuliderTable::TTableAction& TMarluxDataBuliderTable::NewAction(const std::string& ActionName,
                                                                          const std::string& ActionCaption,
                                                                          bool Visible, TOnTableAction OnAction,
                                                                          int32_t ActionWeight, bool IsDef) {
  TTableAction& action = table_actions_.AddAction(ActionName, ActionCaption);
  action.Visible = Visible;
  action.Event = std::move(OnAction);
  action.ActionWeight = ActionWeight;
  action.IsDef = IsDef;
  action.TableName = name_;
  return action;
}

bool TMarluxDataBuliderTable::DoAction(const std::string& ActionName, int Value, const std::string& ValueStr,
                                       void* ReleatedObject) {
  bool result = false;
  for (const auto& action : table_actions_.Items()) {
    if (!SameText(action->ActionName, ActionName) || !action->Event) continue;
    bool handled = false;
    action->Event(*action, Value, ValueStr, ReleatedObject, handled);
    result = handled;
  }
  return result;
}

void TMarluxDataBuliderTable::DoDefAction(int ID) {
  if (ID == 0 || table_actions_.Items().empty()) return;
  TTableAction* chosen = table_actions_.Items().front().get();
  for (const auto& action : table_actions_.Items())
    if (action->IsDef) {
      chosen = action.get();
      break;
    }
  if (!chosen->Event) return;
  bool handled = false;
  chosen->Event(*chosen, ID, "", nullptr, handled);
}

void TMarluxDataBuliderTable::DoDefActionByGUID(const std::string& GUID) {
  if (int id = GetIDByGUID(GUID); id != 0) DoDefAction(id);
}

int TMarluxDataBuliderTable::DoTableGetDefNewID(int DefVal) {
  if (!on_get_def_new_id_) return parent_ ? parent_->DoTableGetDefNewID(*this) : 0;
  int value = DefVal;
  on_get_def_new_id_(*this, value);
  return value;
}

bool TMarluxDataBuliderTable::DoCheckIsAllowID(int ID) {
  if (!on_check_is_allow_id_) return parent_ ? parent_->DoCheckIsAllowID(*this, ID) : true;
  bool result = false;
  on_check_is_allow_id_(*this, ID, result);
  return result;
}

// ---- the catalogue's forwarding ------------------------------------------------------------

bool TMarluxDataBuliderTables::DoTableAction(TMarluxDataBuliderTable& Table, const std::string& ActionName, int Value,
                                             const std::string& ValueStr, void* ReleatedObject) {
  return Table.DoAction(ActionName, Value, ValueStr, ReleatedObject);
}

bool TMarluxDataBuliderTables::DoTableAction(const std::string& TableName, const std::string& ActionName, int Value,
                                             const std::string& ValueStr) {
  TMarluxDataBuliderTable* table = GetTableByName(TableName);
  return table && DoTableAction(*table, ActionName, Value, ValueStr, nullptr);
}

bool TMarluxDataBuliderTables::RunProcedure(const std::string& TableName, const std::string& ProcedureName, int ID,
                                            const std::string& GUID, const std::string& ParametersJSON, bool& Handled,
                                            std::string& ProcedureJSONData) {
  Handled = false;
  ProcedureJSONData.clear();
  TMarluxDataBuliderTable* table = GetTableByName(TableName);
  TMarluxDataBuliderTable::TTableProcedure* procedure =
      table ? table->Procedures().GetProcedureByName(ProcedureName) : nullptr;
  if (procedure && procedure->Action) procedure->Action(*procedure, ID, GUID, ParametersJSON, Handled, ProcedureJSONData);
  return false;
}

void TMarluxDataBuliderTables::RegisterTriggerHandler(const std::string& HandlerName,
                                                      TOnHandleTrigger HandleTriggerEvent) {
  trigger_handlers_.push_back(std::make_unique<TTriggerHandler>(TTriggerHandler{HandlerName, std::move(HandleTriggerEvent)}));
}

bool TMarluxDataBuliderTables::RunTrigger(TMarluxDataBuliderTable::TTrigger* Trigger, int ID, const std::string& GUID,
                                          bool& Handled, std::string& HandlerJSONData) {
  Handled = false;
  HandlerJSONData.clear();
  if (!Trigger) return false;
  const std::string table = Trigger->Table ? Trigger->Table->Name() : std::string();
  bool called = false;
  for (const auto& handler : trigger_handlers_) {
    if (!handler->HandlerEvent) continue;
    handler->HandlerEvent(table, Trigger->Name, ID, GUID, Handled, HandlerJSONData);
    called = true;
  }
  return called;
}

bool TMarluxDataBuliderTables::RunTrigger(TMarluxDataBuliderTable* ATable, const std::string& TriggerName, int ID,
                                          const std::string& GUID, bool& Handled, std::string& HandlerJSONData) {
  Handled = false;
  HandlerJSONData.clear();
  if (!ATable) return false;
  return RunTrigger(ATable->Triggers().GetTriggerByName(TriggerName), ID, GUID, Handled, HandlerJSONData);
}

bool TMarluxDataBuliderTables::RunTrigger(const std::string& TableName, const std::string& TriggerName, int ID,
                                          const std::string& GUID, bool& Handled, std::string& HandlerJSONData) {
  return RunTrigger(GetTableByName(TableName), TriggerName, ID, GUID, Handled, HandlerJSONData);
}

// ---- approvals -----------------------------------------------------------------------------

TMarluxDataBuliderTable::TApprovalProcess* TMarluxDataBuliderTables::AddApprovalProcess(
    const std::string& TableName, const std::string& ProcessName, const std::string& ProcessCaption,
    const std::string& ProcessDescrption) {
  TMarluxDataBuliderTable* table = GetTableByName(TableName);
  if (!table) return nullptr;
  auto process = std::make_unique<TMarluxDataBuliderTable::TApprovalProcess>();
  process->TableName = TableName;
  process->ProcessName = ProcessName;
  process->ProcessCaption = ProcessCaption;
  process->ProcessDescrption = ProcessDescrption;
  table->ApprovalProcessList().push_back(std::move(process));
  return table->ApprovalProcessList().back().get();
}

void TMarluxDataBuliderTables::AddApproverEvents(int32_t AppID, const std::string& AppName,
                                                 TApproverEvents* ApproverEvents) {
  if (!ApproverEvents) return;
  ApproverEvents->AppID = AppID;
  ApproverEvents->AppName = AppName;
  approver_events_list_.push_back(ApproverEvents);
}

namespace detail_table_behaviour {

// The answer the last provider leaves; providers without the event are skipped.
template <class Member, class... Args>
bool AskEveryProvider(const std::vector<TMarluxDataBuliderTables::TApproverEvents*>& providers, Member event,
                      Args&&... args) {
  bool result = false;
  for (TMarluxDataBuliderTables::TApproverEvents* provider : providers)
    if (provider->*event) (provider->*event)(args..., result);
  return result;
}

}  // namespace detail_table_behaviour

bool TMarluxDataBuliderTables::StartApprovalProcess(const std::string& TableName, const std::string& GUID) {
  return detail_table_behaviour::AskEveryProvider(Providers(), &TApproverEvents::OnStartProcess, TableName, GUID);
}

bool TMarluxDataBuliderTables::EditApprovalProcess(const std::string& TableName, const std::string& GUID) {
  return detail_table_behaviour::AskEveryProvider(Providers(), &TApproverEvents::OnEditProcess, TableName, GUID);
}

bool TMarluxDataBuliderTables::DeleteApprovalProcess(const std::string& TableName, const std::string& GUID) {
  return detail_table_behaviour::AskEveryProvider(Providers(), &TApproverEvents::OnDeleteProcess, TableName, GUID);
}

bool TMarluxDataBuliderTables::CheckApproval(const std::string& TableName, const std::string& GUID,
                                             const std::string& ProcessName, OPerationMode Pmod, bool IsLocked,
                                             const TDialogMsgFn& DialogMsg, std::string& UserMessage) {
  bool result = false;
  for (TApproverEvents* provider : Providers()) {
    if (!provider->OnCheckProcess) continue;
    provider->OnCheckProcess(TableName, ProcessName, GUID, Pmod, IsLocked, result, DialogMsg, UserMessage);
    if (result) return true;
  }
  return false;
}

bool TMarluxDataBuliderTables::CheckApprovalIsLocked(const std::string& TableName, const std::string& GUID,
                                                     const std::string& ProcessName, OPerationMode Pmod,
                                                     const TDialogMsgFn& DialogMsg, std::string& UserMessage) {
  return CheckApproval(TableName, GUID, ProcessName, Pmod, true, DialogMsg, UserMessage);
}

bool TMarluxDataBuliderTables::CheckApprovalIsStarted(const std::string& TableName, const std::string& GUID,
                                                      OPerationMode Pmod, const TDialogMsgFn& DialogMsg,
                                                      std::string& UserMessage) {
  return CheckApproval(TableName, GUID, "", Pmod, false, DialogMsg, UserMessage);
}

bool TMarluxDataBuliderTables::DoAprrovalForRecord(TApprovalProcedure AProcedure, const std::string& TableName,
                                                   const std::string& ProcessName, const std::string& GUID,
                                                   const std::string& Note, int UserID) {
  return detail_table_behaviour::AskEveryProvider(Providers(), &TApproverEvents::OnDoPrcedure, AProcedure, TableName,
                                                  ProcessName, GUID, Note, UserID);
}

}  // namespace quenda
