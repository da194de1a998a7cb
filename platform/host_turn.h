#pragma once

// A point in the start-up's long work (decoding a picture, opening the window) where the host may
// run for a moment. In the browser the page's main thread is the game's too: given back between
// the steps, it paints, takes input and runs the page's loader, instead of freezing for the whole
// start. Elsewhere nothing waits on the game's thread, and this does nothing.
void letHostRun();
