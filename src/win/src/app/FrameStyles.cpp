/*
 * Turns the stored style settings into the colours and options of a frame's look.
 * ReadFrameStyleSettings fills a FrameStyleInfo; ComputeFrameLook finds the visual manager for its
 * style number in kStyles, takes that manager's base palette, then swaps in an Office colour
 * scheme or recolours the palette for Carbon. Computing a look stores nothing; only
 * WriteFrameStyleSettings changes the settings. The stored style number is an index into kStyles,
 * so reordering that table changes what saved settings mean.
 */
#include "app/FrameStyles.h"

#include <algorithm>
#include <cmath>

#include "ProgramName.h"
#include "foundation/Settings.h"
#include "kit/ColorPicker.h"

namespace {

struct StyleRow {
    const char* name;
    VisualManagerKind manager;
};

// The array takes its size from kFrameStyleCount, so the two must change together: a missing row
// would compile and leave a null name. Two rows lead to Carbon, so a manager cannot be turned back
// into one style number.
constexpr StyleRow kStyles[kFrameStyleCount] = {
    {"Traditional", VisualManagerKind::Traditional},
    {"Windows XP", VisualManagerKind::WinXP},
    {"Office XP", VisualManagerKind::OfficeXP},
    {"Office 2003", VisualManagerKind::Office2003},
    {"Office 2007", VisualManagerKind::Office2007},
    {"Office 2010", VisualManagerKind::Office2010},
    {"Office 2013", VisualManagerKind::Office2013},
    {"Office 2016", VisualManagerKind::Office2016},
    {"Office 2019", VisualManagerKind::Office2019},
    {"Visual Studio 2005", VisualManagerKind::VS2005},
    {"Visual Studio 2008", VisualManagerKind::VS2008},
    {"Visual Studio 2010", VisualManagerKind::VS2010},
    {"Visual Studio 2012", VisualManagerKind::VS2012},
    {"Visual Studio 2013", VisualManagerKind::VS2013},
    {"Visual Studio 2019", VisualManagerKind::VS2019},
    {"Carbon", VisualManagerKind::Carbon},
    {"Scenic", VisualManagerKind::Scenic},
    {kProgramName, VisualManagerKind::Carbon},
};

// Five colours make a palette; the others follow from them.
FramePalette MakePalette(COLORREF background, COLORREF bar, COLORREF caption, COLORREF captionText,
                         COLORREF accent)
{
    // Averages each channel, rounding down: Carbon's caption (54, 72, 94) and background (44, 52,
    // 62) give the inactive caption (49, 62, 78).
    auto mix = [](COLORREF a, COLORREF b) {
        return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                   (GetBValue(a) + GetBValue(b)) / 2);
    };
    // Only the lightness is scaled, so hue and saturation stay. The clamp matters for light
    // colours: 0.9 times 1.25 would be 1.125 and becomes 1.0.
    auto shade = [](COLORREF c, double factor) {
        Hls hls = ColorToHls(c);
        hls.l = std::clamp(hls.l * factor, 0.0, 1.0);
        return HlsToColor(hls);
    };
    FramePalette p;
    p.background = background;
    p.bar = bar;
    p.caption = caption;
    p.captionGradient = shade(caption, 1.25);
    p.captionText = captionText;
    p.inactiveCaption = mix(caption, background);
    p.border = shade(bar, 0.7);
    p.accent = accent;
    return p;
}

// The colour schemes of Office 2007 (blue, black, silver, aqua) and 2010
// (blue, black, silver).
FramePalette Office2007Scheme(int scheme)
{
    // Scheme 0 has no case of its own: it and any unknown number get the blue default.
    switch (scheme) {
    case 1: return MakePalette(RGB(83, 83, 83), RGB(214, 214, 214), RGB(70, 70, 70), RGB(255, 255, 255), RGB(255, 213, 110));
    case 2: return MakePalette(RGB(208, 212, 221), RGB(233, 236, 240), RGB(172, 179, 192), RGB(20, 20, 20), RGB(255, 213, 110));
    case 3: return MakePalette(RGB(196, 215, 228), RGB(224, 236, 243), RGB(133, 171, 197), RGB(10, 30, 60), RGB(255, 213, 110));
    default: return MakePalette(RGB(191, 219, 255), RGB(221, 236, 254), RGB(141, 178, 227), RGB(21, 66, 139), RGB(255, 213, 110));
    }
}

FramePalette Office2010Scheme(int scheme)
{
    switch (scheme) {
    case 1: return MakePalette(RGB(70, 70, 70), RGB(190, 190, 190), RGB(60, 60, 60), RGB(240, 240, 240), RGB(252, 225, 117));
    case 2: return MakePalette(RGB(223, 227, 232), RGB(245, 246, 247), RGB(196, 202, 211), RGB(30, 30, 30), RGB(252, 225, 117));
    default: return MakePalette(RGB(207, 221, 238), RGB(233, 238, 245), RGB(165, 191, 225), RGB(30, 57, 91), RGB(252, 225, 117));
    }
}

// These counts include the default scheme and must follow the switches above; ComputeFrameLook
// turns down any number from the count upwards, even if a case for it exists.
constexpr int kOffice2007Schemes = 4;
constexpr int kOffice2010Schemes = 3;

} // namespace

CString GetFrameStyleName(int style)
{
    return style >= 0 && style < kFrameStyleCount ? CString(kStyles[style].name) : CString();
}

bool VisualManagerForStyle(int style, VisualManagerKind& kind)
{
    // On failure kind is left untouched, and ComputeFrameLook relies on that to keep its fallback.
    if (style < 0 || style >= kFrameStyleCount)
        return false;
    kind = kStyles[style].manager;
    return true;
}

bool IsOffice2003Family(VisualManagerKind kind)
{
    // A range test on the enum's order: where a new kind is inserted decides whether it belongs to
    // this family.
    return kind >= VisualManagerKind::Office2003 && kind <= VisualManagerKind::Carbon;
}

bool IsWinXpFamily(VisualManagerKind kind)
{
    return kind == VisualManagerKind::WinXP || kind == VisualManagerKind::Scenic;
}

bool IsOffice2007Family(VisualManagerKind kind)
{
    return kind == VisualManagerKind::Office2007 || kind == VisualManagerKind::Office2010 ||
           kind == VisualManagerKind::Carbon;
}

FrameStyleInfo ReadFrameStyleSettings()
{
    const Settings& s = GetSettings();
    FrameStyleInfo info;
    info.style = s.GetInt(SettingNo::FrameStyle);
    // Of the options set to 1 here, only useXpLook is then replaced by a stored value; the others
    // are 1 after each read.
    info.managerOption1 = info.globalOption = info.useXpLook = info.xpOption = info.spareOption =
        info.managerOption2 = 1;
    info.colorScheme = 0;
    info.hue = s.GetInt(SettingNo::FrameHue);
    info.saturation = s.GetInt(SettingNo::FrameSaturation);
    // Only the exact text "1" turns this on; an empty value or any other text reads as 0.
    info.useXpLook = s[SettingNo::FrameUseXP05].value == "1" ? 1 : 0;
    info.colorScheme = s.GetInt(SettingNo::FrameColor07);
    return info;
}

void WriteFrameStyleSettings(const FrameStyleInfo& info)
{
    // Only these five values are kept. Changes to the other options are lost at the next read, and
    // a useXpLook of 2, say, is stored as "0".
    Settings& s = GetSettings();
    s.SetInt(SettingNo::FrameStyle, info.style);
    s.SetInt(SettingNo::FrameHue, info.hue);
    s.SetInt(SettingNo::FrameSaturation, info.saturation);
    s[SettingNo::FrameUseXP05].value = info.useXpLook == 1 ? "1" : "0";
    s.SetInt(SettingNo::FrameColor07, info.colorScheme);
}

double FrameHueDegrees(int hue)
{
    // Maps 0 to 100 onto 0 to 359 degrees, so 50 gives 179.5. Stopping at 359 keeps 100 from being
    // the same hue as 0, which 360 would be.
    return hue * 359.0 / 100.0;
}

double FrameSaturationShift(int saturation)
{
    // Maps 0 to 100 onto -1 to 1: 0 gives -1, 50 gives 0 (no change) and 75 gives 0.5.
    return saturation / 50.0 - 1.0;
}

COLORREF ColorizeColor(COLORREF color, double hueDegrees, double saturationShift)
{
    Hls hls = ColorToHls(color);
    // The hue is replaced, not shifted, so every colour treated ends up with the same one. Hls
    // holds it as a fraction of the circle, and fmod keeps the sign: -90 degrees gives -0.25,
    // which the next step turns into 0.75.
    hls.h = std::fmod(hueDegrees, 360.0) / 360.0;
    if (hls.h < 0)
        hls.h += 1.0;
    const double k = std::clamp(saturationShift, -1.0, 1.0);
    // Below zero the saturation shrinks towards grey, above zero it closes part of the gap to
    // full. From 0.4, a shift of -0.5 gives 0.2 and one of 0.5 gives 0.7. A positive shift
    // therefore also tints pure greys.
    hls.s = k < 0 ? hls.s * (1.0 + k) : hls.s + (1.0 - hls.s) * k;
    return HlsToColor(hls);
}

FramePalette ColorizePalette(const FramePalette& p, double hueDegrees, double saturationShift)
{
    auto c = [&](COLORREF color) { return ColorizeColor(color, hueDegrees, saturationShift); };
    // Starting from a copy carries over whatever is not recoloured below; a new colour in the
    // palette needs its own line here to follow the hue.
    FramePalette out = p;
    out.background = c(p.background);
    out.bar = c(p.bar);
    out.caption = c(p.caption);
    out.captionGradient = c(p.captionGradient);
    out.inactiveCaption = c(p.inactiveCaption);
    out.border = c(p.border);
    out.accent = c(p.accent);
    // Text stays as it is, so that it keeps its contrast.
    return out;
}

FramePalette BasePalette(VisualManagerKind kind)
{
    using K = VisualManagerKind;
    // There is no default case, so a compiler that checks enum switches can point out a kind
    // without colours. A value that matches no case gets the default FramePalette.
    switch (kind) {
    case K::Traditional: return MakePalette(RGB(171, 171, 171), RGB(240, 240, 240), RGB(0, 84, 227), RGB(255, 255, 255), RGB(255, 255, 255));
    case K::WinXP: return MakePalette(RGB(170, 190, 220), RGB(236, 233, 216), RGB(0, 84, 227), RGB(255, 255, 255), RGB(255, 200, 60));
    case K::OfficeXP: return MakePalette(RGB(200, 200, 200), RGB(239, 237, 222), RGB(130, 130, 130), RGB(255, 255, 255), RGB(182, 189, 210));
    case K::Office2003: return MakePalette(RGB(158, 190, 245), RGB(196, 218, 250), RGB(89, 135, 214), RGB(255, 255, 255), RGB(255, 213, 140));
    case K::Office2007: return Office2007Scheme(0);
    case K::Office2010: return Office2010Scheme(0);
    case K::Office2013: return MakePalette(RGB(255, 255, 255), RGB(243, 243, 243), RGB(43, 87, 154), RGB(255, 255, 255), RGB(43, 87, 154));
    case K::Office2016: return MakePalette(RGB(230, 230, 230), RGB(241, 241, 241), RGB(43, 87, 154), RGB(255, 255, 255), RGB(197, 220, 248));
    case K::Office2019: return MakePalette(RGB(243, 243, 243), RGB(250, 250, 250), RGB(40, 90, 160), RGB(255, 255, 255), RGB(205, 230, 247));
    case K::VS2005: return MakePalette(RGB(128, 128, 128), RGB(229, 229, 215), RGB(59, 128, 237), RGB(255, 255, 255), RGB(255, 238, 194));
    case K::VS2008: return MakePalette(RGB(144, 153, 174), RGB(233, 236, 250), RGB(59, 97, 156), RGB(255, 255, 255), RGB(255, 238, 194));
    case K::VS2010: return MakePalette(RGB(41, 57, 85), RGB(188, 199, 216), RGB(77, 96, 130), RGB(255, 255, 255), RGB(255, 232, 166));
    case K::VS2012: return MakePalette(RGB(239, 239, 242), RGB(239, 239, 242), RGB(0, 122, 204), RGB(255, 255, 255), RGB(0, 122, 204));
    case K::VS2013: return MakePalette(RGB(238, 238, 242), RGB(238, 238, 242), RGB(0, 122, 204), RGB(255, 255, 255), RGB(0, 122, 204));
    case K::VS2019: return MakePalette(RGB(238, 238, 242), RGB(245, 245, 245), RGB(0, 122, 204), RGB(255, 255, 255), RGB(254, 254, 254));
    case K::Carbon: return MakePalette(RGB(44, 52, 62), RGB(70, 82, 96), RGB(54, 72, 94), RGB(235, 235, 235), RGB(98, 140, 180));
    case K::Scenic: return MakePalette(RGB(220, 230, 244), RGB(245, 248, 252), RGB(180, 200, 230), RGB(20, 40, 80), RGB(255, 220, 120));
    }
    return FramePalette();
}

FrameLook ComputeFrameLook(const FrameStyleInfo& info, VisualManagerKind current)
{
    FrameLook look;
    // Set first as the fallback: a style out of range, such as -1, leaves the current manager in
    // place.
    look.manager = current;
    VisualManagerForStyle(info.style, look.manager);
    look.palette = BasePalette(look.manager);
    look.managerOption1 = info.managerOption1 == 1;
    look.managerOption2 = info.managerOption2 == 1;
    look.globalOption = info.globalOption;
    look.gradientCaptions = false;
    // The XP test comes second and so has the last word if a kind is in both families. A kind in
    // neither keeps plain captions whatever the options say.
    if (IsOffice2003Family(look.manager))
        look.gradientCaptions = info.useXpLook == 1;
    if (IsWinXpFamily(look.manager))
        look.gradientCaptions = info.xpOption == 1;
    look.colorScheme = 0;
    // Both Office managers share one stored scheme number but differ in range: 3 is aqua for 2007
    // and out of range for 2010, which then keeps its blue base palette and reports scheme 0.
    if (look.manager == VisualManagerKind::Office2010) {
        if (info.colorScheme >= 0 && info.colorScheme < kOffice2010Schemes) {
            look.palette = Office2010Scheme(info.colorScheme);
            look.colorScheme = info.colorScheme;
        }
    } else if (look.manager == VisualManagerKind::Office2007) {
        if (info.colorScheme >= 0 && info.colorScheme < kOffice2007Schemes) {
            look.palette = Office2007Scheme(info.colorScheme);
            look.colorScheme = info.colorScheme;
        }
    }
    // Hue and saturation settings act on Carbon alone, which includes the last row of kStyles.
    // With both at 50, every colour but the caption text takes the hue 179.5 and keeps its
    // saturation.
    if (look.manager == VisualManagerKind::Carbon) {
        look.hue = FrameHueDegrees(info.hue);
        look.saturation = FrameSaturationShift(info.saturation);
        look.palette = ColorizePalette(look.palette, look.hue, look.saturation);
        look.colorized = true;
    }
    return look;
}
