// Cost of one flush of a store the size of a real save (about 100 keys):
// encode, write, fsync, the rename that keeps the old file as prefs.json.bak,
// the rename of the new file into place, fsync of the folder.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/store/PreferenceStore.h"

namespace {

void fill(platform::PreferenceStore& store, int keys) {
  for (int i = 0; i < keys; ++i) {
    const std::string key = "Key_" + std::to_string(i);
    switch (i % 3) {
      case 0: store.set_int(key, i * 37); break;
      case 1: store.set_float(key, static_cast<float>(i) * 0.1f); break;
      default: store.set_string(key, "value " + std::to_string(i)); break;
    }
  }
}

void BM_FlushHundredKeys(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "curbside-bench-store-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    platform::PreferenceStore store(pattern);
    fill(store, static_cast<int>(state.range(0)));
    for (auto _ : state) {
      store.set_int("Key_0", static_cast<int>(state.iterations()));
      if (!store.flush()) state.SkipWithError("flush failed");
    }
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_FlushHundredKeys)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
