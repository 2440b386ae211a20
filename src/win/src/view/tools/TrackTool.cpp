/*
 * Turns a press, drag and release into one new straight track, or into a zoom to the dragged
 * rectangle. The press picks the drag task and may shift the starting point. Moves and the release
 * then send the mouse point through the same end-point adjustment before handing it to that task.
 * The base class's handler runs first in each mouse step, as the press, move and release points
 * are read from its members. The snap index ties adjustment and cursor together: it is cleared
 * before each adjustment and read when the cursor is set.
 */
#include "view/tools/TrackTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/DragTask.h"
#include "view/tools/DrawGesture.h"
#include "view/tools/SnapOptions.h"

namespace {

// Angle snapping takes the nearest enabled angle this close, in degrees.
constexpr double kAngleSnapDegrees = 5.0;
constexpr int kTrackArrowCursor = 32512;

} // namespace

// With A the angle at the junction between the line to the press and another track, a start at
// distance d from the junction lies d × sin A from that track, so d is spacing / sin A. For a
// spacing of 100 and an angle of 30 degrees the start goes 200 from the junction. The first linked
// track that gives a usable angle decides.
bool TrackTool::SnapParallelStart(CPoint& point, const Track& track, int end, int spacing)
{
    const Jxn* jxn = track.GetJxnAtEnd(end);
    // A junction that holds just this track has no other to run parallel to.
    if (!jxn || jxn->GetLinkCount() < 2)
        return false;
    const CPoint at = jxn->GetPoint();
    if (PointDistance(point, at) > 4.0 * spacing)
        return false;
    const double ux = static_cast<double>(point.x) - at.x;
    const double uy = static_cast<double>(point.y) - at.y;
    for (int i = 0; i < jxn->GetLinkCount(); ++i) {
        const Track* other = jxn->GetLinkTrack(i);
        if (!other || other == &track)
            continue;
        const Jxn* farJxn = other->GetOtherJxn(jxn->id);
        if (!farJxn)
            continue;
        const double vx = static_cast<double>(farJxn->GetPoint().x) - at.x;
        const double vy = static_cast<double>(farJxn->GetPoint().y) - at.y;
        const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
        // A press on the junction itself has no direction, so it counts as angle 0 and is skipped
        // below. The clamp keeps rounding from pushing the cosine past 1, which would make the
        // square root below NaN.
        const double cosA = lengths < 1e-6 ? 1.0 : std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0);
        const double sinA = std::sqrt(1.0 - cosA * cosA);
        // Near 0 or 180 degrees the division would throw the start more than 100 spacings away.
        if (sinA < 0.01)
            continue; // runs along the same line
        point = PointAlongLine(at, point, spacing / sinA);
        return true;
    }
    return false;
}

bool TrackTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // A second press during a live drag is refused and leaves that drag as it is.
    if (m_dragTask && m_pressed)
        return false;
    // A drag whose capture was lost before its release is over: its
    // release must not come with this press.
    if (m_dragTask)
        EndDrag();
    m_tangentCircle = -1;
    m_zoomRect = false; // a zoom drag that never ended does not carry over
    if (!Tool::OnLButtonDown(view, point, keyFlags))
        return false;
    Tracks* tracks = GetLayoutTracks();
    // The base has already taken the press, so it has to be ended here before refusing.
    if (!tracks) {
        EndDrag();
        return false;
    }
    const bool shift = (keyFlags & MK_SHIFT) != 0;
    const int tol = GetHitTolerance();

    // A junction wins over a circle; the lookup itself puts the press on it.
    const int jxnNumber = tracks->FindJxnAt(m_press.layout, tol);
    const Jxn* jxn = jxnNumber >= 0 ? tracks->FindJxn(jxnNumber) : nullptr;
    const int ctrNumber = tracks->FindCtrAt(m_press.layout, tol);
    const Ctr* circle = !jxn && ctrNumber >= 0 ? tracks->FindCtr(ctrNumber) : nullptr;
    // A circle of this type gives no tangent; the press goes on as if no circle were there.
    if (circle && circle->GetType() == RRT_TTB)
        circle = nullptr;
    // The pixel position is recomputed with the layout position so that both name the same spot.
    if (jxn && !shift) {
        m_press.layout = jxn->GetPoint();
        m_press.pixel = ToPixels(m_press.layout);
    }
    // The lookup gets a copy, so finding a track does not move the press onto it.
    CPoint onTrack = m_press.layout;
    const int trackNumber = tracks->FindTrackAt(onTrack, tol);
    const Track* track = trackNumber >= 0 ? tracks->FindTrack(trackNumber) : nullptr;
    const bool zoomOnDrag = GetSettings().GetBool(SettingNo::ZoomOnDrag);

    std::unique_ptr<CDragTask> task;
    // The circle is tested before the zoom setting, so a tangent drag leaves that setting on for a
    // later drag. With Shift a press on a circle starts an ordinary line or zoom drag.
    if (circle && !shift) {
        const CircleTangent tangent(circle->GetPoint(), circle->GetRadius(), m_press.layout, false);
        task = std::make_unique<CDragTangentTask>(&view, tangent, tol, view.GetPlateSys());
        m_tangentCircle = ctrNumber;
    } else {
        if (GetSnapOptions().IsEnabled(SNAP_PARALLEL) && !jxn && !circle && track && !shift &&
            !zoomOnDrag) {
            const int spacing = static_cast<int>(GetSnapOptions().GetSnapParallelDist());
            // The start junction is tried first, the finish junction only if the start moved
            // nothing.
            if (!SnapParallelStart(m_press.layout, *track, 0, spacing))
                SnapParallelStart(m_press.layout, *track, 1, spacing);
        }
        if (zoomOnDrag) {
            task = std::make_unique<CDragRectTask>(&view, tol, view.GetPlateSys(), true);
            m_zoomRect = true;
        } else {
            task = std::make_unique<CDragLineTask>(&view, tol, view.GetPlateSys());
            GetDocServices().ShowStatusInformation(
                "Press SHIFT to avoid snapping, CTRL to draw strictly horizontal or vertical");
        }
    }
    InstallHoverCallbacks(*task);
    task->BeginDrag(m_press.layout, 0);
    SetDragTask(std::move(task));
    return true;
}

int TrackTool::JunctionAt(CPoint& point) const
{
    Tracks* tracks = GetLayoutTracks();
    return tracks ? tracks->FindJxnAt(point, GetHitTolerance()) : -1;
}

// Gives the end a preferred angle against the track under the press; without such a track or an
// enabled angle the end stays as it is.
bool TrackTool::SnapToAngle(CPoint& end, const CPoint& press)
{
    std::vector<double> angles;
    std::vector<int> indexes;
    GetSnapOptions().ForEachEnabled(angles, indexes);
    Tracks* tracks = GetLayoutTracks();
    if (!tracks || angles.empty())
        return false;
    CPoint onTrack = press;
    const Track* track = tracks->FindTrack(tracks->FindTrackAt(onTrack, GetHitTolerance()));
    if (!track)
        return false;
    // Along the track toward its start; from the start junction itself the
    // same line is taken toward the finish (the angle list holds each
    // angle's supplement, so the snapped lines are the same).
    CPoint reference = track->GetEndPoint(0);
    // A press on the reference point would leave no direction to measure angles from.
    if (reference == press)
        reference = track->GetEndPoint(1);
    const int k = SnapToAngles(end, press, reference, angles, kAngleSnapDegrees);
    if (k < 0)
        return false;
    // The match is a position in the list of enabled angles, while the cursor needs the table
    // index. If table entries 2 and 5 are enabled, a match at 1 gives 5.
    m_snapCursor = indexes[static_cast<size_t>(k)];
    return true;
}

void TrackTool::AdjustEndPoint(CPoint& end, int keyFlags)
{
    const CPoint& press = m_press.layout;
    // Control is tested before Shift and ends the method, so it wins when both are held and no
    // snap follows. From a press at (100,100), an end at (110,400) that counts as mostly vertical
    // becomes (100,400).
    if (keyFlags & MK_CONTROL) {
        if (IsMostlyVertical(press, end))
            end.x = press.x;
        else
            end.y = press.y;
        return;
    }
    if (keyFlags & MK_SHIFT)
        return;
    // The junction lookup moves its argument, so it works on a copy and the end keeps the mouse
    // position for the angle snap.
    CPoint onJxn = end;
    const int jxn = JunctionAt(onJxn);
    // The tangent is tried only away from junctions, and when it takes the end no angle is tried.
    if (jxn < 0 && SnapToCircleTangent(end, press, m_tangentCircle))
        return;
    if (GetSnapOptions().IsEnabled(SNAP_ANGLE))
        SnapToAngle(end, press);
    // An end on a junction joins it: an angle that would take the end off
    // the junction gives way, or the track would stop short beside it.
    if (jxn >= 0) {
        // The angle is kept if the snapped end still finds the same junction. Otherwise the end
        // goes onto the junction and the angle's cursor is dropped with it.
        CPoint snapped = end;
        if (JunctionAt(snapped) != jxn) {
            end = onJxn;
            m_snapCursor = -1;
        }
    }
}

bool TrackTool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    if (!Tool::OnMouseMove(view, point, keyFlags))
        return false;
    // The adjustment sets the index only on a snap, so without this reset an old angle cursor
    // would stay on.
    m_snapCursor = -1;
    if (!m_pressed || !m_dragTask)
        return true;
    CPoint end = m_move.layout;
    if (!m_zoomRect)
        AdjustEndPoint(end, keyFlags);
    m_dragTask->TrackDrag(end, keyFlags);
    // The cursor shows the snap of this very move.
    SetToolCursor(view, m_move.layout, (keyFlags & MK_SHIFT) != 0);
    return true;
}

bool TrackTool::OnLButtonUp(const wxPoint& point, int keyFlags)
{
    if (!m_view || !m_view->GetCanvas() || !Tool::OnLButtonUp(point, keyFlags)) {
        EndDrag();
        m_zoomRect = false;
        return false;
    }
    m_snapCursor = -1;
    // The release is adjusted like a move, because it may come at another point or with other keys
    // than the last move.
    if (m_dragTask) {
        CPoint end = m_release.layout;
        if (!m_zoomRect)
            AdjustEndPoint(end, keyFlags);
        m_dragTask->MoveTo(end, keyFlags);
    }
    // A click ends here without touching the zoom setting, so a zoom that was asked for still
    // waits for a real drag.
    if (WasClick()) {
        ClearSelection(true);
        GetViewServices().TrackSelectionMayHaveChanged(*m_view);
        EndDrag();
        m_zoomRect = false;
        return true;
    }
    if (m_zoomRect) {
        // The rectangle is read from the task before the drag is ended below.
        if (m_dragTask)
            m_view->ZoomToLayoutRect(m_dragTask->GetFeedbackRect(), true);
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false); // a zoom drag is used once
        m_zoomRect = false;
        EndDrag();
        return true;
    }
    auto* line = dynamic_cast<CDragLineTask*>(m_dragTask.get());
    Layout* layout = GetLayout();
    if (line && layout && !IsNearPoint(line->GetFirstPoint(), line->GetSecondPoint())) {
        auto task = std::make_unique<CNewTrackTask>(layout, line->GetFirstPoint(),
                                                    line->GetSecondPoint(), GetHitTolerance());
        // A task that made no track is no undo step.
        if (Track* track = task->GetTrack()) {
            // The swept area is taken from the task here, before the task is moved into the
            // commit.
            m_sweptRect = ToPixels(task->GetAffectedRect());
            track->ResolveLinks();
            for (int end = 0; end < 2; ++end)
                if (const Jxn* jxn = track->GetJxnAtEnd(end))
                    jxn->InvalidateInView();
            CommitGesture(std::move(task));
            return true;
        }
    }
    // Reached when the ends lie too close together, when there is no line or layout, or when the
    // task made no track.
    EndGestureWithoutEdit(*this);
    return true;
}

bool TrackTool::SetToolCursor(CKZMView& view, const CPoint& /*point*/, bool /*shift*/)
{
    // Index 0 is a valid angle, so the test is against -1 and not against zero.
    if (m_snapCursor != -1)
        SetViewCursor(view, kFrogCursorBase + m_snapCursor, true);
    else
        SetViewCursor(view, kTrackArrowCursor, false);
    return true;
}

CString TrackTool::GetStatusText() const
{
    const auto* line = dynamic_cast<const CDragLineTask*>(m_dragTask.get());
    const Layout* layout = GetLayout();
    if (!m_pressed || m_zoomRect || !line || !layout)
        return {};
    CString text;
    // A variadic call needs a plain character pointer for %s, and the temporary text lives until
    // the call has returned.
    text.Format("length = %s",
                static_cast<const char*>(FormatLength(
                    PointDistanceRounded(line->GetFirstPoint(), line->GetSecondPoint()), *layout)));
    return text;
}
