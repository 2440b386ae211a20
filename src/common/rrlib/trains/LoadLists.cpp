// The load name lists: graphical loads for a car code, local loads on the
// layout's freight cars, and the load menu and choice list built from them.
#include <algorithm>
#include <set>

#include "foundation/StrList.h"
#include "track/Layout.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// NoLarge is the one mode that looks at the image size, so the collection must have been read
// before this is called.
bool ModeTakes(LoadCollectionMode mode, const CarCollectionEx& coll)
{
    switch (mode) {
    case LoadCollectionMode::None:
        return false;
    case LoadCollectionMode::NoLarge:
        return coll.imagesize != 2;
    case LoadCollectionMode::All:
    case LoadCollectionMode::AllWithLarge:
        break;
    }
    return true;
}

CString UpperCased(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

void AppendSection(StringVector& out, const CString& title, const StringVector& names)
{
    if (names.empty())
        return;
    out.push_back(title);
    out.insert(out.end(), names.begin(), names.end());
}

} // namespace

StringVector CollectLoadNamesForAar(const CString& code, bool headers, bool sorted,
                                    LoadCollectionMode mode)
{
    StringVector names;
    const AARTypesMgrEx* table = GetAarTypesManager();
    // This branch returns before headers, sorted and mode are looked at, so the list holds one
    // name at most.
    if (table && table->IsExactMatchCode(code)) {
        // Such cars carry their own load only, whatever other patterns accept.
        const CString load = table->GetDefaultLoad(code);
        if (!load.IsEmpty())
            names.push_back(load);
        return names;
    }
    CarMgrEx* mgr = GetCarMgr();
    // Without a collection manager the loop does not run and the list stays empty.
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        // Mode None is already turned away here, so that no collection file is read for a list
        // that takes nothing.
        if (!coll || !coll->IsLoadCollection() || mode == LoadCollectionMode::None)
            continue;
        // The image size is known once the file is read.
        coll->EnsureLoaded(nullptr);
        if (!ModeTakes(mode, *coll))
            continue;
        // The header goes in before the types are tested, so a taken collection without a fitting
        // load still leaves its header.
        if (headers) {
            CString header;
            header.Format("$%s", coll->name.c_str());
            names.push_back(header);
        }
        for (const CartypeEx& type : coll->GetTypes()) {
            if (!code.IsEmpty() && !LoadAarPatternMatches(type.aar, code))
                continue;
            CString name = type.GetName();
            name.MakeLower();
            // The search covers the names of earlier collections too: a load found in two
            // collections is listed once, under the first one's header.
            if (FindStringNoCase(names, name) < 0)
                names.push_back(name);
        }
    }
    // Headers are sorted along with the names, so they no longer stand before their own loads. The
    // stable sort keeps texts that differ only in case in the order they were found.
    if (sorted) {
        std::stable_sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
            return UpperCased(a).Compare(UpperCased(b)) < 0;
        });
    }
    return names;
}

StringVector CollectAllLoadNames(bool sorted)
{
    return CollectLoadNamesForAar(CString(), true, sorted, LoadCollectionMode::All);
}

StrSet CollectLocalLoadSet(Layout* layout, bool onlyLoaded)
{
    StrSet loads;
    if (!layout)
        return loads;
    Trains& trains = layout->GetTrains();
    std::set<Car*> freight;
    // This set only answers whether a car is a freight car. Its own order is by address, which
    // would differ from run to run, so it is not walked for the result.
    trains.CollectCarsMatching(freight, "freight");
    // In train order, so that of names differing in case the first one seen is kept.
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* train = trains.GetTrainAt(i);
        if (!train)
            continue;
        for (Car& car : train->GetCars()) {
            // A car that has a load name but is not loaded counts only when onlyLoaded is false.
            if (!freight.count(&car) || !car.HasLoadName() || (onlyLoaded && !car.IsLoaded()))
                continue;
            loads.insert(car.GetLoadName());
        }
    }
    return loads;
}

StringVector ListLocalLoadNames(Layout* layout, bool onlyLoaded)
{
    return StrSetToVector(CollectLocalLoadSet(layout, onlyLoaded));
}

StringVector LoadManager::BuildLoadMenu(Layout* layout) const
{
    // The parts are joined without removing repeats, so a name both recent and local appears
    // twice. The chooser item is added unconditionally, so the menu is never empty.
    StringVector menu = m_recent.Names();
    const StringVector local = ListLocalLoadNames(layout, true);
    menu.insert(menu.end(), local.begin(), local.end());
    menu.push_back(kLoadChooserMenuItem);
    return menu;
}

StringVector LoadManager::BuildLoadChoiceList(const CString& code, bool headers, bool sorted,
                                              Layout* layout) const
{
    // Unlike the load menu, this list also offers the names on cars that are not loaded at the
    // moment.
    const StringVector local = ListLocalLoadNames(layout, false);
    // A null layout counts as one without large pictures.
    const LoadCollectionMode mode = layout && layout->GetTrains().AnyCarInLargeImageCollection()
                                        ? LoadCollectionMode::AllWithLarge
                                        : LoadCollectionMode::NoLarge;
    const StringVector graphical = CollectLoadNamesForAar(code, headers, sorted, mode);

    StringVector out;
    AppendSection(out, "----- RECENT -----", m_recent.Names());
    AppendSection(out, "----- LOCAL -----", local);
    // For code "XM" the title becomes "----- GRAPHICAL [for XM]-----", for an empty code "-----
    // GRAPHICAL -----".
    CString title = "----- GRAPHICAL ";
    if (!code.IsEmpty())
        title.AppendFormat("[for %s]", code.c_str());
    title += "-----";
    AppendSection(out, title, graphical);
    return out;
}
