// TDc_CustomForm: one entry of `custom_forms`, either one of the system's own cards and
// documents (ids 0-16, described so that menus, reports and attachments treat them alike) or
// a table the user made ("customtbl_" and a number) with a fixed set of standard columns plus
// the custom fields defined for its form id.
//
// What callers may rely on:
// - Load answers false for an unknown id and leaves the object cleared.
// - CheckData, SaveData and Delete answer true or raise EAccountException (16101-16108, or the
//   session guards' own codes); a failed check leaves the database unchanged.
// - A user table is created and dropped only for a user form whose stored table name is a
//   plain name; other names never reach SQL as identifiers.
// - The field_ operations name the real column that plays each logical role for this form id;
//   an empty answer means the form has no such column.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/types/operation_mode.h"

namespace quenda {

class SqlLines;
class TCustomFields;
class Tu_session;

class TDc_CustomForm {
 public:
  using TDialogMsgPro = std::function<int(const std::string& Msg, int DefaultResult)>;

  TDc_CustomForm(Tu_session& session, bool ALoadCustomFields, int AOrderFields = 0);
  ~TDc_CustomForm();
  TDc_CustomForm(const TDc_CustomForm&) = delete;
  TDc_CustomForm& operator=(const TDc_CustomForm&) = delete;

  void Clear(bool SetDefaults);
  bool Load(int AId, const std::string& ATbAliasName = "");
  bool CheckData(OPerationMode mode);
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid = "");
  bool Delete(bool AddToPtpLog, const std::string& TransActionLogUuid = "");

  std::string Display_Name() const;
  std::string fm_fathername() const;
  int SubFromId() const;
  // A table the user made, rather than one of the system's cards.
  bool CanEdit() const;
  // The branch and privacy conditions of the form's records on Tbname (fm_tbname when empty).
  std::string AddGeneralCondtions(SqlLines* Sql, std::string Tbname = "", bool AddPerLevelCondition = true) const;
  int DialogMsg(const std::string& Msg, int DefaultResult) const;
  void SetClassExternalEvents(TDialogMsgPro DialogMsg) { FDialogMsg = std::move(DialogMsg); }

  // Logical columns of this form id.
  std::string field_id() const;
  std::string field_name() const;
  std::string field_ename() const;
  std::string field_createdatetime() const;
  std::string field_alterdatetime() const;
  std::string field_createuserid() const;
  std::string field_alteruserid() const;
  std::string field_uuid() const;
  std::string field_perlevel() const;
  std::string field_index() const { return "tbl_index"; }
  std::string field_OriginId() const { return fm_fatherid > 0 ? "tbl_originid" : ""; }
  std::string field_FatherId() const;
  std::string field_branch() const;

  static int FormIdByTableName(Tu_session& session, const std::string& ATbName);
  static std::string FormNameById(Tu_session& session, int AId);

  bool HaveTree() const { return FHaveTree; }
  bool HAveBranch() const { return FHAveBranch; }
  int FatherIdFieldINdex() const { return FFatherIdFieldINdex; }
  int BranchIdFieldINdex() const { return FBranchIdFieldINdex; }
  int SearchId() const { return FSearchId; }
  TCustomFields& CustomFields() { return *CustomFields_; }
  const TCustomFields& CustomFields() const { return *CustomFields_; }

  int fm_id = 0, fm_langid = 0;
  std::string fm_name, fm_ename, fm_tbname, fm_uuid;
  bool fm_iscard = true, fm_canshow = true;
  int fm_orderid = 0, fm_fatherid = 0;
  std::string fm_menuname, fm_menuename;

 private:
  void AnalyseFields(const std::string& ATbAliasName);
  void CheckCardGuards() const;
  void AssignNewTableName();
  void WriteRow(OPerationMode mode);
  void CreateUserTable();
  void CheckDeletable() const;
  void Journal(OPerationMode mode, const std::string& TransActionLogUuid) const;
  int64_t StoredInt(const std::string& sql) const;
  std::string FieldColumn(int index) const;

  Tu_session& Fsession;
  TDialogMsgPro FDialogMsg;
  bool FLoadCustomField;
  bool FHaveTree = false, FHAveBranch = false;
  int FFatherIdFieldINdex = -1, FBranchIdFieldINdex = -1, FSearchId = -1;
  std::unique_ptr<TCustomFields> CustomFields_;
};

}  // namespace quenda
