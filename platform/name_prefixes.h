#pragma once
// The prefixes of one Windows name, each taken as CheckedHostPath takes it
// (windows_paths.h, with the rules of name_rules.h): the scan of an unquoted command line,
// which tries the prefixes that end before each blank, shortest first. The folders on the
// way are walked by handle, each looked up once, so the scan costs time in proportion to
// the name, however many prefixes it tries and however deep the folders lie.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_names.h"

namespace plat {

class NamePrefixes {
 public:
  explicit NamePrefixes(std::string_view windowsName);  // kept by reference: it must outlive this
  ~NamePrefixes();
  NamePrefixes(const NamePrefixes&) = delete;
  NamePrefixes& operator=(const NamePrefixes&) = delete;

  // Moves on to the name's first `length` characters (never fewer than the last time). False
  // when that prefix can name no file: Windows refuses it, a folder on its way is missing,
  // its last component is longer than the host's names (NAME_MAX), its folder's host path
  // longer than the host's paths (PATH_MAX), or it names a folder by its form (it ends with
  // a separator, ".", ".." or only blanks and dots).
  bool MoveTo(std::size_t length);

  // After a MoveTo that gave true: the prefix as Windows takes it (without the trailing
  // blanks and dots of its last component), and whether it is a bare name (no drive, no
  // separator).
  std::string_view Name() const { return text_.substr(0, kept_); }
  bool Bare() const { return drive_ == 0 && folderEnd_ == 0; }
  // The entry it names, for the *at calls: a descriptor of its folder and its name there
  // (AT_FDCWD and its whole host path where the folder is not held open). Valid until the
  // next MoveTo.
  int Folder();
  const std::string& Entry();
  // Its host path (a bare name: in the current folder).
  std::string HostPath();
  // True when no prefix longer than the current one can name a file either: a folder on the
  // way is missing or refused, or the last component is, no ".." follows that could lead
  // back out of it, and no name the platform showed goes on from here.
  bool Exhausted() const;

 private:
  struct Level {              // a folder entered, [0] being the drive's, the root or the current one
    std::size_t pathEnd = 0;  // path_'s size there
    int fd = -1;              // a descriptor of it (kNone where none is held)
    bool dead = false;        // no folder: missing, refused or too long
    bool shown = false;       // reached along a shown name: the levels before it do not lead here
    int route = -1;           // ShownRoute's position there
  };
  bool OnDrive() const { return drive_ != 0 && drive_ != '\\'; }
  void EnterFolder(std::string_view component);
  void Hold(std::size_t level);
  bool LookUp(std::size_t level, std::string_view component, std::string& host);
  void FindEntry();

  std::string_view text_;
  char drive_ = 0;              // 'A' to 'Z', '\\' from the host root, 0 from the current folder
  std::size_t folderEnd_ = 0;   // where the last component starts (after the last separator)
  std::size_t scanned_ = 0;     // how much of the text has been read
  std::size_t kept_ = 0;        // where the last component ends without its trailing blanks and dots
  bool lastDead_ = false;       // the last component holds a refused character or is too long
  std::size_t lastDotDot_ = 0;  // where the name's last ".." ends (0: none)
  std::string path_;            // the host path of the folder on top
  std::vector<Level> levels_;
  ShownRoute route_;
  const std::string* lastShown_ = nullptr;  // the shown entry the last component names
  bool entryFound_ = false;
  int entryFolder_ = -1;
  std::string entry_;
};

}  // namespace plat
