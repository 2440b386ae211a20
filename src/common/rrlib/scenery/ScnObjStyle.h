// The style of a scenery object: the paints and line width of ObjStyle plus
// the attributes of its text. The program's two default scenery styles (new
// objects, location-name labels) are kept here as well, with the settings
// entries that store them.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "scenery/ObjStyle.h"

class QXElement;
class ScnObj;

class ScnObjStyle : public ObjStyle {
public:
    ScnObjStyle() = default;
    ScnObjStyle(const ScnObjStyle&) = default;
    ScnObjStyle& operator=(const ScnObjStyle&) = default;
    ~ScnObjStyle() override = default;

    // The paints and width first, then, when reading, or when writing with
    // hasText or force set, the text attributes. Force writes every paint
    // attribute whatever the kind.
    virtual void ExchangeTextXml(QXElement& elem, bool reading, bool hasText, bool force);

    // The style a new scenery object starts with.
    static ScnObjStyle NewObjectStyle();
    // A copy of the global default: locationName picks the style of
    // location-name labels, else the one of new scenery objects.
    static ScnObjStyle ScnObjStyleFromDefault(bool locationName);

    void CopyFrom(const ScnObjStyle& other) { *this = other; }
    // Both paints to kind 0: only the text is drawn.
    void ClearPaints();
    bool HasNoPaint() const;
    // Yellow Arial text of 100 layout units, without paints of its own.
    void SetDefaultTextFont();

    // The style from the settings entry's XML text; an empty or broken text
    // gives the style of a new scenery object with tiled paints (the
    // location-name entry when empty: the default text style).
    void LoadFromSetting(int entry);
    // Every paint and text attribute into the settings entry.
    void SaveToSetting(int entry) const;

    bool operator==(const ScnObjStyle& o) const;
    bool operator!=(const ScnObjStyle& o) const { return !(*this == o); }

    COLORREF txtcolor = 0; // colour of the text
    // "height,weight,italic,colour,face", optionally ",RRU=" and the height
    // in layout units.
    CString font;
    int32_t txtlp = 0;    // kept and stored with the text style
    bool turnText = true; // the text turns with the object ("txthoriz" inverted)
    bool showText = true; // "hidetext" inverted
    bool wrap = true;     // a word-wrapped block; backslash-n breaks lines
    int32_t align = 1;    // 0 left, 1 centre, 2 right
};

// Copies the style into the chosen global default.
void SetDefaultScnStyle(const ScnObjStyle& style, bool locationName);
// The chosen global default itself (loaded on first use).
ScnObjStyle& GetDefaultScnStyle(bool locationName);
// Copies the chosen global default into the object's style.
void ApplyDefaultScnStyle(ScnObj& obj, bool locationName);
// The global defaults from their settings entries (at start-up), and back
// into them (at exit).
void LoadDefaultScnStyles();
void SaveDefaultScnStyles();
