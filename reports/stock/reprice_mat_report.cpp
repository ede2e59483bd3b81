// Report 789: the price changes of items, one row per line of a repricing with the old and the
// new value of each price kind; a price kind the user may not see comes as 0 and its columns
// cannot be shown.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/item_activity_sql_p.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_reprice {

// The price kinds in the order of the columns: kind, privilege, old and new column, caption
// term, shown by default, level.
struct RepricePriceKind {
  // Ties a row to the user's choice: GetRepriceMatReport compares it with PriceKind and also hands
  // it to AddPricetoSql.
  int kind;
  int privilege;
  // This name and newColumn serve twice: as the column key in the header and result, and as the
  // plain table column in the WHERE of GetRepriceMatReport. A WHERE cannot see select aliases, so
  // both must be real column names.
  const char* oldColumn;
  const char* newColumn;
  int caption;
  // Also picks the filter: a shown kind gets a Textbox filter, a hidden one stays Untyped.
  bool shown;
  int level;
};
// Three loops read this table: the header, the select list and the unchanged-price filter. A row
// added here therefore reaches all three, and its kind must differ from the others or the filter
// would be written twice.
constexpr RepricePriceKind kRepriceKinds[] = {
    {1, 436, "mat_oldsellprice", "mat_sellprice", 394, true, 5},
    {0, 435, "mat_oldbuyprice", "mat_buyprice", 401, true, 100},
    {2, 437, "mat_oldhgprice", "mat_hgprice", 410, false, 100},
    {3, 438, "mat_oldgprice", "mat_gprice", 409, false, 100},
    {17, 589, "mat_oldexpprice", "mat_expprice", 411, false, 100},
    {18, 590, "mat_olddisprice", "mat_disprice", 412, false, 100},
};
// Position matters: entry i is the caption of mrd_Orgin i + 1, so 2200 belongs to origin 1 and 436
// to origin 4. The loop that reads it has a fixed count of 4, to be changed together with the
// list.
constexpr int kRepriceOrigins[] = {2200, 2656, 55, 436};  // terms of origins 1 to 4

}  // namespace detail_reprice

void GetRepriceMatReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  // The form starts on today's changes.
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = Today()});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = Today()});
  f.Period("frm_period", 5);
  f.EndGroup();
  // DoRepriceMatReport reads this control and F_MSMats by these exact names, so a rename has to be
  // made in both places.
  f.Frame({.name = "Fram_Mat", .caption = 52, .level = 10, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 30, .tag = 96, .multi = true});
  TStockFilterForm::ItemGroup(f);
  // Position 0 is the entry for any price.
  f.Combo({.name = "Frm_PrType1", .caption = 393, .level = 30,
           .items = FillPriceTypeComboItems(13, session, "", true, false, true)});
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .level = 1, .tag = 16});
  TStockFilterForm::Attributes(f);
  TStockFilterForm::CustomFields(f);
}

void GetRepriceMatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  using namespace detail_reprice;
  using F = TColFilter;
  AddRefColumns(dest, {"Material_id"});
  AddReportColumns(dest, {
      {"mrd_OrginName", 253, 1},
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1, false, 100, F::Untyped},
      {"Material_Class_Name", 53, 1, false, 100, F::Untyped},
      {"ut_name", 501, 1},
      {"Material_BarCode", 275, 1, false, 100, F::Untyped},
      {"Manufactured_BY", 561, 1, false, 100, F::Untyped},
      {"Material_Color", 556, 1, false, 100, F::Untyped},
      {"Material_Size", 557, 1, false, 100, F::Untyped},
      {"Material_Percent", 558, 1, false, 100, F::Untyped},
      {"Material_chemical", 559, 1, false, 100, F::Untyped},
      {"Material_Note", 105, 1, false, 100, F::Untyped},
  });
  const std::string older = TermText(2355) + " ";
  for (const RepricePriceKind& k : kRepriceKinds) {
    // Asked once per kind and applied to the old and the new column alike, so the pair is allowed
    // or barred together.
    const bool may = session.user().Check_privileges(k.privilege);
    const F filter = k.shown ? F::Textbox : F::Untyped;
    // The caption number is 0 because the text is passed ready-made: the prefix from term 2355
    // followed by the price's own term. The new column needs no prefix and uses its term number
    // directly.
    AddReportColumn(dest, {k.oldColumn, 0, 3, k.shown, k.level, filter, may}, older + TermText(k.caption));
    AddReportColumn(dest, {k.newColumn, k.caption, 3, k.shown, k.level, filter, may});
  }
  AddReportColumns(dest, {{"User", 60, 1}, {"Create_Date", 531, 1, true, 20}});
}

void DoRepriceMatReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TRepriceMatArgs a;
  a.Filters = ReadStockFilters(p, {.Item = "Fram_Mat", .ItemMulti = "F_MSMats", .CustomCategory = ""});
  // The fallback is -1 because 0 is a real kind, the mat_buyprice row. No entry of kRepriceKinds
  // has -1, so the price filter then stays off.
  a.PriceKind = p.Int("Frm_PrType1", -1);
  GetRepriceMatReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetRepriceMatReportColumnHeader)));
}

void GetRepriceMatReport(TQuery& qry, Tu_session& session, const TRepriceMatArgs& a, TReportOpen open) {
  using namespace detail_reprice;
  // Works on a copy because the arguments are const, while ApplyPeriod has to be able to set the
  // dates tested further down.
  TStockFilters f = a.Filters;
  ApplyPeriod(session, f);
  TBc_Functions& fn = Functions(session);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("select material_id as Material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("  ,`units`.ut_name");
  sql.Add("  ,material.`Material_code` AS Material_code");
  // No comma is written here, unlike the lines around it, so the text from GetBarcodeField has to
  // bring its own.
  sql.Add(StorFunctions(session).GetBarcodeField("material.Material_BarCode", "Material_BarCode", true, true));
  for (const char* line : {"  ,material.Manufactured_BY", "  ,material.Material_Color", "  ,material.Material_Size",
                           "  ,material.Material_chemical", "  ,material.Material_Source", "  ,material.Material_Percent",
                           "  ,material.Material_Note"})
    sql.Add(line);
  sql.Add("  ," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  // Adds the old and new value as a pair for each kind. Hiding a price is left to AddPricetoSql,
  // so these columns should not be selected directly.
  for (const RepricePriceKind& k : kRepriceKinds) {
    sql.Add("  ," + fn.AddPricetoSql(k.kind, k.oldColumn, true, true));
    sql.Add("  ," + fn.AddPricetoSql(k.kind, k.newColumn, true, true));
  }
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(" ,mat_reprice_det.Create_Date ");
  sql.Add(" ,case mrd_Orgin");
  for (int i = 0; i < 4; ++i)
    sql.Add(" when " + std::to_string(i + 1) + " then " + SqlQuotedStr(TermText(kRepriceOrigins[i])));
  // The case has no else branch: an origin outside 1 to 4 gives NULL as its name.
  sql.Add(" end as mrd_OrginName");
  // The inner joins drop a line whose item, unit or class row is gone, while the left join keeps a
  // line whose user is gone. The closing where gives the conditions added below something to
  // attach to with "and".
  for (const char* line :
       {"from mat_reprice_det", "inner join material on (mat_reprice_det.mat_id=material.material_id)",
        "inner join units on (units.ut_id=mat_reprice_det.unit_id)",
        "  INNER JOIN `material_class` ON (material.`Material_Class_ID`=material_class.`Material_Class_ID`)",
        " left outer join user_permissions on user_permissions.User_Permissions_ID=mat_reprice_det.User_ID",
        "where mat_reprice_det.reprice_id>=0"})
    sql.Add(line);
  AddMatCardConditions(session, sql, f);
  // date() cuts off the time, so a change at 17:30 on the To day still counts. A date of 0 adds no
  // bound.
  if (f.From.Value() != 0) sql.Add("And (date(mat_reprice_det.Create_Date)>= " + SqlDateStr(f.From) + ") ");
  if (f.To.Value() != 0) sql.Add("And (date(mat_reprice_det.Create_Date)<= " + SqlDateStr(f.To) + ") ");
  // At most one kind matches, as the kinds differ. Choosing 1 adds "and not (mat_oldsellprice <=>
  // mat_sellprice)", which drops lines that left that price alone; with no match all lines stay.
  for (const RepricePriceKind& k : kRepriceKinds)
    // Null-safe: a price set for the first time is a change too.
    if (k.kind == a.PriceKind) sql.Add(std::string("and not (") + k.oldColumn + " <=> " + k.newColumn + ")");
  // Lines made at the same moment stay together by repricing, and the line id settles the rest, so
  // the order is the same on each run.
  sql.Add("ORDER BY mat_reprice_det.Create_Date,mat_reprice_det.reprice_id,mat_reprice_det.id");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
