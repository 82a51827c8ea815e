#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/errors.h"
#include "platform/windows_paths.h"

namespace plat {
namespace {

// Large blocks: a run reads its station file twice and writes four outputs line by line,
// so the system calls are per block, never per line.
constexpr std::size_t kBlock = 64 * 1024;
constexpr char kCtrlZ = 26;
constexpr int kFileNotOpen = 103;

[[noreturn]] void ThrowErrno() { ThrowInOutErrorFromErrno(errno); }

// The host path of a file's Windows name; a name that Windows refuses raises its
// invalid-name error.
std::string HostPathOf(std::string_view windowsName) {
  std::optional<std::string> path = CheckedHostPath(windowsName);
  if (!path) throw EInOutError(kInvalidName);
  return std::move(*path);
}

std::function<void(const std::string&)>& OpenHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Writes `bytes` from `done` on, going on after partial writes; 0, or the errno of the
// write that failed (`done` then tells how much reached the file).
int WriteAll(int fd, std::string_view bytes, std::size_t& done) noexcept {
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Appends `n` bytes to `line`, leaving out every CR (before LF or alone).
void AppendWithoutCr(std::string& line, const char* p, std::size_t n) {
  while (n > 0) {
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', n));
    const std::size_t piece = cr != nullptr ? static_cast<std::size_t>(cr - p) : n;
    line.append(p, piece);
    if (cr == nullptr) return;
    p += piece + 1;
    n -= piece + 1;
  }
}

// HoldAndEmpty's answer when another writer holds the file.
constexpr int kHeldElsewhere = -1;

// A file created for writing is not shared for writing: the writer holds the whole file
// with a write lock until it closes it (or its process ends), and a second writer, in this
// process or another, is refused. The lock is an open file description lock
// (F_OFD_SETLK): it belongs to this writer's open file, so it also refuses a second
// writer in the same process, and closing some other descriptor of the same file (a
// reader of it, another writer) does not drop it, as it would drop a POSIX record lock.
// flock() is per open file too, but on NFS it turns into a POSIX lock and loses both.
// Only plain files are held and emptied: O_TRUNC never touched devices or pipes either.
// Returns 0, kHeldElsewhere, or the errno of a failure.
int HoldAndEmpty(int fd) noexcept {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return 0;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however it grows
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES) return kHeldElsewhere;
    // A file system without locks (ENOLCK, EINVAL): written as before, without the hold.
    if (errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP) return errno;
  }
  if (::ftruncate(fd, 0) != 0) return errno;
  return 0;
}

}  // namespace

TextReader::TextReader(std::string_view windowsName) {
  const std::string path = HostPathOf(windowsName);
  if (OpenHook()) OpenHook()(path);
  // O_NONBLOCK keeps a pipe from blocking the open; plain files ignore it.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) ThrowErrno();
  struct stat st;
  const int error = ::fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EACCES;
  if (error != 0) {
    ::close(std::exchange(fd_, -1));
    ThrowInOutErrorFromErrno(error);
  }
  buffer_.resize(kBlock);
}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextReader::Fill() {
  pos_ = end_ = 0;
  if (atEnd_) return false;
  ssize_t n;
  do n = ::read(fd_, buffer_.data(), buffer_.size());
  while (n < 0 && errno == EINTR);
  if (n < 0) ThrowErrno();
  end_ = static_cast<std::size_t>(n);
  atEnd_ = n == 0;
  return n > 0;
}

void TextReader::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return;
  for (;;) {
    const char* begin = buffer_.data() + pos_;
    const std::size_t avail = end_ - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', avail));
    const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - begin) : avail;
    AppendWithoutCr(line, begin, n);
    pos_ += n;
    if (lf != nullptr) {
      ++pos_;
      return;
    }
    if (!Fill()) return;  // the last line needs no line end
  }
}

bool TextReader::Eof() {
  if (fd_ < 0) throw EInOutError(kFileNotOpen);
  if (pos_ == end_ && !Fill()) return true;
  // Eof is only ever asked where a line begins: there a Ctrl-Z ends the file.
  if (buffer_[pos_] == kCtrlZ) {
    atEnd_ = true;
    pos_ = end_;
    return true;
  }
  return false;
}

void TextReader::Close() {
  if (fd_ < 0) throw EInOutError(kFileNotOpen);
  ::close(std::exchange(fd_, -1));  // nothing was written, so a failing close loses nothing
  buffer_ = std::string();
}

TextWriter::TextWriter(std::string_view windowsName) {
  // A pipe that nobody reads would block a plain open for ever: O_NONBLOCK makes it fail
  // at once (ENXIO). Writes block again, as they do on files. No O_TRUNC: a file that
  // another writer holds must come out of a refused creation unchanged, so the file is
  // emptied only once this writer holds it.
  fd_ = ::open(HostPathOf(windowsName).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) ThrowErrno();
  if (const int error = HoldAndEmpty(fd_)) {
    ::close(std::exchange(fd_, -1));
    if (error == kHeldElsewhere) throw EInOutError(kSharingViolation);
    ThrowInOutErrorFromErrno(error);
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  buffer_.reserve(kBlock + 256);
}

TextWriter::~TextWriter() { CloseQuietly(); }

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buffer_(std::move(other.buffer_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    CloseQuietly();
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

void TextWriter::WriteLine(std::string_view line) {
  if (fd_ < 0) throw EInOutError(kFileNotOpen);
  if (line.size() < kBlock) {
    buffer_.append(line);
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= kBlock) Flush();
    return;
  }
  // A long line goes to the file from where it lies: through the buffer it would leave
  // the buffer that large for the rest of the writer's life.
  int error = WriteBuffer();
  std::size_t done = 0;
  if (error == 0) error = WriteAll(fd_, line, done);
  if (error != 0) buffer_.append(line.substr(done));  // kept for a later attempt, as below
  buffer_.append("\r\n", 2);
  if (error != 0) ThrowInOutErrorFromErrno(error);
}

int TextWriter::WriteBuffer() noexcept {
  std::size_t done = 0;
  const int error = WriteAll(fd_, buffer_, done);
  // What reached the file leaves the buffer; what did not stays for a later attempt.
  buffer_.erase(0, done);
  return error;
}

void TextWriter::Flush() {
  if (fd_ < 0) throw EInOutError(kFileNotOpen);
  if (const int error = WriteBuffer()) ThrowInOutErrorFromErrno(error);
}

void TextWriter::Close() {
  if (fd_ < 0) throw EInOutError(kFileNotOpen);
  const int writeError = WriteBuffer();
  buffer_.clear();
  // No retry on close: Linux releases the descriptor even when close fails, and a second
  // close could hit a descriptor opened meanwhile.
  const int closeError = ::close(std::exchange(fd_, -1)) != 0 && errno != EINTR ? errno : 0;
  if (writeError != 0) ThrowInOutErrorFromErrno(writeError);
  if (closeError != 0) ThrowInOutErrorFromErrno(closeError);
}

void TextWriter::CloseQuietly() noexcept {
  if (fd_ < 0) return;
  WriteBuffer();
  ::close(std::exchange(fd_, -1));
  buffer_.clear();
}

void SetTextReaderOpenHookForTesting(std::function<void(const std::string& hostPath)> hook) {
  OpenHook() = std::move(hook);
}

}  // namespace plat
