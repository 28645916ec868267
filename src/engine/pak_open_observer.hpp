#pragma once

namespace Kite {

// Told the name of every file the archive interface is asked to open for
// reading (in the archives or on the disk), from whichever thread opens it:
// for tools that measure what a piece of work reads. Null, the default,
// tells no one. The observer must be safe to call from several threads.
using PakOpenObserver = void (*)(const char* name);
void SetPakOpenObserver(PakOpenObserver observer);

}  // namespace Kite
