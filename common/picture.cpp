#include "common/picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "common/variant.h"

namespace quenda {

namespace {

// libjpeg reports errors through a callback that must not return: jump back to the caller.
struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr) {}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3
};

// Decodes the whole image (so that a truncated or corrupt file is rejected).
bool Decode(std::string_view bytes, Pixels& out) {
  jpeg_decompress_struct info;
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = OnJpegError;
  trap.mgr.output_message = OnJpegMessage;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.rgb[static_cast<size_t>(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return trap.mgr.num_warnings == 0;  // libjpeg only warns about truncated or corrupt data
}

bool Encode(const Pixels& in, std::string& out) {
  jpeg_compress_struct info;
  ErrorTrap trap;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = OnJpegError;
  trap.mgr.output_message = OnJpegMessage;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(in.width);
  info.image_height = static_cast<JDIMENSION>(in.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto row = const_cast<JSAMPROW>(&in.rgb[static_cast<size_t>(info.next_scanline) * in.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  out.assign(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return true;
}

// Area-averaging scale: each target pixel is the mean of the source pixels it covers.
Pixels Scale(const Pixels& src, int width, int height) {
  Pixels dst{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    int y0 = y * src.height / height, y1 = std::max(y0 + 1, (y + 1) * src.height / height);
    for (int x = 0; x < width; ++x) {
      int x0 = x * src.width / width, x1 = std::max(x0 + 1, (x + 1) * src.width / width);
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += src.rgb[(static_cast<size_t>(sy) * src.width + sx) * 3 + c];
        dst.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<unsigned char>(sum / ((y1 - y0) * (x1 - x0)));
      }
    }
  }
  return dst;
}

}  // namespace

void TPicture::Clear() {
  jpeg_.clear();
  width_ = height_ = 0;
}

bool TPicture::LoadJpeg(std::string_view bytes) {
  Pixels pixels;
  if (bytes.empty() || !Decode(bytes, pixels)) {
    Clear();
    return false;
  }
  jpeg_.assign(bytes);
  width_ = pixels.width;
  height_ = pixels.height;
  return true;
}

bool LoadJpegFromField(const Variant& field_value, TPicture& picture) {
  if (field_value.IsNull()) {
    picture.Clear();
    return false;
  }
  return picture.LoadJpeg(field_value.AsString());
}

void ShrinkPictureWidth(TPicture& picture, int max_width) {
  if (!picture.HasGraphic() || max_width < 1 || picture.Width() <= max_width) return;
  Pixels pixels;
  if (!Decode(picture.Jpeg(), pixels)) return;
  int height = std::max(1, static_cast<int>(static_cast<long>(pixels.height) * max_width / pixels.width));
  std::string jpeg;
  if (Encode(Scale(pixels, max_width, height), jpeg)) picture.LoadJpeg(jpeg);
}

bool IsPictureData(const std::string& b) {
  const bool jpeg = b.size() > 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
                    static_cast<unsigned char>(b[1]) == 0xD8 &&
                    static_cast<unsigned char>(b[b.size() - 2]) == 0xFF &&
                    static_cast<unsigned char>(b[b.size() - 1]) == 0xD9;
  const bool png = b.size() > 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.find("IEND") != std::string::npos;
  return jpeg || png;
}

void NarrowStoredPicture(std::string& bytes) {
  TPicture jpeg;
  if (!jpeg.LoadJpeg(bytes)) return;
  ShrinkPictureWidth(jpeg, kStoredPictureWidth);
  bytes = jpeg.Jpeg();
}

}  // namespace quenda
