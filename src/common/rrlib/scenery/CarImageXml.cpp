// Where a car type's picture file is: the name its element stores, found
// under the collection's images folder, and the name written back.
#include "scenery/CarImage.h"

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"

namespace {

// Stored names may carry backslashes: StatPath reads both separators.
bool IsStoredFileThere(const CString& path)
{
    FileFindData d;
    return !path.IsEmpty() && StatPath(path, &d) && !d.IsFolder();
}

} // namespace

bool CarImage::ExchangeXml(QXElement& elem, bool reading, const CString& imagesFolder, bool side,
                           bool pngVariant)
{
    const char* key = side ? "fside" : "ftop";
    const CString folder = RemoveTrailingBackslash(ToInternalSeparators(imagesFolder));
    if (!reading) {
        CString value;
        if (!path.IsEmpty() && !IsAbsolutePath(ToInternalSeparators(path))) {
            // A bare name or relative path is already relative to the images
            // folder (RebuildImageFileNames makes them); made relative again
            // it would be taken from the working folder.
            value = ToInternalSeparators(path);
        } else if (!path.IsEmpty() && (side || !missing)) {
            value = RelativePathBetween(AddTrailingBackslash(folder), path);
            if (value.IsEmpty())
                value = path;
        } else {
            // A picture that was not found keeps the name it was stored
            // under, so that saving does not lose the reference.
            value = FileNameOf(ToInternalSeparators(path));
            if (value.IsEmpty())
                value = FileNameOf(ToInternalSeparators(fileName));
        }
        // Names keep their case: on this system they are not found otherwise.
        elem.AddAttr(key, ToStoredPath(value), true);
        return true;
    }

    fileName = elem.GetAttr(key);
    if (fileName.IsEmpty() && !side && StrEndsWith(folder, "generic", true))
        fileName = GenericTopImageName(false);
    if (pngVariant && !StrEndsWith(fileName, "_f.png", true))
        fileName.Replace(".png", "_f.png");
    isLoadImage = StrContains(AddTrailingBackslash(folder), "Loads/", true);
    isSide = side;
    if (missing)
        return false;
    if (fileName.IsEmpty()) {
        missing = true;
        return false;
    }
    const CString stored = FromStoredPath(fileName);
    path = folder + "/" + stored;
    if (const CString found = FindExistingPath(path); IsStoredFileThere(found))
        path = found;
    else if (!side)
        path = LocateFile(stored, AddTrailingBackslash(folder), isLoadImage ? "Loads" : "Cartypes",
                          true);
    if (!IsStoredFileThere(path)) {
        missing = true;
        return false;
    }
    return true;
}
