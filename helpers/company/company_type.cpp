#include <array>

#include "helpers/company/company.h"

namespace quenda {
namespace {

// One fourteen-flag text per kind of company: 0 industry, 1 commerce, 2 restaurant,
// 3 services, 4 logistics, 5 pharmacy, 6 general (the default of new master rows).
const std::array<std::string, 7> kTypeTexts = {
    "11001010011111", "10101010011111", "10011010011111", "10001110011111",
    "10001011011111", "10001010111111", "10001010011111",
};

}  // namespace

int DC_company::CompanyTypeToIndex() const {
  for (size_t i = 0; i < kTypeTexts.size(); ++i)
    if (comp_type == kTypeTexts[i]) return static_cast<int>(i);
  return 0;
}

const std::string& DC_company::CompanyTypeText(int index) { return kTypeTexts.at(static_cast<size_t>(index)); }

}  // namespace quenda
