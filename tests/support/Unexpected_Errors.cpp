// Every test binary fails the running test when an exception that is not a
// Fault reaches the fault boundary: the game would only log it, but it is a
// programmer's mistake (a failed assertion, a standard-library error), and a
// test that passes over one hides a bug. A test that provokes one on purpose
// swaps the handler for the length of the test.
#include <gtest/gtest.h>

#include "platform/core/Fault.h"

namespace {

void fail_the_running_test(const std::string& place, const std::string& what) {
  ADD_FAILURE() << "an unexpected error reached the fault boundary in " << place << ": " << what;
}

class Unexpected_Errors_Fail_Tests : public ::testing::Environment {
 public:
  void SetUp() override { platform::set_unexpected_error_handler(&fail_the_running_test); }
  void TearDown() override { platform::set_unexpected_error_handler(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new Unexpected_Errors_Fail_Tests);

}  // namespace
