// Turns the stations of a layout without operations data into Locations:
// each station whose tracks carry no label yet gets a short unique label
// on its tracks (drawn once) and a Locations row; then every station is
// deleted. The document runs it once after reading a layout file.
#pragma once

#include <cstdint>
#include <set>

#include "CString.h"
#include "ops/AOHelper.h"

class Layout;
class Station;
class Track;

class StationLocationBuilder {
public:
    StationLocationBuilder() = default;

    // True when the layout had stations and no operations data: its
    // stations are gone then, and the layout is changed.
    bool Run(Layout& layout);
    // Labels the station's tracks and adds its Locations row; the label.
    CString AddStationLocation(Layout& layout, Station& station);

    int32_t GetStationCount() const { return stationCount; }
    int32_t GetRowsMade() const { return rowsMade; }

private:
    LabelSet labels;
    int32_t stationCount = 0;
    int32_t rowsMade = 0;
};

// Some track has a label other than "~".
bool AnyTrackLabelled(const std::set<Track*>& tracks);
// The first two letters of the text, upper-cased (fewer when it has fewer).
CString Initials(const CString& text);
// The initials of the station's name, or the first of them followed by
// 1, 2, ... that is not in the labels.
CString MakeUniqueLabel(const Station& station, const LabelSet& labels);
