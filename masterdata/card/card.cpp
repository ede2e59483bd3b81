#include "masterdata/card/card.h"

#include <boost/json.hpp>

#include "core/db/name_lock.h"
#include "helpers/functions/functions.h"
#include "session/base/session.h"

namespace quenda {

boost::json::object TDc_Card::ToJson(const TQuendaRtti*) const { return {}; }

void TDc_Card::CheckFileOpen() const { Session().Functions()->CheckReadOnlymod(true); }

void TDc_Card::CheckCardTable(int TableId) const { Session().Functions()->CheckInUpCard(TableId); }

bool TDc_Card::SaveCard(OPerationMode mode, bool ACheckData, std::string_view table,
                        const std::function<bool()>& write) {
  TNamesScope tx(Session().Connection(), table);
  if (ACheckData) CheckData(mode);
  const bool written = write();
  tx.Commit();
  return written;
}

bool TDc_Card::DeleteCard(int TableId, const std::function<int()>& cascade) {
  CheckFileOpen();
  CheckCardTable(TableId);
  TTransactionScope tx(Session().Connection());
  const int result = cascade();
  tx.Commit();
  Clear(false);
  return result != 0;
}

}  // namespace quenda
