// A layout of sectional track as another planner exports it: parts, each
// drawn as line, arc and bezier sections in file units. The bases here are
// what the import command works through; the reader of one planner's
// export derives from each of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "Geometry.h"

class Tracks;

class TrackSect {
public:
    enum Kind : int { kLine = 1, kArc = 2, kBezier = 3 };

    virtual ~TrackSect() = default;

    // Sets the start (true) or the end (false).
    virtual void SetEnd(bool atStart, const CPoint& pt);
    // The endpoint number at that end; 0 for none.
    virtual int GetEndpointNr(bool atStart) const;
    virtual void Reverse();

    // The ends, centre and radius rounded half away from zero.
    CPoint GetEndPoint(bool atStart) const;
    CPoint GetCentre() const;
    int GetRadius() const;
    // An arc's midpoint on the circle, else the midpoint of the ends; with
    // quarter, also the point a quarter of the arc from its start (or from
    // its end with fromEnd).
    CPoint GetMidPoint(CPoint* quarter = nullptr, bool fromEnd = false) const;

    int kind = kLine; // kArc also marks a section for removal while reshaping
    double startX = 0, startY = 0, endX = 0, endY = 0;
    double angle = 0;
    double radius = 0;
    double centreX = 0, centreY = 0;
};

class TrackPiece {
public:
    virtual ~TrackPiece() = default;

    CString type;
    std::vector<std::unique_ptr<TrackSect>> sections;
    int id = 0;
    bool hidden = false;
};

class SectLayout {
public:
    SectLayout() = default;
    SectLayout(SectLayout&&) = default;
    SectLayout& operator=(SectLayout&&) = default;
    virtual ~SectLayout() = default;

    // Reads and parses the export; false, with "Cannot import <file>: ..."
    // in `problem`, when it cannot be used. Nothing is kept from a refused file.
    virtual bool ReadFile(const CString& path, CString& problem) = 0;
    // The scale index the average track gauge suggests; the model converts
    // lengths at that scale from then on.
    virtual int GuessScaleFromGauge() = 0;
    // The percentage done (0..99); false stops before the next part.
    using Progress = std::function<bool(int percent)>;
    // Turns the parts into tracks of the container, then sizes the layout.
    virtual void BuildTracks(Tracks& tracks, const Progress& progress) = 0;
    // What the conversion skipped, for one message after it; empty when nothing.
    virtual CString GetImportNotes() const { return CString(); }

    std::vector<std::unique_ptr<TrackPiece>> parts;
    CString path;
};
