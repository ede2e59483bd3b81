// The kitchen print queue report on a small company: jobs of two companies in the queue table,
// the state filters, the member filters of the job text and the shown times.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"

namespace quenda {
namespace detail_kitchen_queue_report_test {

using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Jobs (compact JSON, as the kitchen writes them): 1 waiting, 2 failed with its error, 3 printed,
// 4 another company's, 5 of bill 120, 6 state 5; all added today at 10:00 except 5 (yesterday).
const char kRows[] = R"(
CREATE TABLE IF NOT EXISTS `info_print` (
  `info_print_id` int(11) unsigned NOT NULL AUTO_INCREMENT, `info_print_val` text,
  `info_print_uuid` varchar(50) NOT NULL default '', `info_print_compid` int(10) default 0,
  `info_print_adddt` datetime default NULL, `info_print_printdt` datetime default NULL,
  `info_print_printstat` int(1) default 0, `info_print_except` text, `info_print_billid` int(11) default 0,
  `info_print_userid` int(11) default 0, `info_print_garsonid` int(11) default 0, `info_print_tbid` int(11) default 0,
  `info_print_printername` varchar(250) default NULL, PRIMARY KEY (`info_print_id`)) ENGINE=InnoDB;
insert into info_print (info_print_id,info_print_val,info_print_uuid,info_print_compid,info_print_adddt,info_print_printdt,info_print_printstat,info_print_except,info_print_billid,info_print_garsonid) values
 (1,'{"printername":"Grill","name":"ali","tb_code":"7","bill_tid":"12","userid":3,"lines":[]}','u1',0,concat(curdate(),' 10:00:00'),null,0,'',41,0),
 (2,'{"printername":"Bar","name":"ali","tb_code":"8","bill_tid":"13","userid":3,"lines":[]}','u2',0,concat(curdate(),' 10:00:00'),null,4,'paper out',42,5),
 (3,'{"printername":"Grill","name":"omar","tb_code":"7","bill_tid":"14","userid":4,"lines":[]}','u3',0,concat(curdate(),' 10:00:00'),concat(curdate(),' 10:01:30'),3,'old error',43,0),
 (4,'{"printername":"Grill","name":"x","tb_code":"7","bill_tid":"12","userid":3}','u4',9,concat(curdate(),' 10:00:00'),null,0,'',44,0),
 (5,'{"printername":"Grill","name":"ali","tb_code":"7","bill_tid":"120","userid":3}','u5',0,concat(curdate() - interval 1 day,' 10:00:00'),null,0,'',45,0),
 (6,'not json','u6',0,concat(curdate(),' 10:00:00'),null,5,'',46,0);
)";

class KitchenQueueReportTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartSuite(kRows);
    RegisterPosReports();
  }
  // The uuids of the rows; the dates default to today, the time window is left open.
  Strings Uuids(Controls c) {
    c.emplace("Dtp_FrmTme", Variant(TDateTime()));
    std::vector<std::string> rows;
    for (const std::string& r : test::RowTexts(test::RunReport(*session_, kKitchenQueueReportId, c), {"info_print_uuid"}))
      rows.push_back(r.substr(r.find('=') + 1));
    return rows;
  }
};

TEST_F(KitchenQueueReportTest, FiltersByStateMembersAndDate) {
  struct Case {
    const char* name;
    Controls controls;
    Strings uuids;
  } cases[] = {
      {"today's jobs of this company", {}, {"u1", "u2", "u3", "u6"}},
      {"waiting", {{"Cb_Printstat", Variant(1)}}, {"u1"}},
      {"state 5", {{"Cb_Printstat", Variant(2)}}, {"u6"}},
      {"printed or failed", {{"Cb_Printstat", Variant(3)}}, {"u2", "u3"}},
      {"bill 12, not 120", {{"suiNumberEdit2", Variant(12)}, {"DTP_From", Variant(Today().AddDays(-3))}}, {"u1"}},
      {"table 8", {{"Edt_Tbid", Variant(8)}}, {"u2"}},
      {"user 4", {{"frm_users", Variant(4)}}, {"u3"}},
      {"waiter 5", {{"frm_garson", Variant(5)}}, {"u2"}},
      // All of today's jobs were added at 10:00:00; the time window cuts within a day.
      {"from 10:00:01", {{"Dtp_FrmTme", Variant(TDateTime((10 * 3600 + 1) / 86400.0))}}, {}},
      {"up to 10:00", {{"Dtp_Totime", Variant(TDateTime(10 / 24.0))}}, {"u1", "u2", "u3", "u6"}},
      {"up to 9:59", {{"Dtp_Totime", Variant(TDateTime((9 * 60 + 59) / 1440.0))}}, {}},
      {"from yesterday", {{"DTP_From", Variant(Today().AddDays(-1))}}, {"u1", "u2", "u3", "u5", "u6"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Uuids(c.controls), c.uuids) << c.name;
}

TEST_F(KitchenQueueReportTest, RowsShowTheJobTheTimesAndOnlyAFailuresError) {
  const boost::json::object res = test::RunReport(*session_, kKitchenQueueReportId, {{"Dtp_FrmTme", Variant(TDateTime())}});
  EXPECT_EQ(test::RowTexts(res, {"printername", "tb_code", "bill_tid", "info_print_addTime", "info_print_printdt",
                                 "info_print_except"}),
            (Strings{"printername=Grill tb_code=7 bill_tid=12 info_print_addTime=10:00:00 info_print_printdt= info_print_except=",
                     "printername=Bar tb_code=8 bill_tid=13 info_print_addTime=10:00:00 info_print_printdt= "
                     "info_print_except=paper out",
                     "printername=Grill tb_code=7 bill_tid=14 info_print_addTime=10:00:00 info_print_printdt=10:01:30 "
                     "info_print_except=",
                     // A job text that is no JSON leaves its members empty.
                     "printername= tb_code= bill_tid= info_print_addTime=10:00:00 info_print_printdt= info_print_except="}));
}

}  // namespace detail_kitchen_queue_report_test
}  // namespace quenda
