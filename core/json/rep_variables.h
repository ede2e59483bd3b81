// TMarluxRepVariables: the tree of named report variables handed to the report library with a
// print job. Groups (parent variables) hold variables and further groups; AddVar adds under the
// given parent or, without one, under the current parent, which AddParentVar moves down into a
// new group and UpParent moves back up. AsJson writes the tree, AddFromJson reads it back.
#pragma once

#include <boost/json/fwd.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/variant.h"
#include "core/types/alignment.h"

namespace quenda {

enum TDefShow { dsNone, dsReportTitle, dsReportFooter, dsAutoReportTitle, dsAutoReportFooter };

struct TMarluxRepVariable {
  std::string Name;
  std::string Caption;
  Variant Val;
  TDefShow DefShow = dsNone;
  int DefGroup = 0;
  TAlignment DefAlignment = taRightJustify;
  bool DefIsBold = false;
  int DefAddSize = 0;
  int DefColor = 0;
  std::vector<std::unique_ptr<TMarluxRepVariable>> Vars;  // a group's members
  TMarluxRepVariable* Parent = nullptr;
};

class TMarluxRepVariables {
 public:
  TMarluxRepVariables();
  ~TMarluxRepVariables();

  TMarluxRepVariable* AddParentVar(const std::string& Name, const std::string& Caption,
                                   TMarluxRepVariable* Parent = nullptr);
  TMarluxRepVariable* AddVar(const std::string& Name, const std::string& Caption, const Variant& Val,
                             TDefShow DefShow = dsNone, int DefGroup = 0, TAlignment DefAlignment = taRightJustify,
                             bool DefIsBold = false, int DefAddSize = 0, int DefColor = 0,
                             TMarluxRepVariable* Parent = nullptr);
  void UpParent();
  TMarluxRepVariable* CurrentParent() const { return current_; }
  const TMarluxRepVariable& Root() const { return root_; }
  // The variable of that name anywhere in the tree (letter case ignored), or nullptr.
  TMarluxRepVariable* Find(const std::string& Name) const;

  // The top-level variables and groups as a JSON array of objects with "Name", "Caption",
  // "Val", "DefShow", "DefGroup", "DefAlignment", "DefIsBold", "DefAddSize", "DefColor" and,
  // for groups, "Vars".
  std::string AsJson() const;
  void AddFromJson(const boost::json::array& vars, TMarluxRepVariable* Parent = nullptr);
  void AddFromJson(const std::string& text, TMarluxRepVariable* Parent = nullptr);

 private:
  TMarluxRepVariable root_;
  TMarluxRepVariable* current_;
};

}  // namespace quenda
