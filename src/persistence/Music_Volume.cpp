#include "persistence/Music_Volume.h"

#include "platform/store/PreferenceStore.h"

float Music_Volume() { return platform::PreferenceStore::current().get_int("is_Music_On") == 1 ? Music_On_Volume : 0.0f; }
