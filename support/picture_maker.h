#pragma once
// JPEG files made for tests and benchmarks straight with libjpeg: baseline or progressive;
// colour, greyscale or four-colour; from a function that gives each pixel, or from the DCT
// coefficients with a scan script of one's own, Huffman or arithmetic coded. Also files
// altered after the fact: a frame header forged to claim another size, a scan repeated, and
// a progressive file of many empty scans written marker by marker. A libjpeg failure while
// making one is a broken test: libjpeg ends the process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

struct Rgb {
  std::uint8_t r, g, b;
};

// Compresses `height` rows of `components` samples a pixel in the colour space `in`, each
// row filled by `fill(y, row)`, after `setup` has changed libjpeg's defaults.
std::string CompressRows(int width, int height, int components, J_COLOR_SPACE in,
                         const std::function<void(jpeg_compress_struct&)>& setup,
                         const std::function<void(int, JSAMPLE*)>& fill);

enum class JpegKind { kBaseline, kProgressive, kGrey };

std::string MakeJpeg(int width, int height, JpegKind kind, const std::function<Rgb(int, int)>& pixel, int quality = 90);

struct Cmyk {
  std::uint8_t c, m, y, k;
};

// A four-colour picture stored as CMYK or as YCCK (`inside`: JCS_CMYK or JCS_YCCK), at
// quality 100, with or without Adobe's APP14 marker (libjpeg writes it by default);
// `pixel` gives the samples as the file stores them.
std::string MakeCmykJpeg(int width, int height, J_COLOR_SPACE inside, bool adobeMarker, bool progressive,
                         const std::function<Cmyk(int, int)>& pixel);

// A picture given by its quantized DCT coefficients: grey (one component) or YCbCr with
// every component sampled alike. `coefficient(component, block, k)` gives coefficient k
// (natural order, 0 the DC) of block `block` (row by row) of a component. The scans are
// `scans` (libjpeg checks the script), or one sequential scan of all components when empty.
struct CoefficientPicture {
  int width = 0;
  int height = 0;
  int components = 1;  // 1 or 3
  bool arithmetic = false;
  std::vector<jpeg_scan_info> scans;
  std::function<int(int, int, int)> coefficient;
};
std::string MakeCoefficientJpeg(const CoefficientPicture& picture);

// The scans of a file, counted as its SOS markers.
int ScanCount(const std::string& jpeg);

// The same file with scan `index` (from 0) written `times` times in a row. libjpeg reads
// a repeated scan again in full (warning of a bogus progression), so that the cost of one
// kind of scan can be multiplied.
std::string RepeatScan(const std::string& jpeg, int index, int times);

// A greyscale progressive picture of `side` x `side` whose every AC coefficient is nonzero,
// of `scans` scans: DC, AC first pass, then refinement passes of all 63 AC coefficients
// (the first one repeated), each of which decides every coefficient of every block again.
std::string RefinementScansJpeg(int side, int scans, bool arithmetic);

// The same file with its frame header (SOF0 or SOF2) claiming `width` x `height`.
std::string ForgeSize(std::string jpeg, int width, int height);

// A greyscale progressive file whose header claims `width` x `height` and that holds
// `scans` scans of the DC coefficients with no data (10 bytes each): small on disk, but a
// decoder walks every block of the picture in every scan.
std::string ScanHeavyJpeg(int width, int height, int scans);

// A photo-like picture: smooth shading with a fine texture.
Rgb PhotoPixel(int x, int y, int width, int height);
