// The journal lines of a voucher. TDc_Acc_moneymoves is one line: an account, a signed value in
// a currency (zero or more is a debit, below zero a credit), an optional cost centre, the
// against-account it was balanced with, references and the parts of its value by date (the
// details). TDc_Acc_moneymovesList is the voucher's owned, ordered list of lines.
//
// What callers may rely on:
// - Lines are made only by the list (Add) and freed by it; each keeps its voucher and session.
// - A line's stored date 0 stands for the voucher's date: mm_date() reports the voucher's.
// - Nothing here touches the database except LoadAddInfo (display data) and the writers of
//   InsertAll / Insert, which spread a line over cost centres, sub-accounts and a VAT row
//   before writing each row through the stored routine acc_insup_acc_moneymoves.
// - Compress and CorrectAgainstAcc work on the lines in memory only.
#pragma once

#include <boost/json/fwd.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
class TDC_Bond;
class TCustomFieldsVal;
class TDataSet;
class SqlLines;

// One detail of a line in memory (acc_mmdet).
struct TDc_Acc_mmdet {
  double mmdet_val = 0;
  TDateTime mmdet_date;
};

// One prepared row of a line on its way to the database.
struct CC_Acc {
  int Acc_Id = 0;
  std::string Acc_Name;
  int CC_Id = 0;
  double Val = 0;
  double mm_vatper = 0;
  double mm_vatval = 0;
  double Persent = 0;
  std::string Notes;
  int Db_Id = 0;
  int Cur_id = 0;
  double Cur_Equal = 0;
  int Client_accid = 0;
  TDateTime mm_date;
  std::string mm_R_Id;
  int mm_RAcc_Id = 0;
  int mm_delid = 0;
  bool mm_racc_autoset = false;
};
using CC_AccMM = std::vector<CC_Acc>;

class TDc_Acc_moneymoves {
 public:
  TDc_Acc_moneymoves(Tu_session& session, TDC_Bond& bond);
  ~TDc_Acc_moneymoves();
  TDc_Acc_moneymoves(const TDc_Acc_moneymoves&) = delete;
  TDc_Acc_moneymoves& operator=(const TDc_Acc_moneymoves&) = delete;

  void SetMMval(int MM_Acc_Id, double MM_Val, int MM_CC, const std::string& MM_Note, int MM_BD_ID, int Cur_Id,
                double Cur_Equal, int Client_accid, const std::string& IS_Basic, double m_amount, TDateTime mm_date,
                const std::string& mm_Rid, int mm_RAcc_id, int mm_pr_level, int mm_mm_delid, bool mm_racc_autoset,
                double mm_vatper, double mm_vatval);
  void AddMmDet(double Val, TDateTime MDate);
  double GetMMDetTotal() const;
  const std::vector<TDc_Acc_mmdet>& Details() const { return Fmm_Det; }
  void SetAddinfo(const std::string& ARAccName, const std::string& AAcc_Code, const std::string& AAcc_direct,
                  const std::string& AAccName, const std::string& ACtype, const std::string& AClient_Name,
                  const std::string& ACur_Code, const std::string& ACC_Name, int AClient_Id);
  // Reads the line's display data; an account or currency that does not exist leaves them.
  void LoadAddInfo();
  // The display data from a row that has the columns AddDisplayColumns adds (the account name
  // under `account_name`).
  void SetAddinfoFrom(const TDataSet& row, const char* account_name);
  // The select items of a line's display data after the account name (tables acc_account,
  // currency, client_accs, client, acc_account1 and acc_costcenter).
  static void AddDisplayColumns(Tu_session& session, SqlLines& sql);
  // Writes the line's rows for voucher Bn_Id (nothing for a value of exactly 0).
  bool Insert(Tu_session& Session, int Bn_Id, bool ForCurDiff, bool IsPosted);
  // Inserts (MyInsert, or id 0) or updates one detail row; answers its id.
  static int insupd_acc_mmdet(Tu_session& Session, OPerationMode Pmode, int fld_mmdet_id, int fld_mmdet_mm_id,
                              double fld_mmdet_mm_val, TDateTime fld_mmdet_mm_date);
  // The distribution steps of Insert: each reads the input rows and answers the output rows.
  static CC_AccMM SplitByCostCenters(Tu_session& session, const CC_AccMM& input);
  static CC_AccMM SplitBySonAccounts(Tu_session& session, const CC_AccMM& input);
  static CC_AccMM SplitVat(Tu_session& session, const CC_AccMM& input, int vat_account);
  // Announces the share reads of an account that a journal line of the open transaction is
  // expected to book, so that they ride with an earlier round trip (Tconnection::AnnounceKept).
  static void AnnounceShares(Tu_session& session, int acc_id);
  // The fields that the generic serialisation writes.
  boost::json::object ToJson() const;

  // ---- values --------------------------------------------------------------------------------
  int MM_Id() const { return FMM_Id; }
  int MM_Acc_Id() const { return FMM_Acc_Id; }
  void SetMM_Acc_Id(int v) { FMM_Acc_Id = v; }
  double MM_Val() const { return FMM_Val; }
  void SetMM_Val(double v) { FMM_Val = v; }
  int MM_CC() const { return FMM_CC; }
  void SetMM_CC(int v) { FMM_CC = v; }
  const std::string& MM_Note() const { return FMM_Note; }
  void SetMM_Note(const std::string& v) { FMM_Note = v; }
  int MM_BD_ID() const { return FMM_BD_ID; }
  void SetMM_BD_ID(int v) { FMM_BD_ID = v; }
  int Cur_Id() const { return FCur_Id; }
  void SetCur_Id(int v) { FCur_Id = v; }
  double Cur_Equal() const { return FCur_Equal; }
  void SetCur_Equal(double v) { FCur_Equal = v; }
  int Client_accid() const { return FClient_accid; }
  void SetClient_accid(int v) { FClient_accid = v; }
  const std::string& IS_Basic() const { return FIS_Basic; }
  void SetIS_Basic(const std::string& v) { FIS_Basic = v; }
  double m_amount() const { return Fm_amount; }
  // The stored date (0 for the voucher's date) and the date the line stands for.
  TDateTime StoredDate() const { return Fmm_date; }
  TDateTime mm_date() const;
  void Setmm_date(TDateTime v) {
    if (!(v == Fmm_date)) Fmm_date = v;
  }
  const std::string& mm_Rid() const { return Fmm_Rid; }
  int mm_RAcc_id() const { return Fmm_RAcc_id; }
  void Setmm_RAcc_id(int v) { Fmm_RAcc_id = v; }
  int mm_pr_level() const { return Fmm_pr_level; }
  int mm_mm_delid() const { return Fmm_mm_delid; }
  void Setmm_mm_delid(int v) { Fmm_mm_delid = v; }
  bool mm_racc_autoset() const { return Fmm_racc_autoset; }
  double mm_vatper() const { return Fmm_vatper; }
  double mm_vatval() const { return Fmm_vatval; }

  // ---- display data ------------------------------------------------------------------------
  const std::string& RAccName() const { return FRAccName; }
  const std::string& Acc_Code() const { return FAcc_Code; }
  const std::string& Acc_direct() const { return FAcc_direct; }
  const std::string& AccName() const { return FAccName; }
  const std::string& Ctype() const { return FCtype; }
  const std::string& Client_Name() const { return FClient_Name; }
  const std::string& Cur_Code() const { return FCur_Code; }
  const std::string& CC_Name() const { return FCC_Name; }
  int Client_ID() const { return FClient_ID; }

  TDC_Bond& Bond() const { return *FBond; }
  // The line's custom-field values (definitions: the voucher's BnDetailsCustomField).
  std::unique_ptr<TCustomFieldsVal> BnDetailsFieldsVal;

 private:
  CC_Acc Prepared() const;
  void WriteRow(Tu_session& Session, int Bn_Id, const CC_Acc& row, bool ForCurDiff, bool IsPosted);

  int FMM_Id = 0;
  int FMM_Acc_Id = 0;
  double FMM_Val = 0;
  int FMM_CC = 0;
  std::string FMM_Note;
  int FMM_BD_ID = 0;
  int FCur_Id = 0;
  double FCur_Equal = 0;
  int FClient_accid = 0;
  std::string FIS_Basic;
  double Fm_amount = 0;
  TDateTime Fmm_date;
  std::string Fmm_Rid;
  int Fmm_RAcc_id = 0;
  int Fmm_pr_level = 0;
  int Fmm_mm_delid = 0;
  bool Fmm_racc_autoset = true;
  double Fmm_vatper = 0;
  double Fmm_vatval = 0;
  std::string FRAccName, FAcc_Code, FAcc_direct, FAccName, FCtype, FClient_Name, FCur_Code, FCC_Name;
  int FClient_ID = 0;
  std::vector<TDc_Acc_mmdet> Fmm_Det;
  Tu_session* FSession;
  TDC_Bond* FBond;
};

class TDc_Acc_moneymovesList {
 public:
  TDc_Acc_moneymovesList(Tu_session& Session, TDC_Bond& ABond);
  ~TDc_Acc_moneymovesList();
  TDc_Acc_moneymovesList(const TDc_Acc_moneymovesList&) = delete;
  TDc_Acc_moneymovesList& operator=(const TDc_Acc_moneymovesList&) = delete;

  TDc_Acc_moneymoves* Add(int MM_Acc_Id, double MM_Val, int MM_CC, const std::string& MM_Note, int MM_BD_ID,
                          int Cur_Id, double Cur_Equal, int Client_accid, const std::string& IS_Basic,
                          double m_amount, TDateTime mm_date, const std::string& mm_Rid, int mm_RAcc_id,
                          int mm_pr_level, int mm_mm_delid, bool mm_racc_autoset, double mm_vatper,
                          double mm_vatval);
  // A copy of another line's values (not its id, display data, details or custom fields).
  TDc_Acc_moneymoves* Add(const TDc_Acc_moneymoves& FrmItem);
  void Delete(int index);
  void Delete(const TDc_Acc_moneymoves* val);  // nothing when it is not in the list
  void Clear();
  int Count() const { return static_cast<int>(FList.size()); }
  TDc_Acc_moneymoves* GetItem(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }

  // The accounts of all lines in order joined by "," (repeats and zeros included).
  std::string GetAccList() const;
  // The account of the first basic line ('Y'); 0 when none.
  int GetBAsicAcc() const;
  bool CheckIfTherNonZeroValues() const;
  // Against-account 0 on every line that has an account.
  void ClearRAcc();
  void LoadAddInfo();
  void InsertAll(Tu_session& Session, int Bn_Id, bool ForCurDiff, bool IsPosted);
  // Merges lines that describe the same movement (note compared when asked).
  void Compress(bool CompareNote);
  // Fills each line's against-account from the lines it balances.
  void CorrectAgainstAcc(Tu_session& Session);
  boost::json::array ToJson() const;

 private:
  std::vector<std::unique_ptr<TDc_Acc_moneymoves>> FList;
  Tu_session* FSession;
  TDC_Bond* FBond;
};

}  // namespace quenda
