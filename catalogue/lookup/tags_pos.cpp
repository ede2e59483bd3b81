// Searches of the restaurant, the point of sale and home delivery: tables, till closings,
// modifier templates, payment types, drivers, delivery companies and ways, delivery telephones
// and addresses, offers and price types.
#include "common/text_util.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda::lookup {
namespace detail_tags_pos {

// ---- restaurant and point of sale ---------------------------------------------------------

// The allowed sections of the point-of-sale settings; none set means no section at all.
void AddAllowedSections(TFindBuilder& b) {
  TBC_Options& o = b.Options();
  if (o.Cur_Use_PosProperty != "1") return;
  if (TrimView(o.Cur_TbSections).empty()) o.Cur_TbSections = "-1";
  IntArray sections = ParseIdList(o.Cur_TbSections);
  if (sections.empty()) sections.push_back(-1);
  b.Add(" and Sec_ID in (" + IdText(sections) + ")");
}

void AddTablesHead(TFindBuilder& b) {
  b.Add("SELECT");
  b.Add("  tb.TB_Code, section.Sec_Name");
  // The hall's tax switch: tables carry one too, which an unqualified name would make ambiguous.
  b.Add(",section.havetax,tb.TB_ID,section.Sec_ID,tb.per_level");
  b.Add(",(tb.TB_Code=" + b.QText() + ") as matched");
  b.Add(",Tb_ismangment");
  b.Add("FROM");
  b.Add("  tb");
  b.Add("  INNER JOIN section ON tb.TB_SecID = section.Sec_ID");
  b.Add("  where tb.TB_IsActive='Y'  ");
}

bool AnyRowMatched(TQuery& q) {
  const int matched = q.FindField("matched");
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.Fields(matched).AsInteger() == 1) return true;
  }
  return false;
}

void STag_ResTables(TFindBuilder& b) {
  b.Begin("", "", "", "");
  AddTablesHead(b);
  b.Add(" and CONCAT(TB_Code , Space(1) , Sec_Name) LIKE " + b.Pattern());
  if (b.P.FID != 0) b.Add("and tb.TB_ID=" + std::to_string(b.P.FID));
  b.Branch().addbranchConditionToSql("sec_brid", &b.Sql(), "", "and");
  AddAllowedSections(b);
  b.Add("and  tb.per_level<=" + b.LevelText());
  b.Add("order by matched desc,Sec_Name,TB_Code");
  b.ExecuteSearch();
  if (AnyRowMatched(b.Query())) {
    // A text that is exactly a table's code gives the tables with that code alone.
    b.Restart();
    AddTablesHead(b);
    b.Add(" and TB_Code = " + b.QText());
    b.Add("and  tb.per_level<=" + b.LevelText());
    b.Branch().addbranchConditionToSql("sec_brid", &b.Sql(), "", "and");
    AddAllowedSections(b);
    b.Add("order by matched desc,Sec_Name,TB_Code");
    b.ExecuteSearch();
  }
  b.Caption(0, 1787, 20);
  b.Caption(1, 256, 87);
  b.Hide({2, 3, 4, 5, 6, 7});
}

void STag_OpenTables(TFindBuilder& b) {
  const std::string PB = b.StorFunctions().GetPOsBilltblName(true), AT = b.StorFunctions().GetPOsAddTbName(true);
  b.Begin("TB_ID", "TB_Code", "Sec_Name", "");
  b.Add("SELECT");
  b.Add("  tb.TB_Code, section.Sec_Name," + AT + ".Bill_ID,tb.Tb_ismangment,tb.TB_ID");
  b.Add("FROM");
  b.Add("  " + PB);
  b.Add("  INNER JOIN tb ON " + PB + ".TB_ID = tb.TB_ID");
  b.Add("  INNER JOIN section ON tb.TB_SecID = section.Sec_ID");
  b.Add(" inner join " + AT + " on " + PB + ".bill_id=" + AT + ".bill_id");
  b.Add("  where isnull(tb_Closedt)");
  b.Add(" and CONCAT(TB_Code , Space(1) , Sec_Name) LIKE " + b.Pattern());
  if (b.P.FOpentabel_ExceptBill != 0) b.Add("and " + PB + ".bill_id!=" + std::to_string(b.P.FOpentabel_ExceptBill));
  b.Add("order by Sec_Name,TB_Code");
  b.ExecuteSearch();
  b.Caption(0, 1787, 20);
  b.Caption(1, 256, 87);
  b.Hide({2, 3, 4});
}

// A till closing reads as its point of sale, user, cash account and date, joined by blanks.
void STag_TillClosings(TFindBuilder& b) {
  const std::string name = "trim(concat_ws(' ',POS_Name,Name,acc_name,close_date))";
  b.Begin("tb_closeid", "name", "", "");
  b.Add("SELECT tb_closeid  ");
  b.Add("," + name + " as name");
  b.Add("FROM tb_close ");
  b.Add("left outer join user_permissions on close_userid=User_Permissions_ID ");
  b.Add("left outer join acc_account on Close_Cashid=acc_id ");
  b.Add("left outer join pos on id=close_posid ");
  b.Add("WHERE " + name + " LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(1126, 87);
}

void STag_ModifierTemplates(TFindBuilder& b) {
  b.Begin("modifiertemplate_id", "modifiertemplate_name", "", "");
  b.Add("SELECT modifiertemplate_id ");
  b.Add(", modifiertemplate_name");
  b.Add("FROM modifiertemplate WHERE ");
  b.Add(" modifiertemplate_name LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(1261, 87);
}

void STag_PayTypes(TFindBuilder& b) {
  b.Begin("pt_id", "pt_name", "", "");
  b.Add("SELECT ");
  for (const char* column : {"pt_id", ",pt_name", ",pt_accid", ",pt_chargeaccid", ",pt_chargeval", ",pt_chargeper",
                             ",pt_chargelimit", ",pt_type"})
    b.Add(column);
  b.Add("FROM");
  b.Add("  paytype");
  b.Add("where ");
  b.Add("  pt_name  like " + b.Pattern());
  b.Functions().AddGeneralPayTypeCondtions(&b.Sql(), true);
  b.Add("order by pt_id");
  b.ExecuteSearch({"pt_name"});
  b.Hide({0, 2, 3, 4, 5, 6, 7});
  b.Caption(1, 177, 150);
}

void STag_CustomPayments(TFindBuilder& b) {
  b.Begin("cp_id", "cp_name", "", "");
  b.NamedCardsHead("cp_id", "cp_arname", "cp_enname", "cp_name", "   tbl_custom_payments ", true);
  b.Add("AND pre_level <= " + b.LevelText());
  if (b.P.FCustPay_SpecialPOsid != 0) b.Add("AND pos_id in (" + std::to_string(b.P.FCustPay_SpecialPOsid) + ",0)");
  b.Branch().addbranchConditionToSql("tbl_custom_payments.branch_id", &b.Sql(), "or tbl_custom_payments.branch_id=0",
                                     "and");
  b.ExecuteSearch();
  b.Width(0, 50);
  b.HideIdShowName(3408, 150);
}

// ---- delivery -----------------------------------------------------------------------------

// Drivers and delivery companies: a card of the branch tree, active unless asked otherwise.
void DeliveryCards(TFindBuilder& b, const std::string& prefix, const std::string& table, int caption,
                   const std::string& active, bool include_inactive) {
  b.Begin(prefix + "_id", prefix + "_name", "", "");
  b.NamedCardsHead(prefix + "_id", prefix + "_name", prefix + "_ename", prefix + "_name", "  " + table, false);
  b.Branch().adbranchConditionForCardToSql(prefix + "_brid", &b.Sql(), "");
  if (!include_inactive) b.Add(active);
  b.ExecuteSearch();
  b.Hide({0});
  b.Caption(1, caption);
}

void STag_Drivers(TFindBuilder& b) {
  DeliveryCards(b, "driver", "driver", 191, "and driver_IsActive='Y'", b.P.FDriverIncludeNotActive);
}
void STag_DelComps(TFindBuilder& b) {
  DeliveryCards(b, "delcomp", "delivery_comp", 9441, "and delcomp_isactive='Y'", b.P.FDelCompIncludeNotActive);
}

void STag_DelWays(TFindBuilder& b) {
  b.RunNamedList("delway_name", "id", "FROM  tbl_delways where", "order by id", 2866, [&b] {
    if (b.P.FDelWayesDevId != 0) b.Add("and dev_id=" + std::to_string(b.P.FDelWayesDevId));
  });
}

void STag_DelvClientTel(TFindBuilder& b) {
  const std::string c = std::to_string(b.P.FDelvTellClientId), P = b.Pattern();
  const std::string PB = b.StorFunctions().GetPOsBilltblName(true), DL = b.StorFunctions().GetPosBillDeliveryTbName(true);
  b.Begin("", "ClientTel", "", "");
  b.Add("SELECT  Client_Mobile as ClientTel from client where Client_Mobile<>'' and Client_ID=" + c);
  b.Add("and Client_Mobile LIKE " + P);
  b.Add("union SELECT  Client_TEL as ClientTel from  client where Client_TEL<>'' and Client_ID=" + c);
  b.Add("and Client_TEL LIKE " + P);
  b.Add("union SELECT  distinct(Bdel_clienttel) as ClientTel from " + DL + " inner join " + PB + " on (" + PB +
        ".bill_id=" + DL + ".bdel_Billid) where Bdel_clienttel<>'' and " + PB + ".Client_ID=" + c);
  b.Add("and Bdel_clienttel LIKE " + P);
  b.ExecuteSearch({"ClientTel"});
  b.Caption(0, 2654, 87);
}

// The numbers 1 to 100, one row each: the addresses of a client are read by index. Computed
// from two digit tables, so that no user variable's evaluation order matters.
void AddNumberSource(TFindBuilder& b) {
  const std::string digits =
      "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
      "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)";
  b.Add("(");
  b.Add("SELECT T1.d * 10 + T2.d + 1 AS N FROM");
  b.Add(digits + " T2,");
  b.Add(digits + " T1");
  b.Add(") Numbers -- Natural numbers from 1 to 100");
}

void AddAddressRows(TFindBuilder& b) {
  b.Add("FROM");
  AddNumberSource(b);
  b.Add("INNER JOIN client ON Numbers.N <= JSON_LENGTH(JSON_EXTRACT(client_deliveryaddress,'$.items'))");
  b.Add("where    ");
  b.Add("client_deliveryaddress!='' ");
  b.Add("and client_deliveryaddress like " + b.Pattern());
}

// The addresses of a client, default first; "cap" is their text, "clientaddress" the address.
void STag_DelvClientAddress(TFindBuilder& b) {
  const std::string cap = AddressSql().Caption(" - ", "client_deliveryaddress", "items", " Numbers.N - 1");
  b.Begin("", "cap", "clientaddress", "");
  b.Add("SELECT");
  b.Add(" JSON_UNQUOTE(JSON_EXTRACT(client_deliveryaddress,CONCAT('$.items[',  Numbers.N - 1, ']')))    as "
        "clientaddress ");
  b.Add(",(Numbers.N-1)= JSON_EXTRACT(client_deliveryaddress,'$.default')  as isdefault");
  b.Add("," + cap + "  as cap");
  AddAddressRows(b);
  if (b.P.FDelvAddressClientId != 0) b.Add("and client.client_id=" + std::to_string(b.P.FDelvAddressClientId));
  b.Add("order by   isdefault desc,Numbers.N  ");
  b.ExecuteSearch({"cap"});
  b.Hide({0, 1});
  b.Caption(2, 239, 87);
}

void STag_DelvAddressParts(TFindBuilder& b) {
  std::string part = AddressSql().PartByIndex(b.P.FClientDelivaryAddress_FieldINdex, "client_deliveryaddress", "items",
                                              " Numbers.N - 1");
  const bool known = !part.empty();
  if (!known) part = "''";  // no such part: nothing to offer
  b.Begin("", "f", "", "");
  b.Add("SELECT");
  b.Add(" Distinct(" + part + ")    as f");
  AddAddressRows(b);
  if (!b.P.FClientDelivaryAddress_SpecialCond.empty()) b.Add(b.P.FClientDelivaryAddress_SpecialCond.Text());
  if (!known) b.Add("and false");
  b.ExecuteSearch();
  b.CaptionText(0, b.P.FClientDelivaryAddress_FieldCap);
}

template <int Part, int Caption>
void STag_DelvAddressPreset(TFindBuilder& b) {
  TFindParams& p = b.P;
  p.FClientDelivaryAddress_SpecialCond =
      TProgramSql::FromProgram(b.Functions().AddGeneralCLientCondtions(nullptr, "client", "client_brid", true));
  p.FClientDelivaryAddress_FieldINdex = Part;
  p.FClientDelivaryAddress_FieldCap = b.Term(Caption);
  STag_DelvAddressParts(b);
}

// ---- offers and price types ---------------------------------------------------------------

void PosOffers(TFindBuilder& b, bool automatic) {
  b.RunNamedList("poffer_name", "poffer_id", "FROM  pos_offers where", "order by poffer_id", automatic ? 124 : 4853,
                 [&b, automatic] {
                   b.Branch().adbranchConditionForCardToSql("poffer_brid", &b.Sql(), "");
                   if (b.P.FPosOffersJustActiveOffers) {
                     b.Add("and ((poffer_sdate<=CurDate()) or (isnull(poffer_sdate)))");
                     b.Add("and ((poffer_edate>=CurDate()) or (isnull(poffer_edate)))");
                     b.Add("and ((poffer_stime<=CurTime()) or (isnull(poffer_stime)))");
                     b.Add("and ((poffer_etime>=CurTime()) or (isnull(poffer_etime)))");
                   }
                   b.Add(automatic ? "and poffer_autoinsert='Y' " : "and poffer_autoinsert='N' ");
                 });
}

void STag_AutoPosOffers(TFindBuilder& b) { PosOffers(b, true); }
void STag_ManualPosOffers(TFindBuilder& b) { PosOffers(b, false); }

void STag_PriceTypes(TFindBuilder& b) {
  const TFindParams& p = b.P;
  TDc_StorPricing::TPriceKindList prices;
  TDc_StorPricing(b.S).FillListWithPrice(prices, p.FPrType, p.FWithActualMedBuyPrice, p.FWithDetroy,
                                         p.Faddclientsprice, p.FExceptCostPrice, p.FAddAllPrices, p.FAddNoPrice,
                                         p.FNoPriceCap, IntArray(), true);
  b.Begin("id", "prname", "", "");
  b.Add("SELECT  * from (");
  for (size_t i = 0; i < prices.size(); ++i) {
    if (i > 0) b.Add("union ");
    b.Add("SELECT  ");
    b.Add(std::to_string(prices[i].second - 1) + " as id ");
    b.Add("," + b.Q(prices[i].first) + " as prname ");
  }
  if (prices.empty()) {
    // No price to offer: a statement of no rows rather than an unfinished one.
    b.Add("SELECT  0 as id ");
    b.Add(",'' as prname ");
    b.Add(") as prtbl");
    b.Add("where false");
  } else {
    b.Add(") as prtbl");
    b.Add("where prname LIKE " + b.Pattern());
  }
  b.ExecuteSearch({"prname"});
  b.HideIdShowName(393, 87);
}

}  // namespace detail_tags_pos

void AddPosTags(TTagTable& table) {
  using namespace detail_tags_pos;
  table.insert(table.end(), {{99, STag_ResTables},
                             {89, STag_OpenTables},
                             {172, STag_TillClosings},
                             {150, STag_ModifierTemplates},
                             {115, STag_PayTypes},
                             {119, STag_CustomPayments},
                             {121, STag_Drivers},
                             {170, STag_DelComps},
                             {157, STag_DelWays},
                             {135, STag_DelvClientTel},
                             {136, STag_DelvClientAddress},
                             {151, STag_DelvAddressPreset<2, 625>},
                             {152, STag_DelvAddressPreset<1, 627>},
                             {153, STag_DelvAddressPreset<0, 628>},
                             {145, STag_AutoPosOffers},
                             {171, STag_ManualPosOffers},
                             {133, STag_PriceTypes}});
}

}  // namespace quenda::lookup
