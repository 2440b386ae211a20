// The Paint Shop's car picture: the car image of one view with its decals,
// on which the user draws a new decal as a rectangle, selects, moves,
// resizes, copies (Ctrl-drag) and nudges decals and opens their menus.
// The panel keeps the working decal list; its parent window owns the rest
// and hears of everything through commands:
//   kPsDecalsChanged  the decals changed (a new decal, a move, a nudge, a drop)
//   kPsMaskMoved      a mask decal moved (the colours must be laid again)
//   kPsCursorMoved    after every cursor update
//   the menu and shortcut commands 33757-33785 themselves.
// Before a menu opens, each item's state is asked of the parent with a
// wxUpdateUIEvent carrying the item's command.
#pragma once

#include <functional>
#include <vector>

#include <wx/image.h>

#include "panels/CarPanel.h"
#include "scenery/Decal.h"

class wxArrayString;
class wxMenu;

inline constexpr int kPsDecalsChanged = 33766;
inline constexpr int kPsMaskMoved = 33763;
inline constexpr int kPsCursorMoved = 33775;

// Hit parts: edges are bits, corners their sums, 15 the inside (the same
// codes as the resize handles' RectEdge).
enum PsHitPart : int {
    PS_HIT_NONE = -1,
    PS_HIT_TOP = 1,
    PS_HIT_BOTTOM = 2,
    PS_HIT_RIGHT = 4,
    PS_HIT_LEFT = 8,
    PS_HIT_TOP_RIGHT = 5,
    PS_HIT_BOTTOM_RIGHT = 6,
    PS_HIT_TOP_LEFT = 9,
    PS_HIT_BOTTOM_LEFT = 10,
    PS_HIT_MOVE = 15,
};

struct PsHit {
    int index = -1;
    int part = PS_HIT_NONE;
};

class CPSCarPanel : public COneCarPanel {
public:
    CPSCarPanel();
    CPSCarPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CPSCarPanel() override;

    // The car's factory picture for the panel's view, and its decals.
    virtual void LoadCarPaintJob(const Car& car);
    // The picture shown (the dialog recolours it in place); invalid when none.
    wxImage* GetPicture() const;
    bool HasPicture() const;
    // The picture or the decals changed: the next paint composes anew.
    void PictureChanged();

    // --- coordinates
    // Where the picture lies in the panel; empty before the first paint.
    CRect GetPlacement() const;
    CRect ImageRectToPanel(const CRect& r) const;
    CRect PanelRectToImage(const CRect& r) const;
    CPoint MapToImage(const CPoint& p) const;
    // Both sides of the image rectangle are below n panel pixels.
    bool IsRectBelowMinSize(const CRect& imageRect, int n) const;
    // The decal and part at a panel point.
    PsHit HitTest(const CPoint& p, bool shift) const;

    // --- the decals the dialog's commands act on (-1 / null when none)
    Decal* GetSelectedDecal(int* index = nullptr);
    Decal* GetCurrentDecal(int* index = nullptr);
    Decal* GetHitDecal(int* index = nullptr);
    void ClearSelection() { m_selectedIndex = -1; }
    CPoint GetLastMouseDown() const { return m_lastMouseDown; }
    COLORREF GetRightClickColour() const { return m_rightClickColour; }
    bool IsDragging() const { return m_dragging; }

    // A decal of the file centred at the screen point; a wireframe file is
    // centred on the picture, transparent.
    void AddDecalAt(const CString& file, const wxPoint& screenPoint, int kind);
    // Takes picture files dropped on it (once its window exists).
    void EnableFileDrops();
    // Files dropped at a client point: the first becomes a decal there,
    // transparent when the Paint Shop's "Drop transparent" is ticked.
    bool DropFiles(const wxPoint& clientPoint, const wxArrayString& files);
    // The picture with every decal drawn on it (but the one excluded), at
    // the picture's size.
    wxImage RenderComposite(int exclude = -1);
    // Frames every decal once.
    void ShowAllDecals();

    std::vector<Decal> decals;

    // --- input, also for tests (panel coordinates)
    void MouseDown(const CPoint& p, bool ctrl, bool shift);
    void MouseMove(const CPoint& p);
    void MouseUp();
    void RightDown(const CPoint& p);
    // A new Text Box centred on the panel point, kept when its properties
    // are confirmed; false when it was not kept.
    bool AddTextDecalAt(const CPoint& p);
    // An arrow key with the mouse at p; false when no decal is under it.
    bool Nudge(const CPoint& p, int dx, int dy);

    // Runs the properties dialog on a decal just drawn; true on OK. The
    // Paint Shop registers it; without one every new decal is kept.
    using DecalPropsRunner = std::function<bool(Decal& decal, wxWindow* panel)>;
    static void SetDecalPropsRunner(DecalPropsRunner runner);
    // The highlight frames shown, for every Paint Shop panel.
    static bool s_showHighlight;

protected:
    void DrawPanel(wxDC& dc, const CRect& client) override;

private:
    void InitPs();
    void SendToParent(int command);
    void EndDrag();
    void OnMouseEvent(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void ShowPopup(const CPoint& p, bool onDecal);
    void AskItemStates(wxMenu& menu);
    CRect ClientPlacement(const CRect& client) const;

    CPoint m_lastMouseDown;
    CRect m_dragStart;
    int m_dragIndex = -1;
    int m_dragPart = PS_HIT_NONE;
    bool m_dragging = false;
    bool m_creating = false;
    int m_currentIndex = -1;
    int m_selectedIndex = -1;
    CRect m_cloneSource;
    COLORREF m_rightClickColour = UnsetColour;
    CPoint m_lastCursor;

    // The composed picture and its scaled copy, kept until something changes.
    wxImage m_composite;
    bool m_compositeValid = false;
    int m_compositeExcluded = -1;
    wxBitmap m_scaled;
    CRect m_scaledFor;

    wxDECLARE_DYNAMIC_CLASS(CPSCarPanel);
};

// The commands of the panel's menus.
enum : int {
    ID_PS_PASTE_DECAL = 33758,
    ID_PS_REVERT = 33759,
    ID_PS_TRANSPARENT = 33760,
    ID_PS_DELETE_DECAL = 33761,
    ID_PS_SELECT_COLOR = 33762,
    ID_PS_LOCK_PROPORTIONS = 33764,
    ID_PS_COPY_DECAL = 33767,
    ID_PS_FLIP_H = 33768,
    ID_PS_FLIP_V = 33769,
    ID_PS_EDIT_IN_EDITOR = 33770,
    ID_PS_ADD_TEXT = 33771,
    ID_PS_PROPERTIES = 33772,
    ID_PS_BRING_FORWARD = 33773,
    ID_PS_SEND_BACKWARD = 33774,
    ID_PS_SHOW_ALL = 33776,
    ID_PS_BRING_TO_FRONT = 33777,
    ID_PS_SEND_TO_BACK = 33778,
    ID_PS_CUT_DECAL = 33779,
    ID_PS_RETURN_TO_CLONE = 33780,
    ID_PS_UNDO = 33781,
    ID_PS_REDO = 33782,
    ID_PS_COPY_IMAGE = 33783,
    ID_PS_SAVE_IMAGE = 33784,
};
