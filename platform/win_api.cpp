#include "platform/win_api.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/cp1252.h"
#include "platform/name_prefixes.h"
#include "platform/pieces.h"
#include "platform/windows_paths.h"

extern char** environ;

namespace plat {
namespace {

constexpr unsigned kStarted = 33;       // WinExec: any value above 31 means success
constexpr unsigned kShellStarted = 42;  // ShellExecuteA: above 32 means success
constexpr unsigned kNotFound = 2;
constexpr unsigned kCannotStart = 5;
constexpr unsigned kBadFormat = 11;  // what WinExec makes of CreateProcess's errors above 31

// Windows' limit for a command line: 32 767 characters with the terminating NUL.
constexpr std::size_t kLongestCommandLine = 32766;

bool EndsWithBat(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'b' && (ext[2] | 0x20) == 'a' && (ext[3] | 0x20) == 't';
}

// A file that can run: a plain file that may be executed, or a ".bat", which /bin/sh reads.
// A data file is no program, whatever its name. `name` is taken in the folder `folder`.
bool IsProgramFileAt(int folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode) &&
         (EndsWithBat(name) || ::faccessat(folder, name.c_str(), X_OK, 0) == 0);
}

bool IsProgramFile(const std::string& path) { return IsProgramFileAt(AT_FDCWD, path); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "mailto:...", "http://...": a scheme of two or more characters before the colon (one
// letter before it is a drive).
bool HasUrlScheme(std::string_view s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(s[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = s[i];
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// The host path of the running program file, or empty.
std::string OwnPath() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// An executable file named `name` in a folder of PATH, or empty.
std::string SearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string_view dirs(path);
  for (std::size_t i = 0; i <= dirs.size();) {
    std::size_t j = dirs.find(':', i);
    if (j == std::string_view::npos) j = dirs.size();
    std::string candidate(j > i ? dirs.substr(i, j - i) : std::string_view("."));
    (candidate += '/') += name;
    if (IsProgramFile(candidate)) return candidate;
    i = j + 1;
  }
  return {};
}

// The host file of the program that the current prefix of `prefixes` names, or empty: a
// name with a folder or drive as it is; a bare name in this program's own folder, the
// current folder, then PATH.
std::string FindProgram(NamePrefixes& prefixes) {
  if (!prefixes.Bare())
    return IsProgramFileAt(prefixes.Folder(), prefixes.Entry()) ? prefixes.HostPath() : std::string();
  const std::string_view name = prefixes.Name();
  const std::string own = OwnPath();
  if (const std::size_t slash = own.rfind('/'); slash != std::string::npos) {
    std::string candidate = HostPathBelow(own.substr(0, slash + 1), name);
    if (IsProgramFile(candidate)) return candidate;
  }
  if (IsProgramFile(prefixes.HostPath())) return prefixes.HostPath();
  return SearchPath(cp1252::ToUtf8(name));
}

// Starts argv[0] with the arguments, without waiting and without leaving a zombie: an
// intermediate child spawns the program and exits at once, and only that child is waited
// for; the program, orphaned, is reaped by init. It starts in a session of its own, with
// the signals a fresh program expects. Returns 0 or the errno of the failed start.
int StartDetached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Everything the intermediate child needs is prepared before the fork: after fork in a
  // threaded program the child may only make system calls.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return EAGAIN;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const pid_t child = ::fork();
  if (child == 0) {
    pid_t program;
    const int error = posix_spawn(&program, argv[0], nullptr, &attr, argv.data(), environ);
    ::_exit(error == 0 ? 0 : error < 256 ? error : EINVAL);
  }
  const int forkError = child < 0 ? errno : 0;
  posix_spawnattr_destroy(&attr);
  if (child < 0) return forkError;

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ECHILD;
  }
  if (!WIFEXITED(status)) return ECHILD;
  return WEXITSTATUS(status);
}

}  // namespace

unsigned WinExec(std::string_view commandLine, [[maybe_unused]] int show) {
  if (commandLine.size() > kLongestCommandLine) return kBadFormat;
  const std::vector<Piece> pieces = SplitAt(commandLine, IsBlank, Quotes::kGrouping);
  if (pieces.empty()) return kNotFound;
  // A quoted program name is taken whole; an unquoted one may hold blanks, so the
  // blank-separated prefixes are tried from the shortest and the first naming a program
  // wins. Each folder on the way is looked up once, and the scan stops where no longer
  // prefix can name a file, so its cost follows the line's length.
  std::string program;
  std::size_t firstArgument = 1;
  if (commandLine[pieces[0].begin] == '"') {
    NamePrefixes name(pieces[0].text);
    if (name.MoveTo(pieces[0].text.size())) program = FindProgram(name);
  } else {
    const std::size_t begin = pieces[0].begin;
    NamePrefixes prefixes(commandLine.substr(begin, pieces.back().end - begin));
    for (std::size_t k = 0; k < pieces.size() && program.empty() && !prefixes.Exhausted(); ++k) {
      if (prefixes.MoveTo(pieces[k].end - begin)) program = FindProgram(prefixes);
      firstArgument = k + 1;
    }
  }
  if (program.empty()) {
    struct stat st;  // a data file, folder or device by that name exists but cannot be started
    const std::optional<std::string> path = CheckedHostPath(pieces[0].text);
    return path && ::stat(path->c_str(), &st) == 0 ? kCannotStart : kNotFound;
  }
  std::vector<std::string> args{std::move(program)};
  for (std::size_t k = firstArgument; k < pieces.size(); ++k) args.push_back(cp1252::ToUtf8(pieces[k].text));
  if (EndsWithBat(args[0])) args.insert(args.begin(), "/bin/sh");
  const int error = StartDetached(args);
  return error == 0 ? kStarted : error == ENOENT ? kNotFound : kCannotStart;
}

unsigned ShellExecuteA([[maybe_unused]] void* owner, [[maybe_unused]] const char* operation, std::string_view file,
                       [[maybe_unused]] std::string_view parameters, [[maybe_unused]] std::string_view directory,
                       [[maybe_unused]] int show) {
  std::string opener = SearchPath("xdg-open");
  if (opener.empty()) return kNotFound;

  std::string target = cp1252::ToUtf8(file);  // an ASCII link, percent-encoded or not, is unchanged
  if (!HasUrlScheme(file)) {
    const std::optional<std::string> path = CheckedHostPath(file);
    if (!path) return kNotFound;
    std::error_code ignored;
    target = std::filesystem::absolute(*path, ignored);
  }
  return StartDetached({std::move(opener), std::move(target)}) == 0 ? kShellStarted : kCannotStart;
}

std::string GetModuleFileNameA() {
  const std::string own = OwnPath();
  return own.empty() ? own : WindowsName(own);
}

bool SetCurrentDirectoryA(std::string_view windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  return path && ::chdir(path->c_str()) == 0;
}

std::uint32_t GetFileAttributesA(std::string_view windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  struct stat st;
  if (!path || ::stat(path->c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

bool CreateDirectoryA(std::string_view windowsName, [[maybe_unused]] void* securityAttributes) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  return path && ::mkdir(path->c_str(), 0777) == 0;
}

bool FileExists(std::string_view windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  struct stat st;
  return path && ::stat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFileA(std::string_view windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  return path && ::unlink(path->c_str()) == 0;
}

}  // namespace plat
