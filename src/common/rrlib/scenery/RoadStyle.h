// Track drawing styles: how roadbed, ties, rails and the track line of a
// piece are drawn. Each layout keeps its own numbered styles; a track refers
// to its style by number, and 0 or a number not held means the first style.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "scenery/ObjStyle.h"

class Layout;
class QXElement;
class Settings;
class Tracks;

// The roadbed's paint: a scenery paint of which the roadbed uses a solid
// colour (kind 1) or a bitmap (kind 3). Its picture name stays as stored:
// relative to the Scenery folder, with '\' separators.
struct RoadbedPaint : PaintSpec {
    void ReadWriteXml(QXElement& elem, bool reading) { Exchange(elem, reading, "", false, true); }
    // The bitmap's full path under the data folder's Scenery folder; empty
    // when none is set.
    CString GetFullBitmapPath() const;
};

struct RoadStyle {
    // Without the unset flag the style is filled from the preferences.
    explicit RoadStyle(bool unset = false);

    int showrb = 1;        // roadbed shown
    RoadbedPaint roadbed;
    double rwid = 240;     // roadbed width, layout units
    int showt = 1;         // ties shown
    COLORREF tcolor = 0;   // tie colour
    double tlen = 112;     // tie length
    double twid = 10;      // tie width
    double tspc = 24;      // tie spacing
    int showra = 1;        // rails shown
    COLORREF trkcol = 0;   // track line colour
    double trkwid = 4;     // track line width, pixels
    COLORREF railcol = 0;  // rail colour
    double railsep = 65;   // rail separation, layout units
    double railwid = 2;    // rail width, pixels
    int showtr = 0;        // track line shown
    int32_t id = 0;        // "id"; -1 marks an unset style
    CString name;          // "name"

    // Every field of the preference table from the settings (the program's
    // when none are given), or only the one of that setting number. Number
    // and name are not touched.
    void LoadFromSettings(const Settings* settings = nullptr, int settingNumber = 0);
    void StoreInSettings() const;
    void SetFactoryDefaults();
    void MakePlain();
    bool IsUnset() const { return id == -1; }
    void SetUnset(bool unset) { id = unset ? -1 : 1; }
    // The number never takes part.
    bool Equals(const RoadStyle& other, bool ignoreName) const;
    bool operator==(const RoadStyle& other) const { return Equals(other, false); }
    // One section onto the target: "G" general, "B" roadbed, "T" ties,
    // "R" rails, "M" the name, blank all of them.
    void CopySection(RoadStyle& target, char section) const;

    void ReadWriteXml(QXElement& elem, bool reading);
};

class RoadStyleMgr {
public:
    // Holds one style, "Default", from the preferences.
    RoadStyleMgr();
    virtual ~RoadStyleMgr() = default;

    int AddDefaultStyle();
    // Numbers 1 and below get the next number; an empty name gets "Default"
    // for the first style, else "Style n".
    int AddStyle(const RoadStyle& style);
    int NextId() const;
    int FindIndex(int number) const;
    // 0, the first style's number or a number not held gives the first style.
    const RoadStyle& GetStyle(int number) const;
    RoadStyle& GetStyle(int number);
    const std::vector<RoadStyle>& GetStyles() const { return m_styles; }
    int GetCount() const { return static_cast<int>(m_styles.size()); }
    bool HasStyles() const { return !m_styles.empty(); }
    int FindEqualStyle(const RoadStyle& style, bool ignoreName) const;
    int FindOrAddStyle(const RoadStyle& style, bool ignoreName = false);
    // Sends the style's tracks back to style 0 and removes it; the number of
    // tracks changed, 0 for an index outside the list.
    int DeleteStyle(int index, Tracks* tracks);
    void ResetStyles(Tracks* tracks);
    bool Equals(const RoadStyleMgr& other) const;
    const RoadStyle& GetPlainStyle() const { return m_plain; }

    // The styles as "roadstyle" children of elem; the count of styles.
    int ReadWriteXml(QXElement& elem, bool reading, Layout* layout);

private:
    std::vector<RoadStyle> m_styles;
    RoadStyle m_plain;
};

// The process-wide style clipboard.
void CopyRoadStyle(const RoadStyle& style);
bool HasCopiedRoadStyle();
void PasteRoadStyle(RoadStyle& style);
