#include "platform/speechengine/espeakapi.h"

namespace speechengine::espeakapi {

// Kept for the whole process: the speech worker synthesises until the process ends.
VANTOLO_DEFINE_PROCESS_LIBRARY(VANTOLO_ESPEAK_FUNCTIONS)

std::string LibraryName() { return ProcessLibrary().Name(); }

}  // namespace speechengine::espeakapi
