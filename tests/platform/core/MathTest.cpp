// The rotation convention: Euler degrees (x pitch, y yaw, z roll) applied
// roll, pitch, yaw, and back again, including next to gimbal lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace {

using platform::Quat;
using platform::Vec3;

// The angle in degrees of the turn from one rotation to the other, worked
// out in double precision so that it measures the rotations, not itself.
double degrees_between(const Quat& a, const Quat& b) {
  const glm::dquat r = glm::conjugate(glm::normalize(glm::dquat(a))) * glm::normalize(glm::dquat(b));
  return glm::degrees(2.0 * std::atan2(glm::length(glm::dvec3(r.x, r.y, r.z)), std::abs(r.w)));
}

}  // namespace

TEST(EulerAngles, AnglesComeBackAsTheyWentInWithEachInZeroTo360) {
  struct Case {
    Vec3 euler, expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},         {{0, 90, 0}, {0, 90, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{30, 0, 0}, {30, 0, 0}},       {{-30, 0, 0}, {330, 0, 0}},     {{0, 0, 45}, {0, 0, 45}},
      {{20, 30, 0}, {20, 30, 0}},     {{10, 200, -15}, {10, 200, 345}}, {{-45, 135, 170}, {315, 135, 170}},
      {{0, 359, 0}, {0, 359, 0}},     {{0, 720, 0}, {0, 0, 0}},       {{89, 40, 10}, {89, 40, 10}},
      {{-89.5f, 300, 5}, {270.5f, 300, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    const Quat q = platform::quat_from_euler_degrees(c.euler);
    const Vec3 back = platform::euler_degrees_from_quat(q);
    EXPECT_EQ(platform::yaw_degrees_from_quat(q), back.y) << "the yaw alone is the same angle, to the bit";
    for (int i = 0; i < 3; ++i) {
      // 0 and 360 are one angle.
      const float d = std::fmod(std::abs(back[i] - c.expected[i]), 360.0f);
      EXPECT_LT(std::min(d, 360.0f - d), 0.01f) << "axis " << i << ": " << back[i];
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(EulerAngles, AtAndNextToGimbalLockTheAnglesStillMakeTheSameRotation) {
  // At pitch ±90 yaw and roll turn about the same axis: only their sum (or
  // difference) is defined, so the angles may differ but the rotation may not.
  const std::vector<Vec3> cases = {{90, 0, 0},       {-90, 0, 0},    {90, 30, 0},     {90, 30, 20},
                                   {-90, 120, 45},   {270, 15, 15},  {89.99f, 10, 5}, {-89.99f, 250, 80},
                                   {89.75f, 153, 22}, {89.999f, 30, 20}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << ", " << e.y << ", " << e.z);
    const Quat q = platform::quat_from_euler_degrees(e);
    const Vec3 back = platform::euler_degrees_from_quat(q);
    EXPECT_LT(degrees_between(platform::quat_from_euler_degrees(back), q), 1e-3)
        << "came back as " << back.x << ", " << back.y << ", " << back.z;
  }
}

TEST(EulerAngles, YawTurnsForwardTowardsRightAndRollIsAppliedFirst) {
  const Vec3 forward(0, 0, 1);
  const Vec3 turned = platform::quat_from_euler_degrees({0, 90, 0}) * forward;
  EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
  // Roll then pitch then yaw: the up axis rolled towards -x, then yawed.
  const Quat composed = platform::quat_from_euler_degrees({0, 90, 0}) * platform::quat_from_euler_degrees({20, 0, 0}) *
                        platform::quat_from_euler_degrees({0, 0, 30});
  EXPECT_LT(degrees_between(platform::quat_from_euler_degrees({20, 90, 30}), composed), 1e-3);
}
