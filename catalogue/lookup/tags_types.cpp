// Searches of bill types and bond types that the session's branch and user may use.
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"

namespace quenda::lookup {
namespace detail_tags_types {

// The helper writes straight into the builder's SQL instead of returning a condition, so call this
// only while the WHERE clause is being built, after its first condition.
void AddAllowedBillTypes(TFindBuilder& b) { b.Functions().AddBranshBill(&b.Sql(), "bill_type.BType_ID", true, false); }

// The text opens with And, so it can only follow another condition. Direction(-1) gives "And
// (bill_type.BType_iO = -1)".
std::string Direction(int io) { return " And (bill_type.BType_iO = " + std::to_string(io) + ")  "; }
// The outer parentheses keep the Or to itself. Without them an exchange type would pass whatever
// the name, bond and branch conditions say.
constexpr const char* kNoDirectionOrExchange = " And ((bill_type.BType_iO = 0) or (BType_exchange='Y'))  ";

// The head, name condition and the filters of one member; then run and present.
template <class Filters>
void BillTypes(TFindBuilder& b, const char* id_line, bool all_fields, Filters filters) {
  b.Begin("BType_ID", "BType_Name", "", "");
  b.Add("SELECT ");
  b.AddName("BType_Name", "BType_EName", "BType_Name", false);
  // The name is selected first, so the id text brings its own comma.
  b.Add(id_line);
  // The extra columns come last, so the name and id keep the positions that Caption and Hide use
  // below.
  if (all_fields && b.Find.GetAllFields) b.Add(",bill_type.*");
  b.Add("FROM");
  b.Add("  bill_type");
  b.Add("WHERE");
  // This is the first condition after WHERE, hence false. The bond search, where the name
  // condition follows others, passes true. The filters run next because their texts open with And.
  b.AddLike("BType_Name", "BType_EName", false);
  filters();
  b.ExecuteSearch();
  b.Caption(0, 178);
  b.Hide({1});
}

void STag_BillTypesByDirection(TFindBuilder& b) {
  BillTypes(b, "  ,bill_type.BType_ID", true, [&b] {
    AddAllowedBillTypes(b);
    const int io = b.P.FBtype_IO;
    // With 0 neither the direction nor the bond flag is tested, and Fhasbond is not read.
    if (io == 0) return;
    // Here -1 selects direction 0 together with the exchange types, not direction -1. Any other
    // value is compared as it stands, so 1 gives BType_iO = 1.
    b.Add(io == -1 ? kNoDirectionOrExchange : Direction(io));
    // Only 2 selects types without a bond; 0, 1 and other values ask for BType_Has_Bond=1.
    if (b.P.Fhasbond == 0)
      b.Add("And bill_type.BType_Has_Bond=1");
    else
      b.Add(std::string("And bill_type.BType_Has_Bond= ") + (b.P.Fhasbond == 2 ? "0" : "1"));
  });
}

void STag_OutBillTypesWithBond(TFindBuilder& b) {
  BillTypes(b, "  ,bill_type.BType_ID", true, [&b] {
    b.Add(Direction(-1));
    b.Add("And bill_type.BType_Has_Bond=1");
    AddAllowedBillTypes(b);
  });
}

void STag_BillTypesByFlags(TFindBuilder& b) {
  BillTypes(b, "  ,bill_type.BType_ID", true, [&b] {
    const TFindParams& p = b.P;
    // 0 means direction 0 or exchange, -2 leaves the direction open, and other values, -1
    // included, are compared literally. This differs from the coding of FBtype_IO above.
    if (p.FBillinType_billtypeinout == 0)
      b.Add(kNoDirectionOrExchange);
    else if (p.FBillinType_billtypeinout != -2)
      b.Add(Direction(p.FBillinType_billtypeinout));
    // The store flag is tested only when asked for; it then wants the types that move stock or
    // those that do not.
    if (p.FBillinType_CheckStor)
      b.Add(p.FBillinType_HasSotr ? "And bill_type.BType_Has_Store=1" : "And bill_type.BType_Has_Store=0");
    AddAllowedBillTypes(b);
    // When an Ignor flag is set, its partner value is not read at all.
    if (!p.FBillinType_IgnorHasBond)
      b.Add(p.FBillinType_HasBond ? "And bill_type.BType_Has_Bond=1" : "And bill_type.BType_Has_Bond=0");
    if (!p.FBillinType_IgnorReturn)
      b.Add(p.FBillinType_IsReturn ? "And bill_type.WorkasResturn='Y'" : "And bill_type.WorkasResturn='N'");
    // An empty list must add nothing, because "in ()" is not valid SQL.
    if (!p.FBillTypeList.empty()) b.Add("and BType_ID in (" + IdText(p.FBillTypeList) + ")");
  });
}

void STag_InBillTypesWithoutBond(TFindBuilder& b) {
  BillTypes(b, " , bill_type.BType_ID", true, [&b] {
    b.Add(Direction(1));
    b.Add("And bill_type.BType_Has_Bond= 0");
    AddAllowedBillTypes(b);
  });
}

void STag_OutBillTypesWithoutBond(TFindBuilder& b) {
  // Passing false makes GetAllFields irrelevant here: bill_type.* is not added.
  BillTypes(b, " , bill_type.BType_ID", false, [&b] {
    b.Add(Direction(-1));
    b.Add("And bill_type.BType_Has_Bond= 0");
    AddAllowedBillTypes(b);
  });
}

// The presets of the bill-type flags: direction, store check, store flag, return and return
// flag; the bond flag is always ignored and no list is given.
template <int Io, bool IgnorReturn, bool IsReturn, bool CheckStor, bool HasSotr>
void STag_BillTypePreset(TFindBuilder& b) {
  // A reference, so the preset overwrites the caller's parameters in the builder before
  // STag_BillTypesByFlags reads them.
  TFindParams& p = b.P;
  // Has no effect on the SQL while FBillinType_IgnorHasBond is true.
  p.FBillinType_HasBond = true;
  p.FBillinType_billtypeinout = Io;
  p.FBillinType_IgnorReturn = IgnorReturn;
  p.FBillinType_IsReturn = IsReturn;
  p.FBillinType_IgnorHasBond = true;
  p.FBillinType_CheckStor = CheckStor;
  p.FBillinType_HasSotr = HasSotr;
  p.FBillTypeList.clear();
  STag_BillTypesByFlags(b);
}

void STag_BondTypes(TFindBuilder& b) {
  b.Begin("bn_typeid", "bn_name", "", "");
  b.Add("SELECT ");
  b.Add("bond_type.bn_typeid");
  b.AddName("bn_name", "bn_Ename", "bn_name");
  b.Add("  ");
  if (b.Find.GetAllFields) b.Add(",bond_type.*");
  b.Add("FROM");
  b.Add("  bond_type");
  b.Add("WHERE");
  // FpaymentMethod_isInOUtType wins over FpaymentMethod_ispayment. Otherwise a payment selects 2
  // and anything else 1. One condition is written in each case, so the branch and name filters can
  // follow it.
  if (b.P.FpaymentMethod_isInOUtType)
    b.Add("Bntype_io!=0");
  else
    b.Add(b.P.FpaymentMethod_ispayment ? "Bntype_io=2" : "Bntype_io=1");
  b.Functions().AddBranshBn(&b.Sql());
  b.AddLike("bn_name", "bn_Ename", true);
  b.ExecuteSearch();
  b.HideIdShowName(210, 150);
}

}  // namespace detail_tags_types

void AddTypeTags(TTagTable& table) {
  using namespace detail_tags_types;
  // Each set of template arguments is a separate plain function, so it fits the table like the
  // others. For example, 81 asks for direction -1 and WorkasResturn='N'; its last argument is
  // unused because the store check is off. 85 ignores returns but requires BType_Has_Store=1.
  table.insert(table.end(), {{18, STag_BillTypesByDirection},
                             {42, STag_BondTypes},
                             {43, STag_OutBillTypesWithBond},
                             {44, STag_BillTypesByFlags},
                             {123, STag_BillTypesByFlags},
                             {45, STag_InBillTypesWithoutBond},
                             {46, STag_OutBillTypesWithoutBond},
                             {81, STag_BillTypePreset<-1, false, false, false, true>},
                             {82, STag_BillTypePreset<1, false, true, false, true>},
                             {85, STag_BillTypePreset<-1, true, false, true, true>},
                             {86, STag_BillTypePreset<1, true, false, true, true>},
                             {87, STag_BillTypePreset<0, false, false, true, true>},
                             {167, STag_BillTypePreset<1, true, false, false, false>},
                             {168, STag_BillTypePreset<-1, true, false, false, false>}});
}

}  // namespace quenda::lookup
