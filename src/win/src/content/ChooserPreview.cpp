/*
 * Fills the preview pane of the chooser with a picture of the selected item, or with a hint when
 * there is none to show. ShowItem takes the new item and loads a layout's thumbnail or a scenery
 * picture into m_picture; car types, .scn files and sounds load nothing then and are drawn from
 * the item at paint time. DrawPreview chooses among these, asking GetHintText first. The free
 * functions find, make and cache the thumbnail files, and two replaceable hooks do the actual
 * rendering, so other code can use them without the control.
 */
#include "content/ChooserPreview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include <unistd.h>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/arrstr.h>

#include "foundation/ModelServices.h"
#include "Profile.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "trains/CartypeEx.h"
#include "view/DisplayFlags.h"
#include "view/LayoutImage.h"
#include "view/ViewServices.h"

// Lets wxWidgets create the control from its class name, which relies on the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CChooserPreviewCtrl, wxPanel);

namespace {

// The scenery file's objects, read onto a layout of their own, drawn fitted
// into a white picture of the size.
wxImage DrawScnFileThumbnail(const CString& scnPath, int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxImage();
    // Declared before the objects, so it is destroyed after them; they are loaded against it.
    Layout layout;
    ScnObjList objects;
    if (!objects.LoadScnFile(&layout, ToInternalSeparators(scnPath)))
        return wxImage();
    wxBitmap picture(width, height, 24);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(picture);
        DrawObjListPreview(dc, objects, wxRect(0, 0, width, height), true);
    }
    objects.DeleteAll();
    return picture.ConvertToImage();
}

// Both hooks may be replaced through the setters below, also by an empty one, so they are tested
// before they are called.
LayoutThumbnailMaker g_thumbnailMaker = MakeLayoutThumbnailFromFile;
ScnThumbnailRenderer g_scnRenderer = DrawScnFileThumbnail;

// The rectangle of the size fitted into the frame, centred, aspect kept.
wxRect FitKeepingAspect(const wxSize& size, const wxRect& frame)
{
    if (size.x <= 0 || size.y <= 0 || frame.width <= 0 || frame.height <= 0)
        return wxRect();
    // The smaller ratio makes both sides fit. A 200 x 100 picture in a 100 x 100 frame gets scale
    // 0.5, so it becomes 100 x 50 and sits 25 pixels down. Smaller pictures are enlarged the same
    // way.
    const double scale = std::min(double(frame.width) / size.x, double(frame.height) / size.y);
    // A very thin picture would round to nothing: 1000 x 1 at scale 0.1 has height 0, which is
    // raised to 1.
    const int w = std::max(1, int(size.x * scale));
    const int h = std::max(1, int(size.y * scale));
    return wxRect(frame.x + (frame.width - w) / 2, frame.y + (frame.height - h) / 2, w, h);
}

// Draws the picture fitted into the frame; the picture must be valid, which callers check with
// IsOk. An empty frame draws nothing. With cornerTransparent the colour of the top left pixel
// counts as background, unless the picture has an alpha channel of its own.
void DrawFitted(wxDC& dc, const wxImage& picture, const wxRect& frame, bool cornerTransparent)
{
    const wxRect at = FitKeepingAspect(picture.GetSize(), frame);
    if (at.IsEmpty())
        return;
    wxImage scaled = picture.Scale(at.width, at.height, wxIMAGE_QUALITY_HIGH);
    // The colour is read from the unscaled picture, whose corner pixel has not been blended with
    // its neighbours.
    if (cornerTransparent && !picture.HasAlpha())
        scaled.SetMaskColour(picture.GetRed(0, 0), picture.GetGreen(0, 0), picture.GetBlue(0, 0));
    dc.DrawBitmap(wxBitmap(scaled), at.x, at.y, true);
}

// The text centred in the rectangle, broken between words into lines that
// fit its width: a narrow preview pane must not cut a hint at both ends.
void DrawCentredText(wxDC& dc, const CString& text, const wxRect& rect)
{
    const wxString t = wxString::FromUTF8(text.c_str());
    // Leaves 4 pixels free on either side, and at least 1 pixel of room in a tiny pane.
    const int room = std::max(1, rect.width - 8);
    std::vector<wxString> lines;
    wxString line;
    // The '\0' turns off wxSplit's escape character, so a backslash in the text stays as it is.
    for (const wxString& word : wxSplit(t, ' ', '\0')) {
        const wxString longer = line.empty() ? word : line + " " + word;
        // A single word wider than the room still gets a line of its own, since an empty line is
        // not pushed before it.
        if (!line.empty() && dc.GetTextExtent(longer).x > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.push_back(line);
    const int lineHeight = dc.GetCharHeight();
    // Centres the block of lines: three lines of 16 pixels in a height of 100 start 26 pixels
    // down. A block taller than the rectangle starts above it.
    int y = rect.y + (rect.height - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const wxString& l : lines) {
        dc.DrawText(l, rect.x + (rect.width - dc.GetTextExtent(l).x) / 2, y);
        y += lineHeight;
    }
}

// A loudspeaker, drawn rather than shipped as a picture.
void DrawLoudspeaker(wxDC& dc, const wxRect& box)
{
    dc.SetPen(wxPen(wxColour(64, 64, 64), 2));
    dc.SetBrush(wxBrush(wxColour(96, 96, 96)));
    const int x = box.x, y = box.y, h = box.height;
    // For a box 48 high, the magnet part is 12 wide and spans heights 16 to 32; the cone then
    // flares to the full height at 24.
    const wxPoint cone[] = {{x, y + h / 3}, {x + h / 4, y + h / 3}, {x + h / 2, y}, {x + h / 2, y + h},
                            {x + h / 4, y + 2 * h / 3}, {x, y + 2 * h / 3}};
    dc.DrawPolygon(6, cone);
    // DrawArc fills its sector with the current brush, so the brush is cleared before the sound
    // waves are drawn.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int r = 1; r <= 3; ++r)
        dc.DrawArc(x + h / 2 + r * h / 8, y + h / 2 - r * h / 6, x + h / 2 + r * h / 8, y + h / 2 + r * h / 6,
                   x + h / 2, y + h / 2);
}

} // namespace

// Reads the layout into a temporary Layout and saves its picture as a JPEG, at most about 600
// pixels on the longer side. Files with a size problem, empty ones and those that fail to parse
// give false before anything is written. The result tells whether a file stands at thumbnailPath
// at the end.
bool MakeLayoutThumbnailFromFile(const CString& layoutPath, const CString& thumbnailPath)
{
    if (!ModelFileSizeProblem(layoutPath.c_str()).IsEmpty())
        return false;
    const CString text = ReadTextFile(layoutPath, false, false);
    if (text.IsEmpty())
        return false;
    Layout layout;
    try {
        ReadLayoutText(layout, text, layoutPath);
    } catch (const std::exception&) {
        return false; // a layout that does not read has no picture
    }
    // The fit is of the picture's own size, not of the layout units.
    const CSize full = LayoutImageSize(layout.GetWidth(), layout.GetHeight(), 100);
    const int percent = GetFitZoomPercent(full.cx, full.cy, 600);
    uint32_t flags = kNewViewFlags;
    // Written under a name of its own and then renamed, so that nobody
    // reads a half-written picture.
    CString partial;
    // The process id keeps two running programs from writing the same partial file. It lies in the
    // thumbnail's own folder, so the rename stays within one file system.
    partial.Format("%s.%d.jpg", thumbnailPath.c_str(), static_cast<int>(::getpid()));
    if (!SaveLayoutImage(partial, percent, layout, nullptr, flags, true))
        return false;
    std::error_code ec;
    std::filesystem::rename(partial.c_str(), thumbnailPath.c_str(), ec);
    if (ec)
        std::filesystem::remove(partial.c_str(), ec);
    return IsExistingFile(thumbnailPath);
}

// The zoom percentage that brings the larger side to the size, kept between 2 and 100 so a small
// picture is not enlarged. With size 600, a side of 2400 gives 25, 500 gives 120 and is cut to
// 100, and 100000 rounds to 1 and is raised to 2. Without a positive side it is 100.
int GetFitZoomPercent(int width, int height, int size)
{
    const int larger = std::max(width, height);
    if (larger <= 0)
        return 100;
    const int percent = static_cast<int>(std::lround(size * 100.0 / larger));
    return percent <= 1 ? 2 : std::min(percent, 100);
}

// Where a layout's thumbnail is or should be made; the file need not exist yet. "Yard.kzm" gives
// "Yard_t.jpg" beside it. An existing picture there wins even when the folder cannot be written,
// and the result is empty only when a cache is needed and there is none.
CString LayoutThumbnailPath(const CString& layoutPath)
{
    const CString file = ToInternalSeparators(layoutPath);
    CString beside = file;
    if (StrEndsWith(beside, ".kzm", true))
        beside = beside.Left(beside.GetLength() - 4);
    beside += "_t.jpg";
    if (IsExistingFile(beside))
        return beside;
    const CString folder = RemoveTrailingBackslash(GetPathFolder(file));
    if (IsPathWritable(beside))
        return beside;
    // A folder the user cannot write (a shipped or shared one): the picture
    // goes to the user's own cache, named after the folder so that layouts
    // of the same name elsewhere keep their own.
    const CString cache = GetCacheFolder();
    if (cache.IsEmpty())
        return CString();
    CString name;
    name.Format("%016zx_%s", std::hash<std::string>{}(folder.str()), FileNameOf(beside).c_str());
    return AddTrailingBackslash(cache) + name;
}

// Returns the previous maker, so a caller can put it back afterwards.
LayoutThumbnailMaker SetLayoutThumbnailMaker(LayoutThumbnailMaker maker)
{
    return std::exchange(g_thumbnailMaker, std::move(maker));
}

ScnThumbnailRenderer SetScnThumbnailRenderer(ScnThumbnailRenderer renderer)
{
    return std::exchange(g_scnRenderer, std::move(renderer));
}

// The picture file that stands for the path: the path itself, or for an .anm file the text before
// its first comma, taken relative to the animation's folder. A file holding "a.png,b.png" gives
// "a.png" in that folder; without a comma the whole text is the name.
CString AnimationFirstFrame(const CString& path)
{
    CString file = ToInternalSeparators(path);
    if (!StrEndsWith(file, ".anm", true))
        return file;
    // An animation names its frames; the first one stands for it.
    CString text = ReadTextFile(file, false, false);
    const int comma = text.Find(',');
    if (comma >= 0)
        text = text.Left(comma);
    text.Trim();
    return AddTrailingBackslash(RemoveTrailingBackslash(GetPathFolder(file))) + text;
}

// Returns an invalid image when the file is absent or does not load, so callers must test IsOk.
wxImage LoadContentPicture(const CString& path)
{
    const CString file = AnimationFirstFrame(path);
    if (!IsExistingFile(file))
        return wxImage();
    wxLogNull quiet; // a picture that does not load is shown as none
    wxImage picture;
    if (!picture.LoadFile(wxString::FromUTF8(file.c_str())))
        return wxImage();
    return picture;
}

// With useCache, a stored picture is returned in the size it was saved in, whatever width and
// height ask for, so callers fit it themselves. Without it, the cache is neither read nor written.
wxImage RenderScnThumbnail(const CString& scnPath, int width, int height, bool useCache)
{
    const CString cached = ScnThumbnailPath(scnPath);
    if (useCache && IsExistingFile(cached)) {
        wxImage picture = LoadContentPicture(cached);
        if (picture.IsOk())
            return picture;
    }
    if (!g_scnRenderer)
        return wxImage();
    wxImage picture = g_scnRenderer(scnPath, width, height);
    // A cache file already there is left alone, even when it did not load above and the picture
    // had to be drawn again.
    if (picture.IsOk() && useCache && !IsExistingFile(cached)) {
        // Written under a name of its own and then renamed, so that no
        // chooser reads a half-written picture.
        wxLogNull quiet; // a folder that cannot be written keeps no picture
        CString partial;
        partial.Format("%s.%d.png", cached.c_str(), static_cast<int>(::getpid()));
        std::error_code ec;
        if (picture.SaveFile(wxString::FromUTF8(partial.c_str()), wxBITMAP_TYPE_PNG))
            std::filesystem::rename(partial.c_str(), cached.c_str(), ec);
        // Covers both failures: a rename that reports an error, and a save that fails halfway,
        // which leaves ec clear but may leave the partial file.
        if (ec || IsExistingFile(partial))
            std::filesystem::remove(partial.c_str(), ec);
    }
    return picture;
}

// --- the control

CChooserPreviewCtrl::CChooserPreviewCtrl()
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the background from
    // being erased separately, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CChooserPreviewCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CChooserPreviewCtrl::OnLeftDown, this);
}

void CChooserPreviewCtrl::SetNoPreviewText(const CString& text)
{
    m_noPreviewText = text;
    Refresh();
}

// Loads only when the pointer differs from the item shown; the same item is just repainted. The
// pointer is kept and read again at each paint and click, so another item or null must be shown
// before the item is deleted.
void CChooserPreviewCtrl::ShowItem(FavItem* item)
{
    if (item != m_shownItem) {
        m_shownItem = item;
        m_picture = wxImage();
        m_noPicture = false;
        // Layouts are tested first, whatever the chooser. In a scenery or decal chooser other
        // kinds pass an empty path, which leaves the picture empty.
        if (item && item->kind == FAV_LAYOUT && !item->path.IsEmpty())
            SetLayoutPreview(item->path, false);
        else if (m_page && m_page->IsSceneryChooser(true))
            LoadImageFile(item && (item->kind == FAV_SCENERY || item->kind == FAV_DECAL) ? item->path : CString());
    }
    Refresh();
}

void CChooserPreviewCtrl::LoadImageFile(const CString& path)
{
    m_picture = wxImage();
    // DrawPreview renders these when painting, because only then is the size of the pane known.
    if (StrEndsWith(path, ".scn", true))
        return; // drawn from its objects
    if (!path.IsEmpty())
        m_picture = LoadContentPicture(path);
}

void CChooserPreviewCtrl::SetLayoutPreview(const CString& layoutPath, bool refresh)
{
    // Assumes failure, so the early returns below leave the hint showing; only a picture that
    // loads clears the flag. Nothing here repaints, which is left to the caller.
    m_noPicture = true;
    m_picture = wxImage();
    if (layoutPath.IsEmpty())
        return;
    if (m_page && m_page->IsWebPage()) {
        // The web thumbnail comes as a file of its own, gone once read.
        const CString fetched = m_page->GetPreviewFile(layoutPath);
        if (fetched.IsEmpty())
            return;
        m_picture = LoadContentPicture(fetched);
        std::error_code ec;
        std::filesystem::remove(fetched.c_str(), ec);
        m_noPicture = !m_picture.IsOk();
        return;
    }
    const CString thumbnail = LayoutThumbnailPath(layoutPath);
    if (thumbnail.IsEmpty())
        return;
    // Removing the old file first is what makes the maker run again below; without refresh an
    // existing thumbnail is reused.
    if (refresh && IsExistingFile(thumbnail)) {
        std::error_code ec;
        std::filesystem::remove(thumbnail.c_str(), ec);
    }
    if (!IsExistingFile(thumbnail) && g_thumbnailMaker)
        g_thumbnailMaker(layoutPath, thumbnail);
    if (!IsExistingFile(thumbnail))
        return;
    m_picture = LoadContentPicture(thumbnail);
    m_noPicture = !m_picture.IsOk();
}

// An empty result means there is something to draw instead of a hint. A .scn item gives none even
// though m_picture is empty, since its picture is made during painting.
CString CChooserPreviewCtrl::GetHintText() const
{
    if (!m_page)
        return m_noPreviewText;
    if (m_page->IsCarChooser())
        return m_shownItem && m_shownItem->GetCartype() ? CString() : m_noPreviewText;
    if (m_page->IsSceneryChooser(true)) {
        if (m_picture.IsOk() || (m_shownItem && StrEndsWith(m_shownItem->path, ".scn", true)))
            return CString();
        CString text = m_page->IsWebPage() ? "Click Install to add this collection to your set"
                                           : "Drag an image onto the layout";
        const CChooserSheet* sheet = m_page->GetChooserSheet();
        if (m_page->IsDecalChooser() && !m_page->IsWebPage())
            text = sheet && sheet->IsModal() ? "Select a decal and click OK" : "Drag a decal onto Paint Shop window";
        // Comes last so that it overrides the instructions chosen above, which make sense only
        // with an item selected.
        if (!m_shownItem)
            text = "No selection";
        return text;
    }
    if (!m_shownItem || (m_shownItem->kind == FAV_LAYOUT && (m_noPicture || !m_picture.IsOk())))
        return m_noPreviewText;
    return CString();
}

// Top view in the upper half, side view in the lower. The top view appears only beside an existing
// side picture or when it comes from a "generic" folder. In a 300 x 200 area the top view's frame
// is 212 x 92 at (44, 8) and the side view's is 260 x 99 at (20, 100).
void DrawCartypePictures(wxDC& dc, const CartypeEx& type, const wxRect& r)
{
    const CString sideFile = type.GetSideImageFile();
    const bool side = IsExistingFile(sideFile);
    const CString topFile = type.GetTopImage().path;
    if (side || StrContains(ToInternalSeparators(topFile), "/generic/", true)) {
        wxImage top = LoadContentPicture(topFile);
        // The top picture is turned a quarter clockwise before it is fitted, so its height becomes
        // the width on screen.
        if (top.IsOk())
            DrawFitted(dc, top.Rotate90(true), wxRect(r.x + 44, r.y + 8, r.width - 88, r.height / 2 - 8), true);
    }
    if (side) {
        const wxImage picture = LoadContentPicture(sideFile);
        if (picture.IsOk()) {
            const int mid = r.y + r.height / 2;
            DrawFitted(dc, picture, wxRect(r.x + 20, mid, r.width - 40, r.GetBottom() - mid), true);
        }
    }
}

// False when the item has no car type, upon which DrawPreview shows the hint; true even if no
// picture file could be loaded.
bool CChooserPreviewCtrl::DrawCartype(wxDC& dc, const wxRect& r)
{
    const CartypeEx* type = m_shownItem ? m_shownItem->GetCartype() : nullptr;
    if (!type)
        return false;
    DrawCartypePictures(dc, *type, r);
    return true;
}

void CChooserPreviewCtrl::DrawPreview(wxDC& dc)
{
    const wxRect r(GetClientSize());
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxColour(128, 128, 128));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Car choosers are finished here: their pictures are read from the car type's files at each
    // paint and m_picture is not used.
    if (m_page && m_page->IsCarChooser()) {
        if (!DrawCartype(dc, r))
            DrawCentredText(dc, m_noPreviewText, r);
        return;
    }
    const CString hint = GetHintText();
    if (!hint.IsEmpty()) {
        DrawCentredText(dc, hint, r);
        return;
    }
    if (m_picture.IsOk()) {
        const bool scenery = m_page && m_page->IsSceneryChooser(true);
        wxRect frame = r;
        // Leaves a 40 pixel margin, so a 300 x 200 pane gives a 220 x 120 frame. In a pane of 80
        // pixels or less either way the frame is empty and DrawFitted draws nothing.
        if (scenery)
            frame.Deflate(40);
        DrawFitted(dc, m_picture, frame, scenery);
        return;
    }
    if (m_shownItem && StrEndsWith(m_shownItem->path, ".scn", true)) {
        // Only the first paint should need to render the objects; once the picture is cached,
        // later paints load the file.
        const wxImage picture = RenderScnThumbnail(m_shownItem->path, r.width, r.height, true);
        if (picture.IsOk())
            DrawFitted(dc, picture, r, false);
        return;
    }
    if (m_shownItem && m_shownItem->kind == FAV_SOUND) {
        const int size = 48;
        // In a 200 x 200 pane the symbol lies at (76, 76) and the text line below it starts at
        // 131.
        const wxRect box(r.x + (r.width - size) / 2, r.y + (r.height - size) / 2, size, size);
        DrawLoudspeaker(dc, box);
        DrawCentredText(dc, "Click to play sound", wxRect(r.x, box.GetBottom() + 8, r.width, 20));
    }
}

void CChooserPreviewCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawPreview(dc);
}

void CChooserPreviewCtrl::OnLeftDown(wxMouseEvent& event)
{
    // Only sound files present on disk are played; a web address is ruled out before the file
    // test.
    if (m_shownItem && m_shownItem->kind == FAV_SOUND && !StrStartsWith(m_shownItem->path, "http", true) &&
        IsExistingFile(m_shownItem->path)) {
        // Stopped first, so that repeated clicks restart the sound rather than overlap it.
        GetViewServices().StopAllSounds();
        GetModelServices().PlaySoundFile(m_shownItem->path);
    }
    // Lets wxWidgets go on with its own handling of the click, such as setting the focus.
    event.Skip();
}
