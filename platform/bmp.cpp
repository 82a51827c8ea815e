#include "platform/bmp.h"

#include <cstring>
#include <string>

#include "platform/whole_file.h"

namespace plat {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxSide = 1 << 20;

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::ptrdiff_t StrideOf(int width) { return (static_cast<std::ptrdiff_t>(width) * 3 + 3) & ~std::ptrdiff_t{3}; }

}  // namespace

EInvalidGraphic::EInvalidGraphic() : Error("Bitmap image is not valid") {}

void Bitmap24::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  stride_ = StrideOf(width);
  const std::size_t imageSize = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height);
  file_.resize(kPixelOffset + imageSize);
  std::uint8_t* h = file_.data();
  std::memset(h, 0, kPixelOffset);
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<std::uint32_t>(file_.size()));
  Put32(h + 10, static_cast<std::uint32_t>(kPixelOffset));
  std::uint8_t* i = h + kFileHeaderSize;
  Put32(i, kInfoHeaderSize);
  Put32(i + 4, static_cast<std::uint32_t>(width));
  Put32(i + 8, static_cast<std::uint32_t>(height));  // positive: bottom-up
  Put16(i + 12, 1);                                  // planes
  Put16(i + 14, 24);                                 // bits per pixel
  Put32(i + 20, static_cast<std::uint32_t>(imageSize));
  Put32(i + 24, 2835);  // 72 dpi, as pixels per metre
  Put32(i + 28, 2835);
}

void Bitmap24::SaveToFile(std::string_view windowsName) const { WriteWholeFile(windowsName, file_); }

void Bitmap24::LoadFromFile(std::string_view windowsName) { LoadFromBytes(ReadWholeFile(windowsName)); }

void Bitmap24::LoadFromBytes(std::vector<std::uint8_t> data) {
  if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') throw EInvalidGraphic();
  const std::uint8_t* info = data.data() + kFileHeaderSize;
  const std::uint32_t offBits = Get32(data.data() + 10);
  const std::int64_t width = static_cast<std::int32_t>(Get32(info + 4));
  const std::int64_t rawHeight = static_cast<std::int32_t>(Get32(info + 8));
  const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (Get32(info) < kInfoHeaderSize || Get16(info + 12) != 1 || Get16(info + 14) != 24 || Get32(info + 16) != 0 ||
      width < 0 || width > kMaxSide || height > kMaxSide)
    throw EInvalidGraphic();
  const std::ptrdiff_t stride = StrideOf(static_cast<int>(width));
  const std::uint64_t imageSize = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
  if (offBits < kFileHeaderSize + kInfoHeaderSize || offBits > data.size() || data.size() - offBits < imageSize)
    throw EInvalidGraphic();

  // Our own layout (54-byte headers, bottom-up), so that rows are found the same way
  // whatever header the file had.
  const bool ours = offBits == kPixelOffset && rawHeight >= 0;
  if (ours) {
    data.resize(kPixelOffset + imageSize);
    file_ = std::move(data);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    stride_ = stride;
    Put32(file_.data() + 2, static_cast<std::uint32_t>(file_.size()));
    return;
  }
  SetSize(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < height_; ++y) {
    const std::int64_t fileRow = rawHeight < 0 ? y : height - 1 - y;
    std::memcpy(Row(y), data.data() + offBits + fileRow * stride, static_cast<std::size_t>(stride));
  }
}

}  // namespace plat
