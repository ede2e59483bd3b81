// Pictures stored in a row's blob column (items, restaurant halls). A stored picture is narrowed to at
// most 300 pixels wide first, so that rows stay small and cards load fast.
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tu_session;

// When `picture` holds an image and id is above 0: narrows a JPEG wider than 300 pixels to 300
// (keeping its ratio; the caller's picture changes, also when no row has that id), then writes
// it into `blob_column` of the row of `table` whose `key_column` is id. Another kind of image
// (PNG) is stored as given: only JPEGs can be redrawn here. The names are the program's own
// constants; one that is not a plain name raises std::invalid_argument. A failed write raises.
void SavePictureToBlob(Tu_session& session, std::string& picture, const std::string& table, int64_t id,
                       const std::string& blob_column, const std::string& key_column);

}  // namespace quenda
