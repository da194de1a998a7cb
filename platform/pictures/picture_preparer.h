#pragma once

class Picture;

// Who makes a loaded picture drawable at once, which its first drawing in play would otherwise
// cost a copy of the whole picture: the open display, which stands here while it is open.
class PicturePreparer {
   public:
    // Makes the picture's drawable form now rather than at its first drawing.
    virtual void prepare(const Picture& picture) = 0;

    // The one Picture::load hands each picture to; nullptr while none is open.
    static PicturePreparer* current();
    static void setCurrent(PicturePreparer* preparer);

   protected:
    ~PicturePreparer() = default;
};
