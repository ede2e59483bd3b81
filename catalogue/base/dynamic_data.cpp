#include "catalogue/base/dynamic_data.h"

#include <algorithm>

#include "common/text_util.h"

namespace quenda {
namespace {

std::mutex& GlobalDynamicDataMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<TMG_DynamicData>& GlobalDynamicData() {
  static std::unique_ptr<TMG_DynamicData> registry = std::make_unique<TMG_DynamicData>();
  return registry;
}

}  // namespace

// ---- reference -----------------------------------------------------------------------------

void TMG_DynamicData::TReferance::AddLookupField(const std::string& AName) {
  AutoLookupFields.push_back(AName);
  if (AName.size() > 2 && AName.compare(0, 2, "v_") == 0) AddLookupField(AName.substr(2));
}

TMG_DynamicData::TReferanceAction* TMG_DynamicData::TReferance::GetActionByName(const std::string& AName) const {
  for (const auto& action : Actions)
    if (SameText(action->Name, AName)) return action.get();
  return nullptr;
}

TMG_DynamicData::TReferanceAction& TMG_DynamicData::TReferance::NewAction(const std::string& AName,
                                                                          const std::string& ACaption,
                                                                          TOnAction AOnAction,
                                                                          TMarluxDataBuliderObject* AAction,
                                                                          bool Visible, int AActionWeight) {
  if (TReferanceAction* found = GetActionByName(AName)) return *found;
  auto action = std::make_unique<TReferanceAction>();
  action->Name = AName;
  action->Caption = ACaption;
  action->OnAction = std::move(AOnAction);
  action->TableAction = AAction;
  action->ShowOnPopup = Visible;
  action->ActionWeight = AActionWeight;
  action->Referance = this;
  Actions.push_back(std::move(action));
  return *Actions.back();
}

void TMG_DynamicData::TReferance::AddUniqueVal(int AVal) {
  auto at = std::lower_bound(UniqueValues.begin(), UniqueValues.end(), AVal);
  if (at == UniqueValues.end() || *at != AVal) UniqueValues.insert(at, AVal);
}

std::string TMG_DynamicData::TReferance::UniqueValuesStrList() const {
  std::string text;
  for (int v : UniqueValues) text = AddCommaItem(text, std::to_string(v));
  return text;
}

void TMG_DynamicData::TReferance::RemoveUser(const TMarluxDataBuliderObject* AObject) {
  UsedByObjects.erase(std::remove(UsedByObjects.begin(), UsedByObjects.end(), AObject), UsedByObjects.end());
}

void TMG_DynamicData::TReferance::ForgetTableAction(const TMarluxDataBuliderObject* AAction) {
  for (const auto& action : Actions) {
    if (action->TableAction != AAction) continue;
    action->TableAction = nullptr;
    action->OnAction = nullptr;
  }
}

// ---- lists ---------------------------------------------------------------------------------

TMG_DynamicData::TReferance* TMG_DynamicData::TRefList::GetRefByName(const std::string& Val) const {
  for (const auto& ref : items_)
    if (SameText(ref->RefName, Val)) return ref.get();
  return nullptr;
}

TMG_DynamicData::TRefVal& TMG_DynamicData::TRefValList::AddOrSetVal(TReferance* Ref, int Value,
                                                                    const std::string& Group) {
  auto it = std::find_if(items_.begin(), items_.end(), [Ref](const auto& v) { return v->Ref == Ref; });
  if (it == items_.end()) {
    items_.push_back(std::make_unique<TRefVal>());
    items_.back()->Ref = Ref;
    it = items_.end() - 1;
  }
  (*it)->Value = Value;
  (*it)->Group = Group;
  return **it;
}

int TMG_DynamicData::TRefValList::GetRefValue(const std::string& AName) const {
  for (const auto& v : items_)
    if (v->Ref && SameText(v->Ref->RefName, AName)) return v->Value;
  return 0;
}

// ---- registry ------------------------------------------------------------------------------

TMG_DynamicData::TReferance* TMG_DynamicData::GetRefByName(const std::string& Val) const {
  std::lock_guard lock(mutex_);
  return referances_.GetRefByName(Val);
}

TMG_DynamicData::TReferance& TMG_DynamicData::AddReferance(const std::string& RefName, const std::string& RefCaption,
                                                           const std::vector<std::string>& AutoLookupFields) {
  auto ref = std::make_unique<TReferance>(RefName, RefCaption);
  for (const std::string& field : AutoLookupFields) ref->AddLookupField(field);
  referances_.items_.push_back(std::move(ref));
  return *referances_.items_.back();
}

TMG_DynamicData::TReferance& TMG_DynamicData::NewReferance(const std::string& RefName, const std::string& RefCaption,
                                                           const std::vector<std::string>& AutoLookupFields) {
  std::lock_guard lock(mutex_);
  if (referances_.GetRefByName(RefName)) throw EMG_DynamicData("Referance \"" + RefName + "\" is already exists");
  return AddReferance(RefName, RefCaption, AutoLookupFields);
}

TMG_DynamicData::TReferance& TMG_DynamicData::NewOrGetReferance(const std::string& RefName,
                                                                const std::string& RefCaption,
                                                                const std::vector<std::string>& AutoLookupFields) {
  std::lock_guard lock(mutex_);
  TReferance* ref = referances_.GetRefByName(RefName);
  if (!ref) return AddReferance(RefName, RefCaption, AutoLookupFields);
  ref->UsedByObjects.clear();
  return *ref;
}

void TMG_DynamicData::RemoveUser(const std::string& RefName, const TMarluxDataBuliderObject* AObject,
                                 const std::vector<const TMarluxDataBuliderObject*>& AActions) {
  std::lock_guard lock(mutex_);
  TReferance* ref = referances_.GetRefByName(RefName);
  if (!ref) return;
  ref->RemoveUser(AObject);
  for (const TMarluxDataBuliderObject* action : AActions) ref->ForgetTableAction(action);
}

TMG_DynamicData& TMG_DynamicData::Global() {
  std::lock_guard lock(GlobalDynamicDataMutex());
  return *GlobalDynamicData();
}

void TMG_DynamicData::ResetGlobal() {
  std::lock_guard lock(GlobalDynamicDataMutex());
  GlobalDynamicData() = std::make_unique<TMG_DynamicData>();
}

}  // namespace quenda
