/*
 * Paints the layout around one junction at a whole number of layout units per pixel, and turns
 * clicks in that picture into thrown junctions. The layout pointer is borrowed and the junction is
 * kept only as a number, so the paint, click and train-following paths first drop a layout whose
 * document has closed, and the number is looked up again at each use. Painting and clicking build
 * the same mapping from the current size, centre and zoom setting, so a click lands on what is
 * drawn there. Throws go through the front document's first view, and popup commands go to the
 * window that created the pane.
 */
#include "view/JxnBar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "scenery/DrawUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"

namespace {

constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 16;
// Being in layout units, the reach on screen shrinks with the zoom: 25 pixels at zoom 2, about 3
// at zoom 16.
constexpr int kHitTolerance = 50; // layout units
constexpr int kFrameMargin = 40;
constexpr int kMaxBestSide = 320; // pixels, the widest the pane asks to be
constexpr int kFrameWidth = 2;
constexpr COLORREF kFrameColor = RGB(192, 192, 192);

// What the pane draws: the view's defaults without grid, numbers, labels,
// roadbed or ties; the layout draws the junction marks itself.
LayoutDrawOptions PaneDrawOptions()
{
    LayoutDrawOptions o;
    o.tracks.trackLines = true;
    // Both scenery layers: 1 for the foreground plus 2 for the background, as in SceneryLayerMask.
    o.tracks.scenery = 3;
    o.tracks.routeMarks = true;
    o.tracks.actionRings = true;
    o.tracks.fullTables = true;
    return o;
}

} // namespace

int JxnPaneZoomFactor(int setting)
{
    return std::clamp(setting, kMinZoom, kMaxZoom);
}

// The span is multiplied out before it is halved, so an odd client size loses less to rounding.
// With centre x 1000, 200 pixels and factor 4, the origin is 1000 - 400 = 600, and pixel 100 maps
// back to 1000.
JxnPaneMapping::JxnPaneMapping(const CSize& size, const CPoint& centre, int factor)
    : zoom(factor), origin(centre.x - factor * size.cx / 2, centre.y - factor * size.cy / 2),
      client(size)
{
}

CPoint JxnPaneMapping::ToLayout(const wxPoint& pixel) const
{
    return CPoint(origin.x + pixel.x * zoom, origin.y + pixel.y * zoom);
}

// The division drops the remainder, so up to zoom neighbouring layout units share a pixel and
// ToLayout gives back only the first of them.
wxPoint JxnPaneMapping::ToPixel(const CPoint& pt) const
{
    return wxPoint((pt.x - origin.x) / zoom, (pt.y - origin.y) / zoom);
}

CRect JxnPaneMapping::Shown() const
{
    return CRect(origin.x, origin.y, origin.x + zoom * client.cx, origin.y + zoom * client.cy);
}

// After this the device context takes layout coordinates; anything placed in pixels has to be
// drawn before it.
void JxnPaneMapping::Apply(wxDC& dc) const
{
    dc.SetMapMode(wxMM_TEXT);
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(1.0 / zoom, 1.0 / zoom);
    dc.SetLogicalOrigin(origin.x, origin.y);
}

JxnBar::JxnBar(wxWindow* parent, int id, std::function<CKZMDoc*()> currentDoc)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_currentDoc(std::move(currentDoc)), m_commandTarget(parent)
{
    // Painting covers the whole pane: no erasing first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &JxnBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &JxnBar::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &JxnBar::OnRightDown, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Refresh(false);
    });
    // Never too small for the frame around the junction.
    const int frame = GetFrameSidePixels();
    SetMinClientSize(wxSize(frame, frame));
}

JxnBar::~JxnBar() = default;

void JxnBar::SetLayout(::Layout* layout)
{
    // A junction number means something only within its own layout; setting the same layout again
    // keeps the junction shown.
    if (layout != m_layout)
        m_junction = -1;
    m_layout = layout;
    if (GetHandle())
        Refresh(false);
}

// The number is not checked here. If the layout has no such junction, the pane centres on the
// middle of the layout and draws no frame.
void JxnBar::ShowJunction(::Layout* layout, int jxnNumber)
{
    m_layout = layout;
    m_junction = jxnNumber;
    Refresh(false);
}

void JxnBar::DropClosedLayout()
{
    // The pane may outlive the layout it shows when the closing document's
    // notice does not reach it; a closed document's layout is never used.
    if (!m_layout)
        return;
    // Only addresses are compared, so this works even when m_layout already points to a destroyed
    // layout.
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (&doc->GetLayout() == m_layout)
            return;
    m_layout = nullptr;
    m_junction = -1;
}

int JxnBar::FollowSelectedTrain()
{
    DropClosedLayout();
    if (!m_layout || GetSettings()[SettingNo::AutoFollowJxns].value != "1")
        return -1;
    // A negative result leaves the last junction on show instead of blanking the pane.
    const int next = m_layout->FindNextSwitchOfSelectedTrain();
    if (next >= 0) {
        m_junction = next;
        Refresh(false);
    }
    return next;
}

bool JxnBar::HasShownJunction() const
{
    return m_layout && m_junction >= 0 && m_layout->GetTracks().FindJxn(m_junction);
}

CPoint JxnBar::GetCentre() const
{
    if (!m_layout)
        return CPoint(0, 0);
    if (HasShownJunction())
        return m_layout->GetTracks().FindJxn(m_junction)->GetPoint();
    return CPoint(m_layout->GetWidth() / 2, m_layout->GetHeight() / 2);
}

JxnPaneMapping JxnBar::GetMapping() const
{
    const wxSize size = GetClientSize();
    return JxnPaneMapping(CSize(size.x, size.y), GetCentre(),
                          JxnPaneZoomFactor(GetSettings().GetInt(SettingNo::JxnWndZoomFact)));
}

// The half-size (layout units) of the frame around the shown junction.
static int JxnPaneFrameHalfSize(const Settings& settings)
{
    return settings.GetInt(SettingNo::DistFromSwitch) + settings.GetInt(SettingNo::HiliteSize) +
           kFrameMargin;
}

// The division rounds up so the frame is not cut off: a half-size of 100 at zoom 8 gives (200 + 7)
// / 8 = 25, plus 2 for the pen, 27 pixels. Negative settings count as a half-size of at least 0.
int JxnBar::GetFrameSidePixels() const
{
    const int zoom = JxnPaneZoomFactor(GetSettings().GetInt(SettingNo::JxnWndZoomFact));
    const int half = std::max(0, JxnPaneFrameHalfSize(GetSettings()));
    // Its pen lies half outside.
    return (2 * half + zoom - 1) / zoom + kFrameWidth;
}

wxSize JxnBar::DoGetBestClientSize() const
{
    const int frame = GetFrameSidePixels();
    // A frame of 27 asks for 54 pixels, one of 200 is held to 320, and one of 400 still gets its
    // full 400.
    const int side = std::max(frame, std::min(2 * frame, kMaxBestSide));
    return wxSize(side, side);
}

// The caller owns the menu and must delete it.
wxMenu* JxnBar::MakePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_SWITCH_ZOOM_IN, "Zoom In");
    menu->Append(ID_SWITCH_ZOOM_OUT, "Zoom Out");
    menu->Append(ID_PREFERENCES, "Properties...");
    return menu;
}

void JxnBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void JxnBar::Draw(wxDC& dc)
{
    DropClosedLayout();
    // With no layout set, the pane adopts that of the front document and keeps it for later paints
    // and clicks.
    if (!m_layout)
        if (CKZMDoc* doc = m_currentDoc ? m_currentDoc() : nullptr)
            m_layout = &doc->GetLayout();
    // A picture is returned only when there is a layout, so the early return below always leaves a
    // pane that has been cleared.
    const wxImage* picture = BackgroundPicture();
    if (!picture) {
        dc.SetBackground(wxBrush(ToWxColour(GetSettings().GetColor(SettingNo::JxnWndColor))));
        dc.Clear();
    }
    if (!m_layout)
        return;
    const JxnPaneMapping mapping = GetMapping();
    // Has to come before Apply, because the picture is placed in pixels.
    if (picture)
        DrawBackground(dc, *picture, mapping);
    mapping.Apply(dc);
    CRect shown = mapping.Shown();
    m_layout->Draw(dc, &shown, PaneDrawOptions());
    if (!HasShownJunction())
        return;
    const Settings& settings = GetSettings();
    const CPoint pt = m_layout->GetTracks().FindJxn(m_junction)->GetPoint();
    const int hilite = settings.GetInt(SettingNo::HiliteSize);
    const int frame = JxnPaneFrameHalfSize(settings);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ToWxColour(kFrameColor), kFrameWidth));
    dc.DrawRectangle(pt.x - frame, pt.y - frame, 2 * frame, 2 * frame);
    FillSquareAt(dc, pt, hilite, settings.GetColor(SettingNo::JxnHiliteColor));
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

const wxImage* JxnBar::BackgroundPicture() const
{
    // Only the document of the layout shown knows its picture, and only
    // while its first view shows it.
    CKZMDoc* doc = m_currentDoc ? m_currentDoc() : nullptr;
    if (!m_layout || !doc || &doc->GetLayout() != m_layout)
        return nullptr;
    const CKZMView* view = doc->GetFirstView();
    if (!view || !(view->displayFlags & VF_BACKGROUND))
        return nullptr;
    return view->GetBackgroundPicture();
}

void JxnBar::DrawBackground(wxDC& dc, const wxImage& picture, const JxnPaneMapping& mapping) const
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const CPoint o = m_layout->GetBackgroundOrigin();
    const CSize s = m_layout->GetBackgroundSize();
    if (s.cx <= 0 || s.cy <= 0)
        return;
    CRect part;
    if (!part.IntersectRect(CRect(o.x, o.y, o.x + s.cx, o.y + s.cy), mapping.Shown()))
        return;
    // The picture's pixels under that part, scaled to the pane's pixels.
    const double fx = double(picture.GetWidth()) / s.cx;
    const double fy = double(picture.GetHeight()) / s.cy;
    // This wxRect constructor includes its bottom right corner, hence the - 1, and the max keeps
    // at least one pixel. With 0.1 picture pixels per unit, units 200 to 600 take pixels 20 to 59,
    // while units 203 to 206 take just pixel 20.
    const wxRect source(wxPoint(int((part.left - o.x) * fx), int((part.top - o.y) * fy)),
                        wxPoint(std::max(int((part.right - o.x) * fx) - 1, int((part.left - o.x) * fx)),
                                std::max(int((part.bottom - o.y) * fy) - 1, int((part.top - o.y) * fy))));
    const wxPoint from = mapping.ToPixel(part.TopLeft());
    const wxPoint to = mapping.ToPixel(part.BottomRight());
    // A sliver narrower than one pane pixel can come out with no width or height, which cannot be
    // scaled to.
    if (to.x <= from.x || to.y <= from.y)
        return;
    wxLogNull quiet; // a picture too large to scale leaves the pane without it
    const wxImage scaled = picture.GetSubImage(source).Scale(to.x - from.x, to.y - from.y);
    if (scaled.IsOk())
        dc.DrawBitmap(wxBitmap(scaled), from.x, from.y);
}

void JxnBar::OnMouseDown(wxMouseEvent& event)
{
    event.Skip();
    OnLeftDown(event.GetPosition());
}

void JxnBar::OnLeftDown(const wxPoint& client)
{
    DropClosedLayout();
    if (!HasShownJunction())
        return;
    CPoint pt = GetMapping().ToLayout(client);
    const int hit = m_layout->GetTracks().FindJxnAt(pt, kHitTolerance, -1, -1, false, 0);
    if (hit < 0)
        return;
    CKZMDoc* doc = m_currentDoc ? m_currentDoc() : nullptr;
    if (CKZMView* view = doc ? doc->GetFirstView() : nullptr)
        view->ThrowJunction(hit, false, -1, true);
}

void JxnBar::OnRightDown(wxMouseEvent& event)
{
    // The popup call returns only once the menu has closed, so the menu can be freed at the end of
    // this handler.
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    const int id = GetPopupMenuSelectionFromUser(*menu, event.GetPosition());
    // Nothing was chosen, or the weak reference went null because the target window has been
    // destroyed.
    if (id == wxID_NONE || !m_commandTarget)
        return;
    // To the window that made the pane: a floating pane has another parent.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    m_commandTarget->GetEventHandler()->ProcessEvent(command);
}
