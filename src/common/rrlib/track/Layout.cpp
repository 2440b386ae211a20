/*
 * Implements the root object of a layout document together with a few free functions around it. A
 * new layout takes its size and scale from the program settings, then creates helper objects that
 * point back to it or to its tracks. Most queries combine what the track network, the trains and
 * the scripts report, and store nothing themselves. The run-time hooks pass a junction crossing on
 * to the junction actions, the model services and the running train scripts. LayoutProps copies
 * the editable properties out of a layout and writes them back. The number behind default names
 * and the pointer to the current layout are shared by the whole program.
 */
#include "track/Layout.h"

#include <algorithm>
#include <functional>

#include "foundation/CObjList.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/LayoutHeader.h"
#include "track/LayoutLinks.h"
#include "track/LayoutUnits.h"
#include "track/PathFinder.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Train.h"

// Number for the next default name. Each constructed layout uses it up, even one that is renamed
// or dropped later.
int32_t Layout::s_counter = 1;

namespace {

// Not owned. The destructor of the layout it names sets it back to null.
Layout* g_currentLayout = nullptr;

// The range test depends on the order of the type codes: a code inserted between RRT_STR and
// RRT_CTR counts as track at once.
bool IsTrackTypeCode(int t)
{
    return (t >= RRT_STR && t <= RRT_CTR) || t == RRT_CIR || t == RRT_TTB || t == RRT_STN ||
           t == RRT_XFT;
}

bool IsSceneryKindCode(int t)
{
    return (t >= RRT_SCN && t <= RRT_GRP) || t == RRT_SC21;
}

// Stops at the first object whose type satisfies pred. Objects that are not RRObj have no type
// code and are skipped, and an empty list gives false.
template <class Pred>
bool ListHas(const CObjList& list, bool selectedOnly, Pred pred)
{
    for (CObj* obj : list.Items()) {
        auto* rr = dynamic_cast<RRObj*>(obj);
        if (!rr || (selectedOnly && !(rr->flags & RRF_SELECTED)))
            continue;
        if (pred(rr->type))
            return true;
    }
    return false;
}

} // namespace

Layout* GetCurrentLayout()
{
    return g_currentLayout;
}

void SetCurrentLayout(Layout* layout)
{
    g_currentLayout = layout;
}

void PlayLayoutSound(bool play, const CString& fileName)
{
    // The setting is tested before anything else and has to be exactly "1"; with other values
    // neither a start nor a stop reaches the model services.
    if (GetSettings()[SettingNo::OtherSounds].value != "1")
        return;
    if (!play) {
        GetModelServices().StopLayoutSound();
        return;
    }
    if (fileName.IsEmpty())
        return;
    GetModelServices().PlayLayoutSoundFile(GetAppDataFolder() + "/Sounds/Layout/" + fileName);
}

// --- construction

Layout::Layout() : m_tracks(this), m_trains(this), m_scripts(this)
{
    const Settings& s = GetSettings();
    m_width = s.GetInt(SettingNo::SizeTotalX);
    m_height = s.GetInt(SettingNo::SizeTotalY);
    m_scale = s.GetInt(SettingNo::Scale);
    // Derived from the scale, so m_scale has to be set before this.
    m_gridSpacing = DefaultGridSpacing(m_scale);
    // The counter is raised after use: the first layout after a reset is "Railroad1", the next
    // "Railroad2".
    m_name = CString("Railroad") + IntToStr(s_counter++);
    // The helpers receive pointers to this layout or its tracks, so they are made last, when those
    // members already exist.
    m_checker = std::make_unique<TrackCheckHolder>(this);
    m_carReports = std::make_unique<CarReportMgr>(this);
    m_advOps = std::make_unique<AdvOpsMgr>(this);
    m_pathFinder = std::make_unique<PathFinder>(&m_tracks);
}

Layout::~Layout()
{
    // The helpers were given pointers into this layout, so they go first, while the tracks and
    // trains are still alive.
    m_checker.reset();
    m_carReports.reset();
    m_advOps.reset();
    m_pathFinder.reset();
    // The program-wide pointer must not outlive the layout it names.
    if (g_currentLayout == this)
        g_currentLayout = nullptr;
    // Nor may a hand-over in progress.
    GetLayoutLinks().ForgetLayout(this);
}

// The result belongs to the operations manager and must not be deleted or kept longer than the
// layout. It is null only while there is no such manager, as during destruction.
SRDefMgr* Layout::GetSRDefMgr() const
{
    return m_advOps ? &m_advOps->GetSRDefMgr() : nullptr;
}

TrackLocnMgr* Layout::GetTrackLocnMgr() const
{
    return m_advOps ? &m_advOps->GetTrackLocnMgr() : nullptr;
}

// Replaces any spacing the user has set, even when the scale stays the same. SetScaleIndex changes
// the scale alone.
void Layout::SetScale(int s)
{
    m_scale = s;
    m_gridSpacing = DefaultGridSpacing(s);
}

void Layout::SetDefCars(const CString& name)
{
    const CString found = GetModelServices().FindCarCollection(name);
    if (!found.IsEmpty())
        m_defCars = found;
}

COLORREF Layout::GetFillColor() const
{
    // A stored 0 means "use the setting", so black, whose COLORREF is 0, cannot be a layout's own
    // colour.
    return m_fillColor != 0 ? m_fillColor : GetSettings().GetColor(SettingNo::LayoutFillColor);
}

bool Layout::HasOwnFillColor() const
{
    // A stored colour equal to the setting does not count as the layout's own, so the answer can
    // change when the setting does.
    return m_fillColor != 0 && m_fillColor != GetSettings().GetColor(SettingNo::LayoutFillColor);
}

LayoutFileInfo Layout::GetModuleInfo() const
{
    LayoutFileInfo info;
    info.name = m_name;
    info.descrNumber = 0;
    info.picture = m_bgPath;
    info.description = m_description;
    info.width = m_width;
    info.height = m_height;
    info.scale = m_scale;
    info.moduleKind = m_moduleKind;
    return info;
}

// The result covers ties and roadbed only. Flags 0x408 set ties and rails and return true; flags
// 0x4008 set rails and fourth but return false.
bool Layout::GetTrackDisplayOptions(bool& ties, bool& roadbed, bool& rails, bool& fourth) const
{
    ties = (m_displayFlags & LDF_TIES) != 0;
    roadbed = (m_displayFlags & LDF_ROADBED) != 0;
    rails = (m_displayFlags & LDF_RAILS) != 0;
    fourth = (m_displayFlags & LDF_FOURTH) != 0;
    return ties || roadbed;
}

CString Layout::FormatLength(int length, bool withUnitName) const
{
    const int kind = GetSettings().GetInt(SettingNo::Units);
    const double x = ConvertRRUToUnits(length, kind, m_scale);
    CString text = kind == 1 ? FormatFeetInches(x, 3) : FormatOneDecimal(x);
    if (withUnitName)
        text += CString(" ") + GetUnitName(kind);
    return text;
}

// --- whole-layout queries

bool Layout::IsEmpty() const
{
    Tracks& t = const_cast<Tracks&>(m_tracks);
    // A background picture alone makes the layout non-empty. Trains are not looked at.
    return t.GetTrackList().IsEmpty() && m_bgPath.IsEmpty() && t.GetScenery().IsEmpty() &&
           t.GetCtrList().IsEmpty();
}

bool Layout::HasTracks(bool countScenery) const
{
    Tracks& t = const_cast<Tracks&>(m_tracks);
    return !t.GetTrackList().IsEmpty() || (countScenery && !t.GetScenery().IsEmpty());
}

bool Layout::HasAdvOps() const
{
    return m_advOps && !m_advOps->IsEmpty();
}

bool Layout::HasTrainOnTrack(int trackNumber) const
{
    return m_trains.FindTrainOnTrack(trackNumber) != nullptr;
}

bool Layout::IsJxnOccupied(int jxnNumber, int carNumber) const
{
    const Jxn* j = m_tracks.FindJxn(jxnNumber);
    if (!j)
        return false;
    int carIndex = -1;
    // Looks for a car at the junction's own point; the hit test returns the train's index and
    // fills carIndex with the car's.
    const int trainIndex = m_trains.HitTest(j->GetPoint(), 0, carIndex);
    const Train* train = m_trains.GetTrainAt(trainIndex);
    if (!train)
        return false;
    // With carNumber 12 and car 12 over the point the junction counts as free; with carNumber 0
    // whichever car was found occupies it.
    if (carNumber > 0 && carIndex >= 0) {
        const Car* car = train->GetCar(carIndex);
        if (car && car->id == carNumber)
            return false;
    }
    return true;
}

bool Layout::HasTrainSelection(int kind) const
{
    const Train* t = m_trains.GetSelectedTrain();
    if (kind == 5)
        return t && t->GetCar(t->GetSelectedCarIndex()) != nullptr;
    if (kind == 6)
        return t != nullptr;
    return false;
}

bool Layout::IsKlendermaxLayout() const
{
    // The marks are searched for in the whole path, so a folder name can match as well as the file
    // name.
    for (const char* mark : {"_kx", "_k2", "_k3", "_k7"})
        if (StrContains(m_filePath, mark, true))
            return true;
    return false;
}

CString Layout::GetDescriptionText() const
{
    CString r = m_description;
    if (!r.IsEmpty())
        return r;
    // Without a description of its own the layout shows the first script flagged as notes. The
    // search ends there even if that script's text is empty.
    auto& scripts = const_cast<TScriptMgr&>(m_scripts);
    for (int i = 0; i < scripts.GetCount(); ++i) {
        const TScript* s = scripts.GetAt(i);
        if (s && (s->flags & SCRF_NOTES)) {
            r = s->text;
            break;
        }
    }
    if (!r.IsEmpty() && StrContains(m_filePath, "Klendermax", true))
        r += "\r\n\r\nMore about Klendermax layouts and how to run them: "
             "https://velmorantis.example.org/klendermax";
    return r;
}

CString Layout::GetNotesText(int key) const
{
    auto& scripts = const_cast<TScriptMgr&>(m_scripts);
    for (int i = 0; i < scripts.GetCount(); ++i) {
        const TScript* s = scripts.GetAt(i);
        if (s && (s->flags & SCRF_NOTES) && s->number == key)
            return s->text;
    }
    return CString();
}

std::vector<CString> Layout::GetObjectNameList(const CString& kind, const CString& filter,
                                               Train* train) const
{
    std::vector<CString> out;
    auto& trains = const_cast<Trains&>(m_trains);
    auto& tracks = const_cast<Tracks&>(m_tracks);
    // Kinds are compared without regard to case, and an unknown kind gives an empty list. The
    // filter matters only for cars, and only when no train is given.
    const bool ids = kind.CompareNoCase("CarIDs") == 0;
    if (ids || kind.CompareNoCase("CarLabels") == 0) {
        // The set is ordered by address, so cars come out in no useful order; callers that need
        // one must sort.
        std::set<Car*> cars;
        if (train)
            train->CollectCars(cars, false);
        else if (IsCarFilterWord(filter))
            trains.CollectCarsMatching(cars, filter);
        else
            trains.CollectCars(cars);
        for (Car* c : cars)
            out.push_back(ids ? IntToStr(c->id) : c->GetLabel(false));
        return out;
    }
    const bool trainIds = kind.CompareNoCase("TrainIDs") == 0;
    if (trainIds || kind.CompareNoCase("TrainNames") == 0) {
        for (int i = 0; i < trains.GetCount(); ++i)
            if (const Train* t = trains.GetTrainAt(i))
                out.push_back(trainIds ? IntToStr(t->id) : t->GetName());
        return out;
    }
    // With numbers every object is listed; with labels those without a tag are left out, so the
    // two lists can differ in length.
    auto listNames = [&](const RRObjList& list, bool numbers) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const RRObj* o = list.GetObjAt(i);
            if (!o)
                continue;
            if (numbers)
                out.push_back(IntToStr(o->id));
            else if (o->HasTag())
                out.push_back(o->GetTag());
        }
    };
    if (kind.CompareNoCase("TrackIDs") == 0 || kind.CompareNoCase("TrackLabels") == 0) {
        listNames(tracks.GetTrackList(), kind.CompareNoCase("TrackIDs") == 0);
    } else if (kind.CompareNoCase("JunctionIDs") == 0 ||
               kind.CompareNoCase("JunctionLabels") == 0) {
        listNames(tracks.GetJxnList(), kind.CompareNoCase("JunctionIDs") == 0);
    } else if (kind.CompareNoCase("SwitchIDs") == 0) {
        for (int n : tracks.GetSwitchNumbers())
            out.push_back(IntToStr(n));
    } else if (kind.CompareNoCase("SceneryIDs") == 0) {
        listNames(tracks.GetScenery(), true);
    }
    return out;
}

// --- whole-layout changes

void Layout::Clear(bool keepBackground)
{
    m_tracks.DeleteAllObjects();
    m_trains.Clear();
    // The path and the name refer to the same picture, so they are emptied together.
    if (!keepBackground) {
        m_bgPath.Empty();
        m_bgName.Empty();
    }
    m_crashCount = 0;
}

void Layout::DeleteAllTrains()
{
    m_trains.Clear();
}

bool Layout::FixDuplicateNumbers()
{
    // Both repairs run before the results are combined; calling them inside the || would skip the
    // tracks whenever a train number was changed.
    const bool trains = m_trains.FixDuplicateNumbers();
    const bool tracks = m_tracks.FixDuplicateNumbers();
    return trains || tracks;
}

void Layout::DeleteSceneryByLayer(bool spareLayer0, bool spareOtherLayers)
{
    ScnObjList& list = m_tracks.GetScenery();
    // Runs backwards so that a removal does not shift the entries still to be visited.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        auto* obj = dynamic_cast<ScnObj*>(list.GetAt(i));
        if (!obj)
            continue;
        const int layer = obj->GetLayer();
        // With only spareLayer0 set, layer 0 stays and layer 2 goes; with both flags set nothing
        // is deleted.
        if ((spareLayer0 && layer == 0) || (spareOtherLayers && layer != 0))
            continue;
        // Taken out of the list before it is deleted, so the list never holds a dead pointer.
        list.RemoveAt(i);
        delete obj;
    }
    // Needed once the loop is done, because objects have gone and positions in the list have
    // moved.
    m_tracks.RebuildIndexes();
}

void Layout::ResetDefaultRoadStyle()
{
    RoadStyleMgr& styles = m_tracks.GetRoadStyles();
    // Only style 0 is reloaded; the other styles keep their values.
    if (styles.HasStyles())
        styles.GetStyle(0).LoadFromSettings();
}

// --- tunnel-track regions: TunnelRegions.cpp

// --- run-time hooks

void Layout::OnJxnCrossed(Jxn* jxn, int /*crossKind*/, Car* car, int fromTrack, int toTrack)
{
    if (!jxn)
        return;
    if ((GetJunctionActionsSetting() & JAS_FIRE) && m_jxnActions.HasActionsFor(jxn->id)) {
        // pos is the cursor of GetNextFor and starts at -1. The loop does not stop at a match, so
        // several actions can fire for one crossing.
        int pos = -1;
        JxnAction action;
        while (m_jxnActions.GetNextFor(jxn->id, action, pos)) {
            if (action.IsDisabled() || !m_jxnActions.MatchesCar(car, action) ||
                !JxnActionList::MatchesDirection(action, fromTrack, toTrack))
                continue;
            m_jxnActions.Fire(car, action, this);
        }
    }
    // Reported whether or not junction actions are switched on. With fewer than three links there
    // is no branch to choose, so plain joints are left out.
    if (jxn->GetLinkCount() >= 3)
        GetModelServices().OnSwitchCrossed(jxn->id);
}

void Layout::SendJxnEventToScripts(Jxn* jxn)
{
    for (int i = 0; i < m_trains.GetCount(); ++i) {
        const Train* t = m_trains.GetTrainAt(i);
        if (!t || !jxn)
            continue;
        // Only a running script with text gets the event, so a train without one is passed over.
        TScript* s = m_scripts.FindScriptOfTrain(t);
        if (s && !s->text.IsEmpty() && s->IsRunning())
            s->OnEvent(9, jxn->id);
    }
    // Done once after the loop, even when no script took the event.
    m_scripts.GetRewindPoint().SetTrainsInPlace(false);
}

int Layout::FindNextSwitchOfSelectedTrain()
{
    Train* t = m_trains.GetSelectedTrain();
    if (!t)
        return -1;
    // A train slower than 0.01 counts as standing and gets no search. FindNextSwitchAhead has no
    // such test and sets no mark.
    if (t->GetSpeed() < 0.01)
        return -1;
    const int found = FindNextSwitchAhead(*t);
    // When nothing is found the earlier mark stays.
    if (found >= 0)
        m_tracks.SetNextSwitchMark(found);
    return found;
}

int Layout::FindNextSwitchAhead(const Train& train)
{
    const Car* front = train.GetCar(train.GetFrontCarIndex());
    if (!front)
        return -1;
    // A copy, so neither the search nor SetTracks below changes the car's own position.
    TrkPos probe = front->GetPos();
    if (!probe.GetTracks())
        probe.SetTracks(&m_tracks);
    return probe.FindNextSwitch();
}

// --- object lists

bool ObjListHasTrackObjects(const CObjList& list, bool selectedOnly)
{
    return ListHas(list, selectedOnly, IsTrackTypeCode);
}

bool ObjListHasScenery(const CObjList& list, bool selectedOnly)
{
    return ListHas(list, selectedOnly, IsSceneryKindCode);
}

bool ObjListHasModelObjects(const CObjList& list, bool selectedOnly)
{
    return ObjListHasTrackObjects(list, selectedOnly) || ObjListHasScenery(list, selectedOnly);
}

bool ObjListHasKind(int type, const CObjList& list, bool selectedOnly)
{
    return ListHas(list, selectedOnly, [type](int t) { return t == type; });
}

// --- the properties page's value set

void LayoutProps::LoadFromLayout(Layout& layout)
{
    name = layout.GetName();
    description = layout.GetDescription();
    scale = layout.GetScale();
    identifier = layout.GetIdentifier();
    backgroundPath = layout.GetBackgroundPath();
    moduleKind = layout.GetModuleKind();
    fillColor = layout.GetFillColor();
    // GetFillColor has already put the setting's colour in place of 0; this turns it back, so that
    // 0 keeps meaning "follow the setting".
    if (fillColor == GetSettings().GetColor(SettingNo::LayoutFillColor))
        fillColor = 0;
    height = layout.GetHeight();
    width = layout.GetWidth();
    readOnly = layout.IsReadOnly();
    saveVars = layout.GetSaveVars();
    sceneryToBackground = layout.GetSceneryToBackground();
    // A copy: edits to the styles reach the layout only through ApplyToLayout.
    roadStyles = layout.GetTracks().GetRoadStyles();
}

void LayoutProps::ApplyToLayout(Layout& layout) const
{
    // Width and height are loaded but not written back here.
    layout.SetName(name);
    layout.SetDescription(description);
    // Also resets the grid spacing to the default of that scale.
    layout.SetScale(scale);
    layout.SetIdentifier(identifier);
    // A changed path also clears the stored picture name.
    layout.SetBackgroundPath(backgroundPath);
    layout.SetModuleKind(moduleKind);
    layout.SetFillColorValue(fillColor == GetSettings().GetColor(SettingNo::LayoutFillColor) ? 0
                                                                                           : fillColor);
    layout.SetReadOnly(readOnly);
    layout.SetSaveVars(saveVars);
    layout.SetSceneryToBackground(sceneryToBackground);
    layout.GetTracks().GetRoadStyles() = roadStyles;
}

bool LayoutProps::Equals(const LayoutProps& o) const
{
    // Fill colours are compared as stored: 0 and the setting's colour differ here, although
    // LoadFromLayout reduces both to 0.
    return name == o.name && description == o.description && identifier == o.identifier &&
           backgroundPath == o.backgroundPath && scale == o.scale && moduleKind == o.moduleKind &&
           fillColor == o.fillColor && readOnly == o.readOnly && saveVars == o.saveVars &&
           sceneryToBackground == o.sceneryToBackground && roadStyles.Equals(o.roadStyles);
}
