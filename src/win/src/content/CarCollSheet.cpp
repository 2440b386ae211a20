// The car-collection editor sheet: OK, Cancel, the messages of the AAR car
// types window, and what the pages share.
#include "content/CarCollSheet.h"

#include <cmath>
#include <filesystem>


#include "content/CarClassifDlg.h"
#include "content/ChooserPreview.h"
#include "kit/ArrowSpin.h"
#include "panels/CarPanel.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/TextForms.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/ViewServices.h"

namespace {

constexpr int kCartypeHelpTopic = 9;
constexpr int kCollectionHelpTopic = 10;

// The editor's one registered modeless window. Either side may go first: the sheet's destructor
// clears this before destroying the window, and the window's own destructor clears it if it is
// still registered.
CCarClassifDlg* g_carCollAarWindow = nullptr;
CollectionPublisher g_collectionPublisher;

// With the built-in texts, a collection named Boxcars gives the caption Car Collection 'Boxcars'.
CString CarCollSheetCaption(const CarCollectionEx& collection)
{
    CString caption;
    const CString kind = collection.IsLoadCollection() ? LoadResString(40158, "Loads")
                                                       : LoadResString(40159, "Car Collection");
    caption.Format("%s '%s'", kind.c_str(), collection.name.c_str());
    return caption;
}

} // namespace

// --- the pages' common part

void CCarCollPageBase::BindArrows(int id, std::function<void(int)> step)
{
    auto* spin = GetDlgItemAs<CArrowSpin>(id);
    if (!spin)
        return;
    // The pair rests in the middle of its range, so each arrow always steps.
    spin->SetRange(-1, 1);
    spin->SetValue(0);
    // The pointer and the step function are captured by value because the handler outlives this
    // call.
    Bind(wxEVT_SPIN, [spin, step](wxSpinEvent&) {
        const int value = spin->GetValue();
        spin->SetValue(0);
        // A value above the middle passes -1 and one below it passes 1.
        if (value != 0)
            step(value > 0 ? -1 : 1);
    }, id);
}

CarCollectionEx* CCarCollPageBase::Collection() const
{
    return &m_owner.GetCollection();
}

CartypeEx* CCarCollPageBase::CurrentType() const
{
    CarCollectionEx& c = m_owner.GetCollection();
    // An empty collection is turned away first, since clamping needs an upper bound that is not
    // below 0.
    if (c.GetCount() == 0)
        return nullptr;
    // The page's index may lie past the end: with 3 types, 5 becomes 2, the last one.
    const int index = std::clamp(m_owner.GetCarPage().m_current, 0, c.GetCount() - 1);
    return &c.GetTypes()[static_cast<size_t>(index)];
}

void CCarCollPageBase::OnCancel()
{
    // Cancel belongs to the sheet: it asks once and restores everything.
}

void CCarCollPageBase::WriteControls()
{
    // The flag is up only while the program itself writes the controls, which lets such changes be
    // told from the user's typing.
    m_filling = true;
    UpdateData(false);
    m_filling = false;
}

void CCarCollPageBase::ActivateQuietly()
{
    // Page activation gets the same guard as WriteControls.
    m_filling = true;
    CResizablePropertyPage::OnSetActive();
    m_filling = false;
}

void CCarCollPageBase::ShowInPanel()
{
    auto* panel = GetDlgItemAs<CarPanelEx>(IDC_CT_PANEL);
    if (!panel)
        return;
    CarCollectionEx* c = Collection();
    // The index is clamped just as in CurrentType, so the panel shows the type that the fields
    // describe. An empty collection passes none.
    if (CurrentType())
        panel->ShowCarOfType(c, std::clamp(m_owner.GetCarPage().m_current, 0, c->GetCount() - 1));
    else
        panel->ShowCarOfType(nullptr, 0);
    // Redraws the whole panel.
    panel->SetDisplayFlag(m_owner.GetCarPage().m_showLoad != 0);
}

CString CCarCollPageBase::LengthToText(double length, int units) const
{
    const int scale = m_owner.GetLayout() ? m_owner.GetLayout()->GetScale() : kDefaultScale;
    // The length is cut to a whole number before it is converted, so 12.9 is shown as 12 would be.
    const double shown = ConvertRRUToUnits(static_cast<int>(length), units, scale);
    // Model inches are written as the rest of the program writes them.
    return units == 1 ? FormatFeetInches(shown) : FormatOneDecimal(shown);
}

bool CCarCollPageBase::TextToLength(const CString& text, int units, double& length) const
{
    // The result is written only on success, so after a false return the caller's length is
    // unchanged.
    CString t = text;
    t.Trim();
    double value = 0;
    if (units == 1) {
        // Only the characters are checked, so 5'6" passes and "5 ft" does not. An empty text would
        // pass the character test, hence its own check.
        if (t.IsEmpty() || (t.SpanIncluding("0123456789.'\" ").GetLength() != t.GetLength()))
            return false;
        value = ParseFeetInches(t);
    } else {
        if (!IsRealNumber(t))
            return false;
        value = StrToDouble(t);
    }
    // The scale is chosen as in LengthToText, so a text is read back under the scale it was
    // written with.
    const int scale = m_owner.GetLayout() ? m_owner.GetLayout()->GetScale() : kDefaultScale;
    length = ConvertUnitsToRRU(value, units, scale);
    return true;
}

// --- the sheet

CCarCollSheet::CCarCollSheet(CarCollectionEx& collection, ::Layout* layout, int typeIndex, wxWindow* parent,
                             int showLoad)
    : CResizablePropertySheet(CString(), parent, 0), m_collection(collection), m_layout(layout),
      m_carPage(*this), m_collPage(*this), m_imagePage(*this), m_loadPage(*this)
{
    m_collection.EnsureLoaded(nullptr);
    m_collection.NotifyChanged();
    // Copied only after loading, because OnSheetCancel restores the whole collection from it.
    m_backup = m_collection;
    SetCaption(CarCollSheetCaption(m_collection));
    m_sheetFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    // Type index and load display are set before the pages are added, so the pages start out with
    // them.
    m_carPage.m_current = typeIndex;
    m_carPage.m_showLoad = showLoad > 0 ? 1 : 0;
    AddPage(&m_carPage);
    AddPage(&m_imagePage);
    AddPage(&m_collPage);
    if (!IsLoadCollection())
        AddPage(&m_loadPage);
}

CCarCollSheet::~CCarCollSheet()
{
    // Destroy may delete a top-level window only later, so the pointer is cleared first and nobody
    // is handed a window that is on its way out.
    if (CCarClassifDlg* window = GetAarWindow()) {
        SetAarWindow(nullptr);
        window->Destroy();
    }
}

bool CCarCollSheet::OnInitDialog()
{
    CResizablePropertySheet::OnInitDialog();
    // Anything marked while the base class set up the sheet is dropped; changes count from here
    // on.
    m_modified = false;
    // These two commands are sent by CCarClassifDlg::SendToParent.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAarListClicked(); }, ID_AAR_LIST_CLICKED);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAarEditionChanged(); }, ID_AAR_EDITION_CHANGED);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        GetViewServices().ShowHelpTopic(GetActivePage() == &m_collPage ? kCollectionHelpTopic : kCartypeHelpTopic);
    }, ID_SHEET_HELP);
    return true;
}

void CCarCollSheet::ShowLoadPage(bool show)
{
    // A request for the state the sheet already has does nothing, which keeps the page from being
    // added twice.
    if (IsLoadCollection() || show == HasLoadPage())
        return;
    if (show)
        AddPage(&m_loadPage);
    else
        RemovePage(&m_loadPage);
}

void CCarCollSheet::AddDeletedImageFiles(const std::vector<CString>& files)
{
    // The files are only noted here. A successful save deletes the unused ones, while a cancel
    // forgets the list because the restored types may still show them.
    m_deletedFiles.insert(m_deletedFiles.end(), files.begin(), files.end());
}

void CCarCollSheet::OnSheetOK()
{
    // A page that was not opened has no controls to read, so it is skipped. The car page comes
    // first because it can refuse, and the sheet then stays open before the other pages commit.
    if (m_carPage.IsInitialised()) {
        m_carPage.OnOK();
        if (m_carPage.m_commitRefused)
            return;
    }
    if (m_loadPage.IsInitialised())
        m_loadPage.OnOK();
    if (m_collPage.IsInitialised())
        m_collPage.OnOK();
    // Tested after the pages have committed, so that a change they report still reaches the file.
    if (m_modified) {
        if (!m_collection.WriteFile(m_collection.GetFilePath())) {
            // The edits stay in the sheet, so nothing is lost by trying again.
            CString text;
            text.Format("Unable to save the collection file:\n%s", m_collection.GetFilePath().c_str());
            AppMessageBox(text, MB_OK | MB_ICONERROR);
            return;
        }
        // Only now is no type of the saved file left that shows them.
        m_collection.DeleteUnusedImageFiles(m_deletedFiles);
        m_deletedFiles.clear();
    }
    if (m_layout) {
        // The engine cache is invalidated with or without changes; only the mark on the trains
        // depends on m_modified.
        if (Train* train = m_layout->GetTrains().GetSelectedTrain())
            train->InvalidateEngineCache();
        if (m_modified)
            m_layout->GetTrains().SetTrainsChanged(true);
    }
    EndDialog(IDOK);
}

void CCarCollSheet::OnSheetCancel()
{
    if (m_modified) {
        CString text;
        text.Format(LoadResString(40160, "Cancel and lose changes to %s collection?").c_str(),
                    IsLoadCollection() ? LoadResString(40291, "Load").c_str() : "car");
        // Any answer but Yes keeps the sheet open with its edits.
        if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN) != IDYES)
            return;
    }
    // RunCarCollSheet returns this flag, so a cancelled sheet must not leave it set.
    m_modified = false;
    m_deletedFiles.clear();
    // The order counts: the types are put back, then adopted, and the change is announced last.
    m_collection = m_backup;
    m_collection.AdoptTypes();
    m_collection.NotifyChanged();
    EndDialog(IDCANCEL);
}

void CCarCollSheet::OnAarListClicked()
{
    CCarClassifDlg* window = GetAarWindow();
    // The click fills a field of the car page, so it is ignored unless that page is on the screen.
    if (!window || !m_carPage.IsInitialised() || !m_carPage.IsShownOnScreen())
        return;
    CString joined;
    for (const CString& code : window->GetSelectedCodes()) {
        if (!joined.IsEmpty())
            joined += ",";
        joined += code;
    }
    // Picks up what was typed but not yet stored, as the text is built on below and then written
    // back.
    m_carPage.UpdateData(true);
    CString aar = m_carPage.m_aar;
    // A trailing comma asks for adding, and a load collection adds in any case. With XF clicked,
    // "XM," becomes "XM,XF" and "XM" becomes "XF", but in a load collection "XM" becomes "XM,XF".
    if (StrEndsWith(aar, ",") || IsLoadCollection()) {
        bool listed = false;
        for (const CString& entry : SplitCommaList(aar))
            if (entry.CompareNoCase(joined) == 0)
                listed = true;
        if (!listed && !joined.IsEmpty()) {
            if (!aar.IsEmpty() && !StrEndsWith(aar, ","))
                aar += ",";
            aar += joined;
        }
    } else {
        // The selection replaces the field, so with nothing selected the field is emptied.
        aar = joined;
    }
    m_carPage.SetAarText(aar);
    m_carPage.MarkChanged();
}

void CCarCollSheet::OnAarEditionChanged()
{
    if (!GetAarWindow() || !m_carPage.IsInitialised() || !m_carPage.IsShownOnScreen())
        return;
    // The typed AAR text is read before the class list is refilled, and written back afterwards.
    m_carPage.UpdateData(true);
    m_carPage.FillClassList();
    m_carPage.SetAarText(m_carPage.m_aar);
}

CCarClassifDlg* CCarCollSheet::GetAarWindow()
{
    return g_carCollAarWindow;
}

void CCarCollSheet::SetAarWindow(CCarClassifDlg* window)
{
    g_carCollAarWindow = window;
}

// --- running it

bool RunCarCollSheet(CarCollectionEx& collection, int typeIndex, Layout* layout, wxWindow* parent, int showLoad)
{
    CCarCollSheet sheet(collection, layout, typeIndex, parent, showLoad);
    sheet.DoModal();
    // True after a saved change; false after a cancel, or after OK with nothing changed.
    return sheet.IsModified();
}

CollectionPublisher SetCollectionPublisher(CollectionPublisher publisher)
{
    // The former publisher is handed back so that the caller can put it in again later.
    CollectionPublisher previous = std::move(g_collectionPublisher);
    g_collectionPublisher = std::move(publisher);
    return previous;
}

void CCollPage::Export()
{
    CCarPage& carPage = m_owner.GetCarPage();
    // Pending entries on the car page are stored first, then this page's own through OnOK, so the
    // publisher gets the current fields.
    if (carPage.IsInitialised()) {
        carPage.UpdateData(true);
        carPage.StoreFields();
    }
    OnOK();
    // With no publisher set, the export ends after storing the fields.
    if (g_collectionPublisher)
        g_collectionPublisher(m_owner.GetCollection(), this);
}
