/*
 * Turns a report element (provider, element name and key values) into a one-row select, or into
 * the value that select yields. CreateProviders registers the elements under translated titles,
 * and MakeProvider ties each provider to one SQL builder through two handlers: the first returns
 * the builder's SQL, the second goes through ElementData, which quotes the values, calls the same
 * builder and runs the result. Both paths therefore share one set of rules for names, keys and
 * permissions. An empty SQL means "no answer" throughout and keeps ElementData off the database.
 * The handlers hold a pointer to the session, which must outlive the providers.
 */
#include <cctype>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/json/data_providers.h"
#include "core/lang/languages.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/printing/report_data.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_report_providers {

// The value is pasted in as an SQL expression and is not quoted here, so a plain text must already
// carry its quotes.
std::string Cast(const std::string& value) { return Tconnection::AddCastToFields(value, "char"); }

// The name in the user's language: the Arabic column for Arabic, else the Latin one when set.
std::string LangName(Tu_session& session, const std::string& arabic, const std::string& latin) {
  // The result is a column expression, so callers can pass qualified names such as acc1.Acc_Name.
  if (const TBC_Languages* lang = session.Languages()) return lang->GetLangFieldName(arabic, latin, "", false, false);
  return arabic;
}

// A quoted empty text is two quote characters and so is not blank here, which is why ElementData
// has to make this test before it quotes.
bool NoKey(const std::vector<std::string>& V) { return V.empty() || TrimView(V[0]).empty(); }

// An empty SQL stays empty; a bare " limit 1" would pass ElementData's emptiness test and be run.
std::string Limited(std::string sql) { return sql.empty() ? sql : sql + " limit 1"; }

// Read each time an SQL is built, not when the providers are created.
bool ShowsBalances(Tu_session& session) { return session.Options().Permission_ShowAccBalance; }

// For callers that cannot build their SQL without the helpers; it throws instead of returning
// null, so the reference needs no check.
TBc_Functions& Fn(Tu_session& session) {
  if (!session.Functions()) throw std::logic_error("report data providers need the general helpers");
  return *session.Functions();
}

// A unit or store counts as given when it is neither empty nor the quoted empty text.
bool Given(const std::vector<std::string>& V, size_t i) { return V.size() > i && !V[i].empty() && V[i] != "''"; }

const char* const kPriceElements[] = {"Ut_Sell_Price", "Ut_BuyPrice",  "Ut_HG_Price",
                                      "Ut_G_Price",    "Ut_Exp_Price", "Ut_Dis_Price"};
// The price kinds whose privileges hide them.
int PriceKind(const std::string& element) {
  static const std::pair<const char*, int> kinds[] = {{"Ut_BuyPrice", 0},  {"Ut_Sell_Price", 1}, {"Ut_HG_Price", 2},
                                                      {"Ut_G_Price", 3},   {"Ut_Exp_Price", 17}, {"Ut_Dis_Price", 18}};
  for (const auto& [name, kind] : kinds)
    if (SameText(element, name)) return kind;
  // 0 is a real kind (Ut_BuyPrice), so "not a price" has to be negative and callers must test for
  // >= 0.
  return -1;
}

// Registers a card's custom fields under their own field names. No builder has a branch for them,
// so they reach its final select, which reads the column of that name from the provider's table.
void AddCardFields(Tu_session& session, TMarluxDataProvider& provider, int card,
                   const std::vector<std::string>& titles) {
  TCustomFields fields;
  fields.GetCustomFieldForCard(session, card);
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& f = fields[i];
    provider.AddElement(f.FieldNAme, f.FieldCap, titles);
  }
}

}  // namespace detail_report_providers

using detail_report_providers::Cast;
using detail_report_providers::Limited;
using detail_report_providers::NoKey;

// Elements that link to another account are answered through a self join, the others straight from
// the column named by E. P and E go into the SQL unquoted, hence the plain-name test before
// anything is built.
std::string AccountElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                              const std::vector<std::string>& V) {
  if (NoKey(V) || !IsPlainName(P) || !IsPlainName(E)) return {};
  // Tested before any SQL is built, so a hidden balance comes back as an empty value and not as an
  // error.
  for (const char* balance : {"acc_madeanBal", "acc_daenBal", "Acc_Balance"})
    if (SameText(E, balance) && !detail_report_providers::ShowsBalances(session)) return {};
  // Joins the table to itself: P is the account asked for, acc1 the one its link column points to.
  // Both sides have the same columns, so the selected column must be qualified with acc1. Being an
  // inner join, it gives no row for an account without a parent.
  auto parent = [&](const std::string& column, const std::string& link) {
    return "select " + column + " from " + P + " inner join " + P + " acc1 on (acc1.acc_id=" + P + "." + link + ")" +
           " where " + P + ".Acc_Code=" + Cast(V[0]);
  };
  const std::string parent_name = detail_report_providers::LangName(session, "acc1.Acc_Name", "acc1.Acc_ename");
  // The column of this name holds the parent's id (it is matched with acc1.acc_id), so the element
  // answers with the parent's name instead. Acc_FatherCode follows the same link but selects the
  // code.
  if (SameText(E, "Acc_FatherAcc")) return Limited(parent(parent_name, "Acc_FatherAcc"));
  if (SameText(E, "Acc_FatherCode")) return Limited(parent("acc1.acc_code", "Acc_FatherAcc"));
  if (SameText(E, "Acc_FinalAcc")) return Limited(parent(parent_name, "Acc_FinalAcc"));
  return Limited("select " + E + " from " + P + " where Acc_Code=" + Cast(V[0]));
}

// Clients are looked up by name, not by code. The group and account elements are columns of other
// tables and need a join; the rest are read from P itself.
std::string ClientElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                             const std::vector<std::string>& V) {
  if (NoKey(V) || !IsPlainName(P) || !IsPlainName(E)) return {};
  if (SameText(E, "Client_AccBalance") && !detail_report_providers::ShowsBalances(session)) return {};
  if (SameText(E, "Group_Name"))
    return Limited("select Group_Name from cust_group  inner join " + P + " on " + P + ".ID_GROUP=cust_group.ID" +
                   " where Client_Name=" + Cast(V[0]));
  // Element names on the left, the acc_account columns that answer them on the right, reached
  // through the client's Client_Acc_ID.
  static const std::pair<const char*, const char*> account_columns[] = {
      {"Client_AccName", "Acc_Name"}, {"Client_AccCode", "Acc_Code"}, {"Client_AccBalance", "Acc_Balance"}};
  for (const auto& [element, column] : account_columns)
    if (SameText(E, element))
      return Limited("select  " + std::string(column) + " from acc_account " + " inner join " + P + " on " + P +
                     ".Client_Acc_ID=acc_account.Acc_Id" + " where Client_Name=" + Cast(V[0]));
  return Limited("select " + E + " from " + P + " where Client_Name=" + V[0]);
}

// The session is unused, but the parameter must stay: the function is passed to MakeProvider as a
// TElementSql.
std::string DelegateElementSQL(Tu_session&, const std::string& P, const std::string& E,
                               const std::vector<std::string>& V) {
  if (NoKey(V) || !IsPlainName(P) || !IsPlainName(E)) return {};
  if (SameText(E, "Group_Name"))
    return Limited("select Group_Name from del_group  inner join " + P + " on " + P + ".del_group_id=del_group.ID" +
                   " where del_Name=" + Cast(V[0]));
  return Limited("select " + E + " from " + P + " where del_Name=" + V[0]);
}

// V[0] is the material code, V[1] an optional unit name and V[2] an optional store name, used by
// Ut_Balance alone. Branches go from joined names to unit columns, then the balance, then a plain
// column of P.
std::string MaterialElementSQL(Tu_session& session, const std::string& P, const std::string& Element,
                               const std::vector<std::string>& V) {
  using detail_report_providers::Given;
  if (NoKey(V) || !IsPlainName(P) || !IsPlainName(Element)) return {};
  // A trailing number is the unit order of a unit element (custom fields keep theirs).
  std::string E = Element;
  // Names without a number mean the first unit, matching the empty suffix CreateProviders gives
  // it.
  int order = 1;
  if (E.find("CustomField_") == std::string::npos) {
    // Walks back over the digits at the end: for "Ut_Sell_Price2" it stops at 13, so order becomes
    // 2 and E becomes "Ut_Sell_Price".
    size_t digits = E.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(E[digits - 1]))) --digits;
    // At most eight digits are taken, which fit an int, so std::stoi cannot overflow. A longer run
    // leaves the name whole and the order at 1.
    if (digits < E.size() && E.size() - digits < 9) {
      order = std::stoi(E.substr(digits));
      E.resize(digits);
    }
  }
  const std::string key = " where Material_code=" + Cast(V[0]);
  if (SameText(E, "Material_Sup"))
    return Limited("select " + detail_report_providers::LangName(session, "Client_Name", "Client_EName") +
                   " from client" + " inner join " + P + " on " + P + ".Material_SupId=client.Client_ID" + key);
  if (SameText(E, "Material_Class_ID"))
    return Limited("select " +
                   detail_report_providers::LangName(session, "Material_Class_Name", "Material_Class_EName") +
                   " from material_class" + " inner join " + P + " on " + P +
                   ".Material_Class_ID=material_class.Material_Class_ID" + key);

  // Fetched after the supplier and class branches, which work without the helpers; everything
  // below throws when the session has none.
  TBc_Functions& fn = detail_report_providers::Fn(session);
  // A named unit wins over the number in the element name: "Ut_Sell_Price2" with a unit given
  // reads that unit, and only without one the unit of order 2.
  const std::string unit_condition =
      Given(V, 1) ? " Ut_Name= " + Cast(V[1]) : TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, order, "units");
  const std::string price_digits = std::to_string(fn.GetRoundPriceDigits());
  std::string column;
  if (int kind = detail_report_providers::PriceKind(E); kind >= 0)
    column = "round(" + fn.AddPricetoSql(kind, E, false, true) + "," + price_digits + ")";
  else if (SameText(E, "Ut_Equal"))
    column = "round(Ut_Equal," + price_digits + ")";
  else if (SameText(E, "Ut_Name"))
    column = "Ut_Name";
  // An empty column means E is no unit column, and control falls through to the balance and the
  // plain columns.
  if (!column.empty())
    return Limited("select " + column + " from units  " + " inner join " + P + " on " + P +
                   ".Material_id=units.Ut_Mat_ID" + " where " + unit_condition + " and Material_code=" + Cast(V[0]));

  // The summed amount is divided by the unit's ut_equal: a sum of 24 with ut_equal 12 gives 2. A
  // number after the name has no effect here, since without a unit the first-unit condition is
  // used.
  if (SameText(E, "Ut_Balance")) {
    const bool store = Given(V, 2);
    // The order of the pieces matters: the text of the two condition helpers lands right behind
    // the ON of the mat_balancing join, before the storage join and the where. The outer join lets
    // a material without movements through, and ifnull turns its missing sum into 0.
    std::string sql = "SELECT  round(ifnull(SUM(mat_balancing.mat_amount) / ut_equal,0)," +
                      std::to_string(fn.GetRoundCountDigits()) + ") as mat_ammount" + " from " + P +
                      " inner join units on " + P + ".Material_id=units.Ut_Mat_ID" +
                      "  left outer join mat_balancing on mat_balancing.mat_id=" + P + ".Material_id " + " " +
                      fn.AddGeneralStorCondtions(nullptr, "mat_balancing", "storage_id", false) + " " +
                      fn.AddGeneralMatCondtions(nullptr, false, "mat_balancing.mat_id", false);
    // Joined only when a store is given, because Storage_Name in the condition below is its only
    // use.
    if (store) sql += "  left outer join storage on mat_balancing.storage_id=storage.Storage_ID ";
    sql += " where  Material_id!=0 And material.per_level<= " + std::to_string(session.user().per_level) + " and " +
           (Given(V, 1) ? " Ut_Name= " + Cast(V[1]) : TDc_Functions::Get_SQl_FirstUnitCondition("units")) +
           " and Material_code=" + Cast(V[0]);
    if (store) sql += "  and Storage_Name= " + Cast(V[2]);
    return Limited(sql);
  }
  // Uses Element, not the shortened E, so a column whose real name ends in digits is still found.
  return Limited("select " + Element + " from " + P + key);
}

// ---- the providers -------------------------------------------------------------------------------

TReportDataProviders::TReportDataProviders() = default;
// Defined here because the header only forward-declares the provider types and unique_ptr needs
// them complete to delete them. FAccDataProviders is declared last, so the list goes before the
// providers it was given.
TReportDataProviders::~TReportDataProviders() = default;

namespace detail_report_providers {

using TElementSql = std::string (*)(Tu_session&, const std::string&, const std::string&,
                                    const std::vector<std::string>&);

// The data handler: the values become SQL texts, the SQL runs, the first value answers.
Variant ElementData(Tu_session& session, TElementSql sql_of, const std::string& P, const std::string& E,
                    const std::vector<std::string>& values) {
  if (NoKey(values)) return std::string();  // a blank key is blank before it is quoted
  std::vector<std::string> quoted;
  // An empty unit or store turns into the quoted empty text, which Given treats as not given, so
  // the default unit or all stores apply.
  for (const auto& v : values) quoted.push_back(SqlQuotedStr(v, true));
  const std::string sql = sql_of(session, P, E, quoted);
  if (sql.empty()) return std::string();
  Variant value = session.Connection().RunSelect(sql, std::string());
  // Numbers and dates reach the library as text as well; NULL and no row both end up as an empty
  // text.
  return value.IsNull() ? Variant(std::string()) : Variant(value.ToString());
}

// The captured session pointer is not owned. Both handlers call the same sql_of, so a rule added
// to a builder holds for the SQL and for the data.
std::unique_ptr<TMarluxDataProvider> MakeProvider(Tu_session& session, const char* name, int title,
                                                  TElementSql sql_of) {
  auto p = std::make_unique<TMarluxDataProvider>(name, SessionTerm(session, title));
  Tu_session* s = &session;
  p->OnGetElementSQL = [s, sql_of](const std::string& P, const std::string& E, const std::vector<std::string>& V,
                                   Variant& result) { result = sql_of(*s, P, E, V); };
  p->OnGetElementData = [s, sql_of](const std::string& P, const std::string& E, const std::vector<std::string>& V,
                                    Variant& result) { result = ElementData(*s, sql_of, P, E, V); };
  return p;
}

// Titles are translated once, at registration; a later change of language does not reach providers
// already built.
void AddElements(Tu_session& session, TMarluxDataProvider& p, std::initializer_list<std::pair<const char*, int>> list,
                 const std::vector<std::string>& titles) {
  for (const auto& [name, term] : list) p.AddElement(name, SessionTerm(session, term), titles);
}

}  // namespace detail_report_providers

// Each provider's key titles stand in the order in which its builder reads V, so changing one side
// means changing the other.
std::unique_ptr<TReportDataProviders> CreateProviders(Tu_session& session) {
  using namespace detail_report_providers;
  auto r = std::make_unique<TReportDataProviders>();
  auto T = [&](int term) { return SessionTerm(session, term); };

  r->AccDataProvider = MakeProvider(session, kAccountProvider, 1338, &AccountElementSQL);
  TMarluxDataProvider& acc = *r->AccDataProvider;
  const std::vector<std::string> acc_key{T(66)};
  AddElements(session, acc,
              {{"Acc_Code", 66}, {"Acc_Name", 67}, {"Acc_ename", 69}, {"Acc_FatherAcc", 74}, {"Acc_FinalAcc", 75},
               {"acc_madeanBal", 3563}, {"acc_daenBal", 3564}, {"Acc_Balance", 4703}, {"acc_note", 105}},
              acc_key);
  // Added apart from the list because its title joins two terms, while a list entry carries one.
  acc.AddElement("Acc_FatherCode", T(4274) + " " + T(74), acc_key);
  AddCardFields(session, acc, 15, acc_key);

  r->MatDataProvider = MakeProvider(session, kMaterialProvider, 52, &MaterialElementSQL);
  TMarluxDataProvider& mat = *r->MatDataProvider;
  const std::vector<std::string> mat_key{T(592)};
  AddElements(session, mat,
              {{"Material_code", 592}, {"Material_aname", 126}, {"Material_ename", 69}, {"Material_Class_ID", 53},
               {"Manufactured_BY", 561}, {"Material_BarCode", 555}, {"Material_Color", 556}, {"Material_Size", 557},
               {"Material_Source", 253}, {"Material_Percent", 558}, {"Material_chemical", 559},
               {"Material_Wieght", 560}, {"Material_Note", 494}, {"Material_Sup", 296}, {"mat_usevat", 578},
               {"mat_vatper", 2465}},
              mat_key);
  AddCardFields(session, mat, 0, mat_key);
  const std::vector<std::string> unit_key{T(592), T(501)};
  static const std::pair<const char*, int> unit_elements[] = {
      {"Ut_Name", 501},     {"Ut_Equal", 276},   {"Ut_Sell_Price", 3260}, {"Ut_BuyPrice", 3261},
      {"Ut_HG_Price", 410}, {"Ut_G_Price", 409}, {"Ut_Exp_Price", 411},   {"Ut_Dis_Price", 3262}};
  TStringList units;
  // Without the stock helpers the list stays empty and no per-unit element is registered;
  // Ut_Balance still is.
  if (session.StorFunctions()) session.StorFunctions()->GetUnitsList(units, false, false, 0, false, false, false);
  for (size_t i = 0; i < units.Count(); ++i) {
    // The counterpart of the number parsing in MaterialElementSQL: three units give "Ut_Name",
    // "Ut_Name2" and "Ut_Name3", read back as orders 1, 2 and 3.
    const std::string suffix = i == 0 ? std::string() : std::to_string(i + 1);
    for (const auto& [name, term] : unit_elements) mat.AddElement(name + suffix, T(term) + " " + suffix, unit_key);
  }
  // Registered once, outside the loop, with three key titles for the material code, the unit and
  // the store.
  mat.AddElement("Ut_Balance", T(82), {T(592), T(501), T(185)});

  r->ClientDaTaProvider = MakeProvider(session, kClientProvider, 134, &ClientElementSQL);
  TMarluxDataProvider& client = *r->ClientDaTaProvider;
  const std::vector<std::string> client_key{T(220)};
  AddElements(session, client,
              {{"Client_ID", 3613}, {"Client_F_Name", 629}, {"Client_EName", 69}, {"ClientBarcode", 545},
               {"Group_Name", 552}, {"ClientTitle", 612}, {"Clientfollowup", 611}, {"Client_Notes", 494},
               {"Client_TEL", 619}, {"Client_tel2", 620}, {"Client_Mobile", 536}, {"Client_fax", 621},
               {"Client_website", 622}, {"Client_email", 623}, {"Client_region", 625}, {"Client_street", 627},
               {"Client_city", 628}, {"Client_country", 626}, {"Client_Address", 624}, {"Client_AccName", 67},
               {"Client_AccCode", 66}, {"Client_AccBalance", 4703}},
              client_key);
  AddCardFields(session, client, 1, client_key);

  r->DelDaTaProvider = MakeProvider(session, kDelegateProvider, 190, &DelegateElementSQL);
  AddElements(session, *r->DelDaTaProvider,
              {{"del_ID", 3765}, {"del_Name", 535}, {"del_EName", 69}, {"del_TEL", 240}, {"del_Mobile", 536},
               {"Group_Name", 552}},
              {T(190)});

  // The list receives raw pointers while r keeps ownership; returning r moves only the outer
  // pointer, so they stay valid.
  r->FAccDataProviders = std::make_unique<TMarluxDataProviders>();
  for (auto* p : {r->AccDataProvider.get(), r->MatDataProvider.get(), r->ClientDaTaProvider.get(),
                  r->DelDaTaProvider.get()})
    r->FAccDataProviders->AddDataProvider(p);
  return r;
}

}  // namespace quenda
