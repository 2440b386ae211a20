/*
 * Lists what the track checker reports for one document and leads from a row to its object. Show,
 * Refresh and view activation choose the document, FillProblemList runs the checker and rebuilds
 * both m_lines and the list control, and an activated row goes through ShowRow to the entry at the
 * same index in m_lines. Open windows register in a shared list, through which a closing document
 * is dropped and a newly active one is picked up.
 */
#include "props/LayoutCheckDlg.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/utils.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "kit/ListCtrlUtils.h"
#include "kit/WxText.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/ViewServices.h"

namespace layoutcheckdlg {

constexpr int kLayoutCheckHelpTopic = 25;

// Pointers to the open windows, which this list does not own: the constructor adds the window and
// the destructor takes it out.
std::vector<CTrackFixerDlg*>& OpenLayoutChecks()
{
    static std::vector<CTrackFixerDlg*> open;
    return open;
}

// True for text that reads as a whole or a real number, such as 12 or 1.5; FillProblemList uses it
// to decide whether the zoom hint applies.
bool IsNumberText(const CString& text)
{
    int32_t whole = 0;
    double real = 0;
    return ParseLongStrict(text, whole) || ParseDoubleStrict(text, real);
}

} // namespace layoutcheckdlg

using namespace layoutcheckdlg;

CTrackFixerDlg::CTrackFixerDlg(CKZMDoc* doc, wxWindow* parent)
    : CModelessDialog(IDD_LAYOUT_CHECK, parent), m_doc(doc), m_notes(LoadResString(40550, "Notes"))
{
    OpenLayoutChecks().push_back(this);
}

CTrackFixerDlg::~CTrackFixerDlg()
{
    auto& open = OpenLayoutChecks();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void CTrackFixerDlg::ForgetDocument(CKZMDoc& doc)
{
    for (CTrackFixerDlg* dialog : OpenLayoutChecks())
        if (dialog->m_doc == &doc) {
            // The pointer and all that was listed from the document go together: with m_doc null,
            // ShowRow and the renumbering do nothing, and the emptied m_lines still matches the
            // emptied list. The window itself stays open.
            dialog->m_doc = nullptr;
            dialog->m_lines.clear();
            if (auto* list = dialog->GetDlgItemAs<wxListCtrl>(IDC_CHECK_LIST))
                list->DeleteAllItems();
            dialog->m_notes.Empty();
            dialog->SetDlgItemText(IDC_CHECK_NOTES, dialog->m_notes);
            dialog->EnableDlgItem(IDC_CHECK_REPAIR, false);
        }
}

void CTrackFixerDlg::OnViewActivated()
{
    // A copy: filling the list may show windows that open or close others.
    const std::vector<CTrackFixerDlg*> open = OpenLayoutChecks();
    for (CTrackFixerDlg* dialog : open)
        dialog->RefreshIfLayoutChanged();
}

bool CTrackFixerDlg::OnInitDialog()
{
    if (auto* list = GetDlgItemAs<wxListCtrl>(IDC_CHECK_LIST)) {
        // ClearAll drops columns as well as rows, so the four columns below start from none.
        list->ClearAll();
        list->AppendColumn(ToWx(LoadResString(40551, "Condition")), wxLIST_FORMAT_LEFT, 100);
        list->AppendColumn(ToWx(LoadResString(40215, "No.")), wxLIST_FORMAT_LEFT, 40);
        list->AppendColumn(ToWx(LoadResString(40552, "Details")), wxLIST_FORMAT_LEFT, 160);
        list->AppendColumn(ToWx(LoadResString(40553, "Extra")), wxLIST_FORMAT_LEFT, 100);
    }
    const std::pair<int, int> anchors[] = {{IDC_CHECK_LIST, 15}, {IDC_CHECK_NOTES, 11},
                                           {IDOK, 10},           {IDC_CHECK_HELP, 10},
                                           {IDC_CHECK_REPAIR, 10}, {IDC_CHECK_REFRESH, 10}};
    for (const auto& [id, flags] : anchors)
        m_resizer.AddItem(this, id, flags);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_CHECK_MIN_SIZE);
    EnableDlgItem(IDC_CHECK_REPAIR, false);
    SetDlgItemText(IDC_CHECK_NOTES, m_notes);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CTrackFixerDlg::OnItemActivated, this, IDC_CHECK_LIST);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefresh(); }, IDC_CHECK_REFRESH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRepairIds(); }, IDC_CHECK_REPAIR);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kLayoutCheckHelpTopic); },
         IDC_CHECK_HELP);
    // Button 2 is "Repair IDs" here, never Cancel.
    SetEscapeId(wxID_NONE);
    return CModelessDialog::OnInitDialog();
}

bool CTrackFixerDlg::Show(bool show)
{
    const bool wasShown = IsShown();
    const bool changed = CModelessDialog::Show(show);
    if (show && !wasShown) {
        // The active document replaces the one given to the constructor; with none active, the
        // earlier one stays. Showing a window that is already visible does not check again.
        if (CKZMDoc* active = GetShellServices().GetActiveDoc())
            m_doc = active;
        FillProblemList();
    }
    return changed;
}

void CTrackFixerDlg::FillProblemList()
{
    wxBusyCursor busy;
    m_lines.clear();
    m_notes.Empty();
    bool duplicate = false;
    if (m_doc) {
        TrackFixer fixer(&m_doc->GetLayout());
        CString report;
        fixer.CheckLayout(&report);
        fixer.GetReportLines(m_lines);
        fixer.ListLinkedTracks(m_lines);
        fixer.ListRequiredCollections(m_lines);
        duplicate = fixer.IsDuplicateFound();
    }
    bool numbered = false;
    auto* list = GetDlgItemAs<wxListCtrl>(IDC_CHECK_LIST);
    if (list)
        list->DeleteAllItems();
    // Rows are added in the order of m_lines, because ShowRow uses the row index to look up the
    // entry. Sorting just one of the two would show the wrong object.
    for (const TrackCheckRow& line : m_lines) {
        if (list)
            AddListRowColumns(list, TrackFixer::GetErrorText(line.category),
                              line.number > 0 ? IntToStr(line.number) : CString(), line.textB,
                              line.textA);
        if (line.number > 0 || IsNumberText(line.textA))
            numbered = true;
    }
    // Rows without any number leave the notes empty, since there is nothing to zoom to.
    if (m_lines.empty())
        m_notes = LoadResString(40554, "No links, no errors");
    else if (numbered)
        m_notes = LoadResString(40555, "Double-click to zoom to a numbered item");
    SetDlgItemText(IDC_CHECK_NOTES, m_notes);
    EnableDlgItem(IDC_CHECK_REPAIR, duplicate && m_doc);
    if (m_doc)
        m_doc->Refresh();
}

void CTrackFixerDlg::RefreshIfLayoutChanged()
{
    if (!IsShown())
        return;
    CKZMDoc* active = GetShellServices().GetActiveDoc();
    // The same document is left alone, so moving between its views does not run the check again.
    if (!active || active == m_doc)
        return;
    m_doc = active;
    FillProblemList();
}

void CTrackFixerDlg::ShowRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_lines.size()) || !m_doc)
        return;
    wxBusyCursor busy;
    const TrackCheckRow& line = m_lines[static_cast<size_t>(row)];
    if (line.category == TCC_DUPLICATE_TRAIN || line.category == TCC_DUPLICATE_CAR) {
        const int extra = StrToInt(line.textA);
        if (extra < 0)
            return;
        Trains& trains = m_doc->GetLayout().GetTrains();
        Train* train = nullptr;
        // A duplicate car's row names its train by number, a duplicate
        // train's row the other train by its place in the list.
        if (line.category == TCC_DUPLICATE_CAR)
            train = trains.FindTrain(extra);
        // A duplicate train's row always arrives here without a train. A duplicate car's row does
        // so only when no train has that number, and the value is then tried as a place in the
        // list.
        if (!train)
            train = dynamic_cast<Train*>(trains.GetTrainList().GetAt(extra));
        if (!train || train->GetCarCount() == 0)
            return;
        // A duplicate train is shown by its first car, index 0; a duplicate car by its own place
        // in the train, and the range test below stops when it was not found.
        int index = 0;
        if (line.category == TCC_DUPLICATE_CAR)
            index = train->FindCarIndexById(line.number);
        if (index < 0 || index >= train->GetCarCount())
            return;
        m_doc->ShowCar(train->GetCars()[static_cast<size_t>(index)]);
        return;
    }
    // The first argument is false for a junction error and true for the categories left over, so
    // the number is looked up among the right kind of object.
    m_doc->HighlightObject(line.category != TCC_JXN_ERROR, line.number, true, false);
}

void CTrackFixerDlg::OnItemActivated(wxListEvent& event)
{
    ShowRow(static_cast<int>(event.GetIndex()));
}

void CTrackFixerDlg::OnRepairIds()
{
    // The document is marked as changed only when the renumbering reports success, but the list is
    // rebuilt either way.
    if (m_doc && m_doc->GetLayout().FixDuplicateNumbers())
        m_doc->Modify(true);
    FillProblemList();
}

void CTrackFixerDlg::OnRefresh()
{
    // With the document forgotten, the active one counts as another, so RefreshIfLayoutChanged
    // runs the check even when the active document is the one already listed.
    m_doc = nullptr;
    RefreshIfLayoutChanged();
}
