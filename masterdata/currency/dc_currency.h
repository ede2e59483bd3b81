// TDC_currency: one row of `currency` (code, name, rate to the basic currency, the words of
// amounts in Arabic and English, rounding, the range a rate may take, privilege level, uuid).
// The row is written and deleted only through the stored procedures acc_insup_currency and
// acc_delete_currency, which hold the rules and answer with a result code; this class passes
// their answers on unchanged (TBC_currency turns them into errors).
//
// Callers may rely on: a new object's fields are zero until Clear or SetCurInfo; SetCurInfo
// of an id without a row leaves the fields cleared; every text reaches SQL quoted.
// The card classes share member names with the card base; this one stays standalone.
#pragma once

#include <string>

namespace quenda {

class Tconnection;
class TClientDataSet;
class SqlLines;
class Tu_session;

class TDC_currency {
 public:
  // Both are borrowed and must outlive the object; Session may be null where no text is needed.
  TDC_currency(Tconnection& Mconnection, Tu_session* Session);
  virtual ~TDC_currency() = default;

  int Cur_id = 0;  // 0 or less for a new currency
  std::string Cur_Code;
  std::string Cur_Name;
  double Cur_Equal = 0;
  std::string IsBasic;
  std::string Cur_Tafkit_Index;
  std::string FracInPlural, FracInsingle;
  std::string CurrInPlural, CurrInsingle;
  std::string eFracInsingle, eCurrInsingle;
  std::string Cur_Parts;
  std::string cur_origin, cur_eorigin;
  double cur_defroundval = 0;
  double cur_minlimit = 0, cur_maxlimit = 0;  // 0: no limit
  std::string cur_uuid;
  int FracsInUnit = 0;
  int per_level = 0;
  bool cur_IsActive = false;

  void Clear();
  void SetCurInfo(int Id);
  // The answer of acc_insup_currency (inserts when Cur_id <= 0).
  int SaveData();
  // The answer of acc_delete_currency for Cur_id.
  int Delete_currency();
  // Every currency the session's level may see.
  static void get_all_currency(TClientDataSet& dt, Tu_session& Session);

 protected:
  Tconnection& Connection() const { return *FConnection; }
  Tu_session* ParentSession() const { return FParentSession; }

 private:
  // The save script, one argument a line.
  SqlLines SaveScript() const;

  Tconnection* FConnection;
  Tu_session* FParentSession;
};

}  // namespace quenda
