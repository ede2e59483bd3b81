// Writers of master-data tables: item specification values, the record of a unit's price
// change and user-defined forms.
#pragma once

#include <array>

#include "common/datetime.h"
#include <cstdint>
#include <string>

namespace quenda {

class Tconnection;
class Tu_session;

struct TMatSpecRow {
  int64_t msd_sectionid = 0;
  std::string msd_name, msd_code, msd_uuid, msd_ename;
  int64_t msd_color = 536870911;  // no colour
};

// A new row takes a server uuid first so that the row and its journal entry (origin 11) agree.
int64_t insup_mat_specdef(Tu_session& session, bool IsUpdate, int64_t id, TMatSpecRow row, bool AddToPtpLog,
                          const std::string& TransActionLogUuid = "getnewuuid");

struct TRepriceDetail {
  int64_t reprice_id = 0, mat_id = 0, unit_id = 0;
  // old and new sell, buy, HG, G, discount and export prices, in pairs.
  std::array<double, 12> prices{};
  int mrd_Orgin = 0;
};

// A new record is written only when at least one price changed (else 0).
int64_t insup_mat_reprice_det(Tu_session& session, bool IsUpdate, int64_t id, const TRepriceDetail& row);

struct TCustomFormRow {
  int64_t fm_langid = 0;
  std::string fm_name, fm_ename, fm_tbname;
  bool fm_iscard = false;
  std::string fm_uuid;
  bool fm_canshow = true;
  int64_t fm_packageid = 0, fm_orderid = 0;
  std::string fm_menuname, fm_menuename;
  int64_t fm_fatherid = 0;
};

// Inserts under the given id (built-in forms have fixed ids) or updates it.
int64_t insup_custom_forms(Tconnection& connection, bool IsUpdate, int64_t id, const TCustomFormRow& row);

}  // namespace quenda

namespace quenda {

struct TCostCenterRow {
  std::string CC_Name, CC_Note;
  int64_t CC_Project_ID = 0;
  TDateTime CC_CTime;
  int64_t CC_UId = 0, per_level = 0, cc_Fatherid = 0;
  std::string cc_Code, CC_eName, cc_uuid;
  int64_t cc_type = 0;
};

// Keeps the children counts (cc_Sons) of the old and the new parent right, also when the
// centre moves to another parent.
int64_t insup_acc_costcenter(Tu_session& session, bool IsUpdate, int64_t id, const TCostCenterRow& row);

}  // namespace quenda
