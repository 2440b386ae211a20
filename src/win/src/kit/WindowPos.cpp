#include "kit/WindowPos.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "Profile.h"

CString FormatWindowPos(const CRect& r, const CString& extra)
{
    CString text;
    text.Format("%d,%d,%d,%d", r.top, r.left, r.bottom, r.right);
    if (!extra.IsEmpty())
        text += "," + extra;
    return text;
}

CRect ParseWindowPos(const CString& text, CString* extra)
{
    int v[4] = {0, 0, 0, 0};
    const char* s = text.c_str();
    for (int i = 0; i < 4; ++i) {
        while (*s == ' ' || *s == '\t')
            ++s;
        char* end = nullptr;
        const long n = std::strtol(s, &end, 10);
        if (end == s)
            break; // the rest stays 0
        v[i] = static_cast<int>(n);
        s = end;
        while (*s == ' ' || *s == '\t')
            ++s;
        if (i < 3) {
            if (*s != ',')
                break;
            ++s;
        }
    }
    if (extra)
        *extra = *s == ',' ? CString(s + 1) : CString();
    return CRect(v[1], v[0], v[3], v[2]);
}

CRect KeepOnScreen(const CRect& rect, const CSize& screen)
{
    CRect r = rect;
    const bool inside = r.left >= 0 && r.top >= 0 && r.right <= screen.cx && r.bottom <= screen.cy;
    if (!inside)
        r.OffsetRect(screen.cx / 2 - (r.left + r.right) / 2, screen.cy / 2 - (r.top + r.bottom) / 2);
    return r;
}

CRect FitRectInArea(const CRect& rect, const CRect& area)
{
    const int width = std::min(rect.Width(), area.Width());
    const int height = std::min(rect.Height(), area.Height());
    const int left = std::clamp(rect.left, area.left, area.right - width);
    const int top = std::clamp(rect.top, area.top, area.bottom - height);
    return CRect(left, top, left + width, top + height);
}

namespace {

CSize PrimaryScreenSize()
{
    const wxRect g = wxDisplay(0u).GetGeometry();
    return CSize(g.GetWidth(), g.GetHeight());
}

// Where the entry puts the window on the primary screen. A window without
// a sizing border keeps its own size, which may have grown since the entry
// was written, and one with a border is no smaller than its least size:
// the whole of it must lie on the screen.
CRect StoredPlace(wxTopLevelWindow* window, const CString& text, CString* extra)
{
    CRect r = ParseWindowPos(text, extra);
    if (!window->HasFlag(wxRESIZE_BORDER)) {
        const wxSize size = window->GetSize();
        r.right = r.left + size.x;
        r.bottom = r.top + size.y;
    } else {
        // Nor does a window grow smaller than it may be.
        const wxSize least = window->GetMinSize();
        r.right = r.left + std::max(r.Width(), least.x);
        r.bottom = r.top + std::max(r.Height(), least.y);
    }
    const CSize screen = PrimaryScreenSize();
    return FitRectInArea(KeepOnScreen(r, screen), CRect(0, 0, screen.cx, screen.cy));
}

// The desktop's frame round the windows of each key, as last seen while one
// was shown. A window hidden and shown again has lost its own measure of the
// frame, and would take a stored outer size as its inner size.
std::map<std::string, wxSize>& FrameSizes()
{
    static std::map<std::string, wxSize> sizes;
    return sizes;
}

} // namespace

void KeepWholeOnDisplay(wxTopLevelWindow& window)
{
    const int index = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
    const wxRect at = window.GetScreenRect();
    const CRect fitted = FitRectInArea(CRect(at.x, at.y, at.GetRight() + 1, at.GetBottom() + 1),
                                       CRect(area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1));
    if (fitted.Width() != at.width || fitted.Height() != at.height || fitted.left != at.x || fitted.top != at.y)
        window.SetSize(fitted.left, fitted.top, fitted.Width(), fitted.Height());
}

void KeepWholeOnDisplayWhenShown(wxTopLevelWindow& window)
{
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            window.CallAfter([&window] { KeepWholeOnDisplay(window); });
    });
}

void SaveWindowPos(wxTopLevelWindow* window, const char* key, const CString& extra)
{
    if (!window || !window->GetHandle() || !key || !*key)
        return;
    if (window->IsIconized() || window->IsMaximized())
        return;
    const wxRect r = window->GetScreenRect();
    if (window->IsShown()) {
        const wxSize frame = window->GetSize() - window->GetClientSize();
        if (frame.x > 0 || frame.y > 0)
            FrameSizes()[key] = frame;
    }
    WriteProfileString(kWindowPosSection, key,
                       FormatWindowPos(CRect(r.x, r.y, r.x + r.width, r.y + r.height), extra));
}

void RestoreWindowPos(wxTopLevelWindow* window, const char* key, CString* extra)
{
    if (!window || !window->GetHandle() || !key || !*key)
        return;
    const CString text = GetProfileString(kWindowPosSection, key, "");
    if (text.IsEmpty())
        return;
    const CRect r = StoredPlace(window, text, extra);
    if (window->HasFlag(wxRESIZE_BORDER)) {
        const auto known = FrameSizes().find(key);
        if (!window->IsShown() && window->GetSize() == window->GetClientSize() && known != FrameSizes().end()) {
            window->Move(r.left, r.top);
            window->SetClientSize(r.Width() - known->second.x, r.Height() - known->second.y);
        } else {
            window->SetSize(r.left, r.top, r.Width(), r.Height());
        }
    } else {
        window->Move(r.left, r.top);
    }
    window->Refresh();
}

void MoveToStoredPlaceAgain(wxTopLevelWindow* window, const char* key)
{
    if (!window || !window->GetHandle() || !key || !*key)
        return;
    const CString text = GetProfileString(kWindowPosSection, key, "");
    if (text.IsEmpty())
        return;
    const CRect r = StoredPlace(window, text, nullptr);
    // The toolkit leaves out a move to where it thinks the window is.
    if (window->GetPosition() == wxPoint(r.left, r.top))
        window->Move(r.left + 1, r.top);
    window->Move(r.left, r.top);
}

bool MoveBackToStoredPlace(wxTopLevelWindow* window, const char* key)
{
    if (!window || !window->GetHandle() || !key || !*key)
        return false;
    const CString text = GetProfileString(kWindowPosSection, key, "");
    if (text.IsEmpty())
        return false;
    const CRect r = StoredPlace(window, text, nullptr);
    if (window->GetPosition() == wxPoint(r.left, r.top))
        return false;
    window->Move(r.left, r.top);
    return true;
}
