/*
 * Loads, checks and caches the item specifications stored in mat_specdef, such as colours and
 * sizes, and turns their ids into names. Name lookups pass through a process-wide cache keyed by
 * session cache id and specification id, which loads a record when it is asked to supply one.
 * ClearCachMatSpec has to follow a change to the table, or names may come from old records.
 */
#include "stock/service/mat_spec.h"

#include <memory>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/rep_records.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/session_cache.h"

namespace quenda {

namespace {
SessionKeyedCache<TDc_MatSpec>& SpecCache() {
  static SessionKeyedCache<TDc_MatSpec> cache;
  return cache;
}

std::string TermOf(Tu_session& s, int id) { return s.Languages() ? s.Languages()->TranslateLang(id) : TermText(id); }
}  // namespace

// With SetDefaults the record gets a fresh uuid from the database and keeps its section, so
// another entry can be added to the same section. Without it the section is reset too and the uuid
// stays empty.
void TDc_MatSpec::Clear(bool SetDefaults) {
  msd_id = 0;
  msd_color = kNoColor;
  msd_name.clear();
  msd_code.clear();
  msd_ename.clear();
  msd_uuid.clear();
  if (SetDefaults)
    msd_uuid = Fsession->Connection().RunSelect("select uuid()").ToString();
  else
    msd_sectionid = 0;
}

// Clearing first means an unknown id leaves a blank record with msd_id 0, not the values of an
// earlier load.
void TDc_MatSpec::Load(int AId) {
  Clear(false);
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select * from mat_specdef where msd_id=" + std::to_string(AId));
  q->Open();
  if (q->IsEmpty()) return;
  msd_id = q->FieldByName("msd_id").AsInteger();
  msd_sectionid = q->FieldByName("msd_sectionid").AsInteger();
  msd_color = q->FieldByName("msd_color").AsInteger();
  msd_name = q->FieldByName("msd_name").AsString();
  msd_code = q->FieldByName("msd_code").AsString();
  msd_uuid = q->FieldByName("msd_uuid").AsString();
  msd_ename = q->FieldByName("msd_ename").AsString();
}

// Failures are raised as exceptions, so the method never returns false.
bool TDc_MatSpec::CheckData() {
  if (Fsession->Options().IsClosedFile) throw EAccountException::CreateTerm(2940, 1402);
  if (msd_name.find_first_not_of(" \t") == std::string::npos)
    throw EAccountException(TermOf(*Fsession, 2880) + " " + TermOf(*Fsession, 535), 4401);
  // A name must be unique within its section, while another section may use it too. Excluding the
  // record's own id lets an existing one be saved under its unchanged name; a new one has id 0 and
  // is compared with all rows.
  const int other = static_cast<int>(
      Fsession->Connection()
          .RunSelect("select msd_id from mat_specdef where msd_name= " + SqlQuotedStr(msd_name, true) +
                         " and msd_sectionid=" + std::to_string(msd_sectionid) +
                         " AND msd_id <> " + std::to_string(msd_id),
                     0)
          .ToInt64());
  if (other != 0) throw EAccountException(TermOf(*Fsession, 2899) + " ( " + TermOf(*Fsession, 535) + ")", 4403);
  return true;
}

void TDc_MatSpec::ClearCachMatSpec() { SpecCache().Clear(); }

// Id 0 gives null without a lookup, but an unknown id gives a blank record. The object is shared
// through the cache, so callers should not change it.
std::shared_ptr<TDc_MatSpec> TDc_MatSpec::GetCachMatSpec(Tu_session& session, int AId) {
  if (AId == 0) return nullptr;
  return SpecCache().Get(session.SessionCachId(), AId, [&] {
    auto spec = std::make_shared<TDc_MatSpec>(session);
    spec->Load(AId);
    return spec;
  });
}

// For id 0 the result keeps what the caller put in it.
void TDc_MatSpec::GetMatSpecificationName(Tu_session& session, int AId, std::string& result) {
  std::shared_ptr<TDc_MatSpec> spec = GetCachMatSpec(session, AId);
  if (!spec) return;
  result = session.Languages() ? session.Languages()->GetLangVal(spec->msd_name, spec->msd_ename) : spec->msd_name;
}

// A name is filled in when its option is on; with the option off the text field is left untouched.
void TDc_MatSpec::GetSpecifcationsByIds(Tu_session& session, TMatSpec& MatSpec) {
  const TBC_Options& o = session.Options();
  if (o.ThereISColor) GetMatSpecificationName(session, MatSpec.ColorId, MatSpec.color);
  if (o.ThereISSize) GetMatSpecificationName(session, MatSpec.SizeId, MatSpec.Size);
  if (o.ThereISSource) GetMatSpecificationName(session, MatSpec.SourceId, MatSpec.Source);
  if (o.ThereISPercent) GetMatSpecificationName(session, MatSpec.PercentId, MatSpec.Percent);
}

}  // namespace quenda
