// Searches whose table or column is chosen at run time: the client address tree, the distinct
// values of one text column, and the custom search over a table given by the program or by a
// search tag of the table catalogue.
#include <algorithm>

#include "common/sql_text.h"
#include "catalogue/lookup/find_p.h"
#include "catalogue/quenda_tables.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda::lookup {
namespace detail_tags_params {

// ---- the client address tree ----------------------------------------------------------------

constexpr const char* kCityJoin = "inner join client_address client_City on client_City.ca_fatherid=client_address.ca_id";
constexpr const char* kRegionJoin =
    "inner join client_address client_Region on client_Region.ca_fatherid=client_City.ca_id";

void AddAddressBranches(TFindBuilder& b) {
  b.Add("SELECT * from (");
  const std::vector<std::vector<std::string>> parts = {
      {"SELECT", " client_address.ca_name as ca_name", " ,client_address.ca_id as ca_id", "FROM ", "client_address",
       "where", "client_address.ca_type= 0"},
      {"SELECT", " trim(concat(client_address.ca_name,space(1),ifnull(client_City.ca_name,''))) as ca_name",
       " ,client_City.ca_id as ca_id", "FROM ", "client_address", kCityJoin, "where    ", "client_address.ca_type= 0",
       "and client_City.ca_type= 1"},
      {"SELECT",
       " trim(concat(client_address.ca_name,space(1),ifnull(client_City.ca_name,''),space(1),ifnull(client_Region."
       "ca_name,''))) as ca_name",
       " ,client_Region.ca_id as ca_id", "FROM ", "client_address", kCityJoin, kRegionJoin, "where    ",
       "client_address.ca_type= 0", "and client_City.ca_type= 1", "and client_Region.ca_type= 2"},
      {"SELECT",
       " trim(concat(client_address.ca_name,space(1),ifnull(client_City.ca_name,''),space(1),ifnull(client_Region."
       "ca_name,''),space(1),ifnull(client_Street.ca_name,''))) as ca_name",
       " ,client_Street.ca_id as ca_id", "FROM ", "client_address", kCityJoin, kRegionJoin,
       "inner join client_address client_Street on client_Street.ca_fatherid=client_Region.ca_id", "where    ",
       "client_address.ca_type= 0", "and client_City.ca_type= 1", "and client_Street.ca_type= 3",
       "and client_Region.ca_type= 2"}};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) b.Add("union all");
    for (const std::string& line : parts[i]) b.Add(line);
  }
  b.Add(") as x");
  b.Add("where ca_name like " + b.Pattern());
}

// Whole address paths below the highest level in use, with the id and name of every level;
// false when no level is in use (nothing to list).
bool AddAllAddresses(TFindBuilder& b) {
  const TBC_Options& o = b.Options();
  const char* ids[] = {" ,client_City.ca_id as CityId", " ,client_Street.ca_id as StreetId",
                       " ,client_Region.ca_id as RegionId"};
  const char* names[] = {" ,client_City.ca_name as CityName", " ,client_Street.ca_name as StreetName",
                         " ,client_Region.ca_name as RegionName"};
  const std::string region_join =
      "left outer join client_address client_Region on client_Region.ca_fatherid=client_City.ca_id";
  const std::string street_join =
      "left outer join client_address client_Street on client_Street.ca_fatherid=client_Region.ca_id";
  std::vector<std::string> lines;
  if (o.HaveClientCountry) {
    const std::string path =
        "client_address.ca_name,space(1),ifnull(client_City.ca_name,''),space(1),ifnull(client_Region.ca_name,''),"
        "space(1),ifnull(client_Street.ca_name,'')";
    lines = {" trim(concat(" + path + ")) as ca_name", " ,client_address.ca_id as CountryId", ids[0], ids[1], ids[2],
             " ,client_address.ca_name as CountryName", names[0], names[1], names[2], "FROM ", "client_address",
             "left outer join client_address client_City on client_City.ca_fatherid=client_address.ca_id",
             region_join, street_join, "where    ", "client_address.ca_type= 0",
             "and concat(" + path + ") like " + b.Pattern()};
  } else if (o.HaveClientCity) {
    const std::string path =
        "ifnull(client_City.ca_name,''),space(1),ifnull(client_Region.ca_name,''),space(1),ifnull(client_Street.ca_name,"
        "'')";
    lines = {" trim(concat(" + path + ")) as ca_name", " ,0 as CountryId", ids[0], ids[1], ids[2],
             " ,'' as CountryName", names[0], names[1], names[2], "FROM ", "client_address client_City", region_join,
             street_join, "where    ", "client_City.ca_type= 1", "and concat(" + path + ") like " + b.Pattern()};
  } else if (o.HaveClientRegion) {
    const std::string path = "ifnull(client_Region.ca_name,''),space(1),ifnull(client_Street.ca_name,'')";
    lines = {" trim(concat(" + path + ")) as ca_name", " ,0 as CountryId", " ,0 as CityId", ids[1], ids[2],
             " ,'' as CountryName", " ,'' as CityName", names[1], names[2], "FROM ", "client_address client_Region",
             "left outer join client_address client_Street  on client_Street.ca_fatherid=client_Region.ca_id",
             "where    ", "client_Street.ca_type= 3", "and concat(" + path + ") like " + b.Pattern()};
  } else if (o.HaveClientStreet) {
    lines = {" ca_name", " ,0 as CountryId", " ,0 as CityId", " ,ca_id as StreetId", " ,0 as RegionId",
             " ,'' as CountryName", " ,'' as CityName", " ,ca_name as StreetName", " ,'' as RegionName", "FROM ",
             "client_address", "where    ", "client_address.ca_type= 3", "and ca_name like " + b.Pattern()};
  } else {
    return false;
  }
  b.Add("SELECT");
  for (std::string& line : lines) b.Add(std::move(line));
  return true;
}

void STag_ClientAddress(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("ca_id", "ca_name", "", "");
  if (p.FClientAddress_ShowAddressBranches) {
    AddAddressBranches(b);
    b.ExecuteSearch();
    b.Caption(0, 239);
    b.Hide({1});
  } else if (p.FClientAddress_ShowAllAdress) {
    if (!AddAllAddresses(b)) return;  // no address level in use: nothing runs
    b.ExecuteSearch();
    b.Caption(0, 239);
    b.Hide({1, 2, 3, 4, 5, 6, 7, 8});
  } else {
    b.Add("SELECT");
    b.Add(" Distinct(ca_name) as ca_name");
    b.Add(" ,ca_id");
    b.Add("FROM ");
    b.Add("client_address");
    b.Add("where    ");
    b.Add("ca_type= " + std::to_string(p.FClientAddress_Type));
    b.Add("and ca_name like " + b.Pattern());
    if (p.FClientAddress_FatherId != 0) b.Add("and  ca_fatherid= " + std::to_string(p.FClientAddress_FatherId));
    b.ExecuteSearch();
    b.CaptionText(0, p.FClientAddress_FieldCap);
    b.Hide({1});
  }
}

void STag_StringFieldSearch(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string& F = p.FStrSrch_FieldName;
  b.Begin("", "f", "", "");
  b.Add("SELECT");
  b.Add(" Distinct(" + F + ")    as f");
  b.Add("FROM ");
  b.Add(p.FStrSrch_tbname);
  b.Add("where    ");
  b.Add(F + "!='' ");
  b.Add("and " + F + " like " + b.Pattern());
  if (!p.FStrSrch_SpecialCond.empty()) b.Add(p.FStrSrch_SpecialCond.Text());
  b.ExecuteSearch();
  b.CaptionText(0, p.FStrSrch_FieldCap);
}

// A level of the client address: as a tree when the company keeps that level as one, else as
// the distinct texts of the client card's column.
template <int Type, int Caption>
void STag_ClientAddressLevel(TFindBuilder& b) {
  const TBC_Options& o = b.Options();
  const bool tree[] = {o.HaveClientCountry, o.HaveClientCity, o.HaveClientRegion, o.HaveClientStreet};
  const char* columns[] = {"Client_country", "Client_city", "Client_region", "Client_street"};
  TFindParams& p = b.P;
  if (tree[Type]) {
    p.FClientAddress_Type = Type;
    p.FClientAddress_FieldCap = b.Term(Caption);
    STag_ClientAddress(b);
    return;
  }
  p.FStrSrch_tbname = "client";
  p.FStrSrch_FieldName = columns[Type];
  p.FStrSrch_FieldCap = b.Term(Caption);
  p.FStrSrch_SpecialCond =
      TProgramSql::FromProgram(b.Functions().AddGeneralCLientCondtions(nullptr, "client", "client_brid", true));
  STag_StringFieldSearch(b);
}

template <int Caption>
void STag_PaperNoteNames(TFindBuilder& b) {
  TFindParams& p = b.P;
  p.FStrSrch_tbname = "paper_note";
  p.FStrSrch_FieldName = Caption == 2596 ? "pn_drawer" : "pn_drawee";
  p.FStrSrch_FieldCap = b.Term(Caption);
  p.FStrSrch_SpecialCond = TProgramSql();
  STag_StringFieldSearch(b);
}

// ---- custom search ----------------------------------------------------------------------------

void STag_Custom(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("", "", "", "");
  std::string text_expr;
  if (p.FCustom_SearchFieldsArr.size() == 1) {
    text_expr = p.FCustom_SearchFieldsArr[0].Text();
  } else if (!p.FCustom_SearchFieldsArr.empty()) {
    text_expr = "CONCAT(";
    for (const TProgramSql& field : p.FCustom_SearchFieldsArr) text_expr += field.Text() + ",space(1),";
    text_expr.pop_back();
    text_expr += ")";
  }
  b.Add("SELECT  " + p.FCustom_keyfield.Text());
  for (const TProgramSql& field : p.FCustom_fieldsarr) b.Add("," + field.Text());
  b.Add("FROM   " + p.FCustom_Tbname.Text());
  b.Add("where");
  // Without a searched column nothing can match.
  b.Add(text_expr.empty() ? "false" : text_expr + "  LIKE " + b.Pattern());
  if (!p.FCustom_PrivateCondition.empty()) b.Add("and " + p.FCustom_PrivateCondition.Text());
  b.ExecuteSearch();
  b.Hide(SqlFieldAlias(p.FCustom_keyfield.Text()));
  const size_t captions = std::min(p.FCustom_fieldsCapArr.size(), p.FCustom_fieldsarr.size());
  for (size_t i = 0; i < captions; ++i) {
    if (TFieldDef* column = b.Col(SqlFieldAlias(p.FCustom_fieldsarr[i].Text())))
      column->display_label = p.FCustom_fieldsCapArr[i];
  }
}

void STag_CatalogueTable(TFindBuilder& b) {
  TQuendaTables* tables = b.S.QuendaTables();
  auto* ref = tables ? tables->GetSearchTagRefByUniqueID(b.P.FTableSearch_SearchTag) : nullptr;
  if (!ref) {
    b.Restart();  // no such search: no rows of an earlier one stay
    return;
  }
  // The catalogue's own text: its views, columns and the tag's condition.
  const auto& s = ref->SearchFrameParams();
  auto program = [](const StrArray& texts) {
    TProgramSqlArray pieces;
    for (const std::string& text : texts) pieces.push_back(TProgramSql::FromProgram(text));
    return pieces;
  };
  TFindParams& p = b.P;
  p.FCustom_Tbname = TProgramSql::FromProgram(s.SearchTable);
  p.FCustom_keyfield = TProgramSql::FromProgram(s.KeyField);
  p.FCustom_fieldsarr = program(s.FieldsArr);
  p.FCustom_fieldsCapArr = s.FieldsCapArr;
  p.FCustom_SearchFieldsArr = program(s.FieldsForSearch);
  p.FCustom_PrivateCondition = TProgramSql::FromProgram(s.PrivateCondition);
  STag_Custom(b);
}

}  // namespace detail_tags_params

void AddParamTags(TTagTable& table) {
  using namespace detail_tags_params;
  table.insert(table.end(), {{137, STag_ClientAddressLevel<2, 625>},
                             {138, STag_ClientAddressLevel<3, 627>},
                             {139, STag_ClientAddressLevel<1, 628>},
                             {140, STag_ClientAddressLevel<0, 626>},
                             {116, STag_StringFieldSearch},
                             {148, STag_PaperNoteNames<2596>},
                             {149, STag_PaperNoteNames<2597>},
                             {110, STag_Custom},
                             {165, STag_CatalogueTable}});
}

}  // namespace quenda::lookup
