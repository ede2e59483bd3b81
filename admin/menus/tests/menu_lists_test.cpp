/*
 * Fills the type tables with a few rows each and checks the commands the build generates from
 * them: their parent menu, numbers and parameters. MenuListsTest adds these rows on top of the
 * base fixture, and the tests then set inputs and build. A second test takes a small tree shaped
 * by a template and runs the collapsing and clean-up steps on it directly, in that order.
 */
#include "admin/menus/menu_builder_p.h"
#include "admin/menus/tests/menu_db_fixture.h"

namespace quenda::test {
namespace {

class MenuListsTest : public MenuDbTest {
 protected:
  // The base SetUp has to run first, since it creates the session that Sql works on. The rows mix
  // shared and empty menu names, so that both grouped and ungrouped entries come up.
  void SetUp() override {
    MenuDbTest::SetUp();
    Sql("delete from bond_type; delete from paper_notetype; delete from tbl_custom_payments; delete from pos;"
        "delete from or_type; delete from cust_reports; delete from custom_forms;"
        "insert into bond_type (bn_typeid, bn_name, menuName, bondType_order) values"
        " (4,'Receipt','Cash',1),(3,'Payment','Cash',2),(8,'Journal','',3);"
        "insert into paper_notetype (pnt_id, pnt_name, pnt_menu) values (2,'Cheque','');"
        "insert into tbl_custom_payments (cp_id, cp_arname, pre_level) values (1,'Low',1),(2,'Secret',3);"
        "insert into pos (id, pos_name) values (1,'Front'),(2,'Back');"
        "insert into or_type (Ortype_Id, Ortype_Name) values (6,'Order');"
        "insert into cust_reports (rep_id, rep_name, MenuName) values (11,'Plain',''),(12,'Grouped','Mine');"
        "insert into custom_forms (fm_id, fm_menuname) values (30,'Forms A'),(31,'Forms A');");
  }
  std::string ParentOf(const std::string& name) {
    const TDC_Menu* m = Menu().ItemByName(name);
    if (!m) return "<none>";
    return m->Parent ? m->Parent->Name : "";
  }
};

TEST_F(MenuListsTest, GeneratedEntriesLandInTheirMenusWithTheirNumbers) {
  // Level 2 admits the payment with pre_level 1 and leaves out the one with pre_level 3.
  inputs.per_level = 2;
  inputs.Cur_Pospos = 2;
  inputs.CustomForms = {{31, "Forms A", "Forms A", "Second"}, {30, "Forms A", "Forms A", "First"}};
  Build();
  struct Case {
    std::string name, parent;
    int menuId, formId, intParam;
  };
  // A generated number is the form id times 1000 plus the row's id: 35 * 1000 + 4 = 35004. A group
  // adds 1,000,000 and has IntParam 0, as in 1035003. The report entry of a custom form adds 500
  // to stay apart from the form's own command: 894000 + 500 + 30 = 894530.
  const std::vector<Case> cases{
      {"DynamicBn_Group_3", "N_Voucher", 1035003, 35, 0},
      {"DynamicBn_4", "DynamicBn_Group_3", 35004, 35, 4},
      {"DynamicBn_8", "N_Voucher", 35008, 35, 8},
      {"Dynamicpayper_2", "N_PaperNote", 642002, 642, 2},
      {"DynamicCustpayment_1", "N_cust_bns", 637001, 637, 1},
      {"DynamicPos_2", "n_mnuPOS", 197002, 197, 2},
      {"DynamicOrder_6", "NOrder", 53006, 53, 6},
      {"DynamicCustRep_11", "N_CustRep", 497011, 497, 11},
      {"DynamicCustRep_Group_12", "N_Report", 1497012, 497, 0},
      {"DynamicCustRep_12", "DynamicCustRep_Group_12", 497012, 497, 12},
      {"DynamicForms_Group_30", "N_CustFroms", 1894030, 894, 0},
      {"DynamicForms_31", "DynamicForms_Group_30", 894031, 894, 31},
      {"DynamicFormsReport_30", "N_CustFromsReports", 894530, 894, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDC_Menu* m = Menu().ItemByName(c.name);
    // A missing command ends the whole test here, because the checks below dereference the
    // pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ParentOf(c.name), c.parent);
    EXPECT_EQ(m->MenuId, c.menuId);
    EXPECT_EQ(m->FormId, c.formId);
    EXPECT_EQ(m->IntParam, c.intParam);
  }
  EXPECT_EQ(ParentOf("DynamicCustpayment_2"), "<none>");  // above the user's level
  EXPECT_EQ(ParentOf("DynamicPos_1"), "<none>");          // not this workstation's point of sale
  EXPECT_TRUE(Menu().HavePaperNotes());
  EXPECT_TRUE(Menu().ItemByName("DynamicBn_4")->MenuTypes.Has(TMenuType::mtDynamicBonds));
  EXPECT_TRUE(Menu().ItemByName("DynamicCustRep_11")->Defalut);
  EXPECT_EQ(Menu().ItemById(894)->Name, "N_CustFromsReports");  // shares its id with N_CustomizeForm
}

TEST_F(MenuListsTest, SingleSubMenusCollapseAndEmptyMainMenusGo) {
  // Only N_Storage at the top: its direct entries replace it, without their own sub-entries.
  Sql("insert into custom_menu (cm_id, cm_menuid, cm_fatherid, cm_Origin, cm_OriginId, cm_visible) values"
      " (1,1,0,0,0,'Y'),(2,2,1,0,0,'Y'),(3,675,1,0,0,'Y'),(4,207,3,0,0,'Y'),(5,9,1,0,0,'Y');");
  TMenuBuildOptions o;
  o.LoadUserTemplate = false;
  Build(o);
  // Collapsing applies to a tree with a single top menu, so this has to hold before the next step
  // means anything.
  ASSERT_EQ(Menu().Count(), 1);
  // The order matters. Collapsing lifts N_MaterialC, N_Barcode and N_matpr to the top and drops
  // the entry below N_Barcode; only then is N_Barcode an empty main menu that the clean-up can
  // remove, which leaves two.
  CollapseSingleFathers(Menu());
  CleanupMenus(Menu());
  ASSERT_EQ(Menu().Count(), 2);
  EXPECT_EQ(Menu().Get(0)->Name, "N_MaterialC");
  EXPECT_EQ(Menu().Get(1)->Name, "N_matpr");  // N_Barcode came over empty and went as a main menu
  EXPECT_EQ(Menu().ItemByName("N_BuildAndPrintBarcode"), nullptr);
}

}  // namespace
}  // namespace quenda::test
