#include "platform/help/chmapi.h"

namespace chmapi {

// Kept for the whole process: a help file may be open until the process ends.
VANTOLO_DEFINE_PROCESS_LIBRARY(VANTOLO_CHM_FUNCTIONS)

}  // namespace chmapi
