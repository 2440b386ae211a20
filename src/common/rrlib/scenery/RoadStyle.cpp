#include "scenery/RoadStyle.h"

#include "Settings.h"

void RoadStyle::LoadFromSettings()
{
    const Settings& s = GetSettings();
    showrb = s.GetBool(SettingNo::ShowRoadbed) ? 1 : 0;
    rwid = s.GetInt(SettingNo::RoadbedWidth);
    showt = s.GetBool(SettingNo::ShowTies) ? 1 : 0;
    tlen = s.GetInt(SettingNo::TieLength);
    twid = s.GetInt(SettingNo::TieWidth);
    tspc = s.GetInt(SettingNo::TieSpacing);
    showra = s.GetBool(SettingNo::ShowRails) ? 1 : 0;
    railsep = s.GetInt(SettingNo::RailSeparation);
    showtr = s.GetBool(SettingNo::ShowTrackLine) ? 1 : 0;
}

bool RoadStyle::operator==(const RoadStyle& o) const
{
    return id == o.id && name == o.name && showrb == o.showrb && rwid == o.rwid &&
           showt == o.showt && tlen == o.tlen && twid == o.twid && tspc == o.tspc &&
           showra == o.showra && railsep == o.railsep && showtr == o.showtr;
}

RoadStyleMgr::RoadStyleMgr()
{
    m_fallback.name = "Default";
}

const RoadStyle& RoadStyleMgr::GetStyle(int number) const
{
    if (m_styles.empty())
        return m_fallback;
    if (number > 0)
        for (const RoadStyle& s : m_styles)
            if (s.id == number)
                return s;
    return m_styles.front();
}

int RoadStyleMgr::FindOrAddStyle(const RoadStyle& style)
{
    for (const RoadStyle& s : m_styles) {
        RoadStyle probe = style;
        probe.id = s.id;
        if (probe == s)
            return s.id;
    }
    RoadStyle added = style;
    added.id = m_styles.empty() ? 0 : m_styles.back().id + 1;
    if (m_styles.empty())
        added.name = added.name.IsEmpty() ? CString("Default") : added.name;
    m_styles.push_back(added);
    return added.id;
}

bool RoadStyleMgr::Equals(const RoadStyleMgr& other) const
{
    return m_styles == other.m_styles;
}
