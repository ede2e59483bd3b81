/*
 * Finds item and class pictures and hands them back as encoded bytes. The item loader takes the
 * bytes from the blob field or from a file, depending on SAveMPicInDB. The class loader serves
 * file storage alone: it reads a file name from the database and passes it to the item loader. The
 * folder option is read and trimmed afresh on each call, and bytes that IsPictureData rejects do
 * not reach the caller.
 */
#include "stock/writers/item_pictures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/picture.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace fs = std::filesystem;

namespace {

std::string PicturesRoot(Tu_session& session) {
  std::string root = session.Options().MPIcPath;
  const auto first = root.find_first_not_of(' ');
  // Trims spaces at both ends: with two spaces before "C:/pics" and one after, first is 2, the
  // last non-space is 8 and the length is 7. An option of spaces alone gives an empty root, which
  // both loaders take as no folder.
  return first == std::string::npos ? std::string() : root.substr(first, root.find_last_not_of(' ') - first + 1);
}

// A plain file name: no folder part, no way up.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  // A file that cannot be opened leaves the stream failed, so the caller gets an empty string.
  return in ? out.str() : std::string();
}

}  // namespace

std::string GetMatPicPAth(Tu_session& session, bool GetOrginal, const std::string& AMaterial_PicFileName,
                          const std::string& FileName) {
  fs::path folder = PicturesRoot(session);
  if (!FileName.empty()) folder /= FileName;
  const fs::path plain = folder / AMaterial_PicFileName;
  if (!GetOrginal) return plain.string();
  const fs::path original = folder / ("org_" + AMaterial_PicFileName);
  std::error_code ec;
  return fs::exists(original, ec) ? original.string() : plain.string();
}

bool LoadMatPic(Tu_session& session, const std::string& AMaterial_PicFileName, const std::string* field,
                std::string& picture, bool GetOrginalPIc) {
  picture.clear();
  if (session.Options().SAveMPicInDB) {
    if (field != nullptr && IsPictureData(*field)) picture = *field;
  } else {
    const std::string root = PicturesRoot(session);
    std::error_code ec;
    // The name is tested before it is joined to the folder, because a folder part in it could lead
    // elsewhere. The error_code overloads answer false on a file system error instead of throwing.
    if (!root.empty() && fs::is_directory(root, ec) && PlainFileName(AMaterial_PicFileName)) {
      const std::string path = GetMatPicPAth(session, GetOrginalPIc, AMaterial_PicFileName);
      if (fs::is_regular_file(path, ec)) {
        picture = ReadFile(path);
        if (!IsPictureData(picture)) picture.clear();
      }
    }
  }
  return !picture.empty();
}

void LoaClassPic(Tu_session& session, std::string& picture, int ClassId, bool GetOrginalPIc) {
  std::error_code ec;
  const std::string root = PicturesRoot(session);
  if (session.Options().SAveMPicInDB || root.empty() || !fs::is_directory(root, ec)) return;
  auto q = session.Connection().CreateQuery();
  SqlLines& sql = q->SQL();
  sql.Add("select material_class_PicFileName  ");
  sql.Add("from");
  sql.Add("  material_class");
  sql.Add("where");
  sql.Add(" material_class_PicFileName<>'' ");
  TDc_Functions(session).AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID");
  if (ClassId != 0) sql.Add(" and  Material_Class_ID=" + std::to_string(ClassId));
  q->Open();
  // Passing no field is fine here, as database storage has already returned above. With no
  // matching row the picture stays untouched, but once a row is found LoadMatPic empties it first.
  if (!q->IsEmpty()) LoadMatPic(session, q->Fields(0).AsString(), nullptr, picture, GetOrginalPIc);
}

}  // namespace quenda
