#include "trains/Car.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/TrainStep.h"
#include "trains/Trains.h"

VM_IMPLEMENT_RUNTIME_CLASS(Car, RRObj)

namespace {

// The first train name written or read within one train's element.
CString g_rememberedTrainName;

CString GetLoadedAttrName()
{
    return "Loaded";
}

} // namespace

void ResetRememberedTrainName()
{
    g_rememberedTrainName.Empty();
}

CString Car::MakeDefaultLabel() const
{
    CString text;
    text.Format("%s%d", GetAarCode().c_str(), id);
    return text;
}

CString Car::GetLabel(bool makeDefault)
{
    if (m_label.IsEmpty() && makeDefault)
        SetLabel(MakeDefaultLabel());
    return m_label;
}

CString Car::GetLabelOrDefault() const
{
    return m_label.IsEmpty() ? MakeDefaultLabel() : m_label;
}

void Car::SetLabel(const CString& label)
{
    if (m_label == label)
        return;
    m_label = label;
    m_topImage.Discard();
}

// --- outline

namespace {

// The corners of an outline built along (dx, dy), front end first.
std::array<CPoint, 4> ShapeCorners(int dx, int dy, int length, int width)
{
    double l = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (l < 0.001)
        l = 0.1;
    const double ux = dx / l, uy = dy / l;
    const double m = length * ux / 2, g = length * uy / 2;
    const double o = width * uy / 2, f = width * ux / 2;
    auto pt = [](double x, double y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); };
    return {pt(m - o, g + f), pt(m + o, g - f), pt(o - m, -g - f), pt(-m - o, f - g)};
}

// Moving cars rebuild their outlines from a handful of directions: the
// rounded samples along a piece of track take only a few values. The shapes
// built last are kept by everything they are built from.
class ShapeMemo {
public:
    // One cache line each: a car that turns waits for its entry. An entry
    // never filled has the zero vector, which is never asked for.
    struct alignas(64) Entry {
        std::array<CPoint, 4> corner;
        CRect box; // of the corners, whichever end is the front
        int32_t dx = 0, dy = 0, length = 0, width = 0;
    };
    static_assert(sizeof(Entry) == 64);

    [[gnu::always_inline]] const Entry& Get(int dx, int dy, int length, int width)
    {
        const uint32_t h = (static_cast<uint32_t>(dx) * 0x9E3779B1u) ^
                           (static_cast<uint32_t>(dy) * 0x85EBCA77u) ^
                           (static_cast<uint32_t>(length) * 0xC2B2AE3Du) ^
                           (static_cast<uint32_t>(width) * 0x27D4EB2Fu);
        Entry& e = m_entries[(h ^ (h >> 15)) % kEntries];
        if (e.dx != dx || e.dy != dy || e.length != length || e.width != width) [[unlikely]]
            Fill(e, dx, dy, length, width);
        return e;
    }

private:
    [[gnu::noinline]] static void Fill(Entry& e, int dx, int dy, int length, int width)
    {
        const std::array<CPoint, 4> c = ShapeCorners(dx, dy, length, width);
        e.corner = c;
        e.box = CRect(std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x)),
                      std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y)),
                      std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x)),
                      std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y)));
        e.dx = dx;
        e.dy = dy;
        e.length = length;
        e.width = width;
    }

    static constexpr uint32_t kEntries = 512;
    std::array<Entry, kEntries> m_entries{};
};

thread_local ShapeMemo g_shapeMemo;

} // namespace

namespace {

// SetShape's work, inline where a moving car's outline is placed.
[[gnu::always_inline]] inline void ShapeCarOutline(CarOutline& o, int dx, int dy, int length,
                                                   int width, bool reversed)
{
    CPoint* corner = o.corner.data();
    o.dir = CPoint(dx, dy);
    o.len = length;
    o.wid = width;
    if (dx == 0 && dy == 0) [[unlikely]] {
        o.corner.fill(CPoint(0, 0));
        o.cornerBox = CRect(0, 0, 0, 0);
        return;
    }
    const ShapeMemo::Entry& shape = g_shapeMemo.Get(dx, dy, length, width);
    o.corner = shape.corner;
    o.cornerBox = shape.box;
    if (reversed) {
        std::swap(corner[0], corner[2]);
        std::swap(corner[1], corner[3]);
    }
}

} // namespace

void CarOutline::SetShape(int dx, int dy, int length, int width, bool reversed)
{
    ShapeCarOutline(*this, dx, dy, length, width, reversed);
}

std::array<CPoint, 4> CarOutline::GetCorners() const
{
    auto at = [&](int i) { return CPoint(corner[i].x + centre.x, corner[i].y + centre.y); };
    return {at(0), at(1), at(3), at(2)};
}

double CarOutline::GetHeading() const
{
    const double dx = corner[1].x - corner[2].x;
    const double dy = corner[1].y - corner[2].y;
    double angle = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    if (angle < 0)
        angle += 360;
    double heading = 270 - angle;
    if (heading < 0)
        heading += 360;
    else if (heading >= 360)
        heading -= 360;
    return heading;
}

// --- position and geometry

namespace {

// IsFlipped's answer, inline where a moving car's direction has changed.
[[gnu::always_inline]] inline bool CarIsFlipped(const Car& car)
{
    const Train* train = car.GetTrain();
    if (!train)
        return false;
    const bool backwards = (car.flags & CARF_BACKWARDS) != 0;
    return train->IsReversed() != car.GetPos().IsHeadingToStart() ? !backwards : backwards;
}

} // namespace

bool Car::IsFlipped() const
{
    return CarIsFlipped(*this);
}

namespace {

// The tick's value when one is running and in range; else read (and put
// right) afresh.
int CarDirectionSampleNow()
{
    const TrainTickSettings* tick = GetRunningTickSettings();
    if (tick && tick->carDirectionSample >= 3 && tick->carDirectionSample <= 8)
        return tick->carDirectionSample;
    return ReadCarDirectionSample();
}

} // namespace

const CarStepSpan::Shape* CarStepSpan::KnownShape(const Track* piece) const
{
    for (const Crossing& c : m_crossing)
        if (c.known > 0 && c.next.track == piece)
            return &c.next;
    return m_left.track == piece ? &m_left : nullptr;
}

void CarStepSpan::Keep(Track& found, const TrkPos& pos)
{
    Tracks* const onTracks = pos.GetTracks();
    if (!onTracks) [[unlikely]] {
        const int32_t sample = directionSample;
        *this = CarStepSpan();
        directionSample = sample;
        return; // nothing kept
    }
    // While the walk goes on over the same list, what it found of a piece
    // stands. Of a length not above 0 only TrackLength may tell, as it
    // resolves the piece.
    const bool going = track && onTracks == tracks && trackList->GetGeneration() == generation;
    const Shape* known = going ? KnownShape(&found) : nullptr;
    Shape shape;
    if (known && known->length > 0)
        shape = *known;
    m_left = going ? Shape{track, trackNumber, trackLength, straight, start, end, length} : Shape{};
    m_deadEnd[0] = m_deadEnd[1] = -1;
    m_crossing[0].known = m_crossing[1].known = 0;

    track = &found;
    tracks = onTracks;
    trackList = &tracks->GetTrackList();
    generation = trackList->GetGeneration();
    trackNumber = pos.GetTrackNumber();
    if (shape.track) {
        trackLength = shape.length;
        straight = shape.straight;
        start = shape.start;
        end = shape.end;
        length = shape.span;
    } else {
        trackLength = TrkPos::TrackLength(&found);
        straight = found.GetStraightSpan(start, end, length);
    }
    quick = trackLength > 0 && !found.IsHidden();
    roomy = false;
    if (straight) {
        line.Set(start, end, length);
        roomy = line.roomy && trackLength <= 2 * length;
    }
}

int CarStepSpan::DirectionSample()
{
    if (directionSample < 0)
        directionSample = CarDirectionSampleNow();
    return directionSample;
}

bool CarStepSpan::IsDeadEndAhead(const TrkPos& pos)
{
    int8_t& known = m_deadEnd[pos.IsHeadingToStart() ? 1 : 0];
    if (known < 0)
        known = pos.IsDeadEndAhead() ? 1 : 0;
    return known != 0;
}

const CarStepSpan::Crossing& CarStepSpan::CrossingAhead(const TrkPos& pos, bool toStart)
{
    Crossing& c = m_crossing[toStart ? 1 : 0];
    if (c.known == 0) {
        // The crossing looks at the track and the facing only; a plain one
        // tells nobody, so the exit is all it needs.
        int exitTrack = 0, exitEnd = 0;
        c.known = pos.FindPlainExit(*track, toStart, exitTrack, exitEnd) ? 1 : -1;
        if (c.known > 0) {
            Shape& next = c.next;
            c.headingToStart = exitEnd == 1;
            // Most often back onto the piece the walk has just left, found by
            // its number in the same list.
            if (m_left.track && exitTrack == m_left.number && m_left.length > 0) {
                next = m_left;
            } else {
                next.track = tracks->FindTrack(exitTrack);
                next.number = exitTrack;
                // Entering at the end junction measures the piece once more;
                // only a length not above 0 makes that tell.
                next.length = TrkPos::TrackLength(next.track);
                if (exitEnd == 1 && next.length <= 0)
                    next.length = TrkPos::TrackLength(next.track);
                next.straight =
                    next.track && next.track->GetStraightSpan(next.start, next.end, next.span);
            }
        }
    }
    return c;
}

namespace {

// What GetPointAt gives, from the end points kept for a straight piece.
CPoint PointOnShape(const Track& t, bool isStraight, const CPoint& a, const CPoint& b, double ab,
                    int d)
{
    return isStraight ? PointAlongLineOfDistance(a, b, ab, d) : t.GetPointAt(d);
}

} // namespace

inline bool CarStepSpan::WalkPoint(const TrkPos& pos, int distance, bool toStart, CPoint& point,
                                   int& got)
{
    const int at = pos.GetDistFromStart();
    const int toJxn = toStart ? at : trackLength - at;
    if (distance <= 0 || toJxn <= 0)
        return false; // at the junction the walk asks for an open end first
    if (distance > toJxn)
        return WalkAcross(pos, distance, toStart, point, got);
    const int d = toStart ? at - distance : at + distance;
    got = distance;
    if (roomy && d > 0) [[likely]] {
        // The same point as from the end points, by the line's own lanes.
        CPoint unused;
        PointsAlongRoomyLine(line, d, d, point, unused);
        return true;
    }
    point = PointOnShape(*track, straight, start, end, length, d);
    return true;
}

bool CarStepSpan::WalkAcross(const TrkPos& pos, int distance, bool toStart, CPoint& point,
                             int& got)
{
    const int at = pos.GetDistFromStart();
    const int toJxn = toStart ? at : trackLength - at;
    const Crossing& c = CrossingAhead(pos, toStart);
    if (c.known < 0) {
        point = PointOnShape(*track, straight, start, end, length, toStart ? 0 : trackLength);
        got = toJxn;
        return true;
    }
    // Within the next piece only: a walk beyond it crosses again.
    const Shape& next = c.next;
    const int rest = distance - toJxn;
    if (!next.track || rest > next.length)
        return false;
    point = PointOnShape(*next.track, next.straight, next.start, next.end, next.span,
                         c.headingToStart ? next.length - rest : rest);
    got = distance;
    return true;
}

namespace {

// The points of a roomy line at two lengths, as PointsAlongRoomyLine finds
// them, taken as the vector from the second to the first and their midpoint
// (each half rounded toward zero), both lanes at once.
[[gnu::always_inline]] inline void DirectionAlongRoomyLine(const LineAlong& line, double first,
                                                           double second, CPoint& dir,
                                                           CPoint& centre)
{
    typedef uint32_t UIntLanes __attribute__((vector_size(8)));
    IntLanes ix, iy;
    RoundedRoomyLanes(line, first, second, ix, iy);
    // Lanes x and y of the first point, then of the second.
    const IntLanes a = __builtin_shufflevector(ix, iy, 0, 2);
    const IntLanes b = __builtin_shufflevector(ix, iy, 1, 3);
    const IntLanes d = a - b;
    const IntLanes sum = a + b;
    const IntLanes mid = (sum + (IntLanes)((UIntLanes)sum >> 31)) >> 1;
    dir = CPoint(d[0], d[1]);
    centre = CPoint(mid[0], mid[1]);
}

} // namespace

namespace {

// Both samples on the track itself: a straight piece's points from the
// walk's kept ends, when they are that piece's.
[[gnu::always_inline]] inline void SampleCarTrackPoints(const Track& track, const CarStepSpan* span,
                                                        int first, int second, CPoint& a, CPoint& b)
{
    if (span && span->track == &track && span->straight) {
        // Both lengths on the piece, the second the shorter.
        if (span->roomy && second > 0 && first >= second && first <= span->trackLength)
            [[likely]]
            PointsAlongRoomyLine(span->line, first, second, a, b);
        else
            PointsAlongLineOfDistance(span->start, span->end, span->length, first, second, a, b);
    } else {
        track.GetPointsAt(first, second, a, b);
    }
}

} // namespace

inline CPoint Car::SampleDirection(Track* track, CPoint& centre, bool& bothReached) const
{
    CarStepSpan* span = m_train ? m_train->GetStepSpan() : nullptr;
    if (span && track && span->track != track)
        span->Keep(*track, m_pos);
    const int sample = m_length * (span ? span->DirectionSample() : CarDirectionSampleNow()) / 16;
    // Most cars stand clear of their track's ends: both samples are points
    // of the car's own track, and walking there would come to the same.
    const int at = m_pos.GetDistFromStart();
    const int length = !track ? 0 : span ? span->trackLength : TrkPos::TrackLength(track);
    if (track && sample >= 0 && at - sample >= 0 && at + sample <= length) [[likely]] {
        CPoint a, b;
        SampleCarTrackPoints(*track, span, at + sample, at - sample, a, b);
        centre = CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        bothReached = true;
        return CPoint(a.x - b.x, a.y - b.y);
    }
    return SampleAcrossEnds(sample, centre, bothReached);
}

// A plain walk of the sample from the position toward one end; during a
// train step the kept piece answers most of them without walking.
inline CPoint Car::SampleWalk(int sample, bool toStart, CarStepSpan* span, int& got) const
{
    CPoint point;
    if (span && span->Holds(m_pos) && span->WalkPoint(m_pos, sample, toStart, point, got))
        return point;
    TrkPos walk = m_pos;
    walk.SetHeadingToStart(toStart);
    got = walk.Move(sample, TRK_CROSS_PLAIN);
    return walk.GetPoint();
}

CPoint Car::SampleAcrossEnds(int sample, CPoint& centre, bool& bothReached) const
{
    CarStepSpan* span = m_train ? m_train->GetStepSpan() : nullptr;
    int gotEnd = 0, gotStart = 0;
    const CPoint a = SampleWalk(sample, false, span, gotEnd);
    const CPoint b = SampleWalk(sample, true, span, gotStart);
    bothReached = gotEnd == sample && gotStart == sample;
    if (bothReached)
        centre = CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
    return CPoint(a.x - b.x, a.y - b.y);
}

CPoint Car::ComputeDirection(CPoint& centre) const
{
    bool bothReached = false;
    return SampleDirection(m_pos.GetTrack(), centre, bothReached);
}

[[gnu::always_inline]] inline void Car::SetOutlineAt(const CPoint& dir, const CPoint& centre,
                                                     bool force)
{
    if (force || dir != m_outlineShape.dir)
        ShapeCarOutline(m_outlineShape, dir.x, dir.y, m_length, m_width, CarIsFlipped(*this));
    m_outlineShape.SetCentre(centre);
    rect = m_outlineShape.bounds;
}

void Car::PlaceOutline(Track& track, bool force)
{
    CPoint centre;
    bool bothReached = false;
    const CPoint dir = SampleDirection(&track, centre, bothReached);
    if (!bothReached)
        centre = track.GetPointAt(m_pos.GetDistFromStart());
    SetOutlineAt(dir, centre, force);
}

[[gnu::always_inline]] inline void Car::PlaceOnKeptSpan(CarStepSpan& span)
{
    const int sample = m_length * span.DirectionSample() / 16;
    const int at = m_pos.GetDistFromStart();
    if (sample >= 0 && at - sample >= 0 && at + sample <= span.trackLength) [[likely]] {
        // Both samples on the piece: on a roomy line the one check left is
        // that the nearer one is past the start.
        if (span.roomy && at - sample > 0) [[likely]] {
            CPoint a, b;
            PointsAlongRoomyLine(span.line, at + sample, at - sample, a, b);
            SetOutlineAt(CPoint(a.x - b.x, a.y - b.y), CPoint((a.x + b.x) / 2, (a.y + b.y) / 2),
                         false);
            return;
        }
        CPoint a, b;
        SampleCarTrackPoints(*span.track, &span, at + sample, at - sample, a, b);
        SetOutlineAt(CPoint(a.x - b.x, a.y - b.y), CPoint((a.x + b.x) / 2, (a.y + b.y) / 2), false);
        return;
    }
    if (sample >= 0 && m_train && m_train->GetStepSpan() == &span) {
        // What PlaceOutline comes to on the kept piece when a sample lies
        // beyond one of its ends.
        CPoint centre;
        bool bothReached = false;
        const CPoint dir = SampleAcrossEnds(sample, centre, bothReached);
        if (!bothReached)
            centre = span.track->GetPointAt(at);
        SetOutlineAt(dir, centre, false);
        return;
    }
    PlaceOutline(*span.track, false);
}

[[gnu::always_inline]] inline bool Car::FollowOnSpan(int distance, int mode, CarStepSpan& span,
                                                     bool* linkReached)
{
    // Move's quick path with the piece known: on no link, watching for
    // nothing, and the move stays on the piece. Near the junction ahead only
    // an open end there stops the car.
    if (!(flags & CARF_CROSSING_LINK) && m_trigger.GetTrackNumber() <= 0 && m_pos.GetTracks())
        [[likely]] {
        bool kept = span.Holds(m_pos);
        if (!kept) {
            if (Track* track = m_pos.GetTrack()) {
                span.Keep(*track, m_pos);
                kept = true;
            }
        }
        if (kept && span.quick) [[likely]] {
            int halfCar = GetLength() / 2;
            if (m_pos.DistanceToJxnOn(span.trackLength) <= halfCar && !span.IsDeadEndAhead(m_pos))
                halfCar = 0;
            if (m_pos.MoveWithinLength(span.trackLength, distance, halfCar)) [[likely]] {
                if (linkReached)
                    *linkReached = false;
                m_crashed = false;
                m_preMoveRect = rect;
                m_moved = distance;
                span.track->SetTraversed(true);
                PlaceOnKeptSpan(span);
                return true;
            }
        }
    }
    return Move(distance, mode, nullptr, linkReached);
}

bool Car::Follow(int distance, int mode, CarStepSpan& span, bool* linkReached)
{
    return FollowOnSpan(distance, mode, span, linkReached);
}

void Car::FollowMiddleCars(Car* cars, int first, int last, int count, int distance,
                           CarStepSpan& span, CRect& before)
{
    // The box is widened in one register with no call on the way for most
    // cars. Its left and top lanes hold their values inverted, so that every
    // lane takes the larger value (the inversion turns the order round and
    // never overflows).
    typedef int32_t Box __attribute__((vector_size(16)));
    const Box invertLow = {-1, -1, 0, 0};
    const bool hadBox = before.left < before.right && before.top < before.bottom;
    Box box = hadBox ? Box{~before.left, ~before.top, before.right, before.bottom}
                     : Box{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

    // While the kept piece is a roomy straight one, what every car on it
    // reads is held here, out of reach of the cars' stores: a car that
    // stands on it, clear of both its ends after the move, moves without a
    // call, and with both samples inside the piece takes its outline too.
    // Any other car takes the general way, after which the piece is read
    // again.
    Track* runTrack = nullptr;
    const Tracks* runTracks = nullptr;
    int32_t runNumber = 0;
    int32_t runLength = 0;
    LineAlong runLine;
    int sampleFactor = -1;
    // The sample of the last car's length, which most cars share.
    int sampledLength = -1;
    int sample = 0;
    auto readRun = [&] {
        runTrack = span.track && span.quick && span.roomy &&
                           span.trackList->GetGeneration() == span.generation
                       ? span.track
                       : nullptr;
        if (!runTrack)
            return;
        runTracks = span.tracks;
        runNumber = span.trackNumber;
        runLength = span.trackLength;
        runLine = span.line;
    };
    if (distance > 0)
        readRun();

    for (int i = first; i < last; ++i) {
        // Asking for the memory of a car two ahead early hides the wait.
        if (i + 2 < count)
            cars[i + 2].PrefetchForMove();
        Car& car = cars[i];
        Box r;
        std::memcpy(&r, &car.rect, sizeof r);
        // Left below right and top below bottom, in every lane.
        const Box open = r < __builtin_shufflevector(r, r, 2, 3, 2, 3);
        const Box filled =
            __builtin_shufflevector(open, open, 0, 0, 0, 0) & __builtin_shufflevector(open, open, 1, 1, 1, 1);
        const Box lanes = r ^ invertLow;
        box ^= (box ^ lanes) & ((lanes > box) & filled);

        TrkPos& pos = car.m_pos;
        if (runTrack && !(car.flags & CARF_CROSSING_LINK) && car.m_trigger.GetTrackNumber() <= 0 &&
            pos.GetTrackNumber() == runNumber && pos.GetTracks() == runTracks &&
            pos.DistanceToJxnOn(runLength) > car.m_length / 2 &&
            pos.MoveWithinLength(runLength, distance, car.m_length / 2)) [[likely]] {
            car.m_crashed = false;
            car.m_preMoveRect = car.rect;
            car.m_moved = distance;
            runTrack->SetTraversed(true);
            if (car.m_length != sampledLength) [[unlikely]] {
                if (sampleFactor < 0)
                    sampleFactor = span.DirectionSample();
                sampledLength = car.m_length;
                sample = sampledLength * sampleFactor / 16;
            }
            const int at = pos.GetDistFromStart();
            if (sample >= 0 && at - sample > 0 && at + sample <= runLength) [[likely]] {
                CPoint dir, centre;
                DirectionAlongRoomyLine(runLine, at + sample, at - sample, dir, centre);
                car.SetOutlineAt(dir, centre, false);
            } else {
                // Placing the car reads the piece, and may look across its
                // ends, but keeps no other piece.
                car.PlaceOnKeptSpan(span);
            }
            continue;
        }
        car.FollowOnSpan(distance, TRK_CROSS_MIDDLE, span, nullptr);
        if (distance > 0)
            readRun();
    }
    if (box[0] != INT_MIN)
        before = CRect(~box[0], ~box[1], box[2], box[3]);
}

int Car::SetPosition(const TrkPos& pos, bool force)
{
    if (&pos != &m_pos)
        m_pos = pos;
    if (!m_pos.GetTracks())
        m_pos.SetTracks(GetTracks());
    // The position keeps its track between ticks; it asks the list again
    // whenever the list has changed.
    Track* track = m_pos.GetTracks() ? m_pos.GetTrack() : nullptr;
    if (!track)
        return -1;
    PlaceOutline(*track, force);
    return 0;
}

void Car::UpdateBounds()
{
    if (m_pos.GetTrack())
        SetPosition(m_pos, false);
}

void Car::UpdateOutline()
{
    m_outlineShape.SetShape(m_crashDir.x, m_crashDir.y, m_length, m_width, IsFlipped());
    m_outlineShape.SetCentre(m_crashCentre);
    rect = m_outlineShape.bounds;
}

std::array<CPoint, 4> Car::GetGrownCorners(int grow) const
{
    CarOutline grown = m_outlineShape;
    grown.SetShape(grown.dir.x, grown.dir.y, grown.len + grow * 2, grown.wid + grow * 2,
                   IsFlipped());
    grown.SetCentre(m_outlineShape.centre);
    return grown.GetCorners();
}

namespace {

CPoint Midpoint(const CarOutline& o, int i, int j)
{
    return CPoint((o.corner[i].x + o.corner[j].x + 2 * o.centre.x) / 2,
                  (o.corner[i].y + o.corner[j].y + 2 * o.centre.y) / 2);
}

// The box of two corners, at least 2 * minHalf wide and high.
CRect EndBox(const CarOutline& o, int i, int j, int minHalf)
{
    CRect r(o.corner[i].x + o.centre.x, o.corner[i].y + o.centre.y, o.corner[j].x + o.centre.x,
            o.corner[j].y + o.centre.y);
    r.NormalizeRect();
    const int need = 2 * minHalf;
    if (r.Width() < need) {
        r.left -= (need - r.Width()) / 2;
        r.right = r.left + need;
    }
    if (r.Height() < need) {
        r.top -= (need - r.Height()) / 2;
        r.bottom = r.top + need;
    }
    return r;
}

} // namespace

CPoint Car::GetEndMidpoint() const
{
    return (flags & CARF_BACKWARDS) ? Midpoint(m_outlineShape, 2, 3)
                                    : Midpoint(m_outlineShape, 0, 1);
}

CPoint Car::GetEdgeMidpoint(int edge) const
{
    return edge == 2 ? Midpoint(m_outlineShape, 2, 3) : Midpoint(m_outlineShape, 0, 1);
}

void Car::GetEndRects(CRect& lead, CRect& other, int minHalf) const
{
    const bool backwards = (flags & CARF_BACKWARDS) != 0;
    const bool frontLeads = backwards == (m_train && m_train->IsReversed());
    const CRect front = EndBox(m_outlineShape, 0, 1, minHalf);
    const CRect back = EndBox(m_outlineShape, 2, 3, minHalf);
    lead = frontLeads ? front : back;
    other = frontLeads ? back : front;
}

CRect Car::GetLeadEndRect() const
{
    CRect lead, other;
    GetEndRects(lead, other, 10);
    return lead;
}

bool Car::HitTestPoint(const CPoint& pt, bool exact, int minSize) const
{
    if (flags & CARF_CROSSING_LINK)
        return false;
    CRect r = rect;
    if (r.Width() < minSize) {
        r.InflateRect((minSize - r.Width()) / 2, 0);
        exact = false;
    }
    if (r.Height() < minSize) {
        r.InflateRect(0, (minSize - r.Height()) / 2);
        exact = false;
    }
    if (!r.PtInRect(pt))
        return false;
    if (!exact)
        return true;
    const std::array<CPoint, 4> c = GetCorners();
    // Row by row: corners 0 1 along the front, 3 2 along the back.
    return PointInQuad(pt, c[0], c[1], c[2], c[3]);
}

void Car::ExchangeXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("type", IntToStr(m_kind));
        if (m_outline != 0)
            elem.AddAttr("outl", ColorToString(m_outline, true));
        elem.AddAttr("fill", ColorToString(m_fill, true));
        elem.AddAttr("len", IntToStr(m_length));
        elem.AddAttr("wid", IntToStr(m_width));
        elem.AddAttr("label", m_label);
        if (m_loaded)
            elem.AddAttr(GetLoadedAttrName(), "1");
        if (!m_loadName.IsEmpty())
            elem.AddAttr("loadname", m_loadName);
        if (!m_tname.IsEmpty() && m_tname.GetAt(0) != '$') {
            if (g_rememberedTrainName.IsEmpty()) {
                g_rememberedTrainName = m_tname;
                elem.AddAttr("tname", m_tname);
            } else if (m_tname.CompareNoCase(g_rememberedTrainName) == 0) {
                elem.AddAttr("tname", "$");
            } else {
                elem.AddAttr("tname", m_tname);
            }
        }
        if (!m_note.IsEmpty())
            elem.AddAttr("carnote", m_note);
        if (!m_dest.IsEmpty())
            elem.AddAttr("dest", m_dest);
        CString coll = m_collName, cartype = m_carType, collId = m_collId;
        if (IsDefaultCollectionName(coll)) {
            if (!m_savedTypeRef.IsEmpty()) {
                // A car on a fallback type keeps its own reference in the file.
                SplitTypeRef(m_savedTypeRef, coll, cartype, collId);
            } else {
                coll.Empty();
            }
        }
        if (!coll.IsEmpty())
            elem.AddAttr("collname", coll);
        if (!cartype.IsEmpty())
            elem.AddAttr("cartype", cartype);
        if (!collId.IsEmpty())
            elem.AddAttr("coll_id", collId);
        if (!m_propStr.IsEmpty())
            elem.AddAttr("prop_str", m_propStr);
        if (!m_aar.IsEmpty())
            elem.AddAttr("aaro", m_aar);
        // Paint jobs marked "R" are made afresh, not stored.
        auto storedJob = [](const CString& job) {
            return !job.IsEmpty() && job.GetAt(0) != 'R' && job.GetAt(0) != 'r';
        };
        if (storedJob(m_pjob))
            elem.AddAttr("pjob", m_pjob);
        if (storedJob(m_pjobTop))
            elem.AddAttr("pjob_t", m_pjobTop);
        m_pos.ExchangeXml(elem, false);
        return;
    }

    // The type reference below replaces whatever link the car had; the
    // link is made again once the whole layout is read.
    m_typeIndex = -1;
    m_collection = nullptr;
    m_collFile.Empty();
    m_kind = StrToInt(elem.GetAttr("type"));
    m_outline = StringToColor(elem.GetAttr("outl"), true);
    m_fill = StringToColor(elem.GetAttr("fill"), true);
    m_length = CheckedSize(StrToInt(elem.GetAttr("len")), "len");
    m_width = CheckedSize(StrToInt(elem.GetAttr("wid")), "wid");
    m_label = elem.GetAttr("label");
    const bool backE = elem.GetAttr("back_e") == "1";
    const CString fs = elem.GetAttr("fs");
    m_loaded = elem.GetAttr(GetLoadedAttrName()) == "1";
    m_loadName = elem.GetAttr("loadname");
    if (m_loadName.CompareNoCase("nt") == 0)
        m_loadName = "mt";
    CString tname = elem.GetAttr("tname");
    if (!tname.IsEmpty()) {
        if (g_rememberedTrainName.IsEmpty())
            g_rememberedTrainName = tname;
        else if (tname.CompareNoCase("$") == 0)
            tname = g_rememberedTrainName;
    }
    m_tname = tname;
    m_note = elem.GetAttr("carnote");
    m_dest = elem.GetAttr("dest");
    m_collId = elem.GetAttr("coll_id");
    m_collName = elem.GetAttr("collname");
    m_carType = elem.GetAttr("cartype");
    m_propStr = elem.GetAttr("prop_str");
    m_aar = elem.GetAttr("aaro");
    m_pjob = elem.GetAttr("pjob");
    m_pjobTop = elem.GetAttr("pjob_t");
    if (m_collId.IsEmpty() && m_collName.IsEmpty()) {
        m_collName = "Default";
        if (m_carType.IsEmpty() && m_kind >= 0)
            m_carType = GetCarKindName(m_kind);
    }
    m_pos.ExchangeXml(elem, true);
    if (!fs.IsEmpty()) {
        const bool reversed = m_train && m_train->IsReversed();
        const bool back = ((fs == "1") == m_pos.IsHeadingToStart()) == reversed;
        flags = back ? (flags | CARF_BACKWARDS) : (flags & ~CARF_BACKWARDS);
    } else if (backE) {
        flags |= CARF_BACKWARDS;
    }
}
