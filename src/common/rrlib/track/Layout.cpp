#include "track/Layout.h"

#include "Settings.h"
#include "StringHelpers.h"
#include "TextForms.h"
#include "track/LayoutUnits.h"

int32_t Layout::s_counter = 1;

Layout::Layout() : m_tracks(this), m_trains(this)
{
    const Settings& s = GetSettings();
    m_width = s.GetInt(SettingNo::SizeTotalX);
    m_height = s.GetInt(SettingNo::SizeTotalY);
    m_scale = s.GetInt(SettingNo::Scale);
    m_name = CString("Railroad") + IntToStr(s_counter++);
}

CString Layout::FormatLength(int length, bool withUnitName) const
{
    const int kind = GetSettings().GetInt(SettingNo::Units);
    const double x = ConvertRRUToUnits(length, kind, m_scale);
    CString text = kind == 1 ? FormatFeetInches(x, 3) : FormatOneDecimal(x);
    if (withUnitName)
        text += CString(" ") + GetUnitName(kind);
    return text;
}
