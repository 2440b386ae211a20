// The AnyRail export: reading, units, scale guess, part reshaping and the
// conversion into a layout's tracks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "modules/AnyLayoutFile.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"

namespace AnyLayoutFileTestHelpers {

const CString kSample = VM_FIXTURES_DIR "/anyrail/Sample.xml";
// Written as the export writes lengths: with their unit.
const CString kUnitSuffixes = VM_FIXTURES_DIR "/anyrail/UnitSuffixes.xml";

// A file of that text in a fresh folder; the folder lives as long as the value.
struct ExportFile {
    explicit ExportFile(const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // ReadFile() finds the whole text on disk.
        std::ofstream(dir.Path() / "Export.xml") << text;
        path = CString((dir.Path() / "Export.xml").string());
    }
    ScopedTempDir dir{"anyrail"};
    CString path;
};

// Both arguments go in as raw XML: `root` is the attribute text of the layout element with its
// quotes, `inner` its children. Nothing is escaped, which lets the tests write broken files too.
std::string Wrap(const std::string& root, const std::string& inner)
{
    return "<?xml version=\"1.0\"?>\n<layout " + root + ">" + inner + "</layout>";
}

std::string OnePart(const std::string& drawing, const std::string& type = "Straight")
{
    return "<parts><part type=\"" + type + "\" id=\"1\" hidden=\"false\"><drawing>" + drawing +
           "</drawing></part></parts>";
}

// A part of lines and arcs given in file units, owned by `file`.
AnyPart& AddPart(AnyLayoutFile& file, const char* type)
{
    // The list owns the part through a smart pointer, so the returned reference stays good when
    // more parts are added. The id keeps its default of 0, which matters where tracks are looked
    // up by part id.
    file.parts.push_back(std::make_unique<AnyPart>(&file));
    auto& part = static_cast<AnyPart&>(*file.parts.back());
    part.type = type;
    return part;
}

// The section is added as a line and then turned into an arc. The radius is measured from `from`
// alone, so the caller must choose `to` on the same circle: (0,0) and (108,36) both lie 180 from
// the centre (0,180).
void AddArc(AnyPart& part, const CPoint& from, const CPoint& to, const CPoint& centre, int nr1, int nr2)
{
    part.AddLine(from, to, nr1, nr2);
    auto* arc = part.Sect(part.Count() - 1);
    arc->kind = TrackSect::kArc;
    arc->centreX = centre.x;
    arc->centreY = centre.y;
    arc->radius = PointDistance(centre, from);
}

// Start and end of each section in drawing order, so that one comparison checks the number of
// sections, their order and their direction.
std::vector<std::pair<CPoint, CPoint>> Lines(const AnyPart& part)
{
    std::vector<std::pair<CPoint, CPoint>> out;
    for (int i = 0; i < part.Count(); ++i)
        out.emplace_back(part.Sect(i)->GetEndPoint(true), part.Sect(i)->GetEndPoint(false));
    return out;
}

// Converts, noting every percentage the conversion reports.
std::vector<int> BuildNotingProgress(AnyLayoutFile& file, Tracks& tracks)
{
    std::vector<int> percents;
    file.BuildTracks(tracks, [&](int p) {
        percents.push_back(p);
        // True lets the conversion go on; a callback that returns false stops it, as the Bezier
        // test does.
        return true;
    });
    return percents;
}

int JxnAt(Tracks& tracks, CPoint pt)
{
    // The tolerance of 2 layout units absorbs the rounding from file units. The result is a
    // junction number, negative when none is near, so callers check it before FindJxn().
    return tracks.FindJxnAt(pt, 2);
}

} // namespace AnyLayoutFileTestHelpers

using namespace AnyLayoutFileTestHelpers;

TEST(AnyLayoutFileTest, TheSampleBecomesANetworkOfTracksTablesAndClearances)
{
    // Set to a known value first, so that the check after the conversion can tell that the setting
    // came back as it was.
    ScopedSetting touch(SettingNo::DisableTouchMap, "0");
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(kSample, problem)) << problem;
    EXPECT_TRUE(file.IsVersion2()); // "1.6"
    EXPECT_EQ(file.bitmap, "Sample.jpg");
    // Lengths are held in thousandths of a centimetre: 120000 is 120 cm.
    EXPECT_EQ(file.width, 120000);
    ASSERT_EQ(file.parts.size(), 6u);
    EXPECT_EQ(file.Part(0)->Count(), 1); // the line without "CM" is not read in version 2
    EXPECT_EQ(file.GuessScaleFromGauge(), 3);

    Layout layout;
    Tracks& tracks = layout.GetTracks();
    const std::vector<int> percents = BuildNotingProgress(file, tracks);
    // Progress is reported at every eighth part starting with the first, so six parts give the
    // single report of 0 percent.
    EXPECT_EQ(percents, std::vector<int>{0});
    EXPECT_EQ(GetSettings()[SettingNo::DisableTouchMap].value, "0");
    EXPECT_TRUE(file.GetImportNotes().IsEmpty());
    EXPECT_EQ(layout.GetWidth(), file.FileToRRU(120000));
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(layout.GetWidth(), layout.GetHeight()));

    // The straight and the curve meet through the connection of 2 and 3.
    const int joint = JxnAt(tracks, CPoint(394, 0));
    // The x of 394 is 10 cm in layout units: 25.4 cm make 1000, so 10 cm make 393.7, rounded up.
    ASSERT_GE(joint, 0);
    EXPECT_EQ(tracks.FindJxn(joint)->GetLinkCount(), 2);
    // The turnout's three tracks meet where the diverging route leaves.
    const int points = JxnAt(tracks, CPoint(file.FileToRRU(36000), 0));
    ASSERT_GE(points, 0);
    EXPECT_EQ(tracks.FindJxn(points)->GetLinkCount(), 3);
    // Ends 7 and 12 are connected: one junction despite the gap between them.
    std::vector<Track*> partFour;
    // The map leads from the number of a track to the id of the part it was made from. One part
    // may give several tracks, so all entries are searched; part 4 must give exactly one.
    for (const auto& [number, part] : file.trackPartMap)
        if (part == 4)
            partFour.push_back(tracks.FindTrack(number));
    ASSERT_EQ(partFour.size(), 1u);
    ASSERT_NE(partFour[0], nullptr);
    const Jxn* seven = tracks.FindJxn(partFour[0]->GetStartJxn());
    ASSERT_NE(seven, nullptr);
    // A junction keeps the number of the file's endpoint it came from. For the connected pair 7
    // and 12 that is 7, and the link count of 2 shows that the track at 12 hangs on the same
    // junction.
    EXPECT_EQ(seven->GetImportKey(), 7);
    EXPECT_EQ(seven->GetLinkCount(), 2);
    // Only the clearance's tracks are marked.
    EXPECT_TRUE(partFour[0]->flags & RRF_OVERPASS);
    int marked = 0;
    for (CObj* obj : tracks.GetTrackList().Items())
        marked += (obj->flags & RRF_OVERPASS) != 0;
    EXPECT_EQ(marked, 1);

    int turntables = 0, transfers = 0;
    for (CObj* obj : tracks.GetCtrList().Items()) {
        // Turntables and transfer tables share the class and differ only in their type, so the
        // cast finds both and the type sorts them below.
        auto* table = dynamic_cast<Turntable*>(obj);
        // Both ends of every bridge stand where its junctions are.
        if (table)
            for (int end : {0, 1}) {
                ASSERT_NE(table->GetBridgeJxn(end), nullptr);
                EXPECT_EQ(table->GetBridgeEnd(end), table->GetBridgeJxn(end)->GetPoint()) << table->type << end;
            }
        if (table && table->type == RRT_XFT) {
            ++transfers;
        } else if (table) {
            ++turntables;
            EXPECT_EQ(table->GetPoint(), CPoint(500, 2000));
            EXPECT_EQ(table->GetRadius(), 500);
        }
    }
    EXPECT_EQ(turntables, 1);
    EXPECT_EQ(transfers, 1);
}

TEST(AnyLayoutFileTest, UnitsVersionAndScaleFollowTheFile)
{
    {
        // The second endpoint carries both forms of its position. Version 2 takes coordCM, so 1 cm
        // becomes 1000 and the 5 of the plain coord is ignored. The first one's 0.0015 cm is 1.5
        // units, which shows how fractions are cut.
        ExportFile f(Wrap("version=\"2\"", "<endpoints><endpoint nr=\"1\" coordCM=\"0.0015,0.0025,0\"/>"
                                           "<endpoint nr=\"2\" coord=\"5,5\" coordCM=\"1,1,0\"/></endpoints>"
                                           "<clearances><clearance part_id_2=\"1\" posCm=\"0.0015,0.0035\"/>"
                                           "</clearances>"));
        AnyLayoutFile file;
        CString problem;
        ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
        ASSERT_EQ(file.endpoints.size(), 2u);
        EXPECT_EQ(CPoint(file.endpoints[0].x, file.endpoints[0].y), CPoint(1, 2)); // truncated
        EXPECT_EQ(CPoint(file.endpoints[1].x, file.endpoints[1].y), CPoint(1000, 1000));
        ASSERT_EQ(file.clearances.size(), 1u);
        EXPECT_EQ(CPoint(file.clearances[0].x, file.clearances[0].y), CPoint(2, 4)); // rounded
    }
    struct Gauge {
        const char* width;
        int scale;
    };
    // The gauge in centimetres picks the scale number. 0.9 and 0.91 stand on either side of a
    // boundary: the first still gives scale 1, the second already 3, the same as 1.65.
    for (const Gauge& g : {Gauge{"0.9", 1}, Gauge{"0.91", 3}, Gauge{"1.65", 3}, Gauge{"3.2", 6}, Gauge{"0.65", 0},
                           Gauge{"4.5", 8}}) {
        ExportFile f(Wrap("version=\"2\"", OnePart(std::string("<lineCM p1=\"0,0,0\" p2=\"10,0,0\" width=\"") +
                                                   g.width + "\"/>")));
        AnyLayoutFile file;
        CString problem;
        ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
        EXPECT_EQ(file.GuessScaleFromGauge(), g.scale) << g.width;
    }
    // Version 1 reads the plain points, each in units of the root's scale;
    // a missing "version" keeps its default and a part without "hidden" is
    // seen, as in the older exports that leave the mark out.
    ExportFile f(Wrap("scaleX=\"0.1\" scaleY=\"0.1\"",
                      "<parts><part type=\"Straight\" id=\"3\"><drawing><line pt1=\"0,0\" pt2=\"254,0\"/>"
                      "<lineCM p1=\"0,0,0\" p2=\"1,0,0\"/></drawing></part></parts>"));
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
    EXPECT_EQ(file.version, 1.0);
    ASSERT_EQ(file.parts.size(), 1u);
    EXPECT_FALSE(file.Part(0)->hidden);
    // Both sections count here, the plain line and the one in centimetres, whereas a version 2
    // file drops the plain one, as the first part of the sample shows.
    EXPECT_EQ(file.Part(0)->Count(), 2);
    // The root's scale of 0.1 makes 254 file units 25.4 cm, which is 1000 layout units.
    EXPECT_EQ(file.FileToRRU(254), 1000); // 25.4 cm in HO
}

// Only a part the export marks hidden is hidden: a layout read all hidden
// would show its trains as outlines and run none.
TEST(AnyLayoutFileTest, OnlyAPartMarkedHiddenIsHidden)
{
    struct Mark {
        // Written with a leading space because it is put straight behind the id attribute; the
        // empty text stands for a part with no mark at all.
        const char* attribute;
        bool hidden;
    };
    // Only "true" in either spelling and "1" hide a part. An empty mark counts as not hidden, like
    // a missing one.
    for (const Mark& m : {Mark{"", false}, Mark{" hidden=\"false\"", false}, Mark{" hidden=\"False\"", false},
                          Mark{" hidden=\"\"", false}, Mark{" hidden=\"true\"", true}, Mark{" hidden=\"True\"", true},
                          Mark{" hidden=\"1\"", true}}) {
        ExportFile f(Wrap("version=\"2\"", std::string("<parts><part type=\"Straight\" id=\"1\"") + m.attribute +
                                             "><drawing><lineCM p1=\"0,0,0\" p2=\"10,0,0\"/></drawing></part></parts>"));
        AnyLayoutFile file;
        CString problem;
        ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
        ASSERT_EQ(file.parts.size(), 1u);
        EXPECT_EQ(file.Part(0)->hidden, m.hidden) << m.attribute;
    }
}

TEST(AnyLayoutFileTest, LengthsReadWithTheirUnitAndAnglesWithDecimals)
{
    struct Gauge {
        const char* width;
        int scale;
    };
    // Each width comes to a gauge in centimetres whatever its unit, the case of the unit or a
    // space before it: 16.5mm is 1.65, 0.0065m is 0.65, and 1.26in is 3.2004, which falls in scale
    // 6 like the plain 3.2 above.
    for (const Gauge& g : {Gauge{"1.65cm", 3}, Gauge{"16.5mm", 3}, Gauge{"0.9 cm", 1}, Gauge{"9MM", 1},
                           Gauge{"0.0065m", 0}, Gauge{"1.26in", 6}}) {
        ExportFile f(Wrap("version=\"2\"", OnePart(std::string("<lineCm p1=\"0,0,0\" p2=\"10,0,0\" width=\"") +
                                                   g.width + "\"/>")));
        AnyLayoutFile file;
        CString problem;
        ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
        EXPECT_EQ(file.GuessScaleFromGauge(), g.scale) << g.width;
    }
    // Every length the export writes in centimetres takes a unit; angles a
    // degree sign, and a whole direction may come with decimals.
    ExportFile f(Wrap("version=\"2.0\" workAreaLengthCm=\"1.2m\" workAreaWidthCm=\"600mm\"",
                      OnePart("<arcCm p1=\"10cm, 0.5cm, 0\" p2=\"20cm,0.5cm,0cm\" direction=\"90.0\" "
                              "angle=\"30\xC2\xB0\" radius=\"200mm\" width=\"1.65cm\"/>") +
                          "<endpoints><endpoint nr=\"1\" coord=\"0,0,0\" coordCm=\"10cm, 0.5cm, 0\" "
                          "direction=\"37.5\"/></endpoints>"
                          "<clearances><clearance part_id_1=\"1\" part_id_2=\"1\" posCm=\"1cm, 2cm\" "
                          "clearanceCm=\"5mm\"/></clearances>"));
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
    // The work area goes through the same unit reading: 1.2m is 120 cm and 600mm is 60 cm, each
    // times 1000.
    EXPECT_EQ(CSize(file.width, file.height), CSize(120000, 60000));
    ASSERT_EQ(file.parts.size(), 1u);
    ASSERT_EQ(file.Part(0)->Count(), 1);
    const AnyDrawElt& arc = *file.Part(0)->Sect(0);
    EXPECT_EQ(arc.p1, CPoint(10000, 500));
    EXPECT_EQ(arc.p2, CPoint(20000, 500));
    EXPECT_EQ(arc.radius, 20000);
    EXPECT_EQ(arc.direction, 90);
    EXPECT_EQ(arc.angle, 30);
    // The centre follows from the first point, the direction and the radius: 20000 from
    // (10000,500) along y. The second point has no say, for it lies about 22361 from this centre
    // and not on the circle.
    EXPECT_EQ(arc.GetCentre(), CPoint(10000, 20500));
    ASSERT_EQ(file.endpoints.size(), 1u);
    // Directions are whole degrees, and the fraction of 37.5 is cut off, not rounded up to 38.
    EXPECT_EQ(file.endpoints[0].direction, 37);
    EXPECT_EQ(CPoint(file.endpoints[0].x, file.endpoints[0].y), CPoint(10000, 500));
    ASSERT_EQ(file.clearances.size(), 1u);
    EXPECT_EQ(CPoint(file.clearances[0].x, file.clearances[0].y), CPoint(1000, 2000));
    // Unlike the positions, the clearance height stays a decimal number of centimetres, so 5mm
    // reads as 0.5 and not as 500.
    EXPECT_DOUBLE_EQ(file.clearances[0].clearanceCm, 0.5);
}

TEST(AnyLayoutFileTest, AnExportWithUnitsBecomesTheLayoutItDraws)
{
    // Straights, curves, a left, a right and a three-way turnout and a
    // double slip, joined through the file's connections; lengths carry units.
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(kUnitSuffixes, problem)) << problem;
    ASSERT_EQ(file.parts.size(), 14u);
    EXPECT_EQ(file.GuessScaleFromGauge(), 3);
    Layout layout;
    // The layout gets the scale the gauge suggests before the tracks are built, as the sizes in
    // layout units depend on it.
    layout.SetScale(3);
    Tracks& tracks = layout.GetTracks();
    // The progress callback may be null; the conversion then runs to its end without reporting.
    file.BuildTracks(tracks, nullptr);
    EXPECT_TRUE(file.GetImportNotes().IsEmpty()) << file.GetImportNotes();
    EXPECT_EQ(layout.GetWidth(), file.FileToRRU(250000));

    int straights = 0, curves = 0;
    for (CObj* obj : tracks.GetTrackList().Items())
        ++(static_cast<Track*>(obj)->IsCurve() ? curves : straights);
    std::map<int, int> jxnsByLinks;
    std::vector<CPoint> points;
    for (CObj* obj : tracks.GetJxnList().Items())
        if (const Jxn* j = AsJxn(obj)) {
            // Counted by the number of tracks that meet. Each track has two ends, so the counts
            // expected below can be checked against the tracks: 8 + 13*2 + 2*3 + 2*4 = 48, twice
            // the 24 straights and curves.
            ++jxnsByLinks[j->GetLinkCount()];
            points.push_back(j->GetPoint());
        }
    // The turnouts split their straight and diverging routes into straights
    // meeting at one junction; the four routes of the slip cross at one.
    EXPECT_EQ(curves, 4);
    // Six plain straights, three for each of the two simple turnouts, four for the three-way and
    // four for the slip: 20 in all. Together with the four curves, these ten parts and shapes
    // account for the file's 14 parts.
    EXPECT_EQ(straights, 6 + 3 + 3 + 4 + 4);
    // Eight open ends, thirteen joints, the two turnouts, the three-way
    // and the slip.
    EXPECT_EQ(jxnsByLinks, (std::map<int, int>{{1, 8}, {2, 13}, {3, 2}, {4, 2}}));
    // Every connection became one junction: no two stand on one spot.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = i + 1; k < points.size(); ++k)
            EXPECT_FALSE(PointsNear(points[i], points[k], 2)) << points[i].x << "," << points[i].y;
    // The point is given in file units, 122 cm and 60 cm, and converted the same way as the
    // tracks, so the slip is found whatever the scale.
    const int slip = JxnAt(tracks, file.PointToRRU(CPoint(122000, 60000)));
    ASSERT_GE(slip, 0);
    EXPECT_EQ(tracks.FindJxn(slip)->GetLinkCount(), 4);
}

TEST(AnyLayoutFileTest, DrawingChildrenThatAreNoTrackAreDroppedAndNamedOnce)
{
    ExportFile f(Wrap("version=\"2\"",
                      OnePart("<circleCM p1=\"0,0,0\" p2=\"1,1,0\"/><lineCM p1=\"0,0,0\" p2=\"10,0,0\"/>"
                              "<circleCM/><textCm p1=\"x\"/>") +
                          "<connections><connection endpoint1=\"5\" endpoint2=\"6\"/></connections>"));
    AnyLayoutFile file;
    CString problem;
    // Unknown elements do not make the file fail, even without points or with a point that is no
    // number: their attributes are never judged. The connection has no endpoint records to refer
    // to and is reported only later, by the conversion.
    ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
    ASSERT_EQ(file.parts.size(), 1u);
    EXPECT_EQ(file.Part(0)->Count(), 1);
    Layout layout;
    file.BuildTracks(layout.GetTracks(), nullptr);
    EXPECT_EQ(layout.GetTracks().GetTrackList().GetCount(), 1);
    // One message after the import says what was left out, and what else.
    const CString notes = file.GetImportNotes();
    // The count in brackets is given only for a name that occurs more than once: two circles, one
    // text.
    EXPECT_GE(notes.Find("left out: \"circleCM\" (2), \"textCm\""), 0) << notes;
    EXPECT_GE(notes.Find("unconnected: 5, 6"), 0) << notes;
}

TEST(AnyLayoutFileTest, TheTangentClassAndTheTangentPointsHaveNamesOfTheirOwn)
{
    // Both headers in one file: the class is declared by its plain name.
    const CircleTangent tangent({0, 0}, 100, {200, 0}, true);
    CPoint t1, t2;
    // The point lies 200 from the centre of a circle of radius 100, so the tangents touch at 60
    // degrees to either side: (50, 86.6) and (50, -86.6), rounded to 87. The class gives the first
    // of them when its last argument is true.
    ASSERT_TRUE(CircleTangentPoints({0, 0}, 100, {200, 0}, t1, t2));
    EXPECT_EQ(t1, tangent.GetTangentPoint());
    EXPECT_EQ(t2, CPoint(50, -87));
    // From (50,0), inside the circle, no tangent can be drawn, and the function says so by
    // returning false.
    EXPECT_FALSE(CircleTangentPoints({0, 0}, 100, {50, 0}, t1, t2));
}

TEST(AnyLayoutFileTest, BadInputIsRefusedNamingWhatIsWrong)
{
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::string v2 = "version=\"2\"";
    // The cases cover missing attributes, numbers with stray text or an unknown unit, a unit
    // without a number, positions out of range, a picture name that leads to another folder, and
    // files that are broken or empty. For the range, 1e7 cm would be 1e10 file units, more than a
    // 32-bit integer holds.
    const Case cases[] = {
        {Wrap(v2, OnePart("<lineCM p1=\"0,0,0\" width=\"1\"/>")), "element \"lineCM\" has no attribute \"p2\""},
        {Wrap(v2, OnePart("<arcCM p1=\"0,0,0\" p2=\"x,1,0\"/>")), "attribute \"p2\" that is no number"},
        {Wrap(v2, OnePart("<lineCM p1=\"0,0,0\" p2=\"1,1,0\" width=\"1.65cubits\"/>")),
         "\"width\" that is no number (\"1.65cubits\")"},
        {Wrap(v2, OnePart("<lineCM p1=\"0,0,0\" p2=\"1,1,0\" width=\"cm\"/>")), "\"width\" that is no number"},
        {Wrap(v2, OnePart("<lineCM p1=\"0,0,0\" p2=\"1xcm,1,0\"/>")), "\"p2\" that is no number"},
        {Wrap(v2, OnePart("<arcCM p1=\"0,0,0\" p2=\"1,1,0\" direction=\"north\"/>")),
         "\"direction\" that is no number"},
        {Wrap(v2, "<endpoints><endpoint coordCM=\"1,1,0\"/></endpoints>"), "\"endpoint\" has no attribute \"nr\""},
        {Wrap(v2, "<endpoints><endpoint nr=\"1\"/></endpoints>"), "\"endpoint\" has no attribute \"coordCM\""},
        {Wrap(v2, "<endpoints><endpoint nr=\"1x\" coordCM=\"1,1,0\"/></endpoints>"), "\"nr\" that is no number"},
        {Wrap(v2, "<connections><connection endpoint1=\"1\"/></connections>"),
         "\"connection\" has no attribute \"endpoint2\""},
        {Wrap("scaleX=\"1000\" scaleY=\"1000\"", "<endpoints><endpoint nr=\"1\" coord=\"200000,1\"/></endpoints>"),
         "\"coord\" of element \"endpoint\" lies outside the layout's range"},
        {Wrap(v2, "<endpoints><endpoint nr=\"1\" coordCM=\"1e7,1,0\"/></endpoints>"),
         "\"coordCM\" of element \"endpoint\" lies outside the layout's range"},
        {Wrap("version=\"2\" bitmap=\"../../etc/x.jpg\"", ""), "\"bitmap\""},
        {Wrap("version=\"2\" bitmap=\"..\"", ""), "\"bitmap\""},
        {Wrap("version=\"two\"", ""), "\"version\" that is no number"},
        {"<layout><parts>", "no well-formed XML"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        ExportFile f(c.text);
        AnyLayoutFile file;
        CString problem;
        EXPECT_FALSE(file.ReadFile(f.path, problem)) << c.text;
        // The message has to begin with the path of the file, hence position 0; the reason may
        // stand anywhere after it.
        EXPECT_TRUE(problem.Find("Cannot import " + f.path + ": ") == 0) << problem;
        EXPECT_GE(problem.Find(c.reason), 0) << problem;
        // A refused file leaves no half-read parts or endpoints behind for a caller to convert.
        EXPECT_TRUE(file.parts.empty() && file.endpoints.empty());
    }
}

TEST(AnyLayoutFileTest, UnknownEndpointNumbersAreSkippedAndNamedOnce)
{
    // Numbers with gaps, and numbers no endpoint record has.
    ExportFile f(Wrap("version=\"2\"",
                      "<parts><part type=\"Straight\" id=\"1\" hidden=\"false\"><endpointNrs><nr>10</nr><nr>99</nr>"
                      "</endpointNrs><drawing><lineCM p1=\"0,0,0\" p2=\"10,0,0\"/></drawing></part></parts>"
                      "<connections><connection endpoint1=\"10\" endpoint2=\"77\"/>"
                      "<connection endpoint1=\"99\" endpoint2=\"10\"/></connections>"
                      "<endpoints><endpoint nr=\"10\" coordCM=\"0,0,0\"/></endpoints>"));
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
    Layout layout;
    file.BuildTracks(layout.GetTracks(), nullptr);
    EXPECT_EQ(layout.GetTracks().GetTrackList().GetCount(), 1);
    // The known number 10 is given to the start of the section, where its endpoint (0,0) lies. The
    // unknown 99 of the same part does not stop the track from being made.
    EXPECT_EQ(file.Part(0)->Sect(0)->startNr, 10);
    const CString notes = file.GetImportNotes();
    // 99 is used by the part and by a connection but named once, and the numbers come in rising
    // order although 99 stands first in the file.
    EXPECT_GE(notes.Find(": 77, 99"), 0) << notes;
}

TEST(AnyLayoutFileTest, ATurnoutBecomesThreeLinesMeetingWhereTheRoutesPart)
{
    AnyLayoutFile file;
    AnyPart& part = AddPart(file, "LeftTurnout");
    part.AddLine(CPoint(0, 0), CPoint(100, 0), 1, 2);
    // Radius 180 from (0,0): its tangent at (108,36) meets the straight at (60,0).
    AddArc(part, CPoint(0, 0), CPoint(108, 36), CPoint(0, 180), 1, 3);
    // The arc is replaced by its two end tangents. Both are 60 long: from (0,0) along the straight
    // to (60,0), and from there to (108,36). The straight is then split at that meeting point.
    part.Reshape();
    using L = std::pair<CPoint, CPoint>;
    EXPECT_EQ(Lines(part), (std::vector<L>{{CPoint(0, 0), CPoint(60, 0)},
                                           {CPoint(60, 0), CPoint(100, 0)},
                                           {CPoint(60, 0), CPoint(108, 36)}}));
    EXPECT_EQ(part.CountArcs(), 0);
    EXPECT_EQ(part.Sect(0)->startNr, 1);
    // 0 means that no endpoint of the file belongs to this end: it is the new point inside the
    // turnout. The outer ends keep their numbers 1, 2 and 3, by which the connections find them.
    EXPECT_EQ(part.Sect(0)->endNr, 0);
    EXPECT_EQ(part.Sect(1)->endNr, 2);
    EXPECT_EQ(part.Sect(2)->endNr, 3);

    // A Y: two arcs to opposite sides meet a third of the way to their far ends' middle.
    AnyPart& y = AddPart(file, "WyeTurnout");
    AddArc(y, CPoint(0, 0), CPoint(300, 50), CPoint(0, 925), 1, 2);
    AddArc(y, CPoint(0, 0), CPoint(300, -50), CPoint(0, -925), 1, 3);
    y.Reshape();
    ASSERT_EQ(y.Count(), 3);
    // The far ends (300,50) and (300,-50) have their middle at (300,0), and a third of the way
    // there is (100,0).
    EXPECT_EQ(y.Sect(0)->GetEndPoint(false), CPoint(100, 0));

    // Two lines of a plain part are left as drawn.
    AnyPart& plain = AddPart(file, "Straight");
    plain.AddLine(CPoint(0, 0), CPoint(50, 0), 1, 0);
    plain.AddLine(CPoint(52, 0), CPoint(100, 0), 0, 2);
    plain.Reshape();
    EXPECT_EQ(plain.Sect(0)->GetEndPoint(false), CPoint(50, 0));
    // Two points on one spot give no direction to measure; such an angle counts as sharp.
    EXPECT_TRUE(IsSharpAngle(CPoint(0, 0), CPoint(0, 0), CPoint(5, 5)));
}

TEST(AnyLayoutFileTest, BeziersBecomeChainsAndProgressComesEveryEighthPart)
{
    ScopedSetting touch(SettingNo::DisableTouchMap, "1");
    AnyLayoutFile file;
    // These parts are added by hand and not read from a file, so the version would otherwise stay
    // at its default of 1.0.
    file.version = 2;
    AnyPart& curve = AddPart(file, "FlexTrack");
    curve.AddLine(CPoint(0, 0), CPoint(110000, 0), 0, 0);
    AnyDrawElt* bezier = curve.Sect(0);
    bezier->kind = TrackSect::kBezier;
    // The twelve points are thinned to a chain of three tracks: from the first to the fifth, on to
    // the tenth, and a short rest to the twelfth.
    for (int i = 0; i < 12; ++i)
        bezier->approximation.emplace_back(10000 * i, 1000 * i);
    for (int i = 1; i < 20; ++i) {
        AnyPart& p = AddPart(file, "Straight");
        // The straights lie 20 cm apart, far beyond any joining distance, so each stays a track of
        // its own.
        p.AddLine(CPoint(0, 20000 * i), CPoint(10000, 20000 * i), 0, 0);
    }
    Layout layout;
    Tracks& tracks = layout.GetTracks();
    const std::vector<int> percents = BuildNotingProgress(file, tracks);
    // Of 20 parts the first, ninth and seventeenth report: 0, 8/20 and 16/20. There is no closing
    // report of 100.
    EXPECT_EQ(percents, (std::vector<int>{0, 40, 80}));
    EXPECT_EQ(GetSettings()[SettingNo::DisableTouchMap].value, "1");
    int bezierTracks = 0;
    for (const auto& [number, part] : file.trackPartMap)
        bezierTracks += part == 0 && tracks.FindTrack(number) ? 1 : 0;
    EXPECT_EQ(bezierTracks, 3 + 19); // the straights have id 0 too
    EXPECT_GE(JxnAt(tracks, file.PointToRRU(CPoint(40000, 4000))), 0);  // point 5
    EXPECT_GE(JxnAt(tracks, file.PointToRRU(CPoint(90000, 9000))), 0);  // point 10

    // A stop after the first part leaves the rest out; the setting comes back.
    ScopedSetting other(SettingNo::DisableTouchMap, "yes");
    Layout second;
    AnyLayoutFile again;
    again.version = 2;
    for (int i = 0; i < 3; ++i)
        AddPart(again, "Straight").AddLine(CPoint(0, 20000 * i), CPoint(10000, 20000 * i), 0, 0);
    again.BuildTracks(second.GetTracks(), [](int) { return false; });
    // The callback refuses at its first call, yet the part being worked on is still finished,
    // which leaves one track of the three.
    EXPECT_EQ(second.GetTracks().GetTrackList().GetCount(), 1);
    // The setting held "yes" before, but "0" is expected back: the text itself is not kept through
    // the conversion.
    EXPECT_EQ(GetSettings()[SettingNo::DisableTouchMap].value, "0");
}

TEST(AnyLayoutFileTest, ATurntableBridgeTurnsToTheTrackEndingBesideItAndKeepsItsEndsThere)
{
    ExportFile f(Wrap("version=\"2\"",
                      "<parts><part type=\"Turntable\" id=\"1\"><drawing><lineCM p1=\"0,10,0\" p2=\"25.4,10,0\"/>"
                      "</drawing></part><part type=\"Straight\" id=\"2\"><drawing>"
                      "<lineCM p1=\"25.6,10.2,0\" p2=\"35,10.2,0\"/></drawing></part></parts>"));
    AnyLayoutFile file;
    CString problem;
    ASSERT_TRUE(file.ReadFile(f.path, problem)) << problem;
    Layout layout;
    Tracks& tracks = layout.GetTracks();
    BuildNotingProgress(file, tracks);
    ASSERT_EQ(tracks.GetCtrList().GetCount(), 1);
    auto* table = dynamic_cast<Turntable*>(tracks.GetCtrList().Items()[0]);
    ASSERT_NE(table, nullptr);
    // The straight begins 0.2 cm beyond the end of the bridge and 0.2 cm to its side, so it misses
    // the bridge as drawn and is found by its own start.
    const int ray = JxnAt(tracks, CPoint(file.FileToRRU(25600), file.FileToRRU(10200)));
    ASSERT_GE(ray, 0);
    // The bridge lines up with the ray and is joined to it.
    EXPECT_EQ(table->GetConnectedJxn(), ray);
    for (int end : {0, 1}) {
        ASSERT_NE(table->GetBridgeJxn(end), nullptr);
        EXPECT_EQ(table->GetBridgeEnd(end), table->GetBridgeJxn(end)->GetPoint()) << end;
        // The ray's junction is about 508 from the centre, the bridge ends must stay at the radius
        // of 500. The bridge is thus linked to the ray without being stretched to it; the 1.0
        // allows for rounding to whole units.
        EXPECT_NEAR(PointDistance(table->GetBridgeEnd(end), table->GetPoint()), table->GetRadius(), 1.0) << end;
    }
}
