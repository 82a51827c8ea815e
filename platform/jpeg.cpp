#include "jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

#include "whole_file.h"

namespace plat {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. We jump
// back to the setjmp in the calling routine; those routines hold no C++ objects that
// need destructors, so the jump skips nothing. The caller then throws EJpegError.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (a truncated file, for instance) are not errors; the default would print them.
void OutputMessage(j_common_ptr) {}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = OutputMessage;
}

// Decodes into `out`; returns 0 or the fatal error's message number.
int Decompress(const std::uint8_t* data, std::size_t size, RgbPicture* out) {
  jpeg_decompress_struct d{};  // zeroed: destroying it is harmless at any point
  ErrorManager err;
  InitErrors(err);
  d.err = &err.pub;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return err.pub.msg_code;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  const std::size_t rowBytes = static_cast<std::size_t>(d.output_width) * 3;
  out->width = static_cast<int>(d.output_width);
  out->height = static_cast<int>(d.output_height);
  try {
    out->rgb.resize(rowBytes * d.output_height);
  } catch (...) {
    jpeg_destroy_decompress(&d);
    throw;
  }
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out->rgb.data() + rowBytes * d.output_scanline;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return 0;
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
  c.input_components = 3;
  c.in_color_space = src.order == PixelOrder::kBgr ? JCS_EXT_BGR : JCS_RGB;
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

RgbPicture DecodeJpeg(std::span<const std::uint8_t> data) {
  RgbPicture picture;
  if (const int code = Decompress(data.data(), data.size(), &picture)) throw EJpegError(code);
  return picture;
}

RgbPicture LoadJpegFile(std::string_view windowsName) {
  return DecodeJpeg(ReadWholeFile(windowsName));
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
