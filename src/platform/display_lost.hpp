#pragma once

namespace platform {

// Ends the program at once when the connection to its X display is lost.
// Xlib's own answer calls exit(), which runs the destructors of static
// objects while the program's threads and the call that met the loss still
// use them: a crash on the way out. Instead a line goes to the standard error
// and the process ends with status 1, as exit(1) would, without those
// destructors (what the program keeps is already on disk: it saves as it
// goes, and its log writes each record through). Main thread, once the video
// subsystem runs on X11.
void end_at_once_when_display_lost();

}  // namespace platform
