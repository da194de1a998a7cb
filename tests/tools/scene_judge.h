#pragma once

#include <cstdint>
#include <vector>

// One picture of a whole window: its pixels as red, green and blue bytes, row after row.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A rectangle of the window, in its pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What one picture shows of the scene.
struct SceneVerdict {
    Box scene;             // where the scene is drawn: all that is not letterbox
    Box largest;           // the largest box of the scene's shape that the window holds
    double shapeError;     // how far the scene's width:height is off the true one, 0.01 for 1%
    double share;          // the scene's area over the largest box's
    long strayPixels;      // pixels outside the scene that are not of the letterbox colour
    long blackPixels;      // pure black pixels inside the scene: parts the game failed to draw
    bool shapeKept;        // the shape error within the tolerance
    bool largeEnough;      // the share at least the least allowed
    bool plainLetterbox;   // no stray pixel
    bool drawnThroughout;  // no black pixel
    bool whole() const { return shapeKept && largeEnough && plainLetterbox && drawnThroughout; }
};

// Judges whether a window shows its whole scene as large as the window allows with its shape
// kept, the rest being one plain letterbox colour. The scene is never pure black, so black inside
// it is a part left undrawn (a window grown past what the game draws shows black there).
class SceneJudge {
   public:
    static constexpr double SHAPE_TOLERANCE = 0.02;
    static constexpr double LEAST_SHARE = 0.97;

    SceneJudge(int sceneWidth, int sceneHeight, Rgb letterbox);

    SceneVerdict judge(const WindowPicture& picture) const;

   private:
    int sceneWidth_;
    int sceneHeight_;
    Rgb letterbox_;

    Rgb pixel(const WindowPicture& picture, int x, int y) const;
    Box findScene(const WindowPicture& picture) const;
    Box largestBox(int width, int height) const;
};
