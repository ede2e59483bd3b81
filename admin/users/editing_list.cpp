/*
 * Tells a server which record a user is editing, so that a second editor is refused with the name
 * of the one who holds it. Add makes the entry; the Delete methods and DeleteUserList remove it by
 * object, record id or editor text, each within the current company. All of them first go through
 * EnsureConnected, which creates the shared client when needed and replaces it after a failure.
 */
#include "admin/users/editing_list.h"

#include <boost/json.hpp>

#include "core/service/entity_client.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// One reader serves the whole process, not one session. While it is null, editor texts carry the
// user name alone.
TEditingList::WaiterNameReader& WaiterReader() {
  static TEditingList::WaiterNameReader reader = nullptr;
  return reader;
}

// The number is the object's address, so it identifies the object only while that object exists.
int64_t Identity(const void* object) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(object)); }

}  // namespace

void TEditingList::SetWaiterNameReader(WaiterNameReader reader) { WaiterReader() = reader; }

TEditingList::TEditingList(Tu_session& ParentSession) : FParentSession(&ParentSession) {}
TEditingList::~TEditingList() { DetroyObjects(); }

void TEditingList::DetroyObjects() { FQuenda_Entity.reset(); }

// A failure discards the client and tries once more with a new one; the second call passes false,
// which ends the recursion. Connection settings are read only when a client is created, so later
// changes in the session take effect after the old client is dropped.
bool TEditingList::EnsureConnected(bool retry) {
  try {
    if (!FQuenda_Entity) {
      TServerServiceSettings s;
      s.db_host = FParentSession->ServerDB();
      s.db_port = FParentSession->PortDB();
      s.master_database = FParentSession->MasterDatabase();
      s.entity_account = FParentSession->ini_option().EntityAccount();
      FQuenda_Entity = std::make_unique<TQuendaEntityMethodsClient>(s);
    }
    FQuenda_Entity->CheckConnection();
    return true;
  } catch (const std::exception&) {
    DetroyObjects();
    return retry && EnsureConnected(false);
  }
}

int TEditingList::CompanyId() const {
  const TBC_company* company = FParentSession->company();
  return company ? company->Comp_Id : 0;
}

// This text is also the key DeleteUserList removes by, so it has to come out the same as when the
// entry was added.
std::string TEditingList::EditorText(int AWiaterId) const {
  std::string text = FParentSession->user().Name;
  if (AWiaterId != 0 && WaiterReader()) text += " / " + WaiterReader()(*FParentSession, AWiaterId);
  return text;
}

// Returns true without contacting the server when the list is disabled, and false for a record
// that has no id yet. It throws when the server cannot be reached or does not confirm the entry.
bool TEditingList::Add(int ARecordType, const std::string& ARecordId, const void* AObject, int AWiaterId,
                       int64_t AObjectId) {
  if (FParentSession->Options().DisableEditlist) return true;
  if (ARecordId.empty() || ARecordId == "getnewuuid") return false;
  if (!EnsureConnected(true)) throw EAccountException::CreateErrCode("cannot connect to server", 1403);
  // Delete by object always uses the address, so an entry added with a different AObjectId has to
  // be removed by record id or editor text.
  if (AObjectId == 0) AObjectId = Identity(AObject);
  const std::string reply =
      FQuenda_Entity->AddEntity(CompanyId(), ARecordType, AObjectId, EditorText(AWiaterId), ARecordId);
  boost::json::object answer;
  // A reply that cannot be parsed leaves the answer empty. It is then treated as a refusal, with
  // no holder's name in the message.
  try {
    answer = boost::json::parse(reply).as_object();
  } catch (const std::exception&) {
  }
  const auto* result = answer.if_contains("result");
  if (result && result->is_string() && result->as_string() == "success") return true;
  std::string holder;
  if (const auto* value = answer.if_contains("value"); value && value->is_string()) holder = value->as_string().c_str();
  throw EAccountException::CreateErrCode(TermText(9168) + " \"" + TermText(60) + " : " + holder + "\"", 1403);
}

// Unlike Add, the removals do not throw when no connection can be made; the entry simply stays on
// the server.
void TEditingList::Delete(int ARecordType, const void* AObject) {
  if (EnsureConnected(true)) FQuenda_Entity->RemoveEntityByObjectId(CompanyId(), ARecordType, Identity(AObject));
}

void TEditingList::Delete(int ARecordType, const std::string& ARecordId) {
  if (EnsureConnected(true)) FQuenda_Entity->RemoveEntity(CompanyId(), ARecordType, ARecordId);
}

void TEditingList::DeleteUserList(int AWiaterId) {
  if (EnsureConnected(true)) FQuenda_Entity->RemoveEntityByQuendaExtraData(CompanyId(), EditorText(AWiaterId));
}

void RegisterEditingListSessionPart() { RegisterSessionPart<TEditingList>(); }

}  // namespace quenda
