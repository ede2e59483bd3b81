// Named data providers that the report library asks while it prints: each provider has
// elements, each element a name, a caption and the titles of the key values it expects. The
// library calls OnGetElementSQL or OnGetElementData with the provider, element and key values;
// the handlers belong to the report bridge. The provider list owns nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/variant.h"

namespace quenda {

using TOnGetElementData = std::function<void(const std::string& provider, const std::string& element,
                                             const std::vector<std::string>& values, Variant& result)>;

struct TMarluxDataElement {
  std::string Name;
  std::string Title;
  std::vector<std::string> ValuesTitles;
};

class TMarluxDataProvider {
 public:
  TMarluxDataProvider(std::string Name, std::string Title, std::string Description = "");

  void AddElement(const std::string& Name, const std::string& Title, const std::vector<std::string>& ValuesTitles);
  const std::string& Name() const { return name_; }
  const std::string& Title() const { return title_; }
  const std::string& Description() const { return description_; }
  const std::vector<TMarluxDataElement>& Elements() const { return elements_; }
  const TMarluxDataElement* ElementByName(const std::string& Name) const;

  TOnGetElementData OnGetElementData;
  TOnGetElementData OnGetElementSQL;

  // Calls the handler for an element; an empty result when no handler is set.
  Variant GetElementData(const std::string& element, const std::vector<std::string>& values) const;
  Variant GetElementSQL(const std::string& element, const std::vector<std::string>& values) const;

 private:
  std::string name_, title_, description_;
  std::vector<TMarluxDataElement> elements_;
};

class TMarluxDataProviders {
 public:
  void AddDataProvider(TMarluxDataProvider* provider) { providers_.push_back(provider); }
  int Count() const { return static_cast<int>(providers_.size()); }
  TMarluxDataProvider* Get(int index) const { return providers_.at(index); }
  TMarluxDataProvider* ByName(const std::string& name) const;  // letter case ignored

 private:
  std::vector<TMarluxDataProvider*> providers_;
};

}  // namespace quenda
