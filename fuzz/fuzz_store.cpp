// The save file as the store reads it at start-up, through the game's file
// reader and with the game's key schema. The input is prefs.json; a valid
// prefs.json.bak lies next to it. Whatever the bytes, opening the store must
// not crash, an unreadable file must be kept aside byte for byte, what the
// store then holds must survive a flush and a fresh start, and no key the
// game reads may hold another type than the game reads it as.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "persistence/Save_Key_Type.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {

const char* const backup =
    R"({"version": 1, "values": {"Dollar_Count": {"int": 250}, "Music": {"float": 0.5}, "Name": {"string": "Zo\u00eb"}}})";

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_log_level(platform::LogLevel::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Folder folder;
  folder.clear();
  const std::string input(fuzz::as_text(data, size));
  fuzz::write_file(folder.path() / "prefs.json", input);
  fuzz::write_file(folder.path() / "prefs.json.bak", backup);

  std::vector<std::string> held;
  {
    platform::PreferenceStore store;
    store.set_schema(Save_Key_Type);
    store.open(folder.path());
    held = store.print_lines();
    for (const std::string& key : store.keys()) {
      const auto wanted = Save_Key_Type(key);
      if (wanted && store.type_of(key) != wanted) fuzz::fail();
    }
    // Nothing is lost: a file the store did not take is kept as it was.
    bool kept = read_bytes(folder.path() / "prefs.json") == input;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
        kept = kept || read_bytes(entry.path()) == input;
    if (!kept) fuzz::fail();
    if (!store.flush()) fuzz::fail();
  }
  platform::PreferenceStore reopened;
  reopened.set_schema(Save_Key_Type);
  reopened.open(folder.path());
  if (reopened.print_lines() != held) fuzz::fail();
  return 0;
}
