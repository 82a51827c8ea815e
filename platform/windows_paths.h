#pragma once
// Windows names on the host. "C:\zarm\quarvel2\datos1.txt" names a file below the folder
// in QUARVEL_DRIVE_C (default $XDG_DATA_HOME/quarvel/drive_c, i.e.
// ~/.local/share/quarvel/drive_c); another drive letter X maps to QUARVEL_DRIVE_X, and
// Z: with no variable set is the host root (any other unset letter: drive_x beside
// drive_c). A drive folder given relative is taken from the folder the program started in,
// so changing the current folder moves no drive. A name without a drive is relative to
// the current folder; one that begins with a separator starts at the host root.
// Backslashes and slashes both separate components. A name Windows refuses names nothing
// (CheckedHostPath). Windows names are Windows-1252; host paths are UTF-8, and the
// conversion between them happens here: a host name that is not valid UTF-8 reads as the
// Windows-1252 characters of its bytes, both ways (see FindIgnoringCase).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The host path of a Windows name. Lookup is case-insensitive per component, as on
// Windows (accented letters included): an existing entry whose name differs only in case
// is used; components that do not exist keep the case given. In a name with a drive, "."
// and ".." are resolved by name and ".." stops at the drive's root, so no ".." leads
// outside the drive; a symbolic link inside the drive is followed like any other entry,
// wherever it points (the drive's folder is the user's own). Never fails; the result may
// name nothing.
std::string HostPath(std::string_view windowsName);

// The host path of a Windows name without a drive taken below the host folder `hostFolder`
// instead of the current folder, looked up in the same way.
std::string HostPathBelow(std::string_view hostFolder, std::string_view windowsName);

// The host path of a Windows name as every file call takes it; nothing when Windows refuses
// the name, and the calls then fail with kInvalidName. Refused: a component that holds
// < > : " | ? * or a control character (0 to 31); "?" is also what a character outside
// Windows-1252 became on its way in. On a drive "." and ".." are resolved by name first, so
// a component that a ".." removes is never looked at; a name without a drive reaches the
// host whole, so each of its components is checked. Names from the host root are checked
// alike: they are Windows names too, and the programs make none from host names (those come
// back as drive names). The last component loses its trailing blanks and dots, as Windows'
// path normalization drops them ("Quarvel. " names "Quarvel"; "." and ".." stay; a name
// that ends with a separator keeps them).
std::optional<std::string> CheckedHostPath(std::string_view windowsName);

// The prefixes of one Windows name, each taken as CheckedHostPath takes it, at a cost that
// grows with the name and not with the number of prefixes asked: each folder on the way is
// looked up once. The scan of an unquoted command line, which tries the prefixes that end
// before each blank, shortest first.
class NamePrefixes {
 public:
  explicit NamePrefixes(std::string_view windowsName);  // kept by reference: it must outlive this

  // Moves on to the name's first `length` characters (never fewer than the last time). False
  // when that prefix can name no file: Windows refuses it, a folder on its way is missing,
  // its last component is longer than the host's names (NAME_MAX), or it names a folder by
  // its form (it ends with a separator, ".", ".." or only blanks and dots).
  bool MoveTo(std::size_t length);
  // After a MoveTo that gave true: the prefix as Windows takes it (see CheckedHostPath),
  // whether it is a bare name (no drive, no separator), and its host path (valid until the
  // next MoveTo; a bare name is looked up in the current folder).
  std::string_view Name() const { return text_.substr(0, kept_); }
  bool Bare() const { return !drive_ && folderEnd_ == 0; }
  const std::string& HostPath();
  // True when no prefix longer than the current one can name a file either: a folder on the
  // way is missing or refused, or the last component is, and no ".." follows that could lead
  // back out of it.
  bool Exhausted() const;

 private:
  void EnterFolder(std::string_view component);

  struct Level {  // the folder before a component was entered, for the ".." after it
    std::size_t pathSize;
    bool dead;
  };
  std::string_view text_;
  bool drive_ = false;          // names on a drive resolve "." and ".." by name
  std::size_t folderEnd_ = 0;   // where the last component starts (after the last separator)
  std::size_t scanned_ = 0;     // how much of the text has been read
  std::size_t kept_ = 0;        // where the last component ends without its trailing blanks and dots
  bool lastDead_ = false;       // the last component holds a refused character or is too long
  bool folderDead_ = false;     // the folder part names no folder
  std::size_t lastDotDot_ = 0;  // where the name's last ".." ends (0: none)
  std::string path_;            // the host path of the folder part ...
  std::size_t folderSize_ = 0;  // ... which is its first folderSize_ bytes once HostPath added the last component
  std::vector<Level> levels_;   // on a drive: one per component entered
};

// A host path shown as a Windows name, which HostPath takes back to the same entry: below
// a drive's folder (as named or resolved; drive C and each letter whose variable is set,
// the deepest that holds the path) "X:\..."; elsewhere "Z:\..." while Z: is the host
// root, and "\..." from the host root when QUARVEL_DRIVE_Z is set. A relative path is
// made absolute against the current folder first. A character outside Windows-1252
// becomes "?"; each byte of a stretch that is not valid UTF-8 stands for the Windows-1252
// character of its value (cp1252::FromUtf8).
std::string WindowsName(std::string_view hostPath);

// The folder that stands for drive C.
std::string DriveCFolder();

}  // namespace plat
