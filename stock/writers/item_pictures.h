// Where item and class pictures live and loading them. Pictures are kept in the item row's blob
// (company option "SAveMPicInDB") or as files in the pictures folder (option "MPIcPath"); a file
// may have a full-size copy under the prefix "org_" beside the reduced one. A picture here is
// its encoded bytes (JPEG or PNG); decoding and drawing belong to the layers that show it.
// File names come from data, so a name that would leave the pictures folder finds no file.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

// The pictures folder with `FileName` appended, then the picture's file name ("org_" + name for
// the full-size copy, or the plain name when no full-size copy exists).
std::string GetMatPicPAth(Tu_session& session, bool GetOrginal, const std::string& AMaterial_PicFileName,
                          const std::string& FileName = "");

// Empties `picture`, then loads it from the item row's blob (`field`, when pictures are kept in
// the database) or from the item's file. True when the picture now holds an image.
bool LoadMatPic(Tu_session& session, const std::string& AMaterial_PicFileName, const std::string* field,
                std::string& picture, bool GetOrginalPIc);

// The picture of class ClassId (0: the first allowed class that has one); only for pictures
// kept as files. Leaves `picture` as it was otherwise.
void LoaClassPic(Tu_session& session, std::string& picture, int ClassId, bool GetOrginalPIc);

}  // namespace quenda
