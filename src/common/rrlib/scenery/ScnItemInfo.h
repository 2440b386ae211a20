// The measure of a scenery item file (a ".scn" scenery file, an ".anm"
// animation or a plain picture) before it is placed or shown in a chooser,
// with the preferred sizes of its "sizes.txt" file.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

class ScnItemInfo {
public:
    explicit ScnItemInfo(const CString& itemPath);

    // The size at which the item is placed, in layout units: a scenery
    // file's own size; else from the first matching size line; else the
    // picture fitted into 1000 × 1000 keeping its proportions.
    CSize GetLayoutSize() const;

    CString path;
    // Layout units for a scenery file, pixels for a picture; 0 until measured.
    int32_t width = 0;
    int32_t height = 0;
    // The path relative to the parent of the item's folder ("Barns/red barn.png").
    CString key;
    CString sizesFile;
    std::vector<CString> sizeLines;
    // The parent of the item's folder, without a trailing separator.
    CString parentFolder;
    // width and height are layout units already.
    bool sizeKnown = false;
};
