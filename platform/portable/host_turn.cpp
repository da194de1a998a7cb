#include "platform/host_turn.h"

// The game has a thread of its own here: nobody waits for it to give way.
void letHostRun() {}
