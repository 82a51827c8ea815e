#pragma once
// The tests' one temporary folder: fresh per test with drive C inside it (QUARVEL_DRIVE_C);
// the environment variables a test changes and the current folder are restored afterwards.
// A death test's child works in its parent's folder, which the parent removes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/comun/archivos.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startFolder_ = std::filesystem::current_path();
    if (const char* parent = std::getenv(kFolderVariable); parent != nullptr && std::filesystem::is_directory(parent)) {
      root_ = parent;  // a death test's child: its parent's folder
    } else {
      std::string pattern = (std::filesystem::temp_directory_path() / "quarvel-test-XXXXXX").string();
      ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
      root_ = pattern;
      own_ = true;
      SetEnv(kFolderVariable, root_);
    }
    driveC_ = root_ + "/drive_c";
    std::filesystem::create_directories(driveC_);
    SetEnv("QUARVEL_DRIVE_C", driveC_);
  }

  void TearDown() override {
    if (!startFolder_.empty()) std::filesystem::current_path(startFolder_);  // empty: skipped before SetUp
    for (const auto& [name, value] : savedEnv_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    if (own_) std::filesystem::remove_all(root_);
  }

  void SetEnv(const std::string& name, const std::optional<std::string>& value) {
    if (!savedEnv_.count(name)) {
      const char* old = std::getenv(name.c_str());
      savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

  std::filesystem::path Root() const { return root_; }

  std::string root_;
  std::string driveC_;

 private:
  static constexpr const char* kFolderVariable = "QUARVEL_TEST_FOLDER";
  bool own_ = false;  // this process made the folder and removes it
  std::filesystem::path startFolder_;
  std::map<std::string, std::optional<std::string>> savedEnv_;
};
