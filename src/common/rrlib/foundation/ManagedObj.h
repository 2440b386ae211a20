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

// Column flag: the column is not written by ManagedObj::WriteXml.
constexpr int32_t COLDEF_NO_XML = 0x10;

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
    // Makes the element afresh: "id", "name" and "flags", then one attribute
    // per column (not flagged 0x10) that has a value.
    virtual void WriteXml(QXElement& element, const ColList* columns) const;
    // Known attributes set the base fields, every other one goes to SetField.
    virtual void ReadXml(const QXElement& element);
    // "ID", "Name" and "Flags" (ignoring case); other columns give empty
    // text here. Row classes answer their own and fall back to these.
    virtual CString GetField(const CString& column) const;
    virtual void SetField(const CString& column, const CString& text);
    // The model object behind the row (a car report row's car); none here.
    virtual CObj* GetModelObject() const { return nullptr; }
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
    CString textA;
    CString textB; // always empty at construction
    CString textC;
};
