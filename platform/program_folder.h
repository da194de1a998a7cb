#pragma once

// The game reads media/ beside its own executable, wherever it is started from.
// Returns false when the folder cannot be found or entered.
bool enterProgramFolder();
