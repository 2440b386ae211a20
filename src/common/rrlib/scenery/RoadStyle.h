// Track drawing styles: how roadbed, ties, rails and the track line of a
// piece are drawn. A track refers to its style by number; 0 is the default.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

struct RoadStyle {
    int32_t id = 0;        // "id"
    CString name;          // "name"
    int showrb = 1;        // roadbed shown
    double rwid = 240;     // roadbed width, layout units
    int showt = 1;         // ties shown
    double tlen = 112;     // tie length
    double twid = 10;      // tie width
    double tspc = 24;      // tie spacing
    int showra = 1;        // rails shown
    double railsep = 65;   // rail separation, layout units
    int showtr = 0;        // track line shown

    // The default style's entries of the preferences.
    void LoadFromSettings();
    bool operator==(const RoadStyle& o) const;
};

class RoadStyleMgr {
public:
    RoadStyleMgr();

    // 0 or a number not held gives the first (default) style.
    const RoadStyle& GetStyle(int number) const;
    const std::vector<RoadStyle>& GetStyles() const { return m_styles; }
    bool HasStyles() const { return !m_styles.empty(); }
    // The number of an equal held style, else the style is added.
    int FindOrAddStyle(const RoadStyle& style);
    bool Equals(const RoadStyleMgr& other) const;

private:
    std::vector<RoadStyle> m_styles;
    RoadStyle m_fallback; // stands in for the default while none is held
};
