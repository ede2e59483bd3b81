#include "stock/writers/picture_blob.h"

#include "common/picture.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "stock/writers/item_pictures.h"

namespace quenda {

namespace {
constexpr int kStoredPictureWidth = 300;
}  // namespace

std::string SqlHexLiteral(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "X'";
  out.reserve(bytes.size() * 2 + 3);
  for (const unsigned char b : bytes) (out += kDigits[b >> 4]) += kDigits[b & 15];
  return out += "'";
}

void SavePictureToBlob(Tu_session& session, std::string& picture, const std::string& table, int64_t id,
                       const std::string& blob_column, const std::string& key_column) {
  if (id <= 0 || !IsPictureData(picture)) return;
  const std::string statement = "update " + QuotedName(table) + " set " + QuotedName(blob_column) + "=";
  const std::string where = " where " + QuotedName(key_column) + "=" + std::to_string(id);
  TPicture jpeg;
  if (jpeg.LoadJpeg(picture)) {
    ShrinkPictureWidth(jpeg, kStoredPictureWidth);
    picture = jpeg.Jpeg();
  }
  session.Connection().execute_script(statement + SqlHexLiteral(picture) + where);  // a failure raises
}

}  // namespace quenda
