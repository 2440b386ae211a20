/*
 * Turns mouse presses and drag-and-drop over a zoomable picture into actions on the module manager
 * that the host supplies. A press flags the module under the mouse; moving on then hands its file
 * to a drag, while a release close to the press selects it here and through the host. Drops arrive
 * as files or as text, become one list of names and go to the host with the point. The flags live
 * in the manager, where the drawing code reads them, so a change of flags shows only after a
 * repaint.
 */
#include "modules/ModuleSchematicCtrl.h"

#include <algorithm>

#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/filename.h>

#include "content/ChooserDrag.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "modules/ModuleSchematicDraw.h"
#include "kit/WxText.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"

namespace {

// Pixels the mouse moves, button held, before a pressed module is dragged;
// less is a click.
constexpr int kModuleDragStart = 4;
// The limit is in characters: a name of 259 passes whole, one of 260 loses its last character.
constexpr size_t kDroppedNameMax = 259;
constexpr COLORREF kSchematicOutline = RGB(0, 0, 128);

// Layout files from the picker or the shell, or "path,branch" texts.
class CModDropTarget : public wxDropTarget {
public:
    explicit CModDropTarget(CModuleSchematicCtrl& schematic) : m_schematic(schematic)
    {
        auto* data = new wxDataObjectComposite;
        m_files = new wxFileDataObject;
        m_text = new wxTextDataObject;
        // Files are marked as preferred, so a source that offers both files and text delivers the
        // files.
        data->Add(m_files, true);
        data->Add(m_text);
        SetDataObject(data);
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult /*def*/) override
    {
        // The effect is copy whatever the source suggests, here and in OnDragOver.
        m_schematic.DragFeedback(wxPoint(x, y), 0);
        return wxDragCopy;
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult /*def*/) override
    {
        m_schematic.DragFeedback(wxPoint(x, y), 1);
        return wxDragCopy;
    }
    void OnLeave() override { m_schematic.DragFeedback(wxDefaultPosition, 2); }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        // GetData fills the composite from the drag source; the received format and both parts
        // mean nothing until it has succeeded.
        if (!GetData())
            return wxDragNone;
        std::vector<CString> names;
        auto* data = static_cast<wxDataObjectComposite*>(GetDataObject());
        if (data->GetReceivedFormat() == m_files->GetFormat()) {
            for (const wxString& file : m_files->GetFilenames())
                names.push_back(FromWx(file));
        } else {
            names = SplitDroppedText(FromWx(m_text->GetText()));
        }
        m_schematic.DropNames(names, wxPoint(x, y));
        // A suggested effect of none would tell the source that the drop failed, so it becomes
        // copy once the names are handed over.
        return def == wxDragNone ? wxDragCopy : def;
    }

private:
    CModuleSchematicCtrl& m_schematic;
    wxFileDataObject* m_files = nullptr; // owned by the composite
    wxTextDataObject* m_text = nullptr;
};

} // namespace

std::vector<CString> SplitDroppedText(const CString& text)
{
    std::vector<CString> out;
    const wxString all = ToWx(text);
    // The escape character is '\0' because wxSplit's default is the backslash, which would damage
    // Windows paths.
    for (wxString line : wxSplit(all, '\n', '\0')) {
        // Trimming also removes the '\r' that text with CRLF line ends leaves behind after the
        // split at '\n'.
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        if (line.StartsWith("file://"))
            line = wxFileName::URLToFileName(line).GetFullPath();
        out.push_back(FromWx(line));
    }
    return out;
}

CModuleSchematicCtrl::CModuleSchematicCtrl(wxWindow* parent, wxWindowID id, ModuleSchematicHost& host,
                                           const wxPoint& pos, const wxSize& size)
    : CZoomCtrl(parent, id, pos, size), m_host(host)
{
    // The window takes ownership of the drop target and deletes it, so the target's reference to
    // this control does not outlive it.
    SetDropTarget(new CModDropTarget(*this));
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // Skip lets the toolkit's own handling of the button, such as setting the focus, go on as
        // well.
        e.Skip();
        OnLeftDown(e.GetPosition());
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        OnLeftUp(e.GetPosition());
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        if (e.LeftIsDown())
            OnDragMotion(e.GetPosition());
    });
    // Once the capture is lost the release may never arrive, so the press is forgotten and later
    // motion cannot start a drag from it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_pressedOnModule = false; });
}

void CModuleSchematicCtrl::ZoomTo(double scale)
{
    SetRefit(false);
    SetScale(scale);
    OnContentChanged();
    Refresh();
    // Refresh only queues a paint; Update carries it out before returning, so the new zoom shows
    // at once.
    Update();
}

void CModuleSchematicCtrl::FitToWindow()
{
    SetRefit(true);
    SetScale(GetFitScale());
    OnContentChanged();
    Refresh();
    Update();
}

void CModuleSchematicCtrl::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    // The client area in layout units, worked out while the zoom mapping is still in force; the
    // block below switches it off for a while.
    const CRect client(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0), dc.DeviceToLogicalX(size.x),
                       dc.DeviceToLogicalY(size.y));
    const ModMgrSettings& settings = TheModMgrSettings();
    const ModMgrDisplayItem* floor = settings.Find("fl");
    {
        // The floor and its outline in pixels: the outline, a pixel wide,
        // stays on the window's edge at any zoom.
        double sx = 1, sy = 1;
        dc.GetUserScale(&sx, &sy);
        const wxPoint origin = dc.GetDeviceOrigin();
        dc.SetUserScale(1, 1);
        dc.SetDeviceOrigin(0, 0);
        FillRectWithColour(dc, CRect(0, 0, size.x, size.y), floor ? floor->colour : RGB(0, 0, 0));
        DrawRectOutline(dc, CRect(0, 0, size.x, size.y), kSchematicOutline, 1);
        // Scale and origin must be back before the clipping and the modules, which are both given
        // in layout units.
        dc.SetUserScale(sx, sy);
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    wxDCClipper clip(dc, wxRect(client.left, client.top, client.Width(), client.Height()));
    DrawModuleSchematic(m_host.GetModuleManager(), dc, client, settings);
}

CPoint CModuleSchematicCtrl::PixelToLayout(const wxPoint& pixel)
{
    // A new client DC has no zoom or scroll offset; PrepareDC sets the control's mapping, without
    // which the pixel would come back unconverted.
    wxClientDC dc(this);
    PrepareDC(dc);
    return CPoint(dc.DeviceToLogicalX(pixel.x), dc.DeviceToLogicalY(pixel.y));
}

wxPoint CModuleSchematicCtrl::LayoutToPixel(const CPoint& point)
{
    wxClientDC dc(this);
    PrepareDC(dc);
    return wxPoint(dc.LogicalToDeviceX(point.x), dc.LogicalToDeviceY(point.y));
}

int CModuleSchematicCtrl::HitTest(const wxPoint& pixel)
{
    const CPoint p = PixelToLayout(pixel);
    const CModuleManager& manager = m_host.GetModuleManager();
    for (int i = 0; i < manager.GetCount(); ++i)
        if (manager.GetModule(i).placement.PtInRect(p))
            return i;
    return -1;
}

void CModuleSchematicCtrl::OnLeftDown(const wxPoint& pixel)
{
    m_pressPoint = pixel;
    const int hit = HitTest(pixel);
    CModuleManager& manager = m_host.GetModuleManager();
    manager.ClearDragFlags();
    manager.SelectOnly(-1);
    m_pressedOnModule = hit >= 0;
    // The flag, not an index, remembers the pressed module; OnDragMotion looks it up again with
    // FindFlagged.
    if (hit >= 0)
        manager.GetModule(hit).flags |= MODULE_FLAG_DRAGGED;
}

void CModuleSchematicCtrl::OnDragMotion(const wxPoint& pixel)
{
    if (!m_pressedOnModule)
        return;
    // Pressed at (10, 10), a move to (13, 10) is a distance of 3 and still a click; (14, 10) is 4
    // and starts the drag.
    if (PointDistanceRounded(CPoint(pixel.x, pixel.y), CPoint(m_pressPoint.x, m_pressPoint.y)) <
        kModuleDragStart)
        return;
    // Cleared before the drag starts, so further motion from the same press cannot start a second
    // one.
    m_pressedOnModule = false;
    CModuleManager& manager = m_host.GetModuleManager();
    const int dragged = manager.FindFlagged(MODULE_FLAG_DRAGGED);
    if (dragged < 0)
        return;
    // The drag needs the mouse for itself, so a capture held by this control is given up first.
    if (HasCapture())
        ReleaseMouse();
    const int effect = StartFileDrag({manager.GetModule(dragged).path}, *this);
    // Nothing took the module, so its flag is cleared and the repaint removes its hatching.
    if (effect == wxDragNone || effect == wxDragCancel || effect == wxDragError) {
        m_host.GetModuleManager().ClearDragFlags();
        Refresh();
    }
}

void CModuleSchematicCtrl::OnLeftUp(const wxPoint& pixel)
{
    if (HasCapture())
        ReleaseMouse();
    m_pressedOnModule = false;
    CModuleManager& manager = m_host.GetModuleManager();
    const int hit = HitTest(pixel);
    if (PointDistanceRounded(CPoint(pixel.x, pixel.y), CPoint(m_pressPoint.x, m_pressPoint.y)) <
        kModuleDragStart) {
        // A click on bare floor gives a hit of -1, which is passed on and clears the list's
        // selection.
        manager.SelectOnly(hit);
        m_host.SelectModuleRow(hit);
        Refresh();
        Update();
    }
    manager.ClearDragFlags();
}

void CModuleSchematicCtrl::RefreshLayoutRect(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    const wxPoint a = LayoutToPixel(rect.TopLeft());
    const wxPoint b = LayoutToPixel(rect.BottomRight());
    wxRect r(a, b);
    // The margin of two pixels takes in lines that reach past the rectangle because of their pen
    // width.
    r.Inflate(2);
    RefreshRect(r, false);
}

void CModuleSchematicCtrl::DragFeedback(const wxPoint& pixel, int phase)
{
    if (phase == 0) {
        Refresh();
        Update();
        return;
    }
    if (phase != 1)
        return;
    wxClientDC dc(this);
    PrepareDC(dc);
    CRect before, after;
    // The test moves the hot and target flags in the manager and reports whether anything changed;
    // while the mouse stays over the same spot nothing is repainted.
    if (ModuleHoverTest(m_host.GetModuleManager(), dc, pixel, before, after)) {
        RefreshLayoutRect(before);
        RefreshLayoutRect(after);
        Update();
    }
}

void CModuleSchematicCtrl::DropNames(const std::vector<CString>& names, const wxPoint& pixel)
{
    if (wxRect(GetClientSize()).Contains(pixel)) {
        std::vector<CString> cut;
        for (const CString& name : names)
            cut.push_back(name.GetLength() > static_cast<int>(kDroppedNameMax) ? name.Left(kDroppedNameMax)
                                                                              : name);
        // The host is called while the hot ends and drag flags are still set, so it can tell which
        // module was dragged and where it was aimed. They are cleared below even when the point
        // lies outside the client area.
        m_host.HandleModuleDrop(cut, pixel);
    }
    CModuleManager& manager = m_host.GetModuleManager();
    manager.ClearHotEnds();
    manager.ClearDragFlags();
    Refresh();
}
