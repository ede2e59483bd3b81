/*
 * Builds the tree of report variables and moves it to and from JSON through TQuendaRtti. Each node
 * is owned by its parent's Vars, while Parent and current_ are plain pointers into the tree; nodes
 * are allocated singly, so these pointers stay valid when a Vars vector grows. The root is only a
 * holder: AsJson writes its members and Find starts with its children.
 */
#include "core/json/rep_variables.h"

#include <stdexcept>

#include "core/json/quenda_rtti.h"

namespace quenda {

// Described enums travel by name, such as "dsReportTitle", and ReadEnum accepts names only for
// described ones. A struct member reaches the JSON only if it is listed here; Parent is left out
// because it follows from the nesting.
BOOST_DESCRIBE_ENUM(TDefShow, dsNone, dsReportTitle, dsReportFooter, dsAutoReportTitle, dsAutoReportFooter)
BOOST_DESCRIBE_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
BOOST_DESCRIBE_STRUCT(TMarluxRepVariable, (),
                      (Name, Caption, Val, DefShow, DefGroup, DefAlignment, DefIsBold, DefAddSize, DefColor, Vars))

namespace bj = boost::json;

namespace {

// Restores Parent through a whole subtree read from JSON. Without it UpParent could not climb out
// of a group that was read in.
void LinkParents(TMarluxRepVariable& v) {
  for (auto& child : v.Vars) {
    child->Parent = &v;
    LinkParents(*child);
  }
}

// Searches depth first: a child's own members come before its next sibling, so of two equal names
// the first in written order wins.
TMarluxRepVariable* FindIn(const TMarluxRepVariable& v, const std::string& name) {
  for (const auto& child : v.Vars) {
    if (json::SameText(child->Name, name)) return child.get();
    if (TMarluxRepVariable* deep = FindIn(*child, name)) return deep;
  }
  return nullptr;
}

}  // namespace

TMarluxRepVariables::TMarluxRepVariables() : current_(&root_) {}
TMarluxRepVariables::~TMarluxRepVariables() = default;

TMarluxRepVariable* TMarluxRepVariables::AddParentVar(const std::string& Name, const std::string& Caption,
                                                      TMarluxRepVariable* Parent) {
  TMarluxRepVariable* owner = Parent ? Parent : current_;
  auto v = std::make_unique<TMarluxRepVariable>();
  v->Name = Name;
  v->Caption = Caption;
  v->Parent = owner;
  owner->Vars.push_back(std::move(v));
  // The new group becomes current even when Parent was given, so later additions without a parent
  // land in it.
  current_ = owner->Vars.back().get();
  return current_;
}

TMarluxRepVariable* TMarluxRepVariables::AddVar(const std::string& Name, const std::string& Caption,
                                                const Variant& Val, TDefShow DefShow, int DefGroup,
                                                TAlignment DefAlignment, bool DefIsBold, int DefAddSize,
                                                int DefColor, TMarluxRepVariable* Parent) {
  TMarluxRepVariable* owner = Parent ? Parent : current_;
  auto v = std::make_unique<TMarluxRepVariable>();
  *v = TMarluxRepVariable{Name, Caption, Val, DefShow, DefGroup, DefAlignment, DefIsBold, DefAddSize, DefColor, {},
                          owner};
  // current_ stays as it is, so successive calls add siblings.
  owner->Vars.push_back(std::move(v));
  return owner->Vars.back().get();
}

void TMarluxRepVariables::UpParent() {
  // The root has no parent, so a surplus call does nothing and current_ never becomes null.
  if (current_->Parent) current_ = current_->Parent;
}

TMarluxRepVariable* TMarluxRepVariables::Find(const std::string& Name) const { return FindIn(root_, Name); }

std::string TMarluxRepVariables::AsJson() const {
  // "Vars" is written even when empty, so at cannot fail and an empty tree gives "[]".
  return bj::serialize(TQuendaRtti().serialize(root_).at("Vars"));
}

void TMarluxRepVariables::AddFromJson(const bj::array& vars, TMarluxRepVariable* Parent) {
  TMarluxRepVariable* owner = Parent ? Parent : current_;
  TQuendaRtti rtti;
  for (const auto& v : vars) {
    // Elements that are not objects are skipped without an error.
    if (!v.is_object()) continue;
    auto var = std::make_unique<TMarluxRepVariable>();
    rtti.DeSerialize(v.get_object(), *var);
    var->Parent = owner;
    LinkParents(*var);
    owner->Vars.push_back(std::move(var));
  }
}

void TMarluxRepVariables::AddFromJson(const std::string& text, TMarluxRepVariable* Parent) {
  // Malformed text throws here and a value that is not an array throws below, both before the tree
  // is touched.
  bj::value v = bj::parse(text);
  if (!v.is_array()) throw std::invalid_argument("report variables must be a JSON array");
  AddFromJson(v.get_array(), Parent);
}

}  // namespace quenda
