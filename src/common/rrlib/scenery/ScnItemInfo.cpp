/*
 * Measures one scenery item and works out the size it takes on the layout. The constructor does
 * all the file reading; GetLayoutSize only computes from what was stored then, so later changes on
 * disk go unnoticed. A ".scn" file is loaded into a throwaway layout and its extent is final.
 * Other items are measured in pixels, and the lines of a "sizes.txt" are kept to turn those pixels
 * into layout units.
 */
#include "scenery/ScnItemInfo.h"

#include <wx/image.h>
#include <wx/log.h>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/RectMapping.h"
#include "foundation/TextForms.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"

namespace {

// The name ends in the extension (with its dot), ignoring case.
bool HasExtension(const CString& path, const char* ext)
{
    const CString e(ext);
    return path.Right(e.GetLength()).CompareNoCase(e) == 0;
}

// The picture an animation shows first: the first comma-separated name of
// the ".anm" file, in the animation's folder.
CString FirstAnimationFrame(const CString& anmPath)
{
    const CString text = ReadTextFile(anmPath.c_str(), false, true);
    int pos = 0;
    CString first = text.Tokenize(",\r\n", pos);
    first.Trim();
    if (first.IsEmpty())
        return CString();
    return GetPathFolder(anmPath) + ToInternalSeparators(first);
}

// Pixel size of the picture; 0 × 0 when it cannot be opened.
CSize PictureSize(const CString& file)
{
    const CString found = FindExistingPath(file);
    if (found.IsEmpty() || IsFolder(found))
        return CSize(0, 0);
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(found.c_str()), wxBITMAP_TYPE_ANY) || !image.IsOk())
        return CSize(0, 0);
    return CSize(image.GetWidth(), image.GetHeight());
}

} // namespace

ScnItemInfo::ScnItemInfo(const CString& itemPath) : path(ToInternalSeparators(itemPath))
{
    if (HasExtension(path, ".scn")) {
        // The list is loaded against a scratch layout, so measuring leaves the real one untouched.
        // After a failed load the size stays 0 × 0 and sizeKnown stays false.
        Layout scratch;
        ScnObjList list;
        if (list.LoadScnFile(&scratch, path)) {
            CRect extent;
            list.GetExtent(extent);
            width = extent.Width();
            height = extent.Height();
            sizeKnown = true;
            list.DeleteAll();
        }
        return;
    }

    const CSize size = PictureSize(HasExtension(path, ".anm") ? FirstAnimationFrame(path) : path);
    width = size.cx;
    height = size.cy;

    const CString folder = RemoveTrailingBackslash(GetPathFolder(path));
    parentFolder = RemoveTrailingBackslash(GetPathFolder(folder));
    // For "Scenery/Barns/red barn.png" the parent is "Scenery" and the key "Barns/red barn.png";
    // the extra 1 skips the slash. Without a parent folder the key is the whole path.
    key = path;
    if (!parentFolder.IsEmpty() && key.Left(parentFolder.GetLength() + 1) == parentFolder + "/")
        key = key.Mid(parentFolder.GetLength() + 1);

    sizesFile = folder + "/sizes.txt";
    CString found = FindExistingPath(sizesFile);
    if (found.IsEmpty()) {
        sizesFile = parentFolder + "/sizes.txt";
        found = FindExistingPath(sizesFile);
    }
    if (!found.IsEmpty() && !IsFolder(found))
        sizeLines = ReadTextLines(found.c_str(), true);
}

CSize ScnItemInfo::GetLayoutSize() const
{
    if (sizeKnown)
        return CSize(width, height);
    // The comma belongs to the compared prefix, so folder "Barns" does not match a line for
    // "Barns2".
    const CString fileName = FileNameOf(path) + ",";
    const CString folderName = FileNameOf(RemoveTrailingBackslash(GetPathFolder(path))) + ",";
    CSize result(0, 0);
    // The first matching line of either kind wins, so a folder line placed above a file line hides
    // it.
    for (CString line : sizeLines) {
        line.Trim();
        if (line.IsEmpty() || line.GetAt(0) == '*')
            continue;
        // A file line gives the width in layout units: 200 × 100 pixels with "red barn.png,500"
        // become 500 × 250.
        if (line.Left(fileName.GetLength()).CompareNoCase(fileName) == 0) {
            const double x = StrToDouble(line.Mid(fileName.GetLength()));
            // A picture without width has no proportion to keep.
            if (width > 0)
                result = CSize(RoundHalfAway(x), RoundHalfAway(height * x / width));
            break;
        }
        // A folder line gives a factor per pixel instead: 200 × 100 with "Barns,2.5" also become
        // 500 × 250.
        if (line.Left(folderName.GetLength()).CompareNoCase(folderName) == 0) {
            const double x = StrToDouble(line.Mid(folderName.GetLength()));
            result = CSize(RoundHalfAway(width * x), RoundHalfAway(height * x));
            break;
        }
    }
    // A zero side counts as no answer, whether nothing matched or the matching line gave 0.
    if (result.cx != 0 && result.cy != 0)
        return result;
    const CRect fit = FitRectKeepAspect(CRect(0, 0, width, height), CRect(0, 0, 1000, 1000));
    return CSize(fit.Width(), fit.Height());
}
