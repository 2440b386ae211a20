// The AnyRail XML export: reading it into a model of parts (AnyLayoutFile.cpp),
// reshaping each part's overlapping route drawings into straight sections
// that meet at junction points (AnyPartReshape.cpp), and turning the model
// into the tracks of a layout (AnyLayoutConvert.cpp).
//
// Coordinates are integers in file units: 1/1000 cm in a version 2 file,
// in version 1 whole numbers whose size in cm the root's scaleX/scaleY give.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "modules/SectLayout.h"

class AnyLayoutFile;
class ImportJxnIndex;
class QXElement;

// Bad input found while reading; the text names the element and attribute.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AnyDrawElt : public TrackSect {
public:
    void SetEnd(bool atStart, const CPoint& pt) override;
    int GetEndpointNr(bool atStart) const override;
    void Reverse() override;

    // Reads one drawing child; false when it is to be dropped (a line whose
    // ends nearly coincide, a child that is no line, arc or bezier). Bad
    // input throws ImportError.
    bool ReadXml(const QXElement& elem, bool plainPart);
    // The section kind a drawing child of that name reads as; 0 for none.
    static int DrawingKindOf(const CString& name);
    // start := p1; end := cp4 for a bezier, else p2.
    void UpdateEnds();

    CString element; // the element name, for messages
    CPoint p1, p2;
    int direction = 0;
    std::vector<CPoint> approximation; // two points a segment
    CPoint cp3, cp4;
    int startNr = 0, endNr = 0;
    double width = 0;
};

// Which two sections of a part form a turnout, and where.
struct TurnoutMatch {
    int first = 0;
    int second = 0;
    bool aAtEnd = false;
    bool bAtEnd = false;
    CPoint point;
    int third = 0;
    bool thirdAtEnd = false;
    int fourth = 0;
    bool fourthAtEnd = false;
    int kind = 0;
};

class AnyPart : public TrackPiece {
public:
    explicit AnyPart(AnyLayoutFile* owner) : owner(owner) {}

    AnyDrawElt* Sect(int i) const { return static_cast<AnyDrawElt*>(sections[static_cast<size_t>(i)].get()); }
    int Count() const { return static_cast<int>(sections.size()); }

    // --- reading (AnyLayoutFile.cpp)
    void ReadEndpointNrs(const QXElement& elem);
    void ReadDrawing(const QXElement& elem);
    void AddLine(const CPoint& p1, const CPoint& p2, int nr1, int nr2);

    // --- reshaping (AnyPartReshape.cpp)
    // The reshaping the part's type and geometry call for.
    void Reshape();
    bool FindTurnout(TurnoutMatch& m, int excluded) const;
    void ReshapeTurnout(TurnoutMatch& m);
    void RemoveSection(int i);
    void RemoveArcs();
    int CountArcs() const;
    bool IsSeparatorPart() const;
    bool IsDoubleCrossover() const;
    bool IsDoubleCrossType(const TurnoutMatch& m) const;
    bool IsCurvedTurnoutPart(const TurnoutMatch& m) const;
    bool IsRegularTurnoutPart(const TurnoutMatch& m) const;
    bool IsThreeway(TurnoutMatch& second) const;

    // --- conversion (AnyLayoutConvert.cpp)
    // Reshapes the part, then makes its tracks; junctions are found and
    // recorded through the index.
    void BuildTracks(Tracks& tracks, ImportJxnIndex& jxns);

    bool bezierSplit = false;
    std::vector<int> endpointNrs;
    AnyLayoutFile* owner = nullptr;
    int firstTableTrack = 0, endTableTrack = 0;

private:
    void JoinSeparator();
    void SplitAtTurnout(TurnoutMatch& m, std::vector<CPoint>& points);
    void ReshapeDoubleCrossover();
    void ReshapeDoubleCross(TurnoutMatch& m);
    void ReshapeCurvedTurnout(TurnoutMatch& m);
    void ReshapeRegularTurnout(TurnoutMatch& m);
    void ReshapeDoubleSlip(TurnoutMatch& m);
    void ReshapeSingleSlip(TurnoutMatch& m);
    void ReshapeSplitCurvedTurnout(TurnoutMatch& m);
    void ReshapeThreeway(TurnoutMatch& m);
    void ReshapeIsolatedCrossover();
    bool FindSecondArc(TurnoutMatch& m) const;
    bool FindCrossingLine(TurnoutMatch& m) const;
    bool FindSlipCrossing(TurnoutMatch& m) const;
    // Replaces a curved turnout's bezier by its segments; false keeps it.
    bool SplitBezier(AnyDrawElt& bezier, bool splitBefore, int lineCount);
    void MergeSplitSections();
    void MakeBezierTracks(Tracks& tracks, const AnyDrawElt& sect, int startJxn, int endJxn,
                          ImportJxnIndex& jxns);
};

struct AnyEndpoint {
    int nr = 0;
    int connected = 0;
    int x = 0, y = 0;
    uint32_t spare = 0;
    int direction = 0;
};

struct AnyClearance {
    int part1 = 0, part2 = 0;
    int x = 0, y = 0;
    double clearanceCm = 0;
};

class AnyLayoutFile : public SectLayout {
public:
    AnyLayoutFile() = default;

    bool ReadFile(const CString& path, CString& problem) override;
    // Reads with line breaks removed first when asked.
    bool ReadFile(const CString& path, bool stripLineBreaks, CString& problem);
    // Fills the model from the parsed root; throws ImportError on bad input.
    void ReadXml(const QXElement& root);
    int GuessScaleFromGauge() override;
    void BuildTracks(Tracks& tracks, const Progress& progress) override;
    CString GetImportNotes() const override;

    bool IsVersion2() const;
    // File units to layout units at the model's scale.
    int FileToRRU(double value) const;
    double FileToRRUExact(double value) const;
    CPoint PointToRRU(const CPoint& p) const;

    AnyPart* Part(size_t i) const { return static_cast<AnyPart*>(parts[i].get()); }
    // The endpoint record of that number, null for a number the file does not list.
    const AnyEndpoint* FindEndpoint(int nr) const;
    // Links connected endpoints and gives each section end its endpoint number.
    void LinkEndpoints();
    // Counts a drawing child left out while reading, for the import's notes.
    void NoteDroppedChild(const CString& name);

    std::vector<std::pair<int, int>> connections;
    std::vector<AnyEndpoint> endpoints;
    std::vector<AnyClearance> clearances;
    std::map<int, int> trackPartMap; // track number to part id
    CString bitmap;
    int width = 0, height = 0;
    double scaleX = 0, scaleY = 0;
    uint32_t scaleIndex = 3;
    double version = 1.0;

private:
    void ReadParts(const QXElement& elem);
    void ReadConnections(const QXElement& elem);
    void ReadEndpoints(const QXElement& elem);
    void ReadClearances(const QXElement& elem);
    // Every coordinate must stay within the layout's range at the guessed scale.
    void CheckRange();
    void SetLayoutSize(Tracks& tracks) const;
    void MakeTransferTables(Tracks& tracks);
    void ApplyClearances(Tracks& tracks) const;
    void NoteUnknownEndpoint(int nr);

    std::map<int, size_t> m_endpointIndex;
    std::vector<int> m_unknownEndpoints;
    // Drawing children left out while reading, by name, with their count.
    std::vector<std::pair<CString, int>> m_droppedChildren;
};

// The parts' type tests, all ignoring case.
bool IsPlainTrackType(const CString& type);
// Both coordinates within the box (file units).
bool ImportPointsWithin(const CPoint& p, const CPoint& q, int tolerance);
// The angle at v between p and q, in whole degrees, is below 22.
bool IsSharpAngle(const CPoint& p, const CPoint& v, const CPoint& q);
// The points where the tangents from p touch the circle; false when p lies
// inside it.
bool CircleTangentPoints(const CPoint& centre, double radius, const CPoint& p, CPoint& t1, CPoint& t2);
