#include "session/Diamond_Script.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Diamond_Script);

void Diamond_Script::fields(platform::FieldList<Diamond_Script>&) {}

void Diamond_Script::on_first_frame() {}
void Diamond_Script::on_frame() {}
void Diamond_Script::on_trigger_enter(platform::Collider&) {}
