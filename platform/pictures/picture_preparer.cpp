/*
 * Holds one process-wide pointer, null until set and replaced by each later call, without owning
 * its target.
 */
#include "platform/pictures/picture_preparer.h"

namespace {
PicturePreparer*& slot() {
    static PicturePreparer* preparer = nullptr;
    return preparer;
}
}  // namespace

PicturePreparer* PicturePreparer::current() {
    return slot();
}

void PicturePreparer::setCurrent(PicturePreparer* preparer) {
    slot() = preparer;
}
