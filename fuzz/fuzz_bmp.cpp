// Any bytes through the bitmap reader (the climogram's bitmap is read back before its
// JPEG is made): either "Bitmap image is not valid" or a picture whose every row can be
// read whole and that, saved in our own layout, reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string folder = (std::filesystem::temp_directory_path() / "quarvel-fuzz-bmp-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::atexit([] { std::filesystem::remove_all(folder); });
  ::setenv("QUARVEL_DRIVE_C", folder.c_str(), 1);  // the file C:\f.bmp lives there
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::Bitmap24 bmp;
  try {
    bmp.LoadFromBytes(std::vector<std::uint8_t>(data, data + size));
  } catch (const plat::EInvalidGraphic&) {
    return 0;
  }
  if (bmp.Width() < 0 || bmp.Height() < 0 || bmp.Stride() < bmp.Width() * 3 || bmp.Stride() % 4 != 0) std::abort();
  const std::size_t rowBytes = static_cast<std::size_t>(bmp.Width()) * 3;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < bmp.Height(); ++y) rows.insert(rows.end(), bmp.Row(y), bmp.Row(y) + rowBytes);

  bmp.SaveToFile("C:\\f.bmp");
  plat::Bitmap24 back;
  back.LoadFromFile("C:\\f.bmp");
  if (back.Width() != bmp.Width() || back.Height() != bmp.Height()) std::abort();
  for (int y = 0; y < back.Height(); ++y)
    if (rowBytes > 0 && std::memcmp(back.Row(y), rows.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes) != 0)
      std::abort();
  return 0;
}
