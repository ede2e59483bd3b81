// Searches of the chart of accounts, cost centres, pockets, periods and collations.
#include "common/numbers.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"

namespace quenda::lookup {
namespace detail_tags_accounts {

// Balances shown with tiny positive remainders as 0.
constexpr const char* kRoundedBalance = "round(if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance),4)";
// The same clean-up without rounding: 0.00000005 becomes 0, but 0.00004 stays, where
// kRoundedBalance would show 0. Negative balances pass through as they are.
constexpr const char* kBalance = "if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance)";

// The code joined to either name, matched against the pattern.
void AddCodeNameLike(TFindBuilder& b, const std::string& lead, const std::string& joiner) {
  // The joiner is an SQL expression, not plain text. For code 1201 and name Cash, Space(1)
  // compares "1201 Cash" and '-' compares "1201-Cash", so the searches differ in which typed text
  // can run across code and name.
  b.AddLikeEither("CONCAT(Acc_Code , " + joiner + " , Acc_Name)", "CONCAT(Acc_Code , " + joiner + " , Acc_ename)", lead);
}

// The account-name item of the company options; a company without it gets no such column.
void AddShowingAccName(TFindBuilder& b) {
  // The comma is added together with the column, so the select list stays valid without it.
  // Columns selected after it move by one: in STag_Accounts cur_id is column 7 with this item and
  // 6 without it.
  if (auto name = ShowingAccNameExpression(b.Options(), AccountNameTables::Account)) b.Add(", " + *name + " as acnc");
}

void AddGeneral(TFindBuilder& b, bool filter_frozen = false) {
  // Appends to the same SQL text the builder is filling, so it belongs after a first WHERE
  // condition. STag_AccountsByMode alone passes filter_frozen as true; some other searches write
  // their own acc_isfreez condition instead.
  b.Functions().AddGeneralAccCondtions(&b.Sql(), filter_frozen, true, "acc_brid", "acc_account");
}

// Captions 66, 67 and 82 of the code, name and balance columns.
void AccountCaptions(TFindBuilder& b, int code_width, int balance_width) {
  // The indexes are fixed, so a search may use this only if its first three columns are the code,
  // the name and the balance, in that order.
  b.Caption(0, 66, code_width);
  b.Caption(1, 67);
  b.Caption(2, 82, balance_width);
}

// A true "also" hides the column even from a user who has the balance right;
// STag_ZeroBalanceAccounts uses it for UseSameAccForClients.
void HideBalanceWithoutRight(TFindBuilder& b, int column, bool also = false) {
  if (!b.Options().Permission_ShowAccBalance || also) b.Hide({column});
}


// The head of the plainer account searches: the code, the name, the balance item, the id and
// the type.
void AddAccountHead(TFindBuilder& b, const std::string& balance_line, const char* id_line = ", Acc_ID ") {
  // Both line arguments must bring their own leading comma. The result has code, name, balance, id
  // and type as columns 0 to 4, which FinishAccounts relies on. The text ends in WHERE, so the
  // caller's next piece must be a condition without a leading AND.
  b.Add("SELECT Acc_Code ");
  b.AddName("Acc_Name", "Acc_ename", "Acc_Name");
  b.Add(balance_line);
  b.Add(id_line);
  b.Add(", Acc_Type");
  b.Add("FROM acc_account WHERE ");
}

// Runs matching the code and the name; captions the code, name and balance and hides the id
// and the type.
void FinishAccounts(TFindBuilder& b, int balance_width) {
  // Hiding columns 3 and 4 is right only for the five-column layout of AddAccountHead or
  // AddLeafAccountHead.
  b.ExecuteSearch({"Acc_Code", "Acc_Name"});
  AccountCaptions(b, 87, balance_width);
  b.Hide({3, 4});
}

// The sub-accounts of the final account with that code.
std::string FinalSons(TFindBuilder& b, int account) { return b.AccFunctions().Get_FinallAccSonsList(account); }

// Offers accounts without sub-accounts (Acc_Sons = 0), leaving out types 1, 10 and 11. Only the
// text condition is written between the Open and Close calls for the selected ids; the limits come
// after the close.
void STag_Accounts(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  b.Add("SELECT Acc_Code  ");
  b.AddName("Acc_Name", "Acc_ename", "Acc_Name");
  b.Add(std::string(", ") + kRoundedBalance + " as acc_balance  ");
  b.Add(", Acc_ID  ");
  b.Add(", Acc_Type");
  b.Add(", Acc_R_ID");
  AddShowingAccName(b);
  b.Add(", acc_account.cur_id");
  b.Add("FROM acc_account WHERE");
  b.OpenSelectedIdsCondition();
  AddCodeNameLike(b, " ", "Space(1)");
  b.CloseSelectedIdsCondition("acc_id");
  AddGeneral(b);
  b.Add("AND Acc_Sons = 0");
  b.Add("AND Acc_Type <> 1");
  b.Add("AND Acc_Type <> 10");
  b.Add("AND Acc_Type <> 11");
  // Zero or a negative id means no limit; an id of 7 adds "AND Acc_FinalAcc = 7".
  if (b.P.FSpecialFinalAccId > 0) b.Add("AND Acc_FinalAcc = " + std::to_string(b.P.FSpecialFinalAccId));
  // An empty list must be skipped, because "in ()" is not valid in MySQL.
  if (!b.P.FAaccList.empty()) b.Add("AND Acc_id in (" + IdText(b.P.FAaccList) + ")");
  // The selected-ids order comes first, then exact matches when there is a text, or the code when
  // there is none. Without the last key an empty search could leave "order by" with nothing after
  // it.
  b.Add("order by");
  b.AddSelectedIdsOrder("Acc_id");
  if (b.HasText())
    b.AddExactOrder({"Acc_Code", "Acc_ename", "Acc_Name"});
  else
    b.Add("Acc_Code");
  b.ExecuteSearch({"Acc_Name", "Acc_Code"});
  AccountCaptions(b, 87, 65);
  HideBalanceWithoutRight(b, 2);
  // Columns 3 to 7 are the id, the type, Acc_R_ID, the optional account-name item and cur_id. A
  // new column placed before them would shift these indexes and the captions above.
  b.Hide({3, 4, 5, 6, 7});
}

// The head of the searches that name the account "accname": the code, the name, the balance,
// the id, the type, the code again and the company's account-name item.
void AddAccNameHead(TFindBuilder& b, const char* balance_alias) {
  // The balance alias is glued straight onto the expression, so it must start with a space. The
  // name gets the alias accname, and the searches that use this head pass that same word to Begin
  // and ExecuteSearch. The optional item comes last, so columns 0 to 5 keep their places.
  b.Add("SELECT Acc_Code ");
  b.Add(", " + b.NameExpr("Acc_Name", "Acc_ename") + " AS accname");
  b.Add(std::string(", ") + kRoundedBalance + balance_alias);
  b.Add(", Acc_ID  ");
  b.Add(", Acc_Type");
  b.Add(", Acc_Code");
  AddShowingAccName(b);
  b.Add("FROM  acc_account where");
}

void STag_Accounts0(TFindBuilder& b) {
  b.Begin("Acc_ID", "accname", "Acc_Code", "accbalance");
  AddAccNameHead(b, " as accbalance");
  b.OpenSelectedIdsCondition();
  AddCodeNameLike(b, " ", "'-'");
  b.CloseSelectedIdsCondition("acc_id");
  b.Add("AND Acc_Type = 0 ");
  AddGeneral(b);
  // Keeps an account that has sub-accounts whatever its totals, and one without them only while
  // both totals are 0; a childless account with acc_madeanBal 50 is dropped. The outer brackets
  // matter, since AND binds tighter than OR and the earlier conditions would otherwise cover only
  // the first half.
  b.Add("AND ((Acc_Sons!=0) or (Acc_Sons=0 and acc_madeanBal=0 and acc_daenBal=0))");
  b.Add("order by");
  b.AddSelectedIdsOrder("Acc_id");
  if (b.HasText())
    b.AddExactOrder({"Acc_Code", "Acc_ename", "Acc_Name"});
  else
    b.Add("Acc_Code");
  b.ExecuteSearch({"Acc_Code", "accname"});
  AccountCaptions(b, 87, 65);
  b.Caption(3, 3758);
  b.Hide({3, 4, 5, 6});
  HideBalanceWithoutRight(b, 2);
}

// Lists type 1, which STag_Accounts leaves out. The shared head and finish fix the column layout,
// so the lines between them should only add conditions.
void STag_Accounts1(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "accbalance");
  AddAccountHead(b, std::string(", ") + kBalance + " as acc_balance", ", Acc_ID  ");
  AddCodeNameLike(b, " ", "Space(1)");
  b.Add("AND Acc_Type = 1");
  AddGeneral(b);
  FinishAccounts(b, 0);
}

// The leaf accounts of tags 4, 6 and 7 share their head and text condition.
void AddLeafAccountHead(TFindBuilder& b, const char* balance) {
  // Yields the same five columns as AddAccountHead, so FinishAccounts fits it too, but here the
  // balance is passed without a comma. Acc_Sons is not tested here: a search that wants only
  // childless accounts adds that itself. WHERE is already in use, so further conditions start with
  // "and".
  b.Add("SELECT  Acc_Code  ");
  b.AddName("Acc_Name", "Acc_ename", "Acc_Name");
  b.Add(std::string(", ") + balance);
  b.Add("     , Acc_ID ");
  b.Add("      , Acc_Type");
  b.Add("FROM acc_account WHERE");
  AddCodeNameLike(b, "", "Space(1)");
  b.Add(" AND Acc_Type <> 1");
  b.Add(" AND Acc_Type <> 10");
  b.Add(" AND Acc_Type <> 11");
}

void STag_ZeroBalanceAccounts(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "accbalance");
  AddLeafAccountHead(b, kRoundedBalance);
  b.Add(" and acc_sons =0");
  b.Add(" and acc_isfreez = \"N\"");
  // Both totals must be 0, not just equal: an account with 100 on each side is left out.
  b.Add(" and acc_madeanBal=0");
  b.Add(" and acc_daenBal=0");
  AddGeneral(b);
  FinishAccounts(b, 65);
  HideBalanceWithoutRight(b, 2, b.Options().UseSameAccForClients);
}

// Active leaf accounts that no client uses, under further conditions.
void NonClientLeaves(TFindBuilder& b, std::initializer_list<const char*> conditions, int balance_width) {
  // Shared body of the two searches below. It writes the head, the active-account test, the
  // caller's conditions and the general conditions in that order, then runs the search.
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  AddLeafAccountHead(b, kBalance);
  b.Add(" and acc_isfreez = \"N\"");
  // The conditions go into the SQL as they stand, so each must be program text that starts with
  // its own "and".
  for (const char* condition : conditions) b.Add(condition);
  AddGeneral(b);
  FinishAccounts(b, balance_width);
  HideBalanceWithoutRight(b, 2);
}

void STag_NonClientAccounts(TFindBuilder& b) {
  // In SQL, NOT IN is true for no row once its subquery returns a NULL, so this relies on
  // Client_Acc_ID being filled in every client row.
  NonClientLeaves(b, {" and acc_sons =0", " and acc_Id not in(SELECT Client_Acc_ID FROM client)"}, 65);
}

void STag_UnmovedNonClientAccounts(TFindBuilder& b) {
  // An account must be missing from both lists: used by no client and named by no row of
  // acc_moneymoves. Unlike the search above, this one does not test acc_sons.
  NonClientLeaves(b,
                  {" and acc_Id not in(SELECT Client_acc_id FROM Client)",
                   " and acc_Id not in(SELECT  MM_Acc_Id FROM  acc_moneymoves)"},
                  0);
}

void STag_DiscountAccount(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  AddAccountHead(b, std::string(", ") + kBalance);
  AddCodeNameLike(b, "", "Space(1)");
  b.Add("AND Acc_IsFreez = " + b.Q("N"));
  b.Add("AND Acc_Sons = 0");
  // Pins the search to the one account named by the option, while the text and the other
  // conditions must still hold. The fallback value of 0 turns the condition into "acc_id = 0".
  b.Add("and acc_id = " + std::to_string(StrToIntSafe(b.Options().GetOption("DEF_disacc", "0"), 0)));
  b.Add("AND Acc_Type <> 1");
  b.Add(" AND Acc_Type <> 10");
  b.Add(" AND Acc_Type <> 11");
  AddGeneral(b);
  FinishAccounts(b, 65);
  HideBalanceWithoutRight(b, 2);
}

void STag_AccountsOfFinalAcc(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  // Without the balance right the query selects a constant '-', so the real figure is not even
  // read. The column still takes place 2, which keeps the id and type at 3 and 4 for the captions
  // and hiding below.
  AddAccountHead(b, b.Options().Permission_ShowAccBalance ? std::string(", ") + kRoundedBalance + " as acc_balance"
                                                          : std::string(", '-'  AS acc_balance"));
  AddCodeNameLike(b, " ", "Space(1)");
  b.Add("AND Acc_Type <> 1 ");
  b.Add("AND Acc_Type <> 10");
  AddGeneral(b);
  // The code is first turned into an account id, then into the list of its sub-accounts, and the
  // rows are limited to those final accounts. An empty code sets no limit.
  if (!b.P.FAccWg_FinalAccCode.empty()) {
    const std::string sons = FinalSons(b, b.AccountIdByCode(b.P.FAccWg_FinalAccCode));
    b.Add("And (" + InList("Acc_FinalAcc", sons) + " )");
  }
  b.AddExactOrderOr({"Acc_Code", "Acc_ename", "Acc_Name"}, "order by Acc_Code");
  b.ExecuteSearch({"Acc_Code", "Acc_Name"});
  AccountCaptions(b, 0, 0);
  b.Caption(3, 3758);
  b.Hide({3, 4});
  HideBalanceWithoutRight(b, 2);
}

// Tag 24's text condition: by name, by code or both, equal or partial.
void AddAccountSearchMode(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string q = b.QText(), pattern = b.Pattern();
  // One comparison tail serves both joined forms below: for the text Cash it is "= 'Cash'" in
  // equal mode and LIKE with the search pattern otherwise.
  const std::string cmp = p.FAccWd_EqualSearch ? "= " + q : "LIKE " + pattern;
  // With neither flag set, only code and name joined by '-' are matched, and always by pattern;
  // FAccWd_EqualSearch has no effect here.
  if (!p.FAccWd_SearchByName && !p.FAccWd_SearchByCode) {
    AddCodeNameLike(b, "", "'-'");
    return;
  }
  // This bracket holds all the alternatives joined by "or", so that the AND conditions added later
  // apply to every one of them.
  b.Add("(");
  if (p.FAccWd_SearchByName) {
    if (p.FAccWd_EqualSearch) {
      b.Add("Acc_Name = " + q);
      b.Add("or (Acc_ename =" + q + ")");
    } else {
      // In partial mode Acc_ename is not compared by itself; it is matched only as part of the
      // joined form below.
      b.Add("Acc_Name LIKE " + pattern);
    }
  }
  // The "or" is needed only after a name condition. Searching by code alone for 1201 in equal mode
  // gives "( Acc_Code = '1201' or (...))", with no stray "or" after the bracket.
  if (p.FAccWd_SearchByCode)
    b.Add(std::string(p.FAccWd_SearchByName ? "or" : "") + (p.FAccWd_EqualSearch ? " Acc_Code = " + q : " Acc_Code LIKE " + pattern));
  // The joined forms are tried whichever flag is set, so a text like 1201-Cash, as code and name
  // are shown together, is found in equal mode too.
  b.Add("or (");
  b.Add("CONCAT(Acc_Code , '-' , Acc_Name) " + cmp);
  b.Add("or");
  b.Add("CONCAT(Acc_Code , '-' , Acc_ename) " + cmp);
  b.Add(")");
  b.Add(")");
}

// Offers childless accounts other than types 1 and 11; type 10 stays in, unlike in STag_Accounts.
// The text condition comes from AddAccountSearchMode, and the general conditions are asked to
// filter frozen accounts.
void STag_AccountsByMode(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  b.Add("SELECT Acc_Code ");
  b.AddName("Acc_Name", "Acc_ename", "Acc_Name");
  b.Add(std::string(", ") + kRoundedBalance);
  b.Add(", Acc_ID ");
  b.Add(", Acc_Type");
  b.Add(", Acc_direct");
  AddShowingAccName(b);
  b.Add(",acc_account.Cur_id");
  b.Add("  from acc_account");
  b.Add("WHERE");
  b.OpenSelectedIdsCondition();
  AddAccountSearchMode(b);
  b.CloseSelectedIdsCondition("acc_id");
  b.Add("AND Acc_Sons = 0");
  b.Add("AND Acc_Type <> 1");
  b.Add("AND Acc_Type <> 11");
  if (b.P.FAccWd_SpecialAccId != 0) b.Add("AND acc_id = " + std::to_string(b.P.FAccWd_SpecialAccId));
  AddGeneral(b, true);
  b.Add("order by");
  b.AddSelectedIdsOrder("Acc_id");
  // The lines form one bracketed test that MySQL evaluates to 1 for an exact match on code, either
  // name or a joined form, and to 0 otherwise. With "desc" the exact matches come first. The
  // brackets open in the first line and close in the last, so the lines must stay together.
  if (b.HasText()) {
    const std::string q = b.QText();
    for (const std::string& line : {"((Acc_Code =" + q + ")", std::string("or"), "(Acc_ename =  " + q + ")",
                                    std::string("or ("), "CONCAT(Acc_Code , '-' , Acc_Name) = " + q, std::string("or"),
                                    "CONCAT(Acc_Code , '-' , Acc_ename) = " + q, std::string(")"), std::string("or"),
                                    "(Acc_Name =  " + q + ")) desc"})
      b.Add(line);
  } else {
    b.Add("Acc_Code");
  }
  b.ExecuteSearch({"Acc_Code", "Acc_Name"});
  AccountCaptions(b, 87, 65);
  b.Hide({3, 4, 5, 6, 7});
  HideBalanceWithoutRight(b, 2);
}

// Lists type 1 accounts that lie below the company's final accounts 02 or 03 and, when a branch is
// set, also below that branch's own pair.
void STag_Accounts1UnderFinals(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  AddAccountHead(b, std::string(", ") + kBalance);
  AddCodeNameLike(b, "", "Space(1)");
  b.Add("AND Acc_Type = 1");
  AddGeneral(b);
  // Each call adds one AND group that accepts either list. Two calls therefore narrow the result:
  // an account must be in one list of the first pair and in one list of the second.
  auto under_both = [&b](int first, int second) {
    b.Add("And ((" + InList("acc_id", FinalSons(b, first)) + " )");
    b.Add("or (" + InList("acc_id", FinalSons(b, second)) + " ))");
  };
  under_both(b.AccountIdByCode("02"), b.AccountIdByCode("03"));
  const TBC_branch& branch = b.Branch();
  // A br_id of 0 means no branch, so only the company pair applies. The order of br_emp and br_mot
  // does not matter, as the two are joined by "or".
  if (branch.br_id != 0) under_both(branch.br_emp, branch.br_mot);
  FinishAccounts(b, 0);
}

void STag_CostCenters(TFindBuilder& b) {
  b.Begin("CC_ID", "CC_Name", "CC_Code", "");
  b.Add("SELECT CC_ID  ");
  b.Add(", CC_Code ");
  b.Add(", " + b.NameExpr("acc_costcenter.CC_Name", "acc_costcenter.CC_eName") + " AS CC_Name");
  // Two brackets open here and are closed by the two lines after the numeric test, so each "or"
  // stays inside and the later "and" lines limit the whole text match.
  b.Add("FROM acc_costcenter WHERE (( CONCAT(CC_Code , Space(1) , cc_Name)  LIKE " + b.Pattern());
  b.Add(" or  CONCAT(CC_Code , Space(1) , cc_eName)  LIKE " + b.Pattern());
  // A text that is a whole number also finds the cost centre with exactly that code; other texts
  // add nothing.
  if (auto code = b.TextAsInteger()) b.Add("OR  CC_Code = " + std::to_string(*code));
  b.Add(")");
  b.Add(")");
  // The two settings are independent: FJustSubCC keeps centres without children, while
  // FWithGroupCC lifts the limit to type 0. STag_AllCostCenters switches both limits off.
  if (b.P.FJustSubCC) b.Add("and cc_sons=0");
  if (!b.P.FWithGroupCC) b.Add("and cc_type=0");
  b.Functions().AddGeneralCCCondtions(&b.Sql(), "acc_costcenter", true);
  b.AddExactOrderOr({"CC_Code", "cc_Name", "cc_eName"}, "order by CC_Code");
  b.ExecuteSearch({"CC_Code", "CC_Name"});
  b.Caption(0, 1574);
  b.HideIdShowName(243);
  b.Caption(2, 535);
}

void STag_AllCostCenters(TFindBuilder& b) {
  // For this search only: the object's own cost-centre settings serve its next tag-1 search.
  struct Keep {
    // The reference must stay the first member: members are initialised in order of declaration,
    // and the two saved values are read through it.
    TFindParams& p;
    const bool sub = p.FJustSubCC, group = p.FWithGroupCC;
    // The destructor restores the settings on every way out, also when the search throws.
    ~Keep() {
      p.FJustSubCC = sub;
      p.FWithGroupCC = group;
    }
  } keep{b.P};
  // These writes must follow the construction of keep, which would otherwise save the changed
  // values.
  b.P.FJustSubCC = false;
  b.P.FWithGroupCC = true;
  STag_CostCenters(b);
}

// No balance is selected, so the columns are code, name, id, type and the code again. That is why
// this search sets its own captions and hides columns 2 to 4 instead of calling FinishAccounts.
void STag_Accounts11(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "");
  b.Add("SELECT Acc_Code  ");
  b.AddName("Acc_Name", "Acc_ename", "Acc_Name");
  b.Add(", Acc_ID ");
  b.Add(", Acc_Type");
  b.Add(", Acc_Code");
  b.Add("FROM acc_account WHERE ");
  AddCodeNameLike(b, " ", "Space(1)");
  b.Add("AND Acc_Type = 11 ");
  b.Add("AND per_level <= " + b.LevelText());
  b.AddExactOrderOr({"Acc_Code", "Acc_ename", "Acc_Name"}, "order by Acc_Code");
  b.ExecuteSearch({"Acc_Code", "Acc_Name"});
  b.Caption(0, 66, 87);
  b.Caption(1, 67);
  b.Hide({2, 3, 4});
}

// The branch's own final account for a company final-account code; 0 for another code.
int BranchFinalAccount(const TBC_branch& branch, const std::string& code) {
  // The codes are compared as text, so "2" is not "02" and gives 0.
  if (code == "00") return branch.br_balancid;
  if (code == "01") return branch.br_wingsid;
  if (code == "02") return branch.br_mot;
  if (code == "03") return branch.br_emp;
  return 0;
}

// Lists type 1 accounts up to the user's level that belong to the final account whose code is in
// FAccFinalAcc_AccCode.
void STag_FinalAccAccounts(TFindBuilder& b) {
  b.Begin("Acc_ID", "Acc_Name", "Acc_Code", "acc_balance");
  AddAccountHead(b, std::string(", ") + kBalance + " as acc_balance ");  // the total role names this column
  AddCodeNameLike(b, "", "Space(1)");
  b.Add("AND Acc_Type = 1");
  b.Add("AND per_level <= " + b.LevelText());
  const std::string& code = b.P.FAccFinalAcc_AccCode;
  if (!code.empty()) b.Add("And (" + InList("acc_id", FinalSons(b, b.AccountIdByCode(code))) + " )");
  const TBC_branch& branch = b.Branch();
  // This adds to the company condition and does not replace it: with code 02 and a branch set, an
  // account must be below the company's 02 and also below br_mot.
  if (branch.br_id != 0)
    b.Add("And (" + InList("acc_id", FinalSons(b, BranchFinalAccount(branch, code))) + " )");
  FinishAccounts(b, 0);
}

// The code is a template argument, so each preset is a plain function the tag table can hold.
template <int Code>
void STag_FinalAccPreset(TFindBuilder& b) {
  // Presets 0 to 3 become "00" to "03", the spellings BranchFinalAccount compares with. The value
  // replaces the caller's own and stays in the parameters after the search.
  b.P.FAccFinalAcc_AccCode = "0" + std::to_string(Code);
  STag_FinalAccAccounts(b);
}

// Uses the accname head without testing Acc_Sons, so accounts with sub-accounts are offered beside
// childless ones.
void STag_OtherAccounts(TFindBuilder& b) {
  b.Begin("Acc_ID", "accname", "Acc_Code", "accbalance");
  AddAccNameHead(b, "  AS  accbalance");
  AddCodeNameLike(b, " ", "'-'");
  b.Add("AND Acc_Type <> 10");
  b.Add("AND Acc_Type <> 11");
  b.Add("AND Acc_Type <> 1");
  AddGeneral(b);
  b.AddExactOrderOr({"Acc_Code", "Acc_ename", "Acc_Name"}, "order by Acc_Code");
  b.ExecuteSearch({"Acc_Code", "accname"});
  AccountCaptions(b, 87, 65);
  HideBalanceWithoutRight(b, 2);
  b.Hide({3, 4, 5, 6});
}

void STag_ClientAccKinds(TFindBuilder& b) {
  b.Begin("client_accid", "client_acc_type", "", "");
  b.Add("SELECT client_acc_type");
  b.Add("  ,client_accid");
  b.Add("FROM");
  b.Add("  client_accs");
  // Always applied, even for 0, so the client id has to be set before the search.
  b.Add("WHERE client_id=" + std::to_string(b.P.FCLientManipulate_ClientId));
  b.Add("and client_acc_type like " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(607);
}

void STag_Pockets(TFindBuilder& b) {
  b.Begin("id", "pocket_name", "", "");
  b.Add("select id,pocket_name");
  b.Add("FROM tbl_pockets WHERE ");
  b.Add("pocket_name LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(2418);
}

// Periods and collations: a name in two languages, exact names first.
void AddNamedRows(TFindBuilder& b, const std::string& id, const std::string& name, const std::string& ename,
                  const std::string& from) {
  // The arguments are SQL names put in as they stand, and "from" must end with "where" because the
  // text condition follows directly. The chosen language's name takes the alias of the main name
  // column, the one the callers give to Begin.
  b.Add("SELECT " + id + " ");
  b.Add(", " + b.NameExpr(name, ename) + " AS " + name);
  b.Add(from);
  b.AddLikeEither(name, ename);
  b.AddEitherNameOrder(name, ename);
}

void STag_AccPeriods(TFindBuilder& b) {
  b.Begin("acper_id", "acper_name", "", "");
  AddNamedRows(b, "acper_id", "acper_name", "acper_ename", "FROM  acc_periods where");
  b.ExecuteSearch();
  b.HideIdShowName(130, 87);
}

void STag_Collations(TFindBuilder& b) {
  b.Begin("acol_id", "acol_name", "", "");
  AddNamedRows(b, "acol_id", "acol_name", "acol_ename", "FROM  acc_collation where");
  b.ExecuteSearch({"acol_name"});
  b.HideIdShowName(1905, 87);
}

}  // namespace detail_tags_accounts

void AddAccountTags(TTagTable& table) {
  using namespace detail_tags_accounts;
  // Pairs each tag number with the function that builds and runs its search, and adds the pairs to
  // what the table already holds. The order here is not numeric. Tags 141 to 144 are one template:
  // 143, for example, runs tag 83's search with code 02.
  table.insert(table.end(), {{0, STag_Accounts},
                             {1, STag_CostCenters},
                             {2, STag_Accounts0},
                             {3, STag_Accounts1},
                             {4, STag_ZeroBalanceAccounts},
                             {6, STag_NonClientAccounts},
                             {7, STag_UnmovedNonClientAccounts},
                             {20, STag_DiscountAccount},
                             {23, STag_AccountsOfFinalAcc},
                             {24, STag_AccountsByMode},
                             {64, STag_Accounts1UnderFinals},
                             {163, STag_AllCostCenters},
                             {78, STag_Accounts11},
                             {83, STag_FinalAccAccounts},
                             {141, STag_FinalAccPreset<0>},
                             {142, STag_FinalAccPreset<1>},
                             {143, STag_FinalAccPreset<2>},
                             {144, STag_FinalAccPreset<3>},
                             {124, STag_OtherAccounts},
                             {154, STag_ClientAccKinds},
                             {84, STag_Pockets},
                             {103, STag_AccPeriods},
                             {104, STag_Collations}});
}

}  // namespace quenda::lookup
