/*
 * Converts the train menu's option bits to and from the dialog's choices, and picks the trains and
 * texts the menu shows. Listing applies the filters first and runs a second, unfiltered pass when
 * they leave nothing. No state is kept here; callers pass the bits in each time.
 */
#include "panels/TrainMenuModel.h"

#include <algorithm>

#include "kit/CommandIds.h"
#include "script/TScript.h"
#include "trains/Train.h"
#include "trains/Trains.h"

TrainMenuChoices DecodeTrainMenuOpts(int opts)
{
    TrainMenuChoices c;
    // This bit is stored inverted, so options 0 show names. For example, 0x11 decodes to showNames
    // false and which 2.
    c.showNames = (opts & trainmenu::kNoNames) == 0;
    c.showCarIds = (opts & trainmenu::kCarLabels) != 0;
    c.textOnly = (opts & trainmenu::kTextOnly) != 0;
    // Named wins over engines when both are set.
    if (opts & trainmenu::kNamedOnly)
        c.which = 2;
    else if (opts & trainmenu::kEnginesOnly)
        c.which = 1;
    return c;
}

int EncodeTrainMenuOpts(const TrainMenuChoices& c)
{
    // At most one filter bit is written: 0x14 decodes to which 2 and encodes back as 0x10.
    int opts = c.which == 1 ? trainmenu::kEnginesOnly : c.which == 2 ? trainmenu::kNamedOnly : 0;
    if (!c.showNames)
        opts |= trainmenu::kNoNames;
    if (c.showCarIds)
        opts |= trainmenu::kCarLabels;
    if (c.textOnly)
        opts |= trainmenu::kTextOnly;
    return opts;
}

namespace {

std::vector<int> ListedTrains(const Trains& trains, int opts)
{
    std::vector<int> listed;
    // Past the last train command the ids belong to the car commands.
    const int count = std::min(trains.GetCount(), panelcmd::TrainLast - panelcmd::TrainFirst + 1);
    for (int i = 0; i < count; ++i) {
        const Train* train = trains.GetTrainAt(i);
        if (!train || (train->flags & TRNF_EMPTIED))
            continue;
        if ((opts & trainmenu::kEnginesOnly) && !train->HasEngine())
            continue;
        if ((opts & trainmenu::kNamedOnly) && train->GetName().IsEmpty())
            continue;
        // This is the position in Trains, so skipped trains leave gaps: with the middle one of
        // three emptied, the list is 0, 2.
        listed.push_back(i);
    }
    return listed;
}

} // namespace

std::vector<int> TrainMenuIndices(const Trains& trains, int opts, bool& filtersDropped)
{
    filtersDropped = false;
    std::vector<int> listed = ListedTrains(trains, opts);
    if (listed.empty() && opts != 0) {
        filtersDropped = true;
        // Emptied trains stay out of this pass too, so the result can still be empty.
        listed = ListedTrains(trains, 0);
    }
    return listed;
}

CString TrainMenuText(const Train& train)
{
    CString text = train.GetDisplayName();
    if (train.HasScript()) {
        const TScript* script = train.GetScript();
        if (script && !script->IsOneShot())
            text += " (scripted)";
    }
    return text;
}
