// The voucher business object: the template text (a self-contained JSON of the whole voucher),
// reversing a voucher and deleting one under the document sign-off rule.
#include "vouchers/bc_bond.h"

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "vouchers/bond_hooks.h"
#include "vouchers/journal_tags.h"
#include "vouchers/json_read_p.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

// Carries a voucher through JSON text and builds reversal on that round trip: the stored voucher
// is loaded, written as text, read into a second object, negated line by line and saved as a new
// general voucher. Deletion passes through DelBond, which applies the sign-off rule to general
// vouchers and leaves the rows to DeleteBondRecord. DeleteBondById is the entry for callers that
// hold only an id. The writing and reading sides share their key names, so a key changed in one
// must change in the other.
constexpr int kBondSignType = 1;

using vouchers_detail::JsonBoolAt;
using vouchers_detail::JsonIntAt;
using vouchers_detail::JsonNumberAt;
using vouchers_detail::JsonTextAt;

}  // namespace

std::string TBC_Bond::GetAsString() {
  Tu_session& s = Session();
  boost::json::object o = HeaderJson();
  // The values go into the same top-level object as the header, which is where SetAsString looks
  // for them.
  BondCustomField->FillJsonCustomFieldsFrmArray(s, o, *BondCustomFieldsVal, false);
  boost::json::array lines;
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& m = *Acc_moneymovesList->GetItem(i);
    boost::json::object l;
    l["MM_Acc_Id"] = m.MM_Acc_Id();
    l["MM_Val"] = m.MM_Val();
    l["MM_CC"] = m.MM_CC();
    l["MM_Note"] = m.MM_Note();
    l["MM_BD_ID"] = m.MM_BD_ID();
    l["Cur_Id"] = m.Cur_Id();
    l["Cur_Equal"] = m.Cur_Equal();
    l["Client_accid"] = m.Client_accid();
    l["IS_Basic"] = m.IS_Basic();
    l["m_amount"] = m.m_amount();
    // Dates travel as the number TDateTime holds and are rebuilt from it, so no date format can
    // change them on the way.
    l["mm_date"] = m.StoredDate().Value();
    l["mm_Rid"] = m.mm_Rid();
    l["mm_RAcc_id"] = m.mm_RAcc_id();
    l["mm_pr_level"] = m.mm_pr_level();
    l["mm_mm_delid"] = m.mm_mm_delid();
    l["mm_racc_autoset"] = m.mm_racc_autoset();
    boost::json::array details;
    for (const TDc_Acc_mmdet& d : m.Details())
      details.push_back(boost::json::object{{"mmdet_val", d.mmdet_val}, {"mmdet_date", d.mmdet_date.Value()}});
    l["mm_De"] = std::move(details);
    lines.push_back(std::move(l));
  }
  o["Acc_moneymoves"] = std::move(lines);
  std::string text = boost::json::serialize(o);
  // The text is already complete here, so this reload touches this object's lines and not the
  // returned JSON.
  Acc_moneymovesList->LoadAddInfo();
  return text;
}

void TBC_Bond::SetAsString(const std::string& AValue) {
  Tu_session& s = Session();
  // Parsing comes before Clear: text that is not valid JSON, or whose root is not an object,
  // throws while this voucher is still unchanged.
  const boost::json::object o = boost::json::parse(AValue).as_object();
  Clear();
  Bn_Id = JsonIntAt(o, "Bn_Id");
  Bn_Type = JsonIntAt(o, "Bn_Type");
  Bn_Origin = JsonIntAt(o, "Bn_Origin");
  Bn_Date = TDateTime(JsonNumberAt(o, "Bn_Date"));
  Bn_Note = JsonTextAt(o, "Bn_Note");
  Bn_CTime = TDateTime(JsonNumberAt(o, "Bn_CTime"));
  Bn_UserId = JsonIntAt(o, "Bn_UserId");
  Cur_Id = JsonIntAt(o, "Cur_Id");
  Cur_Equal = JsonNumberAt(o, "Cur_Equal");
  Bn_Orgin2 = JsonIntAt(o, "Bn_Orgin2");
  Bn_OrginId = JsonIntAt(o, "Bn_OrginId");
  bond_r_id = JsonTextAt(o, "bond_r_id");
  // Goes through the setter because it loads the type and the custom fields offered with it. It
  // has to run before the custom-field values are read below, since those are placed by that field
  // list.
  SetBond_Type_ID(JsonIntAt(o, "Bond_Type_ID"));
  per_level = JsonIntAt(o, "per_level");
  bond_brid = JsonIntAt(o, "bond_brid");
  bn_series = JsonIntAt(o, "bn_series");
  bn_uuid = JsonTextAt(o, "bn_uuid");
  bn_extref1 = JsonIntAt(o, "bn_extref1");
  bn_extref2 = JsonIntAt(o, "bn_extref2");
  bn_isposted = JsonBoolAt(o, "bn_isposted");
  BondCustomField->FillCustomFieldsArrayFrmJson(s, o, *BondCustomFieldsVal, false);
  auto lines = o.find("Acc_moneymoves");
  // Text without a line array gives a voucher with a header only; it is not treated as an error.
  if (lines == o.end() || !lines->value().is_array()) return;
  for (const boost::json::value& v : lines->value().get_array()) {
    if (!v.is_object()) continue;
    const boost::json::object& l = v.get_object();
    // The last two arguments are the VAT rate and VAT amount. The text has no keys for them, so
    // rebuilt lines start with both at 0.
    TDc_Acc_moneymoves* line = Acc_moneymovesList->Add(
        JsonIntAt(l, "MM_Acc_Id"), JsonNumberAt(l, "MM_Val"), JsonIntAt(l, "MM_CC"), JsonTextAt(l, "MM_Note"), JsonIntAt(l, "MM_BD_ID"),
        JsonIntAt(l, "Cur_Id"), JsonNumberAt(l, "Cur_Equal"), JsonIntAt(l, "Client_accid"), JsonTextAt(l, "IS_Basic"),
        JsonNumberAt(l, "m_amount"), TDateTime(JsonNumberAt(l, "mm_date")), JsonTextAt(l, "mm_Rid"), JsonIntAt(l, "mm_RAcc_id"),
        JsonIntAt(l, "mm_pr_level"), JsonIntAt(l, "mm_mm_delid"), JsonBoolAt(l, "mm_racc_autoset"), 0, 0);
    auto details = l.find("mm_De");
    if (details == l.end() || !details->value().is_array()) continue;
    for (const boost::json::value& d : details->value().get_array())
      if (d.is_object())
        line->AddMmDet(JsonNumberAt(d.get_object(), "mmdet_val"), TDateTime(JsonNumberAt(d.get_object(), "mmdet_date")));
  }
}

// InitForRepeatBond must come before AdjustCurEqualToDate: it moves the voucher and its lines to
// the current date, and the rates are then looked up by those dates. In the other order the rates
// of the template's old date would stay.
void TBC_Bond::InitTempalteForInsert() {
  Acc_moneymovesList->LoadAddInfo();
  InitForRepeatBond();
  AdjustCurEqualToDate();
}

// Works on two objects, so the source voucher is only read. The result is 0 when the source is
// missing and also when SaveData returns false.
int TBC_Bond::ReverseBond(Tu_session& session, int ABnId, const std::string& ABn_Note) {
  TBC_Bond source(session, true);
  if (!source.LoadBond(ABnId)) return 0;
  TBC_Bond copy(session, true);
  copy.SetAsString(source.GetAsString());
  for (int i = 0; i < copy.Acc_moneymovesList->Count(); ++i) {
    TDc_Acc_moneymoves& line = *copy.Acc_moneymovesList->GetItem(i);
    // Flipping each sign keeps a balanced voucher balanced: lines of 100 and -100 become -100 and
    // 100, and still add up to 0.
    line.SetMM_Val(-line.MM_Val());
  }
  // Drops the source's id, uuid, origin and stored stamp so that the save is an insert. It leaves
  // type and note alone, which is why they are replaced separately below.
  copy.InitForRepeatBond();
  copy.Bn_Type = kBnTypeGeneral;
  copy.SetBond_Type_ID(0);
  copy.Bn_Note = ABn_Note;
  if (!copy.SaveData(MyInsert, true, false, true, "getnewuuid", true, false, false, BEA_Default, true)) return 0;
  return copy.Bn_Id;
}

bool TBC_Bond::DelBond(bool JustRelease, bool ForeceDelete, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  // Clear sets the id to 0, so this also catches an object whose load found no voucher.
  if (Bn_Id == 0) return false;
  // Only general vouchers are held to the sign-off rule; other kinds go straight to the record
  // delete.
  if (Bn_Type != kBnTypeGeneral) return DeleteBondRecord(JustRelease, ForeceDelete, AddToPtpLog, TransActionLogUuid);
  // The pending sign-off rows go in the voucher's own transaction: a delete refused or lost
  // after them keeps them.
  Tconnection& c = Session().Connection();
  bool deleted = false;
  RunDocumentTransaction(c, [&] {
    TTransactionScope tx(c);
    TBondDocumentHooks& hooks = BondDocumentHooks();
    // A forced delete removes the sign-off rows without asking about them. An unforced one only
    // asks, and throws before any voucher row is touched.
    if (ForeceDelete)
      hooks.DeleteDocSignIn(Session(), kBondSignType, Bond_Type_ID(), Bn_Id, 0);
    else if (hooks.checkSignExist(Session(), kBondSignType, Bond_Type_ID(), Bn_Id, false))
      throw EAccountException(vouchers_detail::Term(Session(), 2906), 901);
    deleted = DeleteBondRecord(JustRelease, ForeceDelete, AddToPtpLog, TransActionLogUuid);
    if (deleted) tx.Commit();
  });
  return deleted;
}

bool TBC_Bond::CHeckIfBondAsOrgin(int ABn_Orgin2) {
  return ABn_Orgin2 == kBnOriginGeneral || ABn_Orgin2 == kBnOriginBillVoucher || ABn_Orgin2 == kBnOriginBillPayment ||
         ABn_Orgin2 == 67;
}

// The origin matters only for a voucher without a type: type 0 with origin 61 gives false, while
// type 5 with origin 61 gives true. Origins not listed give true.
bool TBC_Bond::CheckOrginEnabled() const {
  if (Bond_Type_ID() != 0) return true;
  switch (Bn_Orgin2) {
    case 0:
    case 1:
    case kBnOriginCurrencyDiff:
    case 61:
    case 66:
      return false;
    default:
      return true;
  }
}

bool DeleteBondById(Tu_session& session, int id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                    const std::string& TransActionLogUuid, bool CheckPaymentdiscount) {
  if (id == 0) return false;
  TBC_Bond bond(session, true);
  // The result needs no check: for a missing voucher the header load leaves Bn_Id at 0, and
  // DelBond then returns false.
  bond.LoadBondHeader(id);
  bond.CheckPaymentdiscount = CheckPaymentdiscount;
  return bond.DelBond(JustRelease, ForeceDelete, AddToPtpLog, TransActionLogUuid);
}

}  // namespace quenda
