// Base of every row of the operations grids: a named, numbered row with
// flags that reads and writes itself as one XML element and offers its
// fields to the grids by column name. ColDef describes one grid column.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

class CObj;
class IObjManager;
class QXElement;
class ManagedObj;
class ColDef;

using ColList = std::vector<ColDef>;

// Column flags: how a grid shows and edits a column.
enum : int32_t {
    COLDEF_READ_ONLY = 0x1,
    COLDEF_OPTIONS = 0x2,         // editing offers a list built by the callback
    COLDEF_IMAGE = 0x4,           // the cell is drawn by the column's draw function
    COLDEF_HIDDEN = 0x8,
    COLDEF_NO_XML = 0x10,         // not written by ManagedObj::WriteXml
    COLDEF_EMPTY_READ_ONLY = 0x20, // a cell with an empty text is read-only
    COLDEF_MULTI_LINE = 0x40,
    COLDEF_COLOUR = 0x200,        // the colour comes from ManagedObj::GetColor
    COLDEF_CAR = 0x400,
    COLDEF_LOAD_NAME = 0x2000,
    COLDEF_TRAIN = 0x4000,
    COLDEF_CHECK = 0x8000,        // a text beginning with "Y" shows the check mark
    COLDEF_TRACK_LABEL = 0x10000,
    COLDEF_LOCATION = 0x20000,
    COLDEF_OPTIONS_EXTRA = 0x40000, // the option callback receives the extra text
    COLDEF_RENAME_LABEL = 0x80000, // with COLDEF_TRACK_LABEL: relabels the tracks
    COLDEF_SOUND = 0x100000,      // "Sound Chooser..." opens the sound chooser
    COLDEF_INDUSTRY_ONLY = 0x200000, // editable only on industry location rows
};

class ManagedObj {
public:
    ManagedObj() = default;
    ManagedObj(const CString& rowName, int32_t rowFlags) : name(rowName), flags(rowFlags) {}
    ManagedObj(const ManagedObj&) = default;
    ManagedObj& operator=(const ManagedObj&) = default;
    virtual ~ManagedObj() = default;

    virtual bool IsUnnamed() const { return name.IsEmpty(); }
    virtual CString GetName() const { return name; }
    virtual CString GetXmlTag() const { return "obj"; }
    // Makes the element afresh, named by the tag, with AddXmlAttrs.
    void WriteXml(QXElement& element, const ColList* columns) const;
    // "id", "name" and "flags", then one attribute per column (not flagged
    // 0x10) that has a value; row types add their own after these.
    virtual void AddXmlAttrs(QXElement& element, const ColList* columns) const;
    // Known attributes set the base fields, every other one goes to SetField.
    virtual void ReadXml(const QXElement& element);
    // "ID", "Name" and "Flags" (ignoring case); other columns give empty
    // text here. Row classes answer their own and fall back to these.
    virtual CString GetField(const CString& column) const;
    virtual void SetField(const CString& column, const CString& text);
    // The model object behind the row (a car report row's car); none here.
    virtual CObj* GetModelObject() const { return nullptr; }
    // The colour of colour cells; 0 means none.
    virtual uint32_t GetColor() const { return 0; }
    virtual int GetExtraValue() const { return 0; }
    virtual int GetExtraValueFor(uint32_t) const { return 0; }

    IObjManager* manager = nullptr; // set by the manager that made the row; not owned
    CString name;
    int32_t id = 0;
    int32_t flags = 0;
};

// What the grid calls to fill a column's choices; the extra text is the
// column's third text.
using CellFunction = void (*)(ManagedObj* row, std::vector<CString>& choices, const CString& extra);

// What a grid calls to draw an image cell: the cell, its user word (the
// row id), the drawing context and the cell's rectangle. The types belong
// to the user interface; the model only keeps the pointer.
class CGridItem;
class wxDC;
using CellDrawFunction = void (*)(CGridItem& cell, int userWord, wxDC& dc, int left, int top,
                                  int right, int bottom);

// A column name against a known one, ignoring case: the lengths first, so
// the field lookups of every attribute read or written mostly stop there.
template <size_t N>
inline bool ColumnIs(const CString& column, const char (&known)[N])
{
    return column.GetLength() == static_cast<int>(N - 1) && column.CompareNoCase(known) == 0;
}

class ColDef : public ManagedObj {
public:
    ColDef() = default;
    ColDef(const CString& title, int32_t columnWidth, int32_t columnFlags, CellFunction fn,
           const CString& a, const CString& c)
        : ManagedObj(title, columnFlags), width(columnWidth), cellFunction(fn), textA(a), textC(c)
    {
    }

    int32_t width = 0;
    CellFunction cellFunction = nullptr;
    CellDrawFunction drawFunction = nullptr; // image columns
    CString textA;
    CString textB; // always empty at construction
    CString textC;
};
