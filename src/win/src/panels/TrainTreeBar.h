// The Trains pane: the trains of the active layout, each with its cars, in
// a tree. Clicking a train or car, or moving to it with the up and down
// keys, makes it current in every train panel; left and right go to the
// layout view instead of folding the tree. The tree is rebuilt only on
// request; between rebuilds only the selection, texts and folding change.
// Items keep the numbers of their train and car, not pointers, so an item
// whose train or car went meanwhile simply finds nothing.
#pragma once

#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "CString.h"

class Car;
class Layout;
class Train;
class Trains;

// The pictures and the popups the tree's owner gives it: one picture per
// AAR car kind (by kind number), the root's picture, and the frame's popup
// shown at a screen point by its number (0 car, 20 refresh, 21 train).
struct TrainTreeHooks {
    std::vector<wxBitmap> kindImages;
    wxBitmap rootImage;
    std::function<void(int popup, const wxPoint& screen)> showPopup;
};

// The item texts.
// A train's name (its default name when it has none), then " [S]" with a
// script and " [xo]" when every car is excluded from operations.
CString TrainTreeTrainText(const Train& train);
// The picture of a train: its engine's kind when it has one, else its
// front car's, else 0.
int TrainTreeTrainImage(const Train& train);

class TrainTreeCtrl : public wxTreeCtrl {
public:
    enum { kPopupCar = 0, kPopupRefresh = 20, kPopupTrain = 21 };

    TrainTreeCtrl(wxWindow* parent, wxWindowID id);

    void SetRootImage(int index) { m_rootImage = index; }
    void SetPopupShower(std::function<void(int, const wxPoint&)> show) { m_showPopup = std::move(show); }

    // Fills the tree from the active layout, as if every item were deleted
    // and made again; rows that show the same train or car are kept and
    // change only where their text or picture did.
    void Rebuild();
    // The train's item shows its bare name; the car's its description.
    void UpdateTrainItem(const Train& train);
    void UpdateCarItem(Car& car);
    // The item of the train (car null) or car; invalid when absent.
    wxTreeItemId FindItemFor(const Train* train, const Car* car) const;
    // The next item in depth-first order after the item (invalid: the
    // root); invalid at the end.
    wxTreeItemId GetNextItemDeep(const wxTreeItemId& item) const;
    // The selected car, else none; the selected car's train, else the
    // selected train, else none.
    Car* GetSelectedCar() const;
    Train* GetSelectedTrain() const;
    // The selected train (and car) become the layout's selection and the
    // panels' current train; the tree takes the focus.
    void ActivateSelection();
    // Selects the item without treating it as the user's choice.
    void SelectQuietly(const wxTreeItemId& item);
    // Inside one of the tree's own mouse or selection handlers, where its
    // items must not be deleted.
    bool IsHandlingInput() const { return m_handling > 0; }

    // The flags: the first visible refresh rebuilds, and InvalidateTrainTree
    // asks for the next.
    bool initialRebuild = true;
    bool requestedRebuild = false;

    // Handlers, public so that tests drive them as the mouse does.
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnKey(wxKeyEvent& event);
    // The train list of the active layout; null without one.
    static Trains* ActiveTrains();
    Train* TrainOf(const wxTreeItemId& item) const;
    Car* CarOf(const wxTreeItemId& item) const;
    // The pieces of a rebuild: the row of the train (car -1) or car at the
    // index under the parent, kept when `at` shows it, else made; `at`
    // moves past it. Rows before it whose train or car `stays` rejects go.
    // The row shows the text and picture.
    wxTreeItemId KeepRow(const wxTreeItemId& parent, size_t index, wxTreeItemId& at, int train,
                         int car, const std::function<bool(int)>& stays, const wxString& text,
                         int image);
    void ShowRow(const wxTreeItemId& item, const wxString& text, int image);
    void DeleteRowsFrom(wxTreeItemId at);

    int m_rootImage = -1;
    bool m_quiet = false;
    int m_handling = 0;
    std::function<void(int, const wxPoint&)> m_showPopup;
};

class TrainTreeBar : public wxPanel {
public:
    TrainTreeBar(wxWindow* parent, wxWindowID id, const TrainTreeHooks& hooks);

    TrainTreeCtrl* GetTree() const { return m_tree; }
    // Rebuilds when a rebuild is due and the tree shows; a hidden tree keeps
    // its flags for the first refresh while it shows.
    void RefreshIfDirty();
    // The layout's selected car (or train) becomes the tree's selection.
    void SyncSelection();

private:
    void OnSize(wxSizeEvent& event);

    TrainTreeCtrl* m_tree = nullptr;
    int m_rootImage = -1;
};
