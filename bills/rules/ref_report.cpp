/*
 * Builds the SQL script that compares origin bills with the bills made from them and gives the
 * requested, delivered and remaining quantity of their lines. GetRefReport checks the table names,
 * lets Build write the script into one SqlLines and hands the text to the query without opening
 * it. A main run fills tblorginbills, then tblsubbills, and joins the two; a ReuseTempTables run
 * fills tblsubbills alone and lists it. The names of the temporary tables go to a shared list for
 * DropRefReportTables, so the caller must read the result first and then drop on the same
 * connection.
 */
#include "bills/rules/ref_report.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_ref_report {

using rules_sql::F;
using rules_sql::I;
using rules_sql::Q;

// The names the last run made, dropped together once the caller has read the result. One list
// for the process: each caller runs, reads and drops on one connection without another run
// between; the lock only keeps the list itself whole.
struct DropList {
  std::mutex lock;
  std::vector<std::string> names;
};
DropList& Drops() {
  static DropList list;
  return list;
}

// Only the integers of an id list reach SQL: items in quotes or parentheses are read, anything
// else is left out, and a list that names no integer matches nothing.
std::string Ids(const std::string& text) {
  // Two kinds of empty are kept apart: blank text gives "", which the id filters below take as no
  // filter, while text with items but no integer gives -1. So (3),"-7",x gives 3,-7 and x alone
  // gives -1.
  std::string out;
  bool any = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item;
    for (char c : text.substr(start, end - start))
      if (c != '"' && c != '(' && c != ')' && c != ' ') item += c;
    if (!item.empty()) any = true;
    const bool sign = !item.empty() && item[0] == '-';
    // At most ten characters pass, sign included, so stoll cannot overflow, and a lone minus fails
    // the length test. Going through the number also normalises the text: 007 becomes 7.
    if (item.size() > (sign ? 1u : 0u) && item.size() < 11 &&
        item.find_first_not_of("0123456789", sign ? 1 : 0) == std::string::npos)
      out += (out.empty() ? "" : ",") + std::to_string(std::stoll(item));
    start = end + 1;
  }
  if (!any) return "";
  return out.empty() ? "-1" : out;
}

// " AND(BType_ID in (...))" for a bill-type list; "!" is no filter, empty matches nothing.
std::string TypesCondition(const std::string& types) {
  if (types == "!") return "";
  const std::string ids = Ids(types);
  if (ids.empty()) return "  AND(BType_ID in (''))";
  return "  AND(BType_ID in (" + ids + "))";
}

// The name is pasted into the SQL unquoted, so one that IsPlainName refuses throws here, before
// the query is touched. The default is checked as well.
std::string Table(const std::string& name, const std::string& def) {
  const std::string& t = name.empty() ? def : name;
  if (!IsPlainName(t)) throw std::invalid_argument("not a table name: " + t);
  return t;
}

// The fallback starts with its own comma and ends in the alias, so it can follow any select
// column. Without a language object the first column given is the one shown.
std::string Lang(Tu_session& s, const std::string& arabic, const std::string& latin, const std::string& alias) {
  const TBC_Languages* lang = s.Languages();
  if (lang) return lang->GetLangFieldName(arabic, latin, alias, true, true);
  return "," + arabic + " as " + alias;
}

// Pay 1 keeps Pay_Type 'Y' and 2 keeps 'N'; any other value adds no filter.
std::string PayTypeCondition(int pay, const std::string& table) {
  if (pay == 1) return " and " + table + ".Pay_Type='Y'";
  if (pay == 2) return " and " + table + ".Pay_Type='N'";
  return "";
}

// The filters both sides share, written over the bill table B (and the line table L).
struct Side {
  // Both callers fill this struct by position, so the field order is part of the contract:
  // exchanging the two flags would still compile and would swap their filters.
  int ClientId = 0;
  TDateTime DateFrom, DateTo;
  std::string Note;
  bool NoBondOnly = false, UnpostedOnly = false;
};

// Each piece starts with "and", so a first condition must already stand in the WHERE. A zero id,
// zero date, empty note or false flag adds nothing.
void SideConditions(SqlLines& sql, const Side& p, const std::string& B, const std::string& L) {
  if (p.ClientId != 0) sql.Add(" and " + B + ".Client_ID=" + I(p.ClientId));
  if (p.DateFrom.Value() != 0) sql.Add("AND(" + B + ".Movement_Date >= " + SqlDateStr(p.DateFrom) + ")");
  if (p.DateTo.Value() != 0) sql.Add("AND(" + B + ".Movement_Date <= " + SqlDateStr(p.DateTo) + ")");
  if (!p.Note.empty()) sql.Add(" and " + B + ".Notes like " + Q("%" + p.Note + "%"));
  if (p.NoBondOnly) sql.Add(" and " + B + ".Bill_Bonds_ID=0");
  if (p.UnpostedOnly) sql.Add("and ((" + L + ".Store_From_ID+" + L + ".Store_To_ID)=0)");
}

// A line matches by a store it moves, or, only when it moves none, by one of its delivery stores.
// With from 3, to 0 and bd_delvtostor 7, asking for store 7 finds nothing, as the line already
// moves store 3. The outer parenthesis opens in the first condition and closes in the last, so the
// three pieces stay together.
void AnyStoreCondition(SqlLines& sql, int x, const std::string& L) {
  if (x == 0) return;
  const std::string v = I(x);
  sql.Add("and");
  sql.Add("(( " + L + ".Store_From_ID=" + v + " or " + L + ".Store_To_ID=" + v + ")");
  sql.Add("or ((" + L + ".Store_From_ID=0 and " + L + ".Store_To_ID=0) and (" + L + ".bd_delvstor=" + v + "))");
  sql.Add("or ((" + L + ".Store_From_ID=0 and " + L + ".Store_To_ID=0) and (" + L + ".bd_delvtostor=" + v + ")))");
}

// Bills up to the user's own level pass. Those with per_level 1000 and Bill_Orgin 13 pass for any
// user, hence the parentheses around the whole "or".
void LevelCondition(SqlLines& sql, Tu_session& s, const std::string& B) {
  sql.Add("AND ((" + B + ".per_level <= " + I(s.user().per_level) + " ) or (" + B + ".per_level = 1000  and " + B +
          ".Bill_Orgin=13) )");
}

void UserBranchBills(SqlLines& sql, Tu_session& s, int CurBrid, const std::string& TypeField,
                     const std::string& BranchField) {
  if (s.Functions()) s.Functions()->AddBranshBill(&sql, TypeField, true, false);
  if (s.Branch()) {
    // For the session's own branch the list it already holds is used; for another branch the list
    // is worked out here and put in parentheses.
    const std::string subs = CurBrid == s.Branch()->br_id ? s.Branch()->br_subbr
                                                          : "(" + s.Branch()->GetBranchSonList(CurBrid, nullptr) + ")";
    s.Branch()->Get_SQl_addbranshConditionToSql(CurBrid, subs, BranchField, &sql, "", "and");
  }
}

// A bill belongs to the branch through either bill_brid or bill_tobrid. With a null SQL argument
// the helper's text is taken from its return value, so both halves can be wrapped in one pair of
// parentheses. An empty first half means no filter at all.
void BranchCondition(SqlLines& sql, Tu_session& s, int brid, const std::string& B) {
  if (brid == 0 || !s.Branch()) return;
  const std::string first = s.Branch()->addbranchSonsoSql(brid, B + ".bill_brid", nullptr, nullptr, "");
  if (first.empty()) return;
  sql.Add(" and (" + first + " " + s.Branch()->addbranchSonsoSql(brid, B + ".bill_tobrid", nullptr, nullptr, " or ") +
          ")");
}

// MEMORY tables hold no TEXT column.
std::string Notes(const std::string& B) { return "cast(" + B + ".Notes as char(500)) as Notes"; }

// The delivery store of a line: its from-store, else its delivery store when it moves no store,
// else its to-store.
std::string DelvStor(const std::string& L, const std::string& to_store) {
  // Traced with from-store 0: a to-store of 4 gives 4; a to-store of 0 with bd_delvstor 5 gives 5;
  // and with bd_delvstor 0 as well, bd_delvtostor is taken. Both sides use this expression, so
  // their delvstor values can be compared in the join.
  return ",if(" + L + ".Store_From_ID<>0," + L + ".Store_From_ID,if(" + to_store + "=0,if(" + L +
         ".bd_delvstor=0," + L + ".bd_delvtostor," + L + ".bd_delvstor)," + to_store + ")) as delvstor";
}

// The store a line leaves, else the one it enters (from) or the store a transfer enters (to), the
// delivery stores standing in for empty ones: over the line table L.
std::string LineStore(const std::string& L, bool from) {
  std::string e = TDc_StorPricing::GetBillDetailStorIdSql(from);
  const std::string own = "bill_detail.";
  // The search resumes behind the inserted name. With L equal to bill_detail, which is the
  // default, the replacement contains the searched text again, and resuming at the same place
  // would never end.
  for (size_t at = e.find(own); at != std::string::npos; at = e.find(own, at + L.size() + 1))
    e.replace(at, own.size(), L + ".");
  return e;
}

// The item sections of a line as Mat_Col1..6.
void SectionColumns(SqlLines& sql, Tu_session& s) {
  // Compare reads Mat_Col1 to Mat_Col6 by name, so without the stock functions six empty columns
  // stand in; being equal on both sides, they also satisfy its join.
  if (s.StorFunctions())
    s.StorFunctions()->addmatcolres(sql, true, false, false, "Bill_detail");
  else
    for (int k = 1; k <= 6; ++k) sql.Add(",'' as Mat_Col" + I(k));
}

// With units, the barcode of the line's unit wins and the item's own is used only when that one is
// empty. This form reads the units table, so the statement must join it; the flag passed here is
// the same one that adds the join.
void Barcode(SqlLines& sql, Tu_session& s, bool units) {
  if (!units || !s.StorFunctions()) {
    sql.Add(",Material_BarCode as barcode");
    return;
  }
  const std::string U = s.StorFunctions()->GetBarcodeField("units.ut_barcode", "", false, false);
  const std::string M = s.StorFunctions()->GetBarcodeField("Material_BarCode", "", false, false);
  sql.Add(",if(" + U + "=''," + M + "," + U + ") as barcode");
}

// Writes the script piece by piece into the shared sql, so the order of the calls is the order of
// the SQL. It holds references to the session, parameters and lines, which must outlive it, and
// the table names O, D, R, SB and SD must be set before Run.
struct Build {
  Tu_session& s;
  const TRefReportParams& p;
  SqlLines& sql;
  bool units;
  int q;  // quantity decimals
  std::string O, D, R, SB, SD;
  // Filled by OriginSelect with the custom field columns and read by Compare, which therefore has
  // to run after it.
  std::string origin_captions;

  std::string Qty(const std::string& e) const { return "round(" + e + "," + I(q) + ")"; }
  // Kinds 0 to 3 are colour, size, source and percent. The option arrays and column name arrays in
  // Compare follow the same order, so a change here must be made there too.
  bool SpecOn(int kind) const {
    const TBC_Options& o = s.Options();
    const bool on[] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
    return on[kind];
  }
  // These columns come from tables that SpecJoins adds; a statement that calls one must call the
  // other under the same condition.
  void SpecSelect() {
    for (int k = 0; k < 4; ++k)
      if (SpecOn(k)) AddMatSpecSelectFieldsToSql(p.MatchItemSpecification, s.lang_id(), sql, k);
  }
  void SpecJoins(const std::string& L) {
    for (int k = 0; k < 4; ++k)
      if (SpecOn(k))
        AddMatSpecJoinsToSql(p.MatchItemSpecification, sql, L + ".bd_colorid", L + ".bd_sizeid", L + ".bd_Sourceid",
                             L + ".bd_percentid", k);
  }
  // The expression names units.Ut_Equal, so each statement using it needs the units join, which is
  // why that join is added for WithCost even when no unit columns are asked for.
  std::string Cost(const std::string& L, const std::string& amount, const std::string& types) const {
    return s.user().CorrectCostPricePrivilage(false, p.IgnorPricePrivilage, true, types + ".BType_iO",
                                              types + ".WorkasResturn", types + ".per_level", L + ".costprice", false,
                                              amount, "units.Ut_Equal", false);
  }

  // The unit name (the line's own unit, or the item's first) and the item sections of a line.
  void UnitAndSections(const std::string& L) {
    // The first form needs the units join. GetRefReport guarantees it by switching WithUnits on
    // whenever GetAmtInBillUt is set.
    if (p.GetAmtInBillUt)
      sql.Add(",units.Ut_Name as Mat_Unit");
    else
      sql.Add(",(select u1.Ut_Name from units u1 where u1.Ut_Mat_ID=" + L + ".process_material_id and " +
              TDc_Functions::Get_SQl_FirstUnitCondition("u1") + " limit 1) as Mat_Unit");
    SectionColumns(sql, s);
  }
  // Price as the user may see it, note, expiry and specification ids of a line.
  void PriceToSpecs(const std::string& L, const std::string& types) {
    sql.Add("," + s.user().CorrectPricePrivilage(false, p.IgnorPricePrivilage, false, false, false, "Ut_Equal", types, L) +
            " as Price");
    sql.Add("," + L + ".Acc_Notes");
    // Items without expiry get the current date in place of whatever the line stores. Both sides
    // then carry the same expd, so such lines still group together and meet in the join.
    sql.Add(", date(if(Material_expired_Date='Y'," + L + ".Expire_Date,curdate())) as expd");
    sql.Add(",material.Material_expired_Date");
    sql.Add("," + L + ".bd_colorid," + L + ".bd_sizeid," + L + ".bd_Sourceid," + L + ".bd_percentid");
  }

  // Lines with their bill, bill type and item.
  void FromHead(const std::string& L, const std::string& B, const std::string& types) {
    sql.Add("FROM");
    sql.Add("    " + L);
    sql.Add("    INNER JOIN " + B + " ON (" + L + ".Bill_ID = " + B + ".Bill_ID)");
    sql.Add("    INNER JOIN " + types + " ON (" + B + ".Bill_Type_ID = " + types + ".BType_ID)");
    sql.Add("  INNER JOIN material ON (" + L + ".Process_Material_ID = material.Material_id)");
  }

  // Gives each referenced origin bill a group key made of its lowest sub bill id. If origins 5 and
  // 6 were both first delivered by bill 12, both get A12 and Compare can merge their lines. The
  // letter keeps the key apart from a plain bill id: an origin numbered 12 without references
  // groups under 12, not A12.
  void RefTemp() {
    sql.Add("drop temporary table   IF  EXISTS  Ref_Temp;");
    // Keys go in the CREATE: an ALTER TABLE would commit a save that runs the report.
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Ref_Temp  (PRIMARY KEY (refbillid))  ENGINE = MEMORY  AS (");
    sql.Add("SELECT billref_orginbillid as refbillid,concat('A',min(billref_subbillid)) as BillRefIndex");
    sql.Add("FROM " + R);
    // Holds the word that opens the next condition, since either filter may be the first one.
    std::string word = "where";
    if (p.OrginBillId != 0) {
      sql.Add(word + " billref_orginbillid=" + I(p.OrginBillId));
      word = "and";
    } else if (!Ids(p.OrginBillIds).empty()) {
      sql.Add(word + " billref_orginbillid in (" + Ids(p.OrginBillIds) + ")");
      word = "and";
    }
    // An origin referenced by the excluded bill alone gets no row here; the outer join in
    // OriginSelect then leaves its key null and Compare falls back on its own bill id.
    if (p.ExcludeSubBillId != 0) sql.Add(word + " billref_subbillid!=" + I(p.ExcludeSubBillId));
    sql.Add("group by billref_orginbillid");
    sql.Add(");");
  }

  // Copies the bill types with one derived flag, so that it is worked out once per type and not
  // for each bill line. OriginLines is the only reader.
  void BillTypes() {
    sql.Add("drop temporary table   IF  EXISTS  tblbilltype  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tblbilltype  (PRIMARY KEY (BType_ID))  ENGINE = MEMORY  AS");
    sql.Add("(");
    sql.Add("select BType_ID,BType_iO,btype_usestockres,BType_Has_Store,BType_Has_Bond,Per_level,btype_usettc,"
            "BType_Name,BType_EName,WorkasResturn,");
    // The flag comes from the types that list this one in btype_refbills, not from the type
    // itself. Quotes are stripped because FIND_IN_SET compares whole items: "3","5" becomes 3,5.
    // With max, a single 'Y' outweighs any 'N', and a type that none lists counts as 'Y'.
    sql.Add("ifnull((select max(x.BType_RefloadServiceItems) from bill_type as x where "
            "FIND_IN_SET(bill_type.BType_ID,replace(x.btype_refbills,'\"',''))>0),'Y') as BtypeloadProcess");
    sql.Add("from bill_type");
    sql.Add(");");
  }

  // Writes the columns, the FROM and the joins of the origin side. The aliases are a contract with
  // Compare, which reads them by name, and an optional column must be guarded by the same flag
  // here and there.
  void OriginSelect() {
    const std::string A = "(" + D + ".Amount+" + D + ".Mat_Gift)";
    sql.Add(" process_material_id as Mid1");
    sql.Add("," + D + ".Is_Process as Ispr");
    sql.Add("," + D + ".bill_detail_id");
    sql.Add(",Ref_Temp.BillRefIndex as billrefindex");
    // Each line is rounded before the sum and the sum once more, so the total agrees with the
    // rounded lines. Gifts count as requested: amount 10 with gift 2 gives 12.
    sql.Add("," + Qty("sum(" + Qty(A) + ")") + " as ReqAmt");
    if (p.SplitGifts) {
      sql.Add("," + Qty("sum(" + Qty(D + ".Amount") + ")") + " as ReqJustAmt");
      sql.Add("," + Qty("sum(" + Qty(D + ".Mat_Gift") + ")") + " as ReqJustGift");
    }
    sql.Add("," + O + ".Bill_OrginId as orid");
    sql.Add(",      0");
    if (p.WithStatisticsAmount)
      sql.Add("," + Qty("sum(" + Qty(D + ".Statistics_Amount") + ")") + " as ReqStatistics_Amount");
    sql.Add(Lang(s, "Material_aname", "Material_ename", "Mat_NAme"));
    UnitAndSections(D);
    sql.Add("," + D + ".m_length," + D + ".m_width," + D + ".m_height");
    // With CalcUt_id 0 the count of one line stands for the group; otherwise the counts add up
    // like the quantities.
    sql.Add(", if(" + D + ".CalcUt_id=0," + D + ".m_count,sum(" + D + ".m_count)) as m_count");
    sql.Add("," + D + ".Matserv_id," + D + ".MatDiscount," + D + ".CalcUt_id");
    sql.Add(", tblbilltype.BType_iO as bio");
    sql.Add("," + D + ".m_sn");
    PriceToSpecs(D, "tblbilltype");
    sql.Add("," + O + ".Bill_id");
    sql.Add(" ,cast(group_concat(distinct(" + O + ".Bill_tid)) as char(200)) as Bill_tid");
    sql.Add(Lang(s, "tblbilltype.BType_Name", "tblbilltype.BType_EName", "BType_Name"));
    sql.Add(Lang(s, "Client.Client_Name", "Client.Client_EName", "Client_Name"));
    sql.Add("," + O + ".Movement_Date," + O + ".bill_status," + Notes(O) + "," + O + ".R_ID," + O + ".bill_uuid");
    if (p.WithOrginDetId) sql.Add("," + D + ".bill_detail_id as orgindetid");
    // Dividing by ut_equal brings the cost to one base unit, which makes lines in different units
    // comparable.
    if (p.WithCost) sql.Add(",(" + Cost(D, A, "tblbilltype") + " *" + A + "/" + D + ".Amount ) / units.ut_equal  as orgincost");
    if (units) sql.Add(",units.ut_equal as orginUtEqual,units.ut_id as orginUtid");
    if (p.WithCurrency) sql.Add("," + O + ".Cur_id as orginCurId," + O + ".Cur_Equal as orginCurEqual");
    if (p.WithClient) sql.Add("," + O + ".Client_ID as orginclientid," + O + ".Client_AccId as orginClient_AccId");
    if (p.WithRefId) sql.Add("," + D + ".RefId as orginRefId");
    if (p.WithBranch) sql.Add("," + O + ".bill_brid as orginbill_brid");
    sql.Add("," + O + ".Bill_Type_ID");
    if (p.WithDelvStor) sql.Add(DelvStor(D, D + ".Store_To_ID"));
    sql.Add(",(if(btype_usestockres='Y',1,0)+ tblbilltype.BType_Has_Store) as orginhasstor");
    if (p.WithCostCenter) {
      sql.Add(Lang(s, "acc_costcenter.CC_Name", "acc_costcenter.CC_EName", "CC_Name"));
      sql.Add(",acc_costcenter.CC_Id");
    }
    if (p.WithDelegate) sql.Add(Lang(s, "delegate.del_Name", "delegate.del_EName", "del_Name"));
    if (p.WithStoreNames) {
      sql.Add(Lang(s, "storage.Storage_Name", "storage.Storage_EName", "Storage_Name"));
      sql.Add(Lang(s, "tostorage.Storage_Name", "tostorage.Storage_EName", "ToStorage_Name"));
    }
    sql.Add(",tblbilltype.btype_usestockres");
    // The custom fields need joins of their own, but the FROM is not written yet, so their text is
    // kept here and added after the other joins.
    std::string join;
    TCustomFields::AddCustomFieldsToQuery(s, sql, join, origin_captions, 2, O, O, true);
    sql.Add(",material.Material_code");
    Barcode(sql, s, units);
    SpecSelect();

    FromHead(D, O, "tblbilltype");
    sql.Add(" LEFT OUTER join Ref_Temp on (Ref_Temp.refbillid=" + O + ".bill_id)");
    if (p.AccId != 0) sql.Add("    INNER JOIN orginbilllist ON (orginbilllist.Bill_ID = " + O + ".Bill_ID)");
    if (p.WithCost || units) sql.Add("  INNER JOIN units ON (" + D + ".unit_id = units.ut_id)");
    sql.Add("    LEFT OUTER JOIN Client ON (" + O + ".Client_ID = Client.Client_ID)");
    // A cost centre set on the line wins over that of the bill.
    if (p.WithCostCenter)
      sql.Add("    LEFT OUTER JOIN acc_costcenter ON (acc_costcenter.CC_Id = if(" + D + ".bd_ccId=0," + O + ".CC_Id," +
              D + ".bd_ccId))");
    if (p.WithDelegate) sql.Add("    LEFT OUTER JOIN delegate ON (" + O + ".del_ID = delegate.del_ID)");
    // The storage table is joined twice, under its own name for the store a line leaves and as
    // tostorage for the one it enters.
    if (p.WithStoreNames) {
      sql.Add("    LEFT OUTER JOIN storage ON (storage.Storage_ID = " + LineStore(D, true) + ")");
      sql.Add("    LEFT OUTER JOIN storage tostorage ON (tostorage.Storage_ID = " + LineStore(D, false) + ")");
    }
    if (!join.empty()) sql.Add(join);
    SpecJoins(D);
  }

  // The first condition has no "and" in front and all later ones bring theirs, so it must stay
  // first. It picks the lines by the derived flag: Process_Id 0 under 'Y', Is_Process 'N' under
  // 'N'.
  void OriginWhere() {
    sql.Add(" ((BtypeloadProcess='Y' and " + D + ".Process_Id=0 ) or (BtypeloadProcess='N' and " + D +
            ".Is_Process='N'))  ");
    // RefType 1 keeps bills with status 0, any other value but 0 keeps the rest, and 0 keeps both.
    // Status 4 is left out in every case.
    if (p.RefType == 1) sql.Add(" and " + O + ".bill_status=0");
    else if (p.RefType != 0) sql.Add(" and " + O + ".bill_status!=0");
    sql.Add(" and " + O + ".bill_status!=4");
    // A single OrginBillId takes precedence over the list. OrginBillIdFilter further down is
    // separate and narrows whichever of them applied.
    if (p.OrginBillId != 0) sql.Add(" and " + O + ".bill_id=" + I(p.OrginBillId));
    else if (!Ids(p.OrginBillIds).empty()) sql.Add(" and " + O + ".bill_id in (" + Ids(p.OrginBillIds) + ")");
    if (!p.Sn.empty()) sql.Add("and (" + D + ".m_sn = " + Q(p.Sn) + ")");
    if (p.ApplyUserBranchBills) UserBranchBills(sql, s, p.CurBrid, "tblbilltype.btype_id", O + ".bill_brid");
    BranchCondition(sql, s, p.BranchId, O);
    SideConditions(sql, {p.ClientId, p.DateFrom, p.DateTo, p.Note, p.NoBondOnly, p.UnpostedOnly}, O, D);
    // Here each delivery store stands in for its own empty side, unlike AnyStoreId, where both
    // sides must be empty. With from 3, to 0 and bd_delvtostor 7, a list holding 7 finds the line.
    if (p.StoreId != 0 && s.Functions()) {
      const std::string list = "(" + s.Functions()->GetBranch(p.StoreId, "Storage", "Storage_ID", "Storage_father_ID") + ")";
      sql.Add(" and ((" + D + ".Store_From_ID in " + list + ") or (" + D + ".Store_TO_ID in " + list + ") or (" + D +
              ".Store_From_ID=0 and " + D + ".bd_delvstor in " + list + ") or (" + D + ".Store_TO_ID=0 and " + D +
              ".bd_delvtostor in " + list + "))");
    }
    LevelCondition(sql, s, O);
    const std::string rid(TrimView(p.Rid));
    if (!rid.empty()) sql.Add(" And  " + O + ".R_ID = " + Q(rid));
    if (!Ids(p.MatIds).empty()) sql.Add("and (process_material_id in (" + Ids(p.MatIds) + ") )  ");
    if (!p.CustomCondition.empty()) sql.Add(p.CustomCondition);
    if (const std::string c = PayTypeCondition(p.PayType, O); !c.empty()) sql.Add(c);
    if (p.BillTid != 0) sql.Add(" And  " + O + ".bill_tid = " + I(p.BillTid));
    if (p.DelId != 0) sql.Add(" and " + O + ".Del_id=" + I(p.DelId));
    if (p.CcId != 0) sql.Add(" and " + O + ".cc_id=" + I(p.CcId));
    if (p.ToBranchId > 0 && s.Branch()) s.Branch()->addbranchSonsoSql(p.ToBranchId, O + ".bill_tobrid", &sql, nullptr, "and");
    if (const std::string t = TypesCondition(p.BillTypes); !t.empty()) sql.Add(t);
    if (p.UserId != 0) sql.Add(" and " + O + ".User_ID=" + I(p.UserId));
    if (!Ids(p.OrginBillIdFilter).empty()) sql.Add(" and " + O + ".bill_id in (" + Ids(p.OrginBillIdFilter) + ")");
    if (p.TotalFrom != 0) sql.Add(" and " + O + ".total >= " + F(p.TotalFrom));
    if (p.TotalTo != 0) sql.Add(" and " + O + ".total <= " + F(p.TotalTo));
    AnyStoreCondition(sql, p.AnyStoreId, D);
  }

  // Lines of one bill that agree in all these columns become one: 4 and 6 of an item at the same
  // price give a ReqAmt of 10. The bill id is part of the group, so bills are not merged until
  // Compare. Columns outside the group, such as bill_detail_id, come from one of its lines, which
  // needs a server running without ONLY_FULL_GROUP_BY.
  void OriginGroupBy() {
    sql.Add("group by Bill_OrginId,process_material_id," + D + ".Is_Process");
    AddMatColFieldsToSql(s, sql);
    const TBC_Options& o = s.Options();
    if (o.grouprefbyDimen) sql.Add(" ,m_length ,m_width ,m_height");
    sql.Add(" ," + O + ".bill_id ,Matserv_id ,m_sn ,Price");
    if (o.grouprefbyAccnote) sql.Add(" ,Acc_Notes");
    sql.Add(" ,expd");
    if (p.MatchItemSpecification) sql.Add(" ,bd_colorid ,bd_sizeid ,bd_Sourceid ,bd_percentid");
    if (p.MatchDelvStor && p.WithDelvStor) sql.Add(" ,delvstor");
  }

  void OriginLines() {
    sql.Add("drop temporary table   IF  EXISTS  tblorginbills  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tblorginbills  ENGINE = MEMORY  AS");
    sql.Add("(");
    sql.Add("SELECT");
    OriginSelect();
    sql.Add("WHERE");
    OriginWhere();
    OriginGroupBy();
    sql.Add("order by process_material_id,Is_Process");
    sql.Add(") ;");
  }

  // Writes one row per delivered line and origin reference, with quantities negated so that
  // Compare gets the remainder by adding. It reads bill_type directly, because tblbilltype is
  // already dropped in a main run and not built in a ReuseTempTables run.
  void SubLines() {
    // Only a run that lists these rows as they are converts here: 24 base units with ut_equal 12
    // show as -2. In a main run they stay in base units and Compare divides by the origin's unit;
    // doing both would convert twice.
    const std::string U = p.GetAmtInBillUt && p.ReuseTempTables ? "/ ut_equal" : "";
    const std::string A = "(" + SD + ".Amount+" + SD + ".Mat_Gift)";
    sql.Add("drop temporary table   IF  EXISTS  tblsubbills  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tblsubbills  ENGINE = MEMORY  AS");
    sql.Add("(");
    sql.Add("SELECT");
    sql.Add(" " + SD + ".process_material_id as Mid1");
    sql.Add("," + SD + ".Is_Process as Ispr");
    sql.Add("," + Qty(A + " * -1") + U + " as St_Amount");
    if (p.SplitGifts) {
      sql.Add("," + Qty(SD + ".Amount * -1") + U + " as St_justAmount");
      sql.Add("," + Qty(SD + ".Mat_Gift * -1") + U + " as St_JustGift");
    }
    sql.Add("," + SB + ".Bill_OrginId as orid");
    sql.Add(",      0");
    if (p.WithStatisticsAmount) sql.Add("," + Qty(SD + ".Statistics_Amount * -1") + U + " as Statistics_Amount");
    sql.Add(Lang(s, "Material_aname", "Material_ename", "Mat_NAme"));
    UnitAndSections(SD);
    for (const char* c : {"m_length", "m_width", "m_height", "m_count", "Matserv_id", "MatDiscount", "CalcUt_id", "m_sn"})
      sql.Add("," + SD + "." + c);
    PriceToSpecs(SD, "bill_type");
    sql.Add("," + SB + ".Bill_id");
    // A sub bill made from origins 5 and 6 yields each of its lines twice, once per origin.
    // Compare sorts them out by this id and by Subbd_Ref_uuid.
    sql.Add("," + R + ".billref_orginbillid");
    sql.Add("," + SB + ".Bill_tid");
    sql.Add("," + SD + ".bill_detail_id");
    sql.Add("," + SB + ".Movement_Date");
    sql.Add(Lang(s, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
    sql.Add(Lang(s, "Client.Client_Name", "Client.Client_EName", "Client_Name"));
    sql.Add("," + Notes(SB));
    if (p.WithCost)
      sql.Add(",(" + Cost(SD, SD + ".Amount", "bill_type") + ") / units.ut_equal  as SubCost");
    if (units) sql.Add(",units.ut_equal as SubUtEqual,units.ut_id as SubUtid");
    if (p.WithCurrency) sql.Add("," + SB + ".Cur_id as SubCurId," + SB + ".Cur_Equal as SubCurEqual");
    if (p.WithRefId) sql.Add("," + SD + ".RefId as SubRefId");
    if (p.WithBranch) sql.Add("," + SB + ".bill_brid as Subbill_brid");
    if (p.WithDelvStor) sql.Add(DelvStor(SD, "Store_To_ID"));
    TCustomFields sub_fields(0);
    sub_fields.GetCustomFieldForCard(s, 2, nullptr, -1, false, "-", -1, "custom_fields", SB, SB, true, true);
    if (sub_fields.HasCustomFields()) sub_fields.AddFieldsToQuery(sql, true, "", true, "Sub", true, false, false, s);
    if (p.ReuseTempTables) SpecSelect();
    sql.Add(",material.Material_code");
    Barcode(sql, s, units);
    sql.Add(",bill_type.BType_ref_useorginstor");
    sql.Add("," + SD + ".bd_Ref_uuid as Subbd_Ref_uuid");

    FromHead(SD, SB, "bill_type");
    sql.Add(" inner join " + R + " on (" + R + ".billref_subbillid=" + SB + ".bill_id)");
    if (p.SubAccId != 0) sql.Add("    INNER JOIN subbilllist ON (subbilllist.Bill_ID = " + SB + ".Bill_ID)");
    // The origin bill is read from the origin table: a point-of-sale origin delivered by an
    // ordinary bill has its id in that table, not in the delivering one.
    sql.Add(" inner join " + O + " b2 on (" + R + ".billref_orginbillid=b2.bill_id)");
    // Limits the sub lines to origins that passed the origin filters. The distinct matters:
    // tblorginbills has a row per line group, and joining it directly would multiply the delivered
    // quantities. A ReuseTempTables run does not build that table, so the join is left out.
    if (!p.ReuseTempTables)
      sql.Add("    INNER JOIN (select distinct(bill_id) as org_bid from tblorginbills) as tblorgbill ON "
              "(tblorgbill.org_bid = b2.Bill_ID)");
    if (p.WithCost || units) sql.Add("  INNER JOIN units ON (" + SD + ".unit_id = units.ut_id)");
    sql.Add("    LEFT OUTER JOIN Client ON (" + SB + ".Client_ID = Client.Client_ID)");
    if (p.ReuseTempTables) SpecJoins(SD);
    if (!sub_fields.QueryJoins().empty()) sql.Add(sub_fields.QueryJoins());

    sql.Add("WHERE");
    // On this side the flag is read from the sub bill's own type. As in OriginWhere, this
    // condition opens the WHERE and has to stay first.
    sql.Add(" ((BType_RefloadServiceItems='Y' and " + SD + ".Process_Id=0 ) or (BType_RefloadServiceItems='N' and " +
            SD + ".Is_Process='N'))  ");
    if (p.RefType == 1) sql.Add("  and   b2.bill_status=0");
    else if (p.RefType != 0) sql.Add("  and   b2.bill_status!=0");
    sql.Add(" and " + SB + ".bill_status!=4");
    if (p.OrginBillId != 0) sql.Add("  and   billref_orginbillid=" + I(p.OrginBillId));
    else if (!Ids(p.OrginBillIds).empty()) sql.Add("  and   billref_orginbillid in (" + Ids(p.OrginBillIds) + ")");
    // Leaving a bill out here means its quantities do not count as delivered, so the remainder is
    // the one that holds without it.
    if (p.ExcludeSubBillId != 0) sql.Add("  and  " + R + ".billref_subbillid !=" + I(p.ExcludeSubBillId));
    if (p.ApplyUserBranchBills) UserBranchBills(sql, s, p.CurBrid, "bill_type.btype_id", SB + ".bill_brid");
    BranchCondition(sql, s, p.SubBranchId, SB);
    SideConditions(sql, {p.SubClientId, p.SubDateFrom, p.SubDateTo, p.SubNote, p.SubNoBondOnly, p.SubUnpostedOnly},
                   SB, SD);
    AnyStoreCondition(sql, p.AnyStoreId, SD);
    LevelCondition(sql, s, SB);
    const std::string rid(TrimView(p.SubRid));
    if (!rid.empty()) sql.Add(" And  " + SB + ".R_ID = " + Q(rid));
    if (!Ids(p.SubMatIds).empty()) sql.Add("and (" + SD + ".process_material_id in (" + Ids(p.SubMatIds) + ") )  ");
    if (!p.Sn.empty()) sql.Add("and (" + SD + ".m_sn = " + Q(p.Sn) + ")");
    if (const std::string c = PayTypeCondition(p.SubPayType, SB); !c.empty()) sql.Add(c);
    if (p.SubBillTid != 0) sql.Add(" And  " + SB + ".bill_tid = " + I(p.SubBillTid));
    if (p.SubDelId != 0) sql.Add(" and " + SB + ".Del_id=" + I(p.SubDelId));
    if (p.SubCcId != 0) sql.Add(" and " + SB + ".cc_id=" + I(p.SubCcId));
    if (!p.SubCustomCondition.empty()) sql.Add(p.SubCustomCondition);
    if (const std::string t = TypesCondition(p.SubBillTypes); !t.empty()) sql.Add(t);
    // The value for no filter is -2, so 0 is a real filter here, unlike in the id parameters.
    if (p.SubBillIO != -2) sql.Add("  AND(BType_iO = " + I(p.SubBillIO) + "  )");
    if (!p.SubWorkasResturn.empty()) sql.Add("  AND(WorkasResturn = " + Q(p.SubWorkasResturn) + "  )");
    if (p.SubUserId != 0) sql.Add(" and " + SB + ".User_ID=" + I(p.SubUserId));
    if (!Ids(p.SubBillIds).empty()) sql.Add("and " + SB + ".bill_id in (" + Ids(p.SubBillIds) + ")");
    if (p.SubTotalFrom != 0) sql.Add(" and " + SB + ".total >= " + F(p.SubTotalFrom));
    if (p.SubTotalTo != 0) sql.Add(" and " + SB + ".total <= " + F(p.SubTotalTo));
    // Lines picked by id are grouped back to one row each, as a line with several origins would
    // otherwise repeat. The GROUP BY ends the WHERE, so new conditions belong above this block.
    if (!Ids(p.SubBillDetailIds).empty()) {
      sql.Add(" and " + SD + ".bill_detail_id in (" + Ids(p.SubBillDetailIds) + ")");
      sql.Add("group by " + SD + ".bill_detail_id");
    }
    sql.Add(") ;");
  }

  // The requested, delivered and remaining quantity of one pair of columns.
  void Quantities(const std::string& Ot, const std::string& St, const std::string& req, const std::string& sub,
                  const std::string& rest, const std::string& reqName, const std::string& subName) {
    // Quantities are in base units until here; with orginUtEqual 12, a remainder of 24 shows as 2.
    const std::string V = p.GetAmtInBillUt ? " / " + Ot + ".orginUtEqual" : "";
    // The join repeats each origin line for every sub line it meets and the reverse, so each sum
    // is divided by the number of distinct lines on the other side. An origin line of 10 with sub
    // lines of -3 and -4 gives 20 / 2 = 10 requested, -7 / 1 delivered and 3 left. Counting a null
    // id as 0 keeps the divisor at 1 or more when one side is absent.
    const std::string nS = "count(distinct(ifnull(" + St + ".bill_detail_id,0)))";
    const std::string nO = "count(distinct(ifnull(" + Ot + ".bill_detail_id,0)))";
    const std::string reqE = "sum((ifnull(" + Ot + "." + req + ",0))) / " + nS;
    const std::string subE = "ifnull(sum(" + St + "." + sub + ") / " + nO + ", 0)";
    sql.Add(",(ifnull(" + reqE + ", 0) + " + subE + ")" + V + " as " + rest);
    sql.Add(",(" + reqE + ")" + V + " as " + reqName);
    sql.Add(",(" + subE + ")" + V + " as " + subName);
  }

  // Joins the origin table Ot with the sub table St and works out the quantities per group. The
  // main pass starts from the origin lines; the second, for ShowUnMatchedBills, runs over copies
  // of the tables from the sub side. Both must yield the same columns in the same order, since
  // they are joined by a union.
  void Compare(const std::string& Ot, const std::string& St, bool main) {
    sql.Add("select");
    const size_t first = sql.Count();
    Quantities(Ot, St, "ReqAmt", "St_Amount", "subMat", "ReqAmt", "submittedAmt");
    if (p.SplitGifts) {
      Quantities(Ot, St, "ReqJustAmt", "St_justAmount", "subMatJustAmt", "ReqAmtJustAmt", "submittedJustAmt");
      Quantities(Ot, St, "ReqJustGift", "St_JustGift", "subMatJustGift", "ReqAmtJustGift", "submittedJustGift");
    }
    if (p.WithStatisticsAmount)
      Quantities(Ot, St, "ReqStatistics_Amount", "Statistics_Amount", "subStatistics_Amount", "ReqStatistics_Amount",
                 "submittedStatistics_Amount");
    // Relies on Quantities having written the first entry after "select" with a leading comma; any
    // column put before that call must start with one too.
    sql[first].erase(0, 1);  // the list starts without a comma
    sql.Add("       ,ifnull(" + St + ".mid1," + Ot + ".mid1) as mid1");
    sql.Add("       ,ifnull(" + St + ".isPr," + Ot + ".isPr) as ispr1");
    sql.Add("," + Ot + ".Mat_NAme as matname," + Ot + ".Mat_Unit as utname");
    std::string cols;
    for (int k = 1; k <= 6; ++k) cols += "," + Ot + ".Mat_Col" + I(k);
    sql.Add(cols + "," + Ot + ".m_length," + Ot + ".m_width," + Ot + ".m_height");
    // The count shrinks by the delivered share when CalcUt_id is set: count 10 with 5 of 20
    // delivered gives 10 - 10 * 5 / 20 = 7.5. The abs calls are there because the delivered
    // amounts are negative.
    sql.Add(",round(if(" + Ot + ".CalcUt_id=0," + Ot + ".m_count, " + Ot + ".m_count - (" + Ot + ".m_count * (abs(ifnull((sum(" +
            St + ".St_Amount)),0)) / abs(ifnull((ifnull(" + Ot + ".ReqAmt,0)),0))))  )," + I(q) + ") as m_count");
    for (const char* c : {"Matserv_id", "MatDiscount", "CalcUt_id", "m_sn", "Price", "Acc_Notes", "expd",
                          "Material_expired_Date", "bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"})
      sql.Add("," + Ot + "." + c);
    sql.Add("," + Ot + ".Bill_Id," + Ot + ".Bill_Id as OrginBillid," + Ot + ".Bill_tId as OrginBilltid");
    sql.Add("," + St + ".Bill_Id as SubBillid");
    sql.Add("," + Ot + ".BType_Name," + Ot + ".Client_Name," + Ot + ".R_ID");
    sql.Add(",ifnull(" + Ot + ".Movement_Date," + St + ".Movement_Date) as Movement_Date");
    sql.Add("," + Ot + ".bill_status");
    // The ids are gathered per joined pair, so an origin line met by two sub lines appears twice
    // in orginbdlist.
    if (p.WithDetailLists) {
      sql.Add(",cast( group_concat(" + St + ".bill_detail_id) as char(512)) as bdlist");
      sql.Add(",cast( group_concat(" + Ot + ".bill_detail_id) as char(512)) as orginbdlist");
    }
    sql.Add("," + Ot + ".Notes");
    if (p.WithOrginDetId) sql.Add("," + Ot + ".orgindetid");
    sql.Add("," + Ot + ".bill_uuid");
    if (p.WithCost) sql.Add("," + Ot + ".orgincost," + St + ".SubCost");
    // The unit pair is named once: a result table cannot hold two columns of one name.
    if (units)
      sql.Add("," + Ot + ".orginUtEqual," + Ot + ".orginUtid," + St + ".SubUtEqual," + St + ".SubUtid");
    if (p.WithCurrency)
      sql.Add("," + St + ".SubCurId," + St + ".SubCurEqual," + Ot + ".orginCurId," + Ot + ".orginCurEqual");
    if (p.WithClient) sql.Add("," + Ot + ".orginclientid," + Ot + ".orginClient_AccId");
    if (p.WithRefId) sql.Add("," + St + ".SubRefId," + Ot + ".orginRefId");
    if (p.WithBranch) sql.Add("," + St + ".Subbill_brid," + Ot + ".orginbill_brid");
    sql.Add("," + Ot + ".Bill_Type_ID");
    if (p.WithDelvStor) sql.Add("," + Ot + ".delvstor");
    sql.Add("," + Ot + ".orginhasstor");
    if (p.WithCostCenter) sql.Add("," + Ot + ".CC_Name," + Ot + ".CC_id");
    if (p.WithDelegate) sql.Add("," + Ot + ".del_Name");
    if (!origin_captions.empty()) sql.Add("," + origin_captions);
    const char* spec[][2] = {{"Mcolor", "Mcolorid"}, {"Msize", "Msizeid"}, {"MSource", "MSourceid"}, {"MPercent", "MPercentid"}};
    for (int k = 0; k < 4; ++k)
      if (SpecOn(k)) sql.Add("," + Ot + "." + spec[k][0] + "," + Ot + "." + spec[k][1]);
    sql.Add("," + Ot + ".Material_code," + Ot + ".barcode");
    if (p.WithStoreNames) sql.Add("," + Ot + ".Storage_Name," + Ot + ".ToStorage_Name");
    if (p.WithRecordGuid) sql.Add(",uuid() as RecordGuid");

    sql.Add(" from");
    sql.Add(Ot);
    // ShowUnUsedBills keeps the lines without a partner: origin lines in the main pass, sub lines
    // in the second. Otherwise both passes return matched lines only.
    if (p.ShowUnUsedBills)
      sql.Add(std::string(main ? "left" : "Right") + " outer join ");
    else
      sql.Add("inner join ");
    sql.Add(St);
    sql.Add("on(");
    const TBC_Options& o = s.Options();
    sql.Add("     " + St + ".billref_orginbillid=" + Ot + ".bill_id");
    auto cond = [&](const std::string& c) {
      sql.Add("     and");
      sql.Add("     " + c);
    };
    cond("(" + St + ".mid1=" + Ot + ".mid1) and (" + St + ".Ispr=" + Ot + ".Ispr)");
    if (p.MatchOrid) cond("(" + St + ".orid=" + Ot + ".orid)");
    // With this option on, lines that differ in their sections still match.
    if (!o.MatSecAsVariableut) {
      std::string c;
      for (int k = 1; k <= 6; ++k)
        c += std::string(k > 1 ? " and " : "") + "(" + St + ".Mat_Col" + I(k) + "=" + Ot + ".Mat_Col" + I(k) + ")";
      cond(c);
    }
    if (o.grouprefbyDimen)
      cond("(" + St + ".m_length=" + Ot + ".m_length) and (" + St + ".m_width=" + Ot + ".m_width) and (" + St +
           ".m_height=" + Ot + ".m_height)");
    cond("(" + St + ".Matserv_id=" + Ot + ".Matserv_id)");
    // An origin line without a serial number accepts any sub line, while one with a serial needs
    // the same serial.
    cond("( (" + Ot + ".m_sn in (" + St + ".m_sn,'')) or ((" + Ot + ".orginhasstor=0) AND (" + Ot + ".m_sn='') ))");
    if (p.MatchPrice) cond("(" + St + ".Price=" + Ot + ".Price)");
    if (o.grouprefbyAccnote) sql.Add("     and  (" + St + ".Acc_Notes=" + Ot + ".Acc_Notes)");
    // Expiry must agree unless the origin has the zero date, its type neither reserves nor moves
    // stock (orginhasstor 0), or it has bio 1 and reserves stock. In those cases a sub line with
    // any expiry counts as delivered.
    sql.Add("   and  ( (" + Ot + ".expd in (" + St + ".expd," + SqlDateStr(TDateTime(0)) + ")) or (" + Ot +
            ".orginhasstor=0) or (" + Ot + ".bio=1 and " + Ot + ".btype_usestockres='Y') )");
    // Each of the four specifications has its own option, so a delivery in another colour can
    // still match while another size does not.
    if (p.MatchItemSpecification) {
      const bool on[] = {o.GroupRefColor, o.GroupRefSize, o.GroupRefSource, o.GroupRefPercent};
      const char* col[] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
      for (int k = 0; k < 4; ++k)
        if (on[k]) sql.Add(std::string("   and  ") + St + "." + col[k] + "=" + Ot + "." + col[k]);
    }
    // The store test is waived when the sub bill's type has BType_ref_useorginstor 'N', so such a
    // bill delivers the line from any store.
    if (p.WithDelvStor && p.MatchDelvStor)
      sql.Add("   and  (" + St + ".delvstor=" + Ot + ".delvstor  OR  " + St + ".BType_ref_useorginstor='N')");
    // A sub line that names its origin by uuid matches that origin only, which settles the doubled
    // rows of a bill with several origins. Lines without a uuid match by the other conditions
    // alone.
    sql.Add("   and  ((" + St + ".Subbd_Ref_uuid='') or (" + St + ".Subbd_Ref_uuid=" + Ot + ".bill_uuid))");
    sql.Add(")");

    // The key from RefTemp merges origins that share their first sub bill; an origin without one
    // groups under its own id.
    sql.Add("group by " + St + ".Subbd_Ref_uuid,ifnull(billrefindex,OrginBillid),mid1," + Ot + ".Ispr");
    AddMatColFieldsToSql(s, sql);
    if (o.grouprefbyDimen) sql.Add(" ,m_length ,m_width ,m_height");
    sql.Add(" ,Matserv_id ,m_sn");
    if (p.MatchPrice) sql.Add(" ,Price");
    if (o.grouprefbyAccnote) sql.Add(" ,Acc_Notes");
    sql.Add(" ,expd ,bd_colorid ,bd_sizeid ,bd_Sourceid ,bd_percentid");
    if (p.WithDelvStor) sql.Add("   ," + Ot + ".delvstor");

    bool having = false;
    // The main pass keeps lines with something left, and the second also those below zero: 10
    // requested and 12 delivered leave -2, which only the second returns. Rounding to six places
    // hides the residue of the divisions.
    if (!p.KeepAllLines) {
      sql.Add(std::string("having bill_status!=2 and round(submat,6)") + (main ? ">0" : "!=0"));
      having = true;
    }
    const std::string types = Ids(p.OrginBillTypes);
    // Origins with a sub bill always pass; those without one appear only if their type is listed.
    // When KeepAllLines dropped the first condition, this one has to open the HAVING itself.
    if (p.ShowUnUsedBills && !types.empty()) {
      sql.Add(having ? "And" : "having");
      sql.Add("((not Isnull(subbillid)) or (( Isnull(subbillid)) and (bill_type_id in (" + types + ") )))");
    }
  }

  // Only a detail pass lists its result table: a main run's result table is its caller's, who
  // may read it after the engine's own tables are dropped.
  void ResultTable(std::vector<std::string>& drops) {
    // Leaves the CREATE open on purpose: the select that follows becomes its body and Run adds the
    // closing parenthesis.
    if (p.SaveResultToTempTableName.empty()) return;
    if (p.ReuseTempTables) drops.push_back(p.SaveResultToTempTableName);
    sql.Add("drop temporary table   IF  EXISTS  " + p.SaveResultToTempTableName + "  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + p.SaveResultToTempTableName + "  ENGINE = MEMORY  AS (");
  }
  // MySQL cannot open a temporary table twice in one statement, so the second half of the union
  // reads copies.
  void CopyTable(const std::string& from, const std::string& to, std::vector<std::string>& drops) {
    drops.push_back(to);
    sql.Add("drop temporary table   IF  EXISTS  " + to + "  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + to + "  ENGINE = MEMORY  AS (");
    sql.Add("select * from " + from);
    sql.Add(");");
  }

  // Writes the statements in the order they depend on each other: account lists, origin lines, sub
  // lines, then the final select. Returns the temporary tables to drop once the result has been
  // read.
  std::vector<std::string> Run() {
    std::vector<std::string> drops;
    // OriginSelect and SubLines join these lists only under the same account tests, so the lists
    // must be created first.
    if (p.AccId != 0) AddBondOriginBillsTempTableSql(sql, "orginbilllist", p.BondOrginKind, p.AccId);
    if (p.SubAccId != 0) AddBondOriginBillsTempTableSql(sql, "Subbilllist", p.BondOrginKind, p.SubAccId);
    if (!p.ReuseTempTables) {
      RefTemp();
      BillTypes();
      OriginLines();
      sql.Add("drop temporary table   IF  EXISTS  tblbilltype  ;");
    }
    SubLines();
    const bool result_table = !p.SaveResultToTempTableName.empty();
    if (p.ReuseTempTables) {
      ResultTable(drops);
      sql.Add(" select * from tblsubbills order by movement_date,bill_id");
    } else {
      // The copies are taken once both tables are filled and before the final select starts.
      if (p.ShowUnMatchedBills) {
        CopyTable("tblorginbills", "tblorginbills2", drops);
        CopyTable("tblsubbills", "tblsubbills2", drops);
      }
      ResultTable(drops);
      Compare("tblorginbills", "tblsubbills", true);
      if (p.ShowUnMatchedBills) {
        sql.Add("union");
        Compare("tblorginbills2", "tblsubbills2", false);
      }
      // With a list of origin ids the rows keep the caller's order: for 7,3 the lines of bill 7
      // come first. The ORDER BY of a union cannot name a table, so that form sorts by the bare
      // column names and skips the list.
      std::string order = "order by ";
      if (!p.ShowUnMatchedBills && !Ids(p.OrginBillIds).empty())
        order += "field(tblorginbills.bill_id," + Ids(p.OrginBillIds) + "),";
      order += "movement_date";
      order += p.ShowUnMatchedBills ? ",bill_id" : ",tblorginbills.bill_id";
      sql.Add(order);
    }
    // A CREATE returns no rows, so the table is read back and the query gives the same result as
    // without it.
    if (result_table) {
      sql.Add(");");
      sql.Add("select * from " + p.SaveResultToTempTableName);
    }
    // Listed in every mode; the drop uses IF EXISTS, so a table that this run did not build does
    // no harm.
    for (const char* t : {"tblsubbills", "Ref_Temp", "tblbilltype", "tblorginbills"}) drops.push_back(t);
    return drops;
  }
};

}  // namespace detail_ref_report

// Works on its own copy of the parameters, as a flag may be changed below. Only the text is set,
// so the caller opens the query; a bad table name throws with the query as it was.
void GetRefReport(TQuery& Qry, Tu_session& Session, const TRefReportParams& P) {
  using namespace detail_ref_report;
  TRefReportParams p = P;
  // The unit name and the division by orginUtEqual both read columns that exist only with the
  // units join.
  if (p.GetAmtInBillUt) p.WithUnits = true;
  if (!p.SaveResultToTempTableName.empty() && !IsPlainName(p.SaveResultToTempTableName))
    throw std::invalid_argument("not a table name: " + p.SaveResultToTempTableName);
  SqlLines sql;
  // Members are filled by position, so their order in Build matters. Quantities are rounded to
  // three decimals when the session has no functions object.
  Build b{Session, p, sql, p.WithUnits, Session.Functions() ? Session.Functions()->GetRoundCountDigits() : 3};
  b.O = Table(p.TbBill, "Bill");
  b.D = Table(p.TbBillDetail, "bill_detail");
  b.R = Table(p.TbBillReferences, "bill_references");
  // The sub tables default to the origin tables already resolved, so naming only TbBill redirects
  // both sides.
  b.SB = Table(p.TbSubBill, b.O);
  b.SD = Table(p.TbSubBillDetail, b.D);
  {
    // The old names go first, so if Run throws, a later drop does not act on the list of an
    // earlier report.
    std::lock_guard lock(Drops().lock);
    Drops().names.clear();
  }
  const std::vector<std::string> drops = b.Run();
  Qry.close();
  Qry.SQL().SetText(sql.Text());
  std::lock_guard lock(Drops().lock);
  Drops().names = drops;
}

// Temporary tables belong to one connection, so this must be the one that ran the report. The list
// is not emptied here; a second call repeats the drops, which IF EXISTS makes harmless.
void DropRefReportTables(Tconnection& connection) {
  using namespace detail_ref_report;
  std::string text;
  {
    // The lock covers only the reading of the names and is released before the command goes to the
    // server.
    std::lock_guard lock(Drops().lock);
    for (const std::string& name : Drops().names) text += "drop temporary table   IF  EXISTS  " + name + " ; ";
  }
  if (text.empty()) return;
  try {
    connection.RunCommand(text);
  } catch (...) {
    // Leftover temporary tables go with the connection; a failed drop changes no result.
  }
}

}  // namespace quenda
