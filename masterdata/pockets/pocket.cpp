#include "masterdata/pockets/pocket.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/addresses/address.h"
#include "masterdata/card/card_text.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/journal.h"

namespace quenda {

namespace {

constexpr int kPocketJournalOrigin = 20;

std::string PocketNum(int value) { return std::to_string(value); }

// Joins the items with the joiner as an item of its own between them.
std::string JoinedConditions(const StrArray& items, const char* joiner) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) AddMsgLine(joiner, text);
    AddMsgLine(item, text);
  }
  return text;
}

std::string InPolygon(const std::string& lats, const std::string& lngs) {
  return "( ( Client_Latitude<>'') and Acc_IsPositionInPolygon(Client_Latitude,Client_Longitude," +
         SqlQuotedStr(lats) + "," + SqlQuotedStr(lngs) + ")) ";
}

TPolygons ParsePolygons(const std::string& text) {
  TPolygons polygons;
  boost::system::error_code ec;
  const boost::json::value root = boost::json::parse(TrimView(text), ec);
  if (ec || !root.is_object()) return polygons;
  const boost::json::value* regions = root.as_object().if_contains("regions");
  if (!regions || !regions->is_array()) return polygons;
  const auto text_of = [](const boost::json::object& o, const char* key) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  for (const boost::json::value& region : regions->as_array()) {
    if (!region.is_object()) return polygons;  // what was read so far stays
    TPolygon polygon;
    polygon.Name = text_of(region.as_object(), "id");
    if (const boost::json::value* points = region.as_object().if_contains("pnts"); points && points->is_array()) {
      for (const boost::json::value& p : points->as_array()) {
        if (!p.is_object()) continue;
        polygon.Lat_Arr.push_back(text_of(p.as_object(), "lat"));
        polygon.Lng_Arr.push_back(text_of(p.as_object(), "lng"));
      }
    }
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}

}  // namespace

TDC_Pocket::TDC_Pocket(Tu_session& Sesstion) : FSession(Sesstion) { Clear(); }

void TDC_Pocket::Setpolygons_lst(const std::string& Value) {
  if (Value == Fpolygons_lst) return;
  Fpolygons_lst = Value;
  Polygons.clear();
  if (!TrimView(Value).empty()) Polygons = ParsePolygons(Value);
}

void TDC_Pocket::Clear() {
  FId = 0;
  for (std::string* text : {&Pocket_id, &Pocket_name, &client_groups, &Mat_groups, &mat_list, &regions_lst,
                            &bill_types, &bond_types, &papernote_types, &offers_lst, &custpayments_types})
    text->clear();
  Setpolygons_lst("");
  Bill_type_id = Return_type_id = Voucher_id = Driver_id = Transfer_id = stor_id = pocket_Price = 0;
  lastimpbillid = lastimpvoucherid = lastimplogid = syncfileid = cash_acc_id = pocket_type = 0;
  Export_mat = export_cust = export_users = export_logo = export_options = false;
  export_resons = Active_schedule = ForeDelway = export_clientstat = OrderDev = false;
  pocket_uuid = FSession.Functions()->GetNewUuid(false);
}

bool TDC_Pocket::Load(int id, const std::string& PocketId) {
  const std::string identifier(TrimView(PocketId));
  if (id <= 0 && identifier.empty()) return false;
  TQuery q(&FSession.Connection());
  q.SQL().Add("select * from tbl_pockets ");
  q.SQL().Add(id <= 0 ? "where upper(pocket_id) = upper(" + SqlQuotedStr(identifier) + ")"
                      : "where id = " + PocketNum(id));
  q.Open();
  if (q.IsEmpty()) return false;
  FId = RowInt(q, "id");
  Pocket_id = RowText(q, "pocket_id");
  Pocket_name = RowText(q, "pocket_name");
  Bill_type_id = RowInt(q, "bill_type_id");
  Return_type_id = RowInt(q, "return_type_id");
  Voucher_id = RowInt(q, "voucher_id");
  Driver_id = RowInt(q, "driver_id");
  Transfer_id = RowInt(q, "transfer_id");
  client_groups = RowText(q, "client_groups");
  Mat_groups = RowText(q, "mat_groups");
  mat_list = RowText(q, "mat_list");
  regions_lst = RowText(q, "regions_lst");
  Setpolygons_lst(RowText(q, "polygons_lst"));
  Export_mat = RowYes(q, "export_mat");
  export_cust = RowYes(q, "export_cust");
  export_users = RowYes(q, "export_users");
  export_logo = RowYes(q, "export_logo");
  export_options = RowYes(q, "export_options");
  stor_id = RowInt(q, "stor_id");
  export_resons = RowYes(q, "export_resons");
  Active_schedule = RowYes(q, "active_schedule");
  ForeDelway = RowYes(q, "foreDelway");
  pocket_Price = RowInt(q, "pocket_Price");
  lastimpbillid = RowInt(q, "lastimpbillid");
  lastimpvoucherid = RowInt(q, "lastimpvoucherid");
  lastimplogid = RowInt(q, "lastimplogid");
  syncfileid = RowInt(q, "syncfileid");
  export_clientstat = RowYes(q, "export_clientstat");
  OrderDev = RowYes(q, "OrderDev");
  bill_types = RowText(q, "bill_types");
  bond_types = RowText(q, "bond_types");
  papernote_types = RowText(q, "papernote_types");
  offers_lst = RowText(q, "offers_lst");
  cash_acc_id = RowInt(q, "cash_acc_id");
  custpayments_types = RowText(q, "custpayments_types");
  pocket_type = RowInt(q, "pocket_type");
  pocket_uuid = RowText(q, "pocket_uuid");
  return true;
}

bool TDC_Pocket::CheckData() {
  const bool sales_device = pocket_type == 0;
  if (TrimView(Pocket_id).empty()) RefuseCard(1481, TermText(4415));
  if (TrimView(Pocket_name).empty()) RefuseCard(1482, TermText(4415));
  if (Bill_type_id <= 0 && sales_device) RefuseCard(1483, TermText(4415));
  if (Return_type_id <= 0 && !OrderDev && sales_device) RefuseCard(1484, TermText(4415));
  if (Voucher_id <= 0 && !OrderDev && sales_device) RefuseCard(1485, TermText(4415));
  if (Transfer_id <= 0 && !OrderDev && sales_device) RefuseCard(1486, TermText(4415));
  if (stor_id <= 0 && !OrderDev) RefuseCard(1487, TermText(4415));
  if (FSession.Connection()
          .RunSelect("select id  from tbl_pockets where pocket_id=" + SqlQuotedStr(Pocket_id) + " and id!=" +
                         PocketNum(FId),
                     Variant(0))
          .ToInt64() != 0)
    RefuseCard(1488, TermText(4526));
  return true;
}

bool TDC_Pocket::CheckDelete() {
  Tconnection& c = FSession.Connection();
  if (c.RunSelect("select dev_id from salesdelegate_visits  where dev_id=" + PocketNum(FId), Variant(0)).ToInt64() != 0)
    RefuseCard(1489, TermText(4527));
  if (c.RunSelect("select dev_id from tbl_delways  where dev_id=" + PocketNum(FId), Variant(0)).ToInt64() != 0)
    RefuseCard(1490, TermText(4527));
  return true;
}

void TDC_Pocket::Journal(OPerationMode mode, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  if (!AddToPtpLog) return;
  WriteJournalEntry(FSession, {FId, pocket_uuid, kPocketJournalOrigin, 0, mode, TransActionLogUuid});
}

bool TDC_Pocket::Save(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  // The code check sees every device saved before this one.
  TNamesScope scope(FSession.Connection(), "tbl_pockets");
  if (ACheckData && !CheckData()) return false;
  if (pocket_uuid.empty()) pocket_uuid = FSession.Functions()->GetNewUuid(false);
  const bool update = FId != 0;
  SqlLines sql;
  const auto text = [&sql](const char* head, const std::string& v) { sql.Add(std::string(head) + SqlQuotedStr(v)); };
  const auto integer = [&sql](const char* head, int v) { sql.Add(std::string(head) + std::to_string(v)); };
  const auto flag = [&sql](const char* head, bool v) { sql.Add(std::string(head) + SqlQuotedStr(YN(v))); };
  sql.Add(update ? "update tbl_pockets set " : "insert into tbl_pockets set ");
  text("   pocket_id = ", Pocket_id);
  text(" , pocket_name = ", Pocket_name);
  integer(" , bill_type_id = ", Bill_type_id);
  integer(" , return_type_id = ", Return_type_id);
  integer(" , voucher_id = ", Voucher_id);
  integer(" , driver_id = ", Driver_id);
  integer(" , transfer_id = ", Transfer_id);
  text(" , client_groups = ", client_groups);
  text(" , mat_groups = ", Mat_groups);
  text(" , mat_list = ", mat_list);
  text(" , offers_lst = ", offers_lst);
  text(" , regions_lst = ", regions_lst);
  text(" , polygons_lst = ", Fpolygons_lst);
  flag(" , export_mat = ", Export_mat);
  flag(" , export_cust = ", export_cust);
  flag(" , export_users = ", export_users);
  flag(" , export_logo = ", export_logo);
  flag(" , export_options = ", export_options);
  integer(" , stor_id = ", stor_id);
  flag(" , export_resons = ", export_resons);
  flag(" , active_schedule = ", Active_schedule);
  flag(" , foreDelway = ", ForeDelway);
  integer(" , pocket_Price = ", pocket_Price);
  integer(" , lastimpbillid = ", lastimpbillid);
  integer(" , lastimpvoucherid = ", lastimpvoucherid);
  integer(" , lastimplogid = ", lastimplogid);
  integer(" , syncfileid = ", syncfileid);
  flag(" , export_clientstat = ", export_clientstat);
  flag(" , OrderDev = ", OrderDev);
  text(" , bill_types = ", bill_types);
  text(" , bond_types = ", bond_types);
  text(" , papernote_types = ", papernote_types);
  integer(" , cash_acc_id = ", cash_acc_id);
  text(" , custpayments_types = ", custpayments_types);
  integer(" , pocket_type = ", pocket_type);
  if (update)
    sql.Add(" where id = " + PocketNum(FId));
  else
    text(" , pocket_uuid = ", pocket_uuid);
  const int old_id = FId;
  try {
    FId = static_cast<int>(FSession.Connection().ExecuteInsert(sql.Text(), FId, true));
    Journal(update ? Myedit : MyInsert, AddToPtpLog, TransActionLogUuid);
    scope.Commit();
  } catch (...) {
    FId = old_id;
    throw;
  }
  return true;
}

// A device is deleted only when nothing refers to it: its visits and route plans stay valid.
bool TDC_Pocket::Delete(bool AddToPtpLog, const std::string& TransActionLogUuid) {
  CheckDelete();
  TTransactionScope scope(FSession.Connection());
  const bool deleted = FSession.Connection().RunCommand("delete from tbl_pockets where id=" + PocketNum(FId));
  Journal(MyDel, AddToPtpLog, TransActionLogUuid);
  scope.Commit();
  return deleted;
}

std::string TDC_Pocket::AddClientCondition(SqlLines* Sql) {
  StrArray or_list, and_list;
  const IntArray regions = ParseIdList(regions_lst);
  if (!regions.empty()) {
    TQuery q(&FSession.Connection());
    q.SQL().Add("select ca_id,ca_lat,ca_long from client_address where ca_id in (" + IntsToCommaText(regions) + ")");
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const std::string lat = q.FieldByName("ca_lat").AsString();
      if (!lat.empty()) {
        or_list.push_back("(( Client_Latitude<>'') and  Acc_IsPositionInPolygon(Client_Latitude,Client_Longitude," +
                          SqlQuotedStr(lat) + "," + SqlQuotedStr(q.FieldByName("ca_long").AsString()) + ")) ");
        continue;
      }
      std::string country, city, street, region;
      TDC_Address::GetClientAddressDetails(FSession, country, city, street, region, q.FieldByName("ca_id").AsInteger());
      and_list.clear();
      for (const auto& [column, name] : {std::pair{"client.Client_country=", &country}, {"client.Client_city=", &city},
                                         {"client.Client_street=", &street}, {"client.Client_region=", &region}})
        if (!name->empty()) and_list.push_back(column + SqlQuotedStr(*name));
      if (!and_list.empty()) or_list.push_back("(" + JoinedConditions(and_list, "and") + ")");
    }
  }
  for (const TPolygon& p : Polygons)
    or_list.push_back(InPolygon(StrArrayJoin(p.Lat_Arr, ",", false), StrArrayJoin(p.Lng_Arr, ",", false)));
  and_list.clear();
  if (!client_groups.empty() && client_groups != "all") {
    const IntArray groups = ParseIdList(client_groups);
    if (!groups.empty())
      and_list.push_back(" (client.ID_GROUP in " + FSession.AccFunctions()->Get_CustGroupssons(groups) + ")");
  }
  if (!or_list.empty()) and_list.push_back(" (" + JoinedConditions(or_list, "or") + ")");
  if (and_list.empty()) return "";
  const std::string result = "and (" + JoinedConditions(and_list, "and") + ")";
  if (Sql) Sql->Add(result);
  return result;
}

std::string TDC_Pocket::AddMatCondition(SqlLines* Sql) {
  const IntArray classes = ParseIdList(Mat_groups), items = ParseIdList(mat_list);
  const TBc_StorFunctions& stor = *FSession.StorFunctions();
  const auto class_items = [&] {
    return stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(classes) + ")", false);
  };
  std::string result;
  if (!classes.empty() && !items.empty()) {
    AddMsgLine(" and ((material.Material_id in (" + class_items() + "))", result);
    AddMsgLine(" or (material.Material_id in (" + IntsToCommaText(items) + ")))", result);
  } else if (!classes.empty()) {
    result = " and material.Material_id in (" + class_items() + ")";
  } else if (!items.empty()) {
    result = " and material.Material_id in (" + IntsToCommaText(items) + ")";
  }
  if (Sql && !result.empty()) Sql->Add(result);
  return result;
}

void TDC_Pocket::GetDevSchedule(Tu_session& Sesstion, TQuery& Qry, int ADevId, TDateTime SDate, TDateTime EDate,
                                const std::string& AddResultsToTempTable) {
  // The day's place in a repetition cycle counts whole days from the start, across year ends.
  const auto day_select = [&](TDateTime day) {
    const std::string d = SqlDateStr(day), since = "DATEDIFF(" + d + ",mdate)";
    SqlLines sql{"SELECT client.Client_ID",
                 LangNameItem(Sesstion, "Client_Name", "Client_EName", "Client_Name", true),
                 ",Client_F_Name,Client_Address,Client_Job,Client_TEL,Client_Mobile,Client_fax,Client_website,",
                 "Client_email,Client_Acc_ID,Client_Notes,IsSuplier,ID_GROUP,Client_tel2,Client_street,Client_region,",
                 "Client_city,Client_country,ClientBarcode,Client_Latitude,Client_Longitude,",
                 "  ifnull(cust_group.Group_Name,'') as Group_Name,",
                 "tbl_delways.id,",
                 "  tbl_delwaysdet.id as detid,",
                 "edate,repeatationmode,repcount,repdayes,dev_id",
                 "   ,date(" + d + ") as schdate ",
                 "FROM tbl_delways",
                 "  INNER JOIN tbl_delwaysdet ON tbl_delwaysdet.delways_id = tbl_delways.id",
                 "  INNER JOIN client ON client.Client_ID = tbl_delwaysdet.delwaysdet_orginid and delwaysdet_orgin=0",
                 "  LEFT OUTER JOIN cust_group ON client.ID_GROUP = cust_group.ID",
                 "  where true"};
    if (ADevId > 0) sql.Add("and   tbl_delways.dev_id=" + PocketNum(ADevId));
    sql.Add("and mdate<=" + d + " and (edate>=" + d + " or edate is null)");
    sql.Add("and (repeatationmode=0");
    sql.Add(" or (repeatationmode=1 and find_in_set(mod(" + since + "+1,repcount),repdayesids)>0)");
    sql.Add(" or (repeatationmode=2 and find_in_set(dayofweek(" + d + ")+7*mod(floor(" + since +
            "/7),repcount),repdayesids)>0))");
    return sql.Text();
  };
  std::vector<std::string> days;
  for (TDateTime day = SDate.DateOnly(); day <= EDate.DateOnly(); day = day.AddDays(1)) days.push_back(day_select(day));
  SqlLines& sql = Qry.SQL();
  if (AddResultsToTempTable.empty()) {
    Qry.close();
    sql.Clear();
    for (size_t i = 0; i < days.size(); ++i) {
      if (i > 0) sql.Add("union ");
      sql.Add(days[i]);
    }
    if (days.empty()) return;
    // One order over the union: the server takes no order inside a union's parts.
    sql.Add("order by schdate,id,detid ");
    Qry.Open();
    Qry.First();
    return;
  }
  const std::string& table = CheckSqlName(AddResultsToTempTable);
  if (days.empty()) return;
  // A temporary table leaves the caller's transaction open; the server's default engine holds the
  // clients' text columns, which a MEMORY table cannot.
  sql.Add("drop temporary table IF EXISTS " + table + ";");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + table + "  AS (" + days.front() +
          " order by schdate,tbl_delways.id,tbl_delwaysdet.id );");
  for (size_t i = 1; i < days.size(); ++i)
    sql.Add("insert into " + table + " " + days[i] + " order by schdate,tbl_delways.id,tbl_delwaysdet.id ;");
}

}  // namespace quenda
