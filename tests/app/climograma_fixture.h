#pragma once
// A fresh working folder per test (drive C inside it), made current for the test and
// removed afterwards, with helpers to read files and take JPEG files apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CarpetaTrabajo : public ::testing::Test {
 public:
  static void Escribir(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvel-climo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ / "drive_c");
    ::setenv("QUARVEL_DRIVE_C", (root_ / "drive_c").c_str(), 1);
    start_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }

  void TearDown() override {
    std::filesystem::current_path(start_);
    std::filesystem::remove_all(root_);
  }

  // Copies the supplied background pictures into the working folder.
  void CopiarFondos() {
    for (int i = 1; i <= 10; ++i) {
      const std::string name = "pa" + std::to_string(i) + ".jpg";
      std::filesystem::copy_file(std::filesystem::path(QUARVEL_SUPPLIED_DIR) / name, root_ / name);
    }
  }

  static std::string Leer(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Names of the files in the working folder that end in `ext`.
  std::vector<std::string> Archivos(const std::string& ext) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_))
      if (e.path().extension() == ext) names.push_back(e.path().filename().string());
    return names;
  }

  std::filesystem::path root_;

 private:
  std::filesystem::path start_;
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
