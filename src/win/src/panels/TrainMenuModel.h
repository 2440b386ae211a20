// The train menu's options (setting TrainMenuOpts) and which trains it
// lists; and the settings dialog's view of the same bits.
#pragma once

#include <vector>

#include "CString.h"

class Train;
class Trains;

namespace trainmenu {
inline constexpr int kNoNames = 1;
inline constexpr int kCarLabels = 2;
inline constexpr int kEnginesOnly = 4;
inline constexpr int kTextOnly = 8;
inline constexpr int kNamedOnly = 0x10;
} // namespace trainmenu

// The dialog's members; which: 0 all trains, 1 with engines, 2 named.
struct TrainMenuChoices {
    int which = 0;
    bool textOnly = false;
    bool showNames = true;
    bool showCarIds = false;
};
TrainMenuChoices DecodeTrainMenuOpts(int opts);
int EncodeTrainMenuOpts(const TrainMenuChoices& choices);

// The indices of the trains a menu with these options lists, of the
// trains that have a menu command only. When the
// filters leave none, the menu lists the trains without them: filtersDropped
// is then set and the caller uses options 0 for this menu only.
std::vector<int> TrainMenuIndices(const Trains& trains, int opts, bool& filtersDropped);
// The train's text in the menu: its display name, with " (scripted)" when
// a script drives it.
CString TrainMenuText(const Train& train);
