// Searches of documents and of values kept on bill lines: client orders, bills (all, by item,
// incoming, point-of-sale bills for a return), serial numbers, references and line sections.
#include <algorithm>
#include <cctype>

#include "catalogue/lookup/find_p.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "core/lang/languages.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "common/sql_text.h"

namespace quenda::lookup {
namespace detail_tags_documents {

// Gives an SQL expression, not a name, so callers splice the result into concat() or a select
// list. The bill_type table has to be in the FROM list of the statement.
std::string BillTypeName(TFindBuilder& b) { return b.NameExpr("BType_Name", "BType_EName"); }
std::string ClientName(TFindBuilder& b) { return b.NameExpr("Client_Name", "Client_EName"); }

// The condition is asked for with a leading "and", so the statement must already hold a condition
// when this is called.
void AddBranchCondition(TFindBuilder& b, const std::string& column) {
  b.Branch().addbranchConditionToSql(column, &b.Sql(), "", "and");
}

// Pass add_and as false where "where" or "and" has just been written, as STag_AllBills does. The
// other searches pass true because a condition comes before the call.
void AddGeneralBillConditions(TFindBuilder& b, bool add_and, const std::string& table) {
  b.StorFunctions().AddBillGeneralConDtions(&b.Sql(), add_and, table, false);
}

// The default column is qualified and needs bill_type in the FROM list. STag_AllBills is the one
// caller that sets ref_types, from its own parameter.
void AddAllowedBillTypes(TFindBuilder& b, const std::string& column = "bill_type.BType_ID", bool ref_types = false) {
  b.Functions().AddBranshBill(&b.Sql(), column, true, ref_types);
}

// Lists client orders newest id first, one row per order, with type, account type, client and
// order number run together in a single display column. The text condition applies to the client,
// through client.Client_ID, and not to the order number.
void STag_ClientOrders(TFindBuilder& b) {
  b.Begin("Or_ID", "Ortype_Name", "", "");
  b.Add("SELECT");
  b.Add("  cust_or.Or_ID,");
  b.Add(" cast(concat(" + b.NameExpr("Ortype_Name", "Ortype_EName") + ",' ',client_accs.Client_acc_Type,space(1)," +
        ClientName(b) + ",space(1)," + SqlQuotedStr(b.Term(249) + " ") + ",cust_or.Order_id) as char(253)) as orname");
  b.Add(" ,cust_or.Order_Type");
  b.Add(" ,or_type.ortype_io");
  b.Add("FROM");
  b.Add("  cust_or");
  b.Add("  inner join or_type on (or_type.ortype_id=cust_or.order_type)");
  b.Add("  INNER JOIN client_accs ON (cust_or.Client_accid = client_accs.Client_accId)");
  b.Add("  INNER JOIN client ON (client_accs.Client_Id = client.Client_ID)");
  // A condition that is true for all rows, so that the later parts can start with "and".
  b.Add(" WHERE True");
  b.AddTextCondition(b.ClientFullTextLine(), "client.Client_ID");
  b.Add("and per_level<= " + b.LevelText() + " ");
  b.Functions().AddBranshOrder(&b.Sql(), true);
  b.Add("order by Or_ID desc");
  b.ExecuteSearch();
  // Positions follow the select list: 0 is the order id, 2 the order type and 3 its direction.
  // They stay in the result as data for the caller, so a column inserted before them means
  // changing these numbers.
  b.Hide({0, 2, 3});
  b.Caption(1, 1667);
}

// Lists bills with Pay_Type 'N' whose type has BType_Has_Bond set, limited to clients within the
// user's level and then by the shared bill, type and branch conditions.
void STag_BondBills(TFindBuilder& b) {
  b.Begin("Bill_ID", "billinfo", "", "");
  b.Add("SELECT");
  b.Add("  Bill.Bill_ID,");
  b.Add(" cast(concat(" + BillTypeName(b) + ",space(1)," + b.QTerm(3764) + ",client_accs.Client_acc_Type,space(1)," +
        ClientName(b) + ",space(1),':',bill.bill_tid) as char(255)) as billinfo,");
  b.Add("  bill.movement_date ,");
  b.Add("  BType_iO");
  b.Add("  ,Bill_Bonds_ID");
  b.Add("FROM");
  b.Add("  Bill");
  b.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = Bill.Bill_Type_ID)");
  b.Add("  INNER JOIN client_accs ON (Bill.Client_accid = client_accs.Client_accId)");
  b.Add("  INNER JOIN client ON (client_accs.Client_Id = client.Client_ID)");
  b.Add("where");
  b.Add("bill.Pay_Type='N'");
  b.Add("And bill_type.BType_Has_Bond=1");
  // The pattern is matched against client name, a space and the bill number. The type name and
  // account type shown in billinfo are not searched, so typing them finds nothing by themselves.
  b.Add("And (concat(" + ClientName(b) + ",space(1),bill_tid) like " + b.Pattern() + ") ");
  b.Add("and client.per_level<= " + b.LevelText() + " ");
  AddGeneralBillConditions(b, true, "bill");
  AddAllowedBillTypes(b);
  AddBranchCondition(b, "bill_brid");
  b.Add("order by Bill_id");
  b.ExecuteSearch();
  b.Hide({0, 3, 4});
  b.Caption(1, 165);
  b.Caption(2, 352);
}

// Finds serial numbers of one material by adding up signed quantities over its bill lines. A
// serial that came in once and has not left sums to 1; after it leaves, the sum is 0. The sign,
// the price columns and the specification columns depend on the parameters and options, which is
// why later captions go by column name.
void STag_SerialsInStock(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const TBC_Options& o = b.Options();
  b.Begin("", "m_sn", "", "");
  const std::string store = std::to_string(p.FMaterialSn_SpecialStor);
  // For a chosen store, a line out of it counts as -1 and other lines as +1. That second case
  // means "into the store" only because the WHERE part below keeps just the lines that touch this
  // store. With no store chosen, the direction of the bill type gives the sign.
  const std::string direction =
      p.FMaterialSn_SpecialStor != 0 ? " if(Store_From_ID=" + store + ",-1,1) " : "bill_type.BType_iO";
  // Quantities are divided by this factor and prices multiplied by it. With a factor of 12, 24
  // pieces show as 2 and a piece price of 3 shows as 36. It must not be zero: MySQL then gives
  // NULL for the sum, and neither HAVING test keeps such a row.
  const std::string factor = SqlFloatStr(p.FMaterialSn_Ut_equal);
  const bool prices = o.SetSnPriceFromBuyBills;
  // The order colour, size, source, percent is the kind number 0 to 3 handed to the select and
  // join helpers, so it must not be rearranged.
  const bool kinds[4] = {p.FMaterialSn_ExEcptColor, p.FMaterialSn_ExEcptSize, p.FMaterialSn_ExEcptSource,
                         p.FMaterialSn_ExEcptPercent};
  b.Add("SELECT");
  b.Add("bill_detail.m_sn,");
  b.Add("round(sum((bill_detail.Amount+bill_detail.Mat_Gift)*" + direction + ") / " + factor + ",4) as s");
  if (prices) {
    const std::string digits = b.Functions().GetRoundPRiceExtraDigits();
    // Takes the latest price without a subquery. GROUP_CONCAT skips NULLs and joins the values
    // newest first, and SUBSTRING_INDEX keeps what stands before the first comma. Values 12.5 and
    // 11 give "12.5,11", then 12.5, and with a factor of 12 the result is 150. Lines that enter no
    // store or have a zero selling price become NULL and do not count, for the buying price too.
    // Date ties fall to the higher bill id, then the higher line id.
    auto last_price = [&](const std::string& value, const std::string& tail) {
      b.Add(",round(cast(SUBSTRING_INDEX(GROUP_CONCAT( if(Bill_detail.Store_TO_ID!=0 and bd_sellprice!=0," + value +
            ",null)  order by Movement_Date desc,bill.bill_id desc,Bill_Detail_ID  desc) ,',',1)as DECIMAL(40," +
            digits + ")) * " + factor + "," + digits + tail);
    };
    // The tail carries the bracket that closes round() as well as the alias, since the helper
    // leaves that bracket open.
    last_price("bill_detail.costprice / ut_equal", ")  as buyprice");
    last_price("bd_sellprice / ut_equal", ") as sellprice");
  }
  const int language = b.Lang().IsArabicLang() ? 0 : 1;
  for (int kind = 0; kind < 4; ++kind) {
    if (kinds[kind]) AddMatSpecSelectFieldsToSql(true, language, b.Sql(), kind);
  }
  b.Add("FROM ");
  b.Add("bill_detail");
  b.Add("INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)");
  b.Add("  INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)");
  // Added under the same flag as the price columns, which divide by ut_equal to bring a line's
  // price down to the base unit.
  if (prices) b.Add("    INNER JOIN units ON (units.ut_id = Bill_detail.unit_id)");
  // Uses the same flags as the select loop above. A kind selected without its join would leave the
  // statement naming a table it does not have.
  for (int kind = 0; kind < 4; ++kind) {
    if (kinds[kind])
      AddMatSpecJoinsToSql(true, b.Sql(), "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", kind);
  }
  b.Add("where   m_sn<>'' ");
  b.Add("and Process_Material_ID=" + std::to_string(p.FMaterialSn_M_ID));
  b.Add("and bill_type.BType_Has_Store=1");
  b.Add("and  m_sn like " + b.Pattern());
  if (p.FMaterialSn_exceptbillid != 0) b.Add("and bill.bill_id<>" + std::to_string(p.FMaterialSn_exceptbillid) + " ");
  // Leaves out serials the caller already holds. The test is skipped for an empty list because
  // "not in ()" is a syntax error in MySQL.
  if (!p.FMaterialSn_ExEcptSnLint.empty()) {
    std::string list;
    for (const std::string& sn : p.FMaterialSn_ExEcptSnLint) list += (list.empty() ? "" : ",") + b.Q(sn);
    b.Add("and m_sn not in (" + list + ")");
  }
  if (p.FMaterialSn_SpecialStor != 0)
    b.Add(" and (Store_From_ID=" + store + " or Store_To_ID=" + store + " ) ");
  AddAllowedBillTypes(b);
  AddGeneralBillConditions(b, true, "bill");
  AddBranchCondition(b, "bill_brid");
  b.Add("group by m_sn");
  // The sum exists only after grouping, so it is tested in HAVING through its alias. A non-zero
  // FMaterialSn_getremain turns the search round and lists serials whose sum is zero or less.
  b.Add(p.FMaterialSn_getremain != 0 ? "having s<=0" : "having s>0");
  b.ExecuteSearch({"m_sn"});
  b.Caption(0, 248);
  // Column 1 is the summed quantity, which is hidden when the UniqSn option is on.
  if (o.UniqSn)
    b.Hide({1});
  else
    b.Caption(1, 128);
  // The two prices are handled separately: privilege 435 governs the buying price and 436 the
  // selling price, so a user may see one without the other.
  if (prices) {
    const TBC_user& user = b.S.user();
    b.Caption("buyprice", 402);
    if (!user.Check_privileges(435)) b.Hide("buyprice");
    b.Caption("sellprice", 395);
    if (!user.Check_privileges(436)) b.Hide("sellprice");
  }
  const std::pair<const char*, int> spec_columns[] = {{"Mcolor", 556}, {"Msize", 557}, {"MSource", 253},
                                                      {"MPercent", 558}};
  // Runs for all four kinds whether or not they were selected, so these calls also name columns
  // that may be absent from the result.
  for (const auto& [column, term] : spec_columns) {
    b.Caption(column, term);
    b.Hide(std::string(column) + "id");
  }
}

// ---- bills --------------------------------------------------------------------------------

// The point-of-sale bill and line tables when asked for, else the plain ones.
std::string BillTable(TFindBuilder& b, bool pos) { return pos ? b.StorFunctions().GetPOsBilltblName(true) : "Bill"; }
// Pass the same flag here as to BillTable, otherwise lines would be joined to bills of the other
// table set by id.
std::string LineTable(TFindBuilder& b, bool pos) {
  return pos ? b.StorFunctions().GetPOsBillDettblName(true) : "Bill_detail";
}

// Tells whether a caller's condition needs the line table, judged by its text without regard to
// case. "D.Store_From_ID=3" gives true, while a condition on Store_To_ID alone gives false. The
// unsigned char parameter matters because std::tolower is undefined for negative values other than
// EOF.
bool MentionsStoreFrom(const std::string& condition) {
  std::string lower = condition;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("store_from_id") != std::string::npos;
}

// General bill search. The optional parts change three things together: the columns selected, the
// tables joined, and whether the typed text is tested in WHERE or in HAVING. Optional columns come
// after the first eight, so the positions hidden at the end hold in each combination.
void STag_AllBills(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string B = BillTable(b, p.FBills_UsePOsBills), D = LineTable(b, p.FBills_UsePOsBills);
  const std::string T = BillTypeName(b);
  // The line table is joined only if the special condition refers to it. That join repeats a bill
  // once per line, so the same flag adds the GROUP BY that brings it back to one row. Bills
  // without lines drop out in this case.
  const bool S = MentionsStoreFrom(p.FBills_SpecialCondition.Text());
  // With client name or notes shown, the text is also matched against those select columns. WHERE
  // cannot see select aliases, so the whole text test moves to HAVING.
  const bool in_having = p.FBills_ShowClientName || p.FBills_ShowBillNote;
  const bool branches = b.Branch().IsThereBranches();
  b.Begin("Bill_ID", "billinfo", "", "");
  b.Add("SELECT");
  b.Add("  " + B + ".Bill_ID,");
  // A bill of type "Sale" numbered 120 with r_id 7 reads "Sale :120 -7"; with an empty r_id it
  // ends after the number.
  b.Add(" cast(concat(" + T + ",space(1),':'," + B + ".bill_tid,if(" + B + ".r_id='','',concat(space(1),'-'," + B +
        ".r_id))) as char(255)) as billinfo,");
  b.Add("  " + B + ".movement_date ,");
  b.Add("  BType_iO");
  b.Add("  ,Bill_Bonds_ID");
  b.AddName("BType_Name", "BType_EName", "BType_Name");
  b.Add("  ," + B + ".bill_tid");
  b.Add("," + B + ".r_id");
  // The client comes through an outer join and may be missing. Without ifnull the name would be
  // NULL, concat in the HAVING test would be NULL too, and the bill could never match.
  if (p.FBills_ShowClientName) b.AddName("ifnull(Client_Name,'')", "ifnull(Client_EName,'')", "Client_Name");
  if (p.FBills_ShowBillNote) b.Add("  ," + B + ".Notes");
  if (branches) b.Add(", " + b.NameExpr("br_name", "br_latinname") + " AS br_name");
  b.Add("FROM");
  b.Add("  " + B);
  b.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = " + B + ".Bill_Type_ID)");
  if (S) b.Add(" INNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  if (p.FBills_ShowClientName) b.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  if (branches) b.Add("   LEFT OUTER JOIN comp_branchs ON (comp_branchs.br_id = " + B + ".bill_brid) ");
  b.Add("where");
  if (!in_having) {
    // The opening and closing calls enclose the text test and must stay paired around it. The
    // HAVING branch further down does the same with the selected bill_id.
    b.OpenSelectedIdsCondition();
    b.Add(" (concat(" + T + ",space(1),bill_tid,space(1)," + B + ".r_id" + ") like " + b.Pattern() + ") ");
    b.CloseSelectedIdsCondition(B + ".bill_id");
    b.Add("and");
  }
  // Called without a leading "and": the line before is either "where" or the "and" that ends the
  // text test.
  AddGeneralBillConditions(b, false, B);
  AddAllowedBillTypes(b, "BType_ID", p.FBills_GetRefBillType);
  if (!p.FBills_ExceptBranshCondition) AddBranchCondition(b, "bill_brid");
  // A bill with destination branch 0 is kept along with those sent to the requested branch.
  if (p.fBills_ToBranchId != 0)
    b.Add(" and ((" + B + ".bill_tobrid= " + std::to_string(p.fBills_ToBranchId) + ") or (" + B + ".bill_tobrid=0)) ");
  if (!p.FBills_SpeicalBtype.empty()) b.Add("and bill_type.BType_ID in (" + IdText(p.FBills_SpeicalBtype) + ")");
  if (p.FBills_HideClosedBills) b.Add("and " + B + ".bill_status=0");
  // The condition goes in without brackets, so one that contains OR has to bring its own, or it
  // would bypass the conditions before it.
  if (!p.FBills_SpecialCondition.empty()) b.Add(" and " + p.FBills_SpecialCondition.Text());
  if (S) b.Add("group by " + B + ".bill_id");
  if (in_having) {
    b.Add("having");
    b.OpenSelectedIdsCondition();
    b.Add(std::string(" (concat(BType_Name,space(1),bill_tid,space(1),r_id") +
          (p.FBills_ShowClientName ? ",space(1),Client_Name" : "") + (p.FBills_ShowBillNote ? ",space(1),Notes" : "") +
          ") like " + b.Pattern() + ") ");
    b.CloseSelectedIdsCondition("bill_id");
  }
  b.Add("order by");
  // The order for selected ids is written first so that it takes precedence over the date or id
  // order that follows.
  b.AddSelectedIdsOrder(B + ".Bill_id");
  b.Add(p.FBills_SortDesc ? "movement_date desc," + B + ".Bill_id desc" : B + ".Bill_id ");
  b.ExecuteSearch();
  b.Functions().SetHijriField(b.Query());
  b.Hide({0, 3, 4, 5, 6, 7});
  b.Caption(1, 165);
  b.Caption(2, 352);
  b.Caption("Client_Name", 134);
  b.Caption("Notes", 105);
  b.Caption("br_name", 61);
}

// Finds bills by the material on their lines and shows up to three distinct material names for
// each. The typed text acts as a movement date; text that gives no date adds no condition.
void STag_BillsByMat(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string B = BillTable(b, p.FBillsByMat_UsePOsBills), D = LineTable(b, p.FBillsByMat_UsePOsBills);
  b.Begin("Bill_ID", "billinfo", "", "");
  b.Add("SELECT");
  b.Add("  " + B + ".Bill_ID");
  b.Add(" ,cast(concat(" + BillTypeName(b) + ",space(1),':'," + B + ".bill_tid,if(" + B + ".r_id='','',concat(space(1),'-'," +
        B + ".r_id))) as char(255)) as billinfo");
  b.Add("  ," + B + ".movement_date ");
  b.Add(",substring_index( Group_concat(distinct(" + b.NameExpr("Material_aname", "Material_ename") +
        ") ), ',', 3) AS Material_aname");
  b.Add("FROM");
  b.Add("  " + B);
  b.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = " + B + ".Bill_Type_ID)");
  b.Add("  INNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  // The line table is joined a second time as bd1. The first join is for filtering by material and
  // bd1 supplies the names, so a bill found through one material still shows its other ones.
  b.Add("  INNER JOIN " + D + " bd1 ON (bd1.Bill_ID = " + B + ".Bill_ID)");
  b.Add("  INNER JOIN material ON (material.Material_id = bd1.Process_Material_ID)");
  // Besides leaving out bill 0, this gives WHERE a first condition, since the date test below may
  // be absent and the rest start with "and".
  b.Add("where " + B + ".bill_id!=0");
  if (b.HasText()) {
    // The text is a date or nothing here: it never reaches the statement as text.
    const DateOptions dates = DateOptionsOf(b.Options());
    const std::string date = trystrtoMarluxDate(dates, b.Text());
    if (!date.empty()) b.Add(" and Movement_Date = " + SqlDateStr(Str2Date(dates, date, TDateTime())));
  }
  AddGeneralBillConditions(b, true, B);
  AddAllowedBillTypes(b, "BType_ID");
  if (!p.FBillsByMat_ExceptBranshCondition) AddBranchCondition(b, "bill_brid");
  if (p.FBillsByMat_HideClosedBills) b.Add("and " + B + ".bill_status=0");
  if (p.FBillsByMat_PosId != 0) b.Add("and " + B + ".Pos_id=" + std::to_string(p.FBillsByMat_PosId));
  if (p.FBillsByMat_MatId != 0) b.Add("and " + D + ".Process_Material_ID=" + std::to_string(p.FBillsByMat_MatId));
  if (!p.FBillsByMat_SpecialCondition.empty()) b.Add(" and " + p.FBillsByMat_SpecialCondition.Text());
  // Folds the product of the two line joins. A bill with three lines yields nine joined rows when
  // no material is set, and one row after grouping; this is also why the names above need
  // distinct.
  b.Add("group by " + D + ".bill_id");
  b.Add(p.FBillsByMat_SortDesc ? "order by movement_date desc,Bill_id desc" : "order by Bill_id ");
  b.ExecuteSearch();
  b.Functions().SetHijriField(b.Query());
  b.HideIdShowName(165);
  b.Caption(2, 352);
  b.Caption(3, 1693);
}

// Lists bills whose type has direction 1. The pattern is matched against the bill number alone,
// not the type name shown beside it.
void STag_InBills(TFindBuilder& b) {
  b.Begin("Bill_ID", "billinfo", "movement_date", "");
  b.Add("SELECT");
  b.Add("  Bill.Bill_ID,");
  b.Add(" cast(concat(" + BillTypeName(b) + ",space(1)," + SqlQuotedStr(b.Term(249) + " ") +
        ",bill.bill_tid) as char(255)) as billinfo,");
  b.Add("  bill.movement_date ,");
  b.Add("  BType_iO");
  b.Add("FROM");
  b.Add("  Bill");
  b.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = Bill.Bill_Type_ID)");
  b.Add("where");
  b.Add("BType_iO=1");
  b.Add("And (bill_tid like " + b.Pattern() + ") ");
  AddGeneralBillConditions(b, true, "bill");
  AddAllowedBillTypes(b);
  AddBranchCondition(b, "bill_brid");
  b.Add("order by Bill_tid ");
  b.ExecuteSearch();
  b.Hide({0, 3});
  b.Caption(1, 165);
  b.Caption(2, 352);
}

// Looks up a point-of-sale bill by its exact number among types of direction -1, the ones that
// take goods out. The typed text filters by point-of-sale name, which tells apart bills that share
// a number.
void STag_PosReturnBills(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string B = b.StorFunctions().GetPOsBilltblName(true);
  b.Begin("Bill_ID", "bill_tid", "", "");
  b.Add("SELECT");
  b.Add("  " + B + ".Bill_ID,");
  b.Add("  " + B + ".bill_tid,");
  // The last argument is false because the line before already ends with the comma.
  b.AddName("POS_Name", "POS_EName", "POS_Name", false);
  b.Add("FROM");
  b.Add("  bill_type");
  b.Add("  INNER JOIN " + B + " ON (bill_type.BType_ID = " + B + ".Bill_Type_ID)");
  b.Add("  INNER JOIN pos ON (pos.id = " + B + ".Pos_id)");
  b.Add("where");
  b.Add("bill_tid= " + std::to_string(p.FReturnPosBill_BillTid));
  b.Add("and BType_iO=-1");
  AddAllowedBillTypes(b);
  AddGeneralBillConditions(b, true, B);
  AddBranchCondition(b, "bill_brid");
  b.AddLike("POS_Name", "POS_EName", true);
  if (b.Options().ReturnFromSamePos) b.Add("and " + B + ".Pos_id=" + std::to_string(p.FReturnPosBill_POsId));
  // The comparison gives 0 for the caller's own point of sale and 1 for others, so its bills come
  // first. With point of sale 3, a bill from 3 sorts before one from 2.
  if (p.FReturnPosBill_POsId != 0) b.Add("order by " + B + ".Pos_id!=" + std::to_string(p.FReturnPosBill_POsId));
  b.ExecuteSearch();
  b.HideIdShowName(176, 40);
  b.Caption(2, 2154, 107);
}

// ---- values kept on bill lines ------------------------------------------------------------

// A line's quantity and gift, out of a store negative and into it positive, as " As mtot".
void AddReferenceQuantity(TFindBuilder& b) {
  // Needs Storage and Bill_detail joined on either store column. A transfer of 5 then yields two
  // rows, -5 for the source and +5 for the target, which cancel unless a store condition keeps
  // just one. The outer ifnull makes the total 0 when there are no lines and wraps the whole sum,
  // so "oramt -" can stand directly in front of it.
  for (const char* line : {"ifnull(sum(      round((Case Storage.Storage_ID",
                           "               WHEN (Bill_detail.Store_From_ID) then Bill_detail.Amount*(-1)",
                           "               WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Amount",
                           "           end),2) +", "      (Case Storage.Storage_ID",
                           "               WHEN (Bill_detail.Store_From_ID) then Bill_detail.Mat_Gift *(-1)",
                           "               WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Mat_Gift",
                           "           end)),0) ", " As mtot"})
    b.Add(line);
}

// Builds one condition for each excluded bill id that is not 0. The prefix must bring the opening
// bracket: "And (bill.bill_id != " with id 12 becomes "And (bill.bill_id != 12) ".
std::vector<std::string> ExceptedBills(TFindBuilder& b, const char* prefix) {
  std::vector<std::string> conditions;
  for (int bill : {b.P.FRefMAt_ExceptBillId1, b.P.FRefMAt_ExceptBillId2}) {
    if (bill != 0) conditions.push_back(prefix + std::to_string(bill) + ") ");
  }
  return conditions;
}

// Requires storage in the FROM list and a condition already written before the call.
void AddStoreAndBranch(TFindBuilder& b) {
  b.Functions().AddGeneralStorCondtions(&b.Sql(), "storage", "Storage_ID", true, 0);
  AddBranchCondition(b, "bill_brid");
}

// Lists references of a material with a quantity still open, in one of two ways. With
// FRefMAt_OrderSource the figure is what was ordered less what lines brought in: 10 ordered and 4
// received leave 6. Otherwise it is the balance of the bill lines themselves: 10 in and 4 out
// leave 6. References at zero or below are dropped in both.
void STag_OrderRefMat(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("", "", "", "");
  if (p.FRefMAt_OrderSource) {
    // A lookup may run inside a document's transaction: only CREATE and DROP of a TEMPORARY
    // table leave it open, so the work table's key (one row per reference and order) goes in
    // its CREATE, and the drop names a temporary table alone.
    b.Add("drop temporary table IF EXISTS Ref_temp;");
    // Order amounts are summed here before any bill line is joined, because each joined line would
    // otherwise repeat the ordered amount. The drop above has to come first: with IF NOT EXISTS, a
    // table left from an earlier search on the same connection would keep its old rows.
    b.Add("CREATE Temporary TABLE  IF NOT EXISTS Ref_temp (PRIMARY KEY (RefId,Or_ID)) ENGINE = MEMORY AS (");
    b.Add("SELECT");
    b.Add("DISTINCT(RefId) as refid,sum(Amount) as oramt,Process_Material_ID ");
    b.AddName("Client_Name", "Client_EName", "Client_Name");
    b.Add(",Order_EndDate,cust_or.Or_ID");
    b.Add("FROM ");
    b.Add("  cust_or");
    b.Add("  INNER JOIN or_detail ON (cust_or.Or_ID = or_detail.Or_ID)");
    b.Add("  INNER JOIN client ON (client.client_id = cust_or.client_id)");
    b.Add("where    ");
    // The material is tested even when its id is 0, unlike the search without orders below, where
    // 0 means no material filter.
    b.Add("Process_Material_ID =" + std::to_string(p.FRefMAt_MatId) + " ");
    b.Add("and concat(RefId,Client_Name,Client_EName) like " + b.Pattern());
    b.Add("and RefId<>'' ");
    b.Add("and IS_Get='N' ");
    b.Add("group by RefId,Or_ID); ");
    b.Add("SELECT Ref_temp.RefId");
    b.Add(",oramt -");
    AddReferenceQuantity(b);
    b.Add(",Ref_temp.Client_Name,Ref_temp.Order_EndDate");
    b.Add("FROM");
    b.Add("Ref_temp");
    // Excluded bills are ruled out in the ON part, not in WHERE. An order whose sole line is on an
    // excluded bill thus stays in the list with nothing received; in WHERE the row would be lost.
    b.Add("    left outer JOIN Bill_detail ON ((Ref_temp.RefId = Bill_detail.RefId) and "
          "(Ref_temp.Process_Material_ID=Bill_detail.Process_Material_ID)" +
          [&b] {
            std::string joined;
            for (const std::string& c : ExceptedBills(b, "And (Bill_detail.bill_id != ")) joined += c;
            return joined;
          }() + ")");
    b.Add("   left outer JOIN  Storage on ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
    b.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID))");
    b.Add("    left outer JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
    b.Add("WHERE");
    b.Add(" Ref_temp.RefId<>'' ");
    b.Add("and concat(Ref_temp.RefId,Client_Name) like " + b.Pattern());
    // Store and branch rules limit the lines that count; a reference nothing was delivered
    // against has no line and stays.
    b.Add("and ((Bill_detail.Bill_Detail_ID is null)");
    // The "true" gives the store and branch conditions, which begin with "and", something to
    // follow inside the bracket.
    b.Add("or (true");
    AddStoreAndBranch(b);
    b.Add("))");
    // Matches the key of the work table, so each group has exactly one ordered amount to subtract
    // from.
    b.Add("group by Ref_temp.RefId,Or_ID");
    b.Add("having mtot>0");
    b.Add("order by Order_EndDate");
    b.ExecuteSearch();
    b.Caption("RefId", 354);
    b.Caption("mtot", 3194);
    b.Caption("Client_Name", 134);
    b.Caption("Order_EndDate", 218);
    return;
  }
  b.Add("SELECT Bill_detail.RefId,");
  AddReferenceQuantity(b);
  b.Add("FROM");
  b.Add("    Storage,");
  b.Add("    Bill_detail");
  b.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  b.Add("WHERE");
  b.Add("     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
  b.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID))");
  // Bill is inner joined here, so the exclusions can be plain WHERE conditions.
  for (const std::string& c : ExceptedBills(b, "And (bill.bill_id != ")) b.Add(c);
  if (p.FRefMAt_MatId != 0) b.Add("And (process_material_id = " + std::to_string(p.FRefMAt_MatId) + ") ");
  // Keeps one side of a transfer, so the balance becomes that of the chosen store.
  if (p.FRefMAt_StorId != 0) b.Add("and Storage.Storage_ID=" + std::to_string(p.FRefMAt_StorId));
  b.Add("and Bill_detail.RefId<>'' ");
  b.Add("and Bill_detail.RefId like " + b.Pattern());
  AddStoreAndBranch(b);
  b.Add("group by Bill_detail.RefId");
  b.Add("having mtot>0");
  b.ExecuteSearch();
  b.Caption("RefId", 354);
  b.Caption("mtot", 3772);
}

// Lists serial numbers found on bill lines whatever their bill type, branch or stock balance, in
// contrast to STag_SerialsInStock.
void STag_MatSerials(TFindBuilder& b) {
  b.Begin("", "m_sn", "", "");
  b.Add("SELECT");
  b.Add("distinct(bill_detail.m_sn) as m_sn");
  b.Add("FROM ");
  b.Add("bill_detail");
  b.Add("where   m_sn<>'' ");
  b.Add("and  m_sn like " + b.Pattern());
  b.Add("group by m_sn");
  b.ExecuteSearch({"m_sn"});
  b.Caption(0, 248);
}

// Section `index` (0 to 5) of the "~"-separated extra column of a line; an index outside that
// range reads as the empty text, which the search never offers.
std::string SectionExpr(int index) {
  if (index == 0) return "ifnull(SUBSTRING_INDEX(mat_col ,'~', 1),'')";
  if (index < 0 || index > 5) return "''";
  // The inner call keeps the text up to the wanted section and the outer one takes its last part.
  // For "a~b~c" and index 1, the inner gives "a~b" and the outer "b".
  return "ifnull(SUBSTRING_INDEX(SUBSTRING_INDEX(mat_col  ,'~', " + std::to_string(index + 1) + ") ,'~',-1),'')";
}

// Offers the distinct values of one section of the extra column. The expression is repeated in
// WHERE because the alias Mat_Col is also the name of the raw column, and there the name would
// mean the full unsplit text.
void STag_MatSections(TFindBuilder& b) {
  b.Begin("", "Mat_Col", "", "");
  const std::string E = SectionExpr(b.P.FMatSec_SecINdex);
  b.Add("SELECT  ");
  b.Add("distinct(" + E + ") as Mat_Col");
  b.Add("FROM");
  b.Add("  bill_detail");
  b.Add("  where");
  b.Add("(" + E + ") <>''");
  b.Add(" and " + E + " LIKE " + b.Pattern());
  b.ExecuteSearch();
  // The heading is text supplied by the caller, not a numbered term as in the other searches.
  b.CaptionText(0, b.P.FMatSec_SecName);
}

}  // namespace detail_tags_documents

// Appends the searches to the table, keeping entries already in it. The numbers are how a search
// is chosen, so changing one redirects whoever asks for that tag.
void AddDocumentTags(TTagTable& table) {
  using namespace detail_tags_documents;
  table.insert(table.end(), {{25, STag_ClientOrders},
                             {26, STag_BondBills},
                             {72, STag_SerialsInStock},
                             {105, STag_AllBills},
                             {132, STag_BillsByMat},
                             {97, STag_InBills},
                             {95, STag_PosReturnBills},
                             {93, STag_OrderRefMat},
                             {128, STag_MatSerials},
                             {111, STag_MatSections}});
}

}  // namespace quenda::lookup
