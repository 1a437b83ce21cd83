#pragma once
// The program's viewer of compiled help files.

#include <memory>

#include "help/helpviewer.h"

std::unique_ptr<IHelpViewer> MakeHelpViewer();
