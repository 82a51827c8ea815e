#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/windows_paths.h"

namespace plat {
namespace {

// Closes on every way out; a failed close after a complete write is not looked at, as
// the data has reached the kernel.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

InputFile::InputFile(std::string_view windowsName) : name_(windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open for ever (the end
  // signals' handler restarts it); what is not a plain file is refused right after.
  Fd f{path ? ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1};
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(windowsName);
  // The kernel's own file systems ignore the flag on a plain file, but FUSE hands it to its
  // server, whose reads could then fail with EAGAIN: it is cleared, and reads block as before.
  const int flags = ::fcntl(f.fd, F_GETFL);
  if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw EFOpenError(windowsName);
  size_ = static_cast<std::size_t>(st.st_size);
  fd_ = f.fd;
  f.fd = -1;
}

InputFile::~InputFile() { ::close(fd_); }

std::ptrdiff_t InputFile::Read(std::uint8_t* buffer, std::size_t size) noexcept {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : n;
  }
}

bool InputFile::Rewind() noexcept { return ::lseek(fd_, 0, SEEK_SET) == 0; }

std::vector<std::uint8_t> ReadWholeFile(std::string_view windowsName) {
  InputFile file(windowsName);
  std::vector<std::uint8_t> data(file.Size());
  std::size_t got = 0;
  while (got < data.size()) {
    const std::ptrdiff_t n = file.Read(data.data() + got, data.size() - got);
    if (n < 0) throw EFOpenError(windowsName);
    if (n == 0) break;  // the file shrank meanwhile: keep what is there
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

void WriteWholeFile(std::string_view windowsName, std::span<const std::uint8_t> bytes) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  // A FIFO that nobody reads would block a plain open for ever: O_NONBLOCK makes it fail at
  // once (ENXIO). Writes block again, as they do on files.
  Fd f{path ? ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666) : -1};
  const int flags = f.fd < 0 ? -1 : ::fcntl(f.fd, F_GETFL);
  if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw EFCreateError(windowsName);
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(f.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Never unlink anything that is not a plain file, such as a device.
      struct stat st {};
      if (::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path->c_str());
      throw EFCreateError(windowsName);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace plat
