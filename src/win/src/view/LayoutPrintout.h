// Printing the whole layout on one page, and its print preview: the
// layout's extent fitted into the page with its aspect kept and centred,
// the background picture under it, the junctions and trains over it.
#pragma once

#include <cstdint>

#include <wx/image.h>
#include <wx/print.h>

#include "Geometry.h"

class Layout;
class wxWindow;

class CLayoutPrintout : public wxPrintout {
public:
    // The layout, its background (or null) and the view's display flags;
    // all must outlive the printout.
    CLayoutPrintout(Layout& layout, const wxImage* background, uint32_t flags);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Prints onto the context within the page rectangle, in device pixels.
    void PrintLayout(wxDC& dc, const CRect& page);

private:
    Layout& m_layout;
    const wxImage* m_background;
    uint32_t m_flags;
};

// The Print commands (with or without the print dialog) and Print Preview
// of a layout view. False when printing failed or was cancelled.
bool PrintLayout(wxWindow* parent, Layout& layout, const wxImage* background, uint32_t flags,
                 bool showDialog);
// Opens the preview frame over the parent; false when the preview cannot be made.
bool PreviewLayoutPrint(wxWindow* parent, Layout& layout, const wxImage* background,
                        uint32_t flags);
