// The colours and line thicknesses of the overview map pane: its view box,
// destination arrows, background and the ten kinds of markers. The pane
// keeps them as one text in its setting, after its show bits.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

// The marker kinds, in the order of the colour list.
enum MapMarker : int {
    MM_SPOTTED_CARS,
    MM_UNSPOTTED_CARS,
    MM_ENGINES,
    MM_INDUSTRIES,
    MM_CLASS_YARDS,
    MM_STAGING_TRACKS,
    MM_INTERCHANGES,
    MM_XO_RESERVED,
    MM_ACTIVE_ENGINE,
    MM_LINKED_TRACKS,
    MM_COUNT
};

// The name the dialog lists for a marker kind; empty outside the list.
const char* MapMarkerName(int index);

struct MapSettings {
    COLORREF viewBoxColor = 0;
    COLORREF backgroundColor = 0;
    COLORREF arrowColor = 0;
    int viewBoxThickness = 0;
    int arrowThickness = 0;
    std::vector<COLORREF> markerColors;

    // The defaults; the background is the junction pane's colour setting.
    MapSettings();
    void SetDefaults();
    void SetDefaultMarkerColors();
    static COLORREF DefaultMarkerColor(int index);

    // "key=value" items ended by a space; keys are read ignoring case and
    // unknown ones (the pane's "show") are skipped. An empty text changes
    // nothing.
    void Parse(const CString& text);
    CString Format() const;
};
