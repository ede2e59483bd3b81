// Loading the stored lines of one bill into a line list: the line query with its item, unit,
// store and specification data, hidden items left out, assembled lines rebuilt with their
// components, the point-of-sale offers of each line, and the price form the caller asked for.
#include <memory>
#include <string>

#include "common/text_util.h"
#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_details_load_p.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_bill_details_load {

// The reference conditions of a bill type: a line is taken when it meets any one of them.
void AddRefConditions(SqlLines& sql, const TDC_bill_type& t, const std::string& D) {
  // The conditions that are set are joined with "or" inside one pair of brackets. Without the
  // brackets, "and" would bind tighter and lines of other bills could match. Class 5 and size 3
  // give: and (Material_Class_ID=5 or bd_sizeid=3). With nothing set, no text is added.
  std::string parts;
  auto add = [&](const std::string& part) {
    if (parts.empty()) parts = part;
    else AddMsgLine(" or " + part, parts);
  };
  if (t.BType_RefCond_Classid != 0) add(" material.Material_Class_ID=" + std::to_string(t.BType_RefCond_Classid));
  if (t.BType_RefCond_CCid != 0) add(" Bill_detail.bd_ccid=" + std::to_string(t.BType_RefCond_CCid));
  if (t.BType_RefCond_Storid != 0) {
    const std::string S = std::to_string(t.BType_RefCond_Storid);
    // The delivery store counts only when the line names no store at all. For store 4, a line with
    // both stores 0 and bd_delvstor 4 matches, but one with from 2, to 0 and bd_delvstor 4 does
    // not.
    add(" (( Store_From_ID=" + S + "  or Store_To_ID=" + S + ") or ((Store_From_ID=0 and Store_To_ID=0) and (bd_delvstor=" +
        S + ")))");
  }
  if (t.BType_RefCond_Colorid != 0) add(D + ".bd_colorid=" + std::to_string(t.BType_RefCond_Colorid));
  if (t.BType_RefCond_Sizeid != 0) add(D + ".bd_sizeid=" + std::to_string(t.BType_RefCond_Sizeid));
  if (t.BType_RefCond_Sourceid != 0) add(D + ".bd_Sourceid=" + std::to_string(t.BType_RefCond_Sourceid));
  if (t.BType_RefCond_Percentid != 0) add(D + ".bd_percentid=" + std::to_string(t.BType_RefCond_Percentid));
  if (!t.BType_RefCond_Note.empty()) add(D + ".Acc_Notes=" + SqlQuotedStr(t.BType_RefCond_Note, true));
  if (!parts.empty()) sql.Add(" and (" + parts + ")");
}

}  // namespace detail_bill_details_load

// Decides for both steps whether a reference fill ignores stored prices: BuildBillLineQuery then
// selects zeros, and LoadBillDetails calls SetDefaultPrice on each line it reads. Zeros without
// that second step would leave lines unpriced. LoadNetPrice and FillNewBuyPrice take precedence,
// as they bring their own price.
bool LineQueryZeroPrices(const TDc_bill& bill, const TBillLineQueryArgs& a) {
  return !a.LoadNetPrice && !a.FillNewBuyPrice && a.FillForRefrence && !bill.bill_type().BType_RefLoadPrice;
}

// The select list, joins and conditions of the line query (see the class's load rules).
void BuildBillLineQuery(Tu_session& s, TDc_bill& bill, const TBillLineQueryArgs& a, TQuery& q) {
  const std::string D = bill.GetBillDetTb(a.ForPos);
  const std::string B = bill.GetBillTb(a.ForPos);
  const bool zero_price_case = LineQueryZeroPrices(bill, a);
  const bool JustReload = a.JustReload, FillNewBuyPrice = a.FillNewBuyPrice, FillForRefrence = a.FillForRefrence,
             LoadNetPrice = a.LoadNetPrice;
  const int BillId = a.BillId;
  SqlLines& sql = q.SQL();
  sql.Clear();
  const TDC_bill_type& t = bill.bill_type();
  const TBC_Options& o = s.Options();
  TBc_StorFunctions& stor = *s.StorFunctions();
  const TDc_Functions& f = *s.Functions();
  sql.Add("select  ");
  sql.Add(D + ".Bill_Detail_ID");
  for (const char* c : {"Process_Material_ID", "User_ID", "Is_Active", "Create_Date", "Acc_Notes", "Is_Process",
                        "Process_Id", "Amount", "Store_From_ID", "Store_To_ID", "Expire_Date", "Unit_ID",
                        "Statistics_Amount", "Mat_Gift", "Bill_CreateTime", "Bill_DelivTime", "m_sn", "m_length",
                        "m_width", "m_height", "m_count", "Matserv_id", "costBuyprice", "per_level", "CalcUt_id",
                        "mat_col", "RefId", "bd_vatper", "bd_vatval", "bd_insurper", "bd_insurval", "bd_buynewval",
                        "bd_ccid"})
    sql.Add("," + D + "." + c);
  // Falls back to bd_delvtostor when bd_delvstor is 0: stored 0 and 7 come out as 7, while 4 and 7
  // stay 4.
  sql.Add(",if(" + D + ".bd_delvstor=0," + D + ".bd_delvtostor," + D + ".bd_delvstor) as bd_delvstor");
  for (const char* c : {"continuousinv_price", "bd_delvtostor", "bd_sellprice", "bd_Ref_uuid"})
    sql.Add("," + D + "." + c);
  sql.Add("  ,units.Ut_Name");
  sql.Add("  ,units.Ut_Equal");
  sql.Add("  ,units.Ut_Count");
  const std::string U = stor.GetBarcodeField("units.ut_barcode", "", false, false);
  const std::string M = stor.GetBarcodeField("Material_BarCode", "", false, false);
  sql.Add(",if(" + U + "=''," + M + "," + U + ") as Material_BarCode");
  sql.Add("," + LangColumn(s, "Material_aname", "Material_ename") + " AS Mat_Name");
  sql.Add("," + LangColumn(s, "Material_ename", "Material_aname") + " AS Mat_EName");
  sql.Add("   ,measure_type AS MatPr_Mesuretype");
  sql.Add("   ,material_code");
  sql.Add("   ,mat_index");
  const std::string N = LangColumn(s, "Storage_Name", "Storage_EName");
  // The from store, or the to store when there is none: from 0, to 7 gives 7. The name comes from
  // a subquery, so a line without a store is still returned.
  sql.Add(",(if(" + D + ".Store_From_ID = 0, " + D + ".Store_To_ID, " + D + ".Store_from_ID)) as Stor_Id");
  sql.Add(",(if(" + D + ".Store_From_ID = 0,(SELECT " + N + " FROM Storage WHERE(Storage.Storage_ID = " + D +
          ".Store_To_ID)),(SELECT " + N + " FROM Storage WHERE(Storage.Storage_ID = " + D +
          ".Store_from_ID)))) AS Stor_Name");
  // Only a type with BType_iO 0 reports a second store. The joined bill_type is that of the stored
  // bill, whereas t is the type of the bill being filled; in a reference fill the two can differ.
  sql.Add(" ,if(bill_type.BType_iO=0," + D + ".Store_To_ID,0)  as ToStor_Id");
  sql.Add(",(if(bill_type.BType_iO=0,(SELECT " + N + " FROM Storage WHERE(Storage.Storage_ID = " + D +
          ".Store_To_ID)),'')) AS ToStor_Name");
  for (const char* c : {"  ,material.Material_expired_Date", "  ,material.Material_Min", "  ,material.Material_Max",
                        "  ,material.material_unit2", "  ,material.Material_Gift", "  ,material.Material_Gift_Num",
                        "  ,material.Material_Class_ID", ",material.GMaterial_Point", ",material.Material_Point",
                        ",mat_service.Matserv_name", ",material.material_hassn", ",material.material_sn_forceonin",
                        ",material.material_sn_forceonout", ",material.material_forcecolor",
                        ",material.material_forcesize", ",material.material_forcesource",
                        ",material.material_forcepercent"})
    sql.Add(c);
  stor.addmatcolres(sql, true, true, false, "Bill_detail");
  AddMatSpecSelectFieldsToSql(o.EnabelMultiItemSpecification, s.lang_id(), sql, -1);
  for (const char* c : {"  , material.Material_Color", "  , material.Material_Size", "  , material.Material_Source",
                        "  , material.Material_Percent", "  , material.mat_usevatper", "  , material.mat_usevat",
                        "  , material.cur_id"})
    sql.Add(c);
  // Hidden items are flagged, not filtered out here, so the loader can note on the bill that some
  // exist. If no condition follows the leading true, !(true) is 0 and the item is visible.
  sql.Add(", !( true");
  f.AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID", true);
  f.AddGeneralMatCondtions(&sql, JustReload || FillForRefrence, "material.Material_id", true);
  sql.Add(") as ishiddenitem");
  const TBC_user& user = s.user();
  const std::string P = user.CorrectPricePrivilage(false, true, false, false, false, "units.Ut_Equal", "bill_type", D);
  if (LoadNetPrice) {
    // C is the SQL text of the cost. X spreads that cost, gifts included, over the paid amount and
    // subtracts it from the price. Price 10, cost 6, amount 10, gift 2 and ut_equal 1 give 6*12/10
    // = 7.2, so X = 2.8, MatDiscount = 28 and the percentage is 28. The line comes to 100 - 28 =
    // 72, the cost of 12 pieces at 6.
    const std::string C =
        user.CorrectCostPricePrivilage(false, true, false, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                       "bill_type.per_level", D + ".costprice", true,
                                       "(" + D + ".amount" + "+" + D + ".Mat_Gift)", "units.Ut_Equal", false);
    const std::string X = P + " - " + "((" + C + ")*(Amount+Mat_Gift)/Amount)";
    // A price below the spread cost gives an addition instead: with cost 10 in the same line, X =
    // 10 - 12 = -2, so MatAdd is 20 and MatDiscount 0.
    sql.Add(",if(" + X + "<0,abs(" + X + ")*(Amount/ ut_equal),0 ) as MatAdd");
    sql.Add(",if(" + X + ">0,abs(" + X + ")*(Amount/ ut_equal),0 ) as MatDiscount");
    sql.Add(",(if(" + X + ">0,(abs(" + X + ")*(1)*100) / " + P + " ,0 )) as bd_dicountper");
    sql.Add(",0 as MatDiscount2");
    sql.Add(",0 as bd_dicountper2");
    sql.Add("  ," + P + " as Price");
  } else if (FillNewBuyPrice || zero_price_case) {
    // Stored discounts and additions belong to the stored price, which this branch replaces, so
    // they are zeroed. The columns keep the names of the other branches, because read_row reads
    // them by name.
    for (const char* c : {",0 as MatAdd", ",0 as MatDiscount", ",0 as bd_dicountper", ",0 as MatDiscount2",
                          ",0 as bd_dicountper2"})
      sql.Add(c);
    sql.Add(FillNewBuyPrice ? ",bd_buynewval as Price" : ",0 as Price");
  } else {
    sql.Add("," + D + ".MatAdd");
    sql.Add("," + D + ".MatDiscount");
    sql.Add("  , " + D + ".bd_dicountper");
    sql.Add("  , " + D + ".MatDiscount2");
    sql.Add("  , " + D + ".bd_dicountper2");
    sql.Add("  ," + P + " as Price");
  }
  sql.Add("," + user.CorrectCostPricePrivilage(true, false, false, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                               "bill_type.per_level", D + ".costprice", false, "", "", false));
  bill.MatCustomField().AddFieldsToQuery(sql, false, "", false, "", true, false, false, s);
  bill.BillDetCustomField().AddFieldsToQuery(sql, false, D, false, "", true, false, false, s);
  sql.Add("FROM");
  sql.Add("  " + D);
  sql.Add("  INNER JOIN " + B + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  sql.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = " + B + ".Bill_Type_ID)");
  // Through the inner joins, a line whose unit, material or class row is missing does not come
  // back at all. mat_service is joined outer, so a line without one stays.
  sql.Add("  INNER JOIN units ON (" + D + ".Unit_ID = units.Ut_Id)");
  sql.Add("  INNER JOIN material ON (" + D + ".Process_Material_ID = material.Material_id)");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  sql.Add(" left outer JOIN mat_service ON (mat_service.Matserv_id = " + D + ".Matserv_id)");
  AddMatSpecJoinsToSql(o.EnabelMultiItemSpecification, sql, D + ".bd_colorid", D + ".bd_sizeid", D + ".bd_Sourceid",
                       D + ".bd_percentid", -1);
  bill.MatCustomField().AddJoinToQuery(sql, "");
  bill.BillDetCustomField().AddJoinToQuery(sql, D);
  sql.Add("WHERE");
  sql.Add("  (" + D + ".Bill_ID = " + std::to_string(BillId) + ")  ");
  f.AddGeneralBillDetailsCondtions(&sql, D);
  if (FillForRefrence) {
    // Limits a reference fill to lines that touch the store of the bill being filled. Delivery
    // stores are looked at only when the line has no store, and either of the two may match.
    if (t.BType_refloadbillstoritem) {
      const std::string S = std::to_string(bill.StorId());
      sql.Add("and");
      sql.Add("(( Store_From_ID=" + S);
      sql.Add(" or Store_To_ID=" + S + ")");
      sql.Add("or ((Store_From_ID=0 and Store_To_ID=0) and (bd_delvstor=" + S + " or bd_delvtostor=" + S + " )))");
    }
    // The type takes no lines from the referenced bill: the query still runs, but the id -1 is
    // there to match no row, so the loading loop adds nothing.
    if (!t.BType_refloadbillitems) sql.Add("and " + D + ".Bill_Detail_ID=-1");
    detail_bill_details_load::AddRefConditions(sql, t, D);
    f.AddGeneralMatCondtions(&sql, true, "material.Material_id", true);
  }
  if (JustReload) {
    q.StartOrConditions("and");
    // A line passes when its material is in one list or its class is in the other, subclasses
    // included. A blank list adds no condition, as an empty "in ()" is not valid SQL.
    const std::string mats = QuotedIdListAsSql(t.BType_specialmatlist);
    if (!TrimView(t.BType_specialmatlist).empty()) q.AddOrConditions("Material.material_id in (" + mats + ") ", "or");
    if (!TrimView(t.BType_specialclasslist).empty())
      q.AddOrConditions("Material.Material_Class_ID in (" + stor.GetSubClassForClasslist(t.BType_specialclasslist) +
                            ") ",
                        "or");
    q.EndOrConditions();
    // Leaves out assembled lines. Components marked N still come and, with no assembled line to
    // attach to, are added as lines of their own.
    if (!t.BType_RefloadServiceItems) sql.Add("and " + D + ".Is_Process='N' ");
  }
  // The loader needs this order: an assembled line must be read before its components, which are
  // recognised by the id of the assembled line read last.
  sql.Add("order by " + D + ".Bill_Detail_ID");
}

// Turns each visible row into a line or a component, then settles what depends on all lines
// together: the common discount, VAT and the bill's own offer. Lines are appended; nothing here
// empties the list first. HeaderQuery must stand on the row of the bill that BillId names, as its
// uuid and type settings steer the result.
void TDc_bill_detailsList::LoadBillDetails(int BillId, const TQuery& HeaderQuery, bool JustReload,
                                           bool FillNewBuyPrice, bool FillForRefrence, bool LoadNetPrice,
                                           bool ForPos) {
  Tu_session& s = *Fsession;
  TDc_bill& bill = *FBill;
  const TDC_bill_type& t = bill.bill_type();
  const TBC_Options& o = s.Options();
  // The offer rows of the whole bill are fetched once and then narrowed with a filter, for each
  // line and finally for the bill itself, instead of querying per line.
  auto offers = s.Connection().CreateQuery();
  offers->SQL().Add("select * from " + bill.GetBillDiscountsTbName(ForPos) + " where bd_bill_id=" +
                    std::to_string(BillId));
  offers->SQL().Add("and bd_orgin=1");
  offers->Open();
  TBillLineQueryArgs args;
  args.BillId = BillId;
  args.JustReload = JustReload;
  args.FillNewBuyPrice = FillNewBuyPrice;
  args.FillForRefrence = FillForRefrence;
  args.LoadNetPrice = LoadNetPrice;
  args.ForPos = ForPos;
  const bool zero_price_case = LineQueryZeroPrices(bill, args);
  auto q = s.Connection().CreateQuery();
  BuildBillLineQuery(s, bill, args, *q);
  q->Open();

  TDc_bill_detail* assembled = nullptr;
  double common_discount = -1;  // -1: no line yet, -2: the lines differ
  TDc_StorPricing pricing(s);
  const TBc_StorFunctions& stor = *s.StorFunctions();
  auto yes = [&](const char* column) { return q->FieldByName(column).AsString() == "Y"; };
  // Fills a line from the current row before it joins a list. SetBDval has to run ahead of the
  // steps that read values back from the line or overwrite them, such as the offer reset, the
  // stores and the expiry date.
  auto read_row = [&](TDc_bill_detail& l) {
    const int stor_id = q->FieldByName("Stor_Id").AsInteger();
    l.Material_HasExpiredDate = yes("Material_expired_Date");
    l.Material_Min = pricing.GetMatMinMaxLimt(q->FieldByName("Process_Material_ID").AsInteger(), stor_id, true,
                                              q->FieldByName("Material_Min").AsFloat(), false);
    l.Material_Max = pricing.GetMatMinMaxLimt(q->FieldByName("Process_Material_ID").AsInteger(), stor_id, false,
                                              q->FieldByName("Material_Max").AsFloat(), false);
    l.Statistics_Unit = q->FieldByName("material_unit2").AsString();
    l.Material_Gift = q->FieldByName("Material_Gift").AsFloat();
    l.Material_Gift_Num = q->FieldByName("Material_Gift_Num").AsFloat();
    l.Material_Class_ID = q->FieldByName("Material_Class_ID").AsInteger();
    l.Material_Point = q->FieldByName("Material_Point").AsFloat();
    l.Material_pointG = q->FieldByName("GMaterial_Point").AsFloat();
    l.FMatServiceName = q->FieldByName("Matserv_name").AsString();
    l.material_hassn = yes("material_hassn");
    l.material_sn_forceonin = yes("material_sn_forceonin");
    l.material_sn_forceonout = yes("material_sn_forceonout");
    l.material_forcecolor = yes("material_forcecolor");
    l.material_forcesize = yes("material_forcesize");
    l.material_forcesource = yes("material_forcesource");
    l.material_forcepercent = yes("material_forcepercent");
    TBillDetailRow r;
    r.Bill_Detail_ID = q->FieldByName("Bill_Detail_ID").AsInteger();
    r.Process_Material_ID = q->FieldByName("Process_Material_ID").AsInteger();
    r.Price = q->FieldByName("Price").AsFloat();
    r.User_ID = q->FieldByName("User_ID").AsInteger();
    r.Is_Active = yes("Is_Active");
    r.Create_Date = q->FieldByName("Create_Date").AsDateTime();
    r.Acc_Notes = q->FieldByName("Acc_Notes").AsString();
    r.Is_Process = yes("Is_Process");
    r.Process_Id = q->FieldByName("Process_Id").AsInteger();
    r.Amount = q->FieldByName("Amount").AsFloat();
    r.Store_From_ID = q->FieldByName("Store_From_ID").AsInteger();
    r.Store_To_ID = q->FieldByName("Store_To_ID").AsInteger();
    r.Expire_Date = q->FieldByName("Expire_Date").AsDateTime();
    r.Unit_ID = q->FieldByName("Unit_ID").AsInteger();
    r.Statistics_Amount = q->FieldByName("Statistics_Amount").AsFloat();
    r.Mat_Gift = q->FieldByName("Mat_Gift").AsFloat();
    r.Bill_CreateTime = q->FieldByName("Bill_CreateTime").AsDateTime();
    r.Bill_DelivTime = q->FieldByName("Bill_DelivTime").AsDateTime();
    r.m_sn = q->FieldByName("m_sn").AsString();
    r.m_length = q->FieldByName("m_length").AsFloat();
    r.m_width = q->FieldByName("m_width").AsFloat();
    r.m_height = q->FieldByName("m_height").AsFloat();
    r.m_count = q->FieldByName("m_count").AsFloat();
    r.Matserv_id = q->FieldByName("Matserv_id").AsInteger();
    r.MatDiscount = q->FieldByName("MatDiscount").AsFloat();
    r.costprice = q->FieldByName("costprice").AsFloat();
    r.costBuyprice = q->FieldByName("costBuyprice").AsFloat();
    r.per_level = q->FieldByName("per_level").AsInteger();
    r.CalcUt_id = q->FieldByName("CalcUt_id").AsInteger();
    r.mat_col = q->FieldByName("mat_col").AsString();
    r.MatAdd = q->FieldByName("MatAdd").AsFloat();
    r.RefId = q->FieldByName("RefId").AsString();
    r.bd_colorid = q->FieldByName("Mcolorid").AsInteger();
    r.bd_sizeid = q->FieldByName("Msizeid").AsInteger();
    r.bd_Sourceid = q->FieldByName("MSourceid").AsInteger();
    r.bd_percentid = q->FieldByName("Mpercentid").AsInteger();
    r.bd_vatper = q->FieldByName("bd_vatper").AsFloat();
    r.bd_vatval = q->FieldByName("bd_vatval").AsFloat();
    r.bd_dicountper = q->FieldByName("bd_dicountper").AsFloat();
    r.MatDiscount2 = q->FieldByName("MatDiscount2").AsFloat();
    r.bd_dicountper2 = q->FieldByName("bd_dicountper2").AsFloat();
    r.bd_insurper = q->FieldByName("bd_insurper").AsFloat();
    r.bd_insurval = q->FieldByName("bd_insurval").AsFloat();
    r.bd_buynewval = t.BType_workasdiscountbill ? q->FieldByName("bd_buynewval").AsFloat() : 0;
    const int ccid = q->FieldByName("bd_ccid").AsInteger();
    // 0 stands for no difference from the bill. With the bill on 3, a stored 3 becomes 0 and a
    // stored 5 stays 5; in a reference fill the 5 also becomes 0 unless BType_refloadcc is set.
    r.bd_ccid = ccid != bill.CC_ID() && (!FillForRefrence || t.BType_refloadcc) ? ccid : 0;
    r.bd_delvstor = q->FieldByName("bd_delvstor").AsInteger();
    r.continuousinv_price = q->FieldByName("continuousinv_price").AsFloat();
    r.bd_delvtostor = q->FieldByName("bd_delvtostor").AsInteger();
    r.bd_sellprice = q->FieldByName("bd_sellprice").AsFloat();
    r.Ut_Equal = q->FieldByName("Ut_Equal").AsFloat();
    r.Mat_CurId = q->FieldByName("cur_id").AsInteger();
    l.SetBDval(r);
    offers->SetFilter("bd_bill_details_id =" + std::to_string(r.Bill_Detail_ID));
    offers->SetFiltered(true);
    if (!offers->IsEmpty())
      l.SetPosOffer(offers->FieldByName("bd_orgin_Id").AsInteger(), offers->FieldByName("bd_value").AsFloat(),
                    offers->FieldByName("bd_percent").AsFloat(), offers->FieldByName("bd_gift").AsFloat());
    // Unchecked: the user's setters refuse without discount or gift rights, and the stored offer
    // discount would stay under the offer that is worked out again.
    if (l.bd_pofferid() != 0 && JustReload && bill.UsePosConditionDiscount()) {
      l.DoSetbd_dicountper(0);
      l.DoSetMat_Gift(0);
    }
    l.ProcessDetAmount = l.Amount();
    l.OldAmount = l.Amount();
    for (int i = 1; i <= 6; ++i) l.SetMat_col(i, q->FieldByName("Mat_Col" + std::to_string(i)).AsString());
    // In a reference fill the line points to the bill it is taken from; otherwise its stored link
    // is kept.
    l.Fbd_Ref_uuid = FillForRefrence ? HeaderQuery.FieldByName("bill_uuid").AsString()
                                     : q->FieldByName("bd_Ref_uuid").AsString();
    l.FUt_Name = l.CalcUt_id() != 0 ? stor.GetCalcUtName(l.CalcUt_id()) : q->FieldByName("Ut_Name").AsString();
    l.FUt_Count = q->FieldByName("Ut_Count").AsInteger();
    l.SetCcName();
    l.FMaterial_BarCode = q->FieldByName("Material_BarCode").AsString();
    l.Material_AName = q->FieldByName("Mat_Name").AsString();
    l.Material_EName = q->FieldByName("Mat_EName").AsString();
    l.Mat_MesureType = q->FieldByName("MatPr_Mesuretype").AsInteger();
    l.mat_index = q->FieldByName("mat_index").AsInteger();
    l.Material_Code = q->FieldByName("material_code").AsString();
    const int row_stor = q->FieldByName("Stor_Id").AsInteger(), row_to = q->FieldByName("ToStor_Id").AsInteger();
    const std::string row_stor_name = q->FieldByName("Stor_Name").AsString();
    const std::string row_to_name = q->FieldByName("ToStor_Name").AsString();
    // An exchange that uses the original stores is loaded the other way round: a row from 3 to 7
    // becomes a line from 7 to 3. If the row has no ToStor_Id, the first store is 0 here and is
    // filled in below.
    if (JustReload && t.ISXchange() && t.BType_ref_useorginstor) l.SetOwnStores(row_to, row_to_name, row_stor, row_stor_name);
    else l.SetOwnStores(row_stor, row_stor_name, row_to, row_to_name);
    std::string keeper;
    // Delivery stores fill a gap and do not replace a store that is already set. SetOwnStores
    // takes both stores at once, so each call passes the other one back, and the second reads what
    // the first left.
    if (r.bd_delvstor != 0 && l.OwnStor_Id() == 0)
      l.SetOwnStores(r.bd_delvstor, stor.GetStoragename(r.bd_delvstor, keeper), l.OwnToStor_Id(), l.ToStor_Name());
    if (r.bd_delvtostor != 0 && l.OwnToStor_Id() == 0)
      l.SetOwnStores(l.OwnStor_Id(), l.Stor_Name(), r.bd_delvtostor, stor.GetStoragename(r.bd_delvtostor, keeper));
    l.Mat_VatUsePercent = yes("mat_usevatper");
    l.mat_usevat = yes("mat_usevat");
    // The stored date survives only if the item has expiry dates and three tests pass. On a
    // reload, the source type must have a store or the date must be set; Value() counts days, so
    // the cast turns a bare time such as 0.5 into 0. A type with BType_iO 1 drops the date when
    // the source type has btype_usestockres Y. A reference fill needs BType_RefloadLoasdExp.
    const bool keep_expiry =
        l.Material_HasExpiredDate &&
        (!JustReload || HeaderQuery.FieldByName("BType_Has_Store").AsInteger() == 1 ||
         static_cast<int>(r.Expire_Date.Value()) > 0) &&
        (HeaderQuery.FieldByName("btype_usestockres").AsString() != "Y" || t.BType_iO != 1) &&
        (!FillForRefrence || t.BType_RefloadLoasdExp);
    if (!keep_expiry) l.FExpire_Date = TDateTime();
    // Fills one specification. If the option is on and the item demands it, id and name come from
    // the line's row; otherwise only the name is taken, from the item, and the id stays as
    // SetBDval left it.
    auto spec = [&](bool on, bool forced, const char* id_col, const char* name_col, const char* item_col, int& id,
                    std::string& name) {
      if (on && forced) {
        id = q->FieldByName(id_col).AsInteger();
        name = q->FieldByName(name_col).AsString();
      } else {
        name = q->FieldByName(item_col).AsString();
      }
    };
    spec(o.ThereISColor, l.material_forcecolor, "Mcolorid", "Mcolor", "Material_Color", l.FColorid, l.Fcolor);
    spec(o.ThereISSize, l.material_forcesize, "Msizeid", "Msize", "Material_Size", l.FSizeid, l.Fsize);
    spec(o.ThereISSource, l.material_forcesource, "MSourceid", "MSource", "Material_Source", l.FSourceid, l.Fsource);
    spec(o.ThereISPercent, l.material_forcepercent, "Mpercentid", "MPercent", "Material_Percent", l.FPercentid,
         l.Fpercent);
    if (JustReload) {
      // A missing store, or one the type does not take from the original, becomes the default.
      // This precedes the exchange step, which passes the first store on as it finds it.
      if (l.OwnStor_Id() == 0 || !t.BType_ref_useorginstor) l.SetMatDefaultStor();
      if (t.ISXchange() && (l.OwnToStor_Id() == 0 || !t.BType_ref_useorginstor))
        l.SetOwnStores(l.OwnStor_Id(), l.Stor_Name(), bill.ToStorId(), bill.ToStorName);
    }
    l.CalcTotalPrice();
    if (bill.ClientHaveDisAcc()) {
      // Rounded first, so that tiny differences do not count. Discounts 5 and 5 leave 5; 5 and 7
      // give -2, and a further 5 does not bring it back. Components count too, hidden rows do not.
      const double per = bill.RoundPrice(l.bd_dicountper());
      if (common_discount == -1) common_discount = per;
      else if (common_discount != -2 && per != common_discount) common_discount = -2;
    }
    bill.MatCustomField().FillCustomFieldsArrayFrmQry(s, *l.MatCustomFieldsVal, *q, true, true);
    bill.BillDetCustomField().FillCustomFieldsArrayFrmQry(s, *l.BdDetailsFieldsVal, *q, true, true);
    if (bill.LoadModifiersAndSelectQuestions) l.LoadSelectQuestionsAndModifiers();
  };

  for (; !q->Eof(); q->Next()) {
    // Only a plain load records on the bill that items are hidden; a reload or reference fill just
    // skips them.
    if (q->FieldByName("ishiddenitem").AsInteger() != 0) {
      if (!JustReload && !FillForRefrence) bill.FHaveHiddenItems = true;
      continue;
    }
    TDc_bill_detail* line = nullptr;
    const bool is_process = yes("Is_Process");
    if (assembled && !is_process && q->FieldByName("Process_Id").AsInteger() == assembled->Bill_Detail_ID) {
      // Made by the component list, so that this list becomes its parent; the unique_ptr frees it
      // if reading the row throws.
      std::unique_ptr<TDc_bill_detail> component(assembled->ProcessDetails->CreateBillDetail());
      read_row(*component);
      line = component.release();
      assembled->AddProcessDetail(*line);
    } else {
      std::unique_ptr<TDc_bill_detail> owned(CreateBillDetail());
      read_row(*owned);
      // Added once filled, so that the group offer check in Add sees the real item. No add event
      // is raised for a stored line.
      line = &Add(owned.release(), false, nullptr);
    }
    if (line->Is_Process) assembled = line;
    // The query returned 0 as the price, and the default replaces it once the line is in its list.
    if (zero_price_case) line->SetDefaultPrice(false);
  }
  // Three lines at 5 set the client's value to 5; without lines, or with differing ones, it stays
  // as it was.
  if (bill.ClientHaveDisAcc() && common_discount != -1 && common_discount != -2)
    bill.Client().ClientDisAcc_Acc = common_discount;
  // If either tax setting of the source type differs from this bill's type, VAT is worked out
  // again for the items. That waits for the end of the loop, when the lines are all there.
  if (FillForRefrence && o.EnableVat &&
      ((HeaderQuery.FieldByName("btype_usevat").AsString() == "Y") != t.btype_usevat ||
       (HeaderQuery.FieldByName("btype_usettc").AsString() == "Y") != t.btype_usettc))
    bill.ReloadItemsVat(false);
  if (!JustReload && !FillForRefrence) {
    // Cleared first, so that a bill without a stored offer does not keep an earlier one. A
    // bd_bill_details_id of 0 marks the offer of the bill itself. Reloads and reference fills
    // leave the bill's present offer alone.
    bill.ClearBillOffer();
    offers->SetFilter("bd_bill_details_id =0");
    offers->SetFiltered(true);
    if (!offers->IsEmpty()) {
      bill.FOfferId = offers->FieldByName("bd_orgin_Id").AsInteger();
      bill.FOfferValue = offers->FieldByName("bd_value").AsFloat();
      bill.FOfferPercent = offers->FieldByName("bd_percent").AsFloat();
    }
  }
}

}  // namespace quenda
