#pragma once
// Runs a shell command (the built game, usually) and collects what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test {

struct Command_Result {
  int code = -1;  // exit code; -1 when it did not exit normally
  std::string out;
};

inline Command_Result run_command(const std::string& command) {
  Command_Result r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), p)) r.out += buffer.data();
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace test
