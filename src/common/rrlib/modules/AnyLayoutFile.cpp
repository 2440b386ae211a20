// Reading the AnyRail export into the part model, the file-unit conversion
// and the scale guessed from the track gauge. Lengths may carry the unit the
// export writes after them. Anything that cannot be read as the format says
// refuses the whole file, naming element and attribute: a half-read network
// would only look like a faulty import. A drawing child that is no track at
// all (a circle, a text) is left out and named after the import.
#include "modules/AnyLayoutFile.h"

#include <cmath>
#include <cstdarg>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "track/LayoutUnits.h"

namespace {

CString FormatImportText(const char* fmt, ...) VM_PRINTF_FMT(1, 2);
CString FormatImportText(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s;
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

// Layout coordinates beyond this are refused: the geometry routines take
// products of coordinates and must stay well inside their range.
constexpr double kMaxImportRRU = 1e8;

// Quotes the offending text next to element and attribute, so the user can find the spot in the
// export.
[[noreturn]] void ThrowBadValue(const QXElement& elem, const char* attr, const CString& text)
{
    throw ImportError(FormatImportText("element \"%s\" has an attribute \"%s\" that is no number (\"%s\")",
                                          elem.GetName().c_str(), attr, text.c_str())
                          .str());
}

[[noreturn]] void ThrowMissing(const QXElement& elem, const char* attr)
{
    throw ImportError(FormatImportText("element \"%s\" has no attribute \"%s\"",
                                          elem.GetName().c_str(), attr)
                          .str());
}

// Takes the element's name rather than the element, because CheckRange runs on the finished model,
// where only the name is kept.
[[noreturn]] void ThrowOutOfRange(const CString& elem, const char* attr)
{
    throw ImportError(FormatImportText("the attribute \"%s\" of element \"%s\" lies outside the layout's range",
                                       attr, elem.c_str())
                          .str());
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool ParseWholeInt(std::string_view s, int& out)
{
    return ParseLongStrict(CString(s), out);
}

// Infinities and NaN are refused: the geometry cannot take them.
bool ParseWholeDouble(std::string_view s, double& out)
{
    return ParseDoubleStrict(CString(s), out) && std::isfinite(out);
}

// A length in centimetres: the number, then perhaps the unit the export
// writes after it ("1.65cm", "16.5 mm"); a bare number is centimetres.
bool ParseCmLength(std::string_view s, double& out)
{
    s = TrimBlanks(s);
    // Millimetres divide, so that "16.5mm" gives 1.65 as the text "1.65" does.
    struct Unit {
        const char* name;
        double times, per;
    };
    // "m" comes last because "16.5mm" ends in it too; the longer units get the first try.
    static const Unit units[] = {{"mm", 1.0, 10.0}, {"cm", 1.0, 1.0}, {"in", 2.54, 1.0}, {"m", 100.0, 1.0}};
    const Unit* unit = &units[1];
    for (const Unit& u : units) {
        const size_t n = std::strlen(u.name);
        // The size test leaves at least one character before the unit, which keeps the index in
        // the letter test valid; a bare "cm" is therefore not stripped and goes to the number
        // parser whole. A letter before the unit also blocks the match, so "5xcm" keeps its ending
        // and is refused as a number.
        if (s.size() > n && CString(s.substr(s.size() - n)).CompareNoCase(u.name) == 0 &&
            !std::isalpha(static_cast<unsigned char>(s[s.size() - n - 1]))) {
            s.remove_suffix(n);
            unit = &u;
            break;
        }
    }
    double v = 0;
    if (!ParseWholeDouble(s, v))
        return false;
    // Checked again because the factor can overflow a number that was finite as written: "1e307m"
    // would become 1e309. In the normal case "2in" gives 2 * 2.54 / 1 = 5.08.
    out = v * unit->times / unit->per;
    return std::isfinite(out);
}

// An angle in degrees, perhaps followed by a degree sign or "deg".
bool ParseDegrees(std::string_view s, double& out)
{
    s = TrimBlanks(s);
    // The first entry is the degree sign as its two UTF-8 bytes. At most one ending is removed,
    // and a text that is nothing but the ending is left for the number parser to judge.
    for (std::string_view sign : {std::string_view("\xC2\xB0"), std::string_view("deg")})
        if (s.size() > sign.size() && CString(s.substr(s.size() - sign.size())).CompareNoCase(CString(sign)) == 0) {
            s.remove_suffix(sign.size());
            break;
        }
    return ParseWholeDouble(s, out);
}

// A number attribute: 0 when absent or empty, refused when it does not parse.
int IntAttr(const QXElement& elem, const char* attr)
{
    const XmlStr text = elem.GetAttr(attr);
    int v = 0;
    if (TrimBlanks(text.view()).empty())
        return 0;
    if (!ParseWholeInt(text.view(), v))
        ThrowBadValue(elem, attr, text);
    return v;
}

// For attributes where the 0 that IntAttr gives for an absent value would pass for a real number.
int RequiredIntAttr(const QXElement& elem, const char* attr)
{
    if (TrimBlanks(elem.GetAttr(attr).view()).empty())
        ThrowMissing(elem, attr);
    return IntAttr(elem, attr);
}

double DoubleAttr(const QXElement& elem, const char* attr)
{
    const XmlStr text = elem.GetAttr(attr);
    double v = 0;
    if (TrimBlanks(text.view()).empty())
        return 0;
    if (!ParseWholeDouble(text.view(), v))
        ThrowBadValue(elem, attr, text);
    return v;
}

// A length attribute in centimetres, a unit after the number allowed:
// 0 when absent or empty, refused when it does not parse.
double CmAttr(const QXElement& elem, const char* attr)
{
    const XmlStr text = elem.GetAttr(attr);
    double v = 0;
    if (TrimBlanks(text.view()).empty())
        return 0;
    if (!ParseCmLength(text.view(), v))
        ThrowBadValue(elem, attr, text);
    return v;
}

// An angle attribute in degrees; the export writes whole directions with
// decimals too, which are cut to the whole degree.
double DegreesAttr(const QXElement& elem, const char* attr)
{
    const XmlStr text = elem.GetAttr(attr);
    double v = 0;
    if (TrimBlanks(text.view()).empty())
        return 0;
    if (!ParseDegrees(text.view(), v))
        ThrowBadValue(elem, attr, text);
    return v;
}

// Cuts toward zero, so 359.9 becomes 359 and -0.5 becomes 0.
int WholeDegreesAttr(const QXElement& elem, const char* attr)
{
    const double v = DegreesAttr(elem, attr);
    // Converting a double outside the range of int is undefined, so the test must come before the
    // cast. Written as a negation, it would refuse NaN as well.
    if (!(std::fabs(v) < 2147483647.0))
        ThrowOutOfRange(elem.GetName(), attr);
    return static_cast<int>(v);
}

// The comma-separated values of a point text (whole numbers, or lengths in
// centimetres); at least `needed` must parse.
std::vector<double> PointValues(const QXElement& elem, const char* attr, size_t needed, bool whole)
{
    const XmlStr text = elem.GetAttr(attr);
    std::string_view rest = text.view();
    if (TrimBlanks(rest).empty())
        ThrowMissing(elem, attr);
    std::vector<double> values;
    // Reading stops at the third value or at the first one that does not parse. With `needed` 2,
    // "1.5,2.5,abc" still gives two values, while "1.5,abc" is refused.
    while (values.size() < 3) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        double v = 0;
        int i = 0;
        if (whole ? !ParseWholeInt(item, i) : !ParseCmLength(item, v))
            break;
        values.push_back(whole ? i : v);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (values.size() < needed)
        ThrowBadValue(elem, attr, text);
    return values;
}

// A value times 1000 within the range of file units, truncated or rounded.
int ScaledCm(const QXElement& elem, const char* attr, double cm, bool round)
{
    const double v = cm * 1000.0;
    if (!(std::fabs(v) < 2147483647.0))
        ThrowOutOfRange(elem.GetName(), attr);
    return round ? RoundHalfAway(v) : static_cast<int>(v);
}

// A point: "%f,%f,%f" in centimetres (each value times 1000, truncated; the
// third ignored), otherwise "%d,%d".
CPoint ReadImportPoint(const QXElement& elem, const char* attr, bool cm)
{
    if (!cm) {
        const std::vector<double> v = PointValues(elem, attr, 2, true);
        return {static_cast<int>(v[0]), static_cast<int>(v[1])};
    }
    const std::vector<double> v = PointValues(elem, attr, 2, false);
    // Single precision, as the export's own numbers are.
    const double x = static_cast<float>(v[0]), y = static_cast<float>(v[1]);
    return {ScaledCm(elem, attr, x, false), ScaledCm(elem, attr, y, false)};
}

bool EndsWithCm(const CString& name)
{
    return StrEndsWith(name, "CM", true);
}

// Children of that name, ignoring case.
template <class Fn> void ForEachChildNamed(const QXElement& elem, const char* name, Fn fn)
{
    for (const QXElement* child : elem.m_children)
        if (child && child->GetName().CompareNoCase(name) == 0)
            fn(*child);
}

} // namespace

// A plain part is one whose near-zero lines carry meaning: ReadDrawing keeps them for such parts
// and joins three sections into one. The ending is required, so "StraightTrack" is not plain, and
// neither is "CurvedTurnout", although it begins with "Curve".
bool IsPlainTrackType(const CString& type)
{
    if (StrContains(type, "Isolated", true) && StrContains(type, "Crossover", true))
        return true;
    if (!StrStartsWith(type, "Straight", true) && !StrStartsWith(type, "Curve", true))
        return false;
    for (const char* end : {"Separator", "Contact", "Rectifier", "Rerailer"})
        if (StrEndsWith(type, end, true))
            return true;
    return false;
}

bool ImportPointsWithin(const CPoint& p, const CPoint& q, int tolerance)
{
    // Widened to 64 bits before subtracting, as the difference of two int coordinates may not fit
    // an int. A distance equal to the tolerance still counts as within.
    return std::abs(static_cast<int64_t>(p.x) - q.x) <= tolerance &&
           std::abs(static_cast<int64_t>(p.y) - q.y) <= tolerance;
}

// --- sections

void TrackSect::SetEnd(bool atStart, const CPoint& pt)
{
    (atStart ? startX : endX) = pt.x;
    (atStart ? startY : endY) = pt.y;
}

// 0 stands for an end without an endpoint number; AnyDrawElt overrides this with the numbers it
// keeps.
int TrackSect::GetEndpointNr(bool) const
{
    return 0;
}

// Centre and radius stay as they are, since an arc run the other way lies on the same circle.
void TrackSect::Reverse()
{
    std::swap(startX, endX);
    std::swap(startY, endY);
}

CPoint TrackSect::GetEndPoint(bool atStart) const
{
    return atStart ? CPoint(RoundHalfAway(startX), RoundHalfAway(startY))
                   : CPoint(RoundHalfAway(endX), RoundHalfAway(endY));
}

CPoint TrackSect::GetCentre() const
{
    return {RoundHalfAway(centreX), RoundHalfAway(centreY)};
}

int TrackSect::GetRadius() const
{
    return RoundHalfAway(radius);
}

// For everything but an arc the curve's shape is ignored: the result is the middle of the straight
// line between the ends, `quarter` gets that same point, and `fromEnd` has no effect. For an arc,
// `quarter` lies a quarter of the length along it, and `fromEnd` is handed on to choose the end it
// is measured from. `quarter` may be null.
CPoint TrackSect::GetMidPoint(CPoint* quarter, bool fromEnd) const
{
    if (kind != kArc) {
        if (quarter)
            *quarter = MidPoint(GetEndPoint(true), GetEndPoint(false));
        return MidPoint(GetEndPoint(true), GetEndPoint(false));
    }
    const CArc arc = CArc::CArcFromPoints(GetCentre(), GetRadius(), GetEndPoint(true), GetEndPoint(false), 1);
    if (quarter)
        *quarter = arc.GetPointAt(arc.len / 4.0, fromEnd);
    return arc.GetMidPoint();
}

// The endpoint number belonged to the old position, so moving an end clears it. p1 and p2 keep the
// drawn points; a caller that needs them to follow must set them too, as SplitBezier does.
void AnyDrawElt::SetEnd(bool atStart, const CPoint& pt)
{
    TrackSect::SetEnd(atStart, pt);
    (atStart ? startNr : endNr) = 0;
}

int AnyDrawElt::GetEndpointNr(bool atStart) const
{
    return atStart ? startNr : endNr;
}

void AnyDrawElt::Reverse()
{
    TrackSect::Reverse();
    std::swap(startNr, endNr);
    std::swap(p1, p2);
}

// Writes the ends directly and so leaves the endpoint numbers alone, unlike SetEnd. Calling it
// after SetEnd would put the moved end back to the drawn point.
void AnyDrawElt::UpdateEnds()
{
    startX = p1.x;
    startY = p1.y;
    const CPoint& e = kind == kBezier ? cp4 : p2;
    endX = e.x;
    endY = e.y;
}

// Only the beginning of the name counts, so "line" and "lineCM" give the same kind; the suffix
// decides the unit separately.
int AnyDrawElt::DrawingKindOf(const CString& name)
{
    if (StrStartsWith(name, "line", true))
        return kLine;
    if (StrStartsWith(name, "arc", true))
        return kArc;
    if (StrStartsWith(name, "bezier", true))
        return kBezier;
    return 0;
}

bool AnyDrawElt::ReadXml(const QXElement& elem, bool plainPart)
{
    element = elem.GetName();
    const bool cm = EndsWithCm(element);
    kind = DrawingKindOf(element);
    if (kind == 0)
        return false;
    // The point attributes are named after kind and unit: "arcCM" has p1 and p2, "bezierCM" has
    // cp1 to cp4, and an element without the suffix has pt1 and so on.
    const CString prefix = cm ? (kind == kBezier ? "cp" : "p") : "pt";
    auto point = [&](const char* n) { return ReadImportPoint(elem, (prefix + n).c_str(), cm); };
    // Width stays in centimetres, unlike the coordinates beside it, because GuessScaleFromGauge
    // compares it with gauges in centimetres.
    width = CmAttr(elem, "width");
    p1 = point("1");
    p2 = point("2");
    if (kind == kLine) {
        UpdateEnds();
        // A plain part keeps even a line of almost no length, because MergeSplitSections looks for
        // it as the gap between two halves.
        return plainPart || !ImportPointsWithin(p1, p2, kDefaultTolerance);
    }
    if (kind == kArc) {
        direction = WholeDegreesAttr(elem, "direction");
        angle = DegreesAttr(elem, "angle");
        // With the suffix the radius is a length in centimetres and is brought to file units
        // below; without it the number already is in file units.
        radius = cm ? CmAttr(elem, "radius") : DoubleAttr(elem, "radius");
        if (cm)
            radius *= 1000.0;
        // Must come before the centre is worked out, as rounding the offsets to int needs a radius
        // within range. The tighter limit of the layout is applied later by CheckRange.
        if (!(std::fabs(radius) < 2147483647.0))
            ThrowOutOfRange(element, "radius");
        UpdateEnds();
        // `direction` is the angle at which p1 lies as seen from the centre, so the centre is
        // found by going back one radius, with the sign of y flipped. For p1 (0,0) and radius
        // 1000, direction 0 puts the centre at (-1000,0) and direction 90 at (0,1000).
        const double d = direction * 3.141592653589793 / 180.0;
        centreX = p1.x - RoundHalfAway(radius * std::cos(d));
        centreY = p1.y + RoundHalfAway(radius * std::sin(d));
        return true;
    }
    // Only a bezier gets this far; p1 and cp4 are its ends, p2 and cp3 its control points.
    cp3 = point("3");
    cp4 = point("4");
    UpdateEnds();
    // The list is flat: entries 2k and 2k+1 are the two ends of segment k. Each child chooses its
    // unit by its own name, whatever the bezier itself uses.
    if (const QXElement* approx = elem.FindChild("approximation")) {
        for (const QXElement* child : approx->m_children) {
            if (!child)
                continue;
            const bool childCm = EndsWithCm(child->GetName());
            const char* p = childCm ? "p" : "pt";
            approximation.push_back(ReadImportPoint(*child, (CString(p) + "1").c_str(), childCm));
            approximation.push_back(ReadImportPoint(*child, (CString(p) + "2").c_str(), childCm));
        }
    }
    return true;
}

// --- parts

void AnyPart::ReadEndpointNrs(const QXElement& elem)
{
    // Every child counts, whatever its name, and the order in the file is kept. The part's id must
    // be set before this call, since the message below names it.
    for (const QXElement* child : elem.m_children) {
        if (!child)
            continue;
        int nr = 0;
        const CString text = child->GetText();
        if (!ParseWholeInt(text.str(), nr))
            throw ImportError(FormatImportText("part %d has an endpoint number that is no number (\"%s\")",
                                                  id, text.c_str())
                                  .str());
        endpointNrs.push_back(nr);
    }
}

void AnyPart::AddLine(const CPoint& a, const CPoint& b, int nr1, int nr2)
{
    auto line = std::make_unique<AnyDrawElt>();
    line->kind = TrackSect::kLine;
    line->p1 = a;
    line->p2 = b;
    // Has to follow the setting of p1 and p2, from which the ends are copied. Width stays 0 until
    // the caller sets it, and a line of width 0 takes no part in the gauge average.
    line->UpdateEnds();
    line->startNr = nr1;
    line->endNr = nr2;
    sections.push_back(std::move(line));
}

void AnyPart::ReadDrawing(const QXElement& elem)
{
    // In a version 2 file only children with the CM suffix are read. The others are passed over
    // before the check for unknown drawings, so they are not counted as dropped.
    const bool v2 = owner && owner->IsVersion2();
    const bool plain = IsPlainTrackType(type);
    const bool curvedTurnout = StrEndsWith(type, "CurvedTurnout", true);
    // Counts only the lines met so far, so the order of the children decides how SplitBezier joins
    // the second bezier.
    int lines = 0;
    bool splitBefore = false;
    for (const QXElement* child : elem.m_children) {
        if (!child || (v2 && !EndsWithCm(child->GetName())))
            continue;
        if (AnyDrawElt::DrawingKindOf(child->GetName()) == 0) {
            // Something the export draws that is no track (a circle, a text):
            // left out, and said once after the import.
            if (owner)
                owner->NoteDroppedChild(child->GetName());
            continue;
        }
        auto sect = std::make_unique<AnyDrawElt>();
        if (!sect->ReadXml(*child, plain))
            continue;
        // When SplitBezier returns false, because the bezier has no approximation to split into,
        // the bezier itself is kept as a section below.
        if (curvedTurnout && sect->kind == TrackSect::kBezier && SplitBezier(*sect, splitBefore, lines)) {
            splitBefore = true;
            bezierSplit = true;
            continue;
        }
        if (sect->kind == TrackSect::kLine)
            ++lines;
        sections.push_back(std::move(sect));
    }
    if (Count() == 3 && plain)
        MergeSplitSections();
}

bool AnyPart::SplitBezier(AnyDrawElt& bezier, bool splitBefore, int lineCount)
{
    // Works on a copy, because a segment's start may be moved to the joint below.
    std::vector<CPoint> a = bezier.approximation;
    if (a.size() < 2)
        return false;
    const int w = static_cast<int>(bezier.width);
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        if (i == 0 && splitBefore && !sections.empty()) {
            // The second bezier of the part joins the first one's end.
            const CPoint joint = Sect(0)->p2;
            // Without exactly one line before it, the second bezier gives up its first segment and
            // its next one starts at the joint. If the first bezier gave s0, s1, s2 and this one
            // has t0, t1, t2, the part ends up with s0, s1, s2, t1, t2, where t1 leaves from the
            // end of s0.
            if (lineCount != 1) {
                if (i + 2 < a.size())
                    a[i + 2] = joint;
                continue;
            }
            // With one line, it is an existing section that gives way: section 1 is removed, and
            // the one that moves into its place starts at the end of section 0. For line, s0, s1,
            // s2 that leaves line, s1, s2, with s1 starting at the line's end; the new bezier's
            // segments are then added in full.
            if (Count() >= 2) {
                sections.erase(sections.begin() + 1);
                if (Count() >= 2) {
                    Sect(1)->SetEnd(true, joint);
                    // SetEnd moves only the running end and clears its number; p1 is set as well
                    // so that the two agree.
                    Sect(1)->p1 = joint;
                }
            }
        }
        AddLine(a[i], a[i + 1], 0, 0);
        Sect(Count() - 1)->width = w;
    }
    return true;
}

// Joins two halves drawn with a tiny gap piece between them. With the gap (100,0)-(104,0), the
// halves (0,0)-(100,0) and (104,0)-(200,0) become one section from (0,0) to (200,0): the first
// half's end on the gap moves to the second half's far end. The first half keeps its kind, and
// with it its centre and radius if it is an arc.
void AnyPart::MergeSplitSections()
{
    int gap = -1;
    for (int i = 0; i < Count(); ++i)
        if (ImportPointsWithin(Sect(i)->p1, Sect(i)->p2, 10)) {
            gap = i;
            break;
        }
    int merged = -1, partner = -1;
    for (int i = 0; i < Count(); ++i) {
        if (i == gap)
            continue;
        if (merged < 0)
            merged = i;
        else
            partner = i;
    }
    if (merged < 0 || partner < 0)
        return;
    AnyDrawElt* m = Sect(merged);
    AnyDrawElt* p = Sect(partner);
    // The points must match exactly here; the tolerance of 10 units above is only for recognising
    // the gap piece.
    auto onGap = [&](const CPoint& pt) {
        return gap >= 0 && (pt == Sect(gap)->p1 || pt == Sect(gap)->p2);
    };
    const bool moveStart = onGap(m->GetEndPoint(true));
    const CPoint far = onGap(p->GetEndPoint(true)) ? p->GetEndPoint(false) : p->GetEndPoint(true);
    m->SetEnd(moveStart, far);
    // Moved out first, as clearing the list destroys every section still in it.
    std::unique_ptr<TrackSect> keep = std::move(sections[static_cast<size_t>(merged)]);
    sections.clear();
    sections.push_back(std::move(keep));
}

// --- the file

bool AnyLayoutFile::IsVersion2() const
{
    // The version is rounded, so 1.5 up to just below 2.5 counts as version 2.
    return RoundHalfAway(version) == 2;
}

// Depends on scaleIndex, so results mean something only once GuessScaleFromGauge has run. In
// version 2, 30480 units are 30.48 cm, which at 0.3937 inches per cm gives about one foot before
// the model scale is applied. In version 1 one factor, the mean of scaleX and scaleY, serves both
// axes.
double AnyLayoutFile::FileToRRUExact(double value) const
{
    const double cm = IsVersion2() ? value / 1000.0 : value * (scaleX + scaleY) / 2.0;
    const double feet = cm * 0.3937 / 12.0;
    return ModelFeetToRRU(feet, static_cast<int>(scaleIndex));
}

int AnyLayoutFile::FileToRRU(double value) const
{
    return RoundHalfAway(FileToRRUExact(value));
}

CPoint AnyLayoutFile::PointToRRU(const CPoint& p) const
{
    return {FileToRRU(p.x), FileToRRU(p.y)};
}

int AnyLayoutFile::GuessScaleFromGauge()
{
    double sum = 0;
    int count = 0;
    for (const auto& part : parts)
        for (const auto& s : part->sections)
            if (auto* e = dynamic_cast<const AnyDrawElt*>(s.get()); e && e->width > 0.001) {
                sum += e->width;
                ++count;
            }
    const double g = count ? sum / count : 0;
    if (g > 0.89 && g < 0.91)
        scaleIndex = 1;
    else if (g > 3.1 && g < 3.3)
        scaleIndex = 6;
    else if (g > 0.64 && g < 0.66)
        scaleIndex = 0;
    else if (g > 4.4 && g < 4.6)
        scaleIndex = 8;
    else
        scaleIndex = 3;
    return static_cast<int>(scaleIndex);
}

bool AnyLayoutFile::ReadFile(const CString& file, CString& problem)
{
    return ReadFile(file, false, problem);
}

bool AnyLayoutFile::ReadFile(const CString& file, bool stripLineBreaks, CString& problem)
{
    // Every path that returns false fills `problem` with this beginning; on success `problem` is
    // left untouched.
    const CString head = "Cannot import " + file + ": ";
    try {
        if (const CString tooLarge = ModelFileSizeProblem(file.c_str()); !tooLarge.IsEmpty()) {
            problem = head + tooLarge;
            return false;
        }
        CString text = ReadTextFile(file.c_str(), true, true);
        if (text.IsEmpty()) {
            problem = head + "the file is empty or cannot be read";
            return false;
        }
        if (stripLineBreaks) {
            text.Remove('\r');
            text.Remove('\n');
        }
        QXElement root;
        if (!root.ParseString(StripXmlDeclaration(text))) {
            problem = head + "the file is no well-formed XML";
            return false;
        }
        // Read into a local object, so that a refused file leaves the present model as it was. The
        // order matters: the range check converts to layout units and therefore needs the guessed
        // scale.
        AnyLayoutFile read;
        read.ReadXml(root);
        read.GuessScaleFromGauge();
        read.CheckRange();
        read.path = file;
        *this = std::move(read);
        // The parts were created with the local object as their owner, which is gone after this
        // function, so they must be pointed at the object that now holds them.
        for (auto& part : parts)
            static_cast<AnyPart*>(part.get())->owner = this;
        return true;
    } catch (const ImportError& e) {
        problem = head + e.what();
    } catch (const std::bad_alloc&) {
        problem = head + "there is not enough memory";
    }
    return false;
}

void AnyLayoutFile::ReadXml(const QXElement& root)
{
    bitmap = root.GetAttr("bitmap");
    // The name must be a bare file name without a folder or drive part; an empty or absent one is
    // fine.
    if (!bitmap.IsEmpty() && (bitmap.Find('/') >= 0 || bitmap.Find('\\') >= 0 || bitmap == "." ||
                              bitmap == ".." || bitmap.Find(':') >= 0))
        throw ImportError(FormatImportText(
                              "the attribute \"bitmap\" of element \"%s\" is not a plain file name (\"%s\")",
                              root.GetName().c_str(), bitmap.c_str())
                              .str());
    width = IntAttr(root, "width");
    height = IntAttr(root, "height");
    scaleX = DoubleAttr(root, "scaleX");
    scaleY = DoubleAttr(root, "scaleY");
    // Read only when present: DoubleAttr would return 0 for a missing version and overwrite the
    // default of 1.0. It must be known before the parts and endpoints are read, since both choose
    // their attributes by it.
    if (!TrimBlanks(root.GetAttr("version").view()).empty())
        version = DoubleAttr(root, "version");
    // The work area in centimetres replaces the plain width and height, each on its own if
    // present: 243.84 cm becomes 243840 file units.
    if (IsVersion2()) {
        if (!TrimBlanks(root.GetAttr("workAreaLengthCm").view()).empty())
            width = ScaledCm(root, "workAreaLengthCm", CmAttr(root, "workAreaLengthCm"), true);
        if (!TrimBlanks(root.GetAttr("workAreaWidthCm").view()).empty())
            height = ScaledCm(root, "workAreaWidthCm", CmAttr(root, "workAreaWidthCm"), true);
    }
    if (const QXElement* e = root.FindChild("parts"))
        ReadParts(*e);
    if (const QXElement* e = root.FindChild("connections"))
        ReadConnections(*e);
    if (const QXElement* e = root.FindChild("endpoints"))
        ReadEndpoints(*e);
    if (const QXElement* e = root.FindChild("clearances"))
        ReadClearances(*e);
}

// Type and id are read before the children, because ReadDrawing decides by the type and
// ReadEndpointNrs names the id in its message. A part joins the list only once it has been read
// completely.
void AnyLayoutFile::ReadParts(const QXElement& elem)
{
    ForEachChildNamed(elem, "part", [&](const QXElement& child) {
        auto part = std::make_unique<AnyPart>(this);
        part->type = child.GetAttr("type");
        part->id = IntAttr(child, "id");
        // Only a part marked hidden is: older exports leave the mark out,
        // and a layout of hidden track shows no trains and runs none.
        const CString hidden = child.GetAttr("hidden");
        part->hidden = hidden.CompareNoCase("true") == 0 || hidden == "1";
        if (const QXElement* nrs = child.FindChild("endpointNrs"))
            part->ReadEndpointNrs(*nrs);
        if (const QXElement* drawing = child.FindChild("drawing"))
            part->ReadDrawing(*drawing);
        parts.push_back(std::move(part));
    });
}

// Both numbers are required, as a missing one would read as 0, the value that marks a section end
// without an endpoint.
void AnyLayoutFile::ReadConnections(const QXElement& elem)
{
    ForEachChildNamed(elem, "connection", [&](const QXElement& child) {
        connections.emplace_back(RequiredIntAttr(child, "endpoint1"), RequiredIntAttr(child, "endpoint2"));
    });
}

void AnyLayoutFile::ReadEndpoints(const QXElement& elem)
{
    const bool v2 = IsVersion2();
    ForEachChildNamed(elem, "endpoint", [&](const QXElement& child) {
        AnyEndpoint ep;
        ep.nr = RequiredIntAttr(child, "nr");
        const CPoint p = ReadImportPoint(child, v2 ? "coordCM" : "coord", v2);
        ep.x = p.x;
        ep.y = p.y;
        ep.direction = WholeDegreesAttr(child, "direction");
        endpoints.push_back(ep);
    });
}

// The position is optional and stays at (0,0) when absent. It is rounded, not truncated as drawing
// points are: 1.65 gives 1650 here but 1649 in ReadImportPoint.
void AnyLayoutFile::ReadClearances(const QXElement& elem)
{
    ForEachChildNamed(elem, "clearance", [&](const QXElement& child) {
        AnyClearance c;
        c.part1 = IntAttr(child, "part_id_1");
        c.part2 = IntAttr(child, "part_id_2");
        if (!TrimBlanks(child.GetAttr("posCm").view()).empty()) {
            const std::vector<double> v = PointValues(child, "posCm", 2, false);
            c.x = ScaledCm(child, "posCm", static_cast<float>(v[0]), true);
            c.y = ScaledCm(child, "posCm", static_cast<float>(v[1]), true);
        }
        c.clearanceCm = CmAttr(child, "clearanceCm");
        clearances.push_back(c);
    });
}

// Tests the unrounded layout values, so an excessive one is refused before FileToRRU has to make
// an int of it. It reads the sections as they were drawn, with the scale already guessed.
void AnyLayoutFile::CheckRange()
{
    auto check = [this](double value, const CString& elem, const char* attr) {
        if (!(std::fabs(FileToRRUExact(value)) <= kMaxImportRRU))
            ThrowOutOfRange(elem, attr);
    };
    auto checkPoint = [&](const CPoint& p, const CString& elem, const char* attr) {
        check(p.x, elem, attr);
        check(p.y, elem, attr);
    };
    check(width, "root", "width");
    check(height, "root", "height");
    for (const AnyEndpoint& e : endpoints)
        checkPoint(CPoint(e.x, e.y), "endpoint", IsVersion2() ? "coordCM" : "coord");
    for (const auto& part : parts)
        for (const auto& s : part->sections) {
            const auto* e = static_cast<const AnyDrawElt*>(s.get());
            // Rebuilds the attribute prefix by the same rule as AnyDrawElt::ReadXml, so the
            // message names the attribute as the file has it; the two must change together.
            const CString prefix = EndsWithCm(e->element) ? (e->kind == TrackSect::kBezier ? "cp" : "p") : "pt";
            checkPoint(e->p1, e->element, (prefix + "1").c_str());
            checkPoint(e->p2, e->element, (prefix + "2").c_str());
            if (e->kind == TrackSect::kArc) {
                check(e->radius, e->element, "radius");
                // The centre is not in the file but worked out from p1, radius and direction, so a
                // bad one is reported under "direction".
                check(e->centreX, e->element, "direction");
                check(e->centreY, e->element, "direction");
            }
            if (e->kind == TrackSect::kBezier) {
                checkPoint(e->cp3, e->element, (prefix + "3").c_str());
                checkPoint(e->cp4, e->element, (prefix + "4").c_str());
            }
            for (const CPoint& p : e->approximation)
                checkPoint(p, e->element, "approximation");
        }
}
