#pragma once
// The type the game reads each key of its save as, for the preference
// store's check of what it loads (PreferenceStore::set_schema): every key
// of Save_Manager's first-run values and paint values, a paint index of any
// car, the graphics quality, the lighting choice of any scene, the ghost
// switch, every level's stars and best time, the player's options and key
// bindings. The
// presence flags and keys the game does not know may hold any type.
#include <optional>
#include <string_view>

#include "platform/store/PreferenceStore.h"

std::optional<platform::PreferenceType> Save_Key_Type(std::string_view key);
