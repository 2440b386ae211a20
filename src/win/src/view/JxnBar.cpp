#include "view/JxnBar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include "app/AppCommandIds.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/KZMView.h"

namespace {

constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 16;
constexpr int kHitTolerance = 50; // layout units
constexpr int kFrameMargin = 40;
constexpr int kFrameWidth = 2;
constexpr COLORREF kFrameColor = RGB(192, 192, 192);

// What the pane draws: the view's defaults without grid, numbers, labels,
// roadbed or ties; the layout draws the junction marks itself.
LayoutDrawOptions PaneDrawOptions()
{
    LayoutDrawOptions o;
    o.tracks.trackLines = true;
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

JxnPaneMapping::JxnPaneMapping(const CSize& size, const CPoint& centre, int factor)
    : zoom(factor), origin(centre.x - factor * size.cx / 2, centre.y - factor * size.cy / 2),
      client(size)
{
}

CPoint JxnPaneMapping::ToLayout(const wxPoint& pixel) const
{
    return CPoint(origin.x + pixel.x * zoom, origin.y + pixel.y * zoom);
}

wxPoint JxnPaneMapping::ToPixel(const CPoint& pt) const
{
    return wxPoint((pt.x - origin.x) / zoom, (pt.y - origin.y) / zoom);
}

CRect JxnPaneMapping::Shown() const
{
    return CRect(origin.x, origin.y, origin.x + zoom * client.cx, origin.y + zoom * client.cy);
}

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
}

JxnBar::~JxnBar() = default;

void JxnBar::SetLayout(::Layout* layout)
{
    m_layout = layout;
    if (GetHandle())
        Refresh(false);
}

void JxnBar::ShowJunction(::Layout* layout, int jxnNumber)
{
    m_layout = layout;
    m_junction = jxnNumber;
    Refresh(false);
}

int JxnBar::FollowSelectedTrain()
{
    if (!m_layout || GetSettings()[SettingNo::AutoFollowJxns].value != "1")
        return -1;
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
    if (!m_layout)
        if (CKZMDoc* doc = m_currentDoc ? m_currentDoc() : nullptr)
            m_layout = &doc->GetLayout();
    dc.SetBackground(wxBrush(ToWxColour(GetSettings().GetColor(SettingNo::JxnWndColor))));
    dc.Clear();
    if (!m_layout)
        return;
    const JxnPaneMapping mapping = GetMapping();
    mapping.Apply(dc);
    CRect shown = mapping.Shown();
    m_layout->Draw(dc, &shown, PaneDrawOptions());
    if (!HasShownJunction())
        return;
    const Settings& settings = GetSettings();
    const CPoint pt = m_layout->GetTracks().FindJxn(m_junction)->GetPoint();
    const int hilite = settings.GetInt(SettingNo::HiliteSize);
    const int frame = settings.GetInt(SettingNo::DistFromSwitch) + hilite + kFrameMargin;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ToWxColour(kFrameColor), kFrameWidth));
    dc.DrawRectangle(pt.x - frame, pt.y - frame, 2 * frame, 2 * frame);
    FillSquareAt(dc, pt, hilite, settings.GetColor(SettingNo::JxnHiliteColor));
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void JxnBar::OnMouseDown(wxMouseEvent& event)
{
    event.Skip();
    OnLeftDown(event.GetPosition());
}

void JxnBar::OnLeftDown(const wxPoint& client)
{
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
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    const int id = GetPopupMenuSelectionFromUser(*menu, event.GetPosition());
    if (id == wxID_NONE || !m_commandTarget)
        return;
    // To the window that made the pane: a floating pane has another parent.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    m_commandTarget->GetEventHandler()->ProcessEvent(command);
}
