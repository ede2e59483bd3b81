// The widget classes and the pieces they share: saved-parameter reading, the section editor's
// JSON and JavaScript forms, and the SQL blocks (account sets, converted values, periods).
#pragma once

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "reports/dashboard/dashboard.h"

namespace quenda {

class SqlLines;
class TBC_Report;

inline namespace widgets {

using TStrings = std::vector<std::string>;
// The display name of a list entry (its integer id); empty function: the list shows no names.
using TNamer = std::function<std::string(int id)>;

boost::json::object ParseParams(const std::string& text);
int PInt(const boost::json::object& o, const char* key);
// Appends the elements of the array under `key` as texts; skipZero leaves out "0" elements.
void PList(const boost::json::object& o, const char* key, TStrings& list, bool skipZero = false);
std::string ElemText(const boost::json::value& v);
// The integer of a text; raises std::invalid_argument when the text is no integer.
int StrictInt(const std::string& text);
// The entries as a comma list of integers (each converted strictly).
std::string IntList(const TStrings& list);
TStrings CommaParts(const std::string& text);
std::string Trimmed(const std::string& text);
// An identifier from outside as a quoted SQL identifier; "" when it holds other characters.
std::string SafeIdent(const std::string& name);
// A caption as a quoted SQL column name.
std::string SqlColumnName(const std::string& caption);
std::string CompanyOption(Tu_session& s, const char* name);

// ---- the section editor's forms -------------------------------------------------------------
std::string JsNum(const std::string& name, long long value);
// A plain number literal: a thousands separator would turn the script's assignment into a
// comma expression.
std::string JsFloat(const std::string& name, double value);
std::string JsStr(const std::string& name, const std::string& text);
// "sec_data.<name>=[];" (with header) then three statements per entry (two without names).
std::string JsList(const std::string& name, const TStrings& list, const TNamer& namer, bool header = true);
boost::json::object IdName(int id, const std::string& name);
boost::json::array IdNameList(const TStrings& list, const TNamer& namer);

// ---- SQL blocks --------------------------------------------------------------------------------
// The account set of the entries: every nonzero integer entry gives its descendants (withSons)
// or itself; "" when none does.
std::string AccountSet(Tu_session& s, const TStrings& entries, bool withSons);
std::string MoveValue();  // the move value converted into currency 1
void BulletinJoin(SqlLines& sql, const std::string& dateField);
std::string BillValue(Tu_session& s, bool lessInsurance);  // the bill total converted into currency 1
int PriceDigits(Tu_session& s);
std::string NameCol(Tu_session& s, const std::string& ar, const std::string& lat, const std::string& alias,
                    bool comma);
void PeriodDates(Tu_session& s, int periodId, TDateTime& from, TDateTime& to);
bool YoungFile(Tu_session& s);  // the company file is less than 401 days old
TDateTime YearWindowStart(Tu_session& s);
std::string Level(Tu_session& s);
void AccConditions(Tu_session& s, SqlLines& sql);
void PostedCondition(SqlLines& sql);
void MovePrivacy(Tu_session& s, SqlLines& sql);
void MoveDates(SqlLines& sql, TDateTime from, TDateTime to);
void BranchCondition(Tu_session& s, SqlLines& sql, const std::string& field);
// The final account: the account with code '01' ("db." prefixes the table), 0 when none.
int FinalAccount(Tu_session& s, const std::string& db = "");
// " (  ", the listed set (when not empty), the leaf accounts under the final account, " )  ".
void ExpenseCondition(SqlLines& sql, const std::string& set, int finalAcc, const std::string& table = "acc_account");
void MonthColumns(SqlLines& sql);

// ---- table JSON ---------------------------------------------------------------------------------
void AddRowStyleColumn(boost::json::object& res);
void AddWidgetColumn(boost::json::object& res, int caption, const char* field, int type, const char* width,
                     bool filterable, bool canshow = true, int minwidth = 100);
std::string Thousands(Tu_session& s, double v);  // thousands separators, normal kind
std::string FloatText(Tu_session& s, double v);  // the number as the regional float text
double RoundNormal(Tu_session& s, double v);
std::string DateText(Tu_session& s, TDateTime d);
std::string ColumnsChartJson(TDC_section& sec, int firstSeries);
// Calls f on each row of the query from its first; nothing when the query is closed (no
// computation yet, or one that found nothing to compute).
void ForEachRow(TQuery& q, const std::function<void()>& f);

}  // namespace widgets


// A widget: reads its saved parameters through SetParams.
class TDC_Widget : public TDC_section {
 public:
  using TDC_section::TDC_section;
  void SetUser_func_params(const std::string& value) override;

 protected:
  virtual void SetParams(const boost::json::object& p) = 0;
  Tu_session& S() const { return FSession; }
};

// ---- instalments and order alerts ---------------------------------------------------------------
class TDC_CompSnapShot_RecInstall : public TDC_section {
 public:
  using TDC_section::TDC_section;
  bool IsRec = false;
  void DoReport() override;
};

class TDC_CompSnapShot_OrderAlert : public TDC_section {
 public:
  explicit TDC_CompSnapShot_OrderAlert(Tu_session& s);
  int ordertypeId() const { return FordertypeId; }
  void SetordertypeId(int value);
  void DoReport() override;

 private:
  int FordertypeId = 0;
};

// ---- income and expense pies ------------------------------------------------------------------------
class TAccountPie : public TDC_Widget {
 public:
  TAccountPie(Tu_session& s, bool income) : TDC_Widget(s), income_(income) {}
  TStrings acc_list;
  int cur_id = 0, PeriodId = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override { Run(true); }
  void Do_new_Report() override { Run(false); }
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(bool classic);
  bool income_;
};
class TDC_CompSnapShot_IncomeChart : public TAccountPie {
 public:
  explicit TDC_CompSnapShot_IncomeChart(Tu_session& s) : TAccountPie(s, true) {}
};
class TDC_CompSnapShot_ExpensecChart : public TAccountPie {
 public:
  explicit TDC_CompSnapShot_ExpensecChart(Tu_session& s) : TAccountPie(s, false) {}
};

// ---- income against expenses by month ------------------------------------------------------------
class TDC_CompSnapShot_ExpensecIncomeCompChart : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings inacc_list, outacc_list;
  int cur_id = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override;
  void Do_new_Report() override;
  std::string AsJson() override { return widgets::ColumnsChartJson(*this, 2); }

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- this year against last year ------------------------------------------------------------------
class TLastYearChart : public TDC_Widget {
 public:
  TLastYearChart(Tu_session& s, bool income) : TDC_Widget(s), income_(income) {}
  TStrings acc_list;
  int cur_id = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override;
  void Do_new_Report() override;
  std::string AsJson() override { return widgets::ColumnsChartJson(*this, 1); }

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  struct Year;
  void Select(SqlLines& sql, const Year& y);
  bool income_;
};
class TDC_CompSnapShot_IncomeCompLastYearChart : public TLastYearChart {
 public:
  explicit TDC_CompSnapShot_IncomeCompLastYearChart(Tu_session& s) : TLastYearChart(s, true) {}
};
class TDC_CompSnapShot_ExpensesCompLastYearChart : public TLastYearChart {
 public:
  explicit TDC_CompSnapShot_ExpensesCompLastYearChart(Tu_session& s) : TLastYearChart(s, false) {}
};

// ---- best customers and suppliers -------------------------------------------------------------------
class TBestPartiesChart : public TDC_Widget {
 public:
  TBestPartiesChart(Tu_session& s, bool customers) : TDC_Widget(s), customers_(customers) {}
  int PeriodId = 0, ClientsCount = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override { Run(true); }
  void Do_new_Report() override { Run(false); }
  std::string AsJson() override { return ToPie_BarChartJson("Client_Name", "t", "bar"); }

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(bool classic);
  bool customers_;
};
class TDC_CompSnapShot_BestClientsChart : public TBestPartiesChart {
 public:
  explicit TDC_CompSnapShot_BestClientsChart(Tu_session& s) : TBestPartiesChart(s, true) {}
};
class TDC_CompSnapShot_BestVendorsChart : public TBestPartiesChart {
 public:
  explicit TDC_CompSnapShot_BestVendorsChart(Tu_session& s) : TBestPartiesChart(s, false) {}
};

// ---- balances ---------------------------------------------------------------------------------------
class TDC_CompSnapShot_AccBalance : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings acc_list, color_list;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(const TStrings& entries, bool classic);
};

class TPartyBalance : public TDC_Widget {
 public:
  TPartyBalance(Tu_session& s, bool customers) : TDC_Widget(s), customers_(customers) {}
  TStrings client_list, group_list;  // suppliers: client_list is the vendor list
  int cur_id = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override { Run(true); }
  void Do_new_Report() override { Run(false); }
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(bool classic);
  bool customers_;
};
class TDC_CompSnapShot_ClientsBalance : public TPartyBalance {
 public:
  explicit TDC_CompSnapShot_ClientsBalance(Tu_session& s) : TPartyBalance(s, true) {}
};
class TDC_CompSnapShot_VendorsBalance : public TPartyBalance {
 public:
  explicit TDC_CompSnapShot_VendorsBalance(Tu_session& s) : TPartyBalance(s, false) {}
};

// ---- best items, cost centres, account groups -------------------------------------------------------
class TDC_CompSnapShot_BestItemChart : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int PeriodId = 0, ItemssCount = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override { Run(10); }
  void Do_new_Report() override { Run(ItemssCount); }
  std::string AsJson() override { return ToPie_BarChartJson("Mat_NAme", "t", "bar"); }

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(int limit);
};

class TDC_CompSnapShot_CostCenterChart : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings ccs_list;
  int PeriodId = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override;
  void Do_new_Report() override;
  std::string AsJson() override { return ToPie_BarChartJson("CC_Name", "acc_balance2", "bar"); }

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(const TStrings& entries);
};

class TDC_CompSnapShot_GroupAccsChart : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int PeriodId = 0, cur_id = 0;
  TStrings acc_list;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void DoReport() override;
  void Do_new_Report() override;
  std::string AsJson() override { return ToPie_BarChartJson("accname", "acc_balance2", "bar"); }

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  void Run(const TStrings& entries);
};

// ---- sales statistics -------------------------------------------------------------------------------
class TDC_CompSnapShot_SalesStatistics : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings mat_list, class_list, salesman_list, salesman_group_list, customer_group_list;
  int PeriodId = 0;
  bool groupbydate = false;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- stock status, expiring stock, clients over their limit ------------------------------------------
class TDC_CompSnapShot_MatStatus : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings mat_list, class_list;
  int store_id = 0, branch_id = 0, dayscount = 0;
  double from = 0, toval = 0;
  int statustype = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

class TDC_CompSnapShot_MatExpiration : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int class_id = 0, store_id = 0, dayscount = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

class TDC_CompSnapShot_ClientOverLimit : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int group_id = 0, sec_salesman_id = 0, period_id = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- currency history and paper notes ------------------------------------------------------------
void GetCurrencyChangesReport(TQuery& qry, Tu_session& session, int curId);

class TDC_CompSnapShot_CurrencyHistoryChart : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int CurId = 0;
  bool groupbydate = false;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

class TDC_CompSnapShot_Securities : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings source_list;
  int during = 0, accid = 0, operationid = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- saved-reports tile and customers' shares -------------------------------------------------------
class TDC_CompSnapShot_RTD : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int rtdtypeid = 0;
  TStrings id_list;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override {}
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;

 private:
  struct Entry {
    int id;
    std::string idText;
    bool selected;
    std::string name;
  };
  std::vector<Entry> Entries();
};

class TDC_CompSnapShot_CompareClients : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  TStrings clientlist;
  int PeriodId = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override { return ToPie_BarChartJson("Client_Name", "t", "pie"); }

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- due maturities -----------------------------------------------------------------------------------
class TDC_CompSnapShot_Maturities : public TDC_Widget {
 public:
  using TDC_Widget::TDC_Widget;
  int during = 0, operationid = 0;
  std::string GetMyParam() override;
  std::string get_params_as_JSstring() override;
  void Do_new_Report() override;
  std::string AsJson() override;

 protected:
  void SetParams(const boost::json::object& p) override;
};

// ---- any report as a section --------------------------------------------------------------------------
class TDC_CustomReport : public TDC_section {
 public:
  explicit TDC_CustomReport(Tu_session& s);
  ~TDC_CustomReport() override;
  std::string editedcontrols;
  const std::string& EditedFuncParams() const { return FEditedfuncparams; }
  void SetUser_func_params(const std::string& value) override;
  std::string GetMyParam() override { return ""; }
  void DoReport() override;
  void Do_new_Report() override { DoReport(); }
  std::string AsJson() override;
  std::string getcaption();
  TBC_Report& Report() { return *FReport; }

 private:
  std::string ChartJson();
  std::unique_ptr<TBC_Report> FReport;
  boost::json::object FReportJson, FReportRes;
  std::string FEditedfuncparams;
};

}  // namespace quenda
