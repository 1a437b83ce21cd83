#pragma once
// The program's own services, built once at the entry: Qt's message boxes and
// dialogs, the sound output, the speech controls, the help viewer and the statistics
// window's module.

#include <memory>

#include "main/services.h"

class TProgramServices {
 public:
  TProgramServices();
  ~TProgramServices();
  TProgramServices(const TProgramServices&) = delete;
  TProgramServices& operator=(const TProgramServices&) = delete;

  // Every service; members of `overrides` that are set take the place of the program's own.
  TMainServices Services(const TMainServices& overrides = {});

 private:
  struct TParts;
  std::unique_ptr<TParts> parts_;
};
