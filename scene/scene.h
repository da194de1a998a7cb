#pragma once

// The scene the game plays in: the window's drawable area, in pixels, and the steps it advances
// a second. Every folder of the game may read it; it reads nothing of theirs.
struct Scene {
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 650;
    static constexpr int STEPS_PER_SECOND = 40;
};
