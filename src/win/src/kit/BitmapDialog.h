// A dialog painted with a picture: static labels show the picture behind
// them, the window can take the picture's shape (pixels of one colour are
// cut out of it), and a click anywhere in the client area can drag it.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/region.h>

#include "CString.h"
#include "Geometry.h"
#include "kit/Dialog.h"

// Where the background comes from, in this order: a named picture
// resource, a numbered one, or a picture the caller keeps.
struct BitmapSource {
    CString name;
    int id = 0;
    const wxBitmap* bitmap = nullptr;
};

// The window's shape in window coordinates: what lies outside the client
// area, and every run of picture pixels (over the part of the client area
// the picture covers) that are not the transparent colour.
wxRegion BitmapShapeRegion(const wxImage& picture, COLORREF transparent, const wxRect& window,
                           const wxRect& client);

class CBitmapDialog : public CDialog {
public:
    CBitmapDialog(int templateId, wxWindow* parent, const BitmapSource& source = BitmapSource());
    // Without a template: CreateWithoutTemplate makes the window.
    explicit CBitmapDialog(wxWindow* parent, const BitmapSource& source = BitmapSource());
    ~CBitmapDialog() override;

    bool CreateWithoutTemplate(wxWindow* parent, const wxSize& clientSize);

    // A numbered picture resource becomes the dialog's own background;
    // false when there is none.
    bool LoadBackground(int id);
    // By resource name, or without one from the picture file; false when
    // neither loads.
    bool LoadBackgroundNamed(const CString& name, const CString& path);
    // The caller's picture, which it keeps and must outlive its use here.
    void UseBitmap(const wxBitmap* bitmap);
    void ReleaseBackground();
    bool HasBackground() const { return m_bitmap != nullptr; }
    const wxBitmap* GetBackground() const { return m_bitmap; }

    void SetTransparentColor(COLORREF color);
    void SetShapeFromBitmap(bool on);
    void SetTransparentControls(bool on);
    void SetDragByClientArea(bool on) { m_dragByClient = on; }
    // The region last given to the window.
    const wxRegion& GetShapeRegion() const { return m_region; }

    bool OnInitDialog() override;

private:
    void TakeSource(const BitmapSource& source);
    bool TakeOwned(const wxBitmap& bitmap);
    void RebuildRegion();
    void ApplyControlColors();
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    bool m_shapeFromBitmap = false;
    bool m_transparentControls = true;
    COLORREF m_transparentColor = 0;
    bool m_dragByClient = false;
    bool m_ownsBitmap = false;
    wxBitmap m_owned;
    const wxBitmap* m_bitmap = nullptr;
    wxRegion m_region;
    bool m_shaped = false; // the window was given a shape
    wxPoint m_dragOffset; // the pointer's screen place less the window's
};
