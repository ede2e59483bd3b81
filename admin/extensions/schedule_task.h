// TDC_ScheduleTask: one row of a scheduled-task table in memory: what to do (back up, mail
// reports, recalculate item costs, import vouchers, create a voucher from a template, post
// bills) and when. It validates and saves a definition, packs the type's parameters into the
// text column sch_param ("$$$"-separated, folders written with "/"), loads it back, computes
// the next run, records runs and errors, and says whether the task may run at a moment.
//
// What callers may rely on:
// - The table name is a plain identifier (else std::invalid_argument); every value reaches SQL
//   quoted or as a number.
// - Validation errors raise EAccountException 1170 to 1183 and write nothing.
// - The next run is caught up period by period until it lies at most 60 minutes in the past;
//   a repeat that does not move the run forward stops the catch-up where it is.
// - The template voucher of a type-6 task is a voucher object of the voucher library, made by
//   the factory that library registers (SetVoucherTemplateFactory). Without one the task holds
//   no template and refuses to save a type-6 task (std::logic_error).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class Tconnection;
class Tu_session;

// The template voucher of a voucher-creation task, as the voucher library provides it. The
// object is that library's voucher itself, so its callers reach the voucher by a cast.
class TScheduledVoucherTemplate {
 public:
  virtual ~TScheduledVoucherTemplate() = default;
  virtual void ClearTemplate() = 0;
  // The voucher as its self-contained template text.
  virtual std::string TemplateText() = 0;
  // Loads a template text and prepares the voucher for a new insert.
  virtual void LoadTemplate(const std::string& text) = 0;
  // Raises 1181 (no currency), 1182 (no lines) and 1183 (out of balance while the voucher type
  // `voucher_type_id` must balance).
  virtual void CheckTemplate(int voucher_type_id) = 0;
};

class TDC_ScheduleTask {
 public:
  TDC_ScheduleTask(Tu_session& Session, Tconnection* Connection, const std::string& SchTbl);
  ~TDC_ScheduleTask();
  TDC_ScheduleTask(TDC_ScheduleTask&&) noexcept;

  int sch_id = 0;
  std::string sch_Name;
  int sch_TypeId = 0, sch_RepeatType = 0, sch_PeriodLength = 0;
  TDateTime sch_Time, sch_LastExcute, sch_NextExcute;
  int scheduletask_count = 0, scheduletask_executedcount = 0, scheduletask_UserId = 0;
  TDateTime scheduletask_StartDate;
  std::string sch_param;
  // Type 0: backup.
  std::string BackUpPath1, BackupPath2;
  bool BackUpToFtp = false;
  std::string BackUpFtpServer, BackUpFtpUserName, BackUpFtpPwd;
  // Type 1: reports by e-mail.
  std::string EmailReportList;
  // Type 5: voucher import.
  std::string ImportBondFolder;
  int ImportStarRow = 1;
  std::vector<std::string> ImportBondFields;
  // Type 6: voucher from a template (null while no voucher library is registered).
  std::unique_ptr<TScheduledVoucherTemplate> CreateBond;
  int CreateBondTypeId = 0;
  // Type 7: bill posting.
  int PostBillBrId = 0;
  // Type 4: item cost recalculation.
  IntArray ReCalcCostItems;
  int ReCalcCostPeriodId = 9;
  TDateTime ReCalcCostPeriodSdate, ReCalcCostPeriodEdate;
  std::string sch_LastErrorMsg;

  void Clear();
  void LoadRecord(int Id);
  bool insupd_ScheduleTask(int Pmode);  // 1 insert, 2 update
  void SetLastExcute(TDateTime Val);
  void SetLastErrorMsg(TDateTime ADate, const std::string& Val);
  void CalcNextExecutTime();
  bool CanExecuted(TDateTime ADate, bool ACheckUser) const;
  bool ExcelFileExists4ImportTask() const;

  std::string PackParams();
  void UnpackParams(const std::string& text);

  // Makes the template voucher of every task created afterwards.
  using TVoucherTemplateFactory = std::function<std::unique_ptr<TScheduledVoucherTemplate>(Tu_session& session)>;
  static void SetVoucherTemplateFactory(TVoucherTemplateFactory factory);

 private:
  void Validate(int Pmode);

  Tu_session& FSession;
  Tconnection* FConnection;
  std::string FSchTbl;
};

}  // namespace quenda
