// Data conversions of company steps 813 to 905: privileges, dashboard sections, production order
// numbers, item pictures and the delivery records of later orders.
#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <system_error>

#include "common/platform/files.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/steps_813_905_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/privilege_texts.h"
#include "session/base/user.h"
#include "core/db/row_statement.h"

namespace quenda::company_steps {

namespace {

namespace bj = boost::json;

std::unique_ptr<TQuery> Open(TDC_Account_update& u, const std::vector<std::string>& lines) {
  auto q = u.Connection().CreateQuery();
  for (const std::string& line : lines) q->SQL().Add(line);
  q->Open();
  return q;
}

// Rewrites the privilege text of every user and every template with `change`.
void RewritePrivileges(TDC_Account_update& u, const std::function<void(std::string&)>& change) {
  auto users = Open(u, {"select User_Permissions_ID,Permision from user_permissions"});
  for (users->First(); !users->Eof(); users->Next()) {
    std::string text = users->FieldByName("Permision").AsString();
    change(text);
    Run(u, "update user_permissions set  Permision=" + SqlQuotedStr(text) + "  where User_Permissions_ID=" +
               std::to_string(users->FieldByName("User_Permissions_ID").AsLargeInt()));
  }
  auto templates = Open(u, {"select template_ID,pos_permissions,Permision from user_pertemplate"});
  for (templates->First(); !templates->Eof(); templates->Next()) {
    std::string text = templates->FieldByName("Permision").AsString();
    change(text);
    Run(u, "update user_pertemplate set  Permision=" + SqlQuotedStr(text) + "  where template_ID=" +
               std::to_string(templates->FieldByName("template_ID").AsLargeInt()));
  }
}

// The privilege that point-of-sale permission k (1 to 31) became.
int PosPrivilege(int k) {
  switch (k) {
    case 1: return 808;
    case 2: return 809;
    case 3: return 841;
    default: return 807 + k;
  }
}

constexpr int kPosPermissions = 31;

// A permission is refused only by a digit other than "1"; a missing character grants it.
void SetPosPrivileges(std::string& privileges, const std::string& pos) {
  IntArray ids;
  BoolArray values;
  for (int k = 1; k <= kPosPermissions; ++k) {
    const bool refused = static_cast<size_t>(k) <= pos.size() &&
                         std::isdigit(static_cast<unsigned char>(pos[k - 1])) && pos[k - 1] != '1';
    ids.push_back(PosPrivilege(k));
    values.push_back(!refused);
  }
  UpdatePrivilageVal(privileges, 0, ids, values, {});
}

}  // namespace

void MovePosPermissions(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckTableIfExists("pos_users")) return;
  auto users = Open(u, {"select USER_ID,pu_permissions from pos_users group by USER_ID"});
  for (users->First(); !users->Eof(); users->Next()) {
    const std::string id = std::to_string(users->FieldByName("USER_ID").AsLargeInt());
    std::string text =
        c.RunSelect("select Permision from user_permissions where User_Permissions_ID=" + id, Variant(std::string()))
            .AsString();
    SetPosPrivileges(text, users->FieldByName("pu_permissions").AsString());
    Run(u, "update user_permissions set  Permision=" + SqlQuotedStr(text) + "  where User_Permissions_ID=" + id);
  }
  auto templates = Open(u, {"select template_ID,pos_permissions,Permision from user_pertemplate"});
  for (templates->First(); !templates->Eof(); templates->Next()) {
    std::string text = templates->FieldByName("Permision").AsString();
    SetPosPrivileges(text, templates->FieldByName("pos_permissions").AsString());
    Run(u, "update user_pertemplate set  Permision=" + SqlQuotedStr(text) + "  where template_ID=" +
               std::to_string(templates->FieldByName("template_ID").AsLargeInt()));
  }
  for (int k = 1; k <= kPosPermissions; ++k)
    Run(u, "update pos_activitylog set pml_matid=" + std::to_string(PosPrivilege(k)) +
               "  where pml_recordtype=6 and pml_matid=" + std::to_string(k));
  Run(u, "drop table  IF EXISTS pos_users ;");
}

void GrantPosPrivileges(TDC_Account_update& u) {
  RewritePrivileges(u, [](std::string& text) { UpdatePrivilageVal(text, 0, {849, 850, 851}, {true, true, true}, {}); });
}

void CopyCardPreviewPrivileges(TDC_Account_update& u) {
  RewritePrivileges(u, [](std::string& text) {
    UpdatePrivilageVal(text, 0, {884, 885, 886, 887, 888, 889, 890}, {}, {2, 3, 4, 21, 22, 62, 174});
  });
}

namespace {

constexpr const char* kSectionColours[] = {"5e4242", "b43131", "3158b4", "3fb431",
                                           "a7b431", "b48231", "31a3b4", "ac31b4"};

std::string RandomColour() {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, std::size(kSectionColours) - 1);
  return kSectionColours[pick(engine)];
}

std::string JsonText(const bj::value& v) {
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_int64()) return std::to_string(v.as_int64());
  if (v.is_uint64()) return std::to_string(v.as_uint64());
  return bj::serialize(v);
}

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<int64_t> WholeNumber(const bj::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64()) return static_cast<int64_t>(v.as_uint64());
  if (!v.is_string()) return std::nullopt;
  const std::string_view text = v.as_string();
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The account of the first "Frame_Acc1" control of a real-time data row, when it has one.
std::optional<int64_t> FrameAccount(TDC_Account_update& u, int64_t rtd_id) {
  auto rtd = Open(u, {"select * from tbl_rtd where rtd_id=" + std::to_string(rtd_id)});
  if (rtd->IsEmpty()) return std::nullopt;
  const bj::value params = bj::parse(rtd->FieldByName("rtd_params").AsString());
  const bj::array& controls = params.at("cat").as_array().at(0).at("controls").as_array();
  for (const bj::value& control : controls)
    if (SameText(JsonText(control.at("controlname")), "Frame_Acc1")) return control.at("IntVal").to_number<int64_t>();
  return std::nullopt;
}

// The new section goes in without a guide: the dashboard has no source column at this level.
void AddAccountsSection(TDC_Account_update& u, const TQuery& row, const std::string& params) {
  Tconnection& c = u.Connection();
  int64_t user = row.FieldByName("user_id").AsLargeInt();
  if (user == 0) {
    Tu_session* session = UpgradeSession(u);
    if (session != nullptr) user = session->user().UserID;
  }
  int64_t order = row.FieldByName("user_snap_Order").AsLargeInt();
  if (order == 0)
    order = c.RunSelect("select max(user_snap_Order)+1 from user_dashboard where user_id=" + std::to_string(user),
                        Variant(1))
                .AsInt64();
  Run(u, std::vector<std::string>{
             "insert into user_dashboard set ", "user_snap_funcid=11,", "user_snap_Order=" + std::to_string(order) + ",",
             "user_id=" + std::to_string(user) + ",", "user_snap_isvisible=" + SqlQuotedStr("Y") + ",",
             "user_func_params=" + SqlQuotedStr(params) + ",",
             "user_snap_caption=" + SqlQuotedStr(row.FieldByName("user_snap_caption").AsString()) + ",",
             "user_snap_group=" + SqlQuotedStr(row.FieldByName("user_snap_group").AsString())});
}

void ConvertDashboardSection(TDC_Account_update& u, const TQuery& row) {
  const bj::value params = bj::parse(row.FieldByName("user_func_params").AsString());
  const bj::object& object = params.as_object();
  const bj::value* type = object.if_contains("rtdtypeid");
  if (type == nullptr || JsonText(*type) != "25") return;
  bj::array ids, colours;
  if (const bj::value* list = object.if_contains("ids"))
    for (const bj::value& element : list->as_array()) {
      // Only a whole number names a row; anything else in the stored text is skipped.
      const std::optional<int64_t> rtd_id = WholeNumber(element);
      if (!rtd_id) continue;
      if (std::optional<int64_t> account = FrameAccount(u, *rtd_id)) {
        colours.emplace_back(RandomColour());
        ids.emplace_back(*account);
      }
    }
  if (!ids.empty()) AddAccountsSection(u, row, bj::serialize(bj::object{{"ids", ids}, {"colors", colours}}));
  Run(u, "update user_dashboard set user_snap_isvisible='N' where user_snap_id=" +
             std::to_string(row.FieldByName("user_snap_id").AsLargeInt()));
}

}  // namespace

void ConvertDashboardSections(TDC_Account_update& u) {
  auto rows = Open(u, {"Select * from user_dashboard where user_snap_isvisible='Y' and user_snap_funcid=30"});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    // One broken section must not stop the others.
    try {
      ConvertDashboardSection(u, *rows);
    } catch (const std::exception&) {
    }
  }
}

void NumberIndustryOrders(TDC_Account_update& u) {
  if (!AddColumn(u, "industry_order", "io_tid", "int(11)")) return;
  auto orders = Open(u, {"select io_id from industry_order order by io_id"});
  std::vector<std::string> lines;
  for (orders->First(); !orders->Eof(); orders->Next())
    lines.push_back("update industry_order set io_tid=" + std::to_string(lines.size() + 1) +
                    " where io_id=" + std::to_string(orders->FieldByName("io_id").AsLargeInt()) + ";");
  if (!lines.empty()) Run(u, lines);
}

namespace {

namespace fs = std::filesystem;

bool PicturesInFiles(TDC_Account_update& u) {
  return TDC_Options::GetOption_Account("savempicindb", "0", u.Connection(), "a_options") == "0";
}

// The picture folder as the option names it; both separators count, the native one is used.
fs::path PictureFolder(TDC_Account_update& u) {
  std::string folder = TDC_Options::GetOption_Account("mpicpath", "C:/", u.Connection(), "a_options");
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return fs::path(folder).make_preferred();
}

// The company's sub-folder; none when the company name is not one plain folder name, so that
// the pictures never leave the picture folder.
std::optional<fs::path> CompanyPictureFolder(TDC_Account_update& u, const fs::path& folder) {
  const std::string& name = u.CompanyName();
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  return folder / name;
}

std::vector<std::string> EntriesOf(const fs::path& folder) {
  std::vector<std::string> entries;
  ListFiles(folder.string(), entries, "", false, "");
  return entries;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return text;
}

// The file name with every occurrence of its extension removed.
std::string ItemCode(const fs::path& file) {
  std::string name = file.filename().string();
  const std::string ext = file.extension().string();
  if (ext.empty()) return name;
  for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext)) name.erase(at, ext.size());
  return name;
}

}  // namespace

void CopyItemPictures(TDC_Account_update& u) {
  if (!PicturesInFiles(u)) return;
  const fs::path folder = PictureFolder(u);
  std::error_code ec;
  // A folder that is not there has nothing to copy; making its sub-folder would only leave an
  // empty folder behind.
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  const std::optional<fs::path> company = CompanyPictureFolder(u, folder);
  if (!company) return;
  fs::create_directories(*company, ec);
  for (const std::string& entry : EntriesOf(folder)) {
    if (fs::is_directory(entry, ec)) continue;
    fs::copy_file(entry, *company / fs::path(entry).filename(), fs::copy_options::overwrite_existing, ec);
  }
}

void LinkItemPictures(TDC_Account_update& u) {
  if (!AddColumn(u, "material", "Material_PicFileName", "varchar(255) NOT NULL default ''")) return;
  if (!PicturesInFiles(u)) return;
  const std::optional<fs::path> company = CompanyPictureFolder(u, PictureFolder(u));
  if (!company) return;
  Tconnection& c = u.Connection();
  for (const std::string& entry : EntriesOf(*company)) {
    const fs::path file(entry);
    const std::string code = ItemCode(file);
    if (code.empty() || Lower(entry).find("org_") != std::string::npos) continue;
    const int64_t item =
        c.RunSelect("select material_id from material where  (material_code=" + SqlQuotedStr(code) + ")", Variant(0))
            .AsInt64();
    if (item != 0)
      Run(u, "update material set Material_PicFileName=" + SqlQuotedStr(file.filename().string()) +
                 " where material_id=" + std::to_string(item));
  }
}

namespace {

// A later order of the bill table `bills` without a delivery record gets one, requested when
// its first line was created. Written with the columns the delivery table has at this level.
void AddDeliveries(TDC_Account_update& u, const std::string& bills, const std::string& deliveries,
                   const std::string& lines) {
  Tconnection& c = u.Connection();
  auto orders = Open(u, {"select bill_id from " + bills + " ",
                         "left outer join " + deliveries + " on " + deliveries + ".bdel_Billid=" + bills + ".bill_id",
                         "where Operation_Kind=3", "and date(" + bills + ".Bill_CheckTime)=\"1899-12-30\"",
                         "and isnull(" + deliveries + ".bdel_Billid)"});
  for (orders->First(); !orders->Eof(); orders->Next()) {
    const int64_t bill = orders->FieldByName("bill_id").AsLargeInt();
    const TDateTime requested =
        c.RunSelect("select Bill_CreateTime from " + lines + " where bill_id=" + std::to_string(bill), Variant(0))
            .AsDateTime();
    TRowStatement::Insert(deliveries, "bdel_id")
        .SetInt("bdel_Billid", bill)
        .SetInt("Bdel_DriverId", 0)
        .SetFloat("Bdel_value", 0)
        .Set("Bdel_requestdatetime", SqlDateTimeOrNull(requested))
        .Set("Bdel_Deliverdatetime", "null")
        .Set("Bdel_Delivereddatetime", "null")
        .SetInt("Bdel_stat", 0)
        .SetText("Bdel_clientaddress", "")
        .SetText("Bdel_clienttel", "")
        .SetText("Bdel_clientcountry", "")
        .Run(c);
  }
}

}  // namespace

void AddLaterOrderDeliveries(TDC_Account_update& u) {
  AddDeliveries(u, "bill", "bill_Delivery", "bill_detail");
  AddDeliveries(u, "pos_bill", "pos_bill_Delivery", "pos_bill_detail");
}

}  // namespace quenda::company_steps
