#pragma once
// The test's temporary folder as the working folder (current for the test), and a helper to
// take JPEG files apart.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

class CarpetaTrabajo : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::current_path(root_);
  }

  // Copies the supplied background pictures into the working folder.
  void CopiarFondos() {
    for (int i = 1; i <= 10; ++i) {
      const std::string name = "pa" + std::to_string(i) + ".jpg";
      std::filesystem::copy_file(std::filesystem::path(QUARVEL_SUPPLIED_DIR) / name, Root() / name);
    }
  }

  // Names of the files in the working folder that end in `ext`.
  std::vector<std::string> Archivos(const std::string& ext) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_))
      if (e.path().extension() == ext) names.push_back(e.path().filename().string());
    return names;
  }
};

// The header segments of a JPEG file, up to the start of the scan.
struct SegmentoJpeg {
  std::uint8_t marker;
  std::vector<std::uint8_t> data;  // without the length bytes
};

inline std::vector<SegmentoJpeg> SegmentosJpeg(const std::string& bytes) {
  std::vector<SegmentoJpeg> out;
  std::size_t i = 2;  // after SOI
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != 0xFF || static_cast<std::uint8_t>(bytes[1]) != 0xD8)
    return out;
  while (i + 4 <= bytes.size() && static_cast<std::uint8_t>(bytes[i]) == 0xFF) {
    const auto marker = static_cast<std::uint8_t>(bytes[i + 1]);
    const std::size_t len = static_cast<std::uint8_t>(bytes[i + 2]) << 8 | static_cast<std::uint8_t>(bytes[i + 3]);
    if (len < 2 || i + 2 + len > bytes.size()) break;
    out.push_back({marker, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                                     bytes.begin() + static_cast<std::ptrdiff_t>(i + 2 + len))});
    if (marker == 0xDA) break;  // SOS: entropy-coded data follows
    i += 2 + len;
  }
  return out;
}
