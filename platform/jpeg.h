#pragma once
// JPEG pictures through libjpeg. Encoding uses the settings of the climogram images:
// the library's defaults with quality 90 (baseline forced) and the floating-point DCT,
// three components, JFIF 1.01, standard Huffman tables, not progressive. A fatal library
// error raises EJpegError with the library's message number and never ends the process.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "errors.h"

namespace plat {

// A decoded picture: rows top-down, 3 bytes per pixel (red, green, blue), no padding.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

enum class PixelOrder { kRgb, kBgr };

// Rows of 3-byte pixels for the encoder: row y (from the top) starts at
// `top + y * stride` (a negative stride walks a bottom-up buffer).
struct RowSource {
  const std::uint8_t* top = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  PixelOrder order = PixelOrder::kRgb;
};

// Decodes JPEG data; EJpegError when it is not a JPEG image or is damaged beyond use.
RgbPicture DecodeJpeg(std::span<const std::uint8_t> data);
// Reads and decodes a file; EFOpenError(name) when it cannot be opened or read.
RgbPicture LoadJpegFile(std::string_view windowsName);

// Encodes into memory: the bytes of a complete JPEG file.
std::vector<std::uint8_t> EncodeJpeg(const RowSource& rows);
// Encodes and writes the file (created or overwritten, in one write); EFCreateError(name)
// when it cannot be created or written whole, in which case no partial file is left.
void SaveJpegFile(std::string_view windowsName, const RowSource& rows);

}  // namespace plat
