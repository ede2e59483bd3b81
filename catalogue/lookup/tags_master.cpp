// Searches of the remaining master tables: storages, currencies, section types, industry cards,
// delegates, waiters, points of sale, users, assets, note values, sections and targets.
#include "common/sql_text.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"

namespace quenda::lookup {

// Every column of the user table except the password digests, which a search never hands out.
std::string UserColumnsWithoutSecrets(TFindBuilder& b) {
  // A second query on the same connection is used, because callers are in the middle of composing
  // the builder's own statement and that text must stay untouched.
  auto q = b.Query().Connection()->CreateQuery();
  q->SQL().Add("select column_name from information_schema.columns where table_schema=database()");
  // Names are compared in lower case, so the spelling in the schema does not matter. The list is
  // read from the schema on each call, so a new column shows up by itself. A new column that holds
  // a secret must be added to this exclusion.
  q->SQL().Add("and table_name='user_permissions' and lower(column_name) not in ('password','backup_password')");
  q->SQL().Add("order by ordinal_position");
  q->Open();
  std::string columns;
  // The names go into the statement without quotes, hence the check on each. A comma stands before
  // every name, for example ",user_permissions.Name", so the result can follow a select list
  // directly, and an empty result does no harm there.
  for (; !q->Eof(); q->Next()) columns += ",user_permissions." + CheckSqlName(q->Fields(0).AsString());
  return columns;
}

namespace detail_tags_master {

void STag_Storages(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("Storage_ID", "Storage_Name", "storage_code", "");
  b.Add(" SELECT  ");
  b.Add("   storage.Storage_ID ");
  b.Add("   ,storage.storage_code ");
  b.AddName("Storage_Name", "Storage_EName", "Storage_Name");
  b.Add(",Storage_Keeper");
  b.Add(" FROM ");
  b.Add("   storage");
  b.Add(" WHERE ");
  // The code and one name are joined by a space, so "12 Main" finds storage 12 called Main. The
  // bracket holds both language forms together, which keeps the "and" conditions below valid for
  // either.
  b.Add(" ( CONCAT(storage_code , Space(1) , Storage_Name)  LIKE " + b.Pattern());
  b.Add(" or  CONCAT(storage_code , Space(1) , Storage_EName)  LIKE " + b.Pattern() + ")");
  b.Functions().AddGeneralStorCondtions(&b.Sql(), "storage", "Storage_ID", true, p.FStorForBrId);
  // Keeps storages whose storage_Sons is 0, that is, those with nothing below them.
  if (p.FJustSubStor) b.Add("and storage_Sons=0");
  // The text is appended as it stands behind earlier conditions, so it has to begin with its own
  // "and".
  if (!p.FSpecialCondition.empty()) b.Add(p.FSpecialCondition.Text());
  b.AddExactOrderOr({"storage_code", "Storage_Name", "Storage_EName"}, "order by storage_code");
  b.ExecuteSearch({"storage_code"});
  // Hides the id and the keeper. Both stay in the result for the caller.
  b.Hide({0, 3});
  b.Caption(1, 243, 35);
  b.Caption(2, 238);
}

void STag_Currencies(TFindBuilder& b) {
  const TFindParams& p = b.P;
  // Decides whether the inverse rate gets a column of its own. The same flag is read again after
  // the search, since column 5 exists only in that case.
  const bool inverse = b.Options().ShowCurEqualInsedOfRate;
  b.Begin("Cur_id", "Cur_Name", "Cur_Code", "Cur_Equal");
  // The expression refers to the bulletin that AddCurrBulletinjoin brings in below for the given
  // date, so the two calls belong together. The alias Cur_Equal matches the fourth name given to
  // Begin.
  const std::string rate = TDc_AccFunctions::GetCurrBulletinEqual("Cur_Equal");
  b.Add("SELECT Cur_Name  ");
  b.Add(", Cur_Code ");
  b.Add(", " + rate + " as Cur_Equal");
  // The id comes fourth here, not first as in most searches of this kind, so 0 is the name, 1 the
  // code and 2 the rate.
  b.Add(", Cur_id");
  b.Add(",IsBasic");
  // With a rate of 4 and two digits this gives 0.25. The column is added last so that the numbers
  // of the others do not change.
  if (inverse)
    b.Add(", round(1 / " + rate + "," + std::to_string(b.Functions().GetRoundPriceDigits()) + ") as cur_rate");
  b.Add("FROM currency  ");
  TDc_AccFunctions::AddCurrBulletinjoin(&b.Sql(), p.FCurrencyDate, "currency.cur_id");
  b.Add("WHERE");
  b.OpenSelectedIdsCondition();
  // A given currency id replaces the text search altogether, so whatever is typed has no effect on
  // this condition.
  if (p.FDefCurId != 0)
    b.Add("Cur_id=" + std::to_string(p.FDefCurId));
  else
    b.Add("CONCAT(Cur_Code , Space(1) , Cur_Name) LIKE " + b.Pattern());
  if (p.FCurrencyJustActive) b.Add("and cur_IsActive='Y' ");
  b.CloseSelectedIdsCondition("Cur_id");
  b.Functions().AddGeneralCurrencyCondtions(&b.Sql(), true);
  b.Add("order by ");
  b.AddSelectedIdsOrder("cur_id");
  b.Add("cur_id");
  b.ExecuteSearch({"Cur_Code"});
  b.Caption(0, 3763);
  b.Caption(1, 1640);
  b.Caption(2, 276);
  b.Hide({3, 4});
  // Shows the inverse rate and hides the plain one. The plain rate stays in the result under
  // Cur_Equal.
  if (inverse) {
    b.Caption(5, 1307);
    b.Hide({2});
  }
}

// The name is the sole column, so Begin gets no id name and the caller works with the text itself.
void STag_SectionTypeDetails(TFindBuilder& b) {
  b.Begin("", "Sec_TypeName", "", "");
  b.Add("SELECT ");
  b.Add("  sec_typedet.Sec_TypeName ");
  b.Add("FROM");
  b.Add("  sec_typedet");
  b.Add("Where");
  b.Add("Sec_TypeName like " + b.Pattern() + " ");
  // Limits the names to one section. The id comes from the parameters and is applied even when it
  // is 0.
  b.Add("And Mat_SecID= " + std::to_string(b.P.FMatSec_SecId));
  b.ExecuteSearch();
  b.Caption(0, 552);
}

// Registered under two tag numbers. The code joined with either language's name is searched, and
// then the permission level and the branch narrow the list.
void STag_IndustryCards(TFindBuilder& b) {
  b.Begin("", "", "", "");
  b.Add("SELECT ");
  b.Add("  ID");
  b.Add("  ,industry_cards.CARD_Code");
  b.AddName("CARD_Name", "CARD_eName", "CARD_Name");
  b.Add("FROM");
  b.Add(" industry_cards");
  b.Add("where ");
  b.AddLikeEither("CONCAT(CARD_Code , Space(1) , CARD_Name)", "CONCAT(CARD_Code , Space(1) , CARD_eName)");
  // The card's level must not exceed the level of the session. Both this line and the branch
  // condition rely on the search condition already standing after "where".
  b.Add(" and per_level<= " + b.LevelText() + " ");
  b.Branch().addbranchConditionToSql("indc_brid", &b.Sql(), "", "and");
  b.ExecuteSearch({"CARD_Code", "CARD_Name"});
  b.Hide({0});
  b.CaptionText(1, b.Term(1806) + " ", 50);
  b.CaptionText(2, b.Term(47) + " ", 200);
}

void STag_Delegates(TFindBuilder& b) {
  b.Begin("Del_ID", "del_Name", "", "");
  b.Add(" SELECT  ");
  b.Add("   delegate.Del_ID ");
  b.AddName("del_Name", "del_EName", "del_Name");
  b.Add(",delegate.del_Acc_ID");
  b.Add(",delegate.Del_Pers");
  // The extra columns come after the four fixed ones, so captions and hidden columns keep their
  // numbers 0 to 3.
  if (b.Find.GetAllFields) b.Add(",delegate.*");
  b.Add(" FROM ");
  b.Add("   delegate ");
  b.Add(" WHERE ");
  b.OpenSelectedIdsCondition();
  // The bracket joins the name test with the test on id and barcode. Without it, the active and
  // general conditions below would apply to the last alternative alone.
  b.Add("(");
  b.AddLike("del_Name", "del_EName", false);
  b.Add(" or CONCAT(delegate.Del_ID,space(1),Del_Barcode) like " + b.Pattern());
  b.Add(")");
  b.CloseSelectedIdsCondition("delegate.Del_ID");
  b.Functions().AddGeneralDelegateCondtions(&b.Sql());
  b.Add("and del_IsActive='Y'");
  b.Add("order by");
  b.AddSelectedIdsOrder("delegate.Del_ID");
  // A fixed last sort term, needed because "order by" has already been written.
  b.Add("delegate.Del_ID");
  b.ExecuteSearch();
  b.Caption(0, 3765, 50);
  b.Caption(1, 358, 150);
  b.Hide({2, 3});
}

void STag_Waiters(TFindBuilder& b) {
  b.Begin("garcon_ID", "garcon_Name", "", "");
  b.Add(" SELECT  ");
  b.Add("   garcon.garcon_ID  ");
  b.AddName("garcon_Name", "garcon_EName", "garcon_Name");
  b.Add(" FROM ");
  b.Add("   garcon ");
  b.Add(" WHERE ");
  // The id is joined to the name, so a waiter can be found by typing the number as well.
  b.Add("   concat(garcon.garcon_Name,space(1),garcon.garcon_id) like " + b.Pattern());
  b.Branch().adbranchConditionForCardToSql("garcon_brid", &b.Sql(), "");
  if (!b.P.FGarconIncludeNotActive) b.Add("and Is_Active='Y'");
  b.ExecuteSearch();
  b.Caption(0, 3766, 50);
  b.Caption(1, 541, 150);
}

void STag_PointsOfSale(TFindBuilder& b) {
  // One flag steers both restrictions: the limit to the current point of sale here, and the
  // argument passed to AddBranshPos.
  const bool only_current = !b.P.FPos_IgnorPosSpecified;
  b.Begin("id", "POS_Name", "", "");
  b.Add("SELECT ");
  b.Add("  pos.id");
  b.AddName("POS_Name", "POS_EName", "POS_Name");
  b.Add("FROM");
  b.Add("  pos");
  b.Add("where");
  b.AddLike("POS_Name", "POS_EName", false);
  // A current point of sale of 0 means that none is set, and then no id is tested.
  if (only_current && b.Options().Cur_Pospos != 0) b.Add("and pos.id=" + std::to_string(b.Options().Cur_Pospos));
  b.Functions().AddBranshPos(&b.Sql(), only_current);
  b.ExecuteSearch();
  b.HideIdShowName(2154, 150);
}

void STag_UsersByName(TFindBuilder& b) {
  b.Begin("User_Permissions_ID", "Name", "", "");
  b.Add(" SELECT  ");
  b.Add("   user_permissions.User_Permissions_ID  ");
  b.Add("   ,user_permissions.Name");
  // The function returns its own leading comma, so nothing separates it from the name column.
  // Added last, these columns leave 0 and 1 as id and name.
  if (b.Find.GetAllFields) b.Add("   " + UserColumnsWithoutSecrets(b));
  b.Add(" FROM ");
  b.Add("   user_permissions ");
  b.Add(" where ");
  b.Add("  user_permissions.Name like " + b.Pattern());
  b.Functions().AddGeneralUserCondtions(&b.Sql());
  b.ExecuteSearch();
  b.Caption(0, 3768, 55);
  b.Caption(1, 535, 150);
}

void STag_AssetClasses(TFindBuilder& b) {
  b.Begin("AC_Id", "AC_Name", "", "");
  b.Add(" SELECT  ");
  b.Add("   AC_Id  ");
  b.AddName("AC_Name", "AC_EName", "AC_Name");
  b.Add(" FROM ");
  b.Add("   assets_class ");
  b.Add(" where ");
  b.AddLike("AC_Name", "AC_EName", false);
  b.Add("and per_level<= " + b.LevelText() + " ");
  // Keeps asset classes whose ac_Sons is 0, so a class with classes under it cannot be chosen.
  if (b.P.FJustSubAssetClass) b.Add("and ac_Sons=0");
  b.ExecuteSearch();
  b.HideIdShowName(1430);
}

void STag_Assets(TFindBuilder& b) {
  b.Begin("Ass_Id", "Ass_Name", "", "");
  b.Add(" SELECT  ");
  b.Add("   Ass_Id  ");
  b.AddName("Ass_Name", "Ass_Name2", "Ass_Name");
  b.Add(" FROM ");
  b.Add("   assets ");
  b.Add(" where ");
  b.AddLikeEither("CONCAT(Ass_Code , Space(1) , Ass_Name)", "CONCAT(Ass_Code , Space(1) , Ass_Name2)", "");
  b.Add("and per_level<= " + b.LevelText() + " ");
  b.Branch().addbranchConditionToSql("ass_brid", &b.Sql(), "", "and");
  // The option drops inactive assets as well as sold ones, since both conditions must hold.
  if (b.P.FwithoutSaledAssets) {
    b.Add("and ass_is_active='Y' ");
    b.Add("and ass_is_sold='N' ");
  }
  b.ExecuteSearch();
  b.HideIdShowName(279);
}

// The searched value of tag 67 as an SQL value: a number as it is, anything else quoted.
std::string NoteSearchValue(TFindBuilder& b) {
  // The kind decides the SQL form. A number goes in bare, so the comparison is not made against a
  // quoted string.
  const Variant& v = b.P.FNotes_Search_Value;
  switch (v.kind()) {
    case Variant::Kind::Int: return std::to_string(v.ToInt64());
    // A formatter of its own is used because std::to_string would keep just six decimals.
    case Variant::Kind::Float: return SqlFloatStr(v.ToFloat());
    case Variant::Kind::Bool: return v.ToInt64() ? "1" : "0";
    // "column = NULL" is true for no row in SQL, so a null search value yields an empty list.
    case Variant::Kind::Null: return "NULL";
    default: return b.Q(v.ToString());
  }
}

void STag_NoteValues(TFindBuilder& b) {
  const TFindParams& p = b.P;
  const std::string& R = p.FNotes_Result_Field;
  b.Begin("", "", "", "");
  // The same note can stand in many records, and distinct offers it once.
  b.Add("select distinct(" + R + ") as " + b.QTerm(3769));
  b.Add(" from " + p.FNotes_Table_name);
  b.Add(" where (" + p.FNotes_Search_Field + " = " + NoteSearchValue(b) + ")");
  b.Add(" and (" + R + " like " + b.Pattern() + ")");
  // Removes the empty text from the suggestions. A NULL drops out too, because comparing it gives
  // NULL and not true.
  b.Add(" and (" + R + " <> \"\"" + ")");
  b.ExecuteSearch();
  b.Caption(0, 3769);
}

void STag_Sections(TFindBuilder& b) {
  b.Begin("", "", "", "");
  b.Add("SELECT Sec_ID As " + b.QTerm(537));
  b.Add(", Sec_Name AS " + b.QTerm(256));
  b.Add("FROM section WHERE Sec_Name LIKE " + b.Pattern());
  b.ExecuteSearch();
  b.HideIdShowName(256, 87);
}

// Targets of a delegate, driver or client, or of a group of them.
void Targets(TFindBuilder& b, const std::string& table, const std::string& owner_column, const std::string& kind_column,
             int owner, bool group) {
  // The names are built from the table: "del_target" gives the column "del_target_name" and "FROM
  // del_target where". The lambda captures the local arguments by reference, so it must have run
  // before this function returns.
  b.RunNamedList(table + "_name", "ID", "FROM  " + table + " where", "order by id", 535, [&] {
    // Without an owner neither condition is added, and the list covers targets of single owners
    // and of groups alike.
    if (owner == 0) return;
    b.Add("and " + owner_column + "=" + std::to_string(owner));
    // The owner id may be that of a person or of a group, and the kind column tells which. Owner 4
    // as a group gives "and del_id=4" with the kind 'N', and as a delegate the same id with 'Y'.
    b.Add("and " + kind_column + "=" + b.Q(group ? "N" : "Y"));
  });
}

// The owner and kind columns must belong to the named table, as Targets puts the three together
// without checking them. The driver and client searches differ from this one in these names and
// their parameters alone.
void STag_DelegateTargets(TFindBuilder& b) {
  Targets(b, "del_target", "del_id", "IS_Del", b.P.FDelTargetDelId, b.P.FDelTargetIsGroup);
}
void STag_DriverTargets(TFindBuilder& b) {
  Targets(b, "driver_target", "driver_id", "IS_Driver", b.P.FDriverTargetDriverId, b.P.FDriverTargetIsGroup);
}
void STag_ClientTargets(TFindBuilder& b) {
  Targets(b, "Client_target", "Client_id", "IS_Client", b.P.FClientTargetClientId, b.P.FClientTargetIsGroup);
}

}  // namespace detail_tags_master

// Adds this group of searches behind the entries already present. Tags 35 and 50 share the
// industry card search, so its columns must suit both uses.
void AddMasterTags(TTagTable& table) {
  using namespace detail_tags_master;
  table.insert(table.end(), {{8, STag_Storages},
                             {21, STag_Currencies},
                             {28, STag_SectionTypeDetails},
                             {35, STag_IndustryCards},
                             {50, STag_IndustryCards},
                             {37, STag_Delegates},
                             {39, STag_Waiters},
                             {41, STag_PointsOfSale},
                             {53, STag_UsersByName},
                             {60, STag_AssetClasses},
                             {61, STag_Assets},
                             {67, STag_NoteValues},
                             {70, STag_Sections},
                             {158, STag_DelegateTargets},
                             {164, STag_DriverTargets},
                             {161, STag_ClientTargets}});
}

}  // namespace quenda::lookup
