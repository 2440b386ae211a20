/*
 * Converts a scenery object's style to and from XML attributes and keeps two default styles, one
 * for objects and one for location names. The defaults live in one shared store, filled from the
 * settings at the first request or by an explicit load, and go back to the settings only through
 * an explicit save. Files and settings share a single exchange routine, so a change to an
 * attribute affects both.
 */
#include "scenery/ScnObjStyle.h"

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/ScnObj.h"

namespace {

struct DefaultStyles {
    ScnObjStyle object;
    ScnObjStyle locationName;
    bool loaded = false;
};

DefaultStyles& Defaults()
{
    static DefaultStyles defaults;
    return defaults;
}

// Loaded on first use when start-up has not loaded them yet.
ScnObjStyle& DefaultFor(bool locationName)
{
    DefaultStyles& d = Defaults();
    // Loading happens once; a settings entry changed later is not seen until LoadDefaultScnStyles
    // is called again.
    if (!d.loaded)
        LoadDefaultScnStyles();
    return locationName ? d.locationName : d.object;
}

bool IsTrue(const CString& v)
{
    return v.CompareNoCase("true") == 0;
}

} // namespace

void ScnObjStyle::ExchangeTextXml(QXElement& elem, bool reading, bool hasText, bool force)
{
    ExchangeXml(elem, reading, CString(), force);
    if (!reading) {
        // Without text and without force, only the attributes of the base exchange are written.
        if (!hasText && !force)
            return;
        if (!font.IsEmpty())
            elem.AddAttr("font", font);
        elem.AddAttr("txtcolor", FormatRgbText(txtcolor));
        if (!turnText)
            elem.AddAttr("txthoriz", "true");
        if (txtlp != 0)
            elem.AddAttr("txtlp", IntToStr(txtlp));
        if (wrap)
            elem.AddAttr("wrap", "1");
        // Values equal to what reading assumes for a missing attribute are left out: align 1
        // writes nothing and reads back as 1, while align 0 is written as "0".
        if (align != 1)
            elem.AddAttr("align", IntToStr(align));
        if (!showText)
            elem.AddAttr("hidetext", "1");
        return;
    }
    font = elem.GetAttr("font");
    // A missing colour keeps the one the style already has, unlike the flags below, which are
    // reset when their attribute is absent.
    if (const CString c = elem.GetAttr("txtcolor"); !c.IsEmpty())
        txtcolor = ParseRgbText(c);
    // The attribute has the opposite sense of the field: txthoriz "true", in any case, gives
    // turnText false.
    turnText = !IsTrue(elem.GetAttr("txthoriz"));
    txtlp = StrToInt(elem.GetAttr("txtlp"));
    wrap = elem.GetAttr("wrap") == "1";
    const CString a = elem.GetAttr("align");
    align = a.IsEmpty() ? 1 : StrToInt(a);
    showText = elem.GetAttr("hidetext") != "1";
}

ScnObjStyle ScnObjStyle::NewObjectStyle()
{
    ScnObjStyle s;
    s.fill.kind = static_cast<int32_t>(PaintKind::Solid);
    s.fill.color = 0xC0FFFF;
    s.fill.hatch = 0x0000FF;
    s.fill.hatchType = 0;
    s.line.kind = static_cast<int32_t>(PaintKind::Solid);
    s.line.color = 0x808080;
    s.lineWidth = 10;
    s.txtcolor = 0;
    s.turnText = true;
    s.showText = true;
    s.wrap = false;
    s.font = "120,700,0,0,Arial";
    return s;
}

ScnObjStyle ScnObjStyle::ScnObjStyleFromDefault(bool locationName)
{
    return DefaultFor(locationName);
}

// Colours and line width stay, so setting a kind again brings the old paint back.
void ScnObjStyle::ClearPaints()
{
    fill.kind = 0;
    line.kind = 0;
}

bool ScnObjStyle::HasNoPaint() const
{
    return fill.kind == 0 && line.kind == 0;
}

void ScnObjStyle::SetDefaultTextFont()
{
    *this = ScnObjStyle();
    font = "80,400,0,65535,Arial,RRU=100";
    txtcolor = 0x00FFFF;
}

void ScnObjStyle::LoadFromSetting(int entry)
{
    const CString text = GetSettings()[entry].value;
    if (!text.IsEmpty()) {
        QXElement root;
        if (root.ParseString(text)) {
            ExchangeTextXml(root, true, true, false);
            return;
        }
    }
    // Only an empty location name entry gets the text style; an entry that fails to parse falls
    // through to the new object style, for location names too.
    if (text.IsEmpty() && entry == SettingNo::LocNameScnStyle) {
        SetDefaultTextFont();
        return;
    }
    *this = NewObjectStyle();
    // Set after the assignment above, which replaces the whole style.
    fill.tiled = true;
    line.tiled = true;
}

void ScnObjStyle::SaveToSetting(int entry) const
{
    QXElement elem("scnstyle", "");
    // The exchange is shared with reading and so not const.
    ScnObjStyle copy = *this;
    copy.ExchangeTextXml(elem, false, true, true);
    GetSettings()[entry].value = elem.ToXmlString();
}

bool ScnObjStyle::operator==(const ScnObjStyle& o) const
{
    return ObjStyle::operator==(o) && txtcolor == o.txtcolor && font == o.font &&
           txtlp == o.txtlp && turnText == o.turnText && showText == o.showText && wrap == o.wrap &&
           align == o.align;
}

void SetDefaultScnStyle(const ScnObjStyle& style, bool locationName)
{
    DefaultFor(locationName) = style;
}

// The reference is to the store itself, so changes through it apply at once but reach the settings
// only with SaveDefaultScnStyles.
ScnObjStyle& GetDefaultScnStyle(bool locationName)
{
    return DefaultFor(locationName);
}

void ApplyDefaultScnStyle(ScnObj& obj, bool locationName)
{
    obj.GetStyle() = DefaultFor(locationName);
}

void LoadDefaultScnStyles()
{
    DefaultStyles& d = Defaults();
    d.loaded = true;
    d.object.LoadFromSetting(SettingNo::DefScnStyleXml);
    d.locationName.LoadFromSetting(SettingNo::LocNameScnStyle);
}

void SaveDefaultScnStyles()
{
    DefaultStyles& d = Defaults();
    // Styles never loaded hold just their constructed values, and saving those would overwrite the
    // user's stored defaults.
    if (!d.loaded)
        return;
    d.object.SaveToSetting(SettingNo::DefScnStyleXml);
    d.locationName.SaveToSetting(SettingNo::LocNameScnStyle);
}
