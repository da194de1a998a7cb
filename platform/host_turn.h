#pragma once

// A point in the start-up's long work (decoding a picture, opening the window) where the host may
// run for a moment. Where the browser runs the game on the page's main thread (no OffscreenCanvas),
// that thread is given back between the steps: it paints and takes input instead of freezing for
// the whole start. Elsewhere, the game's worker in the browser included, nothing waits on the
// game's thread, and this does nothing.
void letHostRun();
