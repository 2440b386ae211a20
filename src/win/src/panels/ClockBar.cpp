/*
 * Draws a clock pane and keeps it in step with a layout's clock. UpdateTime compares the shown
 * hour and minute with the last pair it saw and asks for a repaint on a difference; OnPaint then
 * goes through Draw, which takes the digital or the analog way by a setting. The analog way keeps
 * two bitmaps of the client's size: one holds the finished face, the other gets a copy of it plus
 * the hands, so a new minute redraws no numerals. The clock is fetched through GetClock at each
 * use, since its layout may have closed in the meantime.
 */
#include "panels/ClockBar.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "doc/KZMDocManager.h"
#include "foundation/CTime.h"
#include "foundation/FontText.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/StyledText.h"
#include "track/RRClock.h"

namespace {

const wxColour kClockDigitColour(128, 255, 128);
const wxColour kClockBrown(192, 110, 0);
const wxColour kClockBeige(241, 216, 188);

// The commands of the clock's context menu; the document answers them.
enum : int {
    kClockStartCmd = 32869,
    kClockStopCmd = 32870,
    kClockResetCmd = 32871,
    kClockSettingsCmd = 32872,
    kClockDigitalCmd = 33747,
    kClock24HourCmd = 33748,
};

wxRect ClockSquareAround(const wxPoint& centre, int half)
{
    return wxRect(centre.x - half, centre.y - half, 2 * half, 2 * half);
}

// The size stops at 0, so a tiny pane gives an empty disc, not a negative one: 4 wide and inset by
// 3 would be -2.
wxRect ClockInset(const wxRect& r, int by)
{
    return wxRect(r.x + by, r.y + by, std::max(0, r.width - 2 * by), std::max(0, r.height - 2 * by));
}

// Rounds to the nearest pixel; a plain cast would cut towards zero and pull offsets in towards the
// centre.
int ClockRound(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

void FormatClockDigits(int hour, int minute, bool twentyFourHour, CString& text, CString& suffix)
{
    if (minute < 0)
        minute = 0;
    suffix.Empty();
    if (twentyFourHour) {
        text.Format("%02d:%02d", hour, minute);
        return;
    }
    // AM or PM is settled on the 24-hour value, before the hour is folded to 1-12: 13 and 5 give
    // "1:05" with PM, 0 and 5 give "12:05" with AM, and 12 stays 12 with PM.
    suffix = hour < 12 ? "AM" : "PM";
    if (hour == 0)
        hour = 12;
    else if (hour > 12)
        hour -= 12;
    text.Format("%d:%02d", hour, minute);
}

// Each limit belongs to the smaller size: 90 gives 8 and 91 gives 12, 200 still gives 12 and 201
// gives 16.
int ClockNumeralHeight(int a)
{
    if (a <= 90)
        return 8;
    return a <= 200 ? 12 : 16;
}

// The numerals sit midway in the white ring. A 200 by 200 client gives a white disc 194 wide and a
// beige one 124 wide, so a is 97, i is 62, the numeral radius 97 - 17 = 80 and the numeral height
// 12.
ClockFaceGeometry::ClockFaceGeometry(const wxSize& client)
{
    m = std::min(client.x, client.y);
    centre = wxPoint(client.x / 2, client.y / 2);
    outer = ClockSquareAround(centre, m / 2);
    white = ClockInset(outer, 3);
    beige = ClockInset(white, m * 35 / 200);
    const int a = white.width / 2;
    const int i = beige.width / 2;
    numeralRadius = a - (a - i) / 2;
    numeralHeight = ClockNumeralHeight(a);
}

ClockBar::ClockBar(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(100, 100), wxFULL_REPAINT_ON_RESIZE)
{
    SetName("Clock");
    // Painting covers every pixel; nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateFonts();
    Bind(wxEVT_PAINT, &ClockBar::OnPaint, this);
    Bind(wxEVT_SIZE, &ClockBar::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &ClockBar::OnRightDown, this);
}

ClockBar::~ClockBar() = default;

void ClockBar::SetLayout(RRClock* clock, const ::Layout* owner)
{
    m_clock = clock;
    // An owner without a clock is not kept. A clock given without an owner is not checked by
    // GetClock, so the caller must take it away before it is destroyed.
    m_owner = clock ? owner : nullptr;
    Refresh(false);
}

RRClock* ClockBar::GetClock() const
{
    // A clock whose layout has closed is gone with it.
    if (m_owner && !FindDocOfLayout(m_owner))
        return nullptr;
    return m_clock;
}

void ClockBar::GetShownTime(int& hour, int& minute) const
{
    RRClock* clock = GetClock();
    const CTime time = clock ? clock->GetTime() : CTime::GetCurrentTime();
    std::tm tm{};
    if (!time.GetLocalTm(tm)) {
        hour = minute = 0;
        return;
    }
    hour = tm.tm_hour;
    minute = tm.tm_min;
}

// The pair is remembered here and not when painting, so a repaint from another cause leaves it
// alone. Without a clock the tick causes no repaint.
void ClockBar::UpdateTime()
{
    if (!GetClock())
        return;
    int hour = 0;
    int minute = 0;
    GetShownTime(hour, minute);
    if (hour == m_lastHour && minute == m_lastMinute)
        return;
    m_lastHour = hour;
    m_lastMinute = minute;
    ++m_repaintRequests;
    Refresh(false);
}

void ClockBar::ResetCache()
{
    // -1 equals no hour or minute of a day, so the next comparison finds a difference even if the
    // clock stands still.
    m_lastHour = -1;
    m_lastMinute = -1;
}

void ClockBar::OnClockSettingsChanged()
{
    // The old fonts must go first, because CreateFonts fills only empty pointers and would keep
    // the old size.
    m_bigFont.reset();
    m_smallFont.reset();
    CreateFonts();
    ResetCache();
    Refresh(false);
    Update();
}

// A setting without a leading number counts as 0. The size goes to ParseFontSpec as text, 24 as
// "24,", and the same font description then serves for the AM/PM font with its height halved, here
// to 12.
void ClockBar::CreateFonts()
{
    int n = 0;
    if (std::sscanf(GetSettings()[SettingNo::ClockFontSize].value.c_str(), "%d", &n) != 1)
        n = 0;
    CString spec;
    spec.Format("%d,", n);
    LOGFONT font;
    COLORREF colour = 0;
    ParseFontSpec(spec, font, colour);
    if (!m_bigFont)
        m_bigFont = std::make_unique<wxFont>(MakePixelFont(font));
    font.lfHeight = n / 2;
    if (!m_smallFont)
        m_smallFont = std::make_unique<wxFont>(MakePixelFont(font));
}

int ClockBar::GetFontHeight(bool big) const
{
    const wxFont* font = big ? m_bigFont.get() : m_smallFont.get();
    return font && font->IsOk() ? font->GetPixelSize().y : 0;
}

void ClockBar::MakeSurfaces()
{
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    m_face.Create(client, 24);
    m_work.Create(client, 24);
    wxMemoryDC dc(m_face);
    DrawFace(dc);
}

void ClockBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    MakeSurfaces();
    ResetCache();
    Refresh(false);
}

// Paints from back to front: each disc covers the middle of the one before, which leaves rings,
// and the hub comes after the numerals. The hands are left out because this picture is kept
// between paints.
void ClockBar::DrawFace(wxMemoryDC& target) const
{
    const wxSize client = m_face.IsOk() ? m_face.GetSize() : GetClientSize();
    wxGCDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const ClockFaceGeometry g(client);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(kClockBrown));
    dc.DrawEllipse(g.outer);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawEllipse(g.white);
    dc.SetBrush(wxBrush(kClockBeige));
    dc.DrawEllipse(g.beige);
    DrawNumerals(dc, g);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kClockBrown));
    dc.DrawRectangle(ClockSquareAround(g.centre, 4));
}

void ClockBar::DrawNumerals(wxDC& dc, const ClockFaceGeometry& g) const
{
    // The face's old serif stands for the desktop's serif family.
    const wxFont numerals(wxFontInfo(wxSize(0, g.numeralHeight)).Family(wxFONTFAMILY_ROMAN).Bold());
    dc.SetFont(numerals);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Angles start at three o'clock and, as y grows downwards, run clockwise. The eight hours
    // without a numeral get a small square.
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double rad = degrees * M_PI / 180.0;
        const wxPoint p(g.centre.x + ClockRound(g.numeralRadius * std::cos(rad)),
                        g.centre.y + ClockRound(g.numeralRadius * std::sin(rad)));
        const char* text = nullptr;
        switch (degrees) {
        case 0: text = "III"; break;
        case 90: text = "VI"; break;
        case 180: text = "IX"; break;
        case 270: text = "XII"; break;
        default: break;
        }
        if (text) {
            dc.DrawLabel(text, wxRect(p.x - 40, p.y - 40, 80, 80), wxALIGN_CENTER);
        } else {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(wxBrush(kClockBeige));
            dc.DrawRectangle(p.x - 2, p.y - 2, 4, 4);
        }
    }
}

void ClockBar::DrawHands(wxDC& dc, const ClockFaceGeometry& g) const
{
    // Without a clock both values stay 0 and both hands point to twelve.
    int minute = 0;
    double hours = 0;
    if (RRClock* clock = GetClock())
        clock->GetHandPositions(minute, hours);
    const int b = g.m / 2;
    struct Hand {
        double degrees;
        int length;
    };
    // Degrees count clockwise from twelve, hence sine for x and minus cosine for y below. Hours
    // may carry a fraction: 3.5 gives 105 degrees, halfway between III and IIII, while minute 15
    // gives 90. With b at 100 the hands are 50 and 70 long.
    const Hand hands[] = {{30.0 * hours, b * 50 / 100}, {6.0 * minute, b * 70 / 100}};
    const int half = b * 5 / 100;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(kClockBrown));
    for (const Hand& h : hands) {
        const double rad = h.degrees * M_PI / 180.0;
        const double sx = std::sin(rad);
        const double cy = -std::cos(rad);
        const wxPoint tip(g.centre.x + ClockRound(h.length * sx), g.centre.y + ClockRound(h.length * cy));
        const double mx = g.centre.x + h.length * sx / 2;
        const double my = g.centre.y + h.length * cy / 2;
        // Perpendicular to the hand: (-cy, sx).
        const wxPoint side1(ClockRound(mx - half * cy), ClockRound(my + half * sx));
        const wxPoint side2(ClockRound(mx + half * cy), ClockRound(my - half * sx));
        // A slim diamond, widest halfway along. At 90 degrees the side points lie straight below
        // and above the middle of the hand, each half away from it.
        const wxPoint quad[] = {g.centre, side1, tip, side2};
        dc.DrawPolygon(4, quad);
        dc.DrawLine(g.centre, tip);
    }
}

void ClockBar::DrawDigital(wxDC& dc)
{
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(wxRect(client));
    if (!GetClock())
        return;
    int hour = 0;
    int minute = 0;
    GetShownTime(hour, minute);
    const bool h24 = GetSettings().GetBool(SettingNo::Clock24Hour);
    CString text;
    CString suffix;
    FormatClockDigits(hour, minute, h24, text, suffix);
    dc.SetTextForeground(kClockDigitColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (m_bigFont && m_bigFont->IsOk())
        dc.SetFont(*m_bigFont);
    const wxString shown = wxString::FromUTF8(text.c_str());
    if (h24) {
        dc.DrawLabel(shown, wxRect(client), wxALIGN_CENTER);
        return;
    }
    const wxSize extent = dc.GetTextExtent(shown);
    const int cx = extent.x;
    const int cy = extent.y;
    const int y0 = client.y / 2;
    // Room of width o is kept for the suffix, so time and suffix are centred roughly as one. For a
    // text 64 wide in a client 200 wide, o is 14, the time starts at 61 and the suffix at 61 + 64
    // + 8 = 133. AM starts 14 above the middle, PM 10 lower than AM.
    const int o = (cx - cx / 8) / 4;
    const int x = client.x / 2 - (o + cx) / 2;
    dc.DrawText(shown, x, y0 - cy / 2);
    if (m_smallFont && m_smallFont->IsOk())
        dc.SetFont(*m_smallFont);
    int sy = y0 - o;
    if (suffix == "PM")
        sy += (cx / 16) * 5 / 2;
    dc.DrawText(wxString::FromUTF8(suffix.c_str()), x + cx + 2 * (cx / 16), sy);
}

void ClockBar::Draw(wxDC& dc)
{
    if (GetSettings().GetBool(SettingNo::ClockDigital)) {
        DrawDigital(dc);
        return;
    }
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    if (!m_face.IsOk() || m_face.GetSize() != client)
        MakeSurfaces();
    {
        // The block must end before m_work is drawn below: gc goes first and finishes its drawing,
        // then work releases the bitmap, which may not stay selected in a memory DC while it is
        // drawn to another.
        wxMemoryDC work(m_work);
        work.DrawBitmap(m_face, 0, 0);
        wxGCDC gc(work);
        DrawHands(gc, ClockFaceGeometry(client));
    }
    dc.DrawBitmap(m_work, 0, 0);
}

void ClockBar::OnPaint(wxPaintEvent&)
{
    // A wxPaintDC has to be made here even if nothing is drawn, since it marks the area as
    // painted; without it Windows would keep sending paint messages.
    wxPaintDC dc(this);
    Draw(dc);
}

void ClockBar::OnRightDown(wxMouseEvent& event)
{
    wxMenu menu;
    menu.Append(UiIdForCommand(kClockStartCmd), "Start");
    menu.Append(UiIdForCommand(kClockStopCmd), "Stop");
    menu.Append(UiIdForCommand(kClockResetCmd), "Reset");
    menu.Append(UiIdForCommand(kClockSettingsCmd), "Settings...");
    menu.AppendSeparator();
    menu.AppendCheckItem(UiIdForCommand(kClockDigitalCmd), "Digital display");
    menu.AppendCheckItem(UiIdForCommand(kClock24HourCmd), "24-Hour");
    // The document answers the commands and their check marks, through the
    // main window: a floating pane's frame would end their way.
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    TrackPopupAndSend(menu, screen.x, screen.y, owner ? owner : this);
}
