#include "bills/model/modifiers.h"

#include <algorithm>

#include <boost/json.hpp>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/transaction.h"
#include "helpers/functions/sql_pieces.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/writers/pos_writers.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace detail_modifiers {

std::string Trimmed(const std::string& v) { return std::string(TrimView(v)); }

// Every entity check starts with the closed-file check (1402).
void CheckClosedFile(Tu_session& s) {
  if (const TDc_Functions* f = s.Functions()) f->CheckReadOnlymod(true);
}

[[noreturn]] void Refuse(Tu_session& s, int term, int code, const void* sender, int term2 = 0) {
  std::string text = BillTerm(s, term);
  if (term2 != 0) text += " " + BillTerm(s, term2);
  throw EModifierException(text, code, sender);
}

// Two members not marked deleted with the same non-empty name: the later one is at fault.
template <class List, class Name>
void CheckDuplicates(Tu_session& s, const List& list, Name name, int code) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i].Deleted() || name(list[i]).empty()) continue;
    for (int j = i + 1; j < list.Count(); ++j)
      if (!list[j].Deleted() && name(list[j]) == name(list[i])) Refuse(s, 2899, code, &list[j]);
  }
}

void RunDelete(Tu_session& s, const std::string& table, const std::string& column, int id) {
  s.Connection().execute_script("DELETE FROM " + table + " WHERE " + column + " = " + std::to_string(id) + " ;");
}

// The price of a stored row converted from the template's currency into the wanted one.
std::string PriceItem(const TDC_ModifierTemplate& t, const std::string& column) {
  return " ,round(((" + column + "*currency.Cur_Equal) / if(currency.cur_id=" + std::to_string(t.CurId()) +
         ",currency.Cur_Equal," + SqlFloatStr(t.CurEqual()) + ")),4) as curprice ";
}

}  // namespace detail_modifiers

using detail_modifiers::CheckClosedFile;
using detail_modifiers::Refuse;
using detail_modifiers::Trimmed;

// ---- template questions --------------------------------------------------------------------------

TDC_ModifierTemplateQuestion::TDC_ModifierTemplateQuestion(Tu_session& session, TDC_ModifierTemplate* owner)
    : FSession(&session), FModifierTemplate(owner) {
  Clear();
}

void TDC_ModifierTemplateQuestion::Clear() {
  Fmodifiertemplatequestion_id = 0;
  modifiertemplatequestion_index = -1;
  Fmodifiertemplatequestion_name.clear();
  FMarkASDeleted = false;
}

void TDC_ModifierTemplateQuestion::Setmodifiertemplatequestion_name(const std::string& v) {
  Fmodifiertemplatequestion_name = Trimmed(v);
}

bool TDC_ModifierTemplateQuestion::CheckData() const {
  CheckClosedFile(*FSession);
  if (Fmodifiertemplatequestion_name.empty()) Refuse(*FSession, 2880, 1702, this, 3781);
  return true;
}

bool TDC_ModifierTemplateQuestion::Delete() {
  FMarkASDeleted = true;
  TDC_ModifierGroups& groups = FModifierTemplate->ModifierGroups;
  for (int g = 0; g < groups.Count(); ++g)
    for (int m = 0; m < groups[g].Modifiers.Count(); ++m) {
      TDC_ModifierQuestions& qs = groups[g].Modifiers[m].ModifierQuestions;
      for (int q = 0; q < qs.Count(); ++q)
        if (qs[q].ModifierTemplateQuestion == this) qs[q].SetDeleted(true);
    }
  return true;
}

bool TDC_ModifierTemplateQuestion::SaveData(bool CheckDataVaildation) {
  if (CheckDataVaildation) CheckData();
  // A deleted member keeps its id until its template's save is committed (ForgetDeleted).
  if (FMarkASDeleted) {
    if (Fmodifiertemplatequestion_id > 0)
      detail_modifiers::RunDelete(*FSession, "modifiertemplatequestion", "modifiertemplatequestion_id",
                                  Fmodifiertemplatequestion_id);
    return true;
  }
  Fmodifiertemplatequestion_id = static_cast<int>(insup_modifiertemplatequestion(
      FSession->Connection(), GetMode() == Myedit, Fmodifiertemplatequestion_id, FModifierTemplate->ModifierTemplate_Id(),
      Fmodifiertemplatequestion_name, modifiertemplatequestion_index));
  return true;
}

boost::json::object TDC_ModifierTemplateQuestion::AsQuendaJson() const {
  boost::json::object o;
  o["modifiertemplatequestion_id"] = Fmodifiertemplatequestion_id;
  o["modifiertemplatequestion_name"] = Fmodifiertemplatequestion_name;
  o["modifiertemplatequestion_index"] = modifiertemplatequestion_index;
  return o;
}

TDC_ModifierTemplateQuestion& TDC_ModifierTemplateQuestions::AddRecord(int id, const std::string& name, int index) {
  auto q = std::make_unique<TDC_ModifierTemplateQuestion>(*FSession, FOwner);
  q->Fmodifiertemplatequestion_id = id;
  q->Setmodifiertemplatequestion_name(name);
  q->modifiertemplatequestion_index = index;
  return Append(std::move(q));
}

TDC_ModifierTemplateQuestion* TDC_ModifierTemplateQuestions::ItemById(int id) const {
  for (const auto& q : items_)
    if (q->modifiertemplatequestion_id() == id) return q.get();
  return nullptr;
}

void TDC_ModifierTemplateQuestions::Loadmodifiertemplatequestions() {
  clear();
  if (FOwner->ModifierTemplate_Id() == 0) return;
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from modifiertemplatequestion");
  q->SQL().Add("where modifiertemplatequestion_template_id=" + std::to_string(FOwner->ModifierTemplate_Id()));
  q->SQL().Add("order by (modifiertemplatequestion_index=-1),modifiertemplatequestion_index,modifiertemplatequestion_id");
  q->Open();
  for (; !q->Eof(); q->Next())
    AddRecord(q->FieldByName("modifiertemplatequestion_id").AsInteger(),
              q->FieldByName("modifiertemplatequestion_name").AsString(),
              q->FieldByName("modifiertemplatequestion_index").AsInteger());
}

bool TDC_ModifierTemplateQuestions::CheckData() {
  for (auto& q : items_)
    if (q->modifiertemplatequestion_name().empty()) q->Delete();
  detail_modifiers::CheckDuplicates(*FSession, *this,
                                    [](const TDC_ModifierTemplateQuestion& q) { return q.modifiertemplatequestion_name(); },
                                    1702);
  for (auto& q : items_)
    if (!q->Deleted()) q->CheckData();
  return true;
}

bool TDC_ModifierTemplateQuestions::SaveData(bool CheckDataVaildation) {
  for (auto& q : items_) {
    if (q->modifiertemplatequestion_name().empty()) q->Delete();
    q->SaveData(CheckDataVaildation);
  }
  return true;
}

// ---- modifier questions -------------------------------------------------------------------------------

TDC_ModifierQuestion::TDC_ModifierQuestion(Tu_session& session, TDC_Modifier* owner)
    : FSession(&session), FModifier(owner) {
  Clear();
}

void TDC_ModifierQuestion::Clear() {
  FModifierQuestion_id = 0;
  ModifierTemplateQuestion = nullptr;
  ModifierQuestion_price = 0;
  FMarkASDeleted = false;
}

bool TDC_ModifierQuestion::CheckData() const {
  CheckClosedFile(*FSession);
  return true;
}

bool TDC_ModifierQuestion::SaveData(bool CheckDataVaildation) {
  if (CheckDataVaildation) CheckData();
  if (FMarkASDeleted || !ModifierTemplateQuestion) {
    if (FModifierQuestion_id > 0)
      detail_modifiers::RunDelete(*FSession, "modifierquestion", "modifierquestion_id", FModifierQuestion_id);
    return true;
  }
  FModifierQuestion_id = static_cast<int>(
      insup_modifierquestion(FSession->Connection(), GetMode() == Myedit, FModifierQuestion_id, FModifier->modifier_id(),
                             ModifierTemplateQuestion->modifiertemplatequestion_id(), ModifierQuestion_price));
  return FModifierQuestion_id != 0;
}

boost::json::object TDC_ModifierQuestion::AsQuendaJson() const {
  boost::json::object o;
  o["ModifierQuestion_id"] = FModifierQuestion_id;
  o["FModifierQuestion_price"] = ModifierQuestion_price;
  // A question whose template question is gone is shown as hidden until the next save removes it.
  o["modifiertemplatequestion_id"] = ModifierTemplateQuestion ? ModifierTemplateQuestion->modifiertemplatequestion_id() : 0;
  o["show"] = ModifierTemplateQuestion && !ModifierTemplateQuestion->Deleted() ? 1 : 0;
  return o;
}

TDC_ModifierQuestion& TDC_ModifierQuestions::AddRecord(int id, TDC_ModifierTemplateQuestion* question, double price) {
  auto q = std::make_unique<TDC_ModifierQuestion>(*FSession, FOwner);
  q->FModifierQuestion_id = id;
  q->ModifierTemplateQuestion = question;
  q->ModifierQuestion_price = price;
  return Append(std::move(q));
}

TDC_ModifierQuestion* TDC_ModifierQuestions::ItemByModifierTemplateQuestion(
    const TDC_ModifierTemplateQuestion* question) const {
  if (!question) return nullptr;
  for (const auto& q : items_)
    if (q->ModifierTemplateQuestion == question) return q.get();
  return nullptr;
}

TDC_ModifierQuestion* TDC_ModifierQuestions::ItemById(int id) const {
  for (const auto& q : items_)
    if (q->ModifierQuestion_id() == id) return q.get();
  return nullptr;
}

void TDC_ModifierQuestions::LoadMdifierQuestions() {
  clear();
  if (FOwner->modifier_id() == 0) return;
  const TDC_ModifierTemplate& t = *FOwner->ModifierGroup()->ModifierTemplate();
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select modifierquestion.* ");
  q->SQL().Add(detail_modifiers::PriceItem(t, "modifierquestion_price"));
  q->SQL().Add("from modifierquestion");
  q->SQL().Add(" inner join  currency ON (currency.Cur_id=" + std::to_string(t.TemplateCurId()) + ")");
  q->SQL().Add("where modifier_id=" + std::to_string(FOwner->modifier_id()));
  q->SQL().Add("order by modifierquestion_id");
  q->Open();
  for (; !q->Eof(); q->Next())
    AddRecord(q->FieldByName("modifierquestion_id").AsInteger(),
              t.modifiertemplatequestions.ItemById(q->FieldByName("modifiertemplatequestion_id").AsInteger()),
              q->FieldByName("curprice").AsFloat());
}

bool TDC_ModifierQuestions::CheckData() const {
  for (const auto& q : items_)
    if (!q->Deleted()) q->CheckData();
  return true;
}

bool TDC_ModifierQuestions::SaveData(bool CheckDataVaildation) {
  for (auto& q : items_) q->SaveData(CheckDataVaildation);
  return true;
}

// ---- modifiers ---------------------------------------------------------------------------------------------

TDC_Modifier::TDC_Modifier(Tu_session& session, TDC_ModifierGroup* owner)
    : ModifierQuestions(session, this), FSession(&session), FModifierGroup(owner) {
  Clear();
}

void TDC_Modifier::Clear() {
  Fmodifier_id = 0;
  Fmodifier_name.clear();
  modifier_index = -1;
  modifier_price = 0;
  FMarkASDeleted = false;
  ModifierQuestions.clear();
}

void TDC_Modifier::Setmodifier_name(const std::string& v) { Fmodifier_name = Trimmed(v); }

std::string TDC_Modifier::GetModifierCaption(const TDC_ModifierQuestion* question) const {
  if (!question || !question->ModifierTemplateQuestion) return Fmodifier_name;
  const std::string& q = question->ModifierTemplateQuestion->modifiertemplatequestion_name();
  return FSession->Options().Res_ShowMOdifierAdterQuestion ? q + " " + Fmodifier_name : Fmodifier_name + " " + q;
}

bool TDC_Modifier::CheckData() const {
  CheckClosedFile(*FSession);
  if (Fmodifier_name.empty()) Refuse(*FSession, 2880, 1703, this, 535);
  return true;
}

bool TDC_Modifier::Delete() {
  FMarkASDeleted = true;
  for (int i = 0; i < ModifierQuestions.Count(); ++i) ModifierQuestions[i].Delete();
  return true;
}

bool TDC_Modifier::SaveData(bool CheckDataVaildation) {
  if (CheckDataVaildation) {
    CheckData();
    FModifierGroup->Modifiers.CheckData();
  }
  if (FMarkASDeleted) {
    if (Fmodifier_id > 0) {
      for (int i = 0; i < ModifierQuestions.Count(); ++i) {
        ModifierQuestions[i].Delete();
        ModifierQuestions[i].SaveData(false);
      }
      detail_modifiers::RunDelete(*FSession, "modifier", "modifier_id", Fmodifier_id);
    }
    return true;
  }
  Fmodifier_id = static_cast<int>(insup_modifier(FSession->Connection(), GetMode() == Myedit, Fmodifier_id,
                                                 FModifierGroup->Modifiergroup_id(), Fmodifier_name, modifier_index,
                                                 modifier_price));
  return Fmodifier_id != 0 && ModifierQuestions.SaveData(false);
}

boost::json::object TDC_Modifier::AsQuendaJson() const {
  boost::json::object o;
  o["modifier_id"] = Fmodifier_id;
  o["modifier_name"] = Fmodifier_name;
  o["modifier_index"] = modifier_index;
  o["modifier_price"] = modifier_price;
  boost::json::array questions;
  for (int i = 0; i < ModifierQuestions.Count(); ++i) questions.push_back(ModifierQuestions[i].AsQuendaJson());
  o["ModifierQuestions"] = std::move(questions);
  return o;
}

TDC_Modifier& TDC_Modifiers::AddRecord(int id, const std::string& name, int index, double price) {
  auto m = std::make_unique<TDC_Modifier>(*FSession, FOwner);
  m->Fmodifier_id = id;
  m->Setmodifier_name(name);
  m->modifier_index = index;
  m->modifier_price = price;
  TDC_Modifier& added = Append(std::move(m));
  if (id != 0) added.ModifierQuestions.LoadMdifierQuestions();
  return added;
}

int TDC_Modifiers::VaildsCount() const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [](const auto& m) { return !m->Deleted() && !m->modifier_name().empty(); }));
}

void TDC_Modifiers::LoadModifiers() {
  clear();
  if (FOwner->Modifiergroup_id() == 0) return;
  const TDC_ModifierTemplate& t = *FOwner->ModifierTemplate();
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select modifier.* ");
  q->SQL().Add(detail_modifiers::PriceItem(t, "modifier_price"));
  q->SQL().Add("from modifier");
  q->SQL().Add(" inner join  currency ON (currency.Cur_id=" + std::to_string(t.TemplateCurId()) + ")");
  q->SQL().Add("where modifier_group_id=" + std::to_string(FOwner->Modifiergroup_id()));
  q->SQL().Add("order by (modifier_index=-1),modifier_index,modifier_id");
  q->Open();
  for (; !q->Eof(); q->Next())
    AddRecord(q->FieldByName("modifier_id").AsInteger(), q->FieldByName("modifier_name").AsString(),
              q->FieldByName("modifier_index").AsInteger(), q->FieldByName("curprice").AsFloat());
}

bool TDC_Modifiers::CheckData() const {
  detail_modifiers::CheckDuplicates(*FSession, *this, [](const TDC_Modifier& m) { return m.modifier_name(); }, 1703);
  for (const auto& m : items_)
    if (!m->Deleted()) m->CheckData();
  return true;
}

bool TDC_Modifiers::SaveData(bool CheckDataVaildation) {
  for (auto& m : items_) {
    if (m->modifier_name().empty()) m->Delete();
    m->SaveData(CheckDataVaildation);
  }
  return true;
}

boost::json::array TDC_Modifiers::AsQuendaJson() const {
  boost::json::array out;
  for (const auto& m : items_) out.push_back(m->AsQuendaJson());
  return out;
}

// ---- groups ---------------------------------------------------------------------------------------------------

TDC_ModifierGroup::TDC_ModifierGroup(Tu_session& session, TDC_ModifierTemplate* owner)
    : Modifiers(session, this), FSession(&session), FModifierTemplate(owner) {
  Clear();
}

void TDC_ModifierGroup::Clear() {
  Fmodifiergroup_id = 0;
  Fmodifiergroup_name.clear();
  modifiergroup_index = -1;
  FMarkASDeleted = false;
  Modifiers.clear();
}

void TDC_ModifierGroup::Setmodifiergroup_name(const std::string& v) { Fmodifiergroup_name = Trimmed(v); }

bool TDC_ModifierGroup::CheckData() {
  CheckClosedFile(*FSession);
  if (!Fmodifiergroup_name.empty()) return true;
  if (Modifiers.VaildsCount() > 0) Refuse(*FSession, 2880, 1701, this, 2383);
  FMarkASDeleted = true;
  return true;
}

bool TDC_ModifierGroup::Delete() {
  FMarkASDeleted = true;
  for (int i = 0; i < Modifiers.Count(); ++i) Modifiers[i].Delete();
  return true;
}

bool TDC_ModifierGroup::SaveData(bool CheckDataVaildation) {
  if (CheckDataVaildation) {
    CheckData();
    FModifierTemplate->ModifierGroups.CheckData();
  }
  if (FMarkASDeleted) {
    if (Fmodifiergroup_id > 0) {
      for (int i = 0; i < Modifiers.Count(); ++i) {
        Modifiers[i].Delete();
        Modifiers[i].SaveData(false);
      }
      detail_modifiers::RunDelete(*FSession, "modifiergroup", "modifiergroup_id", Fmodifiergroup_id);
    }
    return true;
  }
  Fmodifiergroup_id = static_cast<int>(insup_modifiergroup(FSession->Connection(), GetMode() == Myedit,
                                                           Fmodifiergroup_id, FModifierTemplate->ModifierTemplate_Id(),
                                                           Fmodifiergroup_name, modifiergroup_index));
  return Fmodifiergroup_id != 0 && Modifiers.SaveData(false);
}

boost::json::object TDC_ModifierGroup::AsQuendaJson() const {
  boost::json::object o;
  o["modifiergroup_id"] = Fmodifiergroup_id;
  o["modifiergroup_name"] = Fmodifiergroup_name;
  o["modifiergroup_index"] = modifiergroup_index;
  o["modifiers"] = Modifiers.AsQuendaJson();
  return o;
}

bool TDC_ModifierGroup::HaveModifierTemplateQuestion(const TDC_ModifierTemplateQuestion* question) const {
  for (int i = 0; i < Modifiers.Count(); ++i)
    if (Modifiers[i].ModifierQuestions.ItemByModifierTemplateQuestion(question)) return true;
  return false;
}

TDC_ModifierGroup& TDC_ModifierGroups::AddRecord(int id, const std::string& name, int index) {
  auto g = std::make_unique<TDC_ModifierGroup>(*FSession, FOwner);
  g->Fmodifiergroup_id = id;
  g->Setmodifiergroup_name(name);
  g->modifiergroup_index = index;
  TDC_ModifierGroup& added = Append(std::move(g));
  if (id != 0) added.Modifiers.LoadModifiers();
  return added;
}

void TDC_ModifierGroups::LoadModifierGroups() {
  clear();
  if (FOwner->ModifierTemplate_Id() == 0) return;
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from modifiergroup");
  q->SQL().Add("where modifiergroup_template_id=" + std::to_string(FOwner->ModifierTemplate_Id()));
  q->SQL().Add("order by (modifiergroup_index=-1),modifiergroup_index,modifiergroup_id");
  q->Open();
  for (; !q->Eof(); q->Next())
    AddRecord(q->FieldByName("modifiergroup_id").AsInteger(), q->FieldByName("modifiergroup_name").AsString(),
              q->FieldByName("modifiergroup_index").AsInteger());
}

bool TDC_ModifierGroups::CheckData() {
  detail_modifiers::CheckDuplicates(*FSession, *this, [](const TDC_ModifierGroup& g) { return g.modifiergroup_name(); },
                                    1701);
  for (auto& g : items_)
    if (!g->Deleted()) g->CheckData();
  return true;
}

bool TDC_ModifierGroups::SaveData(bool CheckDataVaildation) {
  for (auto& g : items_) {
    if (g->modifiergroup_name().empty()) g->Delete();
    g->SaveData(CheckDataVaildation);
  }
  return true;
}

// ---- template ------------------------------------------------------------------------------------------------

TDC_ModifierTemplate::TDC_ModifierTemplate(Tu_session& session)
    : ModifierGroups(session, this), modifiertemplatequestions(session, this), FSession(&session) {
  Clear();
}

void TDC_ModifierTemplate::Clear() {
  FTemplateCurId = FCurId = 1;
  FCurEqual = 1;
  FModifierTemplate_Id = 0;
  FModifierTemplate_Name.clear();
  // Without the session's helper the uuid stays empty: the server makes one on insert.
  Fmodifiertemplate_uuid = FSession->Functions() ? FSession->Functions()->GetNewUuid(false) : std::string();
  ModifierGroups.clear();
  modifiertemplatequestions.clear();
}

void TDC_ModifierTemplate::SetModifierTemplate_Name(const std::string& v) { FModifierTemplate_Name = Trimmed(v); }

bool TDC_ModifierTemplate::LoadModifierTemplate(int Id, int AMatCurId, int ABillCurId, double ABillCurEqual) {
  Clear();
  FTemplateCurId = AMatCurId;
  FCurId = ABillCurId;
  FCurEqual = ABillCurEqual;
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from modifiertemplate");
  q->SQL().Add("where modifiertemplate_id=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) return false;
  FModifierTemplate_Id = Id;
  FModifierTemplate_Name = q->FieldByName("ModifierTemplate_Name").AsString();
  Fmodifiertemplate_uuid = q->FieldByName("modifiertemplate_uuid").AsString();
  modifiertemplatequestions.Loadmodifiertemplatequestions();
  ModifierGroups.LoadModifierGroups();
  return false;
}

void TDC_ModifierTemplate::LoadAllModifierTemplate(TQuery& qry) {
  qry.SQL().Add("select * from modifiertemplate");
  qry.Open();
}

int TDC_ModifierTemplate::GetLastRecordId() const {
  return static_cast<int>(
      BillSelect(*FSession, "select max(modifiertemplate_id) from modifiertemplate ", Variant(0)).ToInt64());
}

bool TDC_ModifierTemplate::CheckData() const {
  CheckClosedFile(*FSession);
  if (FModifierTemplate_Name.empty()) Refuse(*FSession, 2880, 1700, nullptr, 2858);
  if (BillSelect(*FSession,
                 "Select modifiertemplate_id From modifiertemplate where modifiertemplate_name=" +
                     SqlQuotedStr(FModifierTemplate_Name, true) + " and modifiertemplate_id!=" +
                     std::to_string(FModifierTemplate_Id),
                 Variant(0))
          .ToInt64() != 0)
    Refuse(*FSession, 2899, 1700, nullptr);
  return true;
}

bool TDC_ModifierTemplate::SaveData(bool CheckDataVaildation) {
  // The name check sees every template saved before this one.
  TNamesScope tx(FSession->Connection(), "modifiertemplate");
  if (CheckDataVaildation && CheckData() && ModifierGroups.CheckData()) modifiertemplatequestions.CheckData();
  const std::string uuid = IsNewUuid(Fmodifiertemplate_uuid) ? std::string("getnewuuid") : Fmodifiertemplate_uuid;
  // A failed save gives every member the id it had, so that saving again inserts what is not
  // stored and deletes again what was to go.
  const std::vector<std::pair<int*, int>> ids = TreeIds();
  try {
    FModifierTemplate_Id = static_cast<int>(insup_modifiertemplate(
        FSession->Connection(), GetMode() == Myedit, FModifierTemplate_Id, FModifierTemplate_Name, uuid));
    if (FModifierTemplate_Id == 0) return false;
    if (modifiertemplatequestions.SaveData(false)) ModifierGroups.SaveData(false);
    tx.Commit();
  } catch (...) {
    for (const auto& [id, old] : ids) *id = old;
    throw;
  }
  ForgetDeleted();
  return true;
}

std::vector<std::pair<int*, int>> TDC_ModifierTemplate::TreeIds() {
  std::vector<std::pair<int*, int>> ids;
  const auto keep = [&ids](int& id) { ids.emplace_back(&id, id); };
  keep(FModifierTemplate_Id);
  for (int i = 0; i < modifiertemplatequestions.Count(); ++i)
    keep(modifiertemplatequestions[i].Fmodifiertemplatequestion_id);
  for (int g = 0; g < ModifierGroups.Count(); ++g) {
    TDC_ModifierGroup& group = ModifierGroups[g];
    keep(group.Fmodifiergroup_id);
    for (int m = 0; m < group.Modifiers.Count(); ++m) {
      TDC_Modifier& modifier = group.Modifiers[m];
      keep(modifier.Fmodifier_id);
      for (int q = 0; q < modifier.ModifierQuestions.Count(); ++q) keep(modifier.ModifierQuestions[q].FModifierQuestion_id);
    }
  }
  return ids;
}

void TDC_ModifierTemplate::ForgetDeleted() {
  for (int i = 0; i < modifiertemplatequestions.Count(); ++i)
    if (modifiertemplatequestions[i].Deleted()) modifiertemplatequestions[i].Clear();
  for (int g = 0; g < ModifierGroups.Count(); ++g) {
    TDC_ModifierGroup& group = ModifierGroups[g];
    if (group.Deleted()) {
      group.Clear();
      continue;
    }
    for (int m = 0; m < group.Modifiers.Count(); ++m) {
      TDC_Modifier& modifier = group.Modifiers[m];
      if (modifier.Deleted()) {
        modifier.Clear();
        continue;
      }
      for (int q = 0; q < modifier.ModifierQuestions.Count(); ++q) {
        TDC_ModifierQuestion& question = modifier.ModifierQuestions[q];
        if (question.Deleted() || !question.ModifierTemplateQuestion) question.Clear();
      }
    }
  }
}

bool TDC_ModifierTemplate::Delete() {
  // The tree, the template and the unlinking of its items are one delete: a refused row keeps
  // the template whole, and the object keeps its ids for another try.
  TTransactionScope tx(FSession->Connection());
  for (int i = 0; i < ModifierGroups.Count(); ++i) {
    ModifierGroups[i].Delete();
    ModifierGroups[i].SaveData(false);
  }
  for (int i = 0; i < modifiertemplatequestions.Count(); ++i) {
    modifiertemplatequestions[i].Delete();
    modifiertemplatequestions[i].SaveData(false);
  }
  const std::string id = std::to_string(FModifierTemplate_Id);
  FSession->Connection().RunCommand(
      "DELETE FROM modifiertemplate WHERE modifiertemplate_id = " + id + " ; " +
      "update material_class set material_class_modifiertemplate_id=0 WHERE material_class_modifiertemplate_id = " +
      id + " ; " + "update material set material_modifiertemplate_id=0 WHERE material_modifiertemplate_id = " + id +
      " ; ");
  tx.Commit();
  Clear();
  return true;
}

int TDC_ModifierTemplate::MaxModifiersCount() const {
  int most = 0;
  for (int i = 0; i < ModifierGroups.Count(); ++i) most = std::max(most, ModifierGroups[i].Modifiers.Count());
  return most;
}

bool TDC_ModifierTemplate::FindModifier(int AMOdifierId, int AQuestionId, TDC_Modifier*& AModifier,
                                        TDC_ModifierQuestion*& AQuestion) const {
  AModifier = nullptr;
  AQuestion = nullptr;
  if (AMOdifierId <= 0) return false;
  for (int g = 0; g < ModifierGroups.Count(); ++g)
    for (int m = 0; m < ModifierGroups[g].Modifiers.Count(); ++m) {
      TDC_Modifier& modifier = ModifierGroups[g].Modifiers[m];
      if (modifier.modifier_id() != AMOdifierId) continue;
      AModifier = &modifier;
      if (AQuestionId > 0) AQuestion = modifier.ModifierQuestions.ItemById(AQuestionId);
      return true;
    }
  return false;
}

bool TDC_ModifierTemplate::FindStringModifier(const std::string& AStrVal, TDC_Modifier*& AModifier,
                                              TDC_ModifierQuestion*& AQuestion) const {
  AModifier = nullptr;
  AQuestion = nullptr;
  for (int g = 0; g < ModifierGroups.Count(); ++g)
    for (int m = 0; m < ModifierGroups[g].Modifiers.Count(); ++m) {
      TDC_Modifier& modifier = ModifierGroups[g].Modifiers[m];
      if (modifier.GetModifierCaption(nullptr) == AStrVal) {
        AModifier = &modifier;
        return true;
      }
      for (int q = 0; q < modifier.ModifierQuestions.Count(); ++q)
        if (modifier.GetModifierCaption(&modifier.ModifierQuestions[q]) == AStrVal) {
          AModifier = &modifier;
          AQuestion = &modifier.ModifierQuestions[q];
          return true;
        }
    }
  return false;
}

// ---- the chosen modifiers of a line -------------------------------------------------------------------------

void TDC_BillDetailModifiers::clear() {
  items_.clear();
  FNotes.clear();
  FPrice = 0;
}

TDC_BillDetailModifier* TDC_BillDetailModifiers::GetBillDetailModifierItem(const TDC_Modifier* AModifier) const {
  for (const auto& item : items_)
    if (item->Modifier == AModifier) return item.get();
  return nullptr;
}

TDC_BillDetailModifier* TDC_BillDetailModifiers::GetBillDetailModifierQuestionItem(
    const TDC_Modifier* AModifier, const TDC_ModifierQuestion* AQuestion) const {
  for (const auto& item : items_)
    if (item->Modifier == AModifier && item->MOdifierQuestion == AQuestion) return item.get();
  return nullptr;
}

int TDC_BillDetailModifiers::ItemIndex(const TDC_BillDetailModifier* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

int TDC_BillDetailModifiers::ModifierIndex(const TDC_Modifier* AModifier) const {
  return ItemIndex(GetBillDetailModifierItem(AModifier));
}

void TDC_BillDetailModifiers::Insert(int at, TDC_Modifier* AModifier, TDC_ModifierQuestion* AQuestion) {
  auto item = std::make_unique<TDC_BillDetailModifier>();
  item->Modifier = AModifier;
  item->MOdifierQuestion = AQuestion;
  FPrice += item->GetPrice();
  items_.insert(items_.begin() + at, std::move(item));
}

void TDC_BillDetailModifiers::DeleteItem(TDC_BillDetailModifier* item) {
  const int at = ItemIndex(item);
  if (at < 0) return;
  FPrice -= item->GetPrice();
  items_.erase(items_.begin() + at);
}

void TDC_BillDetailModifiers::ReverIemSelection(TDC_Modifier* AModifier, TDC_ModifierQuestion* AQuestion) {
  if (!AModifier) return;
  if (TDC_BillDetailModifier* exact = GetBillDetailModifierQuestionItem(AModifier, AQuestion)) {
    DeleteItem(exact);
    return;
  }
  if (TDC_BillDetailModifier* other = GetBillDetailModifierItem(AModifier)) {
    const int at = ItemIndex(other);
    DeleteItem(other);
    Insert(at, AModifier, AQuestion);
    return;
  }
  Insert(Count(), AModifier, AQuestion);
}

void TDC_BillDetailModifiers::SelectModifiers(int AMOdifierId, int AQuestionId) {
  TDC_Modifier* modifier = nullptr;
  TDC_ModifierQuestion* question = nullptr;
  if (!FModifierTemplate->FindModifier(AMOdifierId, AQuestionId, modifier, question)) return;
  DeleteItem(GetBillDetailModifierQuestionItem(modifier, question));
  ReverIemSelection(modifier, question);
}

bool TDC_BillDetailModifiers::moveItemUp(const TDC_BillDetailModifier* item) {
  const int at = ItemIndex(item);
  if (at <= 0) return false;
  std::swap(items_[static_cast<size_t>(at)], items_[static_cast<size_t>(at - 1)]);
  return true;
}

bool TDC_BillDetailModifiers::moveItemDown(const TDC_BillDetailModifier* item) {
  const int at = ItemIndex(item);
  if (at < 0 || at >= Count() - 1) return false;
  std::swap(items_[static_cast<size_t>(at)], items_[static_cast<size_t>(at + 1)]);
  return true;
}

std::string TDC_BillDetailModifiers::AsString() const {
  std::string out;
  for (const auto& item : items_) out += item->GetModifierCaption() + ",";
  if (!FNotes.empty()) out += FNotes + ",";
  if (!out.empty()) out.pop_back();
  return out;
}

void TDC_BillDetailModifiers::SetAsString(const std::string& AValue) {
  clear();
  TStrings parts;
  SplitByDelimiter(parts, AValue, ",");
  for (const std::string& part : parts) {
    TDC_Modifier* modifier = nullptr;
    TDC_ModifierQuestion* question = nullptr;
    if (FModifierTemplate->FindStringModifier(part, modifier, question)) ReverIemSelection(modifier, question);
    else FNotes += part + ",";
  }
  if (!FNotes.empty()) FNotes.pop_back();
}

void TDC_BillDetailModifiers::SetNotes(const std::string& AValue) {
  FNotes.clear();
  std::string text = Trimmed(AValue);
  std::replace(text.begin(), text.end(), '\n', ',');
  TStrings parts;
  SplitByDelimiter(parts, text, ",");
  for (const std::string& part : parts) {
    const std::string trimmed = Trimmed(part);
    if (trimmed.empty()) continue;
    TDC_Modifier* modifier = nullptr;
    TDC_ModifierQuestion* question = nullptr;
    if (FModifierTemplate->FindStringModifier(trimmed, modifier, question)) {
      if (!IsModifierQuestionSelected(modifier, question)) ReverIemSelection(modifier, question);
    } else {
      FNotes += part + ",";
    }
  }
  if (!FNotes.empty()) FNotes.pop_back();
}

}  // namespace quenda
