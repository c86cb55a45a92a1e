#include "platform/store/PreferenceStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/StoreTestFolder.h"
#include "support/Trace_Lines.h"

namespace {

using platform::PreferenceStore;
using platform::PreferenceType;
using store_test::corrupt_copies;
using store_test::read_bytes;
using store_test::temp_files;
using store_test::TestFolder;
using store_test::write_bytes;
namespace fs = std::filesystem;

// Silences the store's log lines for a block that provokes many of them.
class QuietLog {
 public:
  QuietLog() : saved_(platform::log_level()) { platform::set_log_level(platform::LogLevel::off); }
  // Restoring in the destructor also covers a failed ASSERT, which returns from the middle of a
  // block.
  ~QuietLog() { platform::set_log_level(saved_); }

 private:
  platform::LogLevel saved_;
};

TEST(PreferenceStore, AbsentKeysReadAsZeroAndTypesFollowTheLastWrite) {
  // Built without a folder, so this store works in memory only.
  PreferenceStore store;
  EXPECT_EQ(store.get_int("Dollar_Count"), 0);
  EXPECT_EQ(store.get_float("Elapsed_Time"), 0.0f);
  EXPECT_EQ(store.get_string("Name"), "");
  // The second argument is the answer for an absent key, in place of zero.
  EXPECT_EQ(store.get_int("Dollar_Count", 7), 7);
  EXPECT_FALSE(store.has("Dollar_Count"));
  EXPECT_EQ(store.type_of("Dollar_Count"), std::nullopt);

  store.set_int("is_Tutorial_played_new", 1);
  EXPECT_TRUE(store.has("is_Tutorial_played_new"));
  EXPECT_FALSE(store.has("is_tutorial_played_new")) << "keys are case-sensitive";

  // Another type replaces the old one; a read of the old type sees nothing.
  store.set_int("Mixed", 5);
  store.set_float("Mixed", 2.5f);
  EXPECT_EQ(store.type_of("Mixed"), PreferenceType::float_value);
  EXPECT_EQ(store.get_float("Mixed"), 2.5f);
  // The fallback of -1 tells "no int here" apart from a stored 0, which the plain call could not.
  EXPECT_EQ(store.get_int("Mixed", -1), -1);
  store.set_string("Mixed", "x");
  EXPECT_EQ(store.type_of("Mixed"), PreferenceType::string_value);
  EXPECT_EQ(store.get_float("Mixed"), 0.0f);
}

TEST(PreferenceStore, KeysAndPrintLinesAreSortedAndOneLinePerKey) {
  PreferenceStore store;
  store.set_string("b_text", "tab\there\nnext");
  store.set_float("Elapsed_Time", 0.1f);
  store.set_int("Dollar_Count", -50);
  store.set_float("Tiny", 1e-38f);
  // A NUL or a terminal's escape code in a key prints as text.
  store.set_string(std::string("c\0d\x1b[2J", 7), "bell\x07");
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"Dollar_Count", "Elapsed_Time", "Tiny", "b_text",
                                                    std::string("c\0d\x1b[2J", 7)}));
  EXPECT_EQ(store.print_lines(), (std::vector<std::string>{"Dollar_Count\tint\t-50", "Elapsed_Time\tfloat\t0.1",
                                                           "Tiny\tfloat\t1e-38", "b_text\tstring\ttab\\there\\nnext",
                                                           "c\\x00d\\x1b[2J\tstring\tbell\\x07"}));
}

TEST(PreferenceStore, ValuesThatTheFileCannotHoldAreRefused) {
  QuietLog quiet;
  PreferenceStore store;
  store.set_float("Elapsed_Time", 3.0f);
  // JSON has no way to write NaN or infinity. A refused write leaves the earlier 3.0 in place and
  // does not erase the key.
  store.set_float("Elapsed_Time", std::numeric_limits<float>::quiet_NaN());
  store.set_float("Elapsed_Time", std::numeric_limits<float>::infinity());
  // Neither byte can occur in UTF-8, which JSON text requires.
  store.set_string("Name", "\xff\xfe");
  // Keys follow the same rule as strings: this is the first byte of a two-byte character without
  // its second.
  store.set_int("\xc3", 1);
  EXPECT_EQ(store.get_float("Elapsed_Time"), 3.0f);
  EXPECT_EQ(store.keys(), std::vector<std::string>{"Elapsed_Time"});
}

TEST(PreferenceStore, FreshStoreReadsWhatWasFlushedBitForBit) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"Zero", 0}, {"Negative", -50}, {"Max", INT_MAX}, {"Min", INT_MIN}};
  // Values that a careless trip through text would change: the smallest denormal, the largest
  // float, a negative zero, and fractions with no exact binary form. The literal 16777217 is 2^24
  // + 1, which a float cannot hold, so 16777216 is what gets stored.
  const std::vector<std::pair<std::string, float>> floats = {
      {"F_tenth", 0.1f},         {"F_small", 1e-38f},         {"F_negzero", -0.0f}, {"F_max", FLT_MAX},
      {"F_denorm", FLT_TRUE_MIN}, {"F_third", 1.0f / 3.0f},   {"F_big", 16777217.0f}, {"F_neg", -123.456f}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"S_unicode", "Straße \u00e9 \u65e5\u672c \U0001F697"},
      {"S_quotes", "say \"hi\" and 'bye' \\ / \t\n"},
      {"S_empty", ""},
      {"K\u00e9y \"quoted\"", "key with unicode and quotes"}};

  TestFolder folder;
  {
    // The block ends this store before the next one opens, so the two never hold the folder
    // together.
    PreferenceStore store(folder.path());
    for (const auto& [k, v] : ints) store.set_int(k, v);
    for (const auto& [k, v] : floats) store.set_float(k, v);
    for (const auto& [k, v] : strings) store.set_string(k, v);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
  }
  PreferenceStore fresh(folder.path());
  for (const auto& [k, v] : ints) {
    EXPECT_EQ(fresh.type_of(k), PreferenceType::int_value) << k;
    EXPECT_EQ(fresh.get_int(k), v) << k;
  }
  for (const auto& [k, v] : floats) {
    EXPECT_EQ(fresh.type_of(k), PreferenceType::float_value) << k;
    // Compared as bits because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fresh.get_float(k)), std::bit_cast<std::uint32_t>(v)) << k;
  }
  for (const auto& [k, v] : strings) {
    EXPECT_EQ(fresh.type_of(k), PreferenceType::string_value) << k;
    EXPECT_EQ(fresh.get_string(k), v) << k;
  }
  // 4 + 8 + 4 = 16 keys: nothing lost, and nothing extra added by the file format.
  EXPECT_EQ(fresh.keys().size(), ints.size() + floats.size() + strings.size());
  EXPECT_TRUE(corrupt_copies(folder.path()).empty());
}

TEST(PreferenceStore, UnflushedWritesErasesAndEraseAllReachTheDiskAtClose) {
  TestFolder folder;
  {
    PreferenceStore store(folder.path());
    store.set_int("Gone", 1);
    store.set_int("Erased", 2);
    ASSERT_TRUE(store.flush());
    // From here on only memory changes: the file still holds Gone and Erased until the block ends.
    store.erase_all();
    store.set_int("Erased", 3);
    store.set_int("Kept", 4);
    // Erasing takes back the unflushed 3 as well, so neither it nor the flushed 2 may return.
    store.erase("Erased");
    // Erasing an absent key does nothing.
    store.erase("Never_There");
  }  // the destructor flushes
  {
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.keys(), std::vector<std::string>{"Kept"});
    store.set_int("Kept", 5);
    // close() flushes before it lets go of the folder, which the 5 read back at the end confirms.
    EXPECT_TRUE(store.close());
    EXPECT_FALSE(store.has("Kept")) << "a closed store is detached and empty";
  }
  PreferenceStore store(folder.path());
  EXPECT_EQ(store.get_int("Kept"), 5);
}

TEST(PreferenceStore, FolderIsCreatedPrivateWithItsParents) {
  TestFolder folder;
  // Three levels are missing, so the store has to create each of them.
  const fs::path save = folder.path() / "a" / "b" / "curbside";
  PreferenceStore store(save);
  store.set_int("Dollar_Count", 100);
  ASSERT_TRUE(store.flush());
  for (const fs::path& p : {folder.path() / "a", folder.path() / "a" / "b", save}) {
    // Read, write and search for the owner and nothing for others, on the parents as well as on
    // the last folder. The mask drops special bits such as set-group-id, which a folder may
    // inherit.
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
  }
  EXPECT_TRUE(fs::exists(save / "prefs.json"));
}

TEST(PreferenceStore, CorruptFileIsSetAsideAndNeverOverwritten) {
  TestFolder folder;
  // Opens three braces and closes one, so the text is sound up to its end and the parser fails
  // only when it runs out of input.
  const std::string first_bad = "{\"version\": 1, \"values\": {\"Dollar_Count\": {\"int\": 5}";
  write_bytes(folder.prefs(), first_bad);

  // Captures both the opening and the flush, so a second report of the same file at either step
  // would be counted.
  testing::internal::CaptureStderr();
  {
    PreferenceStore store(folder.path());
    EXPECT_TRUE(store.keys().empty());
    store.set_int("Dollar_Count", 100);
    ASSERT_TRUE(store.flush());
  }
  const std::string log = testing::internal::GetCapturedStderr();
  std::istringstream lines(log);
  int mentions = 0;
  for (std::string line; std::getline(lines, line);) {
    // Other log lines may appear; only those naming both the file and the word "corrupt" count.
    if (line.find(folder.prefs().string()) == std::string::npos || line.find("corrupt") == std::string::npos) continue;
    ++mentions;
    // Parser positions count from 1, so running out of input is reported one past the last byte.
    EXPECT_NE(line.find("at byte " + std::to_string(first_bad.size() + 1)), std::string::npos) << line;
  }
  EXPECT_EQ(mentions, 1) << log;

  const std::vector<fs::path> after_first = corrupt_copies(folder.path());
  ASSERT_EQ(after_first.size(), 1u);
  EXPECT_EQ(read_bytes(after_first[0]), first_bad);

  // A second bad file in the same second must get a name of its own.
  write_bytes(folder.prefs(), "garbage");
  {
    QuietLog quiet;
    PreferenceStore store(folder.path());
    EXPECT_FALSE(store.has("Dollar_Count"));
  }
  const std::vector<fs::path> after_second = corrupt_copies(folder.path());
  ASSERT_EQ(after_second.size(), 2u);
  EXPECT_EQ(read_bytes(after_first[0]), first_bad);
  // Picks whichever copy is not the first one, so the test does not depend on the order of the
  // list.
  const fs::path& other = after_second[0] == after_first[0] ? after_second[1] : after_second[0];
  EXPECT_EQ(read_bytes(other), "garbage");
}

// A valid file as the store writes it, with keys of different lengths so no
// single bit flip can turn one key into another.
std::string valid_file(const TestFolder& folder) {
  // The flush leaves nothing unsaved, so the destructor has nothing to add after the bytes are
  // read.
  PreferenceStore store(folder.path());
  store.set_int("Dollar_Count", 100);
  store.set_float("Travel_Distance", 0.1f);
  store.set_string("Player", "Zo\u00eb \"Z\"");
  store.flush();
  return read_bytes(folder.prefs());
}

// How many of the values in valid_file() a store holds unchanged.
int original_values_kept(const PreferenceStore& store) {
  // Adds three truths into a count from 0 to 3. The string needs no type check, because a value of
  // another type reads as an empty string.
  return (store.type_of("Dollar_Count") == PreferenceType::int_value && store.get_int("Dollar_Count") == 100) +
         (store.type_of("Travel_Distance") == PreferenceType::float_value &&
          store.get_float("Travel_Distance") == 0.1f) +
         (store.get_string("Player") == "Zo\u00eb \"Z\"");
}

// The text must contain what is replaced: otherwise find() gives npos and replace() throws
// std::out_of_range.
std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(PreferenceStore, DamagedFilesAreSetAsideOrKeepWhatIsValid) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    int kept;  // -1: the file is set aside and the store starts empty
  };
  // A file that does not parse, is not an object or carries a newer version is refused whole. One
  // that still parses loses only the damaged entry: the tag "inu" drops its value, leaving 2. A
  // changed digit cannot be noticed, so 101 loads as an ordinary value and counts here as one
  // original lost.
  const std::vector<Case> cases = {
      {"empty", [](const std::string&) { return std::string(); }, -1},
      {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, -1},
      {"last brace cut", [](const std::string& s) { return s.substr(0, s.rfind('}')); }, -1},
      {"zero bytes", [](const std::string& s) { return std::string(s.size(), '\0'); }, -1},
      {"bad UTF-8 in a string", [](const std::string& s) { return replace_once(s, "Zo", "Z\xff"); }, -1},
      {"brace flipped", [](const std::string& s) { return replace_once(s, "{", "["); }, -1},
      {"newer version", [](const std::string& s) { return replace_once(s, "\"version\": 1", "\"version\": 3"); }, -1},
      {"not an object", [](const std::string&) { return std::string("[1, 2, 3]"); }, -1},
      {"type tag flipped", [](const std::string& s) { return replace_once(s, "\"int\"", "\"inu\""); }, 2},
      {"digit flipped", [](const std::string& s) { return replace_once(s, "100", "101"); }, 2},
      {"trailing newline cut", [](const std::string& s) { return s.substr(0, s.size() - 1); }, 3},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    // Writes the sound file into the same folder first; the damaged bytes then take its place.
    const std::string damaged = c.damage(valid_file(folder));
    write_bytes(folder.prefs(), damaged);
    PreferenceStore store(folder.path());
    const std::vector<fs::path> aside = corrupt_copies(folder.path());
    if (c.kept < 0) {
      EXPECT_TRUE(store.keys().empty());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(read_bytes(aside[0]), damaged);
      // Set aside means moved, so no prefs.json is left until the next flush.
      EXPECT_FALSE(fs::exists(folder.prefs()));
    } else {
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(original_values_kept(store), c.kept);
      EXPECT_EQ(read_bytes(folder.prefs()), damaged) << "opening never rewrites the file";
    }
  }
}

// Every single-bit flip of a valid file: opening never crashes, and either the
// flipped file is kept aside byte for byte and the store is empty, or it
// parses and at most the one entry the flip touched is lost or changed.
TEST(PreferenceStore, EveryBitFlipIsSetAsideOrLosesAtMostOneValue) {
  QuietLog quiet;
  TestFolder folder;
  const std::string valid = valid_file(folder);
  int set_aside = 0;
  int parsed = 0;
  for (std::size_t byte = 0; byte < valid.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = valid;
      flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
      // Removes the set-aside copies of earlier rounds too, so a copy found below belongs to this
      // flip. The previous store had no unsaved changes, so closing it wrote nothing.
      for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
      write_bytes(folder.prefs(), flipped);

      PreferenceStore store(folder.path());
      const std::vector<fs::path> aside = corrupt_copies(folder.path());
      if (!aside.empty()) {
        ++set_aside;
        ASSERT_EQ(aside.size(), 1u) << "byte " << byte << " bit " << bit;
        ASSERT_EQ(read_bytes(aside[0]), flipped) << "byte " << byte << " bit " << bit;
        ASSERT_TRUE(store.keys().empty()) << "byte " << byte << " bit " << bit;
      } else {
        ++parsed;
        ASSERT_EQ(read_bytes(folder.prefs()), flipped) << "byte " << byte << " bit " << bit;
        // Three values less the one the flip may have hit.
        ASSERT_GE(original_values_kept(store), 2) << "byte " << byte << " bit " << bit << ":\n" << flipped;
        // A flip may rename a key or drop it but must not add one.
        ASSERT_LE(store.keys().size(), 3u) << "byte " << byte << " bit " << bit;
      }
    }
  }
  // Both outcomes have to occur, or one of the branches above would have checked nothing.
  EXPECT_GT(set_aside, 0);
  EXPECT_GT(parsed, 0);
}

std::string nested(const std::string& inner, int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

std::string nested_objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\": ";
  return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

std::string file_with(const std::string& version, const std::string& bad_entry) {
  return "{\"version\": " + version + ", \"values\": {\"Dollar_Count\": {\"int\": 100}, \"Bad\": " + bad_entry +
         ", \"Player\": {\"string\": \"Zo\u00eb \\\"Z\\\"\"}, \"Travel_Distance\": {\"float\": 0.1}}}";
}

// However deep a value nests, and wherever, opening neither recurses nor
// overflows the stack: past the limit the file is kept aside and the backup
// restored. Up to the limit only the bad value goes.
TEST(PreferenceStore, DeeplyNestedFilesAreSetAsideAndTheBackupRestored) {
  struct Case {
    const char* name;
    std::string text;
    bool set_aside;
  };
  const int inside_entry = PreferenceStore::max_file_depth - 3;  // root, values, entry
  const std::vector<Case> cases = {
      {"value at the limit", file_with("1", "{\"int\": " + nested("1", inside_entry) + "}"), false},
      {"value one past the limit", file_with("1", "{\"int\": " + nested("1", inside_entry + 1) + "}"), true},
      {"47,500 arrays in a value", file_with("1", "{\"int\": " + nested("", 47500) + "}"), true},
      {"objects in a value", file_with("1", nested_objects(50000)), true},
      {"arrays as the version", file_with(nested("1", 47500), "{\"int\": 1}"), true},
      {"arrays as the whole file", nested("", 100000), true},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    write_bytes(folder.path() / "prefs.json.bak", valid_file(folder));
    fs::remove(folder.prefs());
    write_bytes(folder.prefs(), c.text);
    PreferenceStore store(folder.path());
    const std::vector<fs::path> aside = corrupt_copies(folder.path());
    EXPECT_EQ(original_values_kept(store), 3);
    EXPECT_FALSE(store.has("Bad"));
    ASSERT_EQ(aside.size(), c.set_aside ? 1u : 0u);
    if (c.set_aside) {
      EXPECT_EQ(read_bytes(aside[0]), c.text);
    }
  }
}

// A number JSON readers refuse (out of double range, NaN, Infinity) drops
// only its own value, or the backup's value under that key is taken.
TEST(PreferenceStore, AnUnreadableNumberDropsOnlyItsValue) {
  const std::vector<std::string> numbers = {"1e400", "-1e400", "NaN", "-NaN", "Infinity", "-Infinity",
                                            std::string(400, '9'), "1E+99999"};
  QuietLog quiet;
  for (const std::string& number : numbers) {
    for (const char* tag : {"int", "float"}) {
      for (bool backup : {false, true}) {
        SCOPED_TRACE(number + " as " + tag + (backup ? " with a backup" : ""));
        TestFolder folder;
        if (backup) {
          write_bytes(folder.path() / "prefs.json.bak",
                      "{\"version\": 1, \"values\": {\"Bad\": {\"float\": 2.5}, \"Dollar_Count\": {\"int\": 5}}}");
        }
        const std::string text = file_with("1", std::string("{\"") + tag + "\": " + number + "}");
        write_bytes(folder.prefs(), text);
        PreferenceStore store(folder.path());
        EXPECT_EQ(original_values_kept(store), 3);
        EXPECT_EQ(store.has("Bad"), backup);
        if (backup) {
          EXPECT_EQ(store.get_float("Bad"), 2.5f);
        }
        EXPECT_TRUE(corrupt_copies(folder.path()).empty());
        EXPECT_EQ(read_bytes(folder.prefs()), text);
      }
    }
  }

  // A version that cannot be read, or a file of little else, is unreadable.
  std::string many = "{\"version\": 1, \"values\": {";
  for (int i = 0; i < 40; ++i) many += "\"K" + std::to_string(i) + "\": {\"float\": NaN}, ";
  many += "\"Last\": {\"int\": 1}}}";
  for (const std::string& text : {file_with("NaN", "{\"int\": 1}"), many}) {
    TestFolder folder;
    write_bytes(folder.prefs(), text);
    PreferenceStore store(folder.path());
    EXPECT_TRUE(store.keys().empty());
    ASSERT_EQ(corrupt_copies(folder.path()).size(), 1u);
  }
}

// Each flush keeps the file it replaces as prefs.json.bak; a start that finds
// prefs.json unreadable, or gone, restores that backup: the last flush is
// all that is lost.
TEST(PreferenceStore, AnUnreadableFileIsRestoredFromThePreviousFlush) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& prefs)> damage;
    bool set_aside;
  };
  const std::vector<Case> cases = {
      {"cut in half", [](const fs::path& f) { write_bytes(f, read_bytes(f).substr(0, read_bytes(f).size() / 2)); }, true},
      {"zero bytes", [](const fs::path& f) { write_bytes(f, std::string(read_bytes(f).size(), '\0')); }, true},
      {"NaN as the version", [](const fs::path& f) { write_bytes(f, replace_once(read_bytes(f), "1", "NaN")); }, true},
      {"not a file", [](const fs::path& f) { fs::remove(f); fs::create_directory(f); }, true},
      {"gone", [](const fs::path& f) { fs::remove(f); }, false},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    std::string previous;
    {
      PreferenceStore store(folder.path());
      store.set_int("Dollar_Count", 100);
      store.set_float("Travel_Distance", 0.1f);
      store.set_string("Player", "Zo\u00eb \"Z\"");
      ASSERT_TRUE(store.flush());
      previous = read_bytes(folder.prefs());
      EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.bak")) << "the first flush has nothing to keep";
      store.set_int("Dollar_Count", 250);
      store.set_int("Diamond_Count", 3);
      ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(read_bytes(folder.path() / "prefs.json.bak"), previous);

    c.damage(folder.prefs());
    {
      PreferenceStore store(folder.path());
      EXPECT_EQ(original_values_kept(store), 3);
      EXPECT_EQ(store.keys().size(), 3u) << "the last flush's new key is what is lost";
      EXPECT_EQ(corrupt_copies(folder.path()).size(), c.set_aside ? 1u : 0u);
      EXPECT_TRUE(store.dirty()) << "the restored values are written back";
    }
    if (!c.set_aside || fs::is_regular_file(folder.prefs())) {
      PreferenceStore reopened(folder.path());
      EXPECT_EQ(original_values_kept(reopened), 3);
    }
  }
}

// With a backup of the previous flush, no single bit flip in a value loses a
// key: an unreadable file is replaced by the backup, a dropped value is taken
// from it, and a flip that still reads changes that one value only.
TEST(PreferenceStore, EveryBitFlipInAValueKeepsEveryKeyOfThePreviousFlush) {
  QuietLog quiet;
  TestFolder folder;
  const std::string previous = valid_file(folder);
  std::string current;
  {
    PreferenceStore store(folder.path());
    store.set_int("Dollar_Count", 100);  // the same values: a flush with nothing new
    ASSERT_TRUE(store.flush());
    current = read_bytes(folder.prefs());
  }
  ASSERT_EQ(read_bytes(folder.path() / "prefs.json.bak"), previous);
  // The spans of the tagged values: from each key's colon to its closing brace.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const char* key : {"\"Dollar_Count\":", "\"Travel_Distance\":", "\"Player\":"}) {
    const std::size_t start = current.find(key) + std::string(key).size();
    spans.emplace_back(start, current.find('}', start) + 1);
  }
  int restored = 0;
  for (const auto& [begin, end] : spans) {
    for (std::size_t byte = begin; byte < end; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = current;
        flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        write_bytes(folder.prefs(), flipped);
        write_bytes(folder.path() / "prefs.json.bak", previous);

        PreferenceStore store(folder.path());
        for (const char* key : {"Dollar_Count", "Travel_Distance", "Player"})
          ASSERT_TRUE(store.has(key)) << key << " lost at byte " << byte << " bit " << bit << ":\n" << flipped;
        ASSERT_GE(original_values_kept(store), 2) << "byte " << byte << " bit " << bit;
        if (!corrupt_copies(folder.path()).empty()) {
          ++restored;
          ASSERT_EQ(original_values_kept(store), 3) << "byte " << byte << " bit " << bit;
        }
      }
    }
  }
  EXPECT_GT(restored, 0);
}

// Neither file is ever lost: an unreadable backup is kept aside as well.
TEST(PreferenceStore, AnUnreadableBackupIsKeptAsideToo) {
  QuietLog quiet;
  for (bool file_readable : {false, true}) {
    SCOPED_TRACE(file_readable ? "file readable, one value dropped" : "file unreadable");
    TestFolder folder;
    const std::string file = file_readable ? file_with("1", "{\"int\": \"x\"}") : std::string("{\"version\": 1,");
    write_bytes(folder.prefs(), file);
    write_bytes(folder.path() / "prefs.json.bak", "garbage");
    PreferenceStore store(folder.path());
    EXPECT_EQ(original_values_kept(store), file_readable ? 3 : 0);
    const auto aside = store_test::files_starting_with(folder.path(), "prefs.json.bak.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), "garbage");
    EXPECT_EQ(corrupt_copies(folder.path()).size(), file_readable ? 0u : 1u);
  }
}

TEST(PreferenceStore, ABackupThatCannotBeWrittenDoesNotStopTheFlush) {
  QuietLog quiet;
  TestFolder folder;
  PreferenceStore store(folder.path());
  store.set_int("Dollar_Count", 100);
  ASSERT_TRUE(store.flush());
  fs::create_directories(folder.path() / "prefs.json.bak" / "inside");
  store.set_int("Dollar_Count", 250);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(PreferenceStore(folder.path(), platform::StoreAccess::read_only).get_int("Dollar_Count"), 250);
  EXPECT_TRUE(temp_files(folder.path()).empty());
}

TEST(PreferenceStore, WrongTypedAndOutOfRangeValuesAreDroppedAndTheRestKept) {
  struct Case {
    const char* key;
    nlohmann::json entry;
    bool kept;
  };
  // The int limits are tried at the last value that fits and one step past it. The unsigned entry
  // is 2^64 - 1, which a wrapping conversion would turn into -1 and let through. 1e39 lies beyond
  // the largest float, about 3.4e38. A whole number under "float" is accepted, but an entry with
  // two tags is dropped because neither type can be preferred.
  const std::vector<Case> cases = {
      {"Int_max", {{"int", 2147483647}}, true},
      {"Int_min", {{"int", -2147483648LL}}, true},
      {"Int_too_big", {{"int", 2147483648LL}}, false},
      {"Int_too_small", {{"int", -2147483649LL}}, false},
      {"Int_huge_unsigned", {{"int", 18446744073709551615ULL}}, false},
      {"Int_fraction", {{"int", 1.5}}, false},
      {"Int_bool", {{"int", true}}, false},
      {"Int_text", {{"int", "5"}}, false},
      {"Int_nested", {{"int", {{"a", 1}}}}, false},
      {"Float_whole", {{"float", 5}}, true},
      {"Float_max", {{"float", static_cast<double>(FLT_MAX)}}, true},
      {"Float_too_big", {{"float", 1e39}}, false},
      {"Float_null", {{"float", nullptr}}, false},
      {"Float_text", {{"float", "2.5"}}, false},
      {"String_number", {{"string", 5}}, false},
      {"String_array", {{"string", {"a", "b"}}}, false},
      {"Two_tags", {{"int", 1}, {"float", 2.0}}, false},
      {"Unknown_tag", {{"bool", true}}, false},
      {"Bare_number", 5, false},
      {"Bare_bool", true, false},
      {"Unknown_key_from_a_newer_game", {{"string", "kept"}}, true},
  };
  TestFolder folder;
  nlohmann::json values = nlohmann::json::object();
  for (const Case& c : cases) values[c.key] = c.entry;
  write_bytes(folder.prefs(), nlohmann::json{{"version", 1}, {"values", values}}.dump());

  // Entries are checked while the file is opened, so capturing the constructor's output is enough.
  testing::internal::CaptureStderr();
  PreferenceStore store(folder.path());
  const std::string log = testing::internal::GetCapturedStderr();
  for (const Case& c : cases) {
    EXPECT_EQ(store.has(c.key), c.kept) << c.key;
    // Works both ways: a dropped key must be named in the log and a kept one must not. The quotes
    // stop a key from matching inside a longer word.
    EXPECT_EQ(log.find(std::string("\"") + c.key + "\"") != std::string::npos, !c.kept) << c.key << "\n" << log;
  }
  EXPECT_EQ(store.get_int("Int_min"), INT_MIN);
  EXPECT_EQ(store.get_float("Float_whole"), 5.0f);
  EXPECT_EQ(store.get_float("Float_max"), FLT_MAX);
  // Bad entries alone do not make a file corrupt.
  EXPECT_TRUE(corrupt_copies(folder.path()).empty());
}

nlohmann::json last_trace_line(const fs::path& trace) {
  const std::vector<nlohmann::json> lines = test::trace_lines(trace);
  // An empty trace gives a null value, since back() needs at least one line.
  return lines.empty() ? nlohmann::json() : lines.back();
}

TEST(PreferenceStore, FailedFlushKeepsOldFileAndValuesAndLeavesNoTempFile) {
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&, const fs::path& folder)> apply;
    std::function<void()> undo;
  };
  const std::vector<Case> cases = {
      {"folder removed", [](PreferenceStore&, const fs::path& f) { fs::remove_all(f); }, [] {}},
      {"folder under a regular file",
       [](PreferenceStore& s, const fs::path& f) {
         write_bytes(f / "blocker", "x");
         EXPECT_EQ(s.open(f / "blocker" / "save"), platform::StoreOpen::cannot_save);
       },
       [] {}},
      {"rename blocked by a folder",  // fails after the temporary file is written
       [](PreferenceStore&, const fs::path& f) {
         fs::rename(f / "prefs.json", f / "old.json");
         fs::create_directories(f / "prefs.json" / "inside");
       },
       [] {}},
      {"file size limit (write fails as on a full disk)",
       [](PreferenceStore&, const fs::path&) {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit limit {};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 1 << 20;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       [] {
         rlimit limit {};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         ::setrlimit(RLIMIT_FSIZE, &limit);
         ::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  TestFolder trace_folder;
  const fs::path trace = trace_folder.path() / "trace.jsonl";
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    PreferenceStore store(folder.path());
    store.set_int("Dollar_Count", 100);
    ASSERT_TRUE(store.flush());
    const std::string old_bytes = read_bytes(folder.prefs());

    c.apply(store, folder.path());
    store.set_int("Dollar_Count", 250);
    store.set_string("Big", std::string(2 << 20, 'x'));
    ASSERT_TRUE(platform::Trace::open(trace.string()));
    const bool ok = store.flush();
    platform::Trace::close();
    c.undo();

    EXPECT_FALSE(ok);
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.get_int("Dollar_Count"), 250);
    EXPECT_EQ(store.get_string("Big").size(), std::size_t{2 << 20});
    EXPECT_TRUE(temp_files(folder.path()).empty());
    const fs::path old_file = fs::is_directory(folder.prefs()) ? folder.path() / "old.json" : folder.prefs();
    if (fs::exists(folder.path())) {
      EXPECT_EQ(read_bytes(old_file), old_bytes);
    }
    const nlohmann::json line = last_trace_line(trace);
    EXPECT_EQ(line["event"], "flush");
    EXPECT_EQ(line["ok"], false);
    EXPECT_FALSE(line.value("error", std::string()).empty()) << line.dump();
    store.close();  // the flush at close fails the same way; nothing to check
  }
}

TEST(PreferenceStore, SuccessfulFlushIsTraced) {
  TestFolder folder;
  const fs::path trace = folder.path() / "trace.jsonl";
  // Nothing is set in this store, yet flush() still reports success and leaves a trace line.
  PreferenceStore store(folder.path() / "save");
  ASSERT_TRUE(platform::Trace::open(trace.string()));
  const bool ok = store.flush();
  platform::Trace::close();
  EXPECT_TRUE(ok);
  EXPECT_EQ(last_trace_line(trace)["ok"], true);
}

TEST(PreferenceStore, FlushListenerHearsEveryFlushThatWroteTheFileAndNoOther) {
  TestFolder folder;
  PreferenceStore store(folder.path());
  std::vector<std::string> heard;  // the file as the listener finds it
  store.set_flush_listener([&] { heard.push_back(read_bytes(folder.prefs())); });
  store.set_int("Dollar_Count", 100);
  ASSERT_TRUE(store.flush());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].find("\"Dollar_Count\": {\n      \"int\": 100"), std::string::npos) << heard[0];

  QuietLog quiet;
  fs::remove_all(folder.path());
  store.set_int("Dollar_Count", 250);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(heard.size(), 1u) << "a failed flush saved nothing to copy";

  PreferenceStore memory;
  int memory_calls = 0;
  memory.set_flush_listener([&] { ++memory_calls; });
  EXPECT_TRUE(memory.flush());
  EXPECT_EQ(memory_calls, 0) << "an in-memory store has no file";
}

TEST(PreferenceStore, ADestroyedStoreFlushesWhatItHasNotSaved) {
  TestFolder folder;
  {
    PreferenceStore store(folder.path());
    store.set_int("Dollar_Count", 7);
    EXPECT_TRUE(store.dirty());
  }
  // A second, temporary store reads the file, so the 7 can only have come from disk.
  EXPECT_EQ(PreferenceStore(folder.path()).get_int("Dollar_Count"), 7);
}

TEST(PreferenceStore, OneStoreAtATimeOwnsTheFolderAndAReadOnlyOneOnlyLooks) {
  QuietLog quiet;
  TestFolder folder;
  PreferenceStore owner;
  ASSERT_EQ(owner.open(folder.path()), platform::StoreOpen::ok);
  owner.set_int("Diamond_Count", 16);
  ASSERT_TRUE(owner.flush());
  const std::string saved = read_bytes(folder.prefs());

  // A second game on the folder would overwrite what the first saves.
  PreferenceStore second;
  EXPECT_EQ(second.open(folder.path()), platform::StoreOpen::in_use);
  EXPECT_FALSE(second.has("Diamond_Count"));
  second.set_int("Diamond_Count", 999);
  EXPECT_FALSE(second.flush());
  second.close();
  EXPECT_EQ(read_bytes(folder.prefs()), saved);

  // A look at the save needs no lock, and writes nothing, not even at close.
  {
    PreferenceStore look(folder.path(), platform::StoreAccess::read_only);
    EXPECT_EQ(look.get_int("Diamond_Count"), 16);
    look.set_int("Diamond_Count", 1);
    EXPECT_FALSE(look.flush());
  }
  EXPECT_EQ(read_bytes(folder.prefs()), saved);
  EXPECT_EQ(PreferenceStore(folder.path() / "none", platform::StoreAccess::read_only).keys().size(), 0u);
  EXPECT_FALSE(fs::exists(folder.path() / "none")) << "a look creates no folder";

  // Closed, the folder is free again.
  owner.close();
  PreferenceStore next;
  EXPECT_EQ(next.open(folder.path()), platform::StoreOpen::ok);
  EXPECT_EQ(next.get_int("Diamond_Count"), 16);
}

// A FIFO or a device where the save should be would hang the start or fill
// the memory: it is set aside like any unreadable file and the backup used.
TEST(PreferenceStore, ASaveThatIsNotARegularFileIsSetAsideAndTheBackupRestored) {
  QuietLog quiet;
  for (const std::string kind : {"fifo", "device"}) {
    SCOPED_TRACE(kind);
    TestFolder folder;
    {
      PreferenceStore store(folder.path());
      store.set_int("Dollar_Count", 250);
      store.flush();
      store.flush();  // prefs.json.bak holds it too
    }
    fs::remove(folder.prefs());
    if (kind == "fifo") ASSERT_EQ(::mkfifo(folder.prefs().c_str(), 0600), 0);
    else fs::create_symlink("/dev/zero", folder.prefs());
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.get_int("Dollar_Count"), 250);
    ASSERT_EQ(corrupt_copies(folder.path()).size(), 1u);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.prefs())));
  }
}

// The game names the type it reads each key as; a value of another type is
// reported once (key, stored type, expected type) and taken from the backup
// when the backup holds the right type, else it reads as absent.
TEST(PreferenceStore, AValueOfAnotherTypeThanTheSchemaSaysIsTakenFromTheBackupOrDropped) {
  auto schema = [](std::string_view key) -> std::optional<PreferenceType> {
    if (key == "Dollar_Count" || key == "Diamond_Count" || key == "Car_1") return PreferenceType::int_value;
    if (key == "Elapsed_Time") return PreferenceType::float_value;
    return std::nullopt;
  };
  TestFolder folder;
  auto file = [](const nlohmann::json& values) { return nlohmann::json{{"version", 1}, {"values", values}}.dump(); };
  write_bytes(folder.path() / "prefs.json.bak",
              file({{"Dollar_Count", {{"int", 5000}}}, {"Diamond_Count", {{"string", "7"}}}, {"Elapsed_Time", {{"float", 2.5}}}}));
  write_bytes(folder.prefs(), file({{"Dollar_Count", {{"string", "5000"}}},
                                    {"Diamond_Count", {{"string", "7"}}},
                                    {"Car_1", {{"float", 1.0}}},
                                    {"Elapsed_Time", {{"int", 3}}},
                                    {"Unknown", {{"string", "kept"}}},
                                    {"is_Tutorial_played_new", {{"string", "1"}}}}));
  testing::internal::CaptureStderr();
  PreferenceStore store;
  store.set_schema(schema);
  ASSERT_EQ(store.open(folder.path()), platform::StoreOpen::ok);
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(store.type_of("Dollar_Count"), PreferenceType::int_value);
  EXPECT_EQ(store.get_int("Dollar_Count"), 5000);
  EXPECT_EQ(store.get_float("Elapsed_Time"), 2.5f);
  EXPECT_FALSE(store.has("Diamond_Count")) << "the backup holds the wrong type too";
  EXPECT_FALSE(store.has("Car_1")) << "no backup of it";
  EXPECT_EQ(store.get_string("Unknown"), "kept");
  EXPECT_TRUE(store.has("is_Tutorial_played_new")) << "a key the schema leaves open may hold any type";
  struct Line {
    const char* key;
    const char* says;
  };
  for (const Line& l : {Line{"\"Dollar_Count\"", "a string where the game reads an int"},
                        Line{"\"Elapsed_Time\"", "an int where the game reads a float"},
                        Line{"\"Diamond_Count\"", "it reads as absent"},
                        Line{"\"Car_1\"", "a float where the game reads an int"}}) {
    std::istringstream lines(log);
    int found = 0;
    for (std::string line; std::getline(lines, line);) found += line.find(l.key) != std::string::npos;
    EXPECT_EQ(found, 1) << l.key << "\n" << log;
    EXPECT_NE(log.find(l.says), std::string::npos) << l.says << "\n" << log;
  }
  EXPECT_EQ(log.find("Unknown"), std::string::npos) << log;
  // The mend is saved at close, so the next start reports nothing.
  store.close();
  testing::internal::CaptureStderr();
  PreferenceStore again;
  again.set_schema(schema);
  again.open(folder.path());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(again.get_int("Dollar_Count"), 5000);
}

TEST(PreferenceStore, SaveFolderFollowsXdgDataHomeOnlyWhenAbsolute) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::string expected;
  };
  // An empty or relative value counts as unset, and the path then starts from HOME.
  const std::vector<Case> cases = {
      {"set", "/data/xdg", "/data/xdg/curbside"},
      {"unset", std::nullopt, "/home/player/.local/share/curbside"},
      {"empty", "", "/home/player/.local/share/curbside"},
      {"relative", "data/xdg", "/home/player/.local/share/curbside"},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    // Copied into a string because later setenv calls may invalidate the pointer from getenv.
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // Absent and empty are kept apart: no value removes the variable, while an empty string sets it
  // to nothing. The loop uses it to apply each row as well.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  const std::optional<std::string> saved_xdg = saved("XDG_DATA_HOME");
  const std::optional<std::string> saved_home = saved("HOME");
  ::setenv("HOME", "/home/player", 1);
  for (const Case& c : cases) {
    restore("XDG_DATA_HOME", c.xdg);
    // EXPECT rather than ASSERT, so a failing row still reaches the lines that restore the
    // environment.
    EXPECT_EQ(platform::default_save_dir(), fs::path(c.expected)) << c.name;
  }
  restore("XDG_DATA_HOME", saved_xdg);
  restore("HOME", saved_home);
}

}  // namespace
