// Date fields of a query shown in the Hijri calendar when the company uses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

TEST(HijriField, DateFieldsFollowTheHijriOption) {
  const std::string db = test::CompanySchemaDatabase("hijri_field");
  auto session = test::NewSession(db, db);
  TBc_Functions f(*session);
  std::unique_ptr<TQuery> q = session->Connection().CreateQuery();
  q->SQL().SetText("select cast('2024-03-11' as date) as d, cast('2024-03-11 10:20:30' as datetime) as t, "
                   "'2024-03-11' as s, cast(null as date) as n");
  q->Open();

  f.SetHijriField(*q);  // option off: shown as they are
  EXPECT_EQ(q->FieldByName("d").DisplayText(), q->FieldByName("d").AsString());

  session->Options().UseHijriDate = true;
  session->Options().Date_Format = "dd/mm/yyyy";
  f.SetHijriField(*q);
  EXPECT_EQ(q->FieldByName("d").DisplayText(), "01/09/1445");  // 1 Ramadan 1445
  EXPECT_EQ(q->FieldByName("t").DisplayText().substr(0, 10), "01/09/1445");
  EXPECT_NE(q->FieldByName("t").DisplayText().find("10:20"), std::string::npos);
  EXPECT_EQ(q->FieldByName("s").DisplayText(), "2024-03-11");  // text stays text
  EXPECT_EQ(q->FieldByName("n").DisplayText(), "");
}

}  // namespace
}  // namespace quenda
