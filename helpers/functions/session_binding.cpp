// The session's side of the general and account helpers: how a session's user, branch and
// options become SessionFilters, and the factories the session builds its helpers with.
#include "helpers/functions/session_binding.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/exception_log.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"
#include "session/base/connection_errors.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// The ids of a stored list, with or without its parentheses.
IntArray IdsOf(std::string text) {
  std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
  return ParseIdList(text);
}

void ReadUser(const Tu_session& session, SessionFilters& f) {
  const TBC_user& u = session.user();
  f.UserLevel = u.per_level;
  f.UserAccs = IdsOf(u.Perm_AccCard);
  f.UserCCs = IdsOf(u.Perm_CcCard);
  f.UserClasses = IdsOf(u.Perm_ClassCard);
  f.UserStores = IdsOf(u.Perm_StorCard);
  f.UserBranchCards = IdsOf(u.Perm_BranchCard);
  // Nobody logged in and the administrator have no document-type limits.
  const bool unlimited = u.UserID == 0 || u.IsAdmin();
  auto types = [&](const std::string& list) { return unlimited ? std::nullopt : std::optional<IntArray>(IdsOf(list)); };
  f.UserBills = types(u.UserTypePer.UserBillPer);
  f.UserBonds = types(u.UserTypePer.UserBondPer);
  f.UserOrders = types(u.UserTypePer.UserOrderPer);
  f.UserPos = types(u.UserTypePer.UserPOsPer);
  f.UserPaperNotes = types(u.UserTypePer.UserPnPer);
  Tconnection* conn = &session.Connection();
  const std::string perm = u.Permision;
  f.HasPrivilege = [unlimited, perm, conn, app = session.HostProgramId()](int privilege) {
    if (unlimited) return true;
    return conn->RunSelect("select acc_HasPrivilege(" + SqlQuotedStr(perm) + "," + std::to_string(privilege) + "," +
                               std::to_string(app) + ")",
                           Variant(int64_t{0}))
               .ToInt64() != 0;
  };
}

void ReadBranch(const Tu_session& session, SessionFilters& f) {
  const TBC_branch* b = session.Branch();
  if (!b) return;
  f.BranchId = b->br_id;
  f.HasBranches = b->IsThereBranches();
  f.BranchSeries = IdsOf(b->br_subbr);
  f.BranchBills = IdsOf(b->br_bills);
  f.BranchBonds = IdsOf(b->br_bonds);
  f.BranchOrders = IdsOf(b->br_orders);
  f.BranchPaperNotes = IdsOf(b->br_Pn);
  f.BranchPos = IdsOf(b->br_pos);
  f.BranchClasses = BranchIdList(b->br_Class);
  f.BranchCurrency = b->br_curid;
  Tconnection* conn = &session.Connection();
  const int own = b->br_id;
  const IntArray own_stores = IdsOf(b->br_sotre);
  f.StoresOfBranch = [conn, own, own_stores](int branch) {
    const IntArray stores =
        branch == own ? own_stores
                      : IdsOf(conn->RunSelect("select br_sotre from comp_branchs where br_id=" + std::to_string(branch))
                                  .ToString());
    if (stores.empty()) return stores;
    const SessionFilters none;
    return TDc_Functions(conn, none).GetBranchIds(stores, "storage", "Storage_ID", "Storage_father_ID");
  };
}

InstancesRefresh& InstancesRefreshHook() {
  static InstancesRefresh refresh;
  return refresh;
}

CardAdditionCheck& CardAddition() {
  static CardAdditionCheck check;
  return check;
}

void ReadOptions(const Tu_session& session, SessionFilters& f) {
  const TBC_Options& o = session.Options();
  f.PointExpiration = o.PointExpiration;
  f.ClientPointpaytype = o.ClientPointpaytype;
  f.Cur_PosDel = o.Cur_PosDel;
  f.EnabelMultiItemSpecification = o.EnabelMultiItemSpecification;
  f.IsClosedFile = o.IsClosedFile;
  f.CurId = o.CurId;
  f.CurPos = o.Cur_Pospos;
  f.Cur_Use_PosProperty = o.Cur_Use_PosProperty == "1";
  f.PosPayTypes = IdsOf(o.Cur_Paytypes);
  f.PosStores = IdsOf(o.Cur_PosStor);
  f.Numbers = NumberOptionsOf(o);
  f.LanguageId = session.lang_id();
  f.AlternateServer = session.UseAlternateServer;
  if (const TBC_company* c = session.company()) f.ReadOnlyCompany = c->comp_RepDb;
  if (const CardAdditionCheck& check = CardAddition())
    f.AllowPcToAddCard = [&session, check](int table) { return check(session, table); };
}

// Conversions in the session's number and date options as they stand at each call.
void BindConversions(Tu_session& s, TMarluxAccApplication& app) {
  app.FAccStrToFloat = [&s](const std::string& text, double def) {
    return MyFloat(NumberOptionsOf(s.Options()), text, def);
  };
  app.FAccFloatToStr = [&s](Floattype kind, double value) {
    return FloatToStr(NumberOptionsOf(s.Options()), kind, value);
  };
  app.FAccStrToInt = [&s](const std::string& text, int64_t def) {
    const double v = MyFloat(NumberOptionsOf(s.Options()), text, 0.5);
    int64_t whole = 0;
    return TruncToInt64(v, whole) && static_cast<double>(whole) == v ? whole : def;
  };
  app.FAccRoundFloat = [&s](double value, Floattype kind) { return RoundVal(NumberOptionsOf(s.Options()), value, kind); };
  app.FAccDateToStr = [&s](TDateTime date) { return Date2Str(DateOptionsOf(s.Options()), date); };
  app.FAccStrToDate = [&s](const std::string& text, TDateTime def) {
    return Str2Date(DateOptionsOf(s.Options()), text, def);
  };
}

void CopyCompany(const TBC_company& c, TMarluxCompanyInfo& info) {
  info.ID = c.Comp_Id;
  info.DataBaseName = c.Comp_DataBase;
  info.Name = c.Comp_Name;
  info.Work = c.Comp_Work;
  info.Owner = c.Comp_Owner;
  info.Tel1 = c.Comp_Tel1;
  info.Tel2 = c.Comp_Tel2;
  info.MOb = c.Com_Mob;
  info.Fax = c.Comp_Fax;
  info.Box = c.Comp_Box;
  info.Email = c.Comp_Email;
  info.WebSite = c.Comp_WebSite;
  info.Address = c.Comp_Add;
  info.Cr = c.comp_cr;
  info.Ir = c.comp_ir;
  info.IsAlternateDB = c.comp_AlternateDb;
  info.CompType = c.CompanyTypeToIndex();
}

// What the host-application object takes from the general helpers, the company and the branch.
void BindHostApplication(Tu_session& s, TMarluxAccApplication& app, Tu_session::AccAppStage stage) {
  switch (stage) {
    case Tu_session::AccAppStage::Created:
      BindConversions(s, app);
      break;
    case Tu_session::AccAppStage::CompanyOpened:
      if (const TBC_company* c = s.company()) CopyCompany(*c, app.Company_Info);
      break;
    case Tu_session::AccAppStage::LoggedIn:
      if (const TBC_branch* b = s.Branch()) app.Company_Info.Brname = b->br_name;
      // A session on a database without its company row (tools, tests) has no backup password.
      if (TBC_company* c = s.company(); c && c->Comp_Id != 0) app.ProgramOptions.BackupPwd = c->GetBackupPwd();
      break;
  }
}

}  // namespace

SessionFilters SessionFiltersOf(const Tu_session& session) {
  SessionFilters f;
  ReadUser(session, f);
  ReadBranch(session, f);
  ReadOptions(session, f);
  return f;
}

void SetCardAdditionCheck(CardAdditionCheck check) { CardAddition() = std::move(check); }

void SetInstancesRefresh(InstancesRefresh refresh) { InstancesRefreshHook() = std::move(refresh); }

const InstancesRefresh& RegisteredInstancesRefresh() { return InstancesRefreshHook(); }

TDc_Functions::TDc_Functions(Tu_session& session)
    : connection_(&session.Connection()), filters_(&own_filters_), session_(&session) {}

const SessionFilters& TDc_Functions::Filters() const {
  if (session_) own_filters_ = SessionFiltersOf(*session_);
  return *filters_;
}

void RegisterFunctionsSessionPart() {
  RegisterSessionPart<TBc_Functions>();
  Tu_session::RegisterAccAppBinder(&BindHostApplication);
  // Database errors of a session's connections are reported like other exceptions (type 0,
  // not critical); a session whose helper is not made yet reports nothing.
  SetConnectionErrorReporter([](Tu_session& session, const std::string& message) {
    if (const TBc_Functions* functions = session.Functions()) functions->AddException(message, 0, false);
  });
  // The option loaders' log lines (stored texts left unused) go to the exception log whatever
  // the settings say.
  TDC_Options::Hooks().LogLine = [](Tu_session& session, const std::string& line) {
    WriteExceptionLog({line, kLoggedExceptionType, false, session.HostProgramId()});
  };
}

}  // namespace quenda
