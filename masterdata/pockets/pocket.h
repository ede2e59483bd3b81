// TDC_Pocket: the profile of one mobile sales device (table tbl_pockets): its identifier and
// name, the document types it issues, the store and price kind it sells from, what is exported
// to it, the clients and items it may serve (client groups, regions of the address tree,
// geo-fence polygons, item classes and items) and its synchronisation counters. It builds the
// SQL conditions that keep clients and items to the device's territory and expands route plans
// into one row per scheduled client and day.
//
// Callers may rely on: stored id lists (groups, regions, classes, items) reach SQL as integers;
// a malformed geo-fence text gives fewer polygons, never an error; save and delete are each one
// transaction with their journal entry; a device with visits or route plans is not deleted.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class SqlLines;
class TQuery;
class Tu_session;

struct TPolygon {
  std::string Name;  // the region's "id"
  StrArray Lat_Arr, Lng_Arr;
};
using TPolygons = std::vector<TPolygon>;

class TDC_Pocket {
 public:
  explicit TDC_Pocket(Tu_session& Sesstion);
  virtual ~TDC_Pocket() = default;

  void Clear();
  // By id, or (id <= 0) by the identifier, trimmed and compared without regard to case.
  bool Load(int id, const std::string& PocketId);
  bool CheckData();
  // Raises 1489 when the device has visits, 1490 when it has route plans.
  bool CheckDelete();
  bool Save(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid);
  virtual bool Delete(bool AddToPtpLog, const std::string& TransActionLogUuid);
  // The territory condition over `client` ("and (...)"), also added to Sql when given.
  std::string AddClientCondition(SqlLines* Sql);
  // The condition over `material` of the device's classes and items, also added to Sql.
  std::string AddMatCondition(SqlLines* Sql);
  // One SELECT per day from SDate to EDate of the clients the route plans schedule (of one
  // device when ADevId > 0). Without a table name the query is opened on their union; with one
  // the script that fills that temporary table is added to the query's SQL for the caller to run.
  static void GetDevSchedule(Tu_session& Sesstion, TQuery& Qry, int ADevId, TDateTime SDate, TDateTime EDate,
                             const std::string& AddResultsToTempTable);

  int Id() const { return FId; }
  const std::string& polygons_lst() const { return Fpolygons_lst; }
  // Stores the text and, when it changed, parses the geo-fences again.
  void Setpolygons_lst(const std::string& Value);

  std::string Pocket_id, Pocket_name;
  int Bill_type_id = 0, Return_type_id = 0, Voucher_id = 0, Driver_id = 0, Transfer_id = 0;
  std::string client_groups;  // group ids, or "all"
  std::string Mat_groups, mat_list, regions_lst;
  bool Export_mat = false, export_cust = false, export_users = false, export_logo = false, export_options = false;
  int stor_id = 0;
  bool export_resons = false, Active_schedule = false, ForeDelway = false;
  int pocket_Price = 0;
  int lastimpbillid = 0, lastimpvoucherid = 0, lastimplogid = 0, syncfileid = 0;
  bool export_clientstat = false, OrderDev = false;
  std::string bill_types, bond_types, papernote_types, offers_lst;
  int cash_acc_id = 0;
  std::string custpayments_types;
  int pocket_type = 0;  // 0 an ordinary sales device; others need no document types
  std::string pocket_uuid;
  TPolygons Polygons;

 private:
  void Journal(OPerationMode mode, bool AddToPtpLog, const std::string& TransActionLogUuid);

  int FId = 0;
  std::string Fpolygons_lst;
  Tu_session& FSession;
};

class TBC_Pocket : public TDC_Pocket {
 public:
  using TDC_Pocket::TDC_Pocket;
};

}  // namespace quenda
