// A flush killed at any moment leaves the last flushed state or a newer one,
// never a broken file, and a backup that is a whole earlier snapshot: a child
// process flushes generation after generation and is killed at random
// points; the parent reopens the store each time, and now and then spoils
// the file first to see the backup restored.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestFolder.h"

namespace {

using platform::PreferenceStore;

constexpr int values_per_type = 8;

// Every value of a generation is derived from it, so a reader can tell a
// whole snapshot from a mix of two.
void write_generation(PreferenceStore& store, int generation) {
  store.set_int("Generation", generation);
  for (int i = 0; i < values_per_type; ++i) {
    store.set_int("Int_" + std::to_string(i), generation * 10 + i);
    store.set_float("Float_" + std::to_string(i), static_cast<float>(generation) * 0.25f + static_cast<float>(i));
    store.set_string("Text_" + std::to_string(i), "generation " + std::to_string(generation) + " #" + std::to_string(i));
  }
}

std::string snapshot_problem(const PreferenceStore& store, int generation) {
  for (int i = 0; i < values_per_type; ++i) {
    if (store.get_int("Int_" + std::to_string(i)) != generation * 10 + i) return "Int_" + std::to_string(i);
    if (store.get_float("Float_" + std::to_string(i)) !=
        static_cast<float>(generation) * 0.25f + static_cast<float>(i)) {
      return "Float_" + std::to_string(i);
    }
    if (store.get_string("Text_" + std::to_string(i)) !=
        "generation " + std::to_string(generation) + " #" + std::to_string(i)) {
      return "Text_" + std::to_string(i);
    }
  }
  return "";
}

[[noreturn]] void run_child(const std::filesystem::path& folder, int report_fd) {
  platform::set_log_level(platform::LogLevel::off);
  PreferenceStore store(folder);
  int generation = store.get_int("Generation");
  // The first report says "opened": the kill comes after it, among the flushes.
  if (::write(report_fd, &generation, sizeof generation) != sizeof generation) ::_exit(1);
  for (int n = 0; n < 1000000; ++n) {
    write_generation(store, ++generation);
    if (store.flush() && ::write(report_fd, &generation, sizeof generation) != sizeof generation) break;
  }
  ::_exit(0);
}

// About three flushes' time, so the kills spread over and inside several
// flushes; capped so a slow disk does not make the test slow.
int kill_window_microseconds(const std::filesystem::path& folder) {
  PreferenceStore store(folder);
  write_generation(store, 0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) store.flush();
  const auto took = std::chrono::steady_clock::now() - start;
  store.erase_all();
  store.flush();
  const auto flush_us = std::chrono::duration_cast<std::chrono::microseconds>(took).count() / 5;
  return static_cast<int>(std::clamp<long long>(3 * flush_us, 1000, 10000));
}

// The generation of prefs.json.bak, read through a store of its own, or -1
// when there is no backup; "" in problem when it is a whole snapshot.
int backup_generation(const std::filesystem::path& folder, std::string& problem) {
  const std::filesystem::path backup = folder / "prefs.json.bak";
  if (!std::filesystem::exists(backup)) return -1;
  store_test::TestFolder copy;
  std::filesystem::copy_file(backup, copy.prefs());
  PreferenceStore store(copy.path());
  const int generation = store.get_int("Generation");
  // Generation 0 is the empty store the test starts from.
  if (!store_test::corrupt_copies(copy.path()).empty()) problem = "unreadable";
  else if (generation > 0) problem = snapshot_problem(store, generation);
  return generation;
}

TEST(PreferenceStoreCrash, KilledFlushLeavesLastReturnedFlushOrNewer) {
  // Restores are logged; dozens of such lines would bury a failure.
  struct QuietLog {
    platform::LogLevel saved = platform::log_level();
    QuietLog() { platform::set_log_level(platform::LogLevel::off); }
    ~QuietLog() { platform::set_log_level(saved); }
  } quiet;
  store_test::TestFolder folder;
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> delay_us(0, kill_window_microseconds(folder.path()));
  int verified = 0;
  int reported_total = 0;
  int killed_between_renames = 0;
  for (int round = 0; round < 300; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      run_child(folder.path(), pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    int opened_at = -1;
    const ssize_t got = ::read(pipe_fds[0], &opened_at, sizeof opened_at);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof opened_at)) << "round " << round;
    ASSERT_EQ(opened_at, verified) << "round " << round;

    int last_returned = verified;
    for (int generation = 0; ::read(pipe_fds[0], &generation, sizeof generation) == sizeof generation;) {
      last_returned = generation;
      ++reported_total;
    }
    ::close(pipe_fds[0]);

    std::string backup_problem;
    const int backup = backup_generation(folder.path(), backup_problem);
    ASSERT_EQ(backup_problem, "") << "round " << round;
    if (!std::filesystem::exists(folder.prefs()) && backup >= 0) ++killed_between_renames;
    const bool spoil = round % 10 == 9 && backup >= 0 && std::filesystem::exists(folder.prefs());
    if (spoil) store_test::write_bytes(folder.prefs(), "{\"version\": 1, \"values\": {");

    PreferenceStore store(folder.path());
    ASSERT_EQ(store_test::corrupt_copies(folder.path()).size(), spoil ? 1u : 0u) << "round " << round;
    ASSERT_TRUE(store_test::temp_files(folder.path()).empty()) << "round " << round;
    const int generation = store.get_int("Generation");
    // A spoilt file costs the last flush at most.
    ASSERT_GE(generation, spoil ? last_returned - 1 : last_returned) << "round " << round;
    if (generation > 0) {
      ASSERT_EQ(snapshot_problem(store, generation), "") << "round " << round;
    }
    if (backup >= 0) {
      ASSERT_TRUE(backup == generation || backup == generation - 1)
          << "round " << round << ": backup " << backup << ", file " << generation;
    }
    for (const auto& copy : store_test::corrupt_copies(folder.path())) std::filesystem::remove(copy);
    verified = generation;
  }
  RecordProperty("flushes_returned", reported_total);
  RecordProperty("killed_between_renames", killed_between_renames);
}

}  // namespace
