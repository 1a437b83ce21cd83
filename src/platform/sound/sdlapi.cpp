#include "platform/sound/sdlapi.h"

namespace sound::sdlapi {

// Kept for the whole process: the audio device's thread and the speech worker use SDL until the process ends.
VANTOLO_DEFINE_PROCESS_LIBRARY(VANTOLO_SDL_FUNCTIONS)

}  // namespace sound::sdlapi
