// Reading a form back and finding its controls.
#include <boost/json.hpp>
#include <functional>
#include <stdexcept>

#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "core/json/json_helper_impl.h"
#include "core/json/json_keys.h"

namespace quenda {

namespace bj = boost::json;
using namespace form_keys;
using json::FindKey;

namespace {

bool Keep(const bj::object& c, bool skipInvisible, int level, bool special) {
  if (!skipInvisible) return true;
  // Hidden variables are never shown and sit at level 100: they carry what the client sets, so
  // the filter that decides what a user sees does not apply to them.
  int64_t type = json::GetInt(c, kType);
  // Relies on the variable type codes being one unbroken range from ctIntegerVariable to
  // ctFloatVariable.
  if (type >= ctIntegerVariable && type <= ctFloatVariable) return true;
  // A control without the member counts as visible.
  bool visible = json::GetBool(c, kVisible, true);
  if (special) visible = visible && json::GetBool(c, kSpecialVisible, true);
  return visible && json::GetInt(c, kLevel) <= level;
}

// Drops the controls that the filter leaves out, groups' sub-controls included.
void Filter(bj::array& controls, bool skipInvisible, int level, bool special) {
  bj::array kept;
  for (auto& v : controls) {
    // Entries that are not objects are dropped. A group that is left out takes its sub-controls
    // with it, hidden variables included, since they are not looked at separately.
    if (!v.is_object() || !Keep(v.get_object(), skipInvisible, level, special)) continue;
    if (bj::value* subs = FindKey(v.get_object(), kSubControls); subs && subs->is_array())
      Filter(subs->get_array(), skipInvisible, level, special);
    // Survivors keep their order. A group whose sub-controls were all dropped stays, with an empty
    // array.
    kept.push_back(std::move(v));
  }
  controls = std::move(kept);
}

// The wrappers refer to the objects inside the array, so the array must not grow or be replaced
// while they are in use. Entries that are not objects get no wrapper, so a wrapper's index can
// differ from its position in the array.
void Wrap(bj::array& controls, std::vector<std::unique_ptr<TJsonControl>>& out) {
  out.clear();
  for (auto& v : controls) {
    if (v.is_object()) out.push_back(std::make_unique<TJsonControl>(v.get_object()));
  }
}

}  // namespace

void TJsonHelper::parse(const std::string& jsonstring, bool SkipFalseVisible, int wantedControlLevel) {
  // Empty text filters the form already held. Filtering removes controls from the document itself,
  // so a later call with looser settings brings them back only if the full text is passed again.
  if (!jsonstring.empty()) {
    boost::system::error_code ec;
    // Parsed into a local value first: when the text is bad, the throw leaves the old form and its
    // wrappers as they were.
    bj::value v = bj::parse(jsonstring, ec);
    if (ec || !v.is_object()) throw std::invalid_argument("parameter form is not a JSON object");
    d_->doc = std::move(v);
  }
  // Positions of open groups mean nothing in a new or filtered document. Controls added after this
  // go to the top level of the last category.
  d_->openGroups.clear();
  for (auto& c : d_->Cats()) {
    if (!c.is_object()) continue;
    if (bj::value* controls = FindKey(c.get_object(), kControls); controls && controls->is_array())
      Filter(controls->get_array(), SkipFalseVisible, wantedControlLevel, IncludeSpecialVisible);
  }
  // Must follow the filtering, which moves the objects that the old wrappers refer to.
  Rebuild();
}

void TJsonHelper::Rebuild() {
  // A lambda cannot name itself, so it is passed to itself as the first argument in order to
  // descend into nested groups.
  auto wrapSubs = [](auto& self, std::vector<std::unique_ptr<TJsonControl>>& list) -> void {
    for (auto& ctl : list) {
      bj::value* subs = FindKey(ctl->Node(), kSubControls);
      if (!subs || !subs->is_array()) continue;
      Wrap(subs->get_array(), ctl->subs_);
      self(self, ctl->subs_);
    }
  };
  // Destroys the old wrappers, and with them any control or category pointer that a caller still
  // holds.
  d_->cats.clear();
  for (auto& c : d_->Cats()) {
    if (!c.is_object()) continue;
    auto cat = std::make_unique<TControlsCat>(c.get_object());
    if (bj::value* controls = FindKey(c.get_object(), kControls); controls && controls->is_array()) {
      Wrap(controls->get_array(), cat->controls_);
      wrapSubs(wrapSubs, cat->controls_);
    }
    d_->cats.push_back(std::move(cat));
  }
  d_->built = true;
}

// Builders just clear the flag, so adding many controls costs a single rebuild at the next lookup.
// Code that reads cats has to call this first.
void TJsonHelper::EnsureBuilt() {
  if (!d_->built) Rebuild();
}

// Searches depth first: a group is tested before its sub-controls, and those before the next
// control. With duplicate names, one inside a group of the first category wins over one in the
// second. The helper owns the result; nullptr means not found.
TJsonControl* TJsonHelper::GetControl(const std::string& Controlname) {
  EnsureBuilt();
  std::string upper = json::UpperCase(Controlname);
  std::function<TJsonControl*(TJsonControl*)> inGroup = [&](TJsonControl* c) -> TJsonControl* {
    for (int i = 0; i < c->SubControlCount(); ++i) {
      TJsonControl* s = c->GetSub(i);
      if (s->Controlname() == upper) return s;
      if (TJsonControl* deep = inGroup(s)) return deep;
    }
    return nullptr;
  };
  for (const auto& cat : d_->cats) {
    for (int i = 0; i < cat->GetControlCount(); ++i) {
      TJsonControl* c = cat->GetControl(i);
      if (c->Controlname() == upper) return c;
      if (TJsonControl* s = inGroup(c)) return s;
    }
  }
  return nullptr;
}

Variant TJsonHelper::GetControlValue(const std::string& Controlname, const Variant& defval) {
  TJsonControl* c = GetControl(Controlname);
  // The default stands in for a missing control, not for a control whose value is empty.
  return c ? c->Getvalue() : defval;
}

void TJsonHelper::SetControlValue(const std::string& Controlname, const Variant& value) {
  // An unknown name is silently ignored.
  if (TJsonControl* c = GetControl(Controlname)) c->Setvalue(value);
}

std::string TJsonHelper::GetControlAsJsonString(const std::string& Controlname, bool aGetAllConotrlProperties) {
  TJsonControl* c = GetControl(Controlname);
  return c ? c->AsJsonString(aGetAllConotrlProperties) : "";
}

TControlsCat* TJsonHelper::CategorieByName(const std::string& name) {
  EnsureBuilt();
  for (const auto& cat : d_->cats) {
    if (json::SameText(cat->catname(), name)) return cat.get();
  }
  return nullptr;
}

TControlsCat* TJsonHelper::GetCat(int index) {
  EnsureBuilt();
  // The index counts the categories that are JSON objects, as Rebuild skips other entries.
  return index >= 0 && index < static_cast<int>(d_->cats.size()) ? d_->cats[index].get() : nullptr;
}

int TJsonHelper::GetCatCount() {
  EnsureBuilt();
  return static_cast<int>(d_->cats.size());
}

// Appends without clearing the list. A group with a table name is listed too, ahead of its
// sub-controls.
void TJsonHelper::GetCustomFieldControls(std::vector<TJsonControl*>& list, TControlsCat* cat) {
  EnsureBuilt();
  std::function<void(TJsonControl*)> visit = [&](TJsonControl* c) {
    if (!c->ControlTableName().empty()) list.push_back(c);
    for (int i = 0; i < c->SubControlCount(); ++i) visit(c->GetSub(i));
  };
  for (const auto& each : d_->cats) {
    // Categories are compared by address, so cat must come from the current wrappers; a pointer
    // fetched before a rebuild no longer identifies its category.
    if (cat && each.get() != cat) continue;
    for (int i = 0; i < each->GetControlCount(); ++i) visit(each->GetControl(i));
  }
}

}  // namespace quenda
