#pragma once
// A text label that shows one of the player's balances ("dollars" or
// "diamonds") as it is stored, counting up to a new value over a moment so
// a collected reward can be seen arriving. Used by the card and win scenes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Balance_Readout : public platform::Component {
 public:
  static constexpr float Count_Seconds = 0.6f;

  std::string Currency = "dollars";  // "dollars" or "diamonds"

  static void fields(platform::FieldList<Balance_Readout>& f) { f.add("Currency", &Balance_Readout::Currency); }

  void on_first_frame() override;
  void on_frame() override;

  int shown() const { return shown_; }

 private:
  int Stored() const;
  void Show();

  int shown_ = 0;
  float from_ = 0.0f;
  int to_ = 0;
  float t_ = 1.0f;
};
