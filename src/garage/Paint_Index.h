#pragma once
// A paint index checked against the colour list it picks from, shared by the
// garage's showcase and the drive's spawner so both show the same colour for
// a bad index: a hand-edited save, or a list made shorter since the paint
// was chosen.
#include <cstddef>
#include <set>
#include <string>

// `index` when it lies inside the `size` colours of `list` in the paint
// record `record`, else 0 with one warning per index (remembered in
// `warned`). A Fault when the list has no colours at all.
int Usable_Paint_Index(int index, std::size_t size, const char* list, const std::string& record,
                       std::set<int>& warned);
