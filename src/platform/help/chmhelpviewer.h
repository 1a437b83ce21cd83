#pragma once
// The program's viewer of compiled help files: one window, reused for every request.

#include <memory>

#include "help/helpviewer.h"

class IMessenger;

// Failures (a missing, damaged or foreign file) are reported through messenger,
// once per failing request burst.
std::unique_ptr<IHelpViewer> MakeHelpViewer(IMessenger& messenger);
