// TInsurance: the insurance company, class, card and share of a bill whose type has insurance.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

namespace quenda {

class Tu_session;
class TDc_bill;

class TInsurance {
 public:
  TInsurance(Tu_session& session, TDc_bill* Bill) : Fsession(&session), FBill(Bill) {}
  virtual ~TInsurance() = default;

  void Clear();
  // A class of 0 clears the object; missing names are looked up. No refresh of the bill.
  void Fill_InsuranceInfoRec(int ic_ID, int inscomp_id, int inscomp_accid, const std::string& inscomp_name,
                             const std::string& ic_Name, const std::string& insCardno, double InsPercent,
                             double inscomp_discount);

  int ic_ID() const { return Fic_ID; }
  int inscomp_id() const { return Finscomp_id; }
  const std::string& inscomp_name() const { return Finscomp_name; }
  const std::string& ic_Name() const { return Fic_Name; }
  int inscomp_accid() const { return Finscomp_accid; }
  const std::string& insCardno() const { return FinsCardno; }
  double Ins_Percent() const { return FIns_Percent; }
  double inscomp_discount() const { return Finscomp_discount; }
  // The class and the share make the bill refresh its lines' insurance.
  void Setic_ID(int v);
  void SetIns_Percent(double v);
  void Setinscomp_id(int v) { Finscomp_id = v; }
  void Setinscomp_name(const std::string& v) { Finscomp_name = v; }
  void Setic_Name(const std::string& v) { Fic_Name = v; }
  void Setinscomp_accid(int v) { Finscomp_accid = v; }
  void SetinsCardno(const std::string& v) { FinsCardno = v; }
  void Setinscomp_discount(double v) { Finscomp_discount = v; }

  boost::json::object ToJson() const;

 private:
  Tu_session* Fsession;
  TDc_bill* FBill;
  int Fic_ID = 0, Finscomp_id = 0;
  std::string Finscomp_name, Fic_Name;
  int Finscomp_accid = 0;
  std::string FinsCardno;
  double FIns_Percent = 0, Finscomp_discount = 0;
};

}  // namespace quenda
