#pragma once

// The C runtime's pseudo-random generator as the game's data and saves expect it:
// a linear congruential state per thread, seeded with 1, values 0..32767.
namespace platform {

inline constexpr int crt_rand_max = 32767;

// Next value of the calling thread's generator.
int crt_rand();

// Restarts the calling thread's generator from the seed.
void crt_srand(unsigned seed);

// The calling thread's state now: crt_srand of it resumes the sequence there.
unsigned crt_rand_state();

}  // namespace platform
