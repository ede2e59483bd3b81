/*
 * Holds the journal lines of one voucher in memory: the list creates and owns the lines, and each
 * line carries its amounts, accounts, dated parts and custom field values. Lines keep plain
 * pointers to the session and the voucher, so both must outlive them. The names shown beside a
 * line's ids are separate data, filled by LoadAddInfo or from a row that already has the display
 * columns, and they do not follow later changes to the ids. InsertAll hands the finished lines to
 * the database in list order.
 */
#include "vouchers/money_moves.h"

#include <boost/json.hpp>
#include <numeric>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "vouchers/bond.h"
#include "vouchers/session_access_p.h"

namespace quenda {

using vouchers_detail::LangField;

// ---- one line --------------------------------------------------------------------------------

TDc_Acc_moneymoves::TDc_Acc_moneymoves(Tu_session& session, TDC_Bond& bond) : FSession(&session), FBond(&bond) {
  // A voucher without custom fields for its lines passes null here; the value holder is still
  // made, and only the defaults are skipped.
  BnDetailsFieldsVal = std::make_unique<TCustomFieldsVal>(bond.BnDetailsCustomField.get());
  if (bond.BnDetailsCustomField) bond.BnDetailsCustomField->SetCustomFieldsDefaluts(session, *BnDetailsFieldsVal, false);
}

TDc_Acc_moneymoves::~TDc_Acc_moneymoves() = default;

// Replaces the line's own values and nothing else: the id, dated parts, custom field values and
// display names stay. After a change of account, currency, client or cost centre, LoadAddInfo has
// to run again for the names to match.
void TDc_Acc_moneymoves::SetMMval(int MM_Acc_Id, double MM_Val, int MM_CC, const std::string& MM_Note, int MM_BD_ID,
                                  int Cur_Id, double Cur_Equal, int Client_accid, const std::string& IS_Basic,
                                  double m_amount, TDateTime mm_date, const std::string& mm_Rid, int mm_RAcc_id,
                                  int mm_pr_level, int mm_mm_delid, bool mm_racc_autoset, double mm_vatper,
                                  double mm_vatval) {
  FMM_Acc_Id = MM_Acc_Id;
  FMM_Val = MM_Val;
  FMM_CC = MM_CC;
  FMM_Note = MM_Note;
  FMM_BD_ID = MM_BD_ID;
  FCur_Id = Cur_Id;
  FCur_Equal = Cur_Equal;
  FClient_accid = Client_accid;
  FIS_Basic = IS_Basic;
  Fm_amount = m_amount;
  Fmm_date = mm_date;
  Fmm_Rid = mm_Rid;
  Fmm_RAcc_id = mm_RAcc_id;
  Fmm_pr_level = mm_pr_level;
  Fmm_mm_delid = mm_mm_delid;
  Fmm_racc_autoset = mm_racc_autoset;
  Fmm_vatper = mm_vatper;
  Fmm_vatval = mm_vatval;
}

void TDc_Acc_moneymoves::AddMmDet(double Val, TDateTime MDate) { Fmm_Det.push_back({Val, MDate}); }

double TDc_Acc_moneymoves::GetMMDetTotal() const {
  // The start value must be 0.0, since its type is the type of the running sum. Parts of 10.5 and
  // 4.25 give 14.75; an integer 0 would cut the sum to 10 and then 14. A line without parts gives
  // 0.
  return std::accumulate(Fmm_Det.begin(), Fmm_Det.end(), 0.0,
                         [](double sum, const TDc_Acc_mmdet& d) { return sum + d.mmdet_val; });
}

// A stored date of 0 means the line follows its voucher, so a later change of Bn_Date moves such
// lines too.
TDateTime TDc_Acc_moneymoves::mm_date() const { return Fmm_date.Value() != 0 ? Fmm_date : FBond->Bn_Date; }

void TDc_Acc_moneymoves::SetAddinfo(const std::string& ARAccName, const std::string& AAcc_Code,
                                    const std::string& AAcc_direct, const std::string& AAccName,
                                    const std::string& ACtype, const std::string& AClient_Name,
                                    const std::string& ACur_Code, const std::string& ACC_Name, int AClient_Id) {
  FRAccName = ARAccName;
  FAcc_Code = AAcc_Code;
  FAcc_direct = AAcc_direct;
  FAccName = AAccName;
  FCtype = ACtype;
  FClient_Name = AClient_Name;
  FCur_Code = ACur_Code;
  FCC_Name = ACC_Name;
  FClient_ID = AClient_Id;
}

// Adds the columns that SetAddinfoFrom reads, so the aliases here and the names there must change
// together. The text starts with a comma: the caller must already have selected a column, and its
// FROM part must supply acc_account, currency, client_accs, client, acc_costcenter and a second
// join of the account table named acc_account1.
void TDc_Acc_moneymoves::AddDisplayColumns(Tu_session& s, SqlLines& sql) {
  sql.Add("  ,acc_account.Acc_Code,");
  sql.Add("  acc_account.Acc_Id,");
  sql.Add("  currency.Cur_Code,");
  sql.Add("  concat(" + LangField(s, "Client_Name", "Client_EName", "", false, false) +
          ",space(1),client_accs.client_acc_type) as Ctype");
  sql.Add(LangField(s, "Client_Name", "Client_EName", "Client_Name", true));
  sql.Add(", acc_account.Acc_direct");
  sql.Add(LangField(s, "acc_account1.Acc_Name", "acc_account1.Acc_ename", "RAccName", true));
  sql.Add(",  acc_account1.Acc_Id As RAccid");
  sql.Add(",  client.client_id");
  sql.Add(", " + LangField(s, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "", false, false) + " AS CC_Name");
}

// The account name's column is a parameter because AddDisplayColumns does not select it; each
// query picks its own alias, as LoadAddInfo does with Acc_Name.
void TDc_Acc_moneymoves::SetAddinfoFrom(const TDataSet& row, const char* account_name) {
  auto text = [&](const char* c) { return row.FieldByName(c).AsString(); };
  SetAddinfo(text("RAccName"), text("Acc_Code"), text("Acc_direct"), text(account_name), text("Ctype"),
             text("Client_Name"), text("Cur_Code"), text("CC_Name"), row.FieldByName("client_id").AsInteger());
}

// Joins on the ids held in memory rather than on a stored line, so it also works for a line that
// was never saved.
void TDc_Acc_moneymoves::LoadAddInfo() {
  Tu_session& s = *FSession;
  auto q = s.Connection().CreateQuery();
  SqlLines& sql = q->SQL();
  sql.Add("SELECT ");
  sql.Add(LangField(s, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  AddDisplayColumns(s, sql);
  sql.Add("FROM");
  sql.Add("  acc_account ");
  // The currency is required: an unknown Cur_Id gives no row at all. The joins below are outer, so
  // a line without a client, second account or cost centre still gets its account's names.
  sql.Add("  INNER JOIN currency ON (currency.Cur_id=" + std::to_string(FCur_Id) + ")");
  sql.Add("  left outer join client_accs on (client_accs.client_accid=" + std::to_string(FClient_accid) + ")");
  sql.Add("  left outer join client on (client.client_id=client_accs.client_id)");
  sql.Add("  left outer join acc_account acc_account1 ON (acc_account1.Acc_Id=" + std::to_string(Fmm_RAcc_id) + ")");
  sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=" + std::to_string(FMM_CC) + ")");
  sql.Add("Where");
  sql.Add(" acc_account.Acc_Id = " + std::to_string(FMM_Acc_Id));
  q->Open();
  // When no row comes back, the earlier display values stay as they were.
  if (!q->IsEmpty()) SetAddinfoFrom(*q, "Acc_Name");
}

boost::json::object TDc_Acc_moneymoves::ToJson() const {
  boost::json::object o;
  o["FMM_Id"] = FMM_Id;
  o["FMM_Acc_Id"] = FMM_Acc_Id;
  o["FMM_Val"] = FMM_Val;
  o["FMM_CC"] = FMM_CC;
  o["FMM_Note"] = FMM_Note;
  o["FClient_accid"] = FClient_accid;
  o["FIS_Basic"] = FIS_Basic;
  // Writes the stored date, not mm_date(), so 0 here marks a line that follows the voucher's date.
  o["Fmm_date"] = Fmm_date.Value();
  o["Fmm_Rid"] = Fmm_Rid;
  o["Fmm_RAcc_id"] = Fmm_RAcc_id;
  o["Fmm_pr_level"] = Fmm_pr_level;
  return o;
}

// ---- the list --------------------------------------------------------------------------------

TDc_Acc_moneymovesList::TDc_Acc_moneymovesList(Tu_session& Session, TDC_Bond& ABond)
    : FSession(&Session), FBond(&ABond) {}

TDc_Acc_moneymovesList::~TDc_Acc_moneymovesList() { Clear(); }

// The list owns the new line and the returned pointer is only borrowed. It stays valid while more
// lines are added, because growth moves the owning pointers and not the lines; Delete of that line
// or Clear ends it.
TDc_Acc_moneymoves* TDc_Acc_moneymovesList::Add(int MM_Acc_Id, double MM_Val, int MM_CC, const std::string& MM_Note,
                                                int MM_BD_ID, int Cur_Id, double Cur_Equal, int Client_accid,
                                                const std::string& IS_Basic, double m_amount, TDateTime mm_date,
                                                const std::string& mm_Rid, int mm_RAcc_id, int mm_pr_level,
                                                int mm_mm_delid, bool mm_racc_autoset, double mm_vatper,
                                                double mm_vatval) {
  auto line = std::make_unique<TDc_Acc_moneymoves>(*FSession, *FBond);
  line->SetMMval(MM_Acc_Id, MM_Val, MM_CC, MM_Note, MM_BD_ID, Cur_Id, Cur_Equal, Client_accid, IS_Basic, m_amount,
                 mm_date, mm_Rid, mm_RAcc_id, mm_pr_level, mm_mm_delid, mm_racc_autoset, mm_vatper, mm_vatval);
  FList.push_back(std::move(line));
  return FList.back().get();
}

// Makes a new line from the values SetMMval takes; the id, dated parts, custom field values and
// display names are not carried over. StoredDate is passed because mm_date() would turn the source
// voucher's date into a fixed one for a line that merely follows it.
TDc_Acc_moneymoves* TDc_Acc_moneymovesList::Add(const TDc_Acc_moneymoves& f) {
  return Add(f.MM_Acc_Id(), f.MM_Val(), f.MM_CC(), f.MM_Note(), f.MM_BD_ID(), f.Cur_Id(), f.Cur_Equal(),
             f.Client_accid(), f.IS_Basic(), f.m_amount(), f.StoredDate(), f.mm_Rid(), f.mm_RAcc_id(),
             f.mm_pr_level(), f.mm_mm_delid(), f.mm_racc_autoset(), f.mm_vatper(), f.mm_vatval());
}

// The index must lie between 0 and the size minus one, as nothing here checks it. Later lines move
// down by one, so a loop that deletes by index should run backwards.
void TDc_Acc_moneymovesList::Delete(int index) { FList.erase(FList.begin() + index); }

// Matches by address, so another line with equal values is not removed, and a pointer that is not
// in the list changes nothing. The line is destroyed, so val must not be used afterwards.
void TDc_Acc_moneymovesList::Delete(const TDc_Acc_moneymoves* val) {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == val) {
      Delete(static_cast<int>(i));
      return;
    }
}

void TDc_Acc_moneymovesList::Clear() { FList.clear(); }

// Keeps list order and duplicates: accounts 12, 7 and 12 give "12,7,12". An empty list gives an
// empty text, which a caller building an SQL "in" list has to handle.
std::string TDc_Acc_moneymovesList::GetAccList() const {
  std::string list;
  for (const auto& line : FList) list += (list.empty() ? "" : ",") + std::to_string(line->MM_Acc_Id());
  return list;
}

// The first line marked "Y" wins; 0 means that no line is marked.
int TDc_Acc_moneymovesList::GetBAsicAcc() const {
  for (const auto& line : FList)
    if (line->IS_Basic() == "Y") return line->MM_Acc_Id();
  return 0;
}

// Tests each line and not the sum, so 100 and -100 still count as values. Rounding first keeps
// tiny remainders of calculation from counting.
bool TDc_Acc_moneymovesList::CheckIfTherNonZeroValues() const {
  const TBc_Functions& fn = vouchers_detail::Fn(*FSession);
  for (const auto& line : FList)
    if (fn.RoundVal(line->MM_Val(), ftNormal) != 0) return true;
  return false;
}

void TDc_Acc_moneymovesList::ClearRAcc() {
  // Lines without an account of their own keep their mm_RAcc_id.
  for (const auto& line : FList)
    if (line->MM_Acc_Id() != 0) line->Setmm_RAcc_id(0);
}

void TDc_Acc_moneymovesList::LoadAddInfo() {
  // Runs one query per line, so a long voucher costs as many round trips as it has lines.
  for (const auto& line : FList) line->LoadAddInfo();
}

void TDc_Acc_moneymovesList::InsertAll(Tu_session& Session, int Bn_Id, bool ForCurDiff, bool IsPosted) {
  // An exception from one line ends the loop with the earlier lines already inserted; this method
  // opens no transaction of its own.
  for (const auto& line : FList) line->Insert(Session, Bn_Id, ForCurDiff, IsPosted);
}

boost::json::array TDc_Acc_moneymovesList::ToJson() const {
  boost::json::array a;
  for (const auto& line : FList) a.push_back(line->ToJson());
  return a;
}

}  // namespace quenda
