// TDC_Rest_tables: the SQL and the operations on the bills of restaurant tables. A table bill
// is open while its table-link row (pos_add_tb, or add_tb when the company posts point-of-sale
// bills as ordinary bills) has no closing time; a table may hold several open bills (split).
//
// What callers may rely on:
// - Table and bill ids reach SQL as integers; texts are quoted.
// - openTb finds the table's open bill (the lowest matching row) and only creates one when
//   asked and the table exists.
// - A new table bill carries no number (bill_tid 0) unless the option Res_SetBillAtTbOPen is on.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class SqlLines;
class TClientDataSet;
class Tconnection;
class Tu_session;

// The names of the bill, table-link and line tables of table bills.
struct TTableBillTables {
  std::string bill, add_tb, detail;
};

class TDC_Rest_tables {
 public:
  explicit TDC_Rest_tables(Tconnection&) {}
  virtual ~TDC_Rest_tables() = default;

  // The tables of the session's mode (option AutoPostPosBills), or always the POS tables.
  static TTableBillTables Tables(Tu_session& session, bool AlwaysPos = false);

  // One row per table with an open bill (optionally of one hall and one table); SplitCount is
  // the number of open bills of the table.
  static void GetActiveTblSql(Tu_session& session, SqlLines& Sql, int hall_id, int TbId);
  static bool get_active_tables(Tu_session& session, TClientDataSet& dt, int hall_id);
  // Every table of the hall, active or not, without an open bill.
  static bool get_Empty_tables(Tu_session& session, TClientDataSet& dt, int hall_id);
  static void GetTblStat(SqlLines& Sql, int TbId);
  // The reservation of the table that makes it reserved now: from 3 hours before until
  // Res_CancelResMin minutes after it.
  static void GetTBReservInfo(Tu_session& session, SqlLines& Sql, int TbId);
  // The latest line of bill `BillId`.
  static void GetTblInfoSql(Tu_session& session, SqlLines& Sql, int BillId);
  // True when the bill was posted with its voucher.
  static bool Check_TableBillIfClosed(Tu_session& session, int Bill_id);
  // The open bills of a split table in id order, numbered 1, 2, ... (intvar), with the text after
  // the first "-" of their notes, else their receipt number (billclient), and whether printed.
  static std::string GetSplitedTblBillIDSql(Tu_session& session, int ATbId);
  static int GetTbCCID(Tu_session& session, int ATypeCCId);
  static int GetResBillTypeIndex(Tu_session& session, int SectionID);
  static bool openTb(Tu_session& session, int TbId, const std::string& ABill_uuid, bool& AlreadyOPend, int& bill_id,
                     int& Bill_tid, int BilltypeId, int ASpecialBillId, bool AOPenBillIfNotExits);
  // Writes the header of a new table bill when B_ID is 0 (B_ID, Btid and bill_tid answered).
  static void InsertTbBill(Tu_session& session, const std::string& ABill_uuid, std::string& Btid, int& bill_tid,
                           int& B_ID, const std::string& tbcode, const std::string& SecName, int tbid, int PriLevel,
                           int TbSecId, int SpecialBillTypeID, int SpecialPreLeval, TDateTime Create_Date,
                           TDateTime Movement_Date, TDateTime Create_Time, TDateTime Bill_CheckTime,
                           TDateTime bill_cdatetime, TDateTime alterdatetime, std::string& Fld_R_ID);

};

class TBC_Rest_tables : public TDC_Rest_tables {
 public:
  using TDC_Rest_tables::TDC_Rest_tables;
};

}  // namespace quenda
