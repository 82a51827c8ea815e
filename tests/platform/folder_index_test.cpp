// The folder index as an attacker meets it: other programs change the folders between two
// lookups in every way the kernel can report, lose, or run out of resources for.
#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/windows_paths.h"

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Key(std::string_view w1252) {
  std::string key(w1252);
  for (char& c : key) c = cp1252::UpperForNames(c);
  return key;
}

// What a lookup must give, from a fresh read of the folder `dir` names: of the entries shown
// as a name equal to `name` under Windows' upper case, the first in byte order.
std::optional<std::string> FreshMatchAt(int dir, std::string_view name) {
  std::optional<std::string> match;
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
  if (d == nullptr) {
    if (fd >= 0) ::close(fd);
    return match;
  }
  const std::string key = Key(name);
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (Key(cp1252::FromUtf8(entry)) == key && (!match || entry < *match)) match = entry;
  }
  ::closedir(d);
  return match;
}

std::optional<std::string> FreshMatch(const std::string& folder, std::string_view name) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return std::nullopt;
  std::optional<std::string> match = FreshMatchAt(dir, name);
  ::close(dir);
  return match;
}

// Both names stay, each now naming what the other did: what replacing a file atomically does.
bool Exchange(const std::string& a, const std::string& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(folder, ignored)) entries.push_back(e.path().filename().string());
  return entries;
}

void Touch(const std::string& path) { ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)); }

// More reports than the kernel queues for one reader: a file renamed back and forth in
// `folder` (each rename is two reports), then removed.
void Flood(const std::string& folder) {
  int queued = 16384;
  if (std::FILE* f = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
    if (std::fscanf(f, "%d", &queued) != 1) queued = 16384;
    std::fclose(f);
  }
  const std::string a = folder + "/inundacion-a", b = folder + "/inundacion-b";
  Touch(a);
  for (int i = 0; i < queued / 2 + 64; ++i) ::rename(i % 2 ? b.c_str() : a.c_str(), i % 2 ? a.c_str() : b.c_str());
  ::unlink(a.c_str());
  ::unlink(b.c_str());
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class FolderIndexAttack : public TempFolderTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    oldLimit_ = plat::SetFolderIndexLimit(GetParam());
  }
  void TearDown() override {
    plat::SetFolderIndexLimit(oldLimit_);
    TempFolderTest::TearDown();
  }

  // A host name for the Windows-1252 `lower`, each letter in a random case, as UTF-8 or as
  // the raw Windows-1252 bytes a legacy program leaves.
  std::string HostName(std::string_view lower) {
    std::string w1252 = WindowsName(lower);
    return random_() % 3 == 0 ? w1252 : cp1252::ToUtf8(w1252);
  }
  std::string WindowsName(std::string_view lower) {
    std::string name(lower);
    for (char& c : name)
      if (random_() % 2) c = cp1252::UpperForNames(c);
    return name;
  }
  std::string Any(const std::vector<std::string>& of) { return of[random_() % of.size()]; }
  // Two entries to exchange, from the folders `first` and `second` (the same one or not): any
  // two, or, half the time, two whose names differ only in case where there are such.
  std::pair<std::string, std::string> ExchangePair(const std::string& first, const std::string& second) {
    const std::vector<std::string> from = Entries(first), to = Entries(second);
    if (from.empty() || to.empty()) return {};
    const std::string one = Any(from);
    std::vector<std::string> sameKey;
    for (const std::string& other : to)
      if (other != one && Key(cp1252::FromUtf8(other)) == Key(cp1252::FromUtf8(one))) sameKey.push_back(other);
    return {first + "/" + one, second + "/" + Any(!sameKey.empty() && random_() % 2 ? sameKey : to)};
  }

  std::mt19937 random_{20240615};
  std::size_t oldLimit_ = 0;
};

// A seeded random sequence of creates (files and folders), renames (case changes among
// them), exchanges (files and folders, in one folder and between two, names that differ only
// in case among them, and the watched folders themselves), deletes, floods that overflow the
// kernel's queue, and folders deleted and made again, a few at a time; after each step every
// name is looked up in every folder and checked against a fresh read. A folder made again
// right after its removal often gets the same inode back, and so the same identity to the
// index: that case is made to happen where the file system allows it.
TEST_P(FolderIndexAttack, EveryLookupMatchesAFreshRead) {
  const std::vector<std::string> folderNames = {"uno", "dos", "tres"};
  const std::vector<std::string> names = {"dato.txt", "resul1.htm", "a\xF1o", "\xE9t\xE9"};
  std::vector<std::string> folders;
  for (const std::string& f : folderNames) {
    folders.push_back(driveC_ + "/" + f);
    fs::create_directory(folders.back());
  }
  int lookups = 0, floods = 0, remade = 0, sameInode = 0, exchanges = 0;
  std::vector<std::string> wrong;
  // By path, and half the time by descriptor as well.
  const auto check = [&](int step, const std::string& folder, const std::string& name) {
    const std::optional<std::string> expected = FreshMatch(folder, name);
    const auto compare = [&](const char* how, bool any, const std::string& found) {
      ++lookups;
      if (any != expected.has_value() || (any && found != *expected))
        wrong.push_back("step " + std::to_string(step) + ": " + folder.substr(driveC_.size()) + "/" + name + " " + how +
                        " gave " + (any ? found : "nothing") + ", a fresh read " + expected.value_or("nothing"));
    };
    std::string found;
    compare("by path", plat::FindIgnoringCase(folder, name, found), found);
    if (random_() % 2) return;
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    compare("by descriptor", plat::FindIgnoringCaseAt(dir, name, found), found);
    ::close(dir);
  };
  for (int step = 0; step < 600; ++step) {
    for (int action = 1 + static_cast<int>(random_() % 3); action > 0; --action) {
      const std::string folder = Any(folders);
      const std::vector<std::string> entries = Entries(folder);
      switch (random_() % 16) {
        case 0:
        case 1:
        case 2:
        case 3: Touch(folder + "/" + HostName(Any(names))); break;
        case 4: ::mkdir((folder + "/" + HostName(Any(names))).c_str(), 0755); break;
        case 5:
        case 6:
        case 7:
          if (!entries.empty())
            ::rename((folder + "/" + Any(entries)).c_str(), (Any(folders) + "/" + HostName(Any(names))).c_str());
          break;
        case 8:
        case 9:
          if (!entries.empty()) ::unlink((folder + "/" + Any(entries)).c_str());
          break;
        case 10:
          Flood(folder);
          ++floods;
          break;
        case 11: {
          const ino_t before = InodeOf(folder);
          fs::remove_all(folder);
          fs::create_directory(folder);
          for (int again = 0; again < 20 && InodeOf(folder) != before; ++again) {
            fs::remove(folder);
            fs::create_directory(folder);
          }
          ++remade;
          if (InodeOf(folder) == before) ++sameInode;
          break;
        }
        case 12:
        case 13:
        case 14: {
          const auto [a, b] = ExchangePair(folder, Any(folders));
          if (!a.empty() && Exchange(a, b)) ++exchanges;
          break;
        }
        case 15:
          if (const std::string other = Any(folders); other != folder && Exchange(folder, other)) ++exchanges;
          break;
      }
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
      check(step, driveC_, WindowsName(folderNames[f]));
      for (const std::string& name : names) check(step, folders[f], WindowsName(name));
    }
  }
  std::printf("%d lookups, %zu wrong; %d exchanges; %d floods; %d folders made again, %d with the same inode\n",
              lookups, wrong.size(), exchanges, floods, remade, sameInode);
  EXPECT_GT(floods, 0);
  EXPECT_GT(remade, 0);
  EXPECT_GT(exchanges, 0);
  for (std::size_t i = 0; i < wrong.size() && i < 10; ++i) ADD_FAILURE() << wrong[i];
  EXPECT_EQ(wrong.size(), 0u);
}

// The usual limit, and one folder (each lookup in another folder evicts).
INSTANTIATE_TEST_SUITE_P(Limits, FolderIndexAttack, ::testing::Values(64, 1));

// The station file replaced atomically, as a tool that writes the whole file anew does: the
// new file exchanged with the old, from beside it or from another folder. The classifier's
// next run still finds its station file under any case.
class FolderIndexExchange : public TempFolderTest {};

TEST_F(FolderIndexExchange, AStationFileExchangedWithItsReplacementIsStillFound) {
  const struct {
    const char* name;
    const char* replacement;  // below drive C
  } cases[] = {
      {"from beside it", "zarm/quarvel2/datos1.new"},
      {"from another folder", "nuevo/datos1.txt"},
  };
  const std::string folder = driveC_ + "/zarm/quarvel2";
  for (const auto& [name, replacement] : cases) {
    SCOPED_TRACE(name);
    const std::string station = folder + "/DATOS1.TXT", other = driveC_ + "/" + replacement;
    pruebas::WriteFile(station, "old");
    pruebas::WriteFile(other, "new");
    const std::string otherFolder = fs::path(other).parent_path(), otherName = fs::path(other).filename();
    std::string found;
    // Both folders kept, each with its reports.
    ASSERT_TRUE(plat::FindIgnoringCase(folder, "datos1.txt", found));
    ASSERT_TRUE(plat::FindIgnoringCase(otherFolder, Key(otherName), found));
    ASSERT_TRUE(Exchange(other, station));
    EXPECT_TRUE(plat::FindIgnoringCase(folder, "datos1.txt", found) && found == "DATOS1.TXT") << found;
    EXPECT_EQ(pruebas::ReadFile(plat::HostPath("C:\\zarm\\quarvel2\\datos1.txt")), "new");
    EXPECT_TRUE(plat::FindIgnoringCase(otherFolder, Key(otherName), found) && found == otherName) << found;
    fs::remove(station);
    fs::remove(other);
  }
}

// A lookup by descriptor gives what the lookup by path and a fresh read give, before and
// after the folder changes, for a descriptor of either kind, and in a folder deeper than
// any path the kernel takes (reached only by descriptors). The caller's descriptor is its
// own: a number closed and opened again on another folder finds that folder's names.
class FolderIndexAt : public TempFolderTest {
 protected:
  static void ClearFolder(int dir) {
    for (const char* name : kNames) ::unlinkat(dir, name, 0);
  }
  static void Create(int dir, const char* name) { ::close(::openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644)); }
  static constexpr const char* kNames[] = {"Dato.txt", "DATO.TXT", "resul1.htm", "Otro.dat"};
};

// Nested folders made with mkdirat below `top` by descriptor, as deep as no path can reach,
// and removed the same way (the deepest first).
class DeepFolders {
 public:
  DeepFolders(const std::string& top, int depth, void (*clear)(int)) : clear_(clear) {
    levels_.push_back(::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i < depth && levels_.back() >= 0; ++i) {
      ::mkdirat(levels_.back(), kLevel, 0755);
      levels_.push_back(::openat(levels_.back(), kLevel, O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
  }
  ~DeepFolders() {
    for (std::size_t i = levels_.size() - 1; i > 0; --i) {
      if (levels_[i] >= 0) clear_(levels_[i]);
      ::unlinkat(levels_[i - 1], kLevel, AT_REMOVEDIR);
    }
    for (const int fd : levels_) ::close(fd);
  }
  int Deepest() const { return levels_.back(); }

 private:
  static constexpr const char* kLevel = "una-carpeta-dentro-de-otra-mas";
  void (*clear_)(int);
  std::vector<int> levels_;
};

TEST_F(FolderIndexAt, AgreesWithThePathAndAFreshRead) {
  const DeepFolders deep(driveC_, PATH_MAX / 30 + 8, ClearFolder);
  ASSERT_GE(deep.Deepest(), 0);
  fs::create_directory(driveC_ + "/llana");
  const struct {
    const char* name;
    std::string path;  // empty: no path reaches it
    int flags;
  } cases[] = {
      {"a folder open as a path", driveC_ + "/llana", O_PATH | O_DIRECTORY | O_CLOEXEC},
      {"a folder open for reading", driveC_ + "/llana", O_RDONLY | O_DIRECTORY | O_CLOEXEC},
      {"a folder deeper than PATH_MAX", "", 0},
  };
  const std::vector<std::string> lookups = {"dato.txt", "RESUL1.HTM", "otro.DAT", "nada"};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string& path = row.path;  // a plain reference: lambdas capture it
    const int dir = path.empty() ? ::fcntl(deep.Deepest(), F_DUPFD_CLOEXEC, 0) : ::open(path.c_str(), row.flags);
    ASSERT_GE(dir, 0);
    const auto agree = [&](const char* when) {
      SCOPED_TRACE(when);
      for (const std::string& lookup : lookups) {
        SCOPED_TRACE(lookup);
        std::string at, byPath;
        const std::optional<std::string> answer =
            plat::FindIgnoringCaseAt(dir, lookup, at) ? std::optional(at) : std::nullopt;
        EXPECT_EQ(answer, FreshMatchAt(dir, lookup));
        if (!path.empty()) {
          EXPECT_EQ(answer, plat::FindIgnoringCase(path, lookup, byPath) ? std::optional(byPath) : std::nullopt);
        }
      }
    };
    Create(dir, "DATO.TXT");
    Create(dir, "resul1.htm");
    agree("as made");
    Create(dir, "Dato.txt");
    ::renameat2(dir, "resul1.htm", dir, "DATO.TXT", RENAME_EXCHANGE);
    ::renameat(dir, "resul1.htm", dir, "Otro.dat");
    agree("after a create, an exchange and a rename");
    // The same number on another folder, empty (dup3 closes the old one first).
    ClearFolder(dir);
    fs::create_directory(driveC_ + "/otra");
    const int other = ::open((driveC_ + "/otra").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::dup3(other, dir, O_CLOEXEC), dir);
    ::close(other);
    agree("its number on another folder");
    ::close(dir);
    fs::remove(driveC_ + "/otra");
  }
}

// Another part of the program may close the index's queue, as a daemon closes every
// descriptor it did not open, and open another file that takes its number. The index takes
// no report from that file, never leaves its names stale for want of reports, and does not
// close the number it no longer holds.
class FolderIndexStolen : public TempFolderTest {
 protected:
  using Id = std::pair<dev_t, ino_t>;

  // The number of the process's inotify queue (the index's only one), or -1.
  static int QueueNumber() {
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ignored)) {
      char link[64] = {};
      if (::readlink(e.path().c_str(), link, sizeof link - 1) > 0 && std::string_view(link) == "anon_inode:inotify")
        return std::stoi(e.path().filename().string());
    }
    return -1;
  }
  static std::optional<Id> IdOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? std::optional(Id{st.st_dev, st.st_ino}) : std::nullopt;
  }
};

TEST_F(FolderIndexStolen, AQueueNumberTakenByAnotherFileIsNeitherReadNorClosed) {
  enum class By { kFolder, kFile, kEventfd };
  const struct {
    const char* name;
    By by;
  } cases[] = {
      {"by a folder", By::kFolder},
      {"by a file", By::kFile},
      {"by an eventfd, another anonymous file", By::kEventfd},
  };
  int row = 0;
  for (const auto& [name, by] : cases) {
    SCOPED_TRACE(name);
    const std::string a = driveC_ + "/a" + std::to_string(row), b = driveC_ + "/b" + std::to_string(row);
    ++row;
    fs::create_directory(a);
    fs::create_directory(b);
    Touch(a + "/Dato.txt");
    Touch(b + "/Dato.txt");
    std::string found;
    ASSERT_TRUE(plat::FindIgnoringCase(a, "dato.txt", found));
    ASSERT_TRUE(plat::FindIgnoringCase(b, "dato.txt", found));
    const int number = QueueNumber();
    ASSERT_GE(number, 0);
    const int thief = by == By::kFolder ? ::open(b.c_str(), O_RDONLY | O_DIRECTORY)
                      : by == By::kFile ? ::open((root_ + "/ajeno").c_str(), O_RDONLY | O_CREAT, 0644)
                                        : ::eventfd(0, EFD_NONBLOCK);
    ASSERT_EQ(::dup3(thief, number, O_CLOEXEC), number);  // closes the queue and takes its number
    ::close(thief);
    const std::optional<Id> thiefId = IdOf(number);

    ::rename((a + "/Dato.txt").c_str(), (a + "/Nuevo.txt").c_str());
    ::unlink((b + "/Dato.txt").c_str());
    Touch(b + "/Otro.txt");
    for (const std::string& folder : {a, b})
      for (const char* lookup : {"DATO.TXT", "nuevo.txt", "Otro.Txt"}) {
        const bool any = plat::FindIgnoringCase(folder, lookup, found);
        EXPECT_EQ(any ? std::optional(found) : std::nullopt, FreshMatch(folder, lookup))
            << folder.substr(driveC_.size()) << "/" << lookup;
      }
    EXPECT_EQ(IdOf(number), thiefId) << "the index closed a number it no longer held";
    ::close(number);
  }
}

// A folder read that fails for want of descriptors keeps nothing: once descriptors are free
// again, the next lookup is right. Each case runs in a fresh process, with an index of its
// own and a descriptor table it may fill.
class FolderIndexDescriptors : public TempFolderTest {};

TEST_F(FolderIndexDescriptors, AReadThatFailsIsTriedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    bool overflow;  // the folder was looked up, then its reports overflowed
  } cases[] = {{"after an overflow", true}, {"at the first lookup", false}};
  for (const auto& [name, overflow] : cases) {
    SCOPED_TRACE(name);
    const std::string folder = driveC_ + (overflow ? "/desborde" : "/nueva");
    EXPECT_EXIT(
        {
          fs::create_directory(folder);
          Touch(folder + "/Dato.txt");
          std::string found;
          if (overflow) {
            plat::FindIgnoringCase(folder, "DATO.TXT", found);
            Flood(folder);
          }
          rlimit old;
          ::getrlimit(RLIMIT_NOFILE, &old);
          rlimit few = old;
          few.rlim_cur = 64;
          ::setrlimit(RLIMIT_NOFILE, &few);
          std::vector<int> filled;
          for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filled.push_back(fd);
          plat::FindIgnoringCase(folder, "DATO.TXT", found);
          for (const int fd : filled) ::close(fd);
          ::setrlimit(RLIMIT_NOFILE, &old);
          Touch(folder + "/Otro.txt");
          const bool dato = plat::FindIgnoringCase(folder, "DATO.TXT", found) && found == "Dato.txt";
          const bool otro = plat::FindIgnoringCase(folder, "otro.TXT", found) && found == "Otro.txt";
          std::fprintf(stderr, "%zu descriptors filled; Dato.txt %s, Otro.txt %s\n", filled.size(),
                       dato ? "found" : "missing", otro ? "found" : "missing");
          std::fflush(stderr);
          std::_Exit(dato && otro && !filled.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Dato.txt found, Otro.txt found");
  }
}

}  // namespace
