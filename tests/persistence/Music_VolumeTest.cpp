// The music option's volume rule.
#include "persistence/Music_Volume.h"

#include <climits>
#include <optional>

#include <gtest/gtest.h>

#include "platform/store/PreferenceStore.h"

namespace {

TEST(Music_Volume, OnlyAStoredOnePlaysTheMusic) {
  platform::PreferenceStore store;
  platform::PreferenceStore::set_current(&store);
  struct Case {
    std::optional<int> stored;
    float volume;
  };
  for (const Case c : {Case{1, 0.85f}, Case{0, 0.0f}, Case{2, 0.0f}, Case{-1, 0.0f}, Case{INT_MAX, 0.0f},
                       Case{std::nullopt, 0.0f}}) {
    store.erase_all();
    if (c.stored) store.set_int("is_Music_On", *c.stored);
    EXPECT_EQ(Music_Volume(), c.volume) << "is_Music_On = " << c.stored.value_or(-999);
  }
  platform::PreferenceStore::set_current(nullptr);
}

}  // namespace
