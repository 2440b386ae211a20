/*
 * Turns stored generation settings into dialog controls and back, and hands the result to the
 * train generator. The constructor parses the stored text into settings and spreads it over the
 * public members; DoDataExchange moves those members to and from the controls, and GetSettings
 * gathers them into settings again. The bound control events lead to UpdateControls, which reads
 * the controls before anything is written back, then enables the dependent ones and renews the
 * estimate. OnOK resolves the collection, asks before standing trains are removed, and stores the
 * settings just before the generator runs.
 */
#include "panels/TrainGenDlg.h"

#include <filesystem>

#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "doc/LayoutCommands.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/DataExchange.h"
#include "panels/CarBar.h"
#include "track/Layout.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"

namespace {

constexpr const char* kDefaultCollection = "Default";

// Ignores case and returns the first match. The -1 for no match is kept in collectionIndex, where
// it means that typedCollection holds the name.
int IndexOfName(const std::vector<CString>& names, const CString& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].CompareNoCase(name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

// Reads or writes the slider depending on the direction of the exchange. The lines after Fail use
// the slider unchecked, so they rely on Fail not returning.
void DDX_SliderPos(CDataExchange& dx, int id, int& value)
{
    auto* slider = dynamic_cast<wxSlider*>(dx.PrepareCtrl(id));
    if (!slider)
        dx.Fail();
    if (dx.m_bSaveAndValidate)
        value = slider->GetValue();
    else
        slider->SetValue(value);
}

} // namespace

// The order matters: the name list must be complete before SetFromSettings looks up the index of
// the stored collection in it. Without a car bar the list starts with the default name alone.
CTrainGenDlg::CTrainGenDlg(::Layout& layout, wxWindow* parent) : CPositionedDialog(IDD, parent), m_layout(layout)
{
    if (CCarBar* bar = GetCarBarWindow())
        collectionNames = bar->GetMenuNames();
    collectionNames.insert(collectionNames.begin(), kDefaultCollection);
    // The :: is needed because the member GetSettings hides the global function inside this class.
    const CString& stored = ::GetSettings()[SettingNo::GenerateTrainOptions].value;
    if (!stored.IsEmpty())
        settings.Parse(stored);
    // A stored name that the list lacks goes to the very front, so that it can still be selected.
    // With "Default" and "A" listed and "B" stored, the list becomes "B", "Default", "A" and the
    // index is 0.
    if (IndexOfName(collectionNames, settings.collectionName) < 0)
        collectionNames.insert(collectionNames.begin(), settings.collectionName);
    SetFromSettings(settings);
}

void CTrainGenDlg::SetFromSettings(const TrainGenSettings& from)
{
    engines = from.engines ? 1 : 0;
    passenger = from.passenger ? 1 : 0;
    freight = from.freight ? 1 : 0;
    cabooses = from.IncludesKind(CARKIND_CABOOSE) ? 1 : 0;
    reefer = from.IncludesKind(CARKIND_REEFER) ? 1 : 0;
    hopper = from.IncludesKind(CARKIND_HOPPER) ? 1 : 0;
    gondola = from.IncludesKind(CARKIND_GONDOLA) ? 1 : 0;
    boxcar = from.IncludesKind(CARKIND_BOXCAR) ? 1 : 0;
    tankcar = from.IncludesKind(CARKIND_TANKCAR) ? 1 : 0;
    flatcar = from.IncludesKind(CARKIND_FLATCAR) ? 1 : 0;
    // The list position counts steps of ten percent, and the integer division drops the rest: 55
    // gives position 5, which GetSettings turns back into 50.
    fillIndex = from.fillPercent / 10;
    trackChoice = from.trackChoice;
    engineMix = from.dieselShare;
    collectionIndex = IndexOfName(collectionNames, from.collectionName);
    typedCollection = from.collectionName;
}

// The reverse of SetFromSettings; a kind added to one must be added to the other and to
// DoDataExchange, or its choice is lost on the way.
void CTrainGenDlg::GetSettings(TrainGenSettings& to) const
{
    to.engines = engines == 1;
    to.passenger = passenger == 1;
    to.freight = freight == 1;
    // Only the kinds the dialog offers; the bits below them stay clear.
    to.kindMask = 0;
    const std::pair<int, int> kinds[] = {{CARKIND_CABOOSE, cabooses}, {CARKIND_REEFER, reefer},
                                         {CARKIND_HOPPER, hopper},    {CARKIND_GONDOLA, gondola},
                                         {CARKIND_BOXCAR, boxcar},    {CARKIND_TANKCAR, tankcar},
                                         {CARKIND_FLATCAR, flatcar}};
    for (const auto& [kind, on] : kinds)
        to.SetMaskBit(kind, on == 1);
    to.fillPercent = fillIndex * 10;
    to.trackChoice = trackChoice;
    to.dieselShare = engineMix;
    to.collectionName = GetCollectionName();
}

// An index outside the list, such as the -1 of a combo box without a selection, falls through to
// the typed text.
CString CTrainGenDlg::GetCollectionName() const
{
    if (collectionIndex >= 0 && collectionIndex < static_cast<int>(collectionNames.size()))
        return collectionNames[static_cast<size_t>(collectionIndex)];
    return typedCollection;
}

bool CTrainGenDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    // Must come before UpdateControls below, which reads the combo box back: an empty one would
    // report no selection and replace the stored collection with an empty text.
    FillCollectionCombo();
    for (int id : {IDC_ENGINES, IDC_FREIGHT})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); }, id);
    for (int id : {IDC_FILL, IDC_TRACKS})
        Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateControls(); }, id);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdateControls(); }, IDC_COLLECTION);
    // Typing alone triggers no handler here, so a typed name is taken over when the focus leaves
    // the box.
    if (auto* combo = dynamic_cast<wxComboBox*>(FindWindow(IDC_COLLECTION)))
        combo->Bind(wxEVT_KILL_FOCUS, [this, combo](wxFocusEvent& event) {
            // Skipping lets wxWidgets carry on with its own handling of the focus change, which
            // native controls need.
            event.Skip();
            typedCollection = CString(combo->GetValue().utf8_string());
            UpdateControls();
        });
    UpdateControls();
    return true;
}

// Items are appended in the order of collectionNames, because a combo box position is used
// directly as an index into that list.
void CTrainGenDlg::FillCollectionCombo()
{
    auto* combo = dynamic_cast<wxComboBox*>(FindWindow(IDC_COLLECTION));
    if (!combo)
        return;
    combo->Clear();
    for (const CString& name : collectionNames)
        combo->Append(wxString::FromUTF8(name.c_str()));
    if (collectionIndex >= 0 && collectionIndex < static_cast<int>(combo->GetCount()))
        combo->SetSelection(collectionIndex);
    else
        combo->SetValue(wxString::FromUTF8(typedCollection.c_str()));
}

void CTrainGenDlg::DoDataExchange(CDataExchange& dx)
{
    CPositionedDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_ENGINES, engines);
    DDX_Check(dx, IDC_PASSENGER, passenger);
    DDX_Check(dx, IDC_FREIGHT, freight);
    DDX_Check(dx, IDC_CABOOSES, cabooses);
    DDX_Check(dx, IDC_REEFER, reefer);
    DDX_Check(dx, IDC_GONDOLA, gondola);
    DDX_Check(dx, IDC_HOPPER, hopper);
    DDX_Check(dx, IDC_BOXCAR, boxcar);
    DDX_Check(dx, IDC_TANKCAR, tankcar);
    DDX_Check(dx, IDC_FLATCAR, flatcar);
    DDX_CBIndex(dx, IDC_FILL, fillIndex);
    DDX_CBIndex(dx, IDC_TRACKS, trackChoice);
    DDX_SliderPos(dx, IDC_MIX, engineMix);
    auto* combo = dynamic_cast<wxComboBox*>(dx.PrepareCtrl(IDC_COLLECTION));
    if (!combo)
        dx.Fail();
    if (dx.m_bSaveAndValidate) {
        // A typed name that matches no item leaves no selection.
        collectionIndex = combo->GetSelection();
        // When an item is selected, typedCollection keeps its old value; GetCollectionName does
        // not look at it then.
        if (collectionIndex < 0)
            typedCollection = CString(combo->GetValue().utf8_string());
    } else if (collectionIndex >= 0 && collectionIndex < static_cast<int>(combo->GetCount())) {
        combo->SetSelection(collectionIndex);
    }
    // The estimate is output only: it is written to the dialog and not read back.
    auto* estimate = dynamic_cast<wxStaticText*>(dx.PrepareCtrl(IDC_ESTIMATE));
    if (estimate && !dx.m_bSaveAndValidate)
        estimate->SetLabel(wxString::FromUTF8(estimateText.c_str()));
}

// Reading comes first, since the enabling below depends on the current check boxes and
// UpdateEstimate ends by writing all members to the controls.
void CTrainGenDlg::UpdateControls()
{
    UpdateData(true);
    EnableDlgItem(IDC_MIX, engines == 1);
    for (int id : {IDC_REEFER, IDC_GONDOLA, IDC_TANKCAR, IDC_HOPPER, IDC_BOXCAR, IDC_FLATCAR})
        EnableDlgItem(id, freight == 1);
    UpdateEstimate();
}

// Builds a generator only to ask for its car count; nothing is run. The final UpdateData(false)
// would overwrite input that had not been read into the members before.
void CTrainGenDlg::UpdateEstimate()
{
    GetSettings(settings);
    CarCollectionEx* collection = settings.collectionName.IsEmpty() ? nullptr
                                                                    : ResolveGenCollection(settings.collectionName);
    TrainPopulatorEx populator(&m_layout, settings, collection);
    estimateText.Format("(approx. %d cars)", populator.TargetCarCount());
    UpdateData(false);
}

CarCollectionEx* CTrainGenDlg::ResolveGenCollection(const CString& name)
{
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr)
        return nullptr;
    std::error_code error;
    const CString path = ToInternalSeparators(name);
    // The overload with an error code reports a failed lookup as false instead of throwing, so
    // such a name is tried as a collection name below.
    if (StrEndsWith(name, ".kzm", true) && std::filesystem::is_regular_file(path.c_str(), error)) {
        bool alreadyOpen = false;
        CKZMDoc* doc = GetLayoutCommandServices().OpenLayoutHidden(path, alreadyOpen);
        if (!doc)
            return nullptr;
        // The collection is returned after its document may have been closed, so it must live on
        // in the car manager and not in the document.
        CarCollectionEx* cars = mgr->LoadLayoutCarsCollection(doc->GetLayout());
        // Only a layout opened here is closed again.
        if (!alreadyOpen && doc->GetDocumentManager())
            doc->GetDocumentManager()->CloseDocument(doc, true);
        return cars;
    }
    CarCollectionEx* collection = FindCarCollectionNamed(name, true);
    if (collection)
        collection->EnsureLoaded(nullptr);
    return collection;
}

void CTrainGenDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    GetSettings(settings);
    CarCollectionEx* collection = ResolveGenCollection(settings.collectionName);
    TrainPopulatorEx populator(&m_layout, settings, collection);
    // The trains standing on the chosen tracks make way for the new ones:
    // the user's own cars go only when the user says so.
    int trains = 0, cars = 0;
    // Without a collection, or when the generator cannot run, both counts stay 0 and no question
    // is asked.
    if (collection && populator.CanGenerate())
        populator.CountTrainsToReplace(trains, cars);
    if (trains > 0) {
        CString text;
        text.Format("%d train%s with %d car%s stand%s on the chosen tracks. Generating trains "
                    "removes %s and puts new trains in %s place.\n\nRemove %s and generate trains?",
                    trains, trains == 1 ? "" : "s", cars, cars == 1 ? "" : "s", trains == 1 ? "s" : "",
                    trains == 1 ? "it" : "them", trains == 1 ? "its" : "their", trains == 1 ? "it" : "them");
        // Any answer but yes leaves the dialog open, with the stored options and the layout
        // unchanged.
        if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    ::GetSettings()[SettingNo::GenerateTrainOptions].value = settings.Format();
    populator.Run();
    EndDialog(IDOK);
}
