#pragma once
// Small JPEG files made for tests straight with libjpeg: baseline or progressive; colour,
// greyscale or four-colour; from a function that gives each pixel. A frame header forged
// to claim another size, and a progressive file of many empty scans written marker by
// marker.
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

// Compresses `height` rows of `components` samples a pixel in the colour space `in`, each
// row filled by `fill(y, row)`, after `setup` has changed libjpeg's defaults.
inline std::string CompressRows(int width, int height, int components, J_COLOR_SPACE in,
                                const std::function<void(jpeg_compress_struct&)>& setup,
                                const std::function<void(int, JSAMPLE*)>& fill) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);  // a failure here is a broken test: libjpeg exits
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = in;
  jpeg_set_defaults(&c);
  setup(c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
  for (int y = 0; y < height; ++y) {
    fill(y, row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

enum class JpegKind { kBaseline, kProgressive, kGrey };

inline std::string MakeJpeg(int width, int height, JpegKind kind, const std::function<Rgb(int, int)>& pixel,
                            int quality = 90) {
  const bool grey = kind == JpegKind::kGrey;
  return CompressRows(
      width, height, grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, quality, TRUE);
        if (kind == JpegKind::kProgressive) jpeg_simple_progression(&c);
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
          const Rgb p = pixel(x, y);
          if (grey)
            row[x] = p.g;
          else
            row[3 * x] = p.r, row[3 * x + 1] = p.g, row[3 * x + 2] = p.b;
        }
      });
}

struct Cmyk {
  std::uint8_t c, m, y, k;
};

// A four-colour picture stored as CMYK or as YCCK (`inside`: JCS_CMYK or JCS_YCCK), at
// quality 100, with or without Adobe's APP14 marker (libjpeg writes it by default);
// `pixel` gives the samples as the file stores them.
inline std::string MakeCmykJpeg(int width, int height, J_COLOR_SPACE inside, bool adobeMarker, bool progressive,
                                const std::function<Cmyk(int, int)>& pixel) {
  return CompressRows(
      width, height, 4, JCS_CMYK,
      [&](jpeg_compress_struct& c) {
        jpeg_set_colorspace(&c, inside);
        c.write_Adobe_marker = adobeMarker;
        jpeg_set_quality(&c, 100, TRUE);
        if (progressive) jpeg_simple_progression(&c);
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
          const Cmyk p = pixel(x, y);
          row[4 * x] = p.c, row[4 * x + 1] = p.m, row[4 * x + 2] = p.y, row[4 * x + 3] = p.k;
        }
      });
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
