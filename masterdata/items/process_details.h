// The components of a composite ("process") item: which items, in which unit and quantity,
// make one unit of it (table process_details).
//
// Callers may rely on: AddItem keeps only lines with an item, a unit and a positive quantity;
// Save replaces the stored lines and never stores the composite item as its own component.
#pragma once

#include <boost/describe/class.hpp>

#include <vector>

namespace quenda {

class Tu_session;

class TDc_process_detail {
 public:
  int Material_Id = 0;
  int Material_Unit_ID = 0;
  int prd_type = 0;
  double Material_Ammount = 0;
  BOOST_DESCRIBE_CLASS(TDc_process_detail, (), (Material_Id, Material_Unit_ID, prd_type, Material_Ammount), (), ())
};

class TDc_process_details {
 public:
  explicit TDc_process_details(Tu_session& ASession) : Fsession(&ASession) {}

  void AddItem(int AMaterial_Id, int AMaterial_Unit_ID, int Aprd_type, double AMaterial_Ammount);
  void Assgin(const TDc_process_details& Source);
  void Load(int AProcessId);
  // Deletes the stored lines of the item, then writes every line with a quantity (no commit).
  void Save(int AProcessId);

  int Count() const { return static_cast<int>(items_.size()); }
  const TDc_process_detail& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  TDc_process_detail& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
  void Clear() { items_.clear(); }

 private:
  Tu_session* Fsession;
  std::vector<TDc_process_detail> items_;
};

}  // namespace quenda
