// The tables of the suite's catalogue: their templates, conditions, custom fields and forms,
// currency tables, approval processes and the id rules of currencies and branches.
#include <initializer_list>
#include <iterator>
#include <utility>

#include "common/hash.h"
#include "catalogue/quenda_tables.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {
namespace detail_quenda_declarations {

// The local static is built at the first call, so it can be used whatever the order in which other
// globals are set up. There is one set for the whole process, shared by the catalogues of all
// sessions.
TQuendaTablesSources& Sources() {
  static TQuendaTablesSources sources;
  return sources;
}

// A session helper the declarations need; a catalogue without it would show rows the user
// may not see.
template <class T>
T& Required(T* helper, const char* what) {
  // The second argument ends the message, as in "The catalogue needs the session's branch".
  // Throwing here stops the declaration before a table is left without its condition.
  if (!helper) throw EMarluxDataBuilder(std::string("The catalogue needs the session's ") + what);
  return *helper;
}

// "a.b" where every part is a plain name.
bool IsPlainDottedName(const std::string& name) {
  // Checks one part per round. For "client.Client_Name" the first dot is at 6, so "client" is
  // checked and start becomes 7; then no dot is left, "Client_Name" is checked and the loop ends.
  // An empty part, as in "a..b", goes to IsPlainName like the others.
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    if (!IsPlainName(std::string_view(name).substr(start, dot == std::string::npos ? std::string::npos : dot - start)))
      return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

}  // namespace detail_quenda_declarations

namespace ddecl = detail_quenda_declarations;

// Replaces both sources at once. They are read while tables are being declared, so they have to be
// set before that; a later call changes only catalogues declared after it. Either source may be
// left empty, and its fields or forms are then skipped.
void SetQuendaTablesSources(TQuendaTablesSources Sources) { ddecl::Sources() = std::move(Sources); }

// Declares one table after another on the catalogue, in the pattern every table follows:
// key, fields, GUID, custom fields, FROM and WHERE lines, then the session's conditions.
class TQuendaDeclarer {
 public:
  using SQL = TMarluxDataBuliderSQL;
  using Opts = SQL::TFieldOptions;

  // The session is dereferenced here, so the tables must have one before they are declared. Only
  // references are kept: the declarer owns neither the tables nor the session.
  explicit TQuendaDeclarer(TQuendaTables& tables) : tables_(tables), s_(*tables.session_) {}

  void Declare();

 private:
  // ---- pattern -----------------------------------------------------------------------------
  void Table(const char* name, int tag, const std::string& caption, bool default_search = true) {
    // Opens a new table and points t_ at it. The helpers below write to t_, so each table has to
    // begin with this call, and everything up to the next call belongs to it. A tag of 0 is used
    // for tables declared without one.
    t_ = &tables_.NewTable(name, caption, default_search, 0);
    t_->SetTag(tag);
    t_->SQL().Add("select");
  }
  // The key has to come right after Table: it is the first column after "select" and so carries no
  // comma, while later fields begin with one. alt lists further names for the key, separated by
  // commas.
  void Key(const char* column, int caption = 537, std::string_view alt = {}) {
    t_->SQL().Add(std::string(" ") + column + " as " + column, SQL::ftPrimaryKey, T(caption), alt);
  }
  // For keys whose alias differs from the column. The caller writes the whole line and starts it
  // with a blank, since "select" stands before it.
  void Key(const std::string& line, const std::string& caption, std::string_view alt = {}) {
    t_->SQL().Add(line, SQL::ftPrimaryKey, caption, alt);
  }
  // A name kept in two language columns.
  std::string NameItem(const std::string& arabic, const std::string& latin, const std::string& alias) const {
    // With a languages helper the session's language decides between the two columns. Without one
    // the first column is used: Client_Name and Client_EName under "name" become "Client_Name as
    // name".
    const TBC_Languages* lang = s_.Languages();
    return lang ? lang->GetLangFieldName(arabic, latin, alias, false, true) : arabic + " as " + alias;
  }
  void Names(const char* arabic, const char* latin, const char* alias, int caption, const char* tail = " ") {
    t_->SQL().Add("," + NameItem(arabic, latin, alias) + tail, SQL::ftStringMainField, T(caption));
  }
  void Main(const char* column, int caption, const char* alias = nullptr, const char* tail = "") {
    t_->SQL().Add(std::string(",") + column + " as " + (alias ? alias : column) + tail, SQL::ftStringMainField,
                  T(caption));
  }
  void Field(SQL::TFieldType type, const char* column, int caption, Opts opts = {}, const char* alias = nullptr) {
    Field(type, std::string(",") + column + " as " + (alias ? alias : column), T(caption), opts);
  }
  void Field(SQL::TFieldType type, const std::string& line, const std::string& caption, Opts opts = {}) {
    // Without options the shorter Add is called, so the builder's own defaults for a field stay in
    // force and no empty set is passed in their place.
    if (opts == Opts())
      t_->SQL().Add(line, type, caption);
    else
      t_->SQL().Add(line, type, caption, opts);
  }
  void Str(const char* column, int caption, Opts opts = {}) { Field(SQL::ftStringField, column, caption, opts); }
  void Float(const char* column, int caption) { Field(SQL::ftFloatField, column, caption); }
  void Int(const char* column, int caption) { Field(SQL::ftIntegerField, column, caption); }
  void Date(const char* column, int caption, Opts opts = {}) { Field(SQL::ftDateField, column, caption, opts); }
  // For a column that holds the key of the parent row in the same table, such as
  // Material_Class_Father in material_class.
  void Tree(const char* column, int caption) { Field(SQL::ftKeyInnerTree, column, caption); }
  // relative names the key of the table pointed to, not the column itself: Material_SupId of an
  // item is linked through "Client_ID", the key under which client is declared.
  void FK(const char* column, const char* relative, int caption, Opts opts = {}, const char* alias = nullptr) {
    FK(std::string(",") + column + " as " + (alias ? alias : column), relative, T(caption), opts);
  }
  void FK(const std::string& line, const char* relative, const std::string& caption, Opts opts = {}) {
    t_->SQL().AddForeignKey(line, caption, relative, {}, opts);
  }
  // id, rate and date are SQL expressions that tell in which currency an amount is, at what rate
  // and of which day. Callers pass empty strings for the rate and date when an amount has none.
  void Currency(const std::string& line, const std::string& caption, const char* id, const char* rate,
                const char* date) {
    t_->SQL().AddCurrencyField(line, caption, id, rate, date);
  }
  void Guid(const char* column) { t_->SQL().Add(std::string(",") + column, SQL::ftGUIDField, "guid", column); }
  // Adds plain SQL without a field. The calls have to follow the last field, because the select
  // list ends where "from" begins.
  void Lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) t_->SQL().Add(line);
  }
  // The text is appended after the where line as it is. Each where line already holds a condition,
  // if need be just "where 1", so that there is something for an added condition to join on to.
  void Condition(const std::string& text) { t_->SQL().Add(text); }
  void CustomFields(int card);

  static std::string T(int term) { return TermText(term); }

  // ---- helpers of the session --------------------------------------------------------------
  TBc_Functions& Functions() { return ddecl::Required(s_.Functions(), "general helpers"); }
  TBc_StorFunctions& Stor() { return ddecl::Required(s_.StorFunctions(), "stock helpers"); }
  TBC_branch& Branch() { return ddecl::Required(s_.Branch(), "branch"); }
  std::string CardBranch(const char* column) { return Branch().adbranchConditionForCardToSql(column, nullptr, ""); }

  // ---- tables ------------------------------------------------------------------------------
  void Items();
  void Units();
  void Classes();
  void Stores();
  void Accounts();
  void Currencies();
  void Clients();
  void Groups(const char* name, int tag, int caption);
  void Representatives();
  void SimpleCards();
  void CostCentres();
  void BillTypes();
  void Bills();
  void BillReferences();
  void Branches();
  void Users();
  void Vouchers();
  void PaperNotes();
  void BillLines();
  void JournalLines();
  void CustomForms();
  void IdRules();

  TQuendaTables& tables_;
  Tu_session& s_;
  // Null until the first call of Table, so no other helper may run before that. The tables
  // themselves belong to the catalogue.
  TMarluxDataBuliderTable* t_ = nullptr;
};

// The declarer is a temporary that is gone when this call returns, so nothing that stays with the
// tables may refer to it. The handlers in IdRules hold to this by capturing the session.
void TQuendaTables::DeclareTables() { TQuendaDeclarer(*this).Declare(); }

// IdRules has to stay after Currencies and Branches, because it fetches their tables by name.
// Custom forms are declared after the built-in tables. Groups runs twice, once for each of the two
// group tables, which have the same columns.
void TQuendaDeclarer::Declare() {
  Items();
  Units();
  Classes();
  Stores();
  Accounts();
  Currencies();
  Clients();
  Groups("cust_group", 189, 136);
  Representatives();
  Groups("del_group", 591, 1976);
  SimpleCards();
  CostCentres();
  BillTypes();
  Bills();
  BillReferences();
  Branches();
  Users();
  Vouchers();
  PaperNotes();
  BillLines();
  JournalLines();
  CustomForms();
  IdRules();
}

// card is the number under which the source keeps a table's extra fields, such as 0 for items, 1
// for clients and 2 for bills. It has to be called before the from line, since it adds to the
// select list.
void TQuendaDeclarer::CustomFields(int card) {
  const auto& source = ddecl::Sources().CustomFields;
  if (!source) return;
  for (const TCatalogueCustomField& f : source(s_, card)) {
    // Both names go into the statement unquoted, so a field whose name is not plain is logged and
    // skipped while the rest of the table is still declared. The column may be qualified with its
    // table; the alias may not.
    if (!ddecl::IsPlainDottedName(f.QueryFieldName) || !IsPlainName(f.FieldName)) {
      tables_.Log("custom field \"" + f.FieldName + "\" of table " + t_->Name() +
                  " left out: its column is not a plain name");
      continue;
    }
    // A column client.extra1 with the field name extra1 gives ",client.extra1 as extra1".
    const std::string line = "," + f.QueryFieldName + " as " + f.FieldName;
    // A card field holds the key of another card, so it becomes a link found by its search tag;
    // its field type is not used in that case.
    if (f.IsCardField)
      t_->SQL().AddForeignKey(line, f.Caption, f.SearchTag);
    else
      t_->SQL().Add(line, f.FieldType, f.Caption);
  }
}

// ---- master data ---------------------------------------------------------------------------

void TQuendaDeclarer::Items() {
  Table("material", 2, T(55));
  // The second name is also that of the item column in bill_detail, so the key is known by both.
  Key("Material_id", 3164, "process_material_id");
  Str("Material_code", 592, {SQL::foDefOnSearch});
  Names("Material_aname", "Material_ename", "name", 126);
  FK("Material_Class_ID", "Material_Class_ID", 53, {SQL::foSearchByInnerJoin});
  Str("Manufactured_BY", 561);
  FK("Material_SupId", "Client_ID", 296);
  Str("Material_Color", 556, {SQL::foDefOnSearchHidden});
  Str("Material_Size", 557, {SQL::foDefOnSearchHidden});
  Str("Material_Source", 253, {SQL::foDefOnSearchHidden});
  Str("Material_Percent", 558, {SQL::foDefOnSearchHidden});
  Str("Material_chemical", 559);
  Str("Material_Wieght", 560, {SQL::foDefOnSearchHidden});
  Str("Material_Note", 105);
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Guid("material_uuid");
  CustomFields(0);
  // Ids of 0 and below are left out, and 0 serves elsewhere as the value for "none". The session's
  // condition is then added to this line.
  Lines({"from material", "where Material_id > 0"});
  Condition(Functions().AddGeneralMatCondtions(nullptr, false, "material.Material_id"));
}

void TQuendaDeclarer::Units() {
  Table("units", 0, T(501));
  Key("Ut_Id", 537, "unit_id");
  Main("Ut_Name", 462, nullptr, " ");
  FK("Ut_Mat_ID", "Material_id", 52, {SQL::foSearchByInnerJoin});
  Float("Ut_Equal", 4275);
  Str("ut_barcode", 275, {SQL::foDefOnSearchHidden});
  // Prices and captions pair up by index, so both lists must keep the same length and order. The
  // third round takes price kind 2 and Ut_HG_Price with caption 2647.
  const std::pair<int, const char*> prices[] = {{1, "Ut_Sell_Price"}, {0, "Ut_BuyPrice"},   {2, "Ut_HG_Price"},
                                                {3, "Ut_G_Price"},    {18, "Ut_Dis_Price"}, {17, "Ut_Exp_Price"}};
  const int captions[] = {395, 402, 2647, 2648, 2103, 2102};
  // The price expression comes from the general helpers and not straight from the column. The
  // amounts are in the currency of the item, and no rate or date is given with them.
  for (size_t i = 0; i < std::size(prices); ++i)
    Currency("," + Functions().AddPricetoSql(prices[i].first, prices[i].second, true, true), T(captions[i]),
             "material.Cur_Id", "", "");
  Int("UT_order", 4108);
  Guid("ut_uuid");
  Lines({"from units", "where Ut_Id > 0"});
}

void TQuendaDeclarer::Classes() {
  Table("material_class", 3, T(56));
  Key("Material_Class_ID", 3761);
  Str("Material_Class_Code", 243, {SQL::foDefOnSearch});
  Names("Material_Class_Name", "Material_Class_EName", "name", 1430);
  Tree("Material_Class_Father", 1431);
  Str("Material_Class_Notes", 105);
  FK("Material_Class_DefStor", "Storage_ID", 185);
  Guid("material_class_uuid");
  CustomFields(8);
  Lines({"from material_class", "where Material_Class_ID > 0"});
  Condition(Functions().AddGeneralClassCondtions(nullptr, "material_class.Material_Class_ID"));
}

void TQuendaDeclarer::Stores() {
  Table("storage", 4, T(1837));
  Key("Storage_ID", 3762);
  Str("storage_code", 243, {SQL::foDefOnSearch});
  Names("Storage_Name", "Storage_EName", "name", 238);
  Tree("Storage_father_ID", 244);
  Str("Storage_Address", 239);
  Str("Storage_Phone", 240);
  Str("Storage_Notes", 242);
  Str("Storage_Keeper", 241);
  Guid("storage_uuid");
  Lines({"from storage", "where Storage_ID > 0"});
  Condition(Functions().AddGeneralStorCondtions(nullptr, "storage", "Storage_ID"));
}

void TQuendaDeclarer::Accounts() {
  Table("acc_account", 21, T(1727));
  // The key answers to three more names; MM_Acc_Id among them is the name of the account column in
  // journal lines.
  Key("Acc_Id", 2642, "MM_Acc_Id,AccId,ACCOUNT_ID");
  Str("Acc_Code", 66, {SQL::foDefOnSearch});
  Names("Acc_Name", "Acc_ename", "name", 67);
  Tree("Acc_FatherAcc", 74);
  Str("acc_note", 242);
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Guid("acc_uuid");
  CustomFields(15);
  Lines({"from acc_account", "where Acc_Id>0"});
  Condition(Functions().AddGeneralAccCondtions(nullptr, false, true, "acc_brid", "acc_account"));
}

void TQuendaDeclarer::Currencies() {
  Table("currency", 0, T(135));
  Key("Cur_id");
  Str("Cur_Code", 1640, {SQL::foDefOnSearch});
  Main("Cur_Name", 3763);
  Float("Cur_Equal", 276);
  Guid("cur_uuid");
  // There is no limit on the id here, unlike in the other master tables; "where 1" only keeps the
  // statement in the common form.
  Lines({"from currency", "where 1"});
  // Tells the catalogue which table and columns hold currencies and their rates. It takes t_, so
  // it has to be called before another table is opened. The bulletin on the next line is named by
  // its table and columns only, as it is not declared as a table here.
  tables_.SelectMainCurrencyTable(t_, "Cur_id", "Cur_Code", "Cur_Name", "Cur_Equal");
  tables_.SelectBulletinCurrencyTable("currency_bulletin", "cb_curId", "cb_CurEqaul", "cb_Sdate", "cb_Edate");
}

void TQuendaDeclarer::Clients() {
  Table("client", 62, T(134));
  Key("Client_ID", 3613);
  Names("Client_Name", "Client_EName", "name", 220);
  FK("Client_Acc_ID", "Acc_Id", 8549, {SQL::foSearchByInnerJoin});
  Str("ClientTitle", 612);
  Str("Clientfollowup", 611);
  Str("ClientBarcode", 275);
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Float("Client_DisAcc_Acc", 613);
  Float("Client_MaxVal", 618);
  Float("client_CreditLimit", 8574);
  // The order of the pairs is the order of the columns in the select list, here and in the address
  // list below.
  const std::pair<const char*, int> contacts[] = {{"Client_F_Name", 295}, {"Client_TEL", 3568},   {"Client_tel2", 3569},
                                                  {"Client_Mobile", 3570}, {"Client_fax", 621},   {"Client_website", 622},
                                                  {"Client_email", 623}};
  for (const auto& [column, caption] : contacts) Str(column, caption);
  FK("ID_GROUP", "ID", 552);
  const std::pair<const char*, int> address[] = {{"Client_region", 625},  {"Client_street", 627}, {"Client_city", 628},
                                                 {"Client_country", 626}, {"Client_Address", 239}, {"Client_Notes", 494}};
  for (const auto& [column, caption] : address) Str(column, caption);
  FK("salesman_id", "del_ID", 190);
  FK("Client_cc_id", "cc_id", 43);
  Guid("client_uuid");
  CustomFields(1);
  Lines({"from client", "where Client_ID>0"});
  Condition(Functions().AddGeneralCLientCondtions(nullptr, "client", "client_brid"));
}

// Both group tables have the same columns, so name, tag and caption are all that differs. Both
// also have the key "ID", which therefore does not tell them apart when another table links to a
// group.
void TQuendaDeclarer::Groups(const char* name, int tag, int caption) {
  Table(name, tag, T(caption));
  Key("ID");
  Str("Group_Code", 243, {SQL::foDefOnSearch});
  Main("Group_Name", 535);
  Tree("ID_PARENT", 2389);
  t_->SQL().Add(std::string("from ") + name);
  Lines({"where ID>0"});
}

void TQuendaDeclarer::Representatives() {
  Table("delegate", 174, T(190));
  Key("del_ID", 3765);
  Names("del_Name", "del_EName", "name", 358);
  FK("del_Acc_ID", "Acc_Id", 3257);
  // Both group tables key on "ID": the representatives' group is found by its default search.
  t_->SQL().AddForeignKey(",del_group_id as del_group_id", T(552), TextCrc32(tables_.Name() + ".del_group:Defualt"));
  Guid("del_uuid");
  Lines({"from delegate", "where del_ID>0"});
  Condition(Functions().AddGeneralDelegateCondtions(nullptr));
}

void TQuendaDeclarer::SimpleCards() {
  // Cards of a branch with a two-language name only.
  struct NamedCard {
    const char *name;
    int tag, caption;
    const char *key, *arabic, *latin, *guid, *branch;
  };
  // The driver table gives driver_name for both languages, so the name is the same whichever
  // language the session uses. A new card with this shape needs only another row here.
  const NamedCard cards[] = {
      {"garcon", 192, 192, "garcon_ID", "garcon_Name", "garcon_EName", "garcon_uuid", "garcon_brid"},
      {"driver", 657, 191, "driver_id", "driver_name", "driver_name", "driver_uuid", "driver_brid"},
  };
  for (const NamedCard& card : cards) {
    Table(card.name, card.tag, T(card.caption));
    Key(card.key);
    Names(card.arabic, card.latin, "name", card.caption);
    Guid(card.guid);
    t_->SQL().Add(std::string("from ") + card.name);
    t_->SQL().Add(std::string("where ") + card.key + ">0");
    Condition(CardBranch(card.branch));
  }

  Table("section", 50, T(256));
  Key("Sec_ID");
  Main("Sec_Name", 256, "name");
  Lines({"from section", "where Sec_ID>0"});
  Condition(CardBranch("sec_brid"));

  Table("tb", 49, T(1787));
  Key("TB_ID");
  Main("TB_Code", 1787, "name", " ");
  // The column is given the alias Sec_ID, the name of the key of section, to which it links.
  FK("TB_SecID", "Sec_ID", 256, {SQL::foSearchByInnerJoin}, "Sec_ID");
  Lines({"from tb", "where TB_ID>0"});

  Table("delivery_comp", 904, T(9441));
  Key("delcomp_id");
  Names("delcomp_name", "delcomp_ename", "name", 9441);
  Lines({"from delivery_comp", "where delcomp_id>0"});
  Condition(CardBranch("delcomp_brid"));

  Table("mat_specdef", 575, T(481));
  // Colour, size, source and percentage of a bill line all link to this one key.
  Key("msd_id");
  Str("msd_code", 243, {SQL::foDefOnSearch});
  Names("msd_name", "msd_ename", "name", 535);
  Guid("msd_uuid");
  Lines({"from mat_specdef", "where msd_id>0"});
}

void TQuendaDeclarer::CostCentres() {
  Table("acc_costcenter", 430, T(43));
  // MM_CC is the cost centre column of journal lines, so the key is known by that name as well.
  Key("CC_Id", 1573, "MM_CC");
  Str("cc_Code", 243, {SQL::foDefOnSearch});
  Names("cc_name", "cc_ename", "name", 535);
  Tree("cc_Fatherid", 1575);
  Guid("cc_uuid");
  Lines({"from acc_costcenter", "where CC_Id>0"});
  Condition(Functions().AddGeneralCCCondtions(nullptr, "acc_costcenter"));
}

// ---- documents -----------------------------------------------------------------------------

void TQuendaDeclarer::BillTypes() {
  Table("bill_type", 39, T(264));
  Key("BType_ID");
  Names("BType_Name", "BType_EName", "BType_Name", 178);
  Lines({"from bill_type", "where BType_ID>0"});
  Condition(Functions().AddBranshBill(nullptr));
}

void TQuendaDeclarer::Bills() {
  Table("bill", 0, T(165));
  Key("Bill_ID", 165);
  // The type is marked as part of the main text and stands next to the number in bill_tid, so a
  // bill reads as its type and number. A number alone could belong to bills of several types.
  FK("bill_type_id", "btype_id", 178, {SQL::foDefMainString}, "btype_id");
  Main("bill_tid", 176);
  Date("Movement_Date", 24, {SQL::foDefOnSearch});
  // The total is an expression built by the stock helpers, so the line is put together here and
  // only the alias is added.
  Field(SQL::ftFloatField, "," + Stor().CorrectBilltotalPrivilage(false, false, false, false, "bill") + " as Total",
        T(5046));
  Str("R_ID", 107);
  FK("Client_ID", "Client_ID", 134, {SQL::foDefOnSearch});
  FK("Bill_Bonds_ID", "Bn_Id", 273);
  FK("User_ID", "User_Permissions_ID", 60, {SQL::foSearchByInnerJoin});
  FK("Bill_Madeen_Acc", "Acc_Id", 2536);
  FK("Bill_Dean_Acc", "Acc_Id", 2537);
  FK("cc_id", "CC_Id", 1573);
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Float("Cur_Equal", 276);
  FK("Del_id", "del_ID", 190);
  Float("Del_Pers", 544);
  Str("Notes", 105);
  Field(SQL::ftBooleanField, "Pay_Type", 3026);
  // The bill's own id is selected twice more, under the names of the keys of the two tables made
  // in BillReferences. If bill 5 is the origin of bill 9, then bill 5 finds 9 through orginbillid,
  // the key of "subbills", and bill 9 finds 5 through subbillid, the key of "orginbills".
  FK(",Bill_ID as subbillid", "subbillid", T(354) + " " + T(101), {SQL::foSearchByInnerJoin});
  FK(",Bill_ID as orginbillid", "orginbillid", T(354) + " " + T(61), {SQL::foSearchByInnerJoin});
  FK("bill_brid", "br_id", 61, {SQL::foSearchByInnerJoin});
  Guid("bill_uuid");
  CustomFields(2);
  // The join takes a bill only together with its type. Both conditions below are added to this one
  // where line, so a bill has to meet the two of them.
  Lines({"from bill", "inner join bill_type on bill_type_id=btype_id ", "where bill_Id>0"});
  Condition(Stor().AddBillGeneralConDtions(nullptr, true, "bill", false));
  Condition(Functions().AddBranshBill(nullptr));
  const std::pair<const char*, int> processes[] = {
      {"AllowGenerateBond", 474}, {"AllowGenerateStors", 376}, {"AllowLoadRef", 8350}, {"ManualRefClose", 6378}};
  // The processes are attached to the table by its name, so this follows its declaration.
  for (const auto& [process, caption] : processes) tables_.AddApprovalProcess("bill", process, T(caption), "");
}

// The same rows of bill_references are declared twice, once for each direction. Each table has one
// end of the reference as its key and joins bill on the other end, so the number shown is that of
// the bill at the far end.
void TQuendaDeclarer::BillReferences() {
  Table("subbills", 0, T(354) + " " + T(61) + ")");
  Key(" billref_orginbillid as orginbillid", T(537));
  FK(",billref_subbillid as subbillid", "bill_ID", T(378), {SQL::foDefOnSearch});
  Main("bill_tid", 176);
  Lines({"from bill_references", "inner join bill on bill.bill_id=billref_subbillid", "where 1"});

  Table("orginbills", 0, T(354) + " " + T(101) + ")");
  Key(" billref_subbillid as subbillid", T(537));
  FK(",billref_orginbillid as orginbillid", "bill_ID", T(4873), {SQL::foDefOnSearch});
  Main("bill_tid", 176);
  Lines({"from bill_references", "inner join bill on bill.bill_id=billref_orginbillid", "where 1"});
}

void TQuendaDeclarer::Branches() {
  Table("comp_branchs", 477, T(61));
  Key("br_id", 2303);
  Names("br_name", "br_latinname", "name", 2307);
  Tree("br_fatherid", 2314);
  Str("br_code", 243);
  Guid("br_uuid");
  // The limit is -1 and not 0 as in most tables, so branch 0 is included.
  Lines({"from comp_branchs", "where br_id>-1"});
  Condition(Functions().AddGeneralBranchCondtions(nullptr, true, "comp_branchs"));
}

void TQuendaDeclarer::Users() {
  Table("user_permissions", 75, T(60));
  Key("User_Permissions_ID");
  Main("Name", 912, "name", " ");
  Lines({"from user_permissions", "where User_Permissions_ID>0"});
  Condition(Functions().AddGeneralUserCondtions(nullptr));

  Table("user_pertemplate", 573, T(2012));
  Key("template_ID");
  Names("templateName", "templateeName", "name", 912, "  ");
  Lines({"from user_pertemplate", "where template_ID>0"});
}

void TQuendaDeclarer::Vouchers() {
  Table("bond_type", 35, T(2582));
  Key("bn_typeid");
  Names("bn_name", "bn_Ename", "bn_name", 2378);
  Lines({"from bond_type", "where bn_typeid>0"});
  Condition(Functions().AddBranshBn(nullptr));

  Table("acc_bonds", 0, T(273));
  Key("Bn_Id", 537, "Bn_Id");
  FK("bond_type_id", "bn_typeid", 2378, {SQL::foDefMainString});
  Main("Bn_Origin", 151);
  Date("Bn_Date", 24, {SQL::foDefOnSearch});
  Float("bn_total", 3037);
  Str("bond_r_id", 107);
  Str("Bn_Note", 105);
  FK("Bn_UserId", "User_Permissions_ID", 60, {SQL::foSearchByInnerJoin});
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Float("Cur_Equal", 276);
  FK("bond_brid", "br_id", 61, {SQL::foSearchByInnerJoin});
  Guid("bn_uuid");
  CustomFields(3);
  Lines({"from acc_bonds", "where Bn_Id>0"});
  // The word "and" is passed along, so that the branch condition can follow the where line.
  Condition(Branch().addbranchConditionToSql("bond_brid", nullptr, "", "and"));
  // The currency column of vouchers is a column, never the base currency's id.
  Condition(TDc_AccFunctions::CorrectCurrency(0, nullptr, "acc_bonds"));
  tables_.AddApprovalProcess("acc_bonds", "TransferAcc", T(4831), "");

  Table("paper_notetype", 486, T(3704));
  Key("pnt_id");
  Names("pnt_name", "pnt_ename", "pnt_name", 9343);
  Lines({"from paper_notetype", "where pnt_id>0"});
  // The column is qualified with its table, so the condition stays clear when other tables are
  // joined.
  Condition(Functions().AddBranshPn(nullptr, "paper_notetype.pnt_id"));
}

void TQuendaDeclarer::PaperNotes() {
  Table("paper_note", 0, T(3771));
  Key("pn_id", 537, "pn_id");
  FK("pn_type", "pnt_id", 9343, {SQL::foDefMainString});
  Main("pn_tid", 537);
  Int("pn_number", 2593);
  Int("pnt_enternalnum", 2595);
  Date("pn_releasedate", 2564);
  Date("pn_MaturityDate", 7547);
  FK("pn_fto_accid", "Acc_Id", 1338);
  FK("pn_fto_ccid", "cc_id", 43);
  FK("pn_accid", "Acc_Id", 1304);
  FK("pn_ccid", "cc_id", 9682);
  // pn_orginid holds a bill's id only when pn_orgin is 2. For other origins the link becomes 0,
  // which matches no bill because bills are limited to ids above 0. Without the test the id of
  // something else could point to an unrelated bill.
  FK(",if(pn_orgin=2,pn_orginid,0) as Bill_ID", "Bill_ID", T(165));
  Float("pn_value", 3037);
  Float("pn_ComValue", 2535);
  Float("pn_remainVal", 4381);
  FK("pn_curid", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Float("pn_curequal", 276);
  Str("pn_note", 105);
  FK("pn_uid", "User_Permissions_ID", 60, {SQL::foSearchByInnerJoin});
  FK("pn_brid", "br_id", 61, {SQL::foSearchByInnerJoin});
  Guid("pn_uuid");
  CustomFields(14);
  Lines({"from paper_note", "where pn_id>0"});
  Condition(Branch().addbranchConditionToSql("pn_brid", nullptr, "", "and"));
}

void TQuendaDeclarer::BillLines() {
  // The last argument is false, as for journal lines: these tables are declared without a default
  // search.
  Table("bill_detail", 0, T(449), false);
  Key("Bill_Detail_ID", 537, "Bill_Detail_ID");
  FK(",bill.Bill_ID as Bill_ID", "Bill_ID", T(165), {SQL::foSearchByInnerJoin});
  FK("Process_Material_ID", "Material_id", 52, {SQL::foSearchByInnerJoin});
  FK("Unit_ID", "ut_id", 501, {SQL::foSearchByInnerJoin});
  // Both texts are opened conditions that the lines below finish with a column and ",0)". Only
  // direction 1 counts as in; other values, 0 among them, go to the out side.
  const std::string in = "if(bill_type.BType_iO=1,", out = "if(bill_type.BType_iO!=1,";
  // Amounts are stored in the base unit and divided by the size of the line's unit. With 24 stored
  // and a unit of 12 the amount is 2; on a bill of direction 1 InAmount is then 2 and OutAmount 0.
  Field(SQL::ftFloatField, ",Amount / units.ut_equal as Amount", T(128));
  Field(SQL::ftFloatField, "," + in + "Amount,0) / units.ut_equal as InAmount", T(524));
  Field(SQL::ftFloatField, "," + out + "Amount,0) / units.ut_equal as OutAmount", T(525));
  Field(SQL::ftFloatField, ",Mat_Gift / units.ut_equal as GiftAmount", T(3497));
  Field(SQL::ftFloatField, "," + in + "Mat_Gift,0) / units.ut_equal as InGiftAmount", T(3497) + " (" + T(524) + ")");
  Field(SQL::ftFloatField, "," + out + "Mat_Gift,0) / units.ut_equal as OutGiftAmount", T(3497) + " (" + T(525) + ")");
  // Amounts of a line are in its bill's currency, at the bill's rate and date.
  auto currency = [this](const std::string& line, const std::string& caption) {
    Currency(line, caption, "bill.Cur_Id", "bill.Cur_Equal", "bill.Movement_Date");
  };
  const TBC_user& user = s_.user();
  // Price and cost come from the user's helpers instead of straight from the columns, so what the
  // user may see is settled inside the expression. The price text is kept because the total
  // further down needs it again.
  const std::string price = user.CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type",
                                                       "Bill_detail");
  // One function for both uses of the cost, which differ in a single flag: the unit price is built
  // with with_item_vat off and the line total with it on.
  auto cost = [&user](bool with_item_vat) {
    return user.CorrectCostPricePrivilage(false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                          "bill_type.per_level", "bill_detail.costprice", with_item_vat,
                                          "bill_detail.Amount", "units.Ut_Equal", false);
  };
  currency("," + price + " as Price", T(2229));
  currency("," + cost(false) + " as NetPrice", T(4390));
  // Only a comma is put before this text, so its alias has to come from the helper, unlike in the
  // lines around it.
  currency("," + Stor().CorrectCostbuyPricePrivilage(true, false, true), T(4301));
  Float("bd_vatper", 4764);
  currency(",bd_vatval as bd_vatval", T(294));
  Float("bd_dicountper", 2372);
  currency(",MatDiscount as MatDiscount", T(373));
  Field(SQL::ftFloatField, ",bd_dicountper2 as bd_dicountper2", T(2372) + " 2");
  currency(",MatDiscount2 as MatDiscount2", T(373) + " 2");
  currency(",MatAdd as MatAdd", T(5640));
  // The price applies to the line's unit, so it is multiplied by the amount in that unit and not
  // by the stored one: 24 pieces in a unit of 12 at a price of 5 give 5 * 2 = 10. The price text
  // stands directly before the *, so it has to work as a single factor.
  currency("," + price + "* (Amount / units.ut_equal) as TotalPrice", T(3037));
  currency("," + cost(true) + "* (Amount / units.ut_equal) as TotalNetPrice", T(3425));
  // Opens the condition shared by the three store columns: the delivery stores count only when the
  // line has neither store of its own.
  const std::string both_empty = "if((Store_From_ID=0) and (Store_To_ID=0),";
  // Gives one store for the line, preferring the one goods leave. From 4 to 5 gives 4, and from 0
  // to 4 gives 4. If both are 0, the delivery stores are read the same way: bd_delvstor, or
  // bd_delvtostor when that is 0.
  FK("," + both_empty + "if(bd_delvstor=0,bd_delvtostor,bd_delvstor),if(Store_From_ID=0,Store_To_ID,Store_From_ID))  as Store_ID",
     "Storage_ID", T(185));
  FK("," + both_empty + "bd_delvstor,Store_From_ID)  as Store_From_ID", "Storage_ID", T(1808));
  FK("," + both_empty + "bd_delvtostor,Store_To_ID)  as Store_To_ID", "Storage_ID", T(1809));
  Date("Expire_Date", 3179);
  Str("m_sn", 248);
  Float("m_length", 506);
  Float("m_width", 508);
  Float("m_height", 509);
  Float("m_count", 278);
  Str("Acc_Notes", 105);
  FK("bd_colorid", "msd_id", 556);
  FK("bd_sizeid", "msd_id", 557);
  FK("bd_Sourceid", "msd_id", 253);
  FK("bd_percentid", "msd_id", 558);
  FK("bd_ccid", "cc_id", 43);
  CustomFields(7);
  // The expressions above use columns of bill, units and bill_type, so all three joins are needed.
  // bill_type is joined through a column of bill and has to come after it. These are inner joins,
  // so a line without its bill, unit or type is not returned.
  Lines({"from bill_detail", "inner join bill on bill.bill_id=bill_detail.bill_id",
         "inner join units on units.ut_id=bill_detail.unit_id",
         "inner join bill_type on bill_type.btype_id=bill.bill_type_id", "where Bill_Detail_ID>0"});
}

void TQuendaDeclarer::JournalLines() {
  Table("acc_moneymoves", 0, T(5010), false);
  Key("MM_Id", 537, "MM_Id");
  FK("MM_Bn_Id", "Bn_Id", 273, {SQL::foSearchByInnerJoin});
  FK("MM_Acc_Id", "Acc_Id", 1338, {SQL::foSearchByInnerJoin});
  FK("MM_CC", "cc_id", 43);
  // A line's value is positive for debit and negative for credit, in its own currency and rate.
  auto currency = [this](const std::string& line, int caption) { Currency(line, T(caption), "Cur_Id", "Cur_Equal", "mm_Date"); };
  currency(",MM_Val as MM_Val", 529);
  // A value of 50 gives debit 50 and credit 0, and -30 gives debit 0 and credit 30. Both columns
  // are therefore never negative, and a value of 0 leaves both at 0.
  currency(",if(MM_Val>0,MM_Val,0) as Debit_Val", 79);
  currency(",if(MM_Val<0,MM_Val*-1,0) as Credit_Val", 81);
  Date("mm_Date", 24, {SQL::foDefOnSearch});
  Str("MM_Note", 105);
  FK("Cur_Id", "Cur_Id", 135, {SQL::foSearchByInnerJoin});
  Float("Cur_Equal", 276);
  Str("mm_r_id", 107);
  FK("MM_RAcc_Id", "Acc_Id", 1304);
  FK("mm_delid", "del_ID", 190);
  Float("mm_vatper", 4764);
  Float("mm_vatval", 294);
  CustomFields(6);
  Lines({"from acc_moneymoves", "where MM_Id>0"});
}

// ---- custom forms and id rules -------------------------------------------------------------

void TQuendaDeclarer::CustomForms() {
  const auto& source = ddecl::Sources().CustomForms;
  if (!source) return;
  for (const TCatalogueCustomForm& form : source(s_)) {
    const std::string& K = form.field_id;
    // The table and its key must be present and plain. The four other columns may be empty, in
    // which case the parts below that use them are left out or fall back.
    bool plain = IsPlainName(form.fm_tbname) && IsPlainName(K);
    for (const std::string* column : {&form.field_name, &form.field_ename, &form.field_OriginId, &form.field_uuid})
      plain = plain && (column->empty() || IsPlainName(*column));
    // One bad name drops the whole form, with a log entry, and the loop goes on with the next
    // form.
    if (!plain) {
      tables_.Log("custom form " + std::to_string(form.fm_id) + " left out: its table or a column is not a plain name");
      continue;
    }
    Table(form.fm_tbname.c_str(), 0, form.Display_Name, form.fm_iscard);
    // The second name joins table and key, so a table cars with the key id also answers to
    // "carsid". This tells forms apart whose keys have the same name.
    Key(" " + K + " as " + K, T(537), form.fm_tbname + K);
    if (!form.field_name.empty())
      t_->SQL().Add("," + NameItem(form.field_name, form.field_ename, "name") + " ", SQL::ftStringMainField,
                    form.Display_Name);
    if (!form.field_OriginId.empty())
      FK("," + form.field_OriginId + " as " + form.field_OriginId, form.field_OriginId.c_str(), form.fm_fathername);
    // The form's id serves as its card number, so a form can have custom fields like the built-in
    // tables.
    CustomFields(form.fm_id);
    if (!form.field_uuid.empty())
      t_->SQL().Add("," + form.field_uuid, SQL::ftGUIDField, "guid", form.field_uuid);
    t_->SQL().Add("from " + form.fm_tbname);
    t_->SQL().Add("where " + K + ">0");
    Condition(form.Conditions);
  }
}

void TQuendaDeclarer::IdRules() {
  // A local reference is captured so that the handler holds the session itself. Capturing this
  // would leave it with the declarer, which no longer exists when the handler runs. The session
  // has to outlive the tables.
  Tu_session& session = s_;
  // Both tables share the two handlers, which tell them apart by name.
  auto def_new_id = [&session](TMarluxDataBuliderTable& table, int& value) {
    // Only 0 is replaced, so an id that is already given stays. If the session lacks the helper,
    // the value remains 0.
    if (value != 0) return;
    if (table.Name() == "currency" && session.AccFunctions()) value = session.AccFunctions()->GetBasicCurrencyId();
    if (table.Name() == "comp_branchs" && session.Branch()) value = session.Branch()->br_id;
  };
  // Refusing raises; a passing id leaves the result as the table started it.
  auto check_is_allow_id = [](TMarluxDataBuliderTable& table, int value, bool&) {
    // Currency 0 is refused, so a currency that found no default above does not pass. Branch 0
    // does pass, which agrees with the limit br_id>-1 in Branches.
    if (table.Name() == "currency" && value == 0) throw EAccountException::CreateTerm(6109, 1410);
  };
  for (const char* name : {"currency", "comp_branchs"}) {
    // The result is dereferenced directly, so both tables must have been declared under exactly
    // these names, which are also the ones the handlers compare.
    TMarluxDataBuliderTable& table = *tables_.GetTableByName(name);
    table.SetOnTableGetDefNewID(def_new_id);
    table.SetOnTableCheckIsAllowID(check_is_allow_id);
  }
}

}  // namespace quenda
