#pragma once

// Releases everything the kinds own (their objects and pictures), the player's state and the
// keys pending, so a new game starts from nothing and an ended one leaves nothing. The program
// calls it around each game; the world's tests around each test.
void releaseWorld();
