// The mouse tools of the layout view. Every press, move and release in the
// view goes to the one current tool. The base keeps the state of one
// press-move-release gesture (the three points in pixels and layout units,
// the press and release times, the drag task that draws the feedback),
// converts between pixels and layout units through the view's mapping,
// tells a click from a drag, throws the switch under the release point,
// runs the shared hit test, writes the status-bar texts of the gesture and
// ends each gesture by refreshing what it swept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <wx/gdicmn.h>

#include "CString.h"
#include "Geometry.h"
#include "trains/Train.h"
#include "view/ViewMapping.h"

class Car;
class CDragTask;
class CKZMDoc;
class CKZMView;
class CTask;
class Layout;
class RRObj;
class ScnObj;
class Tracks;
class Train;

// Which of the program's tools a tool is; the view compares against these.
enum class ToolKind { Run, Edit, Track, Scenery, Resize, Turntable, Circle };

// Key flags that travel with the mouse input, in the program's own bits.
enum : int {
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
    MK_MBUTTON = 0x10,
    MK_NO_HOVER = 0x1000,      // tools that draw skip the hover update
    MK_HOVER_PIECES = 0x2000,  // hover finds junctions, tracks and stations only
    MK_TRAINS_HIDDEN = 0x4000, // added while the view hides its trains
};

// The hit kind of a car; the other kinds are the layout's (KIND_JXN …).
enum : uint32_t { KIND_CAR = 0x40 };

// Hit kind bit <-> model type code; 0 for anything without a counterpart.
int HitKindToTypeCode(int kind);
int TypeCodeToHitKind(int typeCode);

// Tolerances in screen pixels.
constexpr int kHitTolerancePixels = 4;
constexpr int kRunToolTolerancePixels = 8;
constexpr int kSceneryTolerancePixels = 6;
// Used for every converted tolerance while a tool has no view.
constexpr int kNoViewTolerance = 10;
// A press and a release this close in time (and within "ClickSizePixels")
// make a click.
constexpr int64_t kClickMilliseconds = 1000;

// The document's Refresh command, sent to the view after each gesture.
constexpr int kToolRefreshCommand = 174;
// The program's own cursors: this plus the frog number of the snapped angle.
constexpr int kFrogCursorBase = 440;
// The scenery tool's own: the dropper, the painter and the turn handle.
constexpr int kCursorDropper = 886;
constexpr int kCursorPainter = 887;
constexpr int kCursorRotate = 32770;
// Over a coupling that a click would cut.
constexpr int kCursorCoupling = 813;

// A point of a gesture, kept in client pixels and in layout units.
struct ToolPoint {
    wxPoint pixel;
    CPoint layout;
};

class Tool {
public:
    explicit Tool(ToolKind kind);
    virtual ~Tool();
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    ToolKind GetKind() const { return m_kind; }

    // Makes this the current tool; the press and release times go back to
    // 0 and the document is asked to refresh (command 174 to the main window).
    virtual void Activate();
    virtual void Deactivate() {}

    // Points are client pixels. Each tool's own handler runs the base first
    // and stops when it answers false.
    virtual bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags);
    virtual bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags);
    virtual bool OnLButtonUp(const wxPoint& point, int keyFlags);
    // Layout point; true when the tool set a cursor.
    virtual bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift);
    // The view lost the mouse capture: the gesture is over.
    virtual void CancelDrag();
    // The car cursor while over a car that can be dragged.
    virtual bool OnSetCursor(CKZMView& view, const CPoint& point, bool shift);
    virtual bool IsRunTool() const { return false; }
    virtual bool EditsScenery() const { return false; }
    virtual bool IsAuxiliaryTool() const { return false; }
    bool IsDragging() const { return m_pressed; }
    // A press and release less than 1000 ms apart and within the click size.
    bool WasClick() const;
    // The toolkit's time (ms) of the mouse event being handled, 0 for none;
    // the view sets it around each call, so that a click is timed as the
    // user made it, however long the program took between the two.
    void SetEventTime(uint32_t ms) { m_eventTime = ms; }
    // Deselects everything (and, with alsoTrain, the selected car).
    virtual void ClearSelection(bool alsoTrain);
    // A car (and with it its train) is grabbed and follows the mouse.
    bool IsHoldingCar() const { return m_draggingCar; }
    virtual CString GetStatusText() const { return {}; }
    // The last move point as "  x = …    y = …".
    virtual CString GetPositionText() const;
    // The object of a kind of kindMask under the layout point. With remember
    // the hover object becomes what was found (-1 and 0 for nothing).
    virtual bool FindObjectAt(const CPoint& point, int kindMask, int& number, int& kind,
                              RRObj** object, bool remember);
    // The first car under the layout point over the document's trains.
    virtual bool FindCarAt(const CPoint& point, int& carNumber, int& kind, Car** car);

    // Forgets a drag in progress without undoing it (Escape).
    virtual void ClearDragState();
    // Shift pressed or released (the scenery tool's key mode).
    virtual void SetKeyMode(bool /*on*/) {}

    // --- the view
    // Remembers the view and takes its current mapping.
    void AttachView(CKZMView* view);
    // Remembers the view only.
    void SetView(CKZMView* view) { m_view = view; }
    // The view is closing: when the tool works or draws in it, the view,
    // the mapping, the press state and the drag task go, so that a late
    // release does nothing.
    void ForgetView(CKZMView* view);
    CKZMView* GetView() const { return m_view; }
    // Null without a view or document.
    CKZMDoc* GetDoc() const;
    Layout* GetLayout() const;
    Tracks* GetLayoutTracks() const;

    // --- units
    // 4 pixels in layout units (10 without a view).
    int GetHitTolerance() const;
    // n pixels in layout units, rounded (10 without a view).
    CSize PixelsToLayout(int n) const;
    // The screen cursor in layout units, through the current mapping.
    CPoint GetCursorLayoutPoint() const;
    // b lies in the square a ± the hit tolerance.
    bool IsNearPoint(const CPoint& a, const CPoint& b) const;
    // An end point near a guide circle (other than skipCircle) moves onto
    // the circle's tangent point as seen from the point from.
    bool SnapToCircleTangent(CPoint& end, const CPoint& from, int skipCircle) const;
    // b lies in the square a ± "ClickSizePixels" (pixel points).
    static bool IsWithinClickSize(const wxPoint& a, const wxPoint& b);

    // --- the gesture's end
    // Pane 0 of the status bar: the status text and, while pressed, the position.
    void UpdateStatusText(bool show);
    // Refreshes the swept area, drops the mapping, pumps messages and
    // updates the hover state at the last move point.
    void FinishGesture();
    // Drops the drag task (deleting it when asked); not pressed any more.
    void EndDrag(bool deleteTask = true);
    // Re-renders the layout rectangle in every view of the document.
    void RefreshArea(const CRect& rect);
    static void InvalidateJxn(CKZMView* view, Tracks* tracks, int jxnNumber);
    // The arrow keys: the selection moves by (dx, dy) layout units as one
    // undo step.
    virtual void NudgeSelection(int dx, int dy);

    // --- texts of lengths in the display unit ("Units")
    static CString FormatLength(double length, const Layout& layout);
    static CString FormatPosition(const CPoint& point, const Layout& layout);
    static CString FormatSize(int width, int height, const Layout& layout);
    // System cursor ids (32512 arrow … 32649 hand) or, fromResources, the
    // program's own (440 + frog number for the snapped angle).
    static void SetViewCursor(CKZMView& view, int cursorId, bool fromResources);

    // --- hover highlight and tips
    // The hover entry of every tool: the highlight and tip at the last move
    // point when it moved (or with force).
    void UpdateHoverAt(int keyFlags, bool force);
    // Highlight and tip for one layout point.
    void UpdateHover(const CPoint& point, int kindMask, uint32_t colour);
    // Puts the text into the view's tooltip (only while "ShowToolTips" is on).
    static void ShowHoverTip(const CString& text, CKZMView& view);

    // --- gesture state, read by the view and the tools' tests
    const ToolPoint& GetPressPoint() const { return m_press; }
    const ToolPoint& GetReleasePoint() const { return m_release; }
    const ToolPoint& GetMovePoint() const { return m_move; }
    CDragTask* GetDragTask() const { return m_dragTask.get(); }
    bool JxnThrownOnRelease() const { return m_jxnThrown; }
    // The program moved the cursor itself: ignore the next move once.
    void SkipNextMove() { m_skipNextMove = true; }

    // The object last found under the mouse: -1 and 0 when none.
    int hoverNumber = -1;
    int hoverKind = 0;

    // The view hears that the selected car changed (it passes it on as the
    // selection notice) and the control panels are refreshed; the context
    // menu's click on a car announces through it too.
    void AnnounceCarSelection();

protected:
    // The commit of a drawing gesture: the task goes on the undo stack, the
    // document is marked modified, then the gesture ends (FinishGesture,
    // EndDrag, command 174 to the view, forced hover update).
    void CommitGesture(std::unique_ptr<CTask> task);
    // Pixels <-> layout units through the mapping taken by AttachView.
    CPoint ToLayout(const wxPoint& pixel) const;
    wxPoint ToPixels(const CPoint& layout) const;
    wxRect ToPixels(const CRect& layout) const;
    CRect ToLayout(const wxRect& pixels) const;
    bool HasMapping() const { return m_mapping.has_value(); }
    // The scenery tool's object the scenery hit test compares with; none
    // for the other tools.
    virtual const ScnObj* GetHitSceneryObject() const { return nullptr; }
    // With the scenery tool and one scenery object selected: the resize
    // handle under the cursor; 0 for none or the body.
    int GetHandleUnderCursor();
    // A Control-drag from the selection: a copy of it is pasted at its own
    // place (on the scenery layer, -1 keeping each object's) as an undo step
    // of its own, and that copy is what moves; sets m_pastedOnPress.
    void PasteCopyOfSelection(int layer);
    void SetDragTask(std::unique_ptr<CDragTask> task);
    std::unique_ptr<CDragTask> ReleaseDragTask();
    static int64_t NowMs();

    // --- car dragging along the track and clicks on cars, in every tool
    // (CarDrag.cpp). The press's car hit: positions in the document's train
    // list and the train's car list (-1 for none), and whether the point
    // lies on a coupling.
    struct CarHit {
        int trainIndex = -1;
        int carIndex = -1;
        Train* train = nullptr;
        int carNumber = 0;
        UncouplePair coupling;
        bool uncouple = false;
    };
    // The press hit a car: it is grabbed (true).
    bool StartCarDrag(const CPoint& layoutPoint, bool shift);
    bool HitTestCar(const CPoint& point, CarHit& hit, bool shift);
    static bool HitTestCarAt(CKZMView* view, const CPoint& point, CarHit& hit, bool shift,
                             bool singleClick);
    void BeginCarDrag(const wxPoint& pixel);
    // The train is pushed or pulled so that the grabbed car follows the mouse.
    void DragCarTo(const wxPoint& pixel);
    void EndCarDrag();
    // Selects the hit train and car, or uncouples at the hit coupling.
    void ClickCar();
    void SelectTrainCar(int trainIndex, int carIndex);
    void SetCarDragMark(bool on);
    void MoveCursorToLayoutPoint(const CPoint& point);
    // Trains and cars change while the grabbed car couples: looked up anew.
    Car* GetDraggedCar() const;

    CKZMView* m_view = nullptr;
    std::optional<ViewMapping> m_mapping;
    ToolPoint m_press;
    ToolPoint m_release;
    ToolPoint m_move;
    std::unique_ptr<CDragTask> m_dragTask;
    bool m_pressed = false;
    int64_t m_pressTime = 0;
    int64_t m_releaseTime = 0;
    uint32_t m_eventTime = 0;
    uint32_t m_pressEventTime = 0;
    uint32_t m_releaseEventTime = 0;
    // Client pixels refreshed at the gesture's end with the dragged area.
    wxRect m_sweptRect;
    bool m_jxnThrown = false;
    bool m_pastedOnPress = false;
    bool m_skipNextMove = false;

    // Car drag state.
    bool m_carDragAllowed = true;
    bool m_draggingCar = false;
    CarHit m_carHit;
    int m_dragCarNumber = 0;
    int m_dragTrainNumber = 0;
    // The train ran reversed with a speed at the press: put back at the end.
    bool m_dragTrainReversed = false;
    CPoint m_lastCarDragPoint;

private:
    // The view's drop test finds cars as a click does.
    friend class CKZMView;
    ToolKind m_kind;
};

// The tool of run mode, current at start: it throws the switch under the
// press (never again on the release), pans the view by dragging the
// background, shows the junction under the mouse in the close-up pane and
// runs the junction action named after a clicked scenery object. Cars are
// grabbed, dragged and clicked through the base. It edits nothing.
class RunTool : public Tool {
public:
    RunTool() : Tool(ToolKind::Run) {}
    bool IsRunTool() const override { return true; }
    void Activate() override;
    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;
    // The junction action whose name is the display name of the scenery
    // object under the point; -1 for none.
    int FindActionTimerAt(const CPoint& point);
    bool IsPanning() const { return m_panning; }

private:
    void Pan(const wxPoint& point);

    bool m_panning = false;
    wxPoint m_panAnchor;
};

// The current tool: the run tool at start.
Tool& GetCurrentTool();
bool CurrentToolIs(ToolKind kind);
// Makes tool current without the activation steps (tests); null brings the
// run tool back. Answers the tool before.
Tool* SetCurrentTool(Tool* tool);
// Deactivates the current tool and activates tool; nothing when it is
// current already.
void SwitchTool(Tool& tool);
// The program's one instance of each tool kind; null for a kind not built.
Tool* FindTool(ToolKind kind);
// Tools register themselves while they exist (the program's instances and
// tests' stand-ins).
void RegisterTool(Tool* tool);
void UnregisterTool(Tool* tool);
// Every tool forgets the view (its destructor calls this).
void ForgetViewInTools(CKZMView* view);

