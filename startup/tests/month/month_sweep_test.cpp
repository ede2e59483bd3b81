// Every report and every dashboard widget run on the month company: in each of its modes, with
// its form's defaults and with its options switched on. None may fail on the server, and each
// report that the month gives data returns rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/main_thread.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/json/json_control.h"
#include "core/lang/shipped_terms.h"
#include "core/types/term_text.h"
#include "core/types/account_exception.h"
#include "reports/dashboard/dashboard.h"
#include "reports/framework/report.h"
#include "reports/framework/report_dispatch.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/report_unit.h"
#include "session/base/session.h"
#include "startup/tests/month/month_company.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;
using namespace std::chrono_literals;

// The report ids this sweep runs: every id of the dispatch table (a test below holds them equal,
// so a new report cannot be left out).
const std::vector<int> kReportIds = {
    10,  11,  13,  14,  16,  21,  25,  26,  28,  30,  31,  32,  33,  42,  63,  175, 186, 187, 201, 289, 292,
    293, 302, 359, 361, 475, 482, 483, 488, 497, 509, 524, 534, 538, 539, 540, 542, 560, 597, 685, 688, 695,
    704, 707, 708, 709, 710, 711, 712, 713, 714, 724, 725, 726, 727, 728, 729, 730, 731, 732, 733, 734, 735,
    737, 740, 760, 765, 780, 783, 784, 785, 786, 787, 789, 844, 853, 857, 859, 870, 871, 872, 878, 893, 900,
    901, 902, 1014, 1023, 1024};

// The widget function ids this sweep runs: every id with a widget class.
const std::vector<int> kWidgetIds = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19,
                                     20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};

// Reports without rows on the month company, and why.
const std::set<int> kNoRowsInTheMonth = {
    16,    // expiring items: the milk keeps longer than the report looks ahead
    293,   // operating account: the chart has no final account "03"
    359,   // income list: its accounts are the user's choice, none by default
    361,   // cash flow: its accounts are the user's choice, none by default (a refusal)
    475,   // mobile sales devices: none
    534,   // bank collations: none
    538,   // gift items: no line gave a gift
    539,   // reference follow-up: no bill was made from another
    497,   // custom reports: the company saved none, and sub id 0 names none (a refusal)
    695,   // negative output: no store went below zero
    725,   // restaurant log, printing: no table bill was printed
    726,   // restaurant log, price edits: none
    729,   // restaurant log, items changed between tables: none
    730,   // restaurant log, tables added: none
    731,   // restaurant log, tables deleted: none
    732,   // restaurant log, closes undone: none
    733,   // restaurant log, items deleted: none
    735,   // restaurant log, quantity edits: none
    737,   // reference search: no bill was made from another
    740,   // client targets: none set
    760,   // sales by supplier: no item names its supplier
    780,   // device paths: none
    783,   // point-of-sale log, price edits: none
    784,   // point-of-sale log, quantity edits: none
    785,   // point-of-sale log, items deleted: none
    786,   // point-of-sale log, returns: none
    787,   // point-of-sale log, supervisor permissions: none
    844,   // client points: none
    853,   // point-of-sale item discounts: none
    870,   // delivery orders: none
    871,   // industry orders: none
    872,   // kitchen print queue: the restaurant has no kitchen printer, so nothing was queued
    878,   // driver targets: none set
    900,   // permission requests: none
    901,   // point-of-sale discounts: none
    902,   // reference bills: no bill was made from another
    1023,  // point-of-sale discount vouchers: none
    1024,  // alternative items: the item card keeps no alternative code
};

enum class Mode { Plain, ResultTable, Threaded };
const char* Name(Mode m) { return m == Mode::Plain ? "plain" : m == Mode::ResultTable ? "result table" : "threaded"; }

// How one run ended: rows, a refusal of the business rules (code), or a failure.
struct Outcome {
  int rows = -1;
  int refused = 0;
  std::string failure;
};

// The sweep runs under each option profile of the month, since options change the statements.
class MonthSweep : public ::testing::TestWithParam<MonthProfile> {
 protected:
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  void SetUp() override { session_ = MonthSession(TheMonthCompany(GetParam())); }
  const MonthIds& Ids() const { return TheMonthCompany(GetParam()).ids; }

  // Calls `visit` for every control of the form, in groups too.
  static void ForEachControl(TJsonHelper& json, const std::function<void(TJsonControl*)>& visit) {
    std::function<void(TJsonControl*)> walk = [&](TJsonControl* c) {
      visit(c);
      for (int i = 0; i < c->SubControlCount(); ++i) walk(c->GetSub(i));
    };
    for (int k = 0; k < json.GetCatCount(); ++k)
      for (int i = 0; i < json.GetCat(k)->GetControlCount(); ++i) walk(json.GetCat(k)->GetControl(i));
  }

  // Sets every check box of the form (to `only` alone when named), and narrows every date
  // range that has a date to the month.
  static void CheckBoxes(TJsonHelper& json, const std::string& only = "") {
    ForEachControl(json, [&](TJsonControl* c) {
      const std::string name = c->Controlname();
      if (c->ControlType() == ctCheckBox) json.SetControlValue(name, Variant(only.empty() || name == only));
      if (c->ControlType() == ctDate && c->Getvalue().ToFloat() != 0) {
        const bool from = name.find("FROM") != std::string::npos || name.find("FRM") != std::string::npos;
        json.SetControlValue(name, Variant(from ? MonthDay(1) : MonthEnd()));
      }
    });
  }

  // The names of the form's check boxes; none when the form refuses.
  std::vector<std::string> CheckBoxNames(int repid) {
    std::vector<std::string> names;
    try {
      TBC_Report report(*session_, repid);
      report.get_param_search(false, true, false);
      ForEachControl(report.json, [&](TJsonControl* c) {
        if (c->ControlType() == ctCheckBox) names.push_back(c->Controlname());
      });
    } catch (const EAccountException&) {
    }
    return names;
  }

  Outcome Run(int repid, Mode mode, bool options, const std::function<void(TJsonHelper&)>& shape = {}) {
    Outcome out;
    bj::object res;
    Tconnection& conn = session_->Connection();
    auto q1 = conn.CreateQuery(), q2 = conn.CreateQuery(), q3 = conn.CreateQuery();
    SimpleMainLoop loop;
    bool ended = false;
    std::string threadError;
    try {
      // A report without its sub id's definition (497) refuses while it builds its form.
      TBC_Report report(*session_, repid);
      report.get_param_search(false, true, false);
      if (options) CheckBoxes(report.json);
      if (shape) shape(report.json);
      if (mode == Mode::ResultTable) report.AddResultsToTempTable = "month_result";
      if (mode == Mode::Threaded) {
        SetMainThreadQueue(&loop);
        report.DoSearch(*q1, &res, q2.get(), q3.get(), nullptr, [&](const std::string&) { ended = true; }, true, true,
                        [&](int code, const std::string& msg) { threadError = std::to_string(code) + " " + msg; });
        for (int i = 0; i < 1500 && !ended; ++i) loop.RunUntil([&] { return ended; }, 20ms);
        SetMainThreadQueue(nullptr);
        if (!ended) out.failure = "no end after 30 s";
      } else {
        report.DoSearch(*q1, &res, q2.get(), q3.get(), nullptr, nullptr, false, true);
      }
    } catch (const EAccountException& e) {
      SetMainThreadQueue(nullptr);
      out.refused = e.ErrCode();
      return out;
    } catch (const std::exception& e) {
      SetMainThreadQueue(nullptr);
      out.failure = e.what();
      return out;
    }
    if (!threadError.empty()) out.failure = threadError;
    if (mode == Mode::ResultTable) {
      out.rows = conn.RunSelect("select count(*) from month_result", Variant(-1)).ToInt64();
      conn.RunCommand("drop temporary table if exists month_result");
    } else {
      const bj::value* data = res.if_contains("DATA");
      out.rows = data && data->is_array() ? static_cast<int>(data->as_array().size()) : 0;
    }
    return out;
  }

  // The report's result on the caller's thread, serialised or answered as text; "" when it
  // refuses or fails (the sweep above reports those).
  std::string Answer(int repid, bool options, bool asText) {
    try {
      TBC_Report report(*session_, repid);
      report.get_param_search(false, true, false);
      if (options) CheckBoxes(report.json);
      Tconnection& conn = session_->Connection();
      auto q1 = conn.CreateQuery(), q2 = conn.CreateQuery(), q3 = conn.CreateQuery();
      if (asText) return report.DoSearchJson(*q1, q2.get(), q3.get(), true);
      bj::object res;
      report.DoSearch(*q1, &res, q2.get(), q3.get(), nullptr, nullptr, false, true);
      return bj::serialize(res);
    } catch (const std::exception&) {
      return "";
    }
  }

  std::unique_ptr<Tu_session> session_;
};

TEST_P(MonthSweep, TheSweepCoversTheDispatchTableAndTheWidgetTable) {
  std::vector<int> dispatch;
  for (const TReportRow& r : ReportRows()) dispatch.push_back(r.Id);
  EXPECT_EQ(kReportIds, dispatch);
  EXPECT_EQ(kWidgetIds, RegisteredSectionIds());
  for (int id : kReportIds) EXPECT_NE(FindReportUnit(id), nullptr) << id;
}

TEST_P(MonthSweep, EveryReportRunsInEachModeWithoutAServerError) {
  std::string failures, empty;
  for (int repid : kReportIds) {
    const TReportRow* row = FindReportRow(repid);
    std::vector<Mode> modes = {Mode::Plain};
    if (!(row->Variants & rvNoResultTable)) modes.push_back(Mode::ResultTable);
    if (!(row->Variants & rvUnthreaded)) modes.push_back(Mode::Threaded);
    int rows = 0;
    for (bool options : {false, true}) {
      for (Mode mode : modes) {
        const Outcome o = Run(repid, mode, options);
        const std::string run = std::to_string(repid) + " " + Name(mode) + (options ? " with options" : "");
        if (!o.failure.empty()) failures += run + ": " + o.failure.substr(0, o.failure.find("\nSQL:")) + "\n";
        if (mode == Mode::Plain) rows = std::max(rows, o.rows);
      }
    }
    if (rows <= 0 && !kNoRowsInTheMonth.contains(repid)) empty += " " + std::to_string(repid);
  }
  EXPECT_EQ(failures, "");
  EXPECT_EQ(empty, "");
}

// A combo opens on one item, the one its form names: the form's default never marks the first
// item on top of a list that marks its own.
TEST_P(MonthSweep, EveryComboOpensOnOneItemAndTheNamedDefaults) {
  std::string failures;
  for (int repid : kReportIds) {
    try {
      TBC_Report report(*session_, repid);
      report.get_param_search(false, true, false);
      ForEachControl(report.json, [&](TJsonControl* c) {
        if (c->ControlType() != ctCombo) return;
        const bj::value* items = c->Node().if_contains("Items");
        int marked = 0;
        if (items && items->is_array())
          for (const bj::value& item : items->as_array())
            if (const bj::value* sel = item.as_object().if_contains("ItemSelected"); sel && sel->is_bool())
              marked += sel->as_bool() ? 1 : 0;
        if (marked > 1) failures += std::to_string(repid) + " " + c->Controlname() + " marks " +
                                    std::to_string(marked) + "\n";
      });
    } catch (const EAccountException&) {
    }
  }
  EXPECT_EQ(failures, "");
  // The values each list opens on, combos and multi-selects alike: lists that mark their own items,
  // and multi-selects whose form names a few items, where a default by position would add one more.
  const struct {
    int repid;
    const char* control;
    std::string values;
  } defaults[] = {
      {509, "cboEvery", "1"},
      {1014, "Cb_Ut", "50000"},
      {857, "Cb_Ut", "55000"},
      {539, "Cb_RefType", "1"},
      {902, "Cb_RefType", "0"},
      {870, "ch_OrderBy", "1"},
      {870, "ch_GroupBy", "1"},
      {870, "cb_BillSource", "1"},
      {11, "cb_status", "2"},
      {538, "Cb_GiftMat", "2"},
      {10, "ch_GroupBy", "0,2"},
      {13, "ch_GroupBy", "0,2"},
      {540, "Cb_ShowOptions", "0,2,5"},
      {540, "ch_GroupBy", "0"},
      {760, "ch_GroupBy", "0,1"},
      {30, "cbshow", "0"},
      {30, "ch_Options", session_->Options().EnabelMultiAccCurreny ? "1,3,10" : "1,3"},
      {31, "ch_Options", "3"},
      {175, "ch_GroupBy", "1"},
      {475, "cb_OPType", "1,2,3,4,5"},
      {475, "ch_GroupBy", "1"},
      {524, "ch_GroupBy", "1"},
      {524, "cb_PcSource", "1,2"},
      {289, "ch_ViewAccs", "0,1,2"},
  };
  for (const auto& d : defaults) {
    TBC_Report report(*session_, d.repid);
    report.get_param_search(false, true, false);
    const TJsonControl* c = report.json.GetControl(d.control);
    ASSERT_NE(c, nullptr) << d.repid << " " << d.control;
    EXPECT_EQ(c->GetStrVal(), d.values) << d.repid << " " << d.control;
  }
}

// In an English session no form reads as a placeholder: categories, captions and list items
// all have their texts.
TEST_P(MonthSweep, EveryFormReadsInEnglish) {
  SetTermTranslator([](int term) { return ShippedTermTexts().Text(term, false); });
  struct MonthTexts {  // the month's own texts again, however the test ends
    ~MonthTexts() { SetTermTranslator([](int term) { return "T" + std::to_string(term); }); }
  } restore;
  std::string placeholders;
  const auto placeholder = [](const std::string& text) { return text.rfind("[term ", 0) == 0; };
  for (int repid : kReportIds) {
    try {
      TBC_Report report(*session_, repid);
      report.get_param_search(false, true, false);
      const std::string at = std::to_string(repid) + " ";
      for (int k = 0; k < report.json.GetCatCount(); ++k)
        if (placeholder(report.json.GetCat(k)->catcaption()))
          placeholders += at + report.json.GetCat(k)->catname() + ": " + report.json.GetCat(k)->catcaption() + "\n";
      ForEachControl(report.json, [&](TJsonControl* c) {
        if (placeholder(c->ControlCaption())) placeholders += at + c->Controlname() + ": " + c->ControlCaption() + "\n";
        for (int i = 0; i < c->ItemCount(); ++i)
          if (placeholder(c->GetItem(i).ItemName))
            placeholders += at + c->Controlname() + " item: " + c->GetItem(i).ItemName + "\n";
      });
    } catch (const EAccountException&) {
    }
  }
  EXPECT_EQ(placeholders, "");
}

// A check box can change the statements only while others are off (one replacing another's
// table, say): each on alone, so that the server's log holds each of those statements too.
TEST_P(MonthSweep, EveryReportRunsWithEachOfItsCheckBoxesOnAlone) {
  std::string failures;
  for (int repid : kReportIds)
    for (const std::string& box : CheckBoxNames(repid)) {
      const Outcome o = Run(repid, Mode::Plain, false, [&](TJsonHelper& j) { CheckBoxes(j, box); });
      if (!o.failure.empty())
        failures += std::to_string(repid) + " " + box + ": " + o.failure.substr(0, o.failure.find("\nSQL:")) + "\n";
    }
  EXPECT_EQ(failures, "");
}

// The account ageing over a list of accounts, with its maturities and unrelated payments: the
// list's table joins several of its statements, once in each.
TEST_P(MonthSweep, TheAccountAgeingOverChosenAccounts) {
  const MonthIds& ids = Ids();
  for (Mode mode : {Mode::Plain, Mode::ResultTable}) {
    const Outcome o = Run(712, mode, true, [&](TJsonHelper& j) {
      j.SetControlValue("Frame_Acc1", Variant(ids.customers));
      j.GetControl("F_MSAccs")->SetStrVal(std::to_string(ids.cash));
      j.SetControlValue("ch_show", Variant("1,2"));
    });
    EXPECT_EQ(o.failure, "") << Name(mode);
    EXPECT_GT(o.rows, 0) << Name(mode);
  }
}

TEST_P(MonthSweep, EveryReportAnswersAsTextWhatItsResultSerialises) {
  std::string differ;
  for (int repid : kReportIds)
    for (bool options : {false, true}) {
      const std::string objects = Answer(repid, options, false), text = Answer(repid, options, true);
      // a report whose result changes from run to run (a clock, a fresh number) is left out
      if (text != objects && Answer(repid, options, false) == objects)
        differ += " " + std::to_string(repid) + (options ? "+" : "");
    }
  EXPECT_EQ(differ, "");
}

// Texts and dates that used to fail these reports on the server.
TEST_P(MonthSweep, ReportsThatFailedOnSomeTextsRefuseOrAnswer) {
  const MonthIds& ids = Ids();
  const std::string hostile = "x' or 'a'='a";
  // The alternative items: each attribute text filters the item, not its alternative.
  for (const char* frame : {"Frm_Color", "Frm_Size", "Frm_Source", "Frm_Percent", "Frm_chemical", "Frm_Note",
                            "Frm_ManuComp"}) {
    const Outcome o = Run(1024, Mode::Plain, false, [&](TJsonHelper& j) { j.GetControl(frame)->SetStrVal(hostile); });
    EXPECT_EQ(o.failure, "") << frame;
    EXPECT_EQ(o.rows, 0) << frame;
  }

  // Daily columns over decades: refused before the server is asked; over the month: answered.
  const auto days = [](const char* from, const char* to, TDateTime first, TDateTime last) {
    return [=](TJsonHelper& j) {
      j.SetControlValue("cboEvery", Variant(0));
      j.SetControlValue(from, Variant(first));
      j.SetControlValue(to, Variant(last));
    };
  };
  const TDateTime farAway = MonthDay(1).AddMonths(12 * 80);
  EXPECT_EQ(Run(714, Mode::Plain, false, days("DFrom", "DTo", MonthDay(1), farAway)).refused, kTooManyPeriods);
  const Outcome comparison = Run(714, Mode::Plain, false, days("DFrom", "DTo", MonthDay(1), MonthEnd()));
  EXPECT_EQ(comparison.failure, "");
  EXPECT_GT(comparison.rows, 0);
  const auto cash = [&](const std::function<void(TJsonHelper&)>& more) {
    return [=](TJsonHelper& j) {
      j.SetControlValue("MutilIncomeAccs", Variant(std::to_string(ids.cash)));
      more(j);
    };
  };
  EXPECT_EQ(Run(361, Mode::Plain, false, cash(days("DT_Frm", "Dt_To", MonthDay(1), farAway))).refused,
            kTooManyPeriods);
  const Outcome flow = Run(361, Mode::Plain, false, cash(days("DT_Frm", "Dt_To", MonthDay(1), MonthEnd())));
  EXPECT_EQ(flow.failure, "");
  EXPECT_GT(flow.rows, 0);

  // The kitchen print queue lives in the master database.
  for (Mode mode : {Mode::Plain, Mode::ResultTable, Mode::Threaded})
    EXPECT_EQ(Run(872, mode, false).failure, "") << Name(mode);
}

TEST_P(MonthSweep, EveryWidgetAnswersInEachOfItsModes) {
  for (int func : kWidgetIds) {
    SCOPED_TRACE("widget " + std::to_string(func));
    for (bool classic : {true, false}) {
      auto w = TDC_section::create_sec_by_func_id(*session_, func);
      ASSERT_TRUE(w);
      try {
        w->set_user_func_params(w->myparam());
        classic ? w->DoReport() : w->Do_new_Report();
        EXPECT_FALSE(w->AsJson().empty());
      } catch (const EDatabaseError& e) {
        ADD_FAILURE() << (classic ? "classic: " : "new: ") << e.what();
      } catch (const EAccountException&) {
        // a refusal of the business rules, not a fault of the query
      } catch (const std::logic_error&) {
        // the widget has no such mode
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, MonthSweep,
                         ::testing::Values(MonthProfile::Default, MonthProfile::StoreCosts,
                                           MonthProfile::BranchSeries),
                         [](const ::testing::TestParamInfo<MonthProfile>& p) { return ProfileName(p.param); });

}  // namespace
}  // namespace quenda::test
