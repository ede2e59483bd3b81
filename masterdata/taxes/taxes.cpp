/*
 * Fills the session's tax list from the branch-filtered rows of the table, and registers the hooks
 * through which the options load that list and report whether it holds anything. Both hooks look
 * the list up in the session they are given, so they keep no pointer to it.
 */
#include "masterdata/taxes/taxes.h"

#include <boost/json.hpp>

#include "core/db/query.h"
#include "helpers/branch/branch.h"
#include "masterdata/card/card_json.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/operation_catalogue.h"

namespace quenda {

boost::json::object TTax::ToJson(const TQuendaRtti* ctx) const { return quenda::ToJson(*this, ctx); }

void TTaxes::Load() {
  TQuery q(&FSession->Connection());
  q.SQL().Add("select * from taxes where true");
  FSession->Branch()->adbranchConditionForCardToSql("tax_brid", &q.SQL(), "");
  q.Open();
  // The old list goes only once the query has opened, so an exception from Open leaves the former
  // taxes in place.
  items_.clear();
  for (; !q.Eof(); q.Next()) {
    auto t = std::make_unique<TTax>();
    t->tax_id = q.FieldByName("tax_id").AsInteger();
    t->tax_name = q.FieldByName("tax_name").AsString();
    t->tax_accid = q.FieldByName("tax_accid").AsInteger();
    t->tax_percent = q.FieldByName("tax_percent").AsFloat();
    t->tax_round = q.FieldByName("tax_round").AsString() == "Y";
    t->tax_roundtype = q.FieldByName("tax_roundtype").AsInteger();
    t->tax_roundto = q.FieldByName("tax_roundto").AsFloat();
    items_.push_back(std::move(t));
  }
}

void RegisterTaxesSessionPart() {
  RegisterSessionPart<TTaxes>();
  TDC_Options::Hooks().LoadTaxes = [](Tu_session& s) {
    if (TTaxes* t = s.Options().Taxes()) t->Load();
  };
  SetTaxesDefinedReader([](Tu_session& s) {
    const TTaxes* t = s.Options().Taxes();
    // Options without a tax list count as having no taxes.
    return t && t->Count() > 0;
  });
}

}  // namespace quenda
