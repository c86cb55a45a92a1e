#pragma once
// One mission of a row of the garage's missions panel: the text the row
// shows, the prizes paid when it is collected and its target, in the row's
// unit (minutes of play, kilometres driven, or a count of levels or
// parkings; Mission_Manager's row table says which).
#include <string>

#include "platform/core/Fields.h"

struct Mission_Base_Class {
  std::string Info;
  int diamond_prize = 0;
  int gold_prize = 0;  // dollars
  int progress = 1;    // the target

  static void fields(platform::FieldList<Mission_Base_Class>& f) {
    f.add("Info", &Mission_Base_Class::Info);
    f.add("diamond_prize", &Mission_Base_Class::diamond_prize);
    f.add("gold_prize", &Mission_Base_Class::gold_prize);
    f.add("progress", &Mission_Base_Class::progress);
  }
};
