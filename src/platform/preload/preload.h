#pragma once
// Loads the sound library that start-up needs on a worker thread, so
// that their loading runs beside the main window's own start instead of in front
// of the first key that needs them. Each library's loader works the same whether
// or not the preload ran or has ended: a caller that comes first loads it itself,
// one that comes during the preload waits for that library only.

namespace platformlibs {

// Starts the preload once per process; later calls do nothing.
void PreloadInBackground();

// Returns when the preload has ended; at once when none was started.
void WaitForPreload();

}  // namespace platformlibs
