#include "platform/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/end_signals.h"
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

// What a decode may cost in time. libjpeg reads every scan of a multi-scan file before it
// gives a line, and each scan walks every block of its components, however little data
// it holds: a small file can claim a large picture and repeat empty scans. The monitor,
// called before each row of blocks is read and each line is given, counts the blocks of
// each scan as it starts and looks at the end flag.
struct Progress {
  jpeg_progress_mgr pub;
  std::uint64_t maxBlocks = 0;  // blocks that all scans together may walk
  std::uint64_t blocks = 0;     // walked or being walked
  int scan = 0;                 // the last scan counted
  bool ended = false;           // stopped by an end signal
};

void Monitor(j_common_ptr info) {
  auto* p = reinterpret_cast<Progress*>(info->progress);
  if (EndRequested()) {
    p->ended = true;
    ErrorExit(info);
  }
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number == p->scan) return;
  p->scan = d->input_scan_number;
  // "Didn't expect more than one scan": the scans go on where EOI was due.
  if (p->scan > kJpegMaxScans) ERREXIT(info, JERR_EOI_EXPECTED);
  for (int i = 0; i < d->comps_in_scan; ++i)
    p->blocks += std::uint64_t{d->cur_comp_info[i]->width_in_blocks} * d->cur_comp_info[i]->height_in_blocks;
  // "Maximum supported image dimension": too large a picture for its scans.
  if (p->blocks > p->maxBlocks) ERREXIT(info, JERR_IMAGE_TOO_BIG);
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
  // Ten scans of the largest picture whose coefficients the budget holds.
  progress.maxBlocks = 10 * (options.memoryBudget / sizeof(JBLOCK));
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
