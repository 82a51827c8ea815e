#pragma once
// JPEG pictures through libjpeg. Encoding uses the settings of the climogram images:
// the library's defaults with quality 90 (baseline forced) and the floating-point DCT,
// three components, JFIF 1.01, standard Huffman tables, not progressive. A fatal library
// error raises EJpegError with the library's message number and never ends the process.
// Decoding takes a bounded amount of memory and work whatever a file's header claims,
// gives every colour space libjpeg reads (grey, YCbCr, RGB, CMYK, YCCK) as RGB, can give
// the picture at the smallest of libjpeg's scales (1/8 ... 8/8) that covers a given size,
// and stops when asked to (by default, when an end signal arrives: end_signals.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/end_signals.h"
#include "platform/errors.h"

namespace plat {

// kRgb and kBgr: 3 bytes per pixel. kBgrx: 4 bytes, blue, green, red, then 255 (the
// layout of Qt's RGB32 on little-endian machines).
enum class PixelOrder { kRgb, kBgr, kBgrx };

// A decoded picture: rows top-down, no padding, 3 bytes per pixel (red, green, blue) or,
// when decoded as kBgrx, 4 bytes per pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// What a decode may hold at once: libjpeg's own memory and the decoded rows. A picture
// that needs more is refused with EJpegError(JERR_OUT_OF_MEMORY), or
// EJpegError(JERR_NO_BACKING_STORE) when libjpeg itself finds its share too small.
inline constexpr std::size_t kJpegDecodeBudget = std::size_t{256} << 20;

// What a decode may cost in time, in units of about a nanosecond of the machine the costs
// were measured on (bench/bench_jpeg_escaneos). Each scan costs its blocks times the cost of
// a block in its kind of scan (sequential, DC or AC, first pass or refinement, Huffman or
// arithmetic coded, each with the data that makes it slowest; an AC scan's grows with its
// band of coefficients); Huffman-coded data costs its bytes too. A file that needs more is
// refused with EJpegError(JERR_IMAGE_TOO_BIG) before the scan that would pass the bound is
// decoded: any picture is decoded or refused within about a second.
inline constexpr std::uint64_t kJpegWorkBudget = 1'000'000'000;

// A file of more scans is refused with EJpegError(JERR_EOI_EXPECTED) before any is decoded
// (its SOS markers are counted first). A progressive photo has about ten; libjpeg-turbo's
// TurboJPEG API stops at 500 too.
inline constexpr int kJpegMaxScans = 500;

struct DecodeOptions {
  // The decoded picture is the smallest of libjpeg's scalings (1/8, 2/8 ... 8/8) that is
  // at least this wide and this high, or the picture's own size when none is. 0 by 0
  // means the picture's own size.
  int coverWidth = 0;
  int coverHeight = 0;
  PixelOrder order = PixelOrder::kRgb;           // kRgb or kBgrx
  std::size_t memoryBudget = kJpegDecodeBudget;  // bytes (above)
  std::uint64_t workBudget = kJpegWorkBudget;    // units of work (above)
  // Asked between rows of blocks: once it answers true, the decode stops with
  // EEndRequested. Null: nothing stops it.
  bool (*stop)() = EndRequested;
};

// Rows of pixels for the encoder: row y (from the top) starts at
// `top + y * stride` (a negative stride walks a bottom-up buffer).
struct RowSource {
  const std::uint8_t* top = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  PixelOrder order = PixelOrder::kRgb;
};

// Decodes JPEG data; EJpegError when it is not a JPEG image, is damaged beyond use or
// needs more memory or work than its budgets; EEndRequested when options.stop answers true
// before or during the decode. A truncated picture decodes as far as libjpeg
// recovers it (the rest grey).
RgbPicture DecodeJpeg(std::span<const std::uint8_t> data, const DecodeOptions& options = {});
// Decodes a file as it is read (its bytes are never held whole); EFOpenError(name) when
// it cannot be opened or read.
RgbPicture LoadJpegFile(std::string_view windowsName, const DecodeOptions& options = {});

// Encodes into memory: the bytes of a complete JPEG file.
std::vector<std::uint8_t> EncodeJpeg(const RowSource& rows);
// Encodes and writes the file (created or overwritten, in one write); EFCreateError(name)
// when it cannot be created or written whole, in which case no partial file is left.
void SaveJpegFile(std::string_view windowsName, const RowSource& rows);

}  // namespace plat
