// TTax: one tax definition of the table `taxes` (name, receiving account, percentage and
// rounding rule). TTaxes: the definitions visible to the session's branch, as documents apply
// them: taxes of the branch tree and taxes of no branch (tax_brid 0).
//
// Load replaces the list's content, so loading again never doubles it. tax_round is true
// only for a stored "Y".
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quenda {

class TQuendaRtti;
class Tu_session;

class TTax {
 public:
  void clear() { *this = TTax(); }
  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const;

  int tax_id = 0;
  std::string tax_name;
  int tax_accid = 0;
  double tax_percent = 0;
  bool tax_round = false;
  int tax_roundtype = 0;
  double tax_roundto = 0;

  BOOST_DESCRIBE_CLASS(TTax, (), (tax_id, tax_name, tax_accid, tax_percent, tax_round, tax_roundtype, tax_roundto),
                       (), ())
};

class TTaxes {
 public:
  explicit TTaxes(Tu_session& ASession) : FSession(&ASession) {}

  void Load();

  int Count() const { return static_cast<int>(items_.size()); }
  const TTax& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }
  void Clear() { items_.clear(); }

 private:
  Tu_session* FSession;
  std::vector<std::unique_ptr<TTax>> items_;
};

// Makes every new session's options own a TTaxes (Options().Taxes()) that each login loads,
// and lets the operation catalogue see whether the company defines taxes.
void RegisterTaxesSessionPart();

}  // namespace quenda
