#include "stock/writers/picture_blob.h"

#include "common/picture.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

void SavePictureToBlob(Tu_session& session, std::string& picture, const std::string& table, int64_t id,
                       const std::string& blob_column, const std::string& key_column) {
  if (id <= 0 || !IsPictureData(picture)) return;
  const std::string statement = "update " + QuotedName(table) + " set " + QuotedName(blob_column) + "=";
  const std::string where = " where " + QuotedName(key_column) + "=" + std::to_string(id);
  NarrowStoredPicture(picture);
  session.Connection().execute_script(statement + SqlHexLiteral(picture) + where);  // a failure raises
}

}  // namespace quenda
