/*
 * Lays out a content tree on disk, which a test fills through write() and hands to an Engine
 * through config(). It should outlive that engine, since destruction deletes the files.
 */
#pragma once
// A content folder (scenes/ and resources/) under the system's temporary
// folder, made for one test and removed after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"

namespace test {

class TempContent {
 public:
  TempContent() {
    // Null outside a running test, so no object of this type may be static.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests running side by side out of each other's folders.
    root = std::filesystem::temp_directory_path() /
           ("curbside-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources");
    write("scenes/scene_list.json", R"({"scenes": []})");
  }
  ~TempContent() { std::filesystem::remove_all(root); }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  void write(const std::string& rel, const std::string& text) const {
    // Makes missing parents, since opening a stream creates none.
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  platform::EngineConfig config() const {
    platform::EngineConfig c;
    c.content_root = root.string();
    return c;
  }

  std::filesystem::path root;
};

}  // namespace test
