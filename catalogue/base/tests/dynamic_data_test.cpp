// The registry of dynamic-data references and the data builder's property bag.
#include <gtest/gtest.h>

#include "catalogue/base/data_builder_object.h"
#include "catalogue/base/dynamic_data.h"

namespace quenda::test {
namespace {

TEST(DataBuilderObjectTest, BagKeysIgnoreBlanksAndCase) {
  TMarluxDataBuliderObject object;
  object.SetPropS(" Caption ", "Items");
  EXPECT_EQ(object.Caption(), "Items");
  EXPECT_EQ(object.GetPropS("CAPTION"), "Items");
  // A missing entry is stored with its default, under the normalised key.
  EXPECT_EQ(object.GetPropI("Weight"), 0);
  ASSERT_EQ(object.Propeties().count("weight"), 1u);
  EXPECT_EQ(object.Propeties().at("weight").ToInt64(), 0);
}

TEST(DataBuilderObjectTest, CurrencyFromIdOrSource) {
  TMarluxDataBuilderCurrency by_id = 3;
  EXPECT_EQ(by_id.Source, csCustom);
  EXPECT_EQ(static_cast<int32_t>(by_id), 3);
  TMarluxDataBuilderCurrency by_source = csDefualtCurrency;
  EXPECT_EQ(by_source.CurrID, 0);
  EXPECT_TRUE(by_source == csDefualtCurrency);
  EXPECT_FALSE(TMarluxDataBuilderCurrency(7, csMainTable) == csCustom);  // only the source counts
}

class DynamicDataTest : public ::testing::Test {
 protected:
  TMG_DynamicData registry;
  TMarluxDataBuliderObject table_a, table_b, action;
};

TEST_F(DynamicDataTest, LookupFieldsWithTheViewPrefixAlsoRegisterTheBareName) {
  auto& ref = registry.NewReferance("Acc_material", "Items", {"v_Material_id", "process_material_id"});
  EXPECT_EQ(ref.AutoLookupFields, (std::vector<std::string>{"v_Material_id", "Material_id", "process_material_id"}));
  EXPECT_EQ(registry.GetRefByName("ACC_MATERIAL"), &ref);
  EXPECT_EQ(registry.GetRefByName("Acc_client"), nullptr);
}

TEST_F(DynamicDataTest, ANameIsDeclaredOnceAndRedeclaringForgetsItsUsers) {
  auto& ref = registry.NewOrGetReferance("Acc_client", "Clients", {"v_Client_ID"});
  ref.UsedByObjects.push_back(&table_a);
  try {
    registry.NewReferance("acc_CLIENT", "Clients", {});
    ADD_FAILURE() << "a second reference of one name was made";
  } catch (const EMG_DynamicData& e) {
    EXPECT_STREQ(e.what(), "Referance \"acc_CLIENT\" is already exists");
  }
  auto& again = registry.NewOrGetReferance("ACC_client", "other caption", {"x"});
  EXPECT_EQ(&again, &ref);
  EXPECT_TRUE(again.UsedByObjects.empty());
  EXPECT_EQ(again.RefCaption, "Clients");
  EXPECT_EQ(registry.Referances().Count(), 1);
}

TEST_F(DynamicDataTest, ActionsAreFoundByNameWithoutRegardToCase) {
  auto& ref = registry.NewReferance("Acc_bill", "Bills", {});
  int calls = 0;
  auto& open = ref.NewAction("Open", "Open the bill",
                             [&calls](TMarluxDataBuliderObject*, int, const std::string&, void*, bool& handled) {
                               ++calls;
                               handled = true;
                             },
                             &action, true, 5);
  auto& same = ref.NewAction("OPEN", "ignored", nullptr, nullptr, false, 9);
  EXPECT_EQ(&same, &open);
  EXPECT_EQ(same.Caption, "Open the bill");
  EXPECT_TRUE(same.ShowOnPopup);
  EXPECT_EQ(same.ActionWeight, 5);
  EXPECT_EQ(same.Referance, &ref);
  bool handled = false;
  same.OnAction(same.TableAction, 1, "", nullptr, handled);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(handled);
}

TEST_F(DynamicDataTest, ADepartingTableLeavesNoPointerBehind) {
  auto& ref = registry.NewReferance("Acc_units", "Units", {});
  ref.UsedByObjects = {&table_a, &table_b};
  ref.NewAction("Open", "Open", [](TMarluxDataBuliderObject*, int, const std::string&, void*, bool&) {}, &action, true, 0);
  registry.RemoveUser("acc_units", &table_a, {&action});
  EXPECT_EQ(ref.UsedByObjects, (std::vector<TMarluxDataBuliderObject*>{&table_b}));
  EXPECT_EQ(ref.Actions.front()->TableAction, nullptr);
  EXPECT_FALSE(ref.Actions.front()->OnAction);
  registry.RemoveUser("no such reference", &table_b);  // nothing to do
}

TEST_F(DynamicDataTest, UniqueValuesStayAscendingWithoutDuplicates) {
  auto& ref = registry.NewReferance("Acc_client", "Clients", {});
  EXPECT_EQ(ref.UniqueValuesStrList(), "");
  for (int v : {5, 1, 9, 5, 3, 1}) ref.AddUniqueVal(v);
  EXPECT_EQ(ref.UniqueValues, (std::vector<int>{1, 3, 5, 9}));
  EXPECT_EQ(ref.UniqueValuesStrList(), "1,3,5,9");
}

TEST_F(DynamicDataTest, ARowHoldsOneValuePerReference) {
  auto& client = registry.NewReferance("Acc_client", "Clients", {});
  auto& item = registry.NewReferance("Acc_material", "Items", {});
  TMG_DynamicData::TRefValList values;
  values.AddOrSetVal(&client, 7, "Bill");
  values.AddOrSetVal(&item, 3, "");
  values.AddOrSetVal(&client, 8, "Bill / client");
  EXPECT_EQ(values.Count(), 2);
  EXPECT_EQ(values.GetRefValue("ACC_client"), 8);
  EXPECT_EQ(values[0].Group, "Bill / client");
  EXPECT_EQ(values.GetRefValue("Acc_bill"), 0);
}

TEST(DynamicDataGlobalTest, ResettingTheProgramRegistryStartsEmpty) {
  TMG_DynamicData::Global().NewOrGetReferance("Acc_test_reset", "", {});
  TMG_DynamicData::ResetGlobal();
  EXPECT_EQ(TMG_DynamicData::Global().GetRefByName("Acc_test_reset"), nullptr);
}

}  // namespace
}  // namespace quenda::test
