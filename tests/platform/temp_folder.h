#pragma once
// A fresh temporary folder per test with drive C inside it; the environment variables a
// test changes and the current folder are restored afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvel-platform-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    driveC_ = root_ + "/drive_c";
    std::filesystem::create_directory(driveC_);
    startFolder_ = std::filesystem::current_path();
    SetEnv("QUARVEL_DRIVE_C", driveC_);
  }

  void TearDown() override {
    std::filesystem::current_path(startFolder_);
    for (const auto& [name, value] : savedEnv_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(root_);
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

  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string root_;
  std::string driveC_;

 private:
  std::filesystem::path startFolder_;
  std::map<std::string, std::optional<std::string>> savedEnv_;
};
