// The tree walk with typed bounds and group members, on a small class tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Classes: 1 > 2 > 3, 1 > 4 (level 5); 6 is a group class (type 1) listing 7 and 8 as members,
// and 8 has a child 9; 10 is a plain class whose stray class_sons row must not count.
constexpr char kBranchBoundsFixture[] = R"(
delete from material_class; delete from class_sons;
insert into material_class (Material_Class_ID,Material_Class_Father,per_level,material_classtype) values
 (1,0,0,0),(2,1,0,0),(3,2,0,0),(4,1,5,0),(6,0,0,1),(7,0,0,0),(8,0,0,0),(9,8,0,0),(10,0,0,0);
insert into class_sons (class_FId,class_Id) values (6,7),(6,8),(10,3);
)";

class BranchBounds : public test::CompanyRowsTest<kBranchBoundsFixture> {
 protected:
  std::string Branch(int root, const TDc_Functions::TBranchBounds& b) {
    return TDc_Functions(conn_.get(), filters_).GetBranch(root, "material_class", "Material_Class_ID",
                                                          "Material_Class_Father", b);
  }
};

TEST_F(BranchBounds, GroupMembersEqualityBoundsAndCheckedNames) {
  TDc_Functions::TBranchBounds groups;
  groups.GroupFld = "material_classtype";
  groups.GroupValue = 1;
  groups.GroupTbl = "class_sons";
  groups.GroupFatherFld = "class_FId";
  groups.GroupIdFld = "class_Id";
  EXPECT_EQ(Branch(6, groups), "6,7,8,9");
  EXPECT_EQ(Branch(10, groups), "10");
  EXPECT_EQ(Branch(1, groups), "1,2,4,3");
  EXPECT_EQ(Branch(1, {}), "1,2,4,3");

  TDc_Functions::TBranchBounds level;
  level.Equal = {{"per_level", 0}};
  EXPECT_EQ(Branch(1, level), "1,2,3");

  level.Equal = {{"per_level=0 or 1", 0}};
  EXPECT_ANY_THROW(Branch(1, level));
}

}  // namespace
}  // namespace quenda
