// The hover state of the mouse tools: what lies under the mouse is outlined
// by the view's highlighter, described in the view's tip and, for a
// junction, marked in the junction overlay. GTK cannot draw straight onto
// the window between paints, so the highlighter only keeps the shape; the
// area is invalidated and the view's overlay draws the shape in its paint.
#include "view/tools/Hover.h"

#include <array>
#include <optional>
#include <set>

#include <wx/tooltip.h>

#include "foundation/Settings.h"
#include "kit/WinUtils.h"
#include "scenery/GeomUtil.h"
#include "scenery/Hiliter.h"
#include "script/JxnActionList.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/LayoutImage.h"
#include "view/tools/DragTask.h"
#include "view/tools/Tool.h"

namespace {

// What the hover looks for: pieces only (0x2000), everything but cars
// (0x4000, trains hidden), or everything.
constexpr int kPiecesMask = KIND_JXN | KIND_TRACK | KIND_STATION;
constexpr int kNoCarsMask =
    KIND_JXN | KIND_TRACK | KIND_CIRCLE | KIND_CTR | KIND_TURNTABLE | KIND_XFT_EDGE;
constexpr int kAllMask = kNoCarsMask | KIND_CAR;

// Shared by every tool: the layout point of the last hover update.
std::optional<CPoint> g_lastHoverPoint;

// The highlight's area with room for its pen and the smoothing around it.
CRect GrownByMark(const Hiliter& hiliter, CRect r)
{
    hiliter.GrowByPenMargin(r);
    r.InflateRect(hiliter.ScaledPixels(2), hiliter.ScaledPixels(2));
    return r;
}

// A curve as its arc, a straight piece as the line between its ends.
void AddTrackShape(HiliteSet& set, const Track& track)
{
    if (const auto* curve = dynamic_cast<const Curve*>(&track))
        set.AddArc(curve->GetArc());
    else
        set.AddLine(track.GetEndPoint(0), track.GetEndPoint(1));
}

void SetTrackShape(Hiliter& hiliter, const Track& track)
{
    if (const auto* curve = dynamic_cast<const Curve*>(&track))
        hiliter.SetArc(curve->GetArc());
    else
        hiliter.SetLine(track.GetEndPoint(0), track.GetEndPoint(1));
}

// Every track that carries the label, shown together.
void SetLocationShape(Hiliter& hiliter, const Tracks& tracks, const CString& label)
{
    const std::set<Track*> same = tracks.FindTracksByLabel(label);
    HiliteSet set;
    std::set<RRObj*> objects;
    for (Track* t : same) {
        AddTrackShape(set, *t);
        objects.insert(t);
    }
    set.rect = GetObjectSetBounds(objects, 0, false);
    set.rect.InflateRect(100, 100);
    hiliter.SetSet(set);
}

// The kind of hit a centre object answers to: a guide circle is a circle,
// a curve centre a centre, a turntable a turntable.
int HitKindOfCentre(int type)
{
    switch (type) {
    case RRT_CIR: return KIND_CIRCLE;
    case RRT_CTR: return KIND_CTR;
    case RRT_TTB: return KIND_TURNTABLE;
    default: return 0;
    }
}

struct HoverHit {
    CString tip;
    int hoverJxn = -1;
    bool shape = false; // the highlighter holds the object's shape
};

// Highlight and tip for what the hit test found; nothing for an object the
// mask does not ask for.
HoverHit DescribeHit(const Tool& tool, CKZMView& view, Layout& layout, const CPoint& point,
                     int kindMask, int number, int kind)
{
    Tracks& tracks = layout.GetTracks();
    Hiliter& hiliter = view.GetHiliter();
    const Settings& settings = GetSettings();
    HoverHit hit;
    switch (kind) {
    case KIND_JXN:
        if (const Jxn* jxn = tracks.FindJxn(number)) {
            // Only a switch is marked for the run tool, where a click throws it.
            if (!tool.IsRunTool() || jxn->GetLinkCount() >= 3)
                hit.hoverJxn = number;
            hit.tip = jxn->GetDescription();
        }
        break;
    case KIND_TRACK:
        if (const Track* track = tracks.FindTrack(number)) {
            const bool byLocation = settings.GetBool(SettingNo::SelectByLocation);
            if (byLocation && track->HasRealLabel())
                SetLocationShape(hiliter, tracks, track->GetTag());
            else
                SetTrackShape(hiliter, *track);
            hit.shape = true;
            hit.tip = byLocation ? track->DescribeLocation() : track->GetDescription();
        }
        break;
    case KIND_CIRCLE:
    case KIND_CTR:
    case KIND_TURNTABLE:
        if (const Ctr* ctr = tracks.FindCtr(number)) {
            const int needed = HitKindOfCentre(ctr->GetType());
            if (needed && (kindMask & needed)) {
                hiliter.SetCircle(Circle(ctr->GetPoint(), ctr->GetRadius()));
                hit.shape = true;
                hit.tip = ctr->GetDescription();
            }
        }
        break;
    case KIND_CAR:
        if (settings.GetBool(SettingNo::ShowToolTips) && (view.displayFlags & VF_TRAINS))
            if (Car* car = layout.GetTrains().FindCarById(number))
                hit.tip = car->GetDescription(0);
        break;
    case KIND_XFT:
    case KIND_XFT_EDGE: {
        const auto* table = dynamic_cast<const Xfertable*>(tracks.FindCtr(number));
        if (!table || !(kindMask & kind))
            break;
        const std::array<CPoint, 4> c = table->GetEdgePoints();
        if (kind == KIND_XFT) {
            hiliter.SetPoints(std::vector<CPoint>(c.begin(), c.end()));
        } else {
            // Edge A runs 0 -> 1, edge B 3 -> 2; the nearer one when neither is hit.
            bool onA = DistanceToSegment(point, c[0], c[1]) <= DistanceToSegment(point, c[3], c[2]);
            table->HitTestEdges(point, tool.GetHitTolerance(), onA);
            if (onA)
                hiliter.SetLine(c[0], c[1]);
            else
                hiliter.SetLine(c[3], c[2]);
        }
        hit.shape = true;
        hit.tip = table->GetDescription();
        break;
    }
    default: break;
    }
    return hit;
}

} // namespace

// --- the hover entry of the tools

void Tool::UpdateHoverAt(int keyFlags, bool force)
{
    if (keyFlags & MK_NO_HOVER)
        return;
    const CPoint at = m_move.layout;
    if (force || !g_lastHoverPoint || *g_lastHoverPoint != at) {
        const int mask = (keyFlags & MK_HOVER_PIECES)    ? kPiecesMask
                         : (keyFlags & MK_TRAINS_HIDDEN) ? kNoCarsMask
                                                         : kAllMask;
        UpdateHover(at, mask, GetSettings().GetColor(SettingNo::HiliteColor));
    }
    g_lastHoverPoint = at;
}

void Tool::UpdateHover(const CPoint& point, int kindMask, uint32_t colour)
{
    CKZMView* view = m_view;
    Layout* layout = view ? view->GetLayout() : nullptr;
    if (!layout || !view->GetCanvas())
        return;
    Tracks& tracks = layout->GetTracks();
    Hiliter& hiliter = view->GetHiliter();
    view->PixelsToLayout(1); // brings the highlighter's scale up to date
    hiliter.colour = colour;
    const HiliteKind kindBefore = hiliter.GetKind();
    CRect before;
    hiliter.GetBounds(before);

    HoverHit hit;
    int number = -1, kind = 0;
    RRObj* object = nullptr;
    if (FindObjectAt(point, kindMask, number, kind, &object, true))
        hit = DescribeHit(*this, *view, *layout, point, kindMask, number, kind);
    // A highlight is only ever of the object under the mouse.
    if (!hit.shape)
        hiliter.Clear();
    ShowHoverTip(hit.tip, *view);

    const int oldJxn = tracks.GetHoverJxn();
    if (oldJxn != hit.hoverJxn) {
        InvalidateJxn(view, &tracks, oldJxn);
        InvalidateJxn(view, &tracks, hit.hoverJxn);
    }
    tracks.SetHoverJxn(hit.hoverJxn);

    const HiliteKind kindAfter = hiliter.GetKind();
    CRect after;
    hiliter.GetBounds(after);
    const bool changed = kindAfter != kindBefore || after != before;
    if (changed && kindBefore != HiliteKind::None)
        view->InvalidateLayoutRect(GrownByMark(hiliter, before));
    if (changed && kindAfter != HiliteKind::None)
        view->InvalidateLayoutRect(GrownByMark(hiliter, after));
    // Only paints: a mouse move handled in here would re-enter the hover.
    PumpMessages(static_cast<int>(PumpKind::Paint), false);
}

void Tool::ShowHoverTip(const CString& text, CKZMView& view)
{
    wxWindow* canvas = view.GetCanvas();
    wxToolTip* tip = canvas ? canvas->GetToolTip() : nullptr;
    if (!tip)
        return;
    // An empty text takes the tip off the window until there is one again.
    const wxString shown = GetSettings().GetBool(SettingNo::ShowToolTips)
                               ? wxString::FromUTF8(static_cast<const char*>(text))
                               : wxString();
    if (tip->GetTip() != shown)
        tip->SetTip(shown);
}

// --- the drag tasks' callbacks

CRect RedrawHighlight(wxDC* dc, CKZMView& view, const CRect& rect, int /*mode*/)
{
    if (dc)
        view.GetHiliter().Redraw(*dc);
    return rect;
}

CRect MarkObjectsInBand(wxDC* dc, CKZMView& view, const CRect& rect, int mode)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return rect;
    Tracks& tracks = layout->GetTracks();
    if (mode == FEEDBACK_BEFORE)
        return tracks.GetObjectsBounds(RRF_RUBBERBAND);
    if (mode == FEEDBACK_UPDATE) {
        std::set<RRObj*> marked;
        tracks.MarkObjectsInRect(rect, false, &marked);
        CRect total = rect;
        for (RRObj* obj : marked) {
            CRect b;
            obj->GetBounds(b);
            UnionRects(total, total, b);
        }
        return total;
    }
    Hiliter& hiliter = view.GetHiliter();
    hiliter.Clear();
    CRect total = rect;
    auto drawMarked = [&](RRObjList& list) {
        for (CObj* o : list.Items()) {
            auto* obj = dynamic_cast<RRObj*>(o);
            if (!obj)
                continue;
            if (!(obj->flags & RRF_MARK)) {
                obj->flags &= ~RRF_RUBBERBAND;
                continue;
            }
            const int type = obj->GetType();
            if (type == RRT_STR || type == RRT_CUR) {
                const auto* track = dynamic_cast<const Track*>(obj);
                if (!track)
                    continue;
                if (const auto* curve = dynamic_cast<const Curve*>(track)) {
                    hiliter.SetArc(curve->GetArc());
                } else {
                    const Jxn* a = track->GetJxnAtEnd(0);
                    const Jxn* b = track->GetJxnAtEnd(1);
                    hiliter.SetLine(a ? a->GetPoint() : track->GetEndPoint(0),
                                    b ? b->GetPoint() : track->GetEndPoint(1));
                }
            } else if (type == RRT_CIR || type == RRT_CTR || type == RRT_TTB) {
                const auto* ctr = dynamic_cast<const Ctr*>(obj);
                if (!ctr)
                    continue;
                hiliter.SetCircle(Circle(ctr->GetPoint(), ctr->GetRadius()));
            } else {
                continue;
            }
            if (dc)
                hiliter.Redraw(*dc);
            obj->flags |= RRF_RUBBERBAND;
            CRect b;
            obj->GetBounds(b);
            UnionRects(total, total, b);
        }
    };
    drawMarked(tracks.GetTrackList());
    drawMarked(tracks.GetCtrList());
    // The band's highlights belong to this drawing only; the hover's own
    // shape comes back with the next mouse move.
    hiliter.Clear();
    return total;
}

void DrawOverlayObjects(wxDC& dc, CKZMView& view, const CRect& /*rect*/)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return;
    const CRect visible = view.GetVisibleRect();
    const bool actionRings =
        !GetCurrentTool().IsRunTool() && (GetJunctionActionsSetting() & 2) != 0;
    layout->GetTracks().DrawJxns(dc, &visible, actionRings);
    DrawTrainsInRect(dc, view.displayFlags, *layout, visible);
}

void DrawTrainsInRect(wxDC& dc, uint32_t displayFlags, Layout& layout, const CRect& rect)
{
    if (!(displayFlags & VF_TRAINS))
        return;
    // The picture helper empties the cars' clip-shape list before it draws.
    DrawTrainsInRect(layout, dc, rect, displayFlags);
}
