// TDC_PaperNoteType: one kind of cheque or promissory note (a row of `paper_notetype`): whether
// notes of the type are received, paid or both, the note accounts for each direction, whether
// saving a note books its own voucher and of which voucher type, default currency and bank,
// the operations allowed on its notes and the custom fields they carry. TBC_PaperNoteType adds
// a load that fails with a business error.
//
// What callers may rely on: a type is new while pnt_id is 0; CheckData raises
// EAccountException 3001..3006 (and the closed-file 1402) before anything is written;
// LoadPaperType raises 3000 for an id without a row, 0 included.
#pragma once

#include <string>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

class TDC_PaperNoteType {
 public:
  explicit TDC_PaperNoteType(Tu_session& usersession);
  virtual ~TDC_PaperNoteType() = default;

  void clear();
  bool LoadPaperTypeData(int id);
  bool CheckData();
  bool SaveData(bool CheckDataVaildation);
  OPerationMode IsInsertMode() const { return pnt_id == 0 ? MyInsert : Myedit; }
  bool IsRecivePaper() const { return pnt_type == 0 || pnt_type == 2; }
  bool IsPayPaper() const { return pnt_type == 1 || pnt_type == 2; }
  const std::string& uuid() const { return paper_notetype_uuid; }

  int pnt_id = 0;
  std::string pnt_name;
  std::string pnt_ename;
  std::string Display_Name;
  int pnt_recacc = 0;
  int pnt_payacc = 0;
  std::string pnt_menu;
  std::string pnt_emenu;
  bool pnt_genbn = true;
  int pnt_type = 2;
  int pnt_comacc = 0;
  int pnt_acomacc = 0;
  int pnt_defcurid = 0;
  int pnt_bntypeid = 0;
  int pnt_defbankid = 0;
  bool pnt_autocollect = true;
  int pnt_DefPerlevel = 0;
  std::string pnt_Optypes = "-";
  std::string Pnt_specialBanklist;
  std::string Pnt_specialSourceBanklist;
  std::string Pnt_customfields;

 protected:
  Tu_session& FUsersession;

 private:
  std::string paper_notetype_uuid;
};

class TBC_PaperNoteType : public TDC_PaperNoteType {
 public:
  using TDC_PaperNoteType::TDC_PaperNoteType;
  // Loads the type; EAccountException 3000 when there is no such type.
  void LoadPaperType(int id);
};

}  // namespace quenda
