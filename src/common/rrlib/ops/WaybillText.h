// The paperwork a car on an operations layout shows: a waybill for a loaded
// car, a car order for an empty car, an engine or a routed car. Plain text,
// every line ending in CR LF; derived afresh each time.
#pragma once

#include "CString.h"
#include "foundation/StringSets.h"

class Car;
class Layout;
class TrackLocnMgr;

// What the texts of one layout are made from, gathered once for many cars.
struct WaybillSources {
    explicit WaybillSources(Layout& layout);

    StrSet staging;    // staging and interchange tracks
    StrSet industries; // industries, XO tracks and "~"
    StrSet yards;
    StrSet engineLabels; // engines, tenders and cabooses
    const TrackLocnMgr* locations = nullptr;
};

// Empty when no order applies, or when the car belongs to no layout.
CString FormatWaybillText(Car& car);
CString FormatWaybillText(Car& car, const WaybillSources& sources);
