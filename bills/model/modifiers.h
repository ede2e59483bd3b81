// Item modifiers of restaurant and point-of-sale items: a template (TDC_ModifierTemplate) holds
// template questions (a qualifier such as "little" or "extra") and groups of modifiers (a change
// to the dish with a price); each modifier lists the template questions that apply to it with
// their own price. The template tree is loaded (prices converted into a bill's currency),
// checked, saved and deleted whole. TDC_BillDetailModifiers keeps the modifiers chosen for one
// bill line, their total price, free-text notes and the comma text the line stores.
//
// What callers may rely on:
// - Lists own their items; marks of deletion take effect when the owner is saved.
// - Checks raise EModifierException (an EAccountException, codes 1700..1703 and 1402) naming
//   the object at fault.
// - The chosen items of a line point into its template: the template outlives the selection.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/fwd.hpp>

#include "core/types/account_exception.h"
#include "core/types/operation_mode.h"

namespace quenda {

class TQuery;
class Tu_session;
class TDC_ModifierTemplate;
class TDC_ModifierGroup;
class TDC_Modifier;

// A refused check of the modifier tree, with the object at fault (null for the template).
class EModifierException : public EAccountException {
 public:
  EModifierException(std::string message, int err_code, const void* sender)
      : EAccountException(std::move(message), err_code), Sender(sender) {}
  const void* Sender;
};

// The owning list of one kind of entity, in order.
template <class T>
class TModifierList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  void clear() { items_.clear(); }
  int IndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }

 protected:
  T& Append(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  std::vector<std::unique_ptr<T>> items_;
};

class TDC_ModifierTemplateQuestion {
 public:
  TDC_ModifierTemplateQuestion(Tu_session& session, TDC_ModifierTemplate* owner);
  void Clear();
  OPerationMode GetMode() const { return Fmodifiertemplatequestion_id != 0 ? Myedit : MyInsert; }
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);
  // Marks it deleted, with every modifier question of the template that uses it.
  bool Delete();
  boost::json::object AsQuendaJson() const;

  int modifiertemplatequestion_id() const { return Fmodifiertemplatequestion_id; }
  const std::string& modifiertemplatequestion_name() const { return Fmodifiertemplatequestion_name; }
  void Setmodifiertemplatequestion_name(const std::string& v);
  int modifiertemplatequestion_index = -1;
  bool Deleted() const { return FMarkASDeleted; }

 private:
  friend class TDC_ModifierTemplateQuestions;
  friend class TDC_ModifierTemplate;
  Tu_session* FSession;
  TDC_ModifierTemplate* FModifierTemplate;
  int Fmodifiertemplatequestion_id = 0;
  std::string Fmodifiertemplatequestion_name;
  bool FMarkASDeleted = false;
};

class TDC_ModifierTemplateQuestions : public TModifierList<TDC_ModifierTemplateQuestion> {
 public:
  TDC_ModifierTemplateQuestions(Tu_session& session, TDC_ModifierTemplate* owner)
      : FSession(&session), FOwner(owner) {}
  TDC_ModifierTemplateQuestion& AddRecord(int id, const std::string& name, int index);
  TDC_ModifierTemplateQuestion* ItemById(int id) const;
  void Loadmodifiertemplatequestions();
  bool CheckData();
  bool SaveData(bool CheckDataVaildation);

 private:
  Tu_session* FSession;
  TDC_ModifierTemplate* FOwner;
};

class TDC_ModifierQuestion {
 public:
  TDC_ModifierQuestion(Tu_session& session, TDC_Modifier* owner);
  void Clear();
  OPerationMode GetMode() const { return FModifierQuestion_id != 0 ? Myedit : MyInsert; }
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);
  bool Delete() {
    FMarkASDeleted = true;
    return true;
  }
  boost::json::object AsQuendaJson() const;

  int ModifierQuestion_id() const { return FModifierQuestion_id; }
  double ModifierQuestion_price = 0;
  bool Deleted() const { return FMarkASDeleted; }
  void SetDeleted(bool v) { FMarkASDeleted = v; }
  TDC_Modifier* Modifier() const { return FModifier; }
  TDC_ModifierTemplateQuestion* ModifierTemplateQuestion = nullptr;  // not owned

 private:
  friend class TDC_ModifierQuestions;
  friend class TDC_ModifierTemplate;
  Tu_session* FSession;
  TDC_Modifier* FModifier;
  int FModifierQuestion_id = 0;
  bool FMarkASDeleted = false;
};

class TDC_ModifierQuestions : public TModifierList<TDC_ModifierQuestion> {
 public:
  TDC_ModifierQuestions(Tu_session& session, TDC_Modifier* owner) : FSession(&session), FOwner(owner) {}
  TDC_ModifierQuestion& AddRecord(int id, TDC_ModifierTemplateQuestion* question, double price);
  TDC_ModifierQuestion* ItemByModifierTemplateQuestion(const TDC_ModifierTemplateQuestion* question) const;
  TDC_ModifierQuestion* ItemById(int id) const;
  void LoadMdifierQuestions();
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);

 private:
  Tu_session* FSession;
  TDC_Modifier* FOwner;
};

class TDC_Modifier {
 public:
  TDC_Modifier(Tu_session& session, TDC_ModifierGroup* owner);
  void Clear();
  OPerationMode GetMode() const { return Fmodifier_id != 0 ? Myedit : MyInsert; }
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);
  bool Delete();  // marks it and its questions deleted
  boost::json::object AsQuendaJson() const;
  // The name, or with a question the name and the question's name (the question first with the
  // option Res_ShowMOdifierAdterQuestion).
  std::string GetModifierCaption(const TDC_ModifierQuestion* question) const;

  int modifier_id() const { return Fmodifier_id; }
  const std::string& modifier_name() const { return Fmodifier_name; }
  void Setmodifier_name(const std::string& v);
  int modifier_index = -1;
  double modifier_price = 0;
  bool Deleted() const { return FMarkASDeleted; }
  TDC_ModifierGroup* ModifierGroup() const { return FModifierGroup; }
  TDC_ModifierQuestions ModifierQuestions;

 private:
  friend class TDC_Modifiers;
  friend class TDC_ModifierTemplate;
  Tu_session* FSession;
  TDC_ModifierGroup* FModifierGroup;
  int Fmodifier_id = 0;
  std::string Fmodifier_name;
  bool FMarkASDeleted = false;
};

class TDC_Modifiers : public TModifierList<TDC_Modifier> {
 public:
  TDC_Modifiers(Tu_session& session, TDC_ModifierGroup* owner) : FSession(&session), FOwner(owner) {}
  TDC_Modifier& AddRecord(int id, const std::string& name, int index, double price);
  // The modifiers with a name that are not marked deleted.
  int VaildsCount() const;
  void LoadModifiers();
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);
  boost::json::array AsQuendaJson() const;

 private:
  Tu_session* FSession;
  TDC_ModifierGroup* FOwner;
};

class TDC_ModifierGroup {
 public:
  TDC_ModifierGroup(Tu_session& session, TDC_ModifierTemplate* owner);
  void Clear();
  OPerationMode GetMode() const { return Fmodifiergroup_id != 0 ? Myedit : MyInsert; }
  // A nameless group without counting modifiers is marked deleted (and passes).
  bool CheckData();
  bool SaveData(bool CheckDataVaildation);
  bool Delete();  // marks it and its modifiers deleted
  boost::json::object AsQuendaJson() const;
  bool HaveModifierTemplateQuestion(const TDC_ModifierTemplateQuestion* question) const;

  int Modifiergroup_id() const { return Fmodifiergroup_id; }
  const std::string& modifiergroup_name() const { return Fmodifiergroup_name; }
  void Setmodifiergroup_name(const std::string& v);
  int modifiergroup_index = -1;
  bool Deleted() const { return FMarkASDeleted; }
  TDC_ModifierTemplate* ModifierTemplate() const { return FModifierTemplate; }
  TDC_Modifiers Modifiers;

 private:
  friend class TDC_ModifierGroups;
  friend class TDC_ModifierTemplate;
  Tu_session* FSession;
  TDC_ModifierTemplate* FModifierTemplate;
  int Fmodifiergroup_id = 0;
  std::string Fmodifiergroup_name;
  bool FMarkASDeleted = false;
};

class TDC_ModifierGroups : public TModifierList<TDC_ModifierGroup> {
 public:
  TDC_ModifierGroups(Tu_session& session, TDC_ModifierTemplate* owner) : FSession(&session), FOwner(owner) {}
  TDC_ModifierGroup& AddRecord(int id, const std::string& name, int index);
  void LoadModifierGroups();
  bool CheckData();
  bool SaveData(bool CheckDataVaildation);

 private:
  Tu_session* FSession;
  TDC_ModifierTemplate* FOwner;
};

class TDC_ModifierTemplate {
 public:
  explicit TDC_ModifierTemplate(Tu_session& session);
  void Clear();
  // The tree with its prices converted into the bill's currency (stored in AMatCurId). An
  // unknown id leaves the template cleared. Always false.
  bool LoadModifierTemplate(int Id, int AMatCurId, int ABillCurId, double ABillCurEqual);
  static void LoadAllModifierTemplate(TQuery& qry);
  int GetLastRecordId() const;
  OPerationMode GetMode() const { return FModifierTemplate_Id != 0 ? Myedit : MyInsert; }
  bool CheckData() const;
  bool SaveData(bool CheckDataVaildation);
  // Removes the whole template and unlinks the items and item classes that use it.
  bool Delete();
  int MaxModifiersCount() const;
  bool FindModifier(int AMOdifierId, int AQuestionId, TDC_Modifier*& AModifier, TDC_ModifierQuestion*& AQuestion) const;
  bool FindStringModifier(const std::string& AStrVal, TDC_Modifier*& AModifier, TDC_ModifierQuestion*& AQuestion) const;

  int ModifierTemplate_Id() const { return FModifierTemplate_Id; }
  const std::string& ModifierTemplate_Name() const { return FModifierTemplate_Name; }
  void SetModifierTemplate_Name(const std::string& v);
  const std::string& Modifiertemplate_uuid() const { return Fmodifiertemplate_uuid; }
  int TemplateCurId() const { return FTemplateCurId; }
  int CurId() const { return FCurId; }
  double CurEqual() const { return FCurEqual; }
  Tu_session& Session() const { return *FSession; }

  TDC_ModifierGroups ModifierGroups;
  TDC_ModifierTemplateQuestions modifiertemplatequestions;

 private:
  // Every id of the tree with where it lives, for a failed save or delete to put back.
  std::vector<std::pair<int*, int>> TreeIds();
  // Once committed, the members whose rows went are emptied, as a fresh load would leave them.
  void ForgetDeleted();

  Tu_session* FSession;
  int FModifierTemplate_Id = 0;
  std::string FModifierTemplate_Name;
  std::string Fmodifiertemplate_uuid;
  int FTemplateCurId = 1, FCurId = 1;
  double FCurEqual = 1;
};

// One chosen modifier of a bill line, with the question chosen with it (or none).
class TDC_BillDetailModifier {
 public:
  TDC_Modifier* Modifier = nullptr;
  TDC_ModifierQuestion* MOdifierQuestion = nullptr;
  std::string GetModifierCaption() const { return Modifier->GetModifierCaption(MOdifierQuestion); }
  double GetPrice() const { return MOdifierQuestion ? MOdifierQuestion->ModifierQuestion_price : Modifier->modifier_price; }
};

class TDC_BillDetailModifiers {
 public:
  TDC_BillDetailModifiers(Tu_session&, const TDC_ModifierTemplate& ModifierTemplate)
      : FModifierTemplate(&ModifierTemplate) {}
  void clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TDC_BillDetailModifier& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

  // The captions of the chosen items and the notes, joined by ",".
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
  const std::string& Notes() const { return FNotes; }
  // Captions in the text are chosen; the other parts become the notes.
  void SetNotes(const std::string& AValue);
  double Price() const { return FPrice; }

  // The pair ends chosen (replacing another question of the modifier in place).
  void SelectModifiers(int AMOdifierId, int AQuestionId);
  // The exact pair chosen: removed; the modifier chosen otherwise: replaced in place; else added.
  void ReverIemSelection(TDC_Modifier* AModifier, TDC_ModifierQuestion* AQuestion);
  bool IsModifierSelected(const TDC_Modifier* AModifier) const { return ModifierIndex(AModifier) >= 0; }
  bool IsModifierQuestionSelected(const TDC_Modifier* AModifier, const TDC_ModifierQuestion* AQuestion) const {
    return GetBillDetailModifierQuestionItem(AModifier, AQuestion) != nullptr;
  }
  TDC_BillDetailModifier* GetBillDetailModifierItem(const TDC_Modifier* AModifier) const;
  TDC_BillDetailModifier* GetBillDetailModifierQuestionItem(const TDC_Modifier* AModifier,
                                                            const TDC_ModifierQuestion* AQuestion) const;
  int ItemIndex(const TDC_BillDetailModifier* item) const;
  int ModifierIndex(const TDC_Modifier* AModifier) const;
  void DeleteItem(TDC_BillDetailModifier* item);
  void DeleteModifier(const TDC_Modifier* AModifier) { DeleteItem(GetBillDetailModifierItem(AModifier)); }
  void DeleteModifierQuestion(const TDC_Modifier* AModifier, const TDC_ModifierQuestion* AQuestion) {
    DeleteItem(GetBillDetailModifierQuestionItem(AModifier, AQuestion));
  }
  bool moveItemUp(const TDC_BillDetailModifier* item);
  bool moveItemDown(const TDC_BillDetailModifier* item);

 private:
  void Insert(int at, TDC_Modifier* AModifier, TDC_ModifierQuestion* AQuestion);

  const TDC_ModifierTemplate* FModifierTemplate;
  std::string FNotes;
  double FPrice = 0;
  std::vector<std::unique_ptr<TDC_BillDetailModifier>> items_;
};

}  // namespace quenda
