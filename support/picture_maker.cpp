/*
 * Builds JPEG files in memory for tests, either through libjpeg's compressor or by editing or
 * writing marker bytes directly. CompressRows owns one Compressor, lets a setup callback change
 * its defaults, then pulls each row from a fill callback; MakeJpeg and MakeCmykJpeg only choose
 * components and settings for it. MakeCoefficientJpeg hands libjpeg quantized blocks instead of
 * rows. ScanSpans walks a finished file's markers so that ScanCount and RepeatScan can find its
 * scans.
 */
#include "support/picture_maker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A compressor that writes into memory, with libjpeg's defaults for `components`
// components in the colour space `in`.
struct Compressor {
  jpeg_compress_struct c{};
  jpeg_error_mgr err;
  // jpeg_mem_dest allocates this buffer with malloc and updates it and size as output grows; the
  // destructor frees it, so Bytes must copy it out first.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  Compressor(int width, int height, int components, J_COLOR_SPACE in) {
    // The error manager must be set before jpeg_create_compress, and in_color_space and
    // input_components before jpeg_set_defaults, which reads them to choose colour space and
    // tables.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = in;
    jpeg_set_defaults(&c);
  }
  ~Compressor() {
    jpeg_destroy_compress(&c);
    std::free(buffer);
  }
  // The file, once compression has finished.
  std::string Bytes() { return {reinterpret_cast<const char*>(buffer), size}; }
};

// Goes through unsigned char so that 0xFF compares as 255 whatever the signedness of char.
unsigned Byte(const std::string& jpeg, std::size_t i) { return static_cast<unsigned char>(jpeg[i]); }

// Where each scan of a file made by libjpeg lies: its SOS segment and its entropy-coded
// data, up to the next marker that is neither a stuffed zero nor a restart marker.
std::vector<std::pair<std::size_t, std::size_t>> ScanSpans(const std::string& jpeg) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  // The walk stops at EOI, at a position not holding 0xFF, or when fewer than four header bytes
  // remain.
  std::size_t at = 2;  // after SOI
  while (at + 4 <= jpeg.size() && Byte(jpeg, at) == 0xFF && Byte(jpeg, at + 1) != 0xD9) {
    // The big-endian length counts its own two bytes but not the marker, so a DQT of length 67 at
    // offset 2 ends at 71.
    std::size_t end = at + 2 + (Byte(jpeg, at + 2) << 8 | Byte(jpeg, at + 3));
    if (Byte(jpeg, at + 1) == 0xDA) {
      // Entropy data runs past FF 00 (a stuffed FF) and FF D0..D7 (restart markers, hence the mask
      // 0xF8); any other FF xx, or the file's end, closes the scan.
      while (end + 1 < jpeg.size() &&
             !(Byte(jpeg, end) == 0xFF && Byte(jpeg, end + 1) != 0 && (Byte(jpeg, end + 1) & 0xF8) != 0xD0))
        ++end;
      spans.emplace_back(at, end);
    }
    at = end;
  }
  return spans;
}

}  // namespace

std::string CompressRows(int width, int height, int components, J_COLOR_SPACE in,
                         const std::function<void(jpeg_compress_struct&)>& setup,
                         const std::function<void(int, JSAMPLE*)>& fill) {
  Compressor m(width, height, components, in);
  setup(m.c);
  // TRUE writes every table into the file; setup has already run because libjpeg fixes the
  // parameters here.
  jpeg_start_compress(&m.c, TRUE);
  // One row buffer is reused for every line, so fill must write all width times components samples
  // each time.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
  for (int y = 0; y < height; ++y) {
    fill(y, row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&m.c, &r, 1);
  }
  jpeg_finish_compress(&m.c);
  return m.Bytes();
}

std::string MakeJpeg(int width, int height, JpegKind kind, const std::function<Rgb(int, int)>& pixel, int quality) {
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

std::string MakeCmykJpeg(int width, int height, J_COLOR_SPACE inside, bool adobeMarker, bool progressive,
                         const std::function<Cmyk(int, int)>& pixel) {
  return CompressRows(
      width, height, 4, JCS_CMYK,
      [&](jpeg_compress_struct& c) {
        // jpeg_set_colorspace resets component settings, so it precedes jpeg_simple_progression,
        // whose script depends on the components and colour space.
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

std::string MakeCoefficientJpeg(const CoefficientPicture& p) {
  Compressor m(p.width, p.height, p.components, p.components == 1 ? JCS_GRAYSCALE : JCS_YCbCr);
  jpeg_compress_struct& c = m.c;
  jpeg_set_quality(&c, 100, FALSE);  // every quantizer 1
  // With every sampling factor 1, each component has exactly across by down blocks, matching the
  // arrays below.
  for (int ci = 0; ci < c.num_components; ++ci) c.comp_info[ci].h_samp_factor = c.comp_info[ci].v_samp_factor = 1;
  c.arith_code = p.arithmetic;
  if (!p.scans.empty()) {
    // libjpeg reads the script in place; p outlives the jpeg_finish_compress call below.
    c.scan_info = p.scans.data();
    c.num_scans = static_cast<int>(p.scans.size());
  }
  // Rounded up: a 20 x 9 picture has 3 x 2 blocks.
  const auto across = static_cast<JDIMENSION>((p.width + 7) / 8), down = static_cast<JDIMENSION>((p.height + 7) / 8);
  std::vector<jvirt_barray_ptr> arrays(static_cast<std::size_t>(p.components));
  const auto common = reinterpret_cast<j_common_ptr>(&c);
  // The arrays are pre-zeroed and accessed one block row at a time; all must be requested before
  // realize_virt_arrays and touched only after it.
  for (jvirt_barray_ptr& array : arrays) array = c.mem->request_virt_barray(common, JPOOL_IMAGE, TRUE, across, down, 1);
  c.mem->realize_virt_arrays(common);
  for (int ci = 0; ci < p.components; ++ci) {
    for (JDIMENSION row = 0; row < down; ++row) {
      JBLOCKROW blocks = c.mem->access_virt_barray(common, arrays[static_cast<std::size_t>(ci)], row, 1, TRUE)[0];
      for (JDIMENSION col = 0; col < across; ++col)
        for (int k = 0; k < DCTSIZE2; ++k)
          blocks[col][k] = static_cast<JCOEF>(p.coefficient(ci, static_cast<int>(row * across + col), k));
    }
  }
  // This path writes coefficients instead of scanlines and never calls jpeg_start_compress.
  jpeg_write_coefficients(&c, arrays.data());
  jpeg_finish_compress(&c);
  return m.Bytes();
}

int ScanCount(const std::string& jpeg) { return static_cast<int>(ScanSpans(jpeg).size()); }

std::string RepeatScan(const std::string& jpeg, int index, int times) {
  // at throws std::out_of_range when index is not below ScanCount.
  const auto [from, to] = ScanSpans(jpeg).at(static_cast<std::size_t>(index));
  std::string repeated = jpeg.substr(0, from);
  // Zero times drops the scan; everything before and after it is kept unchanged.
  for (int i = 0; i < times; ++i) repeated.append(jpeg, from, to - from);
  return repeated + jpeg.substr(to);
}

std::string RefinementScansJpeg(int side, int scans, bool arithmetic) {
  const auto scan = [](int ss, int se, int ah, int al) { return jpeg_scan_info{1, {0}, ss, se, ah, al}; };
  const std::string three = MakeCoefficientJpeg(
      {side, side, 1, arithmetic, {scan(0, 0, 0, 0), scan(1, 63, 0, 1), scan(1, 63, 1, 0)}, [](int, int, int k) {
         return k == 0 ? 0 : 3;  // nonzero from the first AC pass on
       }});
  // Scan 2 is the AC refinement, so writing it scans - 2 times leaves scans in all: 5 gives DC,
  // the AC first pass and three refinements. Each AC value 3 goes out as 1 in the first pass (al =
  // 1) and its low bit in each refinement.
  return RepeatScan(three, 2, scans - 2);
}

std::string ForgeSize(std::string jpeg, int width, int height) {
  // Takes the first FF C0 or FF C2 pair from offset 2; i + 9 < size keeps the four size bytes in
  // range, and without a match the file returns unchanged.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    const auto m = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
      // Height then width, big-endian after the precision byte; values above 16 bits keep only
      // their low 16 bits.
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width);
      break;
    }
  }
  return jpeg;
}

std::string ScanHeavyJpeg(int width, int height, int scans) {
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

Rgb PhotoPixel(int x, int y, int width, int height) {
  const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
  // For nonnegative x and y the remainder is 0..16, so texture runs from -8 to 8.
  const int texture = ((x * 7 + y * 13) % 17) - 8;
  auto clamp = [](double c) { return static_cast<std::uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
  // Each sum is clamped to 0..255 and truncated; at (0, 0) the pixel is (112, 212, 92).
  return {clamp(120 + 90 * std::sin(6 * u + 2 * v) + texture), clamp(140 + 80 * std::cos(5 * v - 3 * u) + texture),
          clamp(100 + 60 * std::sin(9 * u * v) + texture)};
}
