/*
 * Keeps the elements of each provider and passes a request for an element on to the handler set
 * for data or for SQL. Both requests go through Ask, and the element name is handed over without
 * checking that such an element was added.
 */
#include "core/json/data_providers.h"

#include "core/json/json_keys.h"

namespace quenda {

TMarluxDataProvider::TMarluxDataProvider(std::string Name, std::string Title, std::string Description)
    : name_(std::move(Name)), title_(std::move(Title)), description_(std::move(Description)) {}

void TMarluxDataProvider::AddElement(const std::string& Name, const std::string& Title,
                                     const std::vector<std::string>& ValuesTitles) {
  elements_.push_back({Name, Title, ValuesTitles});
}

// The pointer leads into elements_, so a later AddElement may invalidate it.
const TMarluxDataElement* TMarluxDataProvider::ElementByName(const std::string& Name) const {
  for (const auto& e : elements_) {
    if (json::SameText(e.Name, Name)) return &e;
  }
  return nullptr;
}

namespace {

Variant Ask(const TOnGetElementData& handler, const std::string& provider, const std::string& element,
            const std::vector<std::string>& values) {
  // Empty text is the answer when no handler is set or when the handler leaves the result alone.
  Variant result = "";
  if (handler) handler(provider, element, values, result);
  return result;
}

}  // namespace

Variant TMarluxDataProvider::GetElementData(const std::string& element, const std::vector<std::string>& values) const {
  return Ask(OnGetElementData, name_, element, values);
}

Variant TMarluxDataProvider::GetElementSQL(const std::string& element, const std::vector<std::string>& values) const {
  return Ask(OnGetElementSQL, name_, element, values);
}

TMarluxDataProvider* TMarluxDataProviders::ByName(const std::string& name) const {
  // With duplicate names the provider added first wins.
  for (auto* p : providers_) {
    if (json::SameText(p->Name(), name)) return p;
  }
  return nullptr;
}

}  // namespace quenda
