#pragma once

namespace corva::tidewell {

// Mounts the content archives of the current folder (the program's). Every
// one is needed whole: a missing or damaged one raises, naming it.
void mount_archives();

// The process entry: prepares the folder and the archives, runs the game and
// tears it down. 0 after a normal run, -1 when an error ended it.
int game_main();

}  // namespace corva::tidewell
