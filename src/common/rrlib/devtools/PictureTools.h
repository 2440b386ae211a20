// Picture and web-page helpers of the developer's maintenance actions:
// HTML picture tables with thumbnails, the picture-pair template, tool-bar
// SVG assembly, car image clean-up, whitening and bitmap-to-PNG copies.
//
// Nothing here shows anything: each action gives back what it composed and
// what went wrong, and the dialog's side decides what the user sees.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

namespace devimg {

// Width of the thumbnails made for picture tables.
constexpr int kThumbnailWidth = 200;
// Width of each picture in the two-picture template.
constexpr int kTemplatePictureWidth = 280;

// --- names

// The file name without folder and without its last extension
// ("a/page.v2.htm" gives "page.v2").
CString BaseNameOfPath(const CString& path);
// The base name ends in "_t" (ignoring case): the picture is a thumbnail.
bool IsThumbnailName(const CString& path);
// The thumbnail's path: "_t" before the extension, in the same folder.
CString ThumbnailPathOf(const CString& picture);

// --- pictures

// Red, green and blue each at least 239.
bool IsNearWhite(COLORREF colour);
// The ".png" file exists and so do its "_f.png" and "_t.png" companions.
bool HasFrontAndTopImages(const CString& path);
// The source stretched to the width, its height in proportion (halves away
// from zero), saved in the format of the destination's extension. False
// (nothing written) when the source does not load, has no width or the
// destination cannot be written.
bool MakeThumbnail(const CString& source, const CString& destination, int width);
// ThumbnailPathOf the picture, made first when it is not there yet; empty
// for an empty path.
CString GetPictureThumbnail(const CString& path, int width);
// The picture's height at the given width (halves away from zero); 0 when
// it cannot be read.
int GetScaledImageHeight(const CString& path, int width);

// --- HTML picture tables

CString PictureTableStart();
CString PictureTableEnd();
// A cell linking the picture to its thumbnail; the thumbnail is made when
// missing unless makeThumbnail is off. A picture whose thumbnail could not
// be made is added to `failed` when given.
CString PictureTableCell(const CString& path, bool makeThumbnail = true,
                         std::vector<CString>* failed = nullptr);
CString PictureTableRow(const CString& a, const CString& b, const CString& c);

// Fills a copy of the template for every pair of pictures handed to it.
class TwoPictureTemplate {
public:
    // False, and nothing kept, for a thumbnail. After every second picture
    // `filled` receives the filled copy of the template.
    bool Add(const CString& picture, const CString& templ, const CString& prefix, CString* filled);
    int PairCount() const { return m_count; }

private:
    int m_count = 0;
    CString m_name[2];
    CString m_folder[2];
    int m_height[2] = {0, 0};
};

// --- SVG tool bars

// Every `svg x="0"` becomes `svg x="<x>"`; other texts are left alone.
void ShiftSvgX(CString& text, int x);
// The icons side by side, 32 apart, in "<folder><name>.svg". Nothing is
// written for an empty list; false when the file could not be written.
bool AssembleToolbarSvg(const CString& name, const std::vector<CString>& icons,
                        const CString& folder);

// --- actions

// Plain ".png" car images whose front and top images exist, deleted below
// the folder.
struct SmallImageDeletion {
    bool folderRead = false;
    std::vector<CString> deleted;
    std::vector<CString> failed;
};
SmallImageDeletion DeleteSmallCarImages(const CString& folder);

enum class ImageFileResult { Done, ReadFailed, WriteFailed };
// Near-white pixels made pure white, the file overwritten in its own format.
ImageFileResult WhitenNearWhitePixels(const CString& path);

// The ".bmp" as a 32-bit PNG beside it, the top-left colour see-through.
enum class PngCopyResult { NotBitmapName, ReadFailed, WriteFailed, Created };
PngCopyResult BitmapToPng32(const CString& path, CString* pngPath);

// Tab-separated lines as the rows of an HTML table of `countText` columns;
// empty when the count is not a positive number.
CString TabTextToHtmlTable(const CString& text, const CString& countText);

// The pictures below the folder (names starting with "_" left out) handed
// to the template in pairs (mode 2); the filled copies, one after another.
// False when the template cannot be read.
bool ImageFolderTemplatePass(const CString& folder, const CString& templatePath,
                             const CString& prefix, int mode, CString& filled);
// The web folder prefix of the two-column tables.
inline const char* const kTwoColumnWebPrefix = "photos/nov18/";

// A table of three linked thumbnails a row over the pictures below the
// folder, thumbnails made where missing; thumbnails are never listed.
// Pictures that got no thumbnail go to `failed` when given.
CString ImageFolderToThumbnailTable(const CString& folder, std::vector<CString>* failed = nullptr);

struct ToolbarSvgReport {
    bool definitionsRead = false;
    std::vector<CString> written;
    std::vector<CString> failed;  // files that could not be written
    std::vector<CString> refused; // tool-bar names that are no plain file name
};
// One SVG per tool bar of the definition CSV, beside the CSV.
ToolbarSvgReport BuildToolbarSvgsFromCsv(const CString& csvPath, const CString& iconFolder);

} // namespace devimg
