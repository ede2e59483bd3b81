#include "admin/extensions/schedule_task.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/dates/company_calendar.h"
#include "helpers/dates/date_text.h"
#include "session/base/option_views.h"
#include "session/base/sql_names.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace {

constexpr const char* kSep = "$$$";
constexpr double kHour = 1.0 / 24;

TDC_ScheduleTask::TVoucherTemplateFactory& VoucherTemplateFactory() {
  static TDC_ScheduleTask::TVoucherTemplateFactory factory;
  return factory;
}

double Day(TDateTime d) { return std::floor(d.Value()); }
double TimeOfDay(TDateTime d) { return d.Value() - Day(d); }

std::string TrimmedText(const std::string& s) { return std::string(TrimView(s)); }

std::string Replace(std::string s, char from, char to) {
  for (char& ch : s)
    if (ch == from) ch = to;
  return s;
}

[[noreturn]] void Refuse(int code, const std::string& text) { throw EAccountException::CreateErrCode(text, code); }
[[noreturn]] void RefuseMissing(int code, int term) { Refuse(code, TermText(2880) + " " + TermText(term)); }

bool IsInteger(const std::string& s) {
  std::string_view t = TrimView(s);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TDC_ScheduleTask::SetVoucherTemplateFactory(TVoucherTemplateFactory factory) {
  VoucherTemplateFactory() = std::move(factory);
}

TDC_ScheduleTask::TDC_ScheduleTask(Tu_session& Session, Tconnection* Connection, const std::string& SchTbl)
    : FSession(Session), FConnection(Connection ? Connection : &Session.Connection()), FSchTbl(SchTbl) {
  if (!IsPlainName(FSchTbl)) throw std::invalid_argument("task table name: " + FSchTbl);
  if (VoucherTemplateFactory()) CreateBond = VoucherTemplateFactory()(Session);
  Clear();
}

TDC_ScheduleTask::~TDC_ScheduleTask() = default;
TDC_ScheduleTask::TDC_ScheduleTask(TDC_ScheduleTask&&) noexcept = default;

void TDC_ScheduleTask::Clear() {
  sch_id = sch_TypeId = sch_RepeatType = sch_PeriodLength = 0;
  sch_Name.clear();
  sch_Time = sch_LastExcute = sch_NextExcute = scheduletask_StartDate = TDateTime();
  sch_param.clear();
  scheduletask_count = scheduletask_executedcount = scheduletask_UserId = 0;
  BackUpPath1.clear();
  BackupPath2.clear();
  BackUpToFtp = false;
  BackUpFtpServer.clear();
  BackUpFtpUserName.clear();
  BackUpFtpPwd.clear();
  EmailReportList.clear();
  ImportBondFolder.clear();
  ImportBondFields.clear();
  ImportStarRow = 1;
  if (CreateBond) CreateBond->ClearTemplate();
  CreateBondTypeId = PostBillBrId = 0;
  ReCalcCostItems.clear();
  ReCalcCostPeriodId = 9;
  ReCalcCostPeriodSdate = ReCalcCostPeriodEdate = TDateTime();
  sch_LastErrorMsg.clear();
}

// ---- parameters ------------------------------------------------------------------------------

// The FTP password is sealed with the installation's option key, so that the task table never
// holds it in clear; a row written in clear still reads.
std::string TDC_ScheduleTask::PackParams() {
  auto folder = [](const std::string& s) { return Replace(TrimmedText(s), '\\', '/'); };
  switch (sch_TypeId) {
    case 0:
      return folder(BackUpPath1) + kSep + folder(BackupPath2) + kSep + (BackUpToFtp ? "1" : "0") + kSep +
             BackUpFtpServer + kSep + BackUpFtpUserName + kSep +
             (BackUpFtpPwd.empty() ? "" : FSession.Options().ProtectOptionSecret(BackUpFtpPwd)) + kSep;
    case 1: return EmailReportList;
    case 4: {
      if (ReCalcCostPeriodId != 9) ReCalcCostPeriodSdate = ReCalcCostPeriodEdate = TDateTime();
      std::string items;
      for (size_t i = 0; i < ReCalcCostItems.size(); ++i) items += (i ? "," : "") + std::to_string(ReCalcCostItems[i]);
      return items + kSep + std::to_string(ReCalcCostPeriodId) + kSep +
             std::to_string(static_cast<int64_t>(Day(ReCalcCostPeriodSdate))) + kSep +
             std::to_string(static_cast<int64_t>(Day(ReCalcCostPeriodEdate))) + kSep;
    }
    case 5: {
      std::string fields;
      for (size_t i = 0; i < ImportBondFields.size(); ++i) fields += (i ? "," : "") + ImportBondFields[i];
      return folder(ImportBondFolder) + kSep + fields + kSep + std::to_string(ImportStarRow);
    }
    case 6: return std::to_string(CreateBondTypeId) + kSep + (CreateBond ? CreateBond->TemplateText() : "");
    case 7: return std::to_string(PostBillBrId);
    default: return "";
  }
}

void TDC_ScheduleTask::UnpackParams(const std::string& text) {
  TStrings items;
  SplitByDelimiter(items, text + kSep, kSep);
  auto item = [&](size_t i) { return i < items.size() ? items[i] : std::string(); };
  auto folder = [&](size_t i) { return Replace(item(i), '/', '\\'); };
  switch (sch_TypeId) {
    case 0:
      BackUpPath1 = folder(0);
      BackupPath2 = folder(1);
      BackUpToFtp = item(2) == "1";
      BackUpFtpServer = item(3);
      BackUpFtpUserName = item(4);
      BackUpFtpPwd = FSession.Options().RevealOptionSecret(item(5));
      break;
    case 1: EmailReportList = item(0); break;
    case 4:
      SplitToIntArray(item(0), ",", ReCalcCostItems, true, false);
      ReCalcCostPeriodId = StrToIntSafe(item(1), 0);
      ReCalcCostPeriodSdate = TDateTime(ReCalcCostPeriodId == 9 ? StrToIntSafe(item(2), 0) : 0);
      ReCalcCostPeriodEdate = TDateTime(ReCalcCostPeriodId == 9 ? StrToIntSafe(item(3), 0) : 0);
      break;
    case 5:
      ImportBondFolder = folder(0);
      SplitToStrArray(item(1), ",", ImportBondFields, true, false);
      ImportStarRow = StrToIntSafe(item(2), 1);
      break;
    case 6:
      CreateBondTypeId = StrToIntSafe(item(0), 0);
      if (!CreateBond) break;
      if (item(1).empty())
        CreateBond->ClearTemplate();
      else
        CreateBond->LoadTemplate(item(1));
      break;
    case 7: PostBillBrId = StrToIntSafe(item(0), 0); break;
    default: break;
  }
}

// ---- saving and loading ----------------------------------------------------------------------

void TDC_ScheduleTask::Validate(int Pmode) {
  if (TrimmedText(sch_Name).empty()) RefuseMissing(1170, 3939);
  std::string sql = "select sch_id from " + FSchTbl + " where sch_Name=" + SqlQuotedStr(TrimmedText(sch_Name)) + " ";
  if (Pmode == 2) sql += "and (sch_id )<>" + std::to_string(sch_id) + "  ";
  if (FConnection->RunSelect(sql, 0).ToInt64() != 0) Refuse(1171, TermText(2899) + " " + TermText(3939));
  if (sch_TypeId == 0 && BackUpPath1.empty()) RefuseMissing(1172, 902);
  if (sch_TypeId == 6) {
    // Saving a voucher task unchecked would store a template that may never make a voucher.
    if (!CreateBond) throw std::logic_error("voucher-template tasks need the voucher library registered");
    CreateBond->CheckTemplate(CreateBondTypeId);
  }
  if (sch_TypeId == 5) {
    std::error_code ec;
    if (!std::filesystem::is_directory(Replace(ImportBondFolder, '\\', '/'), ec)) RefuseMissing(1176, 2866);
    auto field = [&](size_t i) { return i < ImportBondFields.size() ? ImportBondFields[i] : std::string(); };
    const std::pair<size_t, std::pair<int, int>> checks[] = {{0, {1177, 151}}, {1, {1178, 24}}, {3, {1180, 81}},
                                                             {4, {1179, 79}}};
    for (const auto& [index, refusal] : checks)
      if (!IsInteger(field(index))) RefuseMissing(refusal.first, refusal.second);
  }
}

bool TDC_ScheduleTask::insupd_ScheduleTask(int Pmode) {
  if (sch_TypeId != 4 && sch_TypeId != 6) scheduletask_count = scheduletask_executedcount = scheduletask_UserId = 0;
  Validate(Pmode);
  sch_param = PackParams();
  if (Pmode == 1) sch_id = 0;
  std::string sql = sch_id != 0 ? "update " + FSchTbl + " set" : "insert " + FSchTbl + " set sch_id = null,";
  sql += " sch_TypeId = " + std::to_string(sch_TypeId);
  sql += " ,sch_Name = " + SqlQuotedStr(TrimmedText(sch_Name));
  sql += " ,sch_RepeatType = " + std::to_string(sch_RepeatType);
  sql += " ,sch_PeriodLength = " + std::to_string(sch_PeriodLength);
  sql += " ,sch_Time = " + SqlTimeStr(sch_Time);
  sql += " ,sch_param = " + SqlQuotedStr(sch_param);
  sql += " ,scheduletask_count = " + std::to_string(scheduletask_count);
  sql += Day(scheduletask_StartDate) != 0 ? " ,scheduletask_StartDate = " + SqlDateStr(scheduletask_StartDate)
                                          : std::string(" ,scheduletask_StartDate =null ");
  if (scheduletask_executedcount == 0) sql += " ,scheduletask_executedcount = 0";
  sql += " ,scheduletask_UserId = " + std::to_string(scheduletask_UserId);
  if (sch_id != 0) sql += " where sch_id = " + std::to_string(sch_id);
  sql += " ;commit";
  sch_id = static_cast<int>(FConnection->ExecuteInsert(sql, sch_id));
  return true;
}

void TDC_ScheduleTask::LoadRecord(int Id) {
  Clear();
  auto q = FConnection->CreateQuery();
  q->SQL().Add("select * from " + FSchTbl + " where sch_id=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) return;
  auto integer = [&](const char* f) { return q->FieldByName(f).AsInteger(); };
  auto moment = [&](const char* f) { return q->FieldByName(f).IsNull() ? TDateTime() : q->FieldByName(f).AsDateTime(); };
  sch_id = integer("sch_id");
  sch_Name = q->FieldByName("sch_Name").AsString();
  sch_TypeId = integer("sch_TypeId");
  sch_RepeatType = integer("sch_RepeatType");
  sch_PeriodLength = integer("sch_PeriodLength");
  scheduletask_count = integer("scheduletask_count");
  scheduletask_executedcount = integer("scheduletask_executedcount");
  scheduletask_UserId = integer("scheduletask_UserId");
  scheduletask_StartDate = moment("scheduletask_StartDate");
  sch_Time = moment("sch_Time");
  sch_LastExcute = moment("sch_LastExcute");
  sch_param = q->FieldByName("sch_param").AsString();
  sch_LastErrorMsg = q->FieldByName("sch_LastErrorMsg").AsString();
  UnpackParams(sch_param);
  CalcNextExecutTime();
}

// ---- runs ------------------------------------------------------------------------------------

void TDC_ScheduleTask::SetLastExcute(TDateTime Val) {
  if (sch_id <= 0) return;
  sch_LastExcute = Val;
  sch_LastErrorMsg.clear();
  std::string sql = "update " + FSchTbl + " set sch_LastExcute=" + SqlDateTimeStr(Val);
  if (scheduletask_count > 0) sql += ",scheduletask_executedcount=" + std::to_string(++scheduletask_executedcount);
  sql += ",sch_LastErrorMsg=" + SqlQuotedStr("") + " where sch_id=" + std::to_string(sch_id);
  FConnection->execute_script(sql);
  CalcNextExecutTime();
}

void TDC_ScheduleTask::SetLastErrorMsg(TDateTime ADate, const std::string& Val) {
  if (sch_id <= 0) return;
  sch_LastErrorMsg = DateTime2Str(DateOptionsOf(FSession.Options()), ADate) + ": " + Val;
  FConnection->execute_script("update " + FSchTbl + " set sch_LastErrorMsg=" + SqlQuotedStr(sch_LastErrorMsg) +
                              " where sch_id=" + std::to_string(sch_id));
  CalcNextExecutTime();
}

void TDC_ScheduleTask::CalcNextExecutTime() {
  const TDateTime now = FConnection->NowServer();
  const DateOptions options = DateOptionsOf(FSession.Options());
  TDateTime d = sch_LastExcute;
  for (;;) {
    TDateTime next = sch_NextExcute;
    if (Day(d) != 0) {
      switch (sch_RepeatType) {
        case 0: next = TDateTime(d.Value() + sch_PeriodLength); break;
        case 1: next = IncMarluxMonth(options, sch_PeriodLength, d); break;
        case 2: next = IncMarluxYear(options, sch_PeriodLength, d); break;
        default: break;
      }
    } else {
      next = Day(scheduletask_StartDate) != 0 ? scheduletask_StartDate : now;
    }
    sch_NextExcute = TDateTime(Day(next) + TimeOfDay(sch_Time));
    if (now.Value() <= sch_NextExcute.Value() + kHour) return;
    if (Day(d) != 0 && sch_NextExcute.Value() <= d.Value()) return;  // no progress: stop here
    d = sch_NextExcute;
  }
}

bool TDC_ScheduleTask::CanExecuted(TDateTime ADate, bool ACheckUser) const {
  constexpr double kTenMs = 0.01 / 86400;
  const bool user_ok = scheduletask_UserId == 0 || !ACheckUser || scheduletask_UserId == FSession.user().UserID;
  const bool runs_left = scheduletask_count == 0 || scheduletask_count > scheduletask_executedcount;
  return user_ok && runs_left && Day(scheduletask_StartDate) <= Day(ADate) &&
         ADate.Value() >= sch_NextExcute.Value() - kTenMs && ADate.Value() < sch_NextExcute.Value() + kHour;
}

bool TDC_ScheduleTask::ExcelFileExists4ImportTask() const {
  if (sch_TypeId != 5) return false;
  std::error_code ec;
  const std::string dir = Replace(ImportBondFolder, '\\', '/');
  if (!std::filesystem::is_directory(dir, ec)) return false;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_directory(ec) && (ext == ".xls" || ext == ".xlsx")) return true;
  }
  return false;
}

}  // namespace quenda
