#pragma once
// A save in a fresh temporary folder, installed as the game's store, and an
// engine to run scenes on it. Shared by the persistence tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

namespace persistence_test {

namespace fs = std::filesystem;

using test::Temp_Folder;

using test::trace_events;

class Save_Fixture : public ::testing::Test {
 protected:
  Save_Fixture() {
    store.open(folder.path() / "save");
  }
  ~Save_Fixture() override {
    platform::Trace::close();
  }

  // What a fresh start of the game would read from disk.
  int saved_int(const std::string& key) const {
    platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
    return reopened.get_int(key, -12345);
  }
  float saved_float(const std::string& key) const {
    platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
    return reopened.get_float(key, -12345.0f);
  }
  fs::path open_trace() {
    const fs::path file = folder.path() / "trace.jsonl";
    platform::Trace::open(file.string());
    return file;
  }

  Temp_Folder folder;
  // Asynchronous loads report 0.45, then 0.9, then activate.
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
};

}  // namespace persistence_test
