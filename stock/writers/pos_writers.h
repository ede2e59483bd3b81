// Writers of point-of-sale modifiers (templates, groups, questions, modifiers and their
// question prices) and of the restaurant activity log.
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tconnection;
class Tu_session;

// IsUpdate false always inserts a new row; a template's uuid is written on insert only.
int64_t insup_modifiertemplate(Tconnection& connection, bool IsUpdate, int64_t id, const std::string& name,
                               const std::string& uuid = "getnewuuid");
int64_t insup_modifiergroup(Tconnection& connection, bool IsUpdate, int64_t id, int64_t template_id,
                            const std::string& name, int64_t index);
int64_t insup_modifiertemplatequestion(Tconnection& connection, bool IsUpdate, int64_t id, int64_t template_id,
                                       const std::string& name, int64_t index);
int64_t insup_modifier(Tconnection& connection, bool IsUpdate, int64_t id, int64_t group_id,
                       const std::string& name, int64_t index, double price);
int64_t insup_modifierquestion(Tconnection& connection, bool IsUpdate, int64_t id, int64_t modifier_id,
                               int64_t templatequestion_id, double price);

// Record types: 1 printed, 2 price changed, 3 quantity changed, 4 line deleted, 5 saved,
// 6 split, 7 split undone, 8 bill moved, 9 line moved, 10 table added, 11 table deleted.
struct TResActivity {
  int recordtype = 0;
  std::string bill_uuid;
  int64_t matid = 0, tbid = 0, userid = 0, garsonid = 0;
  double billval = 0, oldval = 0, newval = 0;
  int64_t newbillid = 0, newtbid = 0;
  int billstat = 0;
  std::string note;
  double Qnt = 0, giftqnt = 0;
  int64_t delid = 0, adminid = 0;  // supervisor; stored 0 when it is the acting user
};

// Mode 1 inserts; every write stamps the server time and this computer's name.
int64_t insup_Res_ActivityLog(Tu_session& session, int mode, int64_t id, const TResActivity& row);

}  // namespace quenda
