#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "stock/service/mat_spec.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

class StockServiceTest : public StockDbTest {};

TEST_F(StockServiceTest, TableNamesFollowTheFlagAndTheAutoPostOption) {
  using Getter = std::string (TDc_StorFunctions::*)(bool) const;
  const std::vector<std::pair<Getter, std::string>> names{
      {&TDc_StorFunctions::GetPOsBilltblName, "bill"},
      {&TDc_StorFunctions::GetPOsBillDettblName, "bill_detail"},
      {&TDc_StorFunctions::GetPOsBillDiscountstblName, "bill_discounts"},
      {&TDc_StorFunctions::GetPOsAddTbName, "add_tb"},
      {&TDc_StorFunctions::GetPosBillDeliveryTbName, "bill_Delivery"},
      {&TDc_StorFunctions::GetPosBillMMdetailsTbName, "bill_addmmdetails"},
      {&TDc_StorFunctions::GetPOsPaymentDettblName, "bill_paymentsdet"},
      {&TDc_StorFunctions::GetPOsReferenceDettblName, "bill_references"}};
  for (const auto& [get, plain] : names) {
    Opt().AutoPostPosBills = false;
    EXPECT_EQ((Stor().*get)(true), "pos_" + plain);
    EXPECT_EQ((Stor().*get)(false), plain);
    Opt().AutoPostPosBills = true;
    EXPECT_EQ((Stor().*get)(true), plain);
    EXPECT_EQ((Stor().*get)(false), plain);
  }
}

TEST_F(StockServiceTest, NewHelperSerialisesEmptyCacheFields) {
  const auto o = boost::json::parse(Stor().ToJson()).as_object();
  EXPECT_EQ(o.at("FLastCostSql").as_string(), "");
  EXPECT_EQ(o.at("FLastCostResult").as_string(), "");
  EXPECT_EQ(o.at("FMatCostPriceBeforeBillResult").as_string(), "");
  EXPECT_EQ(o.at("FLastCostDAteTime").as_double(), 0.0);
}

TEST_F(StockServiceTest, StoreSonsAreCachedPerSessionGeneration) {
  Exec("delete from storage; insert into storage (Storage_ID, Storage_father_ID, Storage_Name) values "
       "(501,0,'a'),(502,501,'b'),(503,502,'c')");
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*session, 0), "0");
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*session, 501), "501,502,503");
  Exec("insert into storage (Storage_ID, Storage_father_ID, Storage_Name) values (504,501,'d')");
  // Same generation: the cached list stands.
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*session, 501), "501,502,503");
  // Another session's lookup empties the cache...
  auto other = NewSuiteSession();
  other->OpenCompanyConnection();
  other->ClearCach();
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*other, 501), "501,502,504,503");
  Exec("delete from storage where Storage_ID=504");
  // ...and switching back empties it again.
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*session, 501), "501,502,503");
  session->ClearCach();
  Exec("insert into storage (Storage_ID, Storage_father_ID, Storage_Name) values (505,503,'e')");
  EXPECT_EQ(TDc_StorFunctions::GetCashStorSons(*session, 501), "501,502,503,505");
  EXPECT_EQ(Stor().GetSubStorForStorlist({502, 501}), "502,503,505,501,502,503,505");
  EXPECT_EQ(Stor().GetSubStorForStorlist({}), "");
}

TEST_F(StockServiceTest, SpecificationCacheKeepsUnknownIdsUntilEmptied) {
  Exec("delete from mat_specdef");
  TDc_MatSpec::ClearCachMatSpec();
  EXPECT_EQ(TDc_MatSpec::GetCachMatSpec(*session, 0), nullptr);
  std::shared_ptr<TDc_MatSpec> unknown = TDc_MatSpec::GetCachMatSpec(*session, 77);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->msd_id, 0);
  EXPECT_EQ(unknown->msd_color, TDc_MatSpec::kNoColor);
  Exec("insert into mat_specdef (msd_id, msd_sectionid, msd_name) values (77, 0, 'Red')");
  std::string name = "kept";
  TDc_MatSpec::GetMatSpecificationName(*session, 77, name);
  EXPECT_EQ(name, "");  // still the cached empty record
  TDc_MatSpec::ClearCachMatSpec();
  TDc_MatSpec::GetMatSpecificationName(*session, 77, name);
  EXPECT_EQ(name, "Red");
  name = "kept";
  TDc_MatSpec::GetMatSpecificationName(*session, 0, name);
  EXPECT_EQ(name, "kept");
}

TEST_F(StockServiceTest, SpecificationNamesAreUniquePerKind) {
  Exec("delete from mat_specdef; insert into mat_specdef (msd_id, msd_sectionid, msd_name) values (1, 0, 'Red')");
  TDc_MatSpec spec(*session);
  spec.msd_name = "  ";
  EXPECT_EQ(ErrCodeOf([&] { spec.CheckData(); }), 4401);
  spec.msd_name = "Red";
  spec.msd_sectionid = 1;  // another kind may use the name
  EXPECT_TRUE(spec.CheckData());
  spec.msd_sectionid = 0;
  EXPECT_EQ(ErrCodeOf([&] { spec.CheckData(); }), 4403);
  spec.msd_id = 1;  // the row itself
  EXPECT_TRUE(spec.CheckData());
  Opt().IsClosedFile = true;
  EXPECT_EQ(ErrCodeOf([&] { spec.CheckData(); }), 1402);
}

}  // namespace
}  // namespace quenda::test
