// A tree control with many selected items. The tree's own current item is
// only the caret (focus item); the selected state of every item is set and
// cleared here, with click, Ctrl- and Shift-click, Shift and Ctrl with the
// arrow keys, drag of a selection and a rubber band over empty space. Every
// selection change reaches the parent as wxEVT_TREE_SEL_CHANGING (which it
// may veto) and wxEVT_TREE_SEL_CHANGED.
#pragma once

#include <vector>

#include <wx/overlay.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

// A left click ended on the tree (its item, when on one, and the point);
// a right click ends with wxEVT_TREE_ITEM_RIGHT_CLICK.
wxDECLARE_EVENT(VM_EVT_TREE_CLICK, wxTreeEvent);

class CMultiTree : public wxTreeCtrl {
public:
    // Extended item state bits; the others are the tree's own.
    enum : unsigned {
        kStateCaret = 0x1,
        kStateSelected = 0x2,
        kStateBold = 0x10,
        kStateExpanded = 0x20,
    };
    // Mouse and key modifiers.
    enum : unsigned { MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

    CMultiTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize,
               long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    ~CMultiTree() override;

    bool SetItemStateEx(const wxTreeItemId& item, unsigned state, unsigned mask);
    unsigned GetItemStateEx(const wxTreeItemId& item, unsigned mask) const;
    // No item removes the caret.
    void SetFocusItem(const wxTreeItemId& item);

    wxTreeItemId GetFirstSelectedItem() const;
    wxTreeItemId GetNextSelectedItem(const wxTreeItemId& item) const;
    size_t GetSelectedCount() const;
    void GetSelectedItemList(std::vector<wxTreeItemId>& items) const;

    void SelectAll(bool select);
    void SelectAllExcept(bool select, const wxTreeItemId& except);
    void SelectRange(const wxTreeItemId& anchor, const wxTreeItemId& end, bool clearOthers);
    // Answers whether one of the children given the state was the caret.
    bool SetChildrenSelection(const wxTreeItemId& parent, bool select, bool recursive);

    // Answers the previous flag.
    bool SetMultiSelect(bool on);
    bool IsMultiSelect() const { return m_multi; }
    // Sends the tree event to the parent (through the tree's own handlers);
    // non-zero when a vetoable event was vetoed.
    int SendNotify(wxTreeEvent& event);
    bool IsNotifying() const { return m_notifying; }

    wxTreeItemId GetAnchor() const { return m_anchor; }
    // The band counts an item by its label only, not its whole line.
    void SetBandTextOnly(bool textOnly) { m_bandTextOnly = textOnly; }
    // A left click on an item's state icon toggles it as a check box.
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    void SetDragDisabled(bool disabled) { m_dragDisabled = disabled; }

    // The visible items (reachable without expanding anything) in order.
    wxTreeItemId FirstVisibleItem() const;
    wxTreeItemId NextVisibleItem(const wxTreeItemId& item) const;
    wxTreeItemId PrevVisibleItem(const wxTreeItemId& item) const;

    // Mouse and key input as the handlers pass it on. OnButtonDown answers
    // false where the tree's own processing is left to act.
    bool OnButtonDown(bool left, unsigned flags, const wxPoint& point);
    void OnPointerMove(const wxPoint& point);
    void OnButtonUp();
    void OnTrackingLost();
    bool OnArrowKey(bool down, unsigned flags);
    bool IsTracking() const { return m_track != Track::None; }

private:
    enum class Track { None, Item, Band };

    bool SetSelected(const wxTreeItemId& item, bool select);
    void ApplySelection(const wxTreeItemId& item, bool select);
    void SetCaret(const wxTreeItemId& item);
    void SelectOnClick(const wxTreeItemId& item, bool left, unsigned flags);
    void BeginTracking(Track track);
    void EndTracking();
    bool BeyondDragThreshold(const wxPoint& point) const;
    void ItemDragStarted();
    void ItemClicked();
    void BandMove(const wxPoint& point);
    void EndBand(bool escape);
    void SelectInRect(const wxRect& band);
    void DrawBand(const wxRect* band);
    void SendClick(bool left, const wxTreeItemId& item, const wxPoint& point);

    void OnMouseDown(wxMouseEvent& event);
    void OnMouseDoubleClick(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnItemCollapsing(wxTreeEvent& event);
    void OnOwnSelection(wxTreeEvent& event);
    void OnBandTimer(wxTimerEvent& event);

    bool m_multi = true;
    bool m_notifying = false;
    bool m_bandTextOnly = false;
    bool m_checkBoxes = false;
    bool m_dragDisabled = false;
    bool m_applying = false; // the base tree changes a selection for us
    wxTreeItemId m_anchor;

    Track m_track = Track::None;
    bool m_trackLeft = true;
    unsigned m_trackFlags = 0;
    wxPoint m_pressPoint;
    wxPoint m_pressLogical;
    wxTreeItemId m_trackItem;
    bool m_bandStarted = false;
    std::vector<wxTreeItemId> m_snapshot;
    wxTimer m_bandTimer;
    wxOverlay m_overlay;
};
