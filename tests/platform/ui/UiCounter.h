#pragma once
// A registered component with named operations, for bindings in UI tests.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace test {

class UiCounter : public platform::Component {
 public:
  int adds = 0;
  int skin = -1;
  float level = -1.0f;
  std::string name;

  static void fields(platform::FieldList<UiCounter>& f) {
    f.op("Add", &UiCounter::Add);
    f.op("Set_Skin", &UiCounter::Set_Skin);
    f.op("Set_Level", &UiCounter::Set_Level);
    f.op("Name_It", &UiCounter::Name_It);
  }
  void Add() { ++adds; }
  void Set_Skin(int s) { skin = s; }
  void Set_Level(float v) { level = v; }
  void Name_It(const std::string& n) { name = n; }
};

}  // namespace test
