#pragma once
// Small JPEG files made for tests straight with libjpeg: baseline or progressive, colour
// or greyscale, from a function that gives each pixel; a frame header forged to claim
// another size; and a progressive file of many empty scans written marker by marker.
#include <jpeglib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  std::uint8_t r, g, b;
};

enum class JpegKind { kBaseline, kProgressive, kGrey };

inline std::string MakeJpeg(int width, int height, JpegKind kind, const std::function<Rgb(int, int)>& pixel,
                            int quality = 90) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);  // a failure here is a broken test: libjpeg exits
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  const bool grey = kind == JpegKind::kGrey;
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (kind == JpegKind::kProgressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb p = pixel(x, y);
      if (grey) {
        row[static_cast<std::size_t>(x)] = p.g;
      } else {
        JSAMPLE* q = &row[3 * static_cast<std::size_t>(x)];
        q[0] = p.r, q[1] = p.g, q[2] = p.b;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// The same file with its frame header (SOF0 or SOF2) claiming `width` x `height`.
inline std::string ForgeSize(std::string jpeg, int width, int height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    const auto m = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width);
      break;
    }
  }
  return jpeg;
}

// A greyscale progressive file whose header claims `width` x `height` and that holds
// `scans` scans of the DC coefficients with no data (10 bytes each): small on disk, but a
// decoder walks every block of the picture in every scan.
inline std::string ScanHeavyJpeg(int width, int height, int scans) {
  std::string jpeg("\xFF\xD8", 2);
  // Quantization table 0, all ones.
  jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  // Progressive frame of 8 bits, height, width, one component (1 x 1, table 0).
  jpeg += std::string("\xFF\xC2\x00\x0B\x08", 5);
  for (const int side : {height, width}) jpeg += {static_cast<char>(side >> 8), static_cast<char>(side)};
  jpeg += std::string("\x01\x01\x11\x00", 4);
  // DC table 0: one code of one bit, for the value 0.
  jpeg += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\x00') + std::string(1, '\x00');
  // Scans of the DC coefficients of component 1, first pass, each followed by no data.
  for (int i = 0; i < scans; ++i) jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
  return jpeg + "\xFF\xD9";
}

// A photo-like picture: smooth shading with a fine texture.
inline Rgb PhotoPixel(int x, int y, int width, int height) {
  const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
  const int texture = ((x * 7 + y * 13) % 17) - 8;
  auto clamp = [](double c) { return static_cast<std::uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
  return {clamp(120 + 90 * std::sin(6 * u + 2 * v) + texture), clamp(140 + 80 * std::cos(5 * v - 3 * u) + texture),
          clamp(100 + 60 * std::sin(9 * u * v) + texture)};
}
