#pragma once
// 24-bit Windows bitmap files (BMP, BITMAPINFOHEADER, bottom-up rows, no compression).
// The picture is kept as the file's own bytes, so saving and loading are one write and
// one read each. Files are named by Windows names (windows_paths.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace plat {

// A file that is not a 24-bit uncompressed bitmap: "Bitmap image is not valid".
class EInvalidGraphic : public Error {
 public:
  EInvalidGraphic();
};

class Bitmap24 {
 public:
  Bitmap24() = default;
  Bitmap24(int width, int height) { SetSize(width, height); }

  // Resizes (contents undefined), reusing the buffer when it is large enough.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bytes from one row to the next: width * 3 rounded up to a multiple of 4.
  std::ptrdiff_t Stride() const { return stride_; }
  // Row y counted from the top: blue, green, red for each pixel.
  std::uint8_t* Row(int y) { return pixels() + (height_ - 1 - y) * stride_; }
  const std::uint8_t* Row(int y) const { return file_.data() + kPixelOffset + (height_ - 1 - y) * stride_; }

  // Creates or overwrites the file; EFCreateError(name) when it cannot be created or
  // written whole.
  void SaveToFile(std::string_view windowsName) const;
  // EFOpenError(name) when the file cannot be opened or read, EInvalidGraphic when it is
  // not a 24-bit uncompressed bitmap. Top-down files (negative height) are accepted.
  void LoadFromFile(std::string_view windowsName);
  // The same from a file's bytes in memory: EInvalidGraphic when they are not a 24-bit
  // uncompressed bitmap.
  void LoadFromBytes(std::vector<std::uint8_t> data);

  static constexpr std::size_t kPixelOffset = 54;  // file header 14 + info header 40

 private:
  std::uint8_t* pixels() { return file_.data() + kPixelOffset; }
  int width_ = 0;
  int height_ = 0;
  std::ptrdiff_t stride_ = 0;
  std::vector<std::uint8_t> file_;  // the whole file: headers, then the rows bottom-up
};

}  // namespace plat
