// Searches of item specifications and groups, organisation tables (asset locations, users,
// permission templates, branches, insurance companies, questions, order types, hotel stays),
// a fixed list of kinds, and the report, schedule and system tables.
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda::lookup {
namespace detail_tags_organisation {

// ", " + the name in the session language + " AS " + the Arabic column.
void AddNameAs(TFindBuilder& b, const std::string& arabic, const std::string& latin) {
  // The alias does not depend on the language. Code that names the column, such as the captions of
  // the insurance searches, therefore works in either language.
  b.Add(", " + b.NameExpr(arabic, latin) + " AS " + arabic);
}

// Offers values of one kind of item specification from one of two sources: the definitions in
// mat_specdef, or the texts found on the item cards. Both use the names msd_code, msd_name and
// msd_id in the same order, so the result is read the same way.
void STag_MatSpecification(TFindBuilder& b) {
  TFindParams& p = b.P;
  const int kind = p.FMaterialSpecification_SpecificType;
  std::string caption, card_column;
  b.StorFunctions().GetSpecType(kind, caption, card_column);
  // Amounts per specification can be shown only when costs are kept separately by specification.
  // The request is cleared in the parameters themselves, so the caller can see that no amount
  // column follows.
  if (p.FMaterialSpecification_ShowAmount && !b.Options().SepeatecostBySpecifications)
    p.FMaterialSpecification_ShowAmount = false;
  const bool amount = p.FMaterialSpecification_ShowAmount;
  b.Begin("msd_id", "msd_name", "msd_code", "StrBal");
  // Definitions are used when the kind is in use, or the caller insists on them, and the kind is
  // below 4 and card texts are not demanded. Kind 5 therefore goes to the card texts whatever the
  // other settings say.
  const bool defined = (b.StorFunctions().checkMAtSpecificationUse(kind) ||
                        p.FMaterialSpecification_JustUseItemSpecification) &&
                       kind < 4 && !p.FMaterialSpecification_OnlyMAtCardSpecification;
  if (!defined) {
    // An unknown kind has no card column: the empty text, which is never offered.
    const std::string F = card_column.empty() ? "''" : card_column;
    b.Add("SELECT");
    // Cards have no definition record, so the code is the constant 1 and the id is -1. Because
    // both are constant, distinct works on the text alone, and a text found on many cards appears
    // once.
    b.Add(" distinct 1  as msd_code,");
    b.Add(" " + F + "    as msd_name,");
    b.Add("-1 as msd_id");
    b.Add("FROM ");
    b.Add("material");
    b.Add("where    ");
    // For an unknown kind this reads ''!='', which is false for each row, so the statement stays
    // valid and returns nothing.
    b.Add(F + "!='' ");
    b.Add("and " + F + " like " + b.Pattern());
    b.ExecuteSearch();
    b.Hide({0, 2});
    b.CaptionText(1, caption);
    return;
  }
  b.Add("SELECT");
  b.Add("msd_code");
  b.AddName("msd_name", "msd_ename", "msd_name");
  b.Add(",msd_id");
  // Adds up the balance rows of a definition, and gives 0 for one that has none.
  if (amount) b.Add(",ifnull(sum(ifnull(mat_amount,0) ),0) as StrBal");
  b.Add("FROM ");
  b.Add("mat_specdef");
  // The balance column to join on depends on the kind. The left join keeps definitions without a
  // balance as long as no store or item condition is added below.
  if (amount)
    b.Add(" Left  Join mat_balancing On (" + TDc_StorFunctions::GetMat_balancingSpecificationFieldByType(kind) +
          "  = msd_id ) ");
  b.Add("where    ");
  b.Add("msd_sectionid =" + std::to_string(kind) + " ");
  // Exact search accepts the text as name, Latin name or code. The bracket keeps the three
  // together, so that the section condition applies to each.
  if (p.FMaterialSpecification_MatchSearch) {
    b.Add("and (msd_name = " + b.QText());
    b.Add("or msd_ename = " + b.QText());
    b.Add("or msd_code = " + b.QText() + ")");
  } else {
    b.Add("and CONCAT(msd_name,msd_ename,space(1),msd_code) like " + b.Pattern());
  }
  // Builds a quoted list such as 'Red','Blue'. The test for an empty list is needed, because "not
  // in ()" is not valid SQL.
  if (!p.FMaterialSpecification_ExceptMatSpecName.empty()) {
    std::string names;
    for (const std::string& name : p.FMaterialSpecification_ExceptMatSpecName)
      names += (names.empty() ? "" : ",") + b.Q(name);
    b.Add("and msd_name not in (" + names + ")");
  }
  // These tests stand in "where", so with a store or item given, definitions with no balance row
  // for it drop out. The grouping is needed for the sum, which would otherwise fold the whole
  // result into one row.
  if (amount) {
    if (p.FMaterialSpecification_StorId > 0)
      b.Add("and mat_balancing.storage_id=" + std::to_string(p.FMaterialSpecification_StorId));
    if (p.FMaterialSpecification_MatId > 0)
      b.Add("and mat_balancing.mat_id=" + std::to_string(p.FMaterialSpecification_MatId));
    b.Add("group by msd_id");
  }
  // The second argument is the order used when no exact order applies. It is empty here, so the
  // rows then come without a set order.
  b.AddExactOrderOr({"msd_name", "msd_code", "msd_ename"}, "");
  b.ExecuteSearch({"msd_code", "msd_name"});
  b.Caption(0, 243);
  b.CaptionText(1, caption);
  b.Hide({2});
  // Column 3 exists only when the amount was selected.
  if (amount) b.Caption(3, 82);
}

void STag_Kinds(TFindBuilder& b) {
  const TBC_Options& o = b.Options();
  // Pairs a fixed kind number with the id of the term that names it. The number is what the search
  // returns, so it must stay unique and keep its meaning, while its place in the list can change.
  std::vector<std::pair<int, int>> rows = {{1, 275}, {2, 560}, {15, 3773}, {3, 127}, {16, 3774},
                                           {21, 3037}, {22, 3775}, {5, 248}};
  // Kinds that depend on an option are added only when it is on. They are left out of the
  // statement, not merely hidden.
  if (o.MatBalInOrders) rows.emplace_back(6, 354);
  rows.insert(rows.end(), {{23, 2784}, {8, 3776}, {9, 3777}, {10, 3778}});
  if (o.EnabelMultiItemSpecification) rows.insert(rows.end(), {{11, 556}, {12, 557}, {13, 253}, {14, 558}});
  if (o.ISThereStatisticsUnit) rows.emplace_back(17, 566);
  rows.emplace_back(18, 506);
  if (o.ISThereMeasurementUnit) rows.insert(rows.end(), {{19, 508}, {20, 509}});
  b.Begin("", "", "", "");
  b.Add("select * from");
  b.Add("(");
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string row = std::to_string(rows[i].first) + "," + b.QTerm(rows[i].second);
    // A union takes its column names from the first select, so the alias f is given there alone.
    // Since the numbers differ from row to row, "union" finds no duplicates to remove.
    if (i == 0) {
      b.Add("select " + row + " as f");
    } else {
      b.Add("union");
      b.Add("select " + row);
    }
  }
  // The rows are wrapped in a derived table, which needs an alias. The wrapping also lets the
  // filter use f, as a "where" cannot see an alias of its own select.
  b.Add(") as x");
  b.Add(" where f LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(3779, 107);
}

void STag_MaterialGroups(TFindBuilder& b) {
  b.Begin("mg_id", "mg_name", "", "");
  b.Add("SELECT mg_id,mg_name  ");
  // The name and the barcode are joined, so scanning a group's barcode finds it as well as typing
  // its name.
  b.Add("FROM material_group WHERE lower(concat(mg_name,space(1),mg_barcode)) LIKE " + b.Pattern());
  b.Add("order by mg_id");
  b.ExecuteSearch({"mg_name"});
  b.HideIdShowName(52, 87);
}

void STag_MatGroups(TFindBuilder& b) {
  b.Begin("mg_ID", "mg_Name", "", "");
  // NamedCardsHead composes the statement from the id, the two names, the alias and the table, so
  // nothing but running it is left to do here.
  b.NamedCardsHead("mg_ID", "mg_Name", "mg_eName", "mg_Name", "   mat_group ", true);
  b.ExecuteSearch({"mg_Name"});
  b.Width(0, 50);
  b.HideIdShowName(552, 150);
}

void STag_MatSecTable(TFindBuilder& b) {
  b.Begin("Mat_SecId", "Sec_Name", "", "");
  b.NamedCardsHead("Mat_SecId", "Sec_Name", "Sec_EName", "Sec_Name", "  mat_sections", false);
  b.ExecuteSearch({"Sec_Name"});
  b.HideIdShowName(2872);
}

void STag_SelectQuestions(TFindBuilder& b) {
  b.Begin("sq_ID", "sq_Name", "", "");
  b.NamedCardsHead("sq_ID", "sq_Name", "sq_eName", "sq_Name", "   select_question ", true);
  b.ExecuteSearch();
  b.Width(0, 50);
  b.HideIdShowName(3781, 150);
}

void STag_CalcUnits(TFindBuilder& b) {
  b.Begin("CalcUt_id", "CalcUt_Name", "", "");
  // The name is selected before the id, so the visible column is 0 and the hidden one is 1, the
  // reverse of most lists here.
  b.Add("SELECT CalcUt_Name ");
  b.Add(", CalcUt_id");
  b.Add("FROM calcut WHERE CalcUt_Name LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.Caption(0, 501);
  b.Hide({1});
}

void STag_AssetsLocations(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("ID", "loation_Name", "loation_Code", "");
  b.Add("SELECT ID ");
  b.Add(", loation_Code");
  b.Add(", loation_Name");
  b.Add(", loation_brid");
  b.Add("FROM assets_location WHERE ");
  b.Add(" CONCAT(loation_Code , '-' , loation_Name) LIKE " + b.Pattern());
  b.Branch().addbranchConditionToSql("loation_brid", &b.Sql(), "", "and");
  // The helper gets the id and parent columns of the branch table and returns ids as text, ready
  // to go inside "in (...)".
  const std::string branches = b.Functions().GetBranch(p.FssetsLoc_brid, "comp_branchs", "br_id", "br_fatherid");
  // An empty list would give "in ()", which is a syntax error. "and false" keeps the statement
  // valid and returns no location.
  b.Add(branches.empty() ? " and false" : " and loation_brid in (" + branches + ")");
  // Leaves out the given location together with the ids that are collected for it through
  // ID_PARENT. With 0, nothing is left out.
  if (p.FssetsLoc_ExceptLocationId != 0)
    b.Add("and (not(ID in (" +
          b.Functions().GetBranch(p.FssetsLoc_ExceptLocationId, "assets_location", "ID", "ID_PARENT") + ")))");
  b.ExecuteSearch({"loation_Code", "loation_Name"});
  b.Hide({0, 3});
  b.Caption(1, 243, 25);
  b.Caption(2, 2281, 65);
}

void STag_Users(TFindBuilder& b) {
  b.Begin("User_Permissions_ID", "Name", "", "");
  b.Add("SELECT User_Permissions_ID  ");
  b.Add(", Name ");
  // The extra columns bring their own comma and follow the two fixed ones, so the id and the name
  // keep their places.
  if (b.Find.GetAllFields) b.Add("   " + UserColumnsWithoutSecrets(b));
  b.Add("FROM user_permissions WHERE Name LIKE " + b.Pattern());
  // With a branch given, the list holds its users and those with branch 0, which are tied to no
  // branch. The user with id 1 is left out in this case alone.
  if (b.P.FUser_Brid != 0) {
    b.Add("and ((user_brid=0) or (user_brid=" + std::to_string(b.P.FUser_Brid) + "))");
    b.Add("and (User_Permissions_ID!=1) ");
  }
  b.Functions().AddGeneralUserCondtions(&b.Sql());
  b.ExecuteSearch();
  b.HideIdShowName(60, 87);
}

void STag_PerTemplates(TFindBuilder& b) {
  b.Begin("template_ID", "templateName", "", "");
  b.Add("SELECT template_ID ");
  AddNameAs(b, "templateName", "templateeName");
  b.Add("FROM user_pertemplate WHERE ");
  b.AddLikeEither("templateName", "templateeName");
  b.ExecuteSearch();
  b.HideIdShowName(1261, 87);
}

void STag_Branches(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("br_id", "br_name", "br_code", "");
  b.Add("SELECT br_code ");
  AddNameAs(b, "br_name", "br_latinname");
  b.Add(", br_id  ");
  b.Add("FROM  comp_branchs where");
  b.AddLikeEither("CONCAT(br_code , '-' , br_name)", "CONCAT(br_code , '-' , br_latinname)");
  // Asking for all branches skips the general restrictions and also the special list, so a list
  // passed along with that option has no effect.
  if (!p.FBranches_GetAllBranch) {
    // The second argument is true only when no special list was passed. With a list, the ids are
    // limited by the line that follows.
    b.Functions().AddGeneralBranchCondtions(&b.Sql(), p.FBranches_SpecialPrList.empty(), "comp_branchs");
    if (!p.FBranches_SpecialPrList.empty()) b.Add("and br_id in (" + IdText(p.FBranches_SpecialPrList) + ")");
  }
  b.AddExactOrderOr({"br_code", "br_name", "br_latinname"}, "order by br_code");
  b.ExecuteSearch({"br_code", "br_name"});
  b.Caption(0, 2308, 20);
  b.Caption(1, 2307, 87);
  b.Hide({2});
}

// Both insurance searches call this, so companies and classes come under the same account and
// branch restrictions. It has to follow a condition after "where".
void AddInsuranceConditions(TFindBuilder& b) {
  b.Functions().AddGeneralAccCondtions(&b.Sql(), false, false, "inscomp_brid", "insurance_comp");
}

void STag_InsurClasses(TFindBuilder& b) {
  b.Begin("inscomp_id", "inscomp_name", "", "");
  b.Add("SELECT inscomp_id ");
  AddNameAs(b, "inscomp_name", "inscomp_ename");
  AddNameAs(b, "ic_Name", "ic_eName");
  b.Add(",inscomp_accid");
  b.Add(",inscomp_discount");
  b.Add(",ic_ID");
  b.Add("FROM  insurance_comp ");
  // Gives one row for each pair of company and class, so a company with three classes appears
  // three times and one without a class not at all.
  b.Add("inner join insurance_class on (insurance_class.ic_inscomp_id=insurance_comp.inscomp_id)");
  b.Add("where");
  // Company and class are joined within one language, so a text can name both, but it cannot mix
  // the two languages.
  b.AddLikeEither("CONCAT(inscomp_name , Space(1) , ic_Name)", "CONCAT(inscomp_ename , Space(1) , ic_eName)");
  AddInsuranceConditions(b);
  b.AddEitherNameOrder("inscomp_name", "inscomp_ename");
  b.ExecuteSearch({"inscomp_name"});
  // Columns are captioned and hidden by name here, so reordering the select list does not disturb
  // them. Renaming an alias would.
  b.Caption("inscomp_name", 2644, 60);
  b.Caption("ic_Name", 3782, 35);
  for (const char* hidden : {"ic_ID", "inscomp_id", "inscomp_accid", "inscomp_discount"}) b.Hide(hidden);
}

void STag_InsurComps(TFindBuilder& b) {
  b.Begin("inscomp_id", "inscomp_name", "", "");
  b.Add("SELECT inscomp_id ");
  AddNameAs(b, "inscomp_name", "inscomp_ename");
  b.Add(",inscomp_accid");
  b.Add(",inscomp_discount");
  b.Add("FROM  insurance_comp ");
  b.Add("where");
  b.AddLikeEither("inscomp_name", "inscomp_ename");
  AddInsuranceConditions(b);
  // Leaves one company out of the choice. An id of 0 means that there is none to leave out.
  if (b.P.FExceptInsComp != 0) b.Add("and inscomp_id!=" + std::to_string(b.P.FExceptInsComp));
  b.AddEitherNameOrder("inscomp_name", "inscomp_ename");
  b.ExecuteSearch({"inscomp_name"});
  b.Caption("inscomp_name", 2644, 90);
  for (const char* hidden : {"inscomp_id", "inscomp_accid", "inscomp_discount"}) b.Hide(hidden);
}

void STag_OrderTypes(TFindBuilder& b) {
  b.Begin("Ortype_Id", "Ortype_Name", "", "");
  b.Add("SELECT ");
  // The name is the first column, so the last argument turns off the leading comma that AddName
  // otherwise writes.
  b.AddName("Ortype_Name", "Ortype_EName", "Ortype_Name", false);
  b.Add("  ,or_type.Ortype_Id");
  b.Add("FROM");
  b.Add("  or_type");
  b.Add("WHERE");
  b.AddLike("Ortype_Name", "Ortype_EName", false);
  b.Functions().AddBranshOrder(&b.Sql(), true);
  b.ExecuteSearch();
  b.Caption(0, 1667);
  b.Hide({1});
}

void STag_HotelStays(TFindBuilder& b) {
  // The expression is repeated in the filter and the order because "where" cannot refer to the
  // alias code. Building it once keeps the shown text and the searched text the same, for example
  // "Guest-101".
  const std::string stay = "concat(client_name,'-',room_code)";
  b.Begin("", "", "", "");
  b.Add("SELECT ");
  b.Add("\t" + stay + " as code ");
  b.Add("\t,resdet_id ");
  b.Add("FROM");
  b.Add("  hot_resdet");
  b.Add("  INNER JOIN hot_res ON (hot_res.res_id = hot_resdet.res_id)");
  b.Add("  INNER JOIN hot_room ON (hot_room.room_id = hot_resdet.resdet_room_id)");
  b.Add("  INNER JOIN hot_client ON (hot_client.hot_client_id = hot_resdet.resdet_clientid)");
  b.Add("");
  b.Add("WHERE");
  b.Add("  iscancelled = 'N' ");
  // A stay counts as current when it has a check-in date and no check-out date. Together with the
  // test on cancellation, this leaves the guests who are in the house now.
  b.Add("  AND (not ISNULL(checkin_date))");
  b.Add("  AND (ISNULL(checkout_date))");
  b.Add("");
  b.Add(" and " + stay + " LIKE " + b.Pattern());
  if (b.HasText()) {
    b.Add("order by");
    // The comparison gives 1 for an exact match and 0 otherwise, so "desc" puts the stay that
    // equals the text first.
    b.Add("(" + stay + " =" + b.QText() + ") desc");
  } else {
    b.Add("order by " + stay);
  }
  b.ExecuteSearch();
  b.Caption(0, 3770, 60);
  b.Hide({1});
}

// ---- reports, schedules and system tables --------------------------------------------------

void STag_Syncs(TFindBuilder& b) { b.RunNamedList("sync_name", "sync_id", "FROM  sync where", "order by sync_id", 7711); }
void STag_ScheduleTasks(TFindBuilder& b) {
  b.RunNamedList("sch_Name", "sch_id", "FROM  ScheduleTask_tbl where", "order by sch_id", 3939);
}
void STag_ReplicationServers(TFindBuilder& b) {
  b.RunNamedList("repserv_name", "repserv_id", "FROM  replication_servers where", "order by repserv_id", 1235);
}

void STag_ReportMails(TFindBuilder& b) {
  b.Begin("", "", "", "");
  b.Add("SELECT auto_mail, auto_id FROM auto_reporting where auto_mail LIKE " + b.Pattern());
  // An address can have several reports, and grouping lists it once. The order by address is
  // written out only when nothing has been typed.
  b.Add(b.HasText() ? "GROUP BY auto_mail " : "GROUP BY auto_mail order by auto_mail");
  b.ExecuteSearch();
  b.Caption(0, 879, 107);
  b.Hide({1});
}

void STag_MailReports(TFindBuilder& b) {
  b.Begin("", "", "", "");
  b.Add(" SELECT  ");
  b.Add("   auto_id,auto_name ");
  b.Add(" FROM ");
  b.Add("   auto_reporting ");
  b.Add(" WHERE ");
  // The address must match exactly, so the list holds the reports of that one address. The typed
  // text is then applied to the report name.
  b.Add("auto_mail=" + b.Q(b.P.FEmail));
  // Report names exist in one language, so the same column is passed for both. The last argument
  // asks for the "and" that joins this to the address.
  b.AddLike("auto_name", "auto_name", true);
  b.ExecuteSearch();
  b.Width(0, 50);
  b.HideIdShowName(3780, 150);
}

void STag_CustReports(TFindBuilder& b) {
  b.Begin("rep_id", "rep_name", "", "");
  b.NamedCardsHead("rep_id", "rep_name", "rep_ename", "rep_name", "   cust_reports ", true);
  // The condition is appended to what NamedCardsHead wrote, so that text must still be open at its
  // "where" part, with no order after it.
  b.Branch().adbranchConditionForCardToSql("rep_brid", &b.Sql(), "");
  b.ExecuteSearch();
  b.Width(0, 50);
  b.HideIdShowName(3780, 150);
}

void STag_UserRtd(TFindBuilder& b) {
  b.Begin("rtd_id", "rtd_name", "", "");
  b.Add("SELECT rtd_id, rtd_name from tbl_rtd where ");
  // The user id comes from the session and not from the parameters, so a caller cannot ask for the
  // entries of another user.
  b.Add(" rtd_user_id=" + std::to_string(b.S.user().UserID) + " and rtd_name LIKE " + b.Pattern());
  b.ExecuteSearch({"rtd_name"});
  b.Hide({0});
  b.CaptionText(1, "RTD", 87);
}

}  // namespace detail_tags_organisation

// Appends the searches to the shared table without touching earlier entries. Each tag number here
// has its own function, though several of them go through the same builder calls for named lists.
void AddOrganisationTags(TTagTable& table) {
  using namespace detail_tags_organisation;
  table.insert(table.end(), {{74, STag_MatSpecification},
                             {94, STag_Kinds},
                             {75, STag_MaterialGroups},
                             {102, STag_MatGroups},
                             {122, STag_MatSecTable},
                             {106, STag_CalcUnits},
                             {80, STag_AssetsLocations},
                             {73, STag_Users},
                             {79, STag_PerTemplates},
                             {88, STag_Branches},
                             {107, STag_InsurClasses},
                             {108, STag_InsurComps},
                             {109, STag_SelectQuestions},
                             {117, STag_OrderTypes},
                             {90, STag_HotelStays},
                             {131, STag_Syncs},
                             {134, STag_ScheduleTasks},
                             {162, STag_ReplicationServers},
                             {92, STag_ReportMails},
                             {100, STag_MailReports},
                             {101, STag_CustReports},
                             {146, STag_UserRtd}});
}

}  // namespace quenda::lookup
