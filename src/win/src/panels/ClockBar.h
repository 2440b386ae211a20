// The Clock pane: the fast clock of the layout being worked on, as an
// analog face with roman numerals and two hands or as a digital read-out
// with or without AM/PM. The application's tick asks it about every 100 ms
// to update; it repaints only when the shown hour or minute changes.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "CString.h"

class Layout;
class RRClock;
class wxDC;
class wxMemoryDC;

// The digital read-out of an hour (0-23) and minute: "%02d:%02d" in 24-hour
// form, else "%d:%02d" with hour 0 shown as 12, and "AM" before noon, "PM"
// after it in suffix (empty in 24-hour form). A negative minute counts as 0.
void FormatClockDigits(int hour, int minute, bool twentyFourHour, CString& text, CString& suffix);
// The numerals' character height for half the white disc's width a.
int ClockNumeralHeight(int a);

// Where the face's parts go in a client area of that size.
struct ClockFaceGeometry {
    explicit ClockFaceGeometry(const wxSize& client);

    wxPoint centre;
    int m = 0;          // the smaller side
    wxRect outer;       // the brown disc
    wxRect white;       // the white disc inside it
    wxRect beige;       // the beige disc in the middle
    int numeralRadius = 0;
    int numeralHeight = 0;
};

class ClockBar : public wxWindow {
public:
    ClockBar(wxWindow* parent, wxWindowID id);
    ~ClockBar() override;

    // Shows the clock (null: none) and repaints; owner, when given, is the
    // layout the clock belongs to, and the clock is dropped once that
    // layout is no longer open.
    void SetLayout(RRClock* clock, const ::Layout* owner = nullptr);
    RRClock* GetClock() const;
    // From the tick: repaints when the shown hour or minute changed.
    void UpdateTime();
    // The next update repaints.
    void ResetCache();
    // The fonts are made again from ClockFontSize; repaints at once.
    void OnClockSettingsChanged();

    // The hour and minute the bar shows now (the computer's time without a
    // clock; 0:00 when the time has no local form).
    void GetShownTime(int& hour, int& minute) const;
    // How often UpdateTime asked for a repaint since the bar was made.
    int GetRepaintRequests() const { return m_repaintRequests; }
    int GetFontHeight(bool big) const;

    // What a paint draws over the whole client area.
    void Draw(wxDC& dc);

private:
    void CreateFonts();
    void MakeSurfaces();
    void DrawFace(wxMemoryDC& dc) const;
    void DrawNumerals(wxDC& dc, const ClockFaceGeometry& g) const;
    void DrawHands(wxDC& dc, const ClockFaceGeometry& g) const;
    void DrawDigital(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRightDown(wxMouseEvent& event);

    int m_lastHour = -1;
    int m_lastMinute = -1;
    RRClock* m_clock = nullptr;
    const ::Layout* m_owner = nullptr;
    wxBitmap m_face;
    wxBitmap m_work;
    std::unique_ptr<wxFont> m_bigFont;
    std::unique_ptr<wxFont> m_smallFont;
    int m_repaintRequests = 0;
};
