#pragma once

namespace ImageLib {

// Told the name of every picture file decoded by name (a colour or an alpha
// picture), from whichever thread decodes it: for tools that measure what a
// piece of work decodes, apart from the files it only reads. Null, the
// default, tells no one. The observer must be safe to call from several threads.
using PictureDecodeObserver = void (*)(const char* name);
void SetPictureDecodeObserver(PictureDecodeObserver observer);

}  // namespace ImageLib
