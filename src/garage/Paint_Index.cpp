#include "garage/Paint_Index.h"

#include "platform/core/Fault.h"
#include "platform/core/Log.h"

int Usable_Paint_Index(int index, std::size_t size, const char* list, const std::string& record,
                       std::set<int>& warned) {
  if (size == 0) throw platform::Fault(std::string("no colours in ") + list + " of " + record);
  if (index >= 0 && static_cast<std::size_t>(index) < size) return index;
  if (warned.insert(index).second)
    platform::log_warn("paint index " + std::to_string(index) + " is outside the " + std::to_string(size) +
                       " colours of " + list + " in " + record + "; the first colour is used");
  return 0;
}
