#pragma once
// The few Windows API calls the programs make, on POSIX. Names are Windows names
// (windows_paths.h); texts are Windows-1252.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

// Starts a program without waiting and without a shell. The command line is read as
// Windows reads it: a program name in double quotes is taken whole; an unquoted one may
// hold blanks, so the blank-separated prefixes are tried from the shortest and the first
// that names a file that can run is the program (a file with an execute bit or a ".bat";
// a data file never is), in time linear in the line. Names are Windows names, checked as the
// file calls check them (windows_paths.h); a bare name is looked for in this program's own
// folder, then the current folder, then PATH. The rest are its arguments, separated by
// blanks and tabs, a stretch in double quotes kept whole without its quotes, handed over as
// UTF-8. A ".bat" file runs with /bin/sh. The child runs detached in the current folder
// (nothing waits for it and no zombie is left). Returns a value > 31 on success, 2 when the
// program is not found, 5 when it cannot be started, 11 at once for a line longer than
// Windows takes (32 766 characters; CreateProcess refuses it, and WinExec gives 11 for such
// errors). The show mode has no effect.
unsigned WinExec(std::string_view commandLine, int show);

// Opens a document or a link with the desktop's associated application (`xdg-open`,
// found on PATH), without waiting. A file name without a drive is taken from the current
// folder; "mailto:" and other URLs are passed as the UTF-8 of their text (a link already
// percent-encoded in ASCII passes unchanged). The result is for the caller to
// ignore: > 32 when xdg-open was started, 2 when there is none on PATH, 5 when it cannot
// start. The operation, parameters, folder and show mode have no effect.
unsigned ShellExecuteA(void* owner, const char* operation, std::string_view file, std::string_view parameters,
                       std::string_view directory, int show);

// The full path of the running program file as a Windows name (WindowsName: "C:\..."
// below drive C), in Windows-1252 with "?" for what the code page lacks.
std::string GetModuleFileNameA();

// The calls below take Windows names through CheckedHostPath (windows_paths.h): a name
// that Windows refuses fails them, as it does on Windows, and names nothing.

// Makes a folder current (case-insensitive lookup). False on failure.
bool SetCurrentDirectoryA(std::string_view windowsName);

inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80u;
// The attributes of a file or folder, or INVALID_FILE_ATTRIBUTES when it does not exist.
std::uint32_t GetFileAttributesA(std::string_view windowsName);

// Creates one folder (its parent must exist). False on failure, also when it exists.
bool CreateDirectoryA(std::string_view windowsName, void* securityAttributes = nullptr);

// FileExists of the runtime: true for an existing file that is not a folder.
bool FileExists(std::string_view windowsName);

// Deletes a file; false on failure.
bool DeleteFileA(std::string_view windowsName);

}  // namespace plat
