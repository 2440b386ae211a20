// A scenery object on the layout: shapes, texts and pictures drawn with the
// track network and kept in the scenery list of the layout's Tracks.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "scenery/ScnObjStyle.h"
#include "track/RRObj.h"

class CRRTaskUndoer;
class GroupObj;
class QXElement;
class Tracks;
class Xfertable;
class wxImage;

// Kinds of scenery object ("otype").
enum : int {
    SCN_RECT = 1,
    SCN_ELLIPSE = 2,
    SCN_TEXT = 3,
    SCN_POLYGON = 4,
    SCN_LINE = 5,
    SCN_BITMAP = 6,
    SCN_NOTE = 9,
};

// Kinds of the fill paint ("bktype").
enum : int {
    PAINT_NONE = 0,
    PAINT_SOLID = 1,
    PAINT_HATCH = 2,
    PAINT_BITMAP = 3,
};

class ScnObj : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(ScnObj)
public:
    // Takes the next free number of the container's scenery list.
    explicit ScnObj(Tracks* tracks);
    ScnObj(const ScnObj& other);
    ScnObj& operator=(const ScnObj&) = delete;
    ~ScnObj() override;

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }
    void ExchangeXml(QXElement& elem, bool load) override;
    void SetRect(const CRect& r) override;

    virtual bool IsGroup() const { return false; }

    // --- hit testing (TracksHitTest.cpp)
    // Within the tolerance of the bounds. The part is the handle code under
    // the point when this is the scenery tool's object, else 15 (inside).
    virtual bool HitTestScenery(const CPoint& pt, int tolerance, int& part,
                                const ScnObj* toolObj) const;

    // An object of a kind in a rectangle, numbered from the container's list.
    static ScnObj* ScnObjInRect(Tracks* tracks, const CRect& r, int kind);

    Tracks* GetTracks() const { return m_tracks; }
    // The transfer table this object carries, 0 for none.
    int GetTableNumber() const { return m_tableNumber; }
    void SetTableNumber(int n) { m_tableNumber = n; }
    Xfertable* GetAttachedTable() const;
    int GetKind() const { return m_kind; }
    void SetKind(int k) { m_kind = k; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& t) { m_text = t; }
    // The fill picture's file title, else the kind's name; with the number
    // " ID:%d" follows.
    CString GetDisplayName(bool withNumber) const;
    // Moves the object so that its rectangle's centre is at the point.
    void MoveCentreTo(const CPoint& pt);
    // The point a following rotation turns the object about.
    void SetPivot(const CPoint& pt) { m_pivot = pt; }
    const CPoint& GetPivot() const { return m_pivot; }
    // The text with literal "\n" sequences made line breaks.
    CString GetDisplayText() const;
    int GetLayer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }
    // The group that holds the object; null at top level.
    GroupObj* GetParent() const { return m_parent; }
    void SetParent(GroupObj* group) { m_parent = group; }
    // Drawn above the trains, by its own mark or a group's around it.
    bool IsOnTop() const;
    bool GetOwnOnTop() const { return m_onTop; }
    // A group marks its members too.
    virtual void SetOnTop(bool on) { m_onTop = on; }
    // The bridge picture of a transfer table.
    bool IsBridge() const { return m_isBridge; }
    void SetBridge(bool on) { m_isBridge = on; }
    double GetRotation() const { return m_angle; }
    // 360 or more is reduced by 360.
    void SetRotation(double degrees);
    // The quarter turn of the whole layout: the centre turns about the point
    // (ccw as RotatePointRightAngle) and the angle by 90 degrees against it,
    // so that the object keeps its look on the turned layout.
    void RotateRightAngle(const CPoint& centre, bool ccw);
    // A transfer table over the rectangle at the object's angle, made by
    // the container and recorded on the undo record; the two are linked and
    // the object draws the table. Null when no table could be made.
    Xfertable* ConvertToXfertable(CRRTaskUndoer* undo);

    // Fill and line paints, line width and the text attributes.
    ScnObjStyle& GetStyle() { return m_style; }
    const ScnObjStyle& GetStyle() const { return m_style; }
    void SetStyle(const ScnObjStyle& style) { m_style = style; }
    bool HasBitmapFill() const { return m_style.fill.Is(PaintKind::Bitmap); }
    const CString& GetFillBitmap() const { return m_style.fill.bitmap; }
    // "C$" and a colour number: a solid fill; any other text: a tiled
    // picture. Either way with line width 0.
    void SetFillSpec(const CString& spec);
    // Renames the fill picture; a picture loaded before is dropped.
    void SetFillBitmap(const CString& path);
    // The file becomes the fill, drawn once over the rectangle (not tiled).
    void SetFillPicture(const CString& path);
    // The fill picture, loaded on the first call; null when the fill is no
    // picture or the file does not load.
    const wxImage* LoadFillImage();

protected:
    // Children of the element that this class reads itself (a group's
    // member list); every other child is kept as read.
    virtual bool IsOwnChild(const QXElement& child) const;
    // The element's attributes and kept children of the scenery part,
    // without the shape recomputation that ExchangeXml ends a read with.
    void ExchangeScnXml(QXElement& elem, bool load);
    void CopyScnPart(const ScnObj& other);

    Tracks* m_tracks = nullptr;
    GroupObj* m_parent = nullptr;
    bool m_onTop = false;
    bool m_isBridge = false;
    int32_t m_tableNumber = 0;
    int32_t m_kind = 0;
    CString m_text;
    double m_angle = 0;
    int32_t m_layer = 0;
    ScnObjStyle m_style = ScnObjStyle::NewObjectStyle();
    CPoint m_pivot;
    // Each object loads its own picture: copies start without one.
    std::unique_ptr<wxImage> m_fillImage;
    bool m_fillImageTried = false;
    // Attributes this model does not interpret yet,
    // written back unchanged so that a save loses nothing of the file.
    std::vector<std::pair<CString, CString>> m_keptAttrs;
    std::vector<QXElement*> m_keptChildren;
};
