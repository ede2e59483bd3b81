// TDc_MutiPaper: the notes of one group, all of one paper-note type: the notes a voucher is
// settled with (origin 4 and the voucher's id) or a stand-alone group (origin 1 and a group
// number). It checks the group as one document, saves its notes together (with one voucher
// for the group when grouped) and keeps the counter-accounts of their voucher.
//
// What callers may rely on: saving an existing group writes every note without operations
// anew (new pn_id) and keeps notes with operations; with grouped vouchers the group's voucher is
// written again from its notes under its id. Refusals raise EAccountException (1403,
// 6001..6009, 3000) before anything is written. An edit of a group saved on its own (not into a
// voucher) writes over the group as it was loaded or last saved by this object: one whose notes
// another workstation added, removed, changed, operated on or deleted since is refused with 1403,
// checked under the notes' row locks. A save is one transaction; one that loses to another
// workstation's locks runs once more (RunDocumentTransaction), unless it wrote into the caller's
// voucher.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/base/host_callbacks.h"
#include "core/types/operation_mode.h"
#include "vouchers/paper_note.h"

namespace quenda {

class Tu_session;
class TCustomFields;
class TDC_Bond;

class TDc_MutiPaper {
 public:
  explicit TDc_MutiPaper(Tu_session& session);
  ~TDc_MutiPaper();
  TDc_MutiPaper(const TDc_MutiPaper&) = delete;
  TDc_MutiPaper& operator=(const TDc_MutiPaper&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TBC_PaperNote* GetItem(int i) const { return FList.at(static_cast<size_t>(i)).get(); }

  void Clear(bool AInitForInsert);
  void InitForInsert();
  void GetNewOrginId();
  TBC_PaperNote* CreatePaperNote();
  void DeleteItem(int AIndex);
  void ClearUNPaidPaper();
  TBC_PaperNote* GetItemById(int Apn_id) const;
  double GetTotal() const;
  bool CheckIfHaveOperation() const;
  int GetNewSerial() const;
  void LoadCustomFieldsType();
  bool LoadMultiPn(int APnOrgin, int APnOrginId);
  bool CheckAdd();
  bool CheckEdit();
  bool Checkdelete();
  bool CheckData(bool IsInsert);
  bool SaveData(OPerationMode mode, bool CheckDataVaildation, TDC_Bond* AAddDetToBnId);
  bool DoSave(OPerationMode mode, TDC_Bond* AAddDetToBnId);
  void SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                              TIncProgress IncProgress, TCloseProgress CloseProgress);
  int PaperTypeId() const;
  void SetPaperTypeId(int Value);

  int pn_orgin = 0;
  int pn_orginid = 0;
  std::unique_ptr<TBC_PaperNoteType> PaperNoteType;
  std::unique_ptr<TPaperAccs> PaperAccs;
  std::unique_ptr<TCustomFields> paperCustomField;

 private:
  bool HasBit(int bit) const;
  void RequireBit(int bit) const;
  void RequireEditable() const;
  bool CheckChange(int bit);
  // The stamp of the group's stored notes: their versions and those of their vouchers. Locking
  // takes the notes' row locks.
  std::vector<std::string> StoredStampSql(bool Locking) const;
  // An edit writes over the group as it was loaded: refuses (1403) one whose stored notes
  // changed since, under their row locks.
  void LockStoredGroup() const;
  // One run of DoSave's transaction.
  void WriteGroup(OPerationMode mode, TDC_Bond* AAddDetToBnId);
  // The next group id; `lock` " for update" makes it a locking read inside a save.
  int NewOrginId(const std::string& lock) const;

  TPaperNoteDeleteEvents FEvents;  // the host's callbacks
  // The stamp as loaded or last saved; empty for a group neither loaded nor saved.
  std::string FStoredStamp;
  Tu_session& Fsession;
  std::vector<std::unique_ptr<TBC_PaperNote>> FList;
};

}  // namespace quenda
