#pragma once

// The exit statuses of game_probe. Success has a status of its own: a game
// that leaves by itself (as a second instance does) exits with 0.
inline constexpr int probe_succeeded = 42;
inline constexpr int probe_failed = 1;
