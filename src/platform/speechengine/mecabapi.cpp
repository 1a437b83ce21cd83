#include "platform/speechengine/mecabapi.h"

namespace speechengine::mecabapi {

// Kept for the whole process: a reader may be in use until the process ends.
VANTOLO_DEFINE_PROCESS_LIBRARY(VANTOLO_MECAB_FUNCTIONS)

}  // namespace speechengine::mecabapi
