#include "platform/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/whole_file.h"

namespace plat {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. We jump
// back to the setjmp in the calling routine (from libjpeg's C code, or from the progress
// monitor); those routines hold no C++ objects that need destructors, so the jump skips
// nothing. The caller then throws EJpegError, or EEndRequested.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings (a truncated file, for instance) are not errors; the default would print them.
void OutputMessage(j_common_ptr) {}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = OutputMessage;
}

// Where the compressed bytes come from: memory, or a file read in pieces. The source
// manager of a file works like libjpeg's stdio source (an empty file is an error, a file
// cut short warns and ends in an inserted EOI), and remembers a read error for the caller.
struct FileSource {
  jpeg_source_mgr pub;
  InputFile* file;
  bool started = false;
  bool readFailed = false;
  JOCTET buffer[64 * 1024];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr d) {
  auto* src = reinterpret_cast<FileSource*>(d->src);
  std::ptrdiff_t n = src->file->Read(src->buffer, sizeof src->buffer);
  if (n < 0) {
    src->readFailed = true;
    n = 0;
  }
  if (n == 0) {
    if (!src->started) ERREXIT(d, JERR_INPUT_EMPTY);
    WARNMS(d, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = static_cast<std::size_t>(n);
  src->started = true;
  return TRUE;
}

void SkipInputData(j_decompress_ptr d, long count) {
  jpeg_source_mgr* src = d->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    FillInputBuffer(d);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void AttachFile(j_decompress_ptr d, FileSource* src) {
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  d->src = &src->pub;
}

// What the decoder reads before it decodes: the bytes of data in memory, or of a file
// through its source's buffer (the file is then read again from its start).
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : next_(data.data()), end_(data.data() + data.size()) {}
  explicit ByteReader(FileSource* file) : file_(file) {}

  // The next byte, or -1 at the end.
  int Next() { return next_ != end_ || Fill() ? *next_++ : -1; }
  void Skip(std::size_t count) {
    while (count > static_cast<std::size_t>(end_ - next_)) {
      count -= static_cast<std::size_t>(end_ - next_);
      next_ = end_;
      if (!Fill()) return;
    }
    next_ += count;
  }
  // Goes past the next 0xFF, counting the bytes before it into `passed`; false at the end.
  bool PastFF(std::uint64_t& passed) {
    for (;;) {
      if (next_ != end_) {
        const auto* ff =
            static_cast<const std::uint8_t*>(std::memchr(next_, 0xFF, static_cast<std::size_t>(end_ - next_)));
        if (ff != nullptr) {
          passed += static_cast<std::uint64_t>(ff - next_);
          next_ = ff + 1;
          return true;
        }
        passed += static_cast<std::uint64_t>(end_ - next_);
        next_ = end_;
      }
      if (!Fill()) return false;
    }
  }

 private:
  bool Fill() {
    if (file_ == nullptr) return false;
    const std::ptrdiff_t n = file_->file->Read(file_->buffer, sizeof file_->buffer);
    if (n < 0) file_->readFailed = true;
    if (n <= 0) return false;
    next_ = file_->buffer;
    end_ = file_->buffer + n;
    return true;
  }

  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  FileSource* file_ = nullptr;
};

constexpr int kSos = 0xDA;
constexpr int kEoi = 0xD9;
bool IsRestart(int marker) { return marker >= 0xD0 && marker <= 0xD7; }
// SOI, EOI, RSTn and TEM stand alone; every other marker starts a segment of a given length.
bool HasLength(int marker) { return marker != 0x01 && (marker < 0xD0 || marker > 0xD9); }

// The next marker's code, -1 at the end: the byte after a 0xFF and any fill bytes that is
// not a stuffed zero nor, within a scan's data, a restart marker, as libjpeg reads them.
// The data bytes passed are counted into `passed` (a stuffed 0xFF as one, a marker as none).
int NextMarker(ByteReader& in, bool inScan, std::uint64_t& passed) {
  for (;;) {
    if (!in.PastFF(passed)) return -1;
    int code = in.Next();
    while (code == 0xFF) code = in.Next();
    if (code < 0) return -1;
    if (code != 0 && !(inScan && IsRestart(code))) return code;
    if (code == 0) ++passed;  // a data byte 0xFF, stuffed with a zero
  }
}

// What a file holds, found before it is decoded.
struct Contents {
  int scans = 0;                         // SOS markers, counted to one past kJpegMaxScans at most
  std::vector<std::uint64_t> scanBytes;  // each scan's entropy-coded data
};

// Walks the marker segments by their lengths (a segment's payload, such as an EXIF
// thumbnail, may hold markers of its own) and each scan's data to the marker that ends it,
// up to EOI. What is not a JPEG file is left for libjpeg to name.
Contents Survey(ByteReader in) {
  Contents found;
  if (in.Next() != 0xFF || in.Next() != 0xD8) return found;
  std::uint64_t outside = 0;
  int marker = NextMarker(in, false, outside);
  while (marker >= 0 && marker != kEoi) {
    if (HasLength(marker)) {
      const int high = in.Next(), low = in.Next();
      if (low < 0 || (high << 8 | low) < 2) break;
      in.Skip(static_cast<std::size_t>((high << 8 | low) - 2));
      if (marker == kSos) {
        if (++found.scans > kJpegMaxScans) break;
        found.scanBytes.push_back(0);
        marker = NextMarker(in, true, found.scanBytes.back());
        continue;
      }
    }
    marker = NextMarker(in, false, outside);
  }
  return found;
}

// What a block costs in each kind of scan, in units of kJpegWorkBudget (nanoseconds of the
// machine that bench/bench_jpeg_escaneos measured them on, rounded up), with the data that
// makes that kind slowest. An AC scan's block costs a base and a part for each coefficient
// of its band. Arithmetic coding is priced at its slowest data, whatever the file holds: its
// decoder makes every decision of a block however few bytes code them. Huffman coding is
// priced at a block's walk without data, and each byte of a scan's data at the work its
// shortest codes make (many small coefficients, or a refinement's correction bits).
struct ScanCosts {
  std::uint64_t sequential, dcFirst, dcRefine, acFirst, acFirstCoefficient, acRefine, acRefineCoefficient;
};
constexpr ScanCosts kArithmeticBlock{17000, 180, 12, 25, 230, 10, 18};
constexpr ScanCosts kHuffmanBlock{15, 20, 15, 12, 0, 12, 1};
constexpr ScanCosts kHuffmanByte{12, 12, 24, 20, 0, 25, 0};
// The output pass over a picture decoded from all its scans (a block's coefficients read
// back, the buffer they were kept in), and decoding a block at more than 1/8 of its size.
constexpr std::uint64_t kBufferedBlock = 75;
constexpr std::uint64_t kLargerThanAnEighth = 70;

std::uint64_t Cost(const ScanCosts& c, const jpeg_decompress_struct& d) {
  if (!d.progressive_mode) return c.sequential;
  if (d.Ss == 0) return d.Ah == 0 ? c.dcFirst : c.dcRefine;
  const auto band = static_cast<std::uint64_t>(d.Se - d.Ss + 1);
  return d.Ah == 0 ? c.acFirst + band * c.acFirstCoefficient : c.acRefine + band * c.acRefineCoefficient;
}

// What the scan that starts costs: its blocks, and its bytes of Huffman-coded data.
std::uint64_t ScanCost(const jpeg_decompress_struct& d, const Contents& contents) {
  const std::uint64_t blocks =
      std::uint64_t{d.MCUs_per_row} * d.MCU_rows_in_scan * static_cast<unsigned>(d.blocks_in_MCU);
  if (d.arith_code) return blocks * Cost(kArithmeticBlock, d);
  const auto scan = static_cast<std::size_t>(d.input_scan_number - 1);
  const std::uint64_t bytes = scan < contents.scanBytes.size() ? contents.scanBytes[scan] : 0;
  return blocks * Cost(kHuffmanBlock, d) + bytes * Cost(kHuffmanByte, d);
}

// What the output costs beyond the scans: every block of every component.
std::uint64_t OutputCost(j_decompress_ptr d) {
  std::uint64_t blocks = 0;
  for (int i = 0; i < d->num_components; ++i)
    blocks += std::uint64_t{d->comp_info[i].width_in_blocks} * d->comp_info[i].height_in_blocks;
  const bool eighth = d->scale_num * 8 <= d->scale_denom;
  return blocks * ((jpeg_has_multiple_scans(d) ? kBufferedBlock : 0) + (eighth ? 0 : kLargerThanAnEighth));
}

// What a decode may cost in time. libjpeg reads every scan of a multi-scan file before it
// gives a line, and each scan walks every block of its components, however little data
// it holds: a small file can claim a large picture and repeat scans, and arithmetic-coded
// data takes its decoder through every coefficient of a block however few bytes it has.
// The monitor, called before each row of blocks is read and each line is given, adds the
// cost of each scan as it starts and asks whether to stop.
struct Progress {
  jpeg_progress_mgr pub;
  bool (*stop)() = nullptr;
  const Contents* contents = nullptr;
  std::uint64_t maxWork = 0;  // what the output and all scans together may cost
  std::uint64_t work = 0;     // the output's, and that of the scans started
  int scan = 0;               // the last scan counted
  bool ended = false;         // stopped when asked to
};

void Monitor(j_common_ptr info) {
  auto* p = reinterpret_cast<Progress*>(info->progress);
  if (p->stop != nullptr && p->stop()) {
    p->ended = true;
    ErrorExit(info);
  }
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number == p->scan) return;
  p->scan = d->input_scan_number;
  // "Didn't expect more than one scan": the scans go on where EOI was due. Counted before
  // decoding too; this holds should the file have changed since.
  if (p->scan > kJpegMaxScans) ERREXIT(info, JERR_EOI_EXPECTED);
  p->work += ScanCost(*d, *p->contents);
  // "Maximum supported image dimension": too large a picture for its scans.
  if (p->work > p->maxWork) ERREXIT(info, JERR_IMAGE_TOO_BIG);
}

// CMYK to RGB without colour management: each of red, green and blue is the light that
// its ink and the black let through. A file with Adobe's APP14 marker stores the inks
// inverted (255 is no ink), as Photoshop writes them; other files store the inks.
void CmykToRgb(const JSAMPLE* cmyk, std::uint8_t* out, JDIMENSION width, bool inverted, bool bgrx) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
    const auto light = [&](int i) { return inverted ? int{cmyk[i]} : 255 - cmyk[i]; };
    const int k = light(3);
    const auto through = [&](int i) { return static_cast<std::uint8_t>((light(i) * k + 127) / 255); };
    if (bgrx) {
      *out++ = through(2), *out++ = through(1), *out++ = through(0), *out++ = 255;
    } else {
      *out++ = through(0), *out++ = through(1), *out++ = through(2);
    }
  }
}

// The smallest scaling M/8 whose output covers the size asked for (8/8 when none does).
void ChooseScale(j_decompress_ptr d, const DecodeOptions& options) {
  if (options.coverWidth <= 0 && options.coverHeight <= 0) return;
  d->scale_denom = 8;
  for (unsigned m = 1; m <= 8; ++m) {
    d->scale_num = m;
    jpeg_calc_output_dimensions(d);
    if (d->output_width >= static_cast<JDIMENSION>(std::max(options.coverWidth, 0)) &&
        d->output_height >= static_cast<JDIMENSION>(std::max(options.coverHeight, 0)))
      return;
  }
}

// What Decompress returns when an end signal stopped it.
constexpr int kEnded = -1;

// Decodes into `out`; returns 0, the fatal error's message number, or kEnded. `file` is
// null for data in memory.
int Decompress(std::span<const std::uint8_t> data, FileSource* file, const DecodeOptions& options, RgbPicture* out) {
  jpeg_decompress_struct d{};  // zeroed: destroying it is harmless at any point
  ErrorManager err;
  InitErrors(err);
  d.err = &err.pub;
  Progress progress{};
  progress.pub.progress_monitor = Monitor;
  progress.stop = options.stop;
  progress.maxWork = options.workBudget;
  // Too many scans are refused before any is decoded. A file is read once for that, then
  // again from its start by the decoder.
  const Contents contents = file ? Survey(ByteReader(file)) : Survey(ByteReader(data));
  progress.contents = &contents;
  if (file && (file->readFailed || !file->file->Rewind())) {
    file->readFailed = true;
    return JERR_FILE_READ;
  }
  if (contents.scans > kJpegMaxScans) return JERR_EOI_EXPECTED;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return progress.ended ? kEnded : err.pub.msg_code;
  }
  jpeg_create_decompress(&d);
  d.progress = &progress.pub;
  if (file)
    AttachFile(&d, file);
  else
    jpeg_mem_src(&d, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&d, TRUE);
  const bool bgrx = options.order == PixelOrder::kBgrx;
  // libjpeg gives CMYK and YCCK files only as CMYK; a row of it is turned into RGB.
  const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
  d.out_color_space = cmyk ? JCS_CMYK : bgrx ? JCS_EXT_BGRX : JCS_RGB;
  ChooseScale(&d, options);
  jpeg_calc_output_dimensions(&d);

  // The decoded rows (and the CMYK row) come out of the budget first; libjpeg gets the
  // rest, which bounds its whole-image buffers (a progressive picture keeps every
  // coefficient of the full size, whatever the scale). Its row buffers are a few rows of
  // the picture's width.
  const std::uint64_t rowBytes = std::uint64_t{d.output_width} * (bgrx ? 4 : 3);
  const std::uint64_t pictureBytes = rowBytes * d.output_height;
  const std::uint64_t cmykBytes = cmyk ? std::uint64_t{d.output_width} * 4 : 0;
  if (pictureBytes + cmykBytes >= options.memoryBudget) ERREXIT1(&d, JERR_OUT_OF_MEMORY, 0);
  d.mem->max_memory_to_use = static_cast<long>(options.memoryBudget - pictureBytes - cmykBytes);
  progress.work = OutputCost(&d);  // looked at with the first scan, once libjpeg has its memory
  jpeg_start_decompress(&d);
  JSAMPARRAY cmykRow =
      cmyk ? (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE, d.output_width * 4, 1) : nullptr;
  out->width = static_cast<int>(d.output_width);
  out->height = static_cast<int>(d.output_height);
  try {
    out->rgb.resize(static_cast<std::size_t>(pictureBytes));
  } catch (...) {
    jpeg_destroy_decompress(&d);
    throw;
  }
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out->rgb.data() + rowBytes * d.output_scanline;
    if (cmyk) {
      jpeg_read_scanlines(&d, cmykRow, 1);
      CmykToRgb(cmykRow[0], row, d.output_width, d.saw_Adobe_marker, bgrx);
    } else {
      jpeg_read_scanlines(&d, &row, 1);
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return 0;
}

void ThrowIfFailed(int code) {
  if (code == kEnded) throw EEndRequested();
  if (code != 0) throw EJpegError(code);
}

// Encodes the rows (pointers prepared by the caller) into a buffer that libjpeg
// allocates with malloc; returns 0 or the fatal error's message number.
int Compress(const RowSource& src, JSAMPROW* rows, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct c{};
  ErrorManager err;
  InitErrors(err);
  c.err = &err.pub;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    return err.pub.msg_code;
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, buffer, size);
  c.image_width = static_cast<JDIMENSION>(src.width);
  c.image_height = static_cast<JDIMENSION>(src.height);
  c.input_components = src.order == PixelOrder::kBgrx ? 4 : 3;
  c.in_color_space = src.order == PixelOrder::kBgrx  ? JCS_EXT_BGRX
                     : src.order == PixelOrder::kBgr ? JCS_EXT_BGR
                                                     : JCS_RGB;
  jpeg_set_defaults(&c);  // JFIF 1.01, YCbCr, standard Huffman tables, sequential
  jpeg_set_quality(&c, 90, TRUE);
  c.dct_method = JDCT_FLOAT;
  jpeg_start_compress(&c, TRUE);
  jpeg_write_scanlines(&c, rows, c.image_height);
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return 0;
}

}  // namespace

RgbPicture DecodeJpeg(std::span<const std::uint8_t> data, const DecodeOptions& options) {
  RgbPicture picture;
  ThrowIfFailed(Decompress(data, nullptr, options, &picture));
  return picture;
}

RgbPicture LoadJpegFile(std::string_view windowsName, const DecodeOptions& options) {
  InputFile file(windowsName);
  auto source = std::make_unique<FileSource>();
  source->file = &file;
  RgbPicture picture;
  const int code = Decompress({}, source.get(), options, &picture);
  if (source->readFailed && code != kEnded) throw EFOpenError(windowsName);
  ThrowIfFailed(code);
  return picture;
}

std::vector<std::uint8_t> EncodeJpeg(const RowSource& src) {
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(src.height > 0 ? src.height : 0));
  for (int y = 0; y < src.height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(src.top + y * src.stride);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int code = Compress(src, rows.data(), &buffer, &size);
  if (code != 0) {
    std::free(buffer);
    throw EJpegError(code);
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(buffer, buffer + size);
  } catch (...) {
    std::free(buffer);
    throw;
  }
  std::free(buffer);
  return bytes;
}

void SaveJpegFile(std::string_view windowsName, const RowSource& rows) {
  WriteWholeFile(windowsName, EncodeJpeg(rows));
}

}  // namespace plat
