#pragma once
// Binary files read and written whole, in one call each (the climogram's bitmap and JPEG
// files, the background pictures). Files are named by Windows names (windows_paths.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A plain file open for reading in pieces (a picture decoded as it is read, so that its
// bytes are never held whole). Closed when destroyed.
class InputFile {
 public:
  // EFOpenError(name) when it is missing, not a plain file, or unreadable. Never blocks:
  // a FIFO or a device is refused at once, whether or not anything writes to it.
  explicit InputFile(std::string_view windowsName);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `size` bytes into `buffer`: the count read, 0 at the end, -1 on a read error.
  std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t size) noexcept;
  // Back to the first byte; false when the file cannot be read again.
  bool Rewind() noexcept;
  // The file's size when it was opened.
  std::size_t Size() const { return size_; }
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string name_;  // the Windows name, for errors
};

// The file's bytes; EFOpenError(name) when it is missing, not a plain file, or unreadable.
std::vector<std::uint8_t> ReadWholeFile(std::string_view windowsName);

// Creates or overwrites the file with `bytes`; EFCreateError(name) when it cannot be
// created or written whole, at once where a FIFO that nobody reads stands. A cut-off file
// is removed, so that no half picture remains.
void WriteWholeFile(std::string_view windowsName, std::span<const std::uint8_t> bytes);

}  // namespace plat
