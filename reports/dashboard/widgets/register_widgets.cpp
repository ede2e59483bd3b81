// The widget classes by function id, registered with the dashboard's section factory.
#include "reports/dashboard/widgets/widgets.h"
#include "reports/dashboard/widgets/widgets_p.h"

namespace quenda {

namespace detail_register_widgets {

// Stores a maker for W under the id. The lambda captures nothing and gets the function id when it
// is called, so one class can serve several ids.
template <class W>
void Register(int id) {
  RegisterSectionClass(id, [](Tu_session& s, int func) -> std::unique_ptr<TDC_section> {
    auto w = std::make_unique<W>(s);
    // The id is set after construction, so a widget's constructor can't rely on it.
    w->user_snap_funcid = func;
    return w;
  });
}

}  // namespace detail_register_widgets

// Ties each function id to its class. An id must keep its meaning, because it is what selects the
// widget.
void RegisterDashboardWidgets() {
  using detail_register_widgets::Register;
  // Both ids share one class and differ only in IsRec, which Register doesn't set: 1 gives type R,
  // 0 type P.
  for (int id : {0, 1})
    RegisterSectionClass(id, [](Tu_session& s, int func) -> std::unique_ptr<TDC_section> {
      auto w = std::make_unique<TDC_CompSnapShot_RecInstall>(s);
      w->IsRec = func == 1;
      return w;
    });
  Register<TDC_CompSnapShot_OrderAlert>(2);
  Register<TDC_CompSnapShot_IncomeChart>(4);
  Register<TDC_CompSnapShot_ExpensecChart>(5);
  Register<TDC_CompSnapShot_ExpensecIncomeCompChart>(6);
  Register<TDC_CompSnapShot_IncomeCompLastYearChart>(7);
  Register<TDC_CompSnapShot_ExpensesCompLastYearChart>(8);
  Register<TDC_CompSnapShot_BestClientsChart>(9);
  Register<TDC_CompSnapShot_BestVendorsChart>(10);
  Register<TDC_CompSnapShot_AccBalance>(11);
  Register<TDC_CompSnapShot_ClientsBalance>(12);
  Register<TDC_CompSnapShot_VendorsBalance>(13);
  Register<TDC_CompSnapShot_BestItemChart>(14);
  Register<TDC_CompSnapShot_CostCenterChart>(15);
  Register<TDC_CompSnapShot_GroupAccsChart>(16);
  // The seven ids build the same class, which reads user_snap_funcid to pick its dimension, from
  // city at 18 to branch at 24.
  for (int id = 18; id <= 24; ++id) Register<TDC_CompSnapShot_SalesStatistics>(id);
  Register<TDC_CompSnapShot_MatStatus>(25);
  Register<TDC_CompSnapShot_MatExpiration>(26);
  Register<TDC_CompSnapShot_ClientOverLimit>(27);
  Register<TDC_CompSnapShot_CurrencyHistoryChart>(28);
  Register<TDC_CompSnapShot_Securities>(29);
  Register<TDC_CompSnapShot_RTD>(30);
  Register<TDC_CompSnapShot_CompareClients>(31);
  Register<TDC_CompSnapShot_Maturities>(32);
  Register<TDC_CustomReport>(33);
}

}  // namespace quenda
