// Roots of everything that is drawn on a layout, hit with the mouse, moved,
// cloned for undo and kept in a numbered list.
#pragma once

#include <cstdint>
#include <map>

#include "CString.h"
#include "Geometry.h"

class wxDC;

// Class record in the framework's run-time class form. Kind tests use
// dynamic_cast; the records are kept for the code that reports class names.
struct CRuntimeClass {
    const char* className;
    int objectSize;
    uint32_t schema;             // 0xFFFF: not serialisable
    void* (*createObject)();     // always null here
    const CRuntimeClass* baseClass;

    bool IsDerivedFrom(const CRuntimeClass* base) const
    {
        for (const CRuntimeClass* c = this; c; c = c->baseClass)
            if (c == base)
                return true;
        return false;
    }
};

// The framework roots the records chain up to.
extern const CRuntimeClass g_runtimeCObject;
extern const CRuntimeClass g_runtimeCObArray;

// For classes below CObj or CObjList: declares and defines the record and
// the GetRuntimeClass override.
#define VM_DECLARE_RUNTIME_CLASS(cls)                   \
public:                                                 \
    static const CRuntimeClass runtimeClass;            \
    const CRuntimeClass* GetRuntimeClass() const override;

#define VM_IMPLEMENT_RUNTIME_CLASS(cls, base)                                           \
    const CRuntimeClass cls::runtimeClass = {#cls, static_cast<int>(sizeof(cls)), 0xFFFF, \
                                             nullptr, &base::runtimeClass};            \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::runtimeClass; }

// Handle codes of hit testing and resizing: edge bits, corners combine them.
enum : int {
    HANDLE_NONE = 0,
    HANDLE_TOP = 1,
    HANDLE_BOTTOM = 2,
    HANDLE_RIGHT = 4,
    HANDLE_LEFT = 8,
    HANDLE_TOPLEFT = HANDLE_TOP | HANDLE_LEFT,         // 9
    HANDLE_TOPRIGHT = HANDLE_TOP | HANDLE_RIGHT,       // 5
    HANDLE_BOTTOMRIGHT = HANDLE_BOTTOM | HANDLE_RIGHT, // 6
    HANDLE_BOTTOMLEFT = HANDLE_BOTTOM | HANDLE_LEFT,   // 10
    HANDLE_INSIDE = 15,
};

// Flag bits the bases themselves use; every other bit belongs to derived classes.
enum : uint32_t {
    OBJ_MARK = 0x1,
    OBJ_SELECTED = 0x2,
};

// Old-to-new number maps handed to SetId by renumbering code.
using IdRemap = std::map<int32_t, int32_t>;

// Derived classes override these by position in the original design, so the
// declaration order of the virtual operations is kept.
class CObj {
public:
    static const CRuntimeClass runtimeClass;
    virtual const CRuntimeClass* GetRuntimeClass() const;

    CObj() = default;
    CObj(const CObj&) = default;
    CObj& operator=(const CObj&) = default;
    virtual ~CObj() = default;

    virtual void Select() { flags |= OBJ_SELECTED; }
    virtual void Deselect() { flags &= ~OBJ_SELECTED; }
    virtual bool IsSelected() const { return (flags & OBJ_SELECTED) != 0; }
    virtual void GetBounds(CRect& bounds) const = 0;
    virtual void GetHandlePoint(CPoint& pt, int handle) const = 0;
    // Handle code at the point (0 a miss, 15 inside); the distance to the
    // nearest edge of the handle goes to *distance when given.
    virtual int HitTest(CPoint pt, int* distance, int slop) const = 0;
    virtual void ResolveLinks() {}
    // The tolerance is unused here; track pieces override and use it.
    virtual bool HitTestPoint(CPoint pt, int tolerance) const;
    virtual bool IntersectsRect(const CRect& rect) const;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual void DragHandle(int& handle, CPoint pt) = 0;
    virtual void RefreshGeometry() = 0;
    virtual void Draw(wxDC& dc);
    virtual void DrawShape(wxDC& dc) = 0;
    virtual void DrawHandles(wxDC& dc) = 0;
    virtual void Notify() {}
    virtual void DumpDebug() {}
    // A new object like this one whose source is this; the caller owns it.
    virtual CObj* Clone() = 0;
    virtual void SwapWithSource();
    virtual void CopyFrom(const CObj* other);
    virtual void ShiftId(int delta) { id += delta; }
    // Whether ShiftId keeps every number it moves within the object number
    // range.
    virtual bool CanShiftId(int delta) const;
    // The maps are for classes that renumber the objects they refer to.
    virtual void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap);

    // Copies flags and id, not the source.
    void Assign(const CObj& other)
    {
        flags = other.flags;
        id = other.id;
    }

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t f) { flags = f; }
    bool HasFlags(uint32_t mask) const { return (flags & mask) != 0; }
    void AddFlags(uint32_t mask) { flags |= mask; }
    void ClearFlags(uint32_t mask) { flags &= ~mask; }
    int GetId() const { return id; }
    CObj* GetSource() const { return source; }
    void SetSource(CObj* s) { source = s; }

    uint32_t flags = 0;
    CObj* source = nullptr; // what this was cloned from; never owned
    int32_t id = 0;
};

class CRectangObj : public CObj {
    VM_DECLARE_RUNTIME_CLASS(CRectangObj)
public:
    CRectangObj() = default;
    CRectangObj(const CRectangObj&) = default;
    CRectangObj& operator=(const CRectangObj&) = default;
    ~CRectangObj() override = default;

    void GetBounds(CRect& bounds) const override;
    void GetHandlePoint(CPoint& pt, int handle) const override;
    int HitTest(CPoint pt, int* distance, int slop) const override;
    void MoveBy(int dx, int dy) override { rect.OffsetRect(dx, dy); }
    void DragHandle(int& handle, CPoint pt) override;
    void RefreshGeometry() override { SetRect(rect); }
    void DrawShape(wxDC& dc) override;
    void DrawHandles(wxDC& dc) override;
    void Notify() override {}
    CObj* Clone() override;
    // Derived classes recompute their geometry from the new rectangle.
    virtual void SetRect(const CRect& r) { rect = r; }

    // Copies the rectangle, flags and id (not rect2, not the source).
    void Assign(const CRectangObj& other)
    {
        CObj::Assign(other);
        rect = other.rect;
    }

    const CRect& GetRect() const { return rect; }

    CRect rect;
    CRect rect2; // copied by Clone; no base operation reads it
};
