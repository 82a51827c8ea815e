#pragma once
// Windows names on the host. "C:\zarm\quarvel2\datos1.txt" names a file below the folder
// in QUARVEL_DRIVE_C (default $XDG_DATA_HOME/quarvel/drive_c, i.e.
// ~/.local/share/quarvel/drive_c); another drive letter X maps to QUARVEL_DRIVE_X, and
// Z: with no variable set is the host root (any other unset letter: drive_x beside
// drive_c). A drive folder given relative is taken from the folder the program started in,
// so changing the current folder moves no drive. A name without a drive is relative to
// the current folder; one that begins with a separator starts at the host root, so host
// paths pass through. Backslashes and slashes both separate components. Windows names are
// Windows-1252; host paths are UTF-8, and the conversion between them happens here: a host
// name that is not valid UTF-8 reads as the Windows-1252 characters of its bytes, both
// ways (see FindIgnoringCase).
#include <string>
#include <string_view>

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
