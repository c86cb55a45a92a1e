// Built by the "layering" tests with what a platform test compiles against:
// the platform's header is found, the game's is not, so this never builds.
#include "platform/core/Engine.h"
#include "session/Vexa_SceneManager.h"
