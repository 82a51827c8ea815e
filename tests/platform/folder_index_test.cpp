// The folder index as an attacker meets it: other programs change the folders between two
// lookups in every way the kernel can report, lose, or run out of resources for.
#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1252.h"

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Key(std::string_view w1252) {
  std::string key(w1252);
  for (char& c : key) c = cp1252::UpperForNames(c);
  return key;
}

// What a lookup must give, from a fresh read of the folder: of the entries shown as a name
// equal to `name` under Windows' upper case, the first in byte order.
std::optional<std::string> FreshMatch(const std::string& folder, std::string_view name) {
  std::optional<std::string> match;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return match;
  const std::string key = Key(name);
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (Key(cp1252::FromUtf8(entry)) == key && (!match || entry < *match)) match = entry;
  }
  ::closedir(d);
  return match;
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

  std::mt19937 random_{20240615};
  std::size_t oldLimit_ = 0;
};

// A seeded random sequence of creates, renames (case changes among them), deletes, floods
// that overflow the kernel's queue, and folders deleted and made again, a few at a time;
// after each step every name is looked up in every folder and checked against a fresh
// read. A folder made again right after its removal often gets the same inode back, and
// so the same identity to the index: that case is made to happen where the file system
// allows it.
TEST_P(FolderIndexAttack, EveryLookupMatchesAFreshRead) {
  const std::vector<std::string> folderNames = {"uno", "dos", "tres"};
  const std::vector<std::string> names = {"dato.txt", "resul1.htm", "a\xF1o", "\xE9t\xE9"};
  std::vector<std::string> folders;
  for (const std::string& f : folderNames) {
    folders.push_back(driveC_ + "/" + f);
    fs::create_directory(folders.back());
  }
  int lookups = 0, floods = 0, remade = 0, sameInode = 0;
  std::vector<std::string> wrong;
  const auto check = [&](int step, const std::string& folder, const std::string& name) {
    std::string found;
    const bool any = plat::FindIgnoringCase(folder, name, found);
    const std::optional<std::string> expected = FreshMatch(folder, name);
    ++lookups;
    if (any != expected.has_value() || (any && found != *expected))
      wrong.push_back("step " + std::to_string(step) + ": " + folder.substr(driveC_.size()) + "/" + name + " gave " +
                      (any ? found : "nothing") + ", a fresh read " + expected.value_or("nothing"));
  };
  for (int step = 0; step < 400; ++step) {
    for (int action = 1 + static_cast<int>(random_() % 3); action > 0; --action) {
      const std::string folder = Any(folders);
      const std::vector<std::string> entries = Entries(folder);
      switch (random_() % 12) {
        case 0:
        case 1:
        case 2:
        case 3: Touch(folder + "/" + HostName(Any(names))); break;
        case 4:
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
      }
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
      check(step, driveC_, WindowsName(folderNames[f]));
      for (const std::string& name : names) check(step, folders[f], WindowsName(name));
    }
  }
  std::printf("%d lookups; %d floods; %d folders made again, %d with the same inode\n", lookups, floods, remade,
              sameInode);
  EXPECT_GT(floods, 0);
  EXPECT_GT(remade, 0);
  for (std::size_t i = 0; i < wrong.size() && i < 10; ++i) ADD_FAILURE() << wrong[i];
  EXPECT_EQ(wrong.size(), 0u);
}

// The usual limit, and one folder (each lookup in another folder evicts).
INSTANTIATE_TEST_SUITE_P(Limits, FolderIndexAttack, ::testing::Values(64, 1));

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
