// The chooser's preview pane: a car type in top and side view, a scenery or
// decal picture, a scenery file drawn from its objects, a layout thumbnail
// (made once and kept beside the layout, or in the cache folder when the
// layout's folder cannot be written), or a loudspeaker that plays the sound
// when clicked; otherwise a grey hint text.
#pragma once

#include <functional>

#include <wx/image.h>
#include <wx/panel.h>

#include "CString.h"

class CChooserPage;
class CartypeEx;
class FavItem;

class CChooserPreviewCtrl : public wxPanel {
public:
    CChooserPreviewCtrl();

    void SetPage(CChooserPage* page) { m_page = page; }
    // A new item is loaded and drawn; the same item again only redraws.
    void ShowItem(FavItem* item);
    const FavItem* GetShownItem() const { return m_shownItem; }
    void LoadImageFile(const CString& path);
    // The layout's thumbnail, made when missing (or again with refresh).
    void SetLayoutPreview(const CString& layoutPath, bool refresh);
    void SetNoPreviewText(const CString& text);
    const CString& GetNoPreviewText() const { return m_noPreviewText; }
    // What the pane draws as text now (empty when it draws a picture).
    CString GetHintText() const;
    bool HasPicture() const { return m_picture.IsOk(); }

    // Draws the pane into the context (the paint handler's work).
    void DrawPreview(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    bool DrawCartype(wxDC& dc, const wxRect& rect);

    CChooserPage* m_page = nullptr;
    wxImage m_picture;
    FavItem* m_shownItem = nullptr;
    bool m_noPicture = false;
    CString m_noPreviewText = "No preview available";

    wxDECLARE_DYNAMIC_CLASS(CChooserPreviewCtrl);
};

// The type's top view over its side view (the front view where there is
// one), each fitted into its half of the rectangle.
void DrawCartypePictures(wxDC& dc, const CartypeEx& type, const wxRect& rect);
// Where a layout's thumbnail lives: "<title>_t.jpg" beside the layout, or
// in the program's cache folder when the layout's folder cannot be written.
CString LayoutThumbnailPath(const CString& layoutPath);
// The zoom percent at which the larger side fits the size: rounded, 2 to 100.
int GetFitZoomPercent(int width, int height, int size);
// The layout read from its file alone (no document: its scripts never
// run) and drawn whole at the zoom at which its larger side fits 600
// pixels; the picture replaces the thumbnail file only once written.
bool MakeLayoutThumbnailFromFile(const CString& layoutPath, const CString& thumbnailPath);
// Makes the thumbnail picture of a layout at the path (by default the
// layout is read and drawn whole; tests may stand in). False when none
// was made.
using LayoutThumbnailMaker = std::function<bool(const CString& layoutPath, const CString& thumbnailPath)>;
LayoutThumbnailMaker SetLayoutThumbnailMaker(LayoutThumbnailMaker maker);
// The scenery file's picture, drawn from its objects at the size; kept as
// "_<title>_tn.png" beside it and taken from there next time. By default
// the file is read and its objects drawn (tests may stand in); an invalid
// image when it does not read.
using ScnThumbnailRenderer = std::function<wxImage(const CString& scnPath, int width, int height)>;
ScnThumbnailRenderer SetScnThumbnailRenderer(ScnThumbnailRenderer renderer);
wxImage RenderScnThumbnail(const CString& scnPath, int width, int height, bool useCache);
// The picture of a file for a list icon or the preview (an animation's
// first frame); invalid when it does not load.
wxImage LoadContentPicture(const CString& path);
// The file itself, or for an ".anm" animation the file of its first frame.
CString AnimationFirstFrame(const CString& path);
