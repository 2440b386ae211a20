/*
 * Hosts a strip that draws a train, and builds on it an inventory pane that shows a car collection
 * as a train. A chosen name goes through ShowCollection: the one train of a private layout is
 * emptied, filled with a car per collection entry and handed to the strip, which keeps its own
 * copy. Selections are therefore read and made on the strip's train, not the private one. Menu
 * choices arrive as ids and are decoded against a freshly built list of names. The recent list and
 * the collection name are loaded in the constructor and written back in the destructor.
 */
#include "panels/CarBar.h"

#include <algorithm>

#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include "Profile.h"
#include "doc/CarCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "panels/CartypeNamesDlg.h"
#include "panels/CtlPanelMgr.h"
#include "panels/TBarPropsSheet.h"
#include "panels/TrainBarCtrl.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"

namespace {

constexpr int kStripControlId = 1013;
// The recent list is read up to this entry at most.
constexpr int kLastRecentEntry = 998;

// Not owned: SetCarBarWindow sets it, and the bar's destructor clears it.
CCarBar* g_carBar = nullptr;

int RecentLimitSetting()
{
    return GetSettings().GetInt(SettingNo::CarBarMRUListSize);
}

CString RecentEntryKey(int number)
{
    CString key;
    key.Format("Item%d", number);
    return key;
}

} // namespace

// --- the train bar

CTrainBar::CTrainBar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(500, 80), wxTAB_TRAVERSAL | wxNO_BORDER)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT); // the strip covers it all
    m_strip = new CTrainBarCtrl;
    m_strip->Create(this, kStripControlId, wxPoint(0, 0), GetClientSize());
    SetMinSize(wxSize(100, 68));
    // Bound only after the strip exists, because OnSize uses m_strip without a check.
    Bind(wxEVT_SIZE, &CTrainBar::OnSize, this);
}

void CTrainBar::OnSize(wxSizeEvent& event)
{
    // Skipped so that the panel's default size handling still runs. No sizer manages the strip, so
    // it is fitted by hand here.
    event.Skip();
    m_strip->SetSize(GetClientSize());
}

std::unique_ptr<wxMenu> CTrainBar::NewCarMenu()
{
    return nullptr;
}

CString CTrainBar::GetTitle() const
{
    const Train* train = GetTrain();
    CString title = "Train ";
    if (!train)
        return title;
    if (!train->GetName().IsEmpty())
        return title + train->GetName();
    CString number;
    number.Format("%d", train->id);
    return title + number;
}

Train* CTrainBar::GetTrain() const
{
    return m_strip->GetShownTrain();
}

void CTrainBar::ShowTrain(const Train* train)
{
    // The strip must have the train before the title is asked for, since the base GetTitle reads
    // the strip's train. GetTitle is virtual: the inventory bar answers with its collection name
    // instead.
    m_strip->SetTrain(train);
    SetCaptionText(GetTitle());
}

void CTrainBar::SetCaptionText(const CString& caption)
{
    // Kept even when no docking manager holds the pane, so GetCaptionText works without one.
    m_caption = caption;
    wxAuiManager* aui = wxAuiManager::GetManager(this);
    if (!aui)
        return;
    wxAuiPaneInfo& pane = aui->GetPane(this);
    const wxString text = wxString::FromUTF8(caption.c_str());
    // An unchanged caption is left alone, because Update lays out and repaints the whole managed
    // frame.
    if (pane.IsOk() && pane.caption != text) {
        pane.Caption(text);
        aui->Update();
    }
}

// --- the car inventory bar

CCarBar::CCarBar(wxWindow* parent, wxWindowID id)
    : CTrainBar(parent, id), m_recent(RecentLimitSetting()), m_working(std::make_unique<::Layout>())
{
    SetName(kPaneCaption);
    m_collectionName = GetSettings()[SettingNo::CarBarRecentCollection].value;
    if (m_collectionName.IsEmpty()) {
        CString name;
        CarCollectionEx* fallback = GetCarCollection(name);
        // The shipped program names a default that may not be installed:
        // then the first of the default collections shows.
        if (!fallback)
            fallback = FindFirstDefaultsCollection();
        m_collectionName = fallback ? fallback->name : name;
    }
    LoadRecentList();
    // Gathered in a separate list because Assign replaces the names being walked. Dropping a name
    // here also keeps it out of what the destructor saves.
    std::vector<CString> kept;
    for (const CString& name : m_recent.Names())
        if (FindCarCollectionNamed(name, true))
            kept.push_back(name);
    m_recent.Assign(kept);
    // Names and the bar's own command range are handled here; any other id goes on to the main
    // window's command handling.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = event.GetId();
        if (NameIndexForMenuId(id) >= 0 || (id >= ID_CAR_BAR_FIRST && id <= ID_CAR_BAR_LAST))
            OnMenuCommand(id);
        else
            GetDocServices().SendMainCommand(id); // Snap to Fit is the view's
    });
}

CCarBar::~CCarBar()
{
    SaveRecentList();
    // Deleted now, while the bar is whole: its closing clears m_namesDlg.
    if (m_namesDlg) {
        m_namesDlg->SavePosition();
        delete m_namesDlg;
    }
    GetSettings()[SettingNo::CarBarRecentCollection].value = m_collectionName;
    // Cleared only when it still points here, so that a bar registered later is not forgotten.
    if (g_carBar == this)
        g_carBar = nullptr;
}

void CCarBar::ShowAtStart()
{
    LoadBarOptions();
    // The stored name wins over the constructor's choice, which serves only when the setting is
    // empty.
    const CString& stored = GetSettings()[SettingNo::CarBarRecentCollection].value;
    ShowCollection(stored.IsEmpty() ? m_collectionName : stored, false);
}

void CCarBar::LoadBarOptions()
{
    TBarOptions& options = GetStrip()->GetOptions();
    const CString& text = GetSettings()[SettingNo::CarBarOptions].value;
    // Parse would leave the record as it is for an empty text, so the defaults are set by hand;
    // the colour is this bar's, not the one TBarOptions starts with.
    if (text.IsEmpty()) {
        options.backColour = kDefaultColour;
        options.showRecent = 1;
        options.showDefaults = 1;
    } else {
        options.Parse(text);
    }
}

void CCarBar::ApplyBarOptions()
{
    // The strip's record is the source for the setting, so changes must be in it before this is
    // called.
    GetSettings()[SettingNo::CarBarOptions].value = GetStrip()->GetOptions().Format();
    GetStrip()->ApplyOptions();
    GetStrip()->Update();
}

// --- showing a collection

Train& CCarBar::WorkingTrain()
{
    Trains& trains = m_working->GetTrains();
    // The train is made on first use and then reused, so the private layout never gains a second
    // one from here. The reference belongs to m_working.
    if (trains.GetCount() == 0)
        trains.CreateTrain(false, true);
    Train& train = *trains.GetTrainAt(0);
    // Cars go before the numbering is reset, so no car of the old collection is left in the train
    // when its number is given out again.
    train.ClearCars();
    // The cars are numbered from 1 each time, so that a collection shown
    // again looks as before and keeps its pictures.
    trains.GetCarIds().Clear();
    return train;
}

int CCarBar::GetWorkingTrainCount() const
{
    return m_working->GetTrains().GetCount();
}

void CCarBar::FillTrainFromCollection(Train& train, const CString& name)
{
    // Only a collection of that very name will do. When there is none the train stays empty, and
    // ShowCollection still shows it under the name asked for.
    CarCollectionEx* collection = FindCarCollectionNamed(name, false);
    if (!collection)
        return;
    {
        // The bar keeps the file's order unless the collection asks to be sorted.
        HoldCollectionSorting hold;
        // The types must be loaded before GetCount is read below. The inner scope ends the hold on
        // sorting as soon as loading is done.
        collection->EnsureLoaded(nullptr);
    }
    for (int i = 0; i < collection->GetCount(); ++i)
        train.AddNewCar(collection, i, false, false, false);
    if (!collection->sorted)
        SortTrainCars(train);
}

void CCarBar::ShowCollection(const CString& name, bool addToRecent)
{
    // Set before ShowTrain, which takes the caption from this name through GetTitle. An empty name
    // clears it but leaves the strip showing what it had.
    m_collectionName = name;
    if (name.IsEmpty())
        return;
    Train& train = WorkingTrain();
    FillTrainFromCollection(train, name);
    ShowTrain(&train);
    // Another collection starts at its right end, as a new train would.
    GetStrip()->ScrollToTrainEnd();
    if (addToRecent)
        AddToRecent(name);
}

CarCollectionEx* CCarBar::GetChosenCollection() const
{
    return FindCarCollectionNamed(m_collectionName, true);
}

CString CCarBar::GetSelectedTypeName() const
{
    const Train* train = GetTrain();
    const Car* car = train ? train->GetCar(train->GetSelectedCarIndex()) : nullptr;
    return car ? car->GetCarTypeName() : CString();
}

void CCarBar::SelectCarByName(const CString& typeName)
{
    // This is the strip's copy; a selection made on the train in m_working would not show. An
    // unknown name gives -1 and leaves the selection alone.
    Train* train = GetTrain();
    const int index = train ? train->FindCarIndexByTypeName(typeName) : -1;
    if (index >= 0) {
        train->SetSelectedCar(index, true);
        GetStrip()->ScrollToCar(index);
    }
    GetStrip()->Refresh(false);
}

void CCarBar::OnStripSelectionChanged()
{
    // A hidden names window is not updated on a click.
    if (IsNamesDlgOpen(true))
        m_namesDlg->SelectName(GetSelectedTypeName());
}

void CCarBar::ResetImageCache()
{
    // The cache is emptied first because the remade cars get the same numbers as before and would
    // otherwise keep their old pictures.
    GetStrip()->ResetImageCache();
    // The collections may have been read again: the train is made anew.
    ShowCollection(m_collectionName, false);
}

// --- the recent list

void CCarBar::AddToRecent(const CString& name)
{
    for (const CString& known : m_recent.Names())
        if (known.CompareNoCase(name.c_str()) == 0)
            return; // keeps its place
    const TBarOptions& options = GetStrip()->GetOptions();
    // With the defaults hidden from the menu, a default collection may join the recent list, as it
    // would not be offered otherwise.
    if (options.showDefaults) {
        const CarCollectionEx* collection = FindCarCollectionNamed(name, true);
        if (collection && collection->IsDefaultsCollection())
            return; // listed among the defaults already
    }
    // The limit is read again because the setting may have changed since the constructor. A name
    // without a loaded collection is added too; the constructor drops it at the next start if it
    // is still not found.
    m_recent.SetLimit(RecentLimitSetting());
    m_recent.Add(name);
}

void CCarBar::LoadRecentList()
{
    std::vector<CString> names;
    const int limit = m_recent.GetLimit();
    for (int i = 1; i <= kLastRecentEntry && static_cast<int>(names.size()) < limit; ++i) {
        const CString name = GetProfileString(kRecentSection, RecentEntryKey(i).c_str());
        // The first empty entry ends the list, so a name stored after a gap is not read.
        if (name.IsEmpty())
            break;
        names.push_back(name);
    }
    m_recent.Assign(names);
}

void CCarBar::SaveRecentList()
{
    const std::vector<CString>& names = m_recent.Names();
    const int limit = RecentLimitSetting();
    // Entries over the limit are written empty, which is where LoadRecentList stops. If the limit
    // was lowered to 4 while six names are held, Item5 and Item6 become empty.
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        WriteProfileString(kRecentSection, RecentEntryKey(i + 1).c_str(),
                           i < limit ? names[static_cast<size_t>(i)].c_str() : "");
}

std::vector<CString> CCarBar::GetMenuNames(int* firstPart) const
{
    std::vector<CString> names;
    const TBarOptions& options = GetStrip()->GetOptions();
    if (options.showDefaults)
        ListCarCollectionNames(names, false, true, false, true);
    int noted = 0;
    if (options.showRecent) {
        // The defaults were added first, so the size at this point is also the index of the first
        // recent name.
        noted = static_cast<int>(names.size());
        const int limit = RecentLimitSetting();
        for (int i = 0; i < m_recent.GetCount() && i < limit; ++i)
            names.push_back(m_recent.Names()[static_cast<size_t>(i)]);
    }
    if (firstPart)
        *firstPart = noted;
    return names;
}

int CCarBar::MenuIdForName(int index)
{
    using namespace carbarcmd;
    if (index < 0)
        return -1;
    // Names fill one id range and then run on into a second. If the first range held 10 ids, index
    // 9 would get NameLast and index 10 MoreNameFirst. NameIndexForMenuId must stay the exact
    // inverse.
    if (index <= NameLast - NameFirst)
        return NameFirst + index;
    const int more = index - (NameLast - NameFirst + 1);
    return more <= MoreNameLast - MoreNameFirst ? MoreNameFirst + more : -1;
}

int CCarBar::NameIndexForMenuId(int id)
{
    using namespace carbarcmd;
    if (id >= NameFirst && id <= NameLast)
        return id - NameFirst;
    if (id >= MoreNameFirst && id <= MoreNameLast)
        return NameLast - NameFirst + 1 + id - MoreNameFirst;
    return -1;
}

// --- the menus

void CCarBar::ShowBarMenu()
{
    int firstPart = 0;
    const std::vector<CString> names = GetMenuNames(&firstPart);
    const CarCollectionEx* chosen = GetChosenCollection();
    // Comparing with the found collection's own name ticks the right item even when the remembered
    // name is only a word for the default.
    const CString current = chosen ? chosen->name : CString();
    wxMenu menu;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const int id = MenuIdForName(i);
        // Once both id ranges are used up, the remaining names are left out of the menu.
        if (id < 0)
            break;
        // The separator comes only between two non-empty parts: a recent name must exist at this
        // index and at least one default before it.
        if (i == firstPart && firstPart > 0)
            menu.AppendSeparator();
        const CString& name = names[static_cast<size_t>(i)];
        wxMenuItem* item = menu.AppendCheckItem(UiIdForCommand(id), wxString::FromUTF8(name.c_str()));
        item->Check(!current.IsEmpty() && name.CompareNoCase(current.c_str()) == 0);
    }
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(carbarcmd::CarChooser), "Car Chooser...");
    menu.Append(UiIdForCommand(carbarcmd::ChooseByName), "Choose By Name...");
    menu.Append(UiIdForCommand(carbarcmd::Settings), "Car Bar Settings...");
    menu.Append(UiIdForCommand(carbarcmd::SnapToFit), "Snap to Fit");
    menu.Append(UiIdForCommand(carbarcmd::Roll), "Roll");
    const wxPoint at = wxGetMousePosition();
    TrackPopupAndSend(menu, at.x, at.y, this);
}

std::unique_ptr<wxMenu> CCarBar::NewCarMenu()
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(UiIdForCommand(carbarcmd::AddCar), "Add Car");
    menu->Append(UiIdForCommand(carbarcmd::Properties), "Properties...");
    return menu;
}

void CCarBar::OnMenuCommand(int id)
{
    if (const int index = NameIndexForMenuId(id); index >= 0) {
        // The id carries only a position, so the list is built again the same way ShowBarMenu
        // built it. It may have changed in between, hence the tests on range and collection.
        const std::vector<CString> names = GetMenuNames();
        if (index < static_cast<int>(names.size()) && FindCarCollectionNamed(names[static_cast<size_t>(index)], true)) {
            ShowCollection(names[static_cast<size_t>(index)], false);
            // Comes after ShowCollection, since the names window is filled from the strip's train.
            RefreshNamesDlg();
        }
    } else {
        switch (id) {
        case carbarcmd::CarChooser: RunCarChooser(); break;
        case carbarcmd::ChooseByName: OpenNamesDlg(); break;
        case carbarcmd::Roll: GetStrip()->ToggleRoll(); break;
        case carbarcmd::Settings: RunBarSettingsSheet(kCarBarSettingsPage); break;
        default: break;
        }
    }
    GetStrip()->Refresh(true);
    GetStrip()->Update();
}

void CCarBar::RunCarChooser()
{
    const Train* train = GetTrain();
    const Car* first = train ? train->GetCar(0) : nullptr;
    const CarCollectionEx* collection = first ? first->GetCollection() : nullptr;
    // The chooser opens at the file of the first car's collection; an empty strip falls back to
    // the Cartypes folder.
    const CString path = collection ? collection->GetFilePath() : GetAppDataFolder() + "\\Cartypes";
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (view && view->GetModelessMgr())
        GetCarCommandServices().OpenCarChooserAtPath(*view, path);
}

// --- the names window

void CCarBar::OpenNamesDlg()
{
    if (!m_namesDlg) {
        m_namesDlg = new CCartypeNamesDlg(*this);
        if (!m_namesDlg->Create(this)) {
            // Deleted and reset here so that a failed creation can be tried again on the next
            // call.
            delete m_namesDlg;
            m_namesDlg = nullptr;
            return;
        }
        m_namesDlg->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            event.Skip();
            // Destroy events travel up from child windows, so those of the dialog's controls
            // arrive here as well. Only the dialog's own may clear the pointer, or RefreshNamesDlg
            // and the destructor would lose a living window.
            if (event.GetWindow() == m_namesDlg)
                m_namesDlg = nullptr;
        });
        m_namesDlg->FillFromTrain();
    }
    m_namesDlg->Show();
    m_namesDlg->Raise();
    m_namesDlg->CaptureToolState();
}

bool CCarBar::IsNamesDlgOpen(bool visibleOnly) const
{
    return m_namesDlg && m_namesDlg->GetHandle() && (!visibleOnly || m_namesDlg->IsShown());
}

void CCarBar::RefreshNamesDlg()
{
    // A hidden window is filled too, because OpenNamesDlg fills it only when creating it and would
    // otherwise show old names again.
    if (m_namesDlg)
        m_namesDlg->FillFromTrain();
}

// A collection of that very name comes first: "Standard" is the name of a
// shipped collection as well as a word for the default one.
CarCollectionEx* FindCarCollectionNamed(const CString& name, bool allowDefault)
{
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr || name.IsEmpty())
        return nullptr;
    CarCollectionEx* exact = mgr->FindCollectionByName(name, false);
    // Without allowDefault a failed first search is final and gives null; with it, the second
    // search lets a default word match.
    return exact || !allowDefault ? exact : mgr->FindCollectionByName(name, true);
}

bool AddCarLikeToActiveLayout(Car& model)
{
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return false;
    wxCommandEvent add(VM_EVT_ADD_CAR_LIKE);
    add.SetClientData(&model);
    // ProcessEvent runs the handler before it returns, so the pointer to the model is good for the
    // call; a queued event could outlive the car. True means a view was found, not that a car was
    // added.
    view->ProcessEvent(add);
    return true;
}

CCarBar* GetCarBarWindow()
{
    return g_carBar;
}

void SetCarBarWindow(CCarBar* bar)
{
    g_carBar = bar;
}
