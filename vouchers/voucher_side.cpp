/*
 * Builds, saves and deletes vouchers for the stock library's writers, which reach this code
 * through one shared object that RegisterVoucherSide installs behind two interfaces. For a paper
 * note, SaveVoucher picks the caller's voucher or makes its own, fills the header, adds the
 * journal lines and, unless told to wait, hands it to SavePaperNoteBond. A payment condition takes
 * a shorter path, with a header and two opposite lines saved directly. Deletions are passed on to
 * the voucher and paper-note classes.
 */
#include "vouchers/voucher_side.h"

#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/writers/paper_note_writer.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"
#include "vouchers/paper_note.h"
#include "vouchers/paper_note_vouchers_p.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

constexpr int kBillNotes = 2;
using vouchers_detail::kNoteWord;

class TVoucherLayer : public TPaperNoteVouchers, public TVoucherSide {
 public:
  std::optional<int64_t> SaveVoucher(Tu_session& session, OPerationMode mode, int64_t note_id, const TPaperNote& note,
                                     const TPaperNoteWrite& how) override {
    static const TPaperNoteBondArgs kDefaults;
    // The cast gives null both when no arguments came and when they are of another type; the
    // shared defaults then apply.
    const auto* given = dynamic_cast<const TPaperNoteBondArgs*>(how.VoucherArgs);
    const TPaperNoteBondArgs& args = given != nullptr ? *given : kDefaults;
    const int id = static_cast<int>(note_id);
    TDC_Bond* bond = args.Voucher;
    std::unique_ptr<TBC_Bond> own;
    bool build = args.BuildHeader, save = args.SaveVoucher;
    int number = 0;
    if (bond == nullptr) {
      // The caller's flags count only for a voucher the caller supplied. One made here is
      // destroyed on return, so it has to be built and saved in this call.
      build = save = true;
      own = std::make_unique<TBC_Bond>(session, true);
      own->SetLoadVatAccs(false);
      own->LoadVatPerOnSave = true;
      bond = own.get();
      // A new untyped voucher takes the note's id as its number, so note 57 gives 57, while a
      // typed one draws the next number of its type. An edit leaves the number at 0.
      if (mode != Myedit)
        number = note.Bond_Type_ID == 0
                     ? id
                     : TDC_Bond::GetNewBondId(session, true, static_cast<int>(note.Bond_Type_ID),
                                              static_cast<int>(note.pn_brid), note.pn_releasedate, 0);
    } else {
      // The voucher keeps the number it already has, even when its header is rebuilt below.
      number = bond->Bn_Origin;
    }
    if (build) {
      // On insert the id is 0 for a voucher made here and the present id for the caller's;
      // otherwise it is the voucher recorded on the note.
      const int bond_id = mode == MyInsert ? (own ? 0 : bond->Bn_Id) : static_cast<int>(note.pb_bnid);
      bond->Set_acc_bonds_Variables(bond_id, kBnTypeGeneral, number, note.pn_releasedate, "", Now(),
                                    static_cast<int>(note.pn_uid), static_cast<int>(note.pn_curid), note.pn_curequal,
                                    kBnOriginPaperNote, id, note.pnt_enternalnum, static_cast<int>(note.Bond_Type_ID),
                                    static_cast<int>(note.pn_prelevel), static_cast<int>(note.pn_brid),
                                    args.BondSeries, "getnewuuid", 0, 0);
    } else if (args.SetOriginId) {
      // When several notes are added to one voucher this way, the last one is left as its origin.
      bond->Bn_OrginId = id;
    }
    AddPaperNoteVoucherLines(*bond, args.Caption, note, id, args.CounterAccs, args.CounterLines);
    // The lines are already on the voucher by now, so a caller can gather several notes and save
    // with the last. An empty result means nothing was saved here.
    if (!save) return std::nullopt;
    // A caller's voucher is saved as an edit even when the note itself is new. The origin id goes
    // before the origin kind; both are int, so swapping them would still compile.
    SavePaperNoteBond(session, own ? mode : Myedit, *bond, args.Fields, args.Values, static_cast<int>(note.pn_orginid),
                      static_cast<int>(note.pn_orgin), args.BondSeries == 0, note.pn_releasedate,
                      static_cast<int>(note.pn_fto_accid), note.pn_value, note.pn_curequal,
                      static_cast<int>(note.pn_curid));
    return bond->Bn_Id;
  }

  void DeleteVoucher(Tu_session& session, int64_t voucher_id) override {
    DeleteBondById(session, static_cast<int>(voucher_id), false, false, true, "getnewuuid", true);
  }

  bool DeleteBond(Tu_session& session, int64_t id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                  const std::string& TransActionLogUuid, bool CheckPaymentdiscount) override {
    return DeleteBondById(session, static_cast<int>(id), JustRelease, ForeceDelete, AddToPtpLog, TransActionLogUuid,
                          CheckPaymentdiscount);
  }

  bool DeletePaperNote(Tu_session& session, int64_t id, bool ForecDelete, bool DeletePaperBond,
                       const std::string& TransActionLogUuid, bool AddToPtpLog, const TPaperRecycle& SendToRecycle,
                       const TPaperNoteDeleteEvents& events) override {
    TBC_PaperNote note(session);
    // The handlers are attached before loading and deleting, so questions and progress from either
    // step can reach the caller.
    note.SetClassExternalEvents(events.ErrorMsg, events.DialogMsg, events.ShowProgress, events.IncProgress,
                                events.CloseProgress);
    note.LoadPaper(static_cast<int>(id));
    return note.DeletePaperNot(SendToRecycle, ForecDelete, AddToPtpLog, TransActionLogUuid, true, DeletePaperBond);
  }

  int64_t SavePaymentConditionVoucher(Tu_session& session, int64_t pc_id, const TPaymentCondition& pc,
                                      bool PrivateVoucher, const std::string& bn_uuid) override {
    TBC_Bond bond(session, true);
    const int level = PrivateVoucher ? kBnUnnumberedLevel : static_cast<int>(pc.pc_per_level);
    // The condition's id serves both as the voucher's number and as its origin id. The header has
    // to be filled first, because the lines below take their currency and rate from it.
    bond.Set_acc_bonds_Variables(static_cast<int>(pc.pc_Bnid), kBnTypeGeneral, static_cast<int>(pc_id), pc.pc_Date,
                                 pc.pc_note, Now(), static_cast<int>(pc.pc_uid), static_cast<int>(pc.pc_Cur_id),
                                 pc.pc_Cur_equal, kBnOriginPaymentCondition, static_cast<int>(pc_id), "", 0, level,
                                 static_cast<int>(pc.pc_brid), 0, bn_uuid, 0, 0);
    const int cash = static_cast<int>(pc.pc_accid), party = static_cast<int>(pc.pc_raccid);
    const int cc = static_cast<int>(pc.pc_ccid);
    TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
    // The cash line carries the cost centre only under the cost4aacc option, while the party line
    // carries it regardless. The tag follows the debit side: for 250 it sits on the cash line, for
    // -250 on the party line. Each line names the other's account as its against-account.
    lines.Add(cash, pc.pc_value, session.Options().cost4aacc ? cc : 0, pc.pc_note,
              pc.pc_value >= 0 ? kMmTagExtraCostVat : 0, bond.Cur_Id, bond.Cur_Equal,
              static_cast<int>(pc.pc_Client_accid), "N", 0, pc.pc_Date, "0", party, level, 0, true, 0, 0);
    lines.Add(party, -pc.pc_value, cc, pc.pc_note, pc.pc_value > 0 ? 0 : kMmTagExtraCostVat, bond.Cur_Id,
              bond.Cur_Equal, 0, "N", 0, pc.pc_Date, "0", cash, level, 0, true, 0, 0);
    bond.SaveData(pc.pc_Bnid != 0 ? Myedit : MyInsert, true, false, true, "getnewuuid", false, PrivateVoucher, false,
                  BEA_Default, true);
    return bond.Bn_Id;
  }
};

// The object is created on first use and lives until the program ends, so the registered pointers
// stay valid. Registering again, as each test suite does, installs the same object.
TVoucherLayer& Layer() {
  static TVoucherLayer layer;
  return layer;
}

}  // namespace

void RegisterVoucherSide() {
  SetPaperNoteVouchers(&Layer());
  SetVoucherSide(&Layer());
}

void AddPaperNoteVoucherLines(TDC_Bond& bond, const std::string& caption, const TPaperNote& note, int note_id,
                              const TPaperAccs* CounterAccs, bool CounterLines) {
  Tu_session& s = bond.Session();
  // A direction of 0 counts as -1. For a note of 100, -1 puts -100 on the party side and +100 on
  // the note's own account; 1 reverses both.
  const double D = note.pn_InOut != 0 ? static_cast<double>(note.pn_InOut) : -1;
  std::string text = caption + " " + vouchers_detail::Term(s, kNoteWord) + ": " + note.pn_number;
  if (!note.pn_note.empty()) text += "/" + note.pn_note;
  const int cur = static_cast<int>(note.pn_curid), level = static_cast<int>(note.pn_prelevel);
  const int delegate = s.Options().UseDelDurPnBuild ? static_cast<int>(note.pn_delid) : 0;
  TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
  auto counter = [&](int acc, int cc, const std::string& line_note, double value, int client_acc) {
    lines.Add(acc, D * value, cc, line_note, note_id, cur, note.pn_curequal, client_acc, "N", 0, note.pn_releasedate,
              note.pnt_enternalnum, 0, level, delegate, true, 0, 0);
  };
  if (CounterLines) {
    if (CounterAccs != nullptr && CounterAccs->Count() > 0) {
      // The amounts should add up to the note's value, for example 60 and 40 for 100, since the
      // note's own line below carries the full value whatever the split. Split lines bring their
      // own text and no client account.
      for (int i = 0; i < CounterAccs->Count(); ++i) {
        const TPaperAcc& a = (*CounterAccs)[i];
        counter(a.Acc_Id, a.CC_Id, a.Acc_Note, a.Acc_Val, 0);
      }
    } else if (note.pn_fto_accid > 0) {
      counter(static_cast<int>(note.pn_fto_accid), static_cast<int>(note.pn_fto_ccid), text, note.pn_value,
              static_cast<int>(note.pn_Client_accid));
    }
  }
  // The sign is opposite to the party side's, which makes the two cancel out. This line takes no
  // delegate, even when the option puts one on the party lines.
  lines.Add(static_cast<int>(note.pn_accid), -D * note.pn_value, static_cast<int>(note.pn_ccid), text,
            kMmTagExtraCostVat, cur, note.pn_curequal, 0, "Y", 0, note.pn_releasedate, note.pnt_enternalnum, 0, level,
            0, true, 0, 0);
}

void SavePaperNoteBond(Tu_session& session, OPerationMode mode, TDC_Bond& bond, const TCustomFields* fields,
                       const TCustomFieldsVal* values, int origin_id, int origin_kind, bool GenerateNewSerial,
                       TDateTime date, int account, double value, double rate, int currency) {
  // The relation is filled in before SaveData so that it is in the voucher's list when the voucher
  // is saved.
  if (origin_kind == kBillNotes && origin_id != 0)
    bond.SpecialBondRelationList->FillBondRealationForBillPayment(origin_id, currency, rate, value, account, date, true);
  // This must follow the last added line, since against-accounts depend on the voucher's whole set
  // of lines.
  bond.Acc_moneymovesList->ClearRAcc();
  // Definitions and values are needed together; if either is missing, the voucher's custom fields
  // are left as they are.
  if (fields != nullptr && values != nullptr)
    bond.BondCustomField->AssignFieldsVal(session, *fields, *values, *bond.BondCustomFieldsVal);
  bond.SaveData(mode, true, true, false, "getnewuuid", GenerateNewSerial, false, false, BEA_Default, true);
}

}  // namespace quenda
