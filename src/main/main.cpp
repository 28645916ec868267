/*
 * Runs the game and passes its result on as the exit status.
 */
#include "main/game_main.hpp"

int main() { return corva::tidewell::game_main(); }
