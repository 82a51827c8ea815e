#pragma once
// Text files as the runtime kept them: Windows-1252 bytes, read and written line by line.
// Every failing operation throws EInOutError with the runtime's code. Files are named by
// Windows names (see windows_paths.h).
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Reads lines: a line ends at LF, a CR before it or alone is left out, the last line
// needs no line end, and a Ctrl-Z (26) where a line would begin ends the file. Lines have
// no length limit; memory is bounded by the longest line, not by the file.
class TextReader {
 public:
  // Opens for reading; a missing file raises EInOutError(2), and anything that is not a
  // plain file (a folder, a pipe, a device) EInOutError(5): those could block the open or
  // never end.
  explicit TextReader(std::string_view windowsName);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Reads the next line into `line`; at the end of the file gives an empty line.
  void ReadLine(std::string& line);
  // True when no further line can be read (also after a Ctrl-Z at a line start).
  bool Eof();
  // Closes the file; reading after it, or closing again, raises EInOutError(103), the
  // runtime's "file not open".
  void Close();

 private:
  bool Fill();  // refills the buffer; false at the end of the file
  int fd_ = -1;
  std::string buffer_;  // one block of the file; bytes pos_ to end_ are still unread
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

// Writes lines ended by CR LF. Creating empties an existing file. Output is buffered;
// a failed write raises EInOutError when the buffer reaches the disk (at the latest in
// Close). The destructor flushes and closes without raising, so that nothing written so
// far is lost when an error ends a run.
// A writer holds its file for itself until it is closed, destroyed or its process ends:
// creating a file that another writer holds, in any process, raises
// EInOutError(kSharingViolation) ("I/O error 32") and leaves that file as it is.
class TextWriter {
 public:
  TextWriter() = default;
  explicit TextWriter(std::string_view windowsName);  // Rewrite
  ~TextWriter();
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;

  // Writing to, flushing or closing a writer that is not open raises EInOutError(103),
  // the runtime's "file not open".
  void WriteLine(std::string_view line);
  void Flush();
  void Close();  // flushes and closes; raises on failure (the file is closed all the same)
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int WriteBuffer() noexcept;  // writes out the buffer; 0, or the errno of the failed write
  void CloseQuietly() noexcept;
  int fd_ = -1;
  std::string buffer_;
};

// Test seam: while set, every TextReader calls it with the host path it is about to open,
// so that a test can change the file between two passes over it (nullptr removes it).
void SetTextReaderOpenHookForTesting(std::function<void(const std::string& hostPath)> hook);

}  // namespace plat
