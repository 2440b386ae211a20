/*
 * Fills chosen tracks with random trains and clears away the ones that stood there. Run drives it:
 * TargetCarCount marks the tracks and sets the goal, old trains go, BuildSegments cuts the marked
 * tracks, and MakeTrainForSegment fills the shuffled pieces until the goal is met. The RRF_MARK
 * flag on the tracks carries the choice from step to step, so marking must come before cutting.
 * MakeTrainForSegment also sets m_available, which AddCarIfFits reads for each car. Random choices
 * made here draw from m_random, so the order of the draws is part of the result.
 */
#include "trains/TrainGenerator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "MessageBox.h"
#include "foundation/StringHelpers.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Numbers ahead of the name in the settings text. Parse demands nine but keeps seven; Format
// writes zeros for the last two.
constexpr int kFieldsBeforeName = 9;
constexpr int kShortTrack = 1800;  // shorter tracks get one segment
constexpr int kLongTrack = 7200;   // longer ones one segment more
constexpr int kEndClearance = 30;  // between the first car and the segment's end
constexpr int kNoCollectionCarLength = 600;
constexpr int kClearanceStep = 10; // along the tracks, when looking for room

// How far along the track from its junction at that end a car of the
// width stands clear of the other tracks that leave the junction on its
// side (a turnout's other route, a yard ladder): the car's body and one
// on the other track do not meet. Tracks that leave the other way, and a
// dead end, need only the end clearance.
int ClearanceFromJxn(const Track& track, int end, int width)
{
    // End 0 is the track's start and end 1 its far end. The method steps a trial point away from
    // the junction until no sampled point of a neighbouring track is nearer than the width, and
    // keeps the largest result over the neighbours.
    const Jxn* jxn = track.GetJxnAtEnd(end);
    const int length = track.GetLength();
    int clearance = kEndClearance;
    // A populator without a collection passes width 0 and so gets the plain end clearance.
    if (!jxn || jxn->GetLinkCount() <= 1 || length <= 0 || width <= 0)
        return clearance;
    const CPoint at = jxn->GetPoint();
    const auto along = [](const Track& t, bool fromStart, int d) {
        const int clamped = std::clamp(d, 0, t.GetLength());
        return t.GetPointAt(fromStart ? clamped : t.GetLength() - clamped);
    };
    const auto apart = [](CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); };
    // A point one car width along each track stands for the direction in which it leaves the
    // junction.
    const CPoint ahead = along(track, end == 0, width);
    for (int i = 0; i < jxn->GetLinkCount(); ++i) {
        const Track* other = jxn->GetLinkTrack(i);
        if (!other || other == &track || other->GetLength() <= 0)
            continue;
        const bool otherFromStart = other->GetJxnAtEnd(0) == jxn;
        const CPoint otherAhead = along(*other, otherFromStart, width);
        const double dot = double(ahead.x - at.x) * (otherAhead.x - at.x) + double(ahead.y - at.y) * (otherAhead.y - at.y);
        // With the junction at 0,0 and this track ahead at 100,0, a turnout leg at 95,30 gives
        // 9500 and is tested, while a track going on at -100,0 gives -10000 and is skipped.
        if (dot <= 0)
            continue;
        int d = kEndClearance;
        for (; d < length / 2; d += kClearanceStep) {
            const CPoint p = along(track, end == 0, d);
            // The junction itself counts as a point of the other track. On a straight track with
            // width 100 the trial therefore runs 30, 40 and so on, and cannot end before 100.
            double nearest = apart(p, at);
            // Bounds the samples on the other track: its points further along than this are not
            // looked at.
            const int reach = std::min(other->GetLength(), d + 2 * width);
            for (int s = 0; s <= reach; s += kClearanceStep)
                nearest = std::min(nearest, apart(p, along(*other, otherFromStart, s)));
            if (nearest >= width)
                break;
        }
        // Half the length is the cap for a neighbour that never gets far enough away, so that room
        // claimed from one end does not reach past the middle.
        clearance = std::max(clearance, std::min(d, length / 2));
    }
    return clearance;
}

} // namespace

// --- settings

bool TrainGenSettings::Parse(const CString& text)
{
    // Numbers are read into a local array and copied only once all nine are good, so a bad text
    // leaves the record as it was.
    int32_t numbers[kFieldsBeforeName] = {};
    int from = 0;
    for (int i = 0; i < kFieldsBeforeName; ++i) {
        const int comma = text.Find(',', from);
        if (comma < 0)
            return false;
        CString field = text.Mid(from, comma - from);
        field.Trim();
        if (!ParseLongStrict(field, numbers[i]))
            return false;
        from = comma + 1;
    }
    // All text after the ninth comma is the name, which is how a name keeps its own commas.
    CString name = text.Mid(from);
    name.Trim();
    fillPercent = numbers[0];
    trackChoice = numbers[1];
    // Only the value 1 switches a choice on; other numbers count as off. The minimum track length
    // and the chances are not in the text and keep their values.
    engines = numbers[2] == 1;
    freight = numbers[3] == 1;
    passenger = numbers[4] == 1;
    kindMask = static_cast<uint32_t>(numbers[5]);
    dieselShare = numbers[6];
    collectionName = name;
    return true;
}

CString TrainGenSettings::Format() const
{
    CString text;
    // The two zeros fill the eighth and ninth places, without which Parse would take the name for
    // a number.
    text.Format("%d, %d, %d, %d, %d, %d, %d, %d, %d, %s", fillPercent, trackChoice, engines ? 1 : 0,
                freight ? 1 : 0, passenger ? 1 : 0, static_cast<int32_t>(kindMask), dieselShare, 0,
                0, collectionName.c_str());
    return text;
}

bool TrainGenSettings::IncludesKind(int kind) const
{
    return kind >= 0 && kind < 32 && (kindMask >> kind) & 1u;
}

void TrainGenSettings::SetMaskBit(int kind, bool on)
{
    // A shift by 32 or more, or by a negative count, is undefined for a 32-bit mask, so kinds
    // outside 0 to 31 are ignored.
    if (kind < 0 || kind >= 32)
        return;
    const uint32_t bit = 1u << kind;
    kindMask = on ? kindMask | bit : kindMask & ~bit;
}

bool TrainGenSettings::AnyFreightKindIncluded() const
{
    // MakeTrainForSegment relies on this answer before it draws freight kinds in a loop that ends
    // only on an included one.
    for (int kind = CARKIND_REEFER; kind <= CARKIND_FLATCAR; ++kind)
        if (IncludesKind(kind))
            return true;
    return false;
}

// --- the populator

TrainPopulatorEx::TrainPopulatorEx(Layout* layout, const TrainGenSettings& settings,
                                   CarCollectionEx* collection, Rand15Source random)
    : m_layout(layout), m_settings(settings), m_collection(collection), m_random(std::move(random))
{
    if (m_collection) {
        m_averageLength = m_collection->GetAverageLength();
        // Width is taken over all types of the collection, whether or not the settings include
        // their kind, so the clearance suits whichever car is drawn.
        for (const CartypeEx& type : m_collection->GetTypes())
            m_widestCar = std::max(m_widestCar, type.width);
    } else {
        m_averageLength = kNoCollectionCarLength;
    }
}

bool TrainPopulatorEx::CanGenerate(CString* why) const
{
    // The average length is a divisor in TargetCarCount and MakeTrainForSegment, so neither
    // calculation may run while this is false.
    if (m_averageLength > 0)
        return true;
    if (why)
        why->Format("The car collection \"%s\" has no car types with a length, so no trains can "
                    "be generated from it.",
                    m_collection ? m_collection->name.c_str() : "");
    return false;
}

void TrainPopulatorEx::MarkEligibleTracks()
{
    if (!m_layout)
        return;
    for (CObj* obj : m_layout->GetTracks().GetTrackList().Items()) {
        Track* track = AsTrack(obj);
        if (!track)
            continue;
        // The mark is cleared before any test, so a track refused below does not keep one from an
        // earlier call.
        track->ClearFlags(RRF_MARK);
        // The length is read afresh after the links are resolved, and the minimum length is tested
        // on that value.
        if (track->GetLength() <= 0)
            track->ResolveLinks();
        if (track->GetLength() < m_settings.minTrackLength || track->IsOnTurntable() ||
            track->HasFlags(RRF_TUNNEL))
            continue;
        bool chosen = true;
        switch (m_settings.trackChoice) {
        case TrainGenSettings::kSelectedTracks:
            chosen = track->IsSelected();
            break;
        case TrainGenSettings::kStraightTracks:
            chosen = !track->IsCurve();
            break;
        // Only whether there is an open end matters here; which end it is goes unused.
        case TrainGenSettings::kStubTracks: {
            int end = -1;
            chosen = track->GetOpenEnd(end, false);
            break;
        }
        default:
            break;
        }
        if (chosen)
            track->AddFlags(RRF_MARK);
    }
}

int TrainPopulatorEx::TargetCarCount()
{
    // Marking comes first because the sum below reads the marks. It happens even when 0 is
    // returned.
    MarkEligibleTracks();
    if (!m_layout || !CanGenerate())
        return 0;
    int64_t total = 0;
    for (CObj* obj : m_layout->GetTracks().GetTrackList().Items())
        if (const Track* track = AsTrack(obj); track && track->HasFlags(RRF_MARK))
            total += track->GetLength();
    // The product is formed in 64 bits. For 20000 units of track at 50 percent and an average car
    // of 600, this gives 10000 / 600, or 16 cars.
    return static_cast<int>(total * m_settings.fillPercent / 100 / m_averageLength);
}

int TrainPopulatorEx::SegmentLimit(int length) const
{
    // Trains with passenger cars, or with engine, freight and caboose together, get fewer and so
    // longer pieces. A length of 1799 allows 1 piece, 1800 allows 2 or 3, and 7200 allows 3 or 4.
    if (length < kShortTrack)
        return 1;
    const bool isLong = length >= kLongTrack;
    if (m_settings.passenger ||
        (m_settings.engines && m_settings.freight && m_settings.IncludesKind(CARKIND_CABOOSE)))
        return isLong ? 3 : 2;
    return isLong ? 4 : 3;
}

void TrainPopulatorEx::BuildSegments()
{
    m_segments.clear();
    if (!m_layout)
        return;
    for (CObj* obj : m_layout->GetTracks().GetTrackList().Items()) {
        const Track* track = AsTrack(obj);
        if (!track || !track->HasFlags(RRF_MARK))
            continue;
        const int length = track->GetLength();
        const int n = Between(1, SegmentLimit(length));
        // The division drops its remainder: 2000 cut in three gives pieces of 666, ending at 666,
        // 1332 and 1998. SegmentRoom allows for those last units when it looks for the final
        // piece.
        const int piece = length / n;
        for (int k = 0; k < n; ++k)
            m_segments.push_back({track->id, k * piece, (k + 1) * piece});
    }
}

int TrainPopulatorEx::RandomTypeOfKind(int kind) const
{
    return m_collection ? m_collection->FindRandomCartypeOfKind(kind, m_random) : -1;
}

bool TrainPopulatorEx::AddCarIfFits(Train& train, int typeIndex)
{
    // Having no type is not a lack of room: the car is skipped and true lets the rest of the train
    // go on.
    if (typeIndex < 0 || !m_collection || typeIndex >= m_collection->GetCount())
        return true;
    // The car, and the gap before it, must fit in the room left.
    const int length = m_collection->GetTypes()[static_cast<size_t>(typeIndex)].length;
    const int gap = train.IsEmpty() ? 0 : m_collection->GetCarGap();
    // An exact fill is refused too. With 1800 available, a train of 1100 and a gap of 10, a car of
    // 689 is added and one of 690 is not.
    if (length + gap + train.GetLength() >= m_available)
        return false;
    // The train stands on no track until it is whole, so the fit test along
    // the track would refuse every car after the first; the segment's length
    // is the test here.
    train.AddNewCar(m_collection, typeIndex, false, false, true);
    return true;
}

template <typename NewType>
bool TrainPopulatorEx::AddCarGroup(Train& train, int count, NewType&& newType)
{
    int type = -1;
    for (int i = 0; i < count; ++i) {
        // The first car has nothing to repeat, so it draws a type without spending a draw on the
        // repeat chance. A type of -1 can be repeated as well, which adds nothing.
        if (i == 0 || !(Percent() < m_settings.repeatChance))
            type = newType();
        if (!AddCarIfFits(train, type))
            return false;
    }
    return true;
}

Train* TrainPopulatorEx::MakeTrainForSegment(const Segment& segment)
{
    if (!m_layout)
        return nullptr;
    const TrainGenSettings& s = m_settings;
    Trains& trains = m_layout->GetTrains();
    int from = segment.start, to = segment.end;
    SegmentRoom(segment, from, to);
    // Clearances can take more than a short segment holds; the room is then 0 and no car fits.
    m_available = std::max(0, to - from);
    // The train joins the layout's list before it has any cars, which is why an empty one must be
    // removed again below.
    Train* train = trains.GetTrainAt(trains.CreateTrain(false, true));
    if (!train)
        return nullptr;

    // What the train gets; the draws come in this order.
    const bool noCars = !s.freight && !s.passenger;
    // When no cars are wanted the engine is certain and no draw is made for it.
    const bool engine = s.engines && (noCars || Percent() <= s.engineChance);
    // Steam needs a draw above the diesel share: at a share of 50, a draw of 51 gives steam and 50
    // a diesel.
    const bool steam = engine && s.dieselShare < Percent();
    const bool passenger = s.passenger && (!s.freight || Percent() <= s.passengerChance);
    // This is a second draw, separate from the passenger one. When both sorts are allowed a train
    // can therefore get both, or neither and consist of engine and caboose alone.
    const bool freight =
        s.freight && (!s.passenger || (s.AnyFreightKindIncluded() && Percent() > s.passengerChance));
    // With engines and cars all switched off the caboose is certain; otherwise it depends on its
    // chance.
    const bool caboose = s.IncludesKind(CARKIND_CABOOSE) &&
                         ((!s.engines && noCars) || Percent() <= s.cabooseChance);

    // Room for 10 average cars becomes a number from 6 to 10, so long segments are not always
    // filled. Up to 5 the number stays.
    int places = m_available / m_averageLength;
    if (places > 5)
        places = Between(2 * places / 3, places);
    // A steam engine takes two places, one of them for its tender.
    if (engine)
        places -= steam ? 2 : 1;
    if (caboose)
        places -= 1;
    int freightCount = 0;
    if (freight && passenger)
        freightCount = Between(0, places);
    else if (freight)
        freightCount = places;
    // On a segment with one place a steam engine leaves -1, so the counts are tested for being
    // above 0 before a group is built. Without passenger cars this number is not used.
    const int passengerCount = places - freightCount;

    // Once a car does not fit, room turns false and every later part of the train is left out, the
    // caboose included.
    bool room = true;
    if (engine) {
        const int type = RandomTypeOfKind(steam ? CARKIND_STEAM : CARKIND_DIESEL);
        room = AddCarIfFits(*train, type);
        // The tender is the type that directly follows the engine in the collection. A null
        // collection gives type -1, which stops the test before the collection is used.
        if (room && steam && type >= 0 && type + 1 < m_collection->GetCount() &&
            m_collection->GetTypes()[static_cast<size_t>(type + 1)].IsTender())
            room = AddCarIfFits(*train, type + 1);
    }
    if (room && passenger && passengerCount > 0)
        room = AddCarGroup(*train, passengerCount, [&] {
            return RandomTypeOfKind(Percent() < s.pullmanChance ? CARKIND_PULLMAN : CARKIND_BAGGAGE);
        });
    if (room && freight && freightCount > 0 && s.AnyFreightKindIncluded())
        room = AddCarGroup(*train, freightCount, [&] {
            int kind = CARKIND_REEFER;
            // Kinds are drawn again until an included one comes up; the AnyFreightKindIncluded
            // test above makes sure that there is one.
            do
                kind = Between(CARKIND_REEFER, CARKIND_FLATCAR);
            while (!s.IncludesKind(kind));
            return RandomTypeOfKind(kind);
        });
    if (room && caboose)
        AddCarIfFits(*train, RandomTypeOfKind(CARKIND_CABOOSE));

    // Reached when nothing fitted or the collection had no type of the wanted kinds.
    if (train->IsEmpty()) {
        trains.RemoveTrain(train, true, false);
        return nullptr;
    }
    PlaceTrain(*train, segment);
    return train;
}

void TrainPopulatorEx::SegmentRoom(const Segment& segment, int& from, int& to) const
{
    // Both sides of a cut give up 30, so trains on neighbouring segments stand at least 60 apart.
    from = segment.start + kEndClearance;
    to = segment.end - kEndClearance;
    const Track* track = m_layout ? m_layout->GetTracks().FindTrack(segment.track) : nullptr;
    if (!track)
        return;
    // The first segment begins at the track's start, the last ends within
    // one segment's length of its end.
    if (segment.start == 0)
        from = ClearanceFromJxn(*track, 0, m_widestCar);
    // Less than one more segment remains only after the last one. With pieces of 666 on 2000, 1332
    // + 666 = 1998 is not past the end, but 1998 + 666 is.
    if (segment.end + (segment.end - segment.start) > track->GetLength())
        to = std::min(segment.end, track->GetLength() - ClearanceFromJxn(*track, 1, m_widestCar));
}

void TrainPopulatorEx::PlaceTrain(Train& train, const Segment& segment)
{
    Tracks& tracks = m_layout->GetTracks();
    const Track* track = tracks.FindTrack(segment.track);
    const Jxn* start = track ? track->GetJxnAtEnd(0) : nullptr;
    // From a dead end the train stands at the far end of its segment, facing away.
    const bool deadEnd = !start || start->GetLinkCount() <= 1;
    // The train must hold at least one car; MakeTrainForSegment has removed empty ones by now.
    Car& first = train.GetCars()[0];
    const int half = first.GetLength() / 2;
    int from = segment.start, to = segment.end;
    // The same room that limited the train's length is worked out again, so that the placing
    // agrees with the fit test.
    SegmentRoom(segment, from, to);
    TrkPos pos;
    // Half a car is kept inside the room at the chosen end. With room from 30 to 970 and a first
    // car of 600, that is 670 from a dead end and 330 otherwise.
    if (deadEnd)
        pos.TrkPosOnTrack(&tracks, segment.track, to - half, false);
    else
        pos.TrkPosOnTrack(&tracks, segment.track, from + half, true);
    first.SetPosition(pos, true);
    train.SetReversed(false);
    // The other cars are lined up from the first one, so its position has to be set before this
    // call.
    train.ArrangeCars(false);
}

void TrainPopulatorEx::CountTrainsToReplace(int& trains, int& cars)
{
    trains = cars = 0;
    MarkEligibleTracks();
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    Trains& all = m_layout->GetTrains();
    for (int i = 0; i < all.GetCount(); ++i) {
        const Train* train = all.GetTrainAt(i);
        if (!train)
            continue;
        bool onChosen = false;
        // One car on a marked track is enough. The train then counts once, with all its cars,
        // including those on other tracks.
        for (const Car& car : train->GetCars()) {
            const Track* track = tracks.FindTrack(car.GetPos().GetTrackNumber());
            onChosen = onChosen || (track && track->HasFlags(RRF_MARK));
        }
        if (onChosen) {
            ++trains;
            cars += train->GetCarCount();
        }
    }
}

int TrainPopulatorEx::Run()
{
    CString why;
    if (!CanGenerate(&why)) {
        AppMessageBox(why, MB_OK | MB_ICONWARNING);
        return -1;
    }
    // Without a collection nothing could be built in place of the trains
    // the run would take away.
    if (!m_collection) {
        AppMessageBox("No car collection is chosen, so no trains can be generated.",
                      MB_OK | MB_ICONWARNING);
        return -1;
    }
    // This call sets the marks that the removal loop and BuildSegments depend on.
    const int target = TargetCarCount();
    if (!m_layout)
        return 0;
    Trains& trains = m_layout->GetTrains();
    for (CObj* obj : m_layout->GetTracks().GetTrackList().Items()) {
        const Track* track = AsTrack(obj);
        if (!track || !track->HasFlags(RRF_MARK))
            continue;
        // The search starts anew after each removal, until no train is found on the track.
        while (Train* old = trains.FindTrainOnTrack(track->id))
            trains.RemoveTrain(old, true, true);
    }
    BuildSegments();
    // A uniform shuffle, every draw from the source.
    for (int i = static_cast<int>(m_segments.size()) - 1; i > 0; --i)
        std::swap(m_segments[static_cast<size_t>(i)], m_segments[static_cast<size_t>(Between(0, i))]);
    int made = 0;
    for (const Segment& segment : m_segments) {
        if (const Train* train = MakeTrainForSegment(segment))
            made += train->GetCarCount();
        // The count is compared after a whole train, so the result can pass the target: 14 cars of
        // 16 followed by a train of 5 gives 19.
        if (made >= target)
            break;
    }
    return made;
}
