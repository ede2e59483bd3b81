// The restaurant's master data: halls (table "section") holding tables (table "tb"). Both are
// cards on the master-data card pattern; a table card also carries the live state of its table
// (free, busy, disabled, reserved) with the facts of its open bill, and a hall can carry its
// tables (TBC_hall), read, saved and exchanged as one JSON object with a "tablelist".
//
// What callers may rely on:
// - Refusals raise EAccountException with their code before anything is written: 16410 no
//   code, 16411 no hall, 16412 a code taken by another active table of the hall, 16413 a busy
//   or reserved table disabled, 16401 no hall name, 16402 a hall name taken, 16403 a hall that
//   still has tables deleted, 1471 an ad-hoc table whose code is taken.
// - A hall's name never holds "-": each becomes a blank on save, in the object too.
// - Loading a hall's tables gives them strictly increasing positions; tables without one get
//   the lowest free positions, which are then stored.
#pragma once

#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "masterdata/card/card.h"

namespace quenda {

class TQuery;
class TDataSet;
class TBC_hall;

class TDC_TableCard : public TDc_Card {
 public:
  explicit TDC_TableCard(Tu_session& session);

  void Clear(bool SetDefaults) override;
  bool Load(int Id) override { return Load(Id, nullptr); }
  // From the current row of AQry when given, else from the stored row of Id.
  bool Load(int Id, const TDataSet* AQry);
  bool CheckData(OPerationMode mode) override;
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) override;
  bool Delete(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid,
              const TProcControl& SendToRecycle) override;
  std::string GetControls() override { return GetControls(Session()); }
  static std::string GetControls(Tu_session& Asession);
  void AsQuendaJson(boost::json::object& AResJson) const override;
  void FromQuendaJson(const boost::json::object& AResJson) override;

  bool DisableTable();
  bool EnableTable();
  void SaveTbIndex();

  int Tb_ID = 0;
  std::string TB_Code;
  int TB_SecID = 0;
  int TB_Status = 0;  // stored: 2 disabled; after Check_TBStat: 0 free, 1 busy, 2 disabled, 3 reserved
  bool TB_IsActive = true;
  std::string TB_Notes;
  int TB_CHNum = 0;
  int per_level = 0;
  bool Tb_Temp = false;
  bool Tb_ismangment = false;
  int tb_index = 0;
  std::string tb_uuid;
};

// One table with its live state.
class TDC_Table : public TDC_TableCard {
 public:
  explicit TDC_Table(Tu_session& session);
  void Clear(bool SetDefaults) override;

  // The state of the table (also stored in TB_Status) and the facts of its open bill; AQry,
  // when given, stands on the table's row of the open-bill query of its hall.
  int Check_TBStat(const TDataSet* AQry = nullptr);
  // Hours and minutes since the table was opened, by the times of day only.
  void CalcTimeDiff(int& H, int& M);
  TDateTime GetTbelOPenDAtetime() const;
  // "hh:mm" since the table was opened; empty for a table not open.
  std::string Usagetime() const;

  int Sg_CellId = 0;
  TDateTime TB_Ctime, TB_CDate;
  TDateTime TB_OrdrTime, TB_OrderDevTime;
  bool TB_ISPrintBill = false, TB_Isgetorder = false, TB_HaveOrder = false, Tb_IsSplited = false;
  int TB_BillId = 0, TB_Bill_tid = 0;
  double Tb_Total = 0;
  int Tb_GarsonId = 0;
  std::string Tb_GarsonName;
  int Tb_ClientsCount = 0;
  int Tb_GridIndex = 0;
  std::string Tb_ClientName;

 private:
  void ClearState();
  // The facts of the open bill (bill, times, waiter, persons, client), none.
  void ClearBillFacts();
};

class TBC_Table : public TDC_Table {
 public:
  explicit TBC_Table(Tu_session& session) : TDC_Table(session) {}
  TBC_hall* ParentHall = nullptr;
};

class TDC_HallCard : public TDc_Card {
 public:
  explicit TDC_HallCard(Tu_session& session);

  void Clear(bool SetDefaults) override;
  bool Load(int Id) override;
  bool CheckData(OPerationMode mode) override;
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) override;
  bool Delete(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid,
              const TProcControl& SendToRecycle) override;
  std::string GetControls() override { return GetControls(Session()); }
  static std::string GetControls(Tu_session& Asession);
  void AsQuendaJson(boost::json::object& AResJson) const override;
  void FromQuendaJson(const boost::json::object& AResJson) override;

  // The drawing of the hall as JPEG bytes (empty: none).
  void SetPicture(const std::string& APic) { sec_desgin = APic; }

  int Sec_ID = 0;
  std::string Sec_Name;
  std::string Sec_Notes;
  bool Is_active = true;
  TDateTime Create_date;
  int User_id = 0;
  bool havetax = true;
  int sec_brid = 0;
  int sec_ccid = 0;
  int sec_billtypeid = 0;
  std::string sec_desgin;
};

class TDC_hall : public TDC_HallCard {
 public:
  using TDC_HallCard::TDC_HallCard;
  // The hall's active tables the user's level may see (assigned to SpecialGarson, or
  // temporary, when ThereIsGarsonCustomTb), in position order.
  void GetHallTable(TQuery& Qry, bool ThereIsGarsonCustomTb, int SpecialGarson, bool Justopenedtb,
                    bool JustEmptyTb);
};

class TBC_hall : public TDC_hall {
 public:
  explicit TBC_hall(Tu_session& session);
  ~TBC_hall() override;

  void Add(std::unique_ptr<TBC_Table> Value);
  using TDC_hall::Delete;  // the hall's own delete as a card
  void Delete(int index);
  void Delete(const TBC_Table* val);
  void ClearTables();
  int Count() const { return static_cast<int>(FList.size()); }
  TBC_Table& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  TBC_Table* TableByCode(const std::string& tbcode) const;
  TBC_Table* TableByID(int tbid) const;
  // The hall's tables with their state (Check_TBStat); SpecialGarson drops tables whose open
  // bill has another waiter, Justopenedtb free tables, JustEmptyTb busy ones.
  void LoadTables(bool ThereIsGarsonCustomTb = false, int SpecialGarson = 0, bool Justopenedtb = false,
                  bool JustEmptyTb = false);
  bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) override;
  void SaveTblsIndex();
  void AsQuendaJson(boost::json::object& AResJson) const override;
  void FromQuendaJson(const boost::json::object& AResJson) override;
  std::string GetControls() override { return GetControls(Session()); }
  static std::string GetControls(Tu_session& Asession);

  // Adds a table of that code to the hall (reusing an inactive, non-temporary one) and logs it;
  // the table id, 0 for an empty code.
  static int AddTable(Tu_session& Session, int SecId, int GarsonId, const std::string& Tb_Code, int ASuperVisorId);

  int MaxTableIndex = 0;

 private:
  std::vector<std::unique_ptr<TBC_Table>> FList;
};

}  // namespace quenda
