/*
 * Shows and edits the selected train on a page of a property sheet: its name, horn, running sound
 * and default cars, with a strip that draws the train. LoadFromModel copies the train into member
 * fields, the change handlers update those and report each edit through OnFieldChanged, and
 * GatherInto hands them to the sheet's bundle. Some combos end in an entry that is a command,
 * which the handlers must recognise and replace with a real value. The flag m_loading tells
 * filling from editing, and m_previewing recalls that a sound was started and has to be stopped on
 * closing.
 */
#include "props/TrainPropsPage.h"

#include <cctype>

#include <wx/choice.h>
#include <wx/utils.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "content/ContentPickers.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WinUtils.h"
#include "kit/WxText.h"
#include "panels/TrainBarCtrl.h"
#include "props/CarPropsPages.h"
#include "props/PropsServices.h"
#include "props/ValueExchange.h"
#include "track/Layout.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

enum : int {
    IDC_TRAIN_STRIP = 1013, IDC_TRAIN_NAME = 1019, IDC_TRAIN_NUMBER = 1155, IDC_TRAIN_HORN = 1047,
    IDC_TRAIN_RUNNING = 1048, IDC_TRAIN_DEFCARS = 1049, IDC_TRAIN_LENGTH = 1021, IDC_TRAIN_STRIP_PLACE = 1560,
};

// The first value after the four built-in kinds 0 to 3; it marks a horn picked as a sound file.
constexpr int kHornFile = 4;
// The position is the horn kind. The texts also serve as file names in FindHornIndex and as combo
// labels in SetHornFromSelection, so changing one affects both.
const char* const kHornKindNames[] = {"Freight", "Horn", "Bell", "Whistle"};
// These texts are compared with the user's choice, and OnRunningChosen looks for the three dots,
// so they are more than labels.
constexpr const char* kOtherSound = "Other...";
constexpr const char* kDownload = "Download...";
constexpr const char* kCarChooser = "Car Chooser...";

// "HORN.wav" in a folder -> "Horn".
CString HornLabelOf(const CString& path)
{
    CString name = CFilename(path).GetBaseName();
    name.MakeLower();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // letters outside ASCII can give.
    if (!name.IsEmpty())
        name.SetAt(0, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    return name;
}

// The trailing separator is removed because the callers append text that starts with a slash.
CString DataFolderPath()
{
    return RemoveTrailingBackslash(GetAppDataFolder());
}

Train* SelectedTrainOf(::Layout* layout)
{
    return layout ? layout->GetTrains().GetSelectedTrain() : nullptr;
}

} // namespace

CTrainPropsPage::CTrainPropsPage() : CPropsPage(202, 6) {}

CTrainPropsPage::~CTrainPropsPage() = default;

bool CTrainPropsPage::OnInitDialog()
{
    // The placeholder control only supplies place and size. If it is missing, m_strip is not
    // created, and MakeTrainCopy tests for that.
    if (wxWindow* place = GetDlgItem(IDC_TRAIN_STRIP_PLACE)) {
        m_strip = new CTrainBarCtrl();
        m_strip->Create(this, IDC_TRAIN_STRIP, place->GetPosition(), place->GetSize());
    }
    CPropsPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_TRAIN_STRIP, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (const int id : std::initializer_list<int>{IDC_TRAIN_NUMBER, 1565})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_TRAIN_NAME, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (const int id : std::initializer_list<int>{1561, 1562, 1563, 1564, IDC_TRAIN_HORN, IDC_TRAIN_RUNNING, IDC_TRAIN_DEFCARS, IDC_TRAIN_LENGTH, 1566})
        m_resizer.AddItem(this, id, ANCHOR_BOTTOM);
    FillDefaultCarsCombo();
    FillHornCombo();
    FillRunningCombo();
    // The handlers are connected after the combos have been filled, so filling them here cannot
    // count as an edit.
    Bind(wxEVT_TEXT, &CTrainPropsPage::OnNameEdited, this, IDC_TRAIN_NAME);
    Bind(wxEVT_CHOICE, &CTrainPropsPage::OnHornChosen, this, IDC_TRAIN_HORN);
    Bind(wxEVT_CHOICE, &CTrainPropsPage::OnRunningChosen, this, IDC_TRAIN_RUNNING);
    Bind(wxEVT_CHOICE, &CTrainPropsPage::OnDefaultCarsChosen, this, IDC_TRAIN_DEFCARS);
    return true;
}

void CTrainPropsPage::LoadFromModel()
{
    // Has to come before FindHornIndex below, which searches this list.
    m_soundFiles = GetPropsServices().GetTrainSoundFiles();
    ::Layout* layout = GetSheetLayout();
    CString defaultName;
    GetCarCollection(defaultName);
    m_defCars = defaultName;
    // A layout's own default cars take precedence over the general collection.
    if (layout && !layout->GetDefCars().IsEmpty())
        m_defCars = GetCollectionDisplayName(layout->GetDefCars());
    Train* train = SelectedTrainOf(layout);
    // Without a selected train only the sound list and the default cars have been refreshed.
    if (!train)
        return;
    m_trainNumber = train->id;
    m_number = IntToStr(train->id);
    m_name = train->GetName();
    m_hornFile = train->GetHornPath();
    m_hornKind = train->GetHornType();
    m_hornIndex = FindHornIndex(m_hornKind, m_hornFile);
    m_running = train->GetLocoKind(true);
    m_length = train->GetLength();
    MakeTrainCopy(*train);
    // Before the page is initialised there are no controls to fill; the fields then wait for
    // OnInitDialog. The lists are rebuilt first because the values just read must be found in
    // them.
    if (IsInitialised()) {
        FillDefaultCarsCombo();
        FillRunningCombo();
        UpdateData(false);
    }
}

// The strip draws a copy, so the car being edited in the sheet can be shown in its place without
// touching the layout's train.
void CTrainPropsPage::MakeTrainCopy(Train& train)
{
    m_trainCopy = std::make_unique<Train>(train);
    if (Car* edited = GetSheetCar(true)) {
        // The car is matched by id, since the edited one is a separate object. If the train does
        // not hold it, the copy stays as it is.
        const int index = m_trainCopy->FindCarIndexById(edited->id);
        if (Car* car = index >= 0 ? m_trainCopy->GetCar(index) : nullptr) {
            // The owner is saved and set again so that the car belongs to the copied train after
            // the assignment, not to the train of the edited car.
            Train* owner = car->GetTrain();
            *car = *edited;
            car->SetTrain(owner);
        }
    }
    if (m_strip) {
        // The strip is given a plain pointer while the page owns the copy, so each new copy has to
        // be handed over.
        m_strip->SetTrain(m_trainCopy.get());
        m_strip->Refresh();
        m_strip->Update();
    }
}

void CTrainPropsPage::DoDataExchange(CDataExchange& dx)
{
    // Writing the name into its edit raises a text event, and OnNameEdited ignores it while this
    // flag is set.
    if (!dx.m_bSaveAndValidate)
        m_loading = true;
    DDX_Text(dx, IDC_TRAIN_NAME, m_name);
    DDX_Text(dx, IDC_TRAIN_NUMBER, m_number);
    // The horn goes by position, which matches m_soundFiles, while the next two combos go by their
    // text.
    DDX_CBIndex(dx, IDC_TRAIN_HORN, m_hornIndex);
    DDX_CBString(dx, IDC_TRAIN_RUNNING, m_running);
    DDX_CBString(dx, IDC_TRAIN_DEFCARS, m_defCars);
    DDX_Length(dx, IDC_TRAIN_LENGTH, &m_length, GetSheetLayout(), StrToInt(GetSettings()[SettingNo::Units].value),
               false, false);
    m_loading = false;
}

// Copies the fields only and does not read the controls, so typed text must have been exchanged
// before.
void CTrainPropsPage::GatherInto(PropsBundle& bundle)
{
    bundle.train.number = m_trainNumber;
    bundle.train.name = m_name;
    bundle.train.horntype = m_hornKind;
    bundle.train.hornpath = m_hornFile;
    bundle.train.chuff = m_running;
    bundle.train.def_cars = m_defCars;
}

// Builds the path the horn should have and looks it up among the sound files. A file name wins
// over the kind: no file and kind 2 look for Sounds/Classic/Bell.wav, while a file is looked for
// by its base name in Sounds/Loco. The result is -1 when nothing fits, which leaves the combo
// without a selection.
int CTrainPropsPage::FindHornIndex(int kind, const CString& file) const
{
    CString label;
    if (!file.IsEmpty())
        label = CFilename(file).GetBaseName();
    else if (kind >= 0 && kind < 4)
        label = kHornKindNames[kind];
    else
        return -1;
    const CString folder = DataFolderPath() + (file.IsEmpty() ? "/Sounds/Classic" : "/Sounds/Loco");
    CString path;
    path.Format("%s/%s.wav", folder.c_str(), label.c_str());
    // Both sides get the same separators and case is ignored, so the two spellings of one path
    // match.
    const CString wanted = ToInternalSeparators(path);
    for (size_t i = 0; i < m_soundFiles.size(); ++i)
        if (ToInternalSeparators(m_soundFiles[i]).CompareNoCase(wanted) == 0)
            return static_cast<int>(i);
    return -1;
}

void CTrainPropsPage::FillHornCombo()
{
    auto* combo = GetDlgItemAs<wxChoice>(IDC_TRAIN_HORN);
    if (!combo)
        return;
    combo->Clear();
    // Added in the order of m_soundFiles, since FindHornIndex returns positions in that list.
    // "Other..." follows as the last entry.
    for (const CString& path : m_soundFiles)
        combo->Append(ToWx(HornLabelOf(path)));
    combo->Append(kOtherSound);
    m_hornIndex = FindHornIndex(m_hornKind, m_hornFile);
    m_loading = true;
    combo->SetSelection(m_hornIndex);
    m_loading = false;
}

void CTrainPropsPage::FillRunningCombo()
{
    auto* combo = GetDlgItemAs<wxChoice>(IDC_TRAIN_RUNNING);
    if (!combo)
        return;
    combo->Clear();
    for (const CString& name : GetPropsServices().GetRunningSoundNames())
        combo->Append(ToWx(name));
    combo->Append(kDownload);
    // The search respects case. A name that is not in the list gives -1, which clears the
    // selection.
    combo->SetSelection(combo->FindString(ToWx(m_running), true));
}

void CTrainPropsPage::FillDefaultCarsCombo()
{
    auto* combo = GetDlgItemAs<wxChoice>(IDC_TRAIN_DEFCARS);
    if (!combo)
        return;
    combo->Clear();
    std::vector<CString> names;
    ListCarCollectionNames(names, false, false, false, false);
    for (const CString& name : names)
        combo->Append(ToWx(name));
    int found = combo->FindString(ToWx(m_defCars), true);
    // A collection that is not listed is added, so the current value can be shown. This is done
    // before the chooser entry goes in, which keeps the command last and the found index valid.
    if (found == wxNOT_FOUND && !m_defCars.IsEmpty())
        found = combo->Append(ToWx(m_defCars));
    combo->Append(kCarChooser);
    combo->SetSelection(found);
}

void CTrainPropsPage::SetHornFromSelection(int index)
{
    auto* combo = GetDlgItemAs<wxChoice>(IDC_TRAIN_HORN);
    if (!combo || index < 0 || index >= static_cast<int>(combo->GetCount()))
        return;
    const CString text = FromWx(combo->GetString(index));
    // A label equal to a built-in kind selects that kind and drops the file: "Bell" gives kind 2
    // and an empty path. The empty path matters because FindHornIndex prefers a file.
    for (int kind = 0; kind < 4; ++kind)
        if (text.CompareNoCase(kHornKindNames[kind]) == 0) {
            m_hornKind = kind;
            m_hornFile.Empty();
            return;
        }
    m_hornFile.Format("%s/Sounds/Loco/%s.wav", DataFolderPath().c_str(), text.c_str());
}

void CTrainPropsPage::OnNameEdited(wxCommandEvent&)
{
    if (!m_loading)
        OnFieldChanged();
}

void CTrainPropsPage::OnHornChosen(wxCommandEvent&)
{
    if (m_loading)
        return;
    auto* combo = GetDlgItemAs<wxChoice>(IDC_TRAIN_HORN);
    const int index = combo ? combo->GetSelection() : -1;
    const CString text = index >= 0 ? FromWx(combo->GetString(index)) : CString();
    if (text.CompareNoCase(kOtherSound) == 0) {
        CString picked;
        if (GetPropsServices().PickSound(this, "Loco", m_hornFile, picked)) {
            m_hornFile = picked;
            m_hornKind = kHornFile;
            // The list is refilled to select the picked file, or nothing if no listed sound
            // matches it.
            FillHornCombo();
            OnFieldChanged();
        } else {
            // Cancel keeps the horn; the combo shows it again.
            m_loading = true;
            combo->SetSelection(FindHornIndex(m_hornKind, m_hornFile));
            m_loading = false;
        }
    } else {
        SetHornFromSelection(index);
        m_hornIndex = index;
        OnFieldChanged();
    }
    // Waiting messages are handled before the sound starts, so the page can redraw first.
    PumpMessages(static_cast<int>(PumpKind::All), true);
    GetPropsServices().PlayTrainSound(m_hornKind, m_hornFile);
    // Lets StopPreview know that there is a sound to end when the page closes.
    m_previewing = true;
}

void CTrainPropsPage::OnRunningChosen(wxCommandEvent&)
{
    if (m_loading)
        return;
    UpdateData(true);
    // The read above has put the command's text into m_running. OfferRunningSoundDownload replaces
    // it, so it does not stay there as a sound name.
    if (m_running.Find("...") >= 0)
        OfferRunningSoundDownload();
    else
        OnFieldChanged();
}

void CTrainPropsPage::OfferRunningSoundDownload()
{
    PropsServices& services = GetPropsServices();
    CString list;
    for (const CString& name : services.GetWebRunningSoundSets()) {
        if (!list.IsEmpty())
            list += "\n";
        list += name;
    }
    const CString question = "The following running sounds are available on the web:\n\n" + list +
                             "\n\nDownload them all now?";
    Train* train = SelectedTrainOf(GetSheetLayout());
    if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The busy cursor lasts until the end of this block, that is, for the whole download.
        wxBusyCursor wait;
        services.DownloadRunningSounds(this);
    }
    // Runs after either answer, because m_running still holds "Download...". The list is then
    // rebuilt so that sounds just downloaded can appear in it.
    m_running = train ? train->GetLocoKind(false) : CString();
    FillRunningCombo();
    OnFieldChanged();
}

void CTrainPropsPage::OnDefaultCarsChosen(wxCommandEvent&)
{
    if (m_loading)
        return;
    // Saved before the read, which may replace the value with the chooser's own text. If the
    // picker closes without a choice, this one is shown again.
    const CString previous = m_defCars;
    UpdateData(true);
    if (m_defCars.CompareNoCase(kCarChooser) == 0) {
        m_defCars = previous;
        CCarCollPicker picker(this, 0, false, CString(), "Cartypes");
        picker.DoModal();
        // Only the first of the picked paths is used, reduced to the collection's display name.
        if (!picker.chosenPaths.empty())
            m_defCars = GetCollectionDisplayName(CFilename(picker.chosenPaths.front()).GetBaseName());
        FillDefaultCarsCombo();
        UpdateData(false);
    }
    OnFieldChanged();
}

// Sends kind -1 with no file to end the sound. Clearing the flag makes a second call do nothing.
void CTrainPropsPage::StopPreview()
{
    if (m_previewing)
        GetPropsServices().PlayTrainSound(-1, CString());
    m_previewing = false;
}

void CTrainPropsPage::OnOK()
{
    // Stopped before the base class closes the page, here and in OnCancel, so that the horn does
    // not play on.
    StopPreview();
    CPropsPage::OnOK();
}

void CTrainPropsPage::OnCancel()
{
    StopPreview();
    CPropsPage::OnCancel();
}
