// A user's dashboard: its sections (tiles) stored in user_dashboard, the section base class the
// widgets derive from, the factory from function id to widget class, the availability rule, the
// templates of ready-made sections in the master database, and the catalogue of sections a user
// can add with the parameter form of each.
//
// What callers may rely on:
// - The widget classes register themselves by function id (RegisterSectionClass) at start-up;
//   function id 3 is the bare section, an unknown id makes no section (its rows are skipped).
// - A section's texts reach SQL quoted and its JavaScript settings are valid string literals,
//   whatever its caption holds.
// - Sections of the session's user only are loaded, grouped and updated.
#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenda {

class TBC_MenuItems;
class TQuery;
class Tconnection;
class Tu_session;

struct Ttemplateitem {
  int template_id = 0;
  int template_group_id = 0;
  int template_group_name_id = 0;
  int template_name_id = 0;
  int template_funcid = 0;
  std::string template_data;
  std::string template_params;
  int template_featuretocheck = 0;
  std::string template_guide;
};
using TtemplateitemArr = std::vector<Ttemplateitem>;

class TDC_section {
 public:
  explicit TDC_section(Tu_session& Session);
  virtual ~TDC_section();
  TDC_section(const TDC_section&) = delete;
  TDC_section& operator=(const TDC_section&) = delete;

  int user_snap_id = 0;
  int user_snap_funcid = 0;
  int user_snap_Order = 0;
  std::string user_snap_data;
  std::string user_snap_caption;
  std::string user_snap_isvisible;
  std::string user_snap_group;
  int user_snap_type = 1;  // 1 table, 2 chart, 3 saved-report tile
  std::string user_snap_chart_type;
  std::string user_snap_source;
  std::unique_ptr<TQuery> Tq, Tq2;

  const std::string& user_func_params() const { return Fuser_func_params; }
  void set_user_func_params(const std::string& value) { SetUser_func_params(value); }
  std::string myparam() { return GetMyParam(); }

  // The widget's operations; the bare section only keeps its parameter text, the others raise
  // std::logic_error.
  virtual void SetUser_func_params(const std::string& value);
  virtual std::string GetMyParam();
  virtual void DoReport();
  virtual std::string get_params_as_JSstring();
  virtual void Do_new_Report();
  virtual std::string AsJson();

  std::string get_sec_name();
  void update();
  // Tq's rows as compact JSON with every character above 127 as a \u escape; "{}" on error.
  std::string TQTojson();
  std::string ToPie_BarChartJson(const std::string& ANamefiels, const std::string& AValuefield,
                                 const std::string& charttype);

  // Makes the widget of a function id (the id tells the receivable and payable instalments apart).
  using TSectionFactory = std::function<std::unique_ptr<TDC_section>(Tu_session&, int func_id)>;
  static std::unique_ptr<TDC_section> create_sec_by_func_id(Tu_session& usession, int func_id);
  static std::unique_ptr<TDC_section> Create_andload_Report_byid(Tu_session& Session, int sec_id);
  static bool CheckAvailabilityByMenu(TBC_MenuItems* menu, int func_id, const std::string& AParams);
  // The function id's name and parameter form as JSON text.
  static std::string SectionConfDescription(Tu_session& Session, int functionid);
  static void deletesec(int secid, Tconnection& conn);
  static void changeorder(int secid, int new_order, Tconnection& conn);
  static void changegroup(int secid, const std::string& new_group, Tconnection& conn);

 protected:
  Tu_session& FSession;
  std::string Fuser_func_params;
};

class TBC_section : public TDC_section {
 public:
  using TDC_section::TDC_section;
};

// A JavaScript string literal: the text in double quotes with quotes, backslashes and line
// breaks escaped.
std::string JsStringLiteral(const std::string& text);

// The widget class of a function id (dashboard widgets register theirs at start-up).
void RegisterSectionClass(int func_id, TDC_section::TSectionFactory factory);
// The function ids that have a widget class, in ascending order.
std::vector<int> RegisteredSectionIds();

class TDC_db {
 public:
  explicit TDC_db(Tu_session& Session) : FSession(Session) {}
  virtual ~TDC_db() = default;

  TtemplateitemArr Templatelist;

  void Clear() { Fsections.clear(); }
  int add_section(int sec_type, const std::string& title, const std::string& params, const std::string& visible,
                  int order, const std::string& group, int Auserid, const std::string& Aguide);
  void Load_Reports(bool loadhidden, TBC_MenuItems* MenuToCheckSectionAvailability, int Afunctionid);
  std::string getsectiongoups();
  Ttemplateitem getTemplate(int ATempid);
  void LoadTemplateList(TBC_MenuItems* MenuToCheckSectionAvailability);
  // The four groups of sections a user can add.
  std::string get_available_sections();

 protected:
  Tu_session& FSession;
  std::vector<std::unique_ptr<TDC_section>> Fsections;
};

class TBC_db : public TDC_db {
 public:
  using TDC_db::TDC_db;
  TDC_section* Get(int index) const { return Fsections.at(static_cast<size_t>(index)).get(); }
  int count() const { return static_cast<int>(Fsections.size()); }
};

}  // namespace quenda
