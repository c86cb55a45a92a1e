// The two kinds of error at the fault boundary: a Fault (bad content or
// input) is logged and ends one operation; anything else is a programmer's
// mistake, reported the same way in the game and failing the running test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Probe.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Scene.h"

namespace {

using platform::Engine;

// Takes the place of the test binaries' handler while a test provokes
// unexpected errors on purpose.
class Recorded_Unexpected_Errors {
 public:
  Recorded_Unexpected_Errors() : previous_(platform::set_unexpected_error_handler(&record)) { seen().clear(); }
  ~Recorded_Unexpected_Errors() { platform::set_unexpected_error_handler(previous_); }
  static std::vector<std::pair<std::string, std::string>>& seen() {
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
  }

 private:
  static void record(const std::string& place, const std::string& what) { seen().emplace_back(place, what); }
  platform::UnexpectedErrorHandler previous_;
};

void broken_invariant() { CURBSIDE_ASSERT(1 + 1 == 3 && "two and one make three"); }

// A component whose frame breaks an invariant of the code, once.
class Broken_Invariant : public platform::Component {
 public:
  int frames = 0;
  void on_frame() override {
    ++frames;
    broken_invariant();
    ++frames;  // never reached
  }
};

}  // namespace

TEST(FaultBoundary, TheTestBinariesFailATestThatAnUnexpectedErrorReaches) {
  EXPECT_NONFATAL_FAILURE(platform::guarded("Boundary.check", [] { throw std::logic_error("broken invariant"); }),
                          "Boundary.check: broken invariant");
}

// Without NDEBUG a failed assertion aborts on the spot instead of throwing.
#ifdef NDEBUG

TEST(FaultBoundary, OnlyErrorsThatAreNotFaultsReachTheUnexpectedErrorHandler) {
  struct Case {
    const char* name;
    std::function<void()> operation;
    const char* reported;  // empty: not an unexpected error
  };
  const std::vector<Case> cases = {
      {"a fault", [] { throw platform::Fault("missing object \"Cone\""); }, ""},
      {"a failed assertion", &broken_invariant, "two and one make three"},
      {"a standard-library error", [] { throw std::out_of_range("vector index 7"); }, "vector index 7"},
      {"an exception of no standard type", [] { throw 7; }, "no standard type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded_Unexpected_Errors errors;
    EXPECT_FALSE(platform::guarded("Boundary.case", c.operation));
    if (*c.reported == '\0') {
      EXPECT_TRUE(errors.seen().empty());
      continue;
    }
    ASSERT_EQ(errors.seen().size(), 1u);
    EXPECT_EQ(errors.seen()[0].first, "Boundary.case");
    EXPECT_NE(errors.seen()[0].second.find(c.reported), std::string::npos) << errors.seen()[0].second;
  }
}

TEST(FaultBoundary, AFailedAssertionNamesItsCheckAndItsSourceLine) {
  try {
    broken_invariant();
    FAIL() << "the assertion did not fire";
  } catch (const platform::AssertionFailure& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("FaultBoundaryTest.cpp:"), std::string::npos) << what;
    EXPECT_NE(what.find("\"two and one make three\""), std::string::npos) << what;
  }
}

TEST(FaultBoundary, AFailedAssertionInACallbackEndsThatCallbackAndTheFrameGoesOn) {
  Recorded_Unexpected_Errors errors;
  Engine engine;
  auto& scene = engine.new_scene();
  auto& broken = scene.create_object("Broken").add_component<Broken_Invariant>();
  auto& after = scene.create_object("After").add_component<test::Probe>();
  after.label = "after";
  test::probe_log().clear();
  engine.step(1.0f / 60);
  engine.step(1.0f / 60);
  EXPECT_EQ(broken.frames, 2) << "each frame's call ends at the assertion";
  EXPECT_EQ(std::count(test::probe_log().begin(), test::probe_log().end(), "after:frame"), 2);
  ASSERT_EQ(errors.seen().size(), 2u);
  EXPECT_NE(errors.seen()[0].first.find("on_frame"), std::string::npos) << errors.seen()[0].first;
}

TEST(FaultBoundary, TheTestBinariesFailATestThatAFailedAssertionReaches) {
  EXPECT_NONFATAL_FAILURE(platform::guarded("Boundary.assert", &broken_invariant), "two and one make three");
}

#else

TEST(FaultBoundary, AFailedAssertionStopsADebugBuildNamingItsCheck) {
  EXPECT_DEATH(broken_invariant(), "two and one make three");
}

#endif
