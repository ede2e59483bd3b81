// TPicture: a picture kept as JPEG bytes with its size, as item pictures are stored in the
// database. Loading checks that the bytes decode; a picture that failed to load is empty.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

class Variant;

class TPicture {
 public:
  bool HasGraphic() const { return !jpeg_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Jpeg() const { return jpeg_; }
  void Clear();
  // Takes the bytes when they are a JPEG that decodes; otherwise clears the picture.
  bool LoadJpeg(std::string_view bytes);

 private:
  std::string jpeg_;
  int width_ = 0, height_ = 0;
};

// Loads the JPEG of a blob field's value into the picture; the picture is cleared when the
// value is null, empty or no valid JPEG. True when a picture was set.
bool LoadJpegFromField(const Variant& field_value, TPicture& picture);

// When the picture is wider than `max_width`, redraws it that wide keeping the aspect ratio
// and stores it back as JPEG; otherwise leaves it unchanged.
void ShrinkPictureWidth(TPicture& picture, int max_width);

// True for bytes that hold a complete JPEG or PNG image.
bool IsPictureData(const std::string& bytes);

// The width a picture kept in a row's blob column has at most, so that rows stay small.
constexpr int kStoredPictureWidth = 300;
// A JPEG wider than kStoredPictureWidth narrowed to it, keeping its ratio (the bytes change in
// place); any other image stays as given: only JPEGs can be redrawn here.
void NarrowStoredPicture(std::string& bytes);

}  // namespace quenda
