/*
 * Animates a train rolling across a panel. The timer runs Step, which moves the train's rectangle
 * one pixel and asks for a repaint; OnPaint then draws the cars backwards from the rectangle's
 * right edge. Painting also finds out whether the last car has left the panel, and the next Step
 * acts on that by starting a new train from a newly picked collection. Start must come first, once
 * the panel has its size, as it sets the measures the others use.
 */
#include "app/RollingTrainCtl.h"

#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "CString.h"
#include "Services.h"
#include "app/ShellArtwork.h"
#include "scenery/CarImage.h"
#include "scenery/DrawSurface.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(CRollingTrainCtl, wxPanel);

namespace {

// From the head backwards.
constexpr int kTrainKinds[] = {CARKIND_STEAM,   CARKIND_TENDER, CARKIND_PULLMAN, CARKIND_BAGGAGE,
                               CARKIND_BOXCAR,  CARKIND_REEFER, CARKIND_HOPPER,  CARKIND_GONDOLA,
                               CARKIND_TANKCAR, CARKIND_CABOOSE};
constexpr int kDrawAttempts = 20;

} // namespace

std::set<int>& RecentCollectionSet()
{
    static std::set<int> recent;
    return recent;
}

// Draws up to 20 times for an index not in the recent set; if all of them hit recent ones, the
// last draw is used anyway.
void PickRollingTrainCollection()
{
    std::vector<CString> names;
    ListCarCollectionNames(names, true, false, true, false);
    const int n = static_cast<int>(names.size());
    if (n == 0)
        return;
    std::set<int>& recent = RecentCollectionSet();
    int index = 0;
    for (int draw = 0; draw < kDrawAttempts; ++draw) {
        index = RandomInt(0, n - 1);
        if (!recent.count(index))
            break;
    }
    recent.insert(index);
    ActiveDefaultCollName = names[static_cast<size_t>(index)];
    // With 10 collections the limit is 8, so the ninth different one empties the set. With a
    // single collection the limit is 0 and the set empties at once.
    if (static_cast<int>(recent.size()) > n * 8 / 10)
        recent.clear();
}

CRollingTrainCtl::CRollingTrainCtl() : m_timer(this, kTimerId)
{
    // OnPaint covers the whole area itself, so the system need not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_TIMER, &CRollingTrainCtl::OnTimer, this);
    Bind(wxEVT_PAINT, &CRollingTrainCtl::OnPaint, this);
    Bind(wxEVT_LEFT_DCLICK, &CRollingTrainCtl::OnDoubleClick, this);
}

CRollingTrainCtl::~CRollingTrainCtl()
{
    m_timer.Stop();
}

void CRollingTrainCtl::Start(bool startTimer, bool showRail, int size)
{
    const wxSize client = GetClientSize();
    m_client = CRect(0, 0, client.x, client.y);
    m_width = client.x;
    m_height = client.y;
    m_showRail = showRail;
    m_carSize = size;
    m_passed = false;
    // In a client area 60 high, size 32 gives top 25 and bottom 57, with the head at x 32. Later
    // trains start outside the panel instead.
    m_trainRect = CRect(m_client.left, m_client.bottom - size - 3, m_client.left + size,
                        m_client.bottom - 3);
    if (startTimer)
        m_timer.Start(kStepMs);
    PickRollingTrainCollection();
}

void CRollingTrainCtl::StopTimer()
{
    m_timer.Stop();
}

void CRollingTrainCtl::Step()
{
    if (m_passed) {
        // The head goes to one pixel before the left edge, and the shift below brings it to 0, the
        // first position at which DrawCar draws.
        m_trainRect.left = m_client.left - m_carSize - 1;
        m_trainRect.right = m_client.left - 1;
        m_passed = false;
        PickRollingTrainCollection();
    }
    m_trainRect.OffsetRect(1, 0);
    Refresh(true);
}

void CRollingTrainCtl::OnTimer(wxTimerEvent&)
{
    Step();
}

void CRollingTrainCtl::OnDoubleClick(wxMouseEvent&)
{
    StopTimer();
    Start(true, true, 32);
}

void CRollingTrainCtl::OnPaint(wxPaintEvent&)
{
    // Created before the early return because a paint event has to be answered with a paint DC, or
    // Windows keeps sending it.
    wxPaintDC window(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The screen's pixels cannot be read back here: the background is what
    // the control shows without a train, taken once.
    if (!m_background || m_background->GetWidth() != size.x || m_background->GetHeight() != size.y) {
        m_background = std::make_unique<wxBitmap>(size.x, size.y, 24);
        wxMemoryDC dc(*m_background);
        dc.SetBackground(wxBrush(ShellBackgroundColour()));
        dc.Clear();
    }
    wxBitmap frame(size.x, size.y, 24);
    {
        // The inner block ends this DC, and so frees the bitmap from it, before the finished frame
        // is copied to the window in one go.
        wxMemoryDC dc(frame);
        dc.DrawBitmap(*m_background, 0, 0);
        if (m_showRail) {
            dc.SetPen(wxPen(ShellTextColour()));
            dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
        }
        DrawSurface surface(dc);
        DrawTrain(surface, m_trainRect.right);
    }
    window.DrawBitmap(frame, 0, 0);
}

void CRollingTrainCtl::DrawTrain(DrawSurface& surface, int headX)
{
    // Adds back the 3 pixels that Start took off, so the cars stand on the panel's bottom edge.
    const int y = m_trainRect.bottom + 3;
    const int limit = m_client.right - m_client.left;
    int x = headX;
    for (int kind : kTrainKinds)
        DrawCar(surface, kind, x, y, limit);
    // After the loop x is the tail of the train. With a limit of 300 and cars 400 pixels long in
    // total, the train has passed once the head reaches 700.
    m_passed = x >= limit;
}

void CRollingTrainCtl::DrawCar(DrawSurface& surface, int kind, int& x, int y, int limit)
{
    // The rest of the train is still before the left edge.
    if (x < 0)
        return;
    int index = -1;
    // A kind the collection lacks is skipped without moving x, so the next car closes the gap.
    CartypeEx* type = FindDefaultCartype(ActiveDefaultCollName, kind, index);
    if (!type)
        return;
    CarImage& image = type->GetSideImage();
    image.EnsureLoaded();
    const int w = image.width;
    const int h = image.height;
    // A car beyond the right edge is not drawn, but x still moves back by its width, since the
    // cars behind it and the passed test depend on it.
    if (x - w < limit)
        image.Draw(surface, x - w, y - h);
    x -= w;
}
