#pragma once
// Windows names on the host. "C:\zarm\quarvel2\datos1.txt" names a file below the folder
// in QUARVEL_DRIVE_C (default $XDG_DATA_HOME/quarvel/drive_c, i.e.
// ~/.local/share/quarvel/drive_c); another drive letter X maps to QUARVEL_DRIVE_X, and
// Z: with no variable set is the host root (any other unset letter: drive_x beside
// drive_c). Before main, every drive folder is made absolute (a relative one from the
// folder the program started in) and canonical, and put back into the environment, drive C
// always: changing the current folder moves no drive, and every program started sees the
// same drives. A name without a drive is relative to the current folder; one that begins
// with a separator starts at the host root.
// Backslashes and slashes both separate components. A name Windows refuses names nothing
// (CheckedHostPath), unless the platform itself showed it (WindowsName, shown_names.h).
// Windows names are Windows-1252; host paths are UTF-8, and the
// conversion between them happens here: a host name that is not valid UTF-8 reads as the
// Windows-1252 characters of its bytes, both ways (see FindIgnoringCase).
#include <optional>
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

// The host path of a Windows name as every file call takes it; nothing when Windows refuses
// the name, and the calls then fail with kInvalidName. Refused: a component that holds
// < > : " | ? * or a control character (0 to 31); "?" is also what a character outside
// Windows-1252 became on its way in. On a drive "." and ".." are resolved by name first, so
// a component that a ".." removes is never looked at; a name without a drive reaches the
// host whole, so each of its components is checked. Names from the host root are checked
// alike: they are Windows names too, and the programs make none from host names (those come
// back as drive names). The last component loses its trailing blanks and dots, as Windows'
// path normalization drops them ("Quarvel. " names "Quarvel"; "." and ".." stay; a name
// that ends with a separator keeps them). A name on a drive or from the host root that
// begins with components WindowsName showed (in any case) takes them to the very entries
// shown, still there, unchecked: host names may hold what Windows refuses; the components
// after them are taken as above.
std::optional<std::string> CheckedHostPath(std::string_view windowsName);

// A host path shown as a Windows name, which HostPath takes back to the same entry: below
// a drive's folder (as named or resolved; drive C and each letter whose variable is set,
// the deepest that holds the path) "X:\..."; elsewhere "Z:\..." while Z: is the host
// root, and "\..." from the host root when QUARVEL_DRIVE_Z is set. A relative path is
// made absolute against the current folder first, and the links and ".." before its last
// component are resolved as the kernel resolves them. A character outside Windows-1252
// becomes "?"; each byte of a stretch that is not valid UTF-8 stands for the Windows-1252
// character of its value (cp1252::FromUtf8). The name is remembered (shown_names.h), so
// that it leads back to its entry whatever the host names hold.
std::string WindowsName(std::string_view hostPath);

// The folder that stands for a drive letter (either case), absolute.
std::string DriveFolder(char letter);
// The folder that stands for drive C.
std::string DriveCFolder();

}  // namespace plat
