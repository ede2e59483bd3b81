/*
 * Connects the session and the lower libraries to the code above them by filling their
 * registration points and hooks. StartBusinessLayer runs the whole list once per process; the
 * helper functions before it supply the hooks that need some adapting code. Those hooks keep no
 * session: each is handed one when it runs and looks up that session's objects then, so one
 * registration serves all sessions. Several of them answer with an empty text or do nothing when
 * the session lacks the object they need.
 */
#include "startup/business_startup.h"

#include <mutex>

#include "bills/rules/register.h"
#include "catalogue/lookup/find.h"
#include "catalogue/quenda_tables.h"
#include "grid/control/session/grid_session.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/save/save_session.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/user_templates.h"
#include "maintenance/upgrade/session_hooks.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/addresses/address.h"
#include "masterdata/attachments/attachments.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_forms/catalogue_sources.h"
#include "masterdata/custom_forms/custom_forms.h"
#include "masterdata/taxes/taxes.h"
#include "reports/accounts/account_reports.h"
#include "reports/accounts/payment_condition_report.h"
#include "reports/bills/bill_reports.h"
#include "reports/dashboard/widgets/widgets.h"
#include "reports/devices/device_reports.h"
#include "reports/framework/framework_reports.h"
#include "reports/pos/pos_reports.h"
#include "reports/printing/marlux_rep.h"
#include "reports/sales/sales_reports.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/register.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/menus/menu.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "admin/menus/menu_session.h"
#include "admin/users/login_steps.h"
#include "admin/users/rights_growth.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_form.h"
#include "stock/service/stor_functions.h"
#include "vouchers/scheduled_bond.h"
#include "vouchers/voucher_side.h"

namespace quenda {
namespace {

// The user administration applies templates through the general helpers.
void RegisterUserTemplateHooks() {
  TUserHooks hooks;
  // The helper works on a connection, so it gets the session's own; its writes then belong to any
  // transaction the caller has open there.
  hooks.applytemplatetouser = [](Tu_session& s, int user_id, int template_id) {
    applytemplatetouser(s.Connection(), user_id, template_id);
  };
  // A deleted user's own templates, desktop (4) and web (5), go with him.
  hooks.DeleteUserMenus = [](Tu_session& s, int user_id) {
    TDC_MenuItems menus(s);
    // Origin and user id must both match. For user 2 the rows 4:2 and 5:2 go, while 4:3 (another
    // user) and 0:2 (another origin) stay.
    menus.DeleteCustomMenu(4, user_id);
    menus.DeleteCustomMenu(5, user_id);
  };
  SetUserHooks(hooks);
  SetTemplateUpdater([](Tu_session& s, int template_id) { updateuserTemplate(s.Connection(), template_id); });
}

// The income statement's and the final account statements' stock taken from the items: the
// stock valuation of the final account's stores on the date, per stock group for the latter.
void RegisterIncomeStockValuation() {
  // Carries over just the three reservation switches; the other fields of the filter keep their
  // defaults.
  const auto reservations = [](const TStockValueRequest& r) {
    TStockFilters f;
    f.IgnorSellRes = r.IgnorSellRes;
    f.IgnorBuyRes = r.IgnorBuyRes;
    f.IgnorSellResBills = r.IgnorSellResBills;
    return f;
  };
  // Captured by value because the hook outlives this function; a reference to the local lambda
  // would dangle by the time a report calls it.
  SetIncomeStockValuation([reservations](Tu_session& s, const TStockValueRequest& r) {
    return StockValueOfFinalAccount(s, r.PriceKind, r.FinalAccCode, r.Date, r.CurId, r.Rate, r.CostCentre, r.Branch,
                                    reservations(r), r.HideNegative);
  });
  // Takes the same request as the hook above but also passes on ByBranch and ByCostCentre, which
  // the income statement's hook leaves unread.
  SetFinalAccStockValuation([reservations](Tu_session& s, const TStockValueRequest& r) {
    return StockValuesOfFinalAccount(s, r.PriceKind, r.FinalAccCode, r.Date, r.CurId, r.Rate, r.CostCentre, r.Branch,
                                     reservations(r), r.HideNegative, r.ByBranch, r.ByCostCentre);
  });
}

// What the option loaders of a login need from the libraries above the session (the stock
// service registers its own).
void RegisterOptionLoadHooks() {
  // A reference, so that each hook is set in place. Assigning a whole new LoadHooks here would
  // wipe out the hooks the stock service registers for itself.
  TDC_Options::LoadHooks& hooks = TDC_Options::Hooks();
  hooks.AllowedBillTypeCondition = [](Tu_session& s) {
    return s.Functions() ? s.Functions()->AddBranshBill(nullptr, "bill_type.BType_ID", true, false) : std::string();
  };
  // The stock service fills the caller's query; without a service the query is left as it came.
  hooks.PaymentTypes = [](Tu_session& s, TQuery& q) {
    if (s.StorFunctions()) s.StorFunctions()->GetPaymentTypes(q, false, false);
  };
  // Fills the settings that the journal writers test. Until it has run for a session's TDC_Ptp,
  // JournalingOn is false there and the writers answer 0.
  hooks.LoadPtpOptions = [](Tu_session& s) {
    if (s.Ptp()) s.Ptp()->GetPtpOptions();
  };
}

// Plug-in libraries receive the session's table catalogue as its JSON form.
void RegisterPluginCatalogue() {
  SetPluginCatalogueWriter([](Tu_session& s) {
    // The catalogue is read when a plug-in asks for it, not at registration, so the text reflects
    // the tables of the session at that moment. A session without a catalogue gives an empty text.
    const TQuendaTables* tables = s.QuendaTables();
    return tables ? tables->AsJSON() : std::string();
  });
}

// The user editor's trees hold only the rows the acting user may see himself, so that he can
// grant no branch, account, cost centre, store or class beyond his own.
void RegisterCardConditions() {
  SetCardConditionsWriter([](Tu_session& s, int card, TQuery& q) {
    const TBc_Functions* f = s.Functions();
    if (!f) return;
    // Points into the caller's own query, so the conditions become part of the select that the
    // caller goes on to run.
    SqlLines* sql = &q.SQL();
    // The table and column names passed below have to exist in the caller's select for that card.
    // Card 1, for example, is filtered on storage and Storage_ID, so a select that gives the table
    // another alias would fail in the database.
    switch (card) {
      case 477:
        f->AddGeneralBranchCondtions(sql, false, "comp_branchs");
        break;
      case 20:
        f->AddGeneralAccCondtions(sql, false, true, "acc_brid", "acc_account");
        break;
      case 22:
        f->AddGeneralCCCondtions(sql, "acc_costcenter");
        break;
      case 1:
        f->AddGeneralStorCondtions(sql, "storage", "Storage_ID");
        break;
      case 3:
        f->AddGeneralClassCondtions(sql, "material_class.Material_Class_ID");
        break;
      // Other cards keep their select as it is; a new tree that needs limiting needs a case of its
      // own here.
      default:
        break;
    }
  });
}

}  // namespace

// Besides registering, the start puts grid defaults back and drops grid listeners added earlier,
// so a host program makes its own grid changes after this call.
void StartBusinessLayer() {
  static std::once_flag once;
  // Threads that arrive together wait here until the first has finished, so none goes on with half
  // the list registered. If a registration throws, the flag stays unset and the next call runs the
  // list again from the top. A registration must not call StartBusinessLayer itself, as that would
  // wait on its own unfinished run.
  std::call_once(once, [] {
    RegisterCompanySessionPart();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterUsersSessionParts();
    RegisterUserTemplateHooks();
    RegisterCardConditions();
    RegisterExtensionSessionParts();
    RegisterMenuSessionPart();
    RegisterStorFunctionsSessionPart();
    // These hooks look up the stock service and the synchronisation settings only when options are
    // loaded, so they need neither object to exist yet.
    RegisterOptionLoadHooks();
    RegisterQuendaTablesSessionPart();
    RegisterPluginCatalogue();
    RegisterGridSessionPart();
    RegisterGridSaveSessionPart();
    RegisterGridDynamicData();
    RegisterCustomFieldCards();
    RegisterTaxesSessionPart();
    RegisterCustomFormReaders();
    RegisterCatalogueSources();
    // The braces fill the slots by position, so the order of the two functions matters.
    SetLookupAddressSql({&TDC_Address::GetSQlDelivaryAddressbyIndex, &TDC_Address::GetSQlDelivaryAddressCap});
    RegisterVoucherSide();
    RegisterScheduledVoucherTemplates();
    RegisterAccountChart();
    RegisterAttachmentsStore();
    RegisterSessionUpgrades();
    RegisterFrameworkReports();
    RegisterReportPrintingSessionPart();
    RegisterAccountReports();
    RegisterMaturedInstalmentsCheck();
    RegisterDeviceReports();
    RegisterStockReports();
    RegisterSalesReports();
    RegisterBillReports();
    RegisterPosReports();
    RegisterIncomeStockValuation();
    RegisterDashboardWidgets();
    // Add new registrations inside this lambda; after the call_once they would run again on every
    // call.
    RegisterBillRules();
  });
}

}  // namespace quenda
