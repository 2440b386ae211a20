// What the layout view keeps of a car type or load dragged over it: where a
// car of the dragged type would go, and the commands of the swap popup and
// of adding or placing at the last clicked or dropped point.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "CString.h"

class Car;
class CarCollectionEx;
class Layout;
class Train;
class wxMenu;
class wxWindow;

// Where a dragged car type would go.
enum CarDropKind : int {
    DROP_NOTHING = 0,
    DROP_INSERT = 1,    // between two coupled cars
    DROP_FRONT = 2,     // in front of the train
    DROP_END = 3,       // at the end of the train
    DROP_NEW_TRAIN = 4, // a new train on a bare track
    DROP_SWAP = 5,      // the car under the point takes the type
};

// Feedback marks on cars: cars that take the load or would be swapped, and
// the end of a car where a new car would go.
enum : uint32_t {
    kDropTargetMark = 0x8000,
    kDropEnd1Mark = 0x800000,
    kDropEnd2Mark = 0x200000,
    kDropMarks = kDropTargetMark | kDropEnd1Mark | kDropEnd2Mark,
};

// Texts of a dragged car type; anything else is a load name.
inline constexpr const char* kCarTypeDragPrefix = "CB$";
inline constexpr const char* kCarSwapDragPrefix = "CBR$";

// The view's commands of this family.
enum : int {
    ID_ADD_CAR_FIRST = 502, // a built-in kind: id - 502
    ID_ADD_CAR_LAST = 550,
    ID_PLACE_TRAIN = 247,
    ID_ADD_LAST_CAR_TYPE = 32979,
    ID_REPLACE_CAR = 33673,
    ID_REPLACE_ALL_CARS = 33676,
    ID_CAR_REPLACE_SETTINGS = 33677,
};

// Message 501: add a car like the one in the event's client data (a Car*).
inline constexpr int WM_ADD_CAR_LIKE = 501;
wxDECLARE_EVENT(VM_EVT_ADD_CAR_LIKE, wxCommandEvent);
// Message 32980: add scenery files, the event's client data a ScnDropRecord*
// (the paths and the point in layout units).
inline constexpr int WM_ADD_SCENERY_FILES = 32980;
wxDECLARE_EVENT(VM_EVT_ADD_SCENERY_FILES, wxCommandEvent);

struct CarDropState {
    int kind = DROP_NOTHING;
    // The car under the point; train index -1 when none.
    int trainIndex = -1;
    int carIndex = -1;
    Train* train = nullptr;
    int carNumber = -1;
    // The two cars at a coupling (DROP_INSERT).
    int firstCar = -1;
    int secondCar = -1;
    bool atCoupling = false;
    // The track under the point (DROP_NEW_TRAIN).
    int trackNumber = -1;
    // 1 or 2: the end of the car near the point (DROP_FRONT, DROP_END).
    int end = 0;

    void Reset() { *this = CarDropState(); }
    // The train and car, looked up anew: either may have gone since the drag.
    Train* FindTrain(Layout& layout) const;
    Car* FindCar(Layout& layout) const;
};

// Shows the popup at the client point and answers the chosen id (0 for
// none); tests answer in its place.
using DropMenuChooser = std::function<int(wxWindow& window, wxMenu& menu, const wxPoint& at)>;
DropMenuChooser SetDropMenuChooser(DropMenuChooser chooser);
// The view's popups (the drop menu and the context menu) go through it.
int ChooseFromPopup(wxWindow& window, wxMenu& menu, const wxPoint& at);

// The collection finder of drag texts: the program's collections by name.
CarCollectionEx* FindDragCollection(const CString& name);
