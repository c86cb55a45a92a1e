// Built by the "layering" tests with what a game test compiles against: the
// game's header is found, the app's is not, so this never builds.
#include "session/Vexa_SceneManager.h"
#include "app/Runner.h"
