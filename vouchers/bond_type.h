// TDC_bond_type: one voucher type (a row of `bond_type`): the named configuration under which
// vouchers of kind 1 are entered, with its default account, numbering format and start, VAT
// account, paper-note type, custom fields, default cost centre, privacy level and posting
// default. Type 0 is the general voucher and has no row.
//
// What callers may rely on:
// - A type is new while bn_typeid() is 0. Clear, Delete and loading a missing row leave a new,
//   cleared type (with a fresh uuid from the server).
// - Y/N columns load as true exactly when they hold "Y"; NULL integers load as 0.
// - LoadBondType with LoadForBond gives the copy a voucher works with: the settings the type
//   cannot use are switched off (paper notes without a direction or note type, VAT without
//   the option EnableVat or a VAT account, several payment accounts outside client payments).
// - CheckData and CheckDelete raise EAccountException (1402, 1600..1606) and change nothing in
//   the database; SaveData empties the process-wide voucher-type cache every time.
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tu_session;

// The window-background system colour, as the colour columns store it.
inline constexpr int32_t kWindowBackgroundColour = static_cast<int32_t>(0xFF000005u);

class TDC_bond_type {
 public:
  // Stores the session and nothing else: every field is zero, empty or false until Clear or
  // LoadBondType runs. A null session makes a detached copy (the cache's): it never reads the
  // database, and Display_Name gives the primary name.
  explicit TDC_bond_type(Tu_session* session);
  virtual ~TDC_bond_type() = default;
  TDC_bond_type(const TDC_bond_type&) = default;
  TDC_bond_type& operator=(const TDC_bond_type&) = default;

  int bn_typeid() const { return Fbn_typeid; }
  // The name in the session's language.
  std::string Display_Name() const;
  Tu_session* Session() const { return Fsession; }
  void Detach() { Fsession = nullptr; }

  void Clear();
  // Makes the loaded type a new one that saves as a copy (id, order and uuid renewed).
  void InitFOrRepeatBondType();
  // The largest stored id plus one (1 for none); only a proposal, the save takes the server's.
  int GetNewTypeId() const;
  bool IsEditMode() const { return Fbn_typeid != 0; }
  bool SaveData(bool CheckDataVaildation);
  // Loads row Id (cleared for 0 or a missing row). Answers false in every case.
  bool LoadBondType(int Id, bool LoadForBond);
  bool CheckDelete();
  bool Delete();
  bool CheckData();
  bool IsReciveBond() const { return Bntype_io == 1; }
  bool IsPayBond() const { return Bntype_io == 2; }
  bool IsPaymentBond() const { return IsReciveBond() || IsPayBond(); }
  // The id format check alone: trims the format and answers whether every letter may follow
  // the one before it.
  static bool IsValidIdFormat(std::string& Format);

  std::string bn_name;
  int bn_defacc = 0;
  bool bn_cost4allacc = false;
  bool bn_makebn4col = false;
  int32_t bn_color1 = 0;
  int32_t bn_color2 = 0;
  std::string bfooter;
  std::string MenuName;
  std::string MenuEName;
  bool WorkAsGeneralBn = false;
  std::string bn_Ename;
  bool WorkAsDailyBn = false;
  int bn_copycount = 0;
  int bondType_order = 0;
  bool WorkAsbillpayment = false;
  int bn_defcurid = 0;
  int bn_DefPerlevel = 0;
  int bn_startbnid = 0;
  std::string bntype_uuid;
  int Bntype_Defcc = 0;
  bool Bntype_addclientdel = false;
  bool Bntype_autopost = false;
  std::string Bntype_customfields;
  int Bntype_io = 0;
  bool Bntype_EnforceRid = false;
  bool Bntype_EnforceCC = false;
  bool Bntype_WorkAsBeginningBn = false;
  std::string Bntype_idformat;
  bool Bntype_MultiPayments = false;
  std::string Bntype_MultiPaymentsAccs;
  bool WorkAsclientpayment = false;
  bool bn_usevat = false;
  bool bn_changevatper = false;
  bool Bntype_SeriPerAcc = false;
  bool Bntype_LoadRaccCur = false;
  bool Bntype_ShowBrBills = false;
  std::string Bntype_RaccList;
  bool Bntype_ShowPN = false;
  int Bntype_Pntid = 0;
  int bn_vat_Acc = 0;

 private:
  std::string SaveStatement() const;
  Tu_session& S() const;

  int Fbn_typeid = 0;
  Tu_session* Fsession;
};

}  // namespace quenda
