// The one file reader, the trace's checked writes and the one-line log.
#include "platform/core/FileRead.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "support/Temp_Folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileKind;
using platform::FileReadError;
using Why = platform::FileReadError::Why;

// A file of `size` bytes that takes no room on the disk.
void sparse_file(const fs::path& file, std::uintmax_t size) {
  std::ofstream{file};
  fs::resize_file(file, size);
}

}  // namespace

TEST(FileRead, OnlyRegularFilesWithinTheirKindsLimitAreRead) {
  test::Temp_Folder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "small.json") << "{}";
  std::ofstream{dir / "empty"};
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero-link");
  fs::create_symlink(dir / "small.json", dir / "file-link");
  sparse_file(dir / "save-at-limit", platform::max_file_bytes(FileKind::save));
  sparse_file(dir / "save-past-limit", platform::max_file_bytes(FileKind::save) + 1);
  // A socket, as a save folder may hold one by mistake.
  const fs::path socket_path = dir / "socket";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  const bool have_socket = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;

  struct Case {
    fs::path file;
    FileKind kind;
    Why why;
    const char* message;  // part of what the error says
    std::size_t size;     // bytes read when it is read
  };
  const std::vector<Case> cases = {
      {dir / "small.json", FileKind::resource, Why::none, "", 2},
      {dir / "empty", FileKind::script, Why::none, "", 0},
      {dir / "file-link", FileKind::save, Why::none, "", 2},
      {dir / "save-at-limit", FileKind::save, Why::none, "", platform::max_file_bytes(FileKind::save)},
      {dir / "save-past-limit", FileKind::save, Why::too_large, "larger than 16 MiB", 0},
      {dir / "save-past-limit", FileKind::scene, Why::none, "", platform::max_file_bytes(FileKind::save) + 1},
      {dir / "missing", FileKind::save, Why::missing, "No such file", 0},
      // Opening a FIFO that no one writes to must not wait for a writer.
      {dir / "fifo", FileKind::save, Why::not_regular, "a FIFO", 0},
      {dir / "folder", FileKind::script, Why::not_regular, "a folder", 0},
      {"/dev/zero", FileKind::script, Why::not_regular, "a character device", 0},
      {dir / "zero-link", FileKind::save, Why::not_regular, "a character device", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    FileReadError error;
    const auto bytes = platform::read_file(c.file, c.kind, error);
    EXPECT_EQ(error.why, c.why) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_EQ(bytes.has_value(), c.why == Why::none);
    if (bytes) {
      EXPECT_EQ(bytes->size(), c.size);
    }
  }
  if (have_socket) {
    FileReadError error;
    EXPECT_FALSE(platform::read_file(socket_path, FileKind::save, error));
    EXPECT_EQ(error.why, Why::not_regular) << error.message;
  }
  if (s >= 0) ::close(s);
}

TEST(Log, EveryLineIsOneLineOfAtMostTwoHundredBytes) {
  const std::string long_token(100000, 'x');
  const std::string cut = platform::one_line("script line 1: \"" + long_token + "\" is not a time");
  EXPECT_LE(cut.size(), platform::max_line_bytes);
  EXPECT_EQ(cut.rfind("script line 1: \"xxx", 0), 0u) << cut;
  EXPECT_NE(cut.find(" ... "), std::string::npos) << cut;
  EXPECT_TRUE(cut.ends_with("\" is not a time")) << cut;

  EXPECT_EQ(platform::one_line("a\nb\rc\x1b[31m\td"), "a b c [31m\td");
  EXPECT_EQ(platform::one_line("short"), "short");
  // A cut never splits a character: 300 two-byte characters.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
  const std::string shown = platform::one_line(accents);
  EXPECT_LE(shown.size(), platform::max_line_bytes);
  const std::size_t gap = shown.find(" ... ");
  ASSERT_NE(gap, std::string::npos);
  EXPECT_EQ(gap % 2, 0u);
  EXPECT_EQ((shown.size() - gap - 5) % 2, 0u);
}

TEST(Trace, AWriteThatFailsEndsTheTraceAndIsReported) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(platform::Trace::open("/dev/full"));
  platform::Trace::emit("first");
  platform::Trace::emit("second");
  EXPECT_TRUE(platform::Trace::failed());
  EXPECT_FALSE(platform::Trace::is_open());
  EXPECT_FALSE(platform::Trace::close());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("cannot write the trace file /dev/full: No space left on device"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

  // A fresh trace starts clean.
  test::Temp_Folder folder;
  ASSERT_TRUE(platform::Trace::open((folder.path() / "t.jsonl").string()));
  platform::Trace::emit("fine");
  EXPECT_FALSE(platform::Trace::failed());
  EXPECT_TRUE(platform::Trace::close());
}

// A disk that fills up cuts a line short; the file keeps whole lines only,
// so a reader of the trace never meets a broken event.
TEST(Trace, AFileThatFillsUpKeepsWholeLinesOnly) {
  test::Temp_Folder folder;
  const fs::path file = folder.path() / "t.jsonl";
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the size limit a write fails with EFBIG instead of raising SIGXFSZ.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(platform::Trace::open(file.string()));
  int emitted = 0;
  for (; emitted < 100 && !platform::Trace::failed(); ++emitted)
    platform::Trace::emit("car", {{"pos", {1.25, 2.5, 3.75}}, {"kmh", emitted}});
  const bool closed = platform::Trace::close();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(closed);
  EXPECT_LT(emitted, 100);
  EXPECT_NE(log.find("cannot write the trace file"), std::string::npos) << log;

  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), '\n');
  std::istringstream lines(all);
  int whole = 0;
  for (std::string line; std::getline(lines, line); ++whole) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(whole, emitted - 1);
}
