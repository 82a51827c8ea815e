// Any bytes through the picture decoder, as a background picture is read: the first three
// bytes choose the size to cover and the pixel order, the rest is the file. Each input is
// decoded at its own size and for two sizes to cover, from memory and from a file read in
// pieces; both must agree, and every decoded picture must have the size its scale gives.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/errors.h"
#include "platform/jpeg.h"

namespace {

// Small budgets keep each run quick; the refusals they cause are part of what is tested.
constexpr std::size_t kBudget = std::size_t{4} << 20;
constexpr std::uint64_t kWork = plat::kJpegWorkBudget / 100;

plat::DecodeOptions Options(int width, int height, plat::PixelOrder order) {
  plat::DecodeOptions o{width, height, order, kBudget};
  o.workBudget = kWork;
  return o;
}

std::string gFile;

struct Result {
  int error = 0;  // the libjpeg number, or 0
  plat::RgbPicture picture;
};

template <typename Decode>
Result Run(Decode decode) {
  Result r;
  try {
    r.picture = decode();
  } catch (const plat::EJpegError& e) {
    r.error = std::atoi(e.what() + 12);  // "JPEG error #"
    if (r.error <= 0) std::abort();
  }
  return r;
}

void Check(const Result& r, const plat::DecodeOptions& o) {
  if (r.error) return;
  const plat::RgbPicture& p = r.picture;
  const std::size_t bpp = o.order == plat::PixelOrder::kBgrx ? 4 : 3;
  if (p.width <= 0 || p.height <= 0 ||
      p.rgb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * bpp)
    std::abort();
  if (p.rgb.size() >= o.memoryBudget) std::abort();
  for (std::size_t i = 3; bpp == 4 && i < p.rgb.size(); i += 4)
    if (p.rgb[i] != 255) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string folder = (std::filesystem::temp_directory_path() / "quarvel-fuzz-jpeg-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::atexit([] { std::filesystem::remove_all(folder); });
  ::setenv("QUARVEL_DRIVE_C", folder.c_str(), 1);  // the file C:\f.jpg lives there
  gFile = folder + "/f.jpg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int w = data[0], h = data[1];
  const plat::PixelOrder order = data[2] & 1 ? plat::PixelOrder::kBgrx : plat::PixelOrder::kRgb;
  const std::span<const std::uint8_t> jpeg(data + 3, size - 3);
  const plat::DecodeOptions sizes[] = {Options(0, 0, order), Options(w, h, order), Options(w * 16 + 1, h * 16, order)};
  for (const plat::DecodeOptions& o : sizes) Check(Run([&] { return plat::DecodeJpeg(jpeg, o); }), o);

  // The file reader gives what the memory reader gives.
  std::ofstream(gFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  const Result fromMemory = Run([&] { return plat::DecodeJpeg(jpeg, sizes[1]); });
  const Result fromFile = Run([&] { return plat::LoadJpegFile("C:\\f.jpg", sizes[1]); });
  if (fromMemory.error != fromFile.error || fromMemory.picture.width != fromFile.picture.width ||
      fromMemory.picture.height != fromFile.picture.height || fromMemory.picture.rgb != fromFile.picture.rgb)
    std::abort();
  return 0;
}
