// A scenery object on the layout: shapes, texts and pictures drawn with the
// track network and kept in the scenery list of the layout's Tracks.
// The object is its axis-aligned rectangle plus a rotation angle; corners,
// extent and everything drawn or hit are derived from the rectangle and the
// angles of the object and of the groups that hold it.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "scenery/Renderer.h"
#include "scenery/ScnObjStyle.h"
#include "track/RRObj.h"

class CRRTaskUndoer;
class GroupObj;
class QXElement;
class ScnImage;
struct ScnTextFont;
class Tracks;
class Turntable;
class Xfertable;
class wxDC;
class wxFont;
class wxImage;

// Kinds of scenery object ("otype").
enum : int {
    SCN_RECT = 1,
    SCN_ELLIPSE = 2,
    SCN_TEXT = 3,
    SCN_POLYGON = 4,
    SCN_LINE = 5,
    SCN_BITMAP = 6,
    SCN_SELECTION = 7,
    SCN_NOTE = 9,
};

// Kinds of the fill paint ("bktype").
enum : int {
    PAINT_NONE = 0,
    PAINT_SOLID = 1,
    PAINT_HATCH = 2,
    PAINT_BITMAP = 3,
};

// Flag bits of scenery objects.
enum : uint32_t {
    SCNF_HIDDEN = 0x4000,     // hidden by a script
    SCNF_PREVIEW = 0x8000000, // drawn as part of a preview list
};

// The handle code of the handle point at an index of GetHandlePoints (0 … 7),
// and the ring position of a code; -1 outside the ring.
int HandleCodeForIndex(int index);
int HandleRingIndex(int code);
// The handle that points the same way after the object turned by the angle;
// 15 for 15 and for codes outside the ring.
int HandleForAngle(int code, double degrees);

class ScnObj : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(ScnObj)
public:
    // Takes the next free number of the container's scenery list (0 without one).
    explicit ScnObj(Tracks* tracks);
    ScnObj(Tracks* tracks, const CRect& r, int kind);
    ScnObj(const ScnObj& other);
    ScnObj& operator=(const ScnObj&) = delete;
    ~ScnObj() override;

    // --- the layout object's operations
    // The extent grown by half the line width, and by 50 more when selected
    // with a line below 100.
    void GetBounds(CRect& bounds) const override;
    // The shape recomputation: corners, extent, and the attached transfer
    // table when that table names this object as its own.
    void ResolveLinks() override;
    void MoveBy(int dx, int dy) override;
    void DumpDebug() override {}
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    // An empty rectangle is ignored; corners and extent follow on next use.
    void SetRect(const CRect& r) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }

    // --- the scenery object's own operations
    // "Rectangle", "Ellipse" … by kind, "?" for kinds without a name.
    virtual CString GetShapeName() const;
    virtual bool IsPoly() const { return false; }
    virtual bool IsGroup() const { return false; }
    virtual bool IsNote() const { return m_kind == SCN_NOTE; }
    // Mirrors the fill picture and negates the angle.
    virtual void Flip(bool horizontal);
    // A hit within the slop of the bounds, on the layer of the filter (-1
    // any). The code is the handle under the point or 15 (inside).
    virtual bool HitTestScenery(const CPoint& pt, int slop, int& code, int layerFilter) const;
    // The eight handle points: the corners from right-bottom round, each
    // followed by the middle of the edge after it.
    virtual void GetHandlePoints(std::vector<CPoint>& out) const;
    // Sets the angle and turns the stored corners by it about the centre.
    virtual void Rotate(double degrees);
    // Turns the stored corners; nothing when none is stored.
    virtual void RotateAbout(double degrees, const CPoint& centre);
    virtual void RecalcBounds() {}
    virtual void SetOnTop(bool on) { m_onTop = on; }
    // The turntable or transfer table with the number `xftid`, null when none.
    virtual Turntable* GetAttachedTable() const;
    // The quarter turn of the whole layout: the centre turns about the pivot
    // (ccw as RotatePointRightAngle) and the angle by 90 degrees with it, so
    // that the object keeps its look on the turned layout.
    virtual void TurnQuarter(const CPoint& pivot, bool ccw);

    // The hit test of the track container's search: handles only for the
    // scenery tool's object, every other hit is 15 (inside).
    bool HitTestForTool(const CPoint& pt, int tolerance, int& part, const ScnObj* toolObj) const;

    // An object of a kind in a rectangle, numbered from the container's list.
    static ScnObj* ScnObjInRect(Tracks* tracks, const CRect& r, int kind);

    Tracks* GetTracks() const { return m_tracks; }
    // The transfer table this object carries, 0 for none.
    int GetTableNumber() const { return m_tableNumber; }
    void SetTableNumber(int n) { m_tableNumber = n; }
    // The table takes the object's rectangle and angle; a transfer table
    // also takes the object as its own.
    void LinkTable(Turntable* table);
    // A transfer table over the rectangle at the object's angle, made by
    // the container and recorded on the undo record; the two are linked and
    // the object draws the table. Null when no table could be made.
    Xfertable* ConvertToXfertable(CRRTaskUndoer* undo);
    int GetKind() const { return m_kind; }
    void SetKind(int k) { m_kind = k; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& t) { m_text = t; }
    // The fill picture's file title, else the shape name; with the number
    // " ID:%d" follows.
    CString GetDisplayName(bool withNumber) const;
    // Moves the object so that its rectangle's centre is at the point, the
    // point taken in the turned frame of the groups that hold it.
    void MoveCentreTo(const CPoint& pt);
    // The point a following rotation turns the object about.
    void SetPivot(const CPoint& pt) { m_pivot = pt; }
    const CPoint& GetPivot() const { return m_pivot; }
    // The text with literal "\n" sequences made line breaks.
    CString GetDisplayText() const;
    int GetLayer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }
    bool GetOwnOnTop() const { return m_onTop; }
    // Drawn above the trains: this object or a group that holds it.
    bool IsOnTop() const;
    bool IsBridge() const { return m_isBridge; }
    void SetBridge(bool on) { m_isBridge = on; }

    // --- rotation
    double GetRotation() const { return m_angle; }
    // 360 or more is reduced by 360 once.
    void SetRotation(double degrees);
    // The object or a group that holds it is turned.
    bool IsObjectRotated() const;
    // The object's angle plus those of the turned groups that hold it.
    double GetTotalRotation() const;
    // The object's own turn, then each turned group's, innermost first.
    void GetRotationChain(RotationList& out) const;
    // Right-bottom, left-bottom, left-top, right-top, after rotation; made
    // when none is stored.
    const std::array<CPoint, 4>& GetCorners() const;
    bool HasCorners() const { return m_hasCorners; }
    // The corners of the rectangle, unturned.
    void ResetCorners();
    // The bounding box of the corners, at least 2 × 2.
    const CRect& GetExtent() const;

    GroupObj* GetParent() const { return m_parent; }
    void SetParent(GroupObj* g) { m_parent = g; }
    // The elements read with the object that it does not interpret; they
    // are written back below its own element.
    const std::vector<QXElement*>& GetKeptChildren() const { return m_keptChildren; }

    // --- style and fill picture
    // Fill and line paints, line width and the text attributes.
    ScnObjStyle& GetStyle() { return m_style; }
    const ScnObjStyle& GetStyle() const { return m_style; }
    void SetStyle(const ScnObjStyle& style) { m_style = style; }
    bool HasBitmapFill() const { return m_style.fill.Is(PaintKind::Bitmap); }
    // A rectangle whose fill picture is a film.
    bool HasVideoFill() const;
    const CString& GetFillBitmap() const { return m_style.fill.bitmap; }
    // The fill's file as it exists on disk (a name that is not absolute is
    // one of the shipped scenery files); empty when it names no file.
    CString GetFillFilePath() const;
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

    // --- drawing and text (ScnDraw.cpp)
    // Nothing when hidden; the shape in its style (unless both paints are
    // none) with an attached transfer table over it, the text, and the
    // vertex marks when selected.
    void Draw(wxDC& dc) override;
    // Loads the renderer, or the shared one of the object's kind when null,
    // with the shape, style and fill picture; returns the renderer loaded.
    virtual Renderer* Render(const RotationList* chain, Renderer* renderer);
    // The shared ellipse, polygon or rectangle renderer of the kind.
    Renderer& GetDefaultRenderer() const;
    // The text at the centre of the corners, on one line or as a block.
    void DrawObjectText(wxDC& dc);
    // A small circle at every handle point.
    void DrawVertexMarks(wxDC& dc);
    // The number centred on the rectangle in setting SceneryNumsColor.
    void DrawNumber(wxDC& dc, const wxFont& font);
    // The box the text needs, centred on the rectangle (the rectangle when
    // there is no text); lineHeight receives the unwrapped text's height.
    CRect CalcTextRect(wxDC& dc, int& lineHeight);
    // Drops the cached font and stores the font text.
    void SetFontSpec(const CString& fontText);
    // Drops the font made for the text.
    void ReleaseFont();
    // The fill picture's holder, loaded on first use; null unless the fill
    // is a picture (not a video). A failed load leaves a message and an
    // unloaded holder.
    ScnImage* LoadFillHolder();
    void UnloadImage();
    // For a missing picture: a plain white fill with a thin grey frame.
    void ReplaceMissingPicture();
    // Flag 0x4000: drawn not at all.
    bool IsHidden() const { return (flags & SCNF_HIDDEN) != 0; }
    // Flag 0x8000000: drawn as a list preview (one-line text, point sizes).
    bool IsPreview() const { return (flags & SCNF_PREVIEW) != 0; }
    // --- end of drawing and text

protected:
    // Children of the element that this class reads itself (a group's
    // member list); every other child is kept as read.
    virtual bool IsOwnChild(const QXElement& child) const;
    // The element's attributes and kept children of the scenery part,
    // without the shape recomputation that ExchangeXml ends a read with.
    void ExchangeScnXml(QXElement& elem, bool load);
    void CopyScnPart(const ScnObj& other);
    // Corners and extent from the rectangle and the angles.
    void RebuildShape() const;
    // Corners and extent are made again on their next use.
    void DropShape() const;
    // The bounds before the line width and selection margins.
    void ShapeBounds(CRect& b) const;

    Tracks* m_tracks = nullptr;
    int32_t m_tableNumber = 0;
    int32_t m_kind = 0;
    CString m_text;
    double m_angle = 0;
    int32_t m_layer = 0;
    bool m_onTop = false;
    bool m_isBridge = false;
    ScnObjStyle m_style = ScnObjStyle::NewObjectStyle();
    GroupObj* m_parent = nullptr;
    CPoint m_pivot;
    // Caches of the shape: rebuilt from the rectangle and the angles.
    mutable std::array<CPoint, 4> m_corners{};
    mutable bool m_hasCorners = false;
    mutable CRect m_extent;
    // Each object loads its own picture: copies start without one.
    std::unique_ptr<wxImage> m_fillImage;
    bool m_fillImageTried = false;
    // The text's font and the fill picture for drawing, each remade when
    // what it was made from changes (ScnDraw.cpp).
    std::shared_ptr<ScnTextFont> m_cachedFont;
    KeptHint m_keptHint; // where the shape's kept picture was found last
    std::shared_ptr<ScnImage> m_image;
    CString m_imageFile;
    // Attributes this model does not interpret yet,
    // written back unchanged so that a save loses nothing of the file.
    std::vector<std::pair<CString, CString>> m_keptAttrs;
    std::vector<QXElement*> m_keptChildren;
};
