#include "doc/TrackDialogs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include <wx/listbox.h>

#include "doc/KZMDoc.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixer.h"
#include "track/Tracks.h"

namespace {

bool IsWholeNumber(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

// --- CTrackHiliteDlg

CTrackHiliteDlg::CTrackHiliteDlg(Tracks& tracks, const CString& text, wxWindow* parent)
    : CFontableDialog(IDD_TRACK_HILITE, parent), m_text(text), m_tracks(tracks)
{}

void CTrackHiliteDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_HILITE_TEXT, m_text);
    DDX_Radio(dx, IDC_HILITE_TRACKS, m_kind);
    DDX_Check(dx, IDC_HILITE_ZOOM, m_zoom);
    DDX_Check(dx, IDC_HILITE_SELECT, m_select);
}

std::set<int> CTrackHiliteDlg::GetMatchingNumbers() const
{
    std::set<int> numbers;
    CString text = m_text;
    text.Trim();
    if (IsWholeNumber(text)) {
        // A number beyond any object's stays one that nothing has.
        const long long n = text.GetLength() > 10 ? INT_MAX : std::strtoll(text.c_str(), nullptr, 10);
        numbers.insert(static_cast<int>(std::min<long long>(n, INT_MAX)));
        return numbers;
    }
    if (text.IsEmpty())
        return numbers;
    const RRObjList& list = WantsJunctions() ? m_tracks.GetJxnList() : m_tracks.GetTrackList();
    for (int i = 0; i < list.GetCount(); ++i)
        if (const RRObj* obj = list.GetObjAt(i); obj && obj->GetTag().CompareNoCase(text) == 0)
            numbers.insert(obj->id);
    return numbers;
}

// --- CTrackFixerDlg

std::vector<CString> DescribeTrackProblems(Layout& layout)
{
    TrackFixer fixer(&layout);
    CString report;
    std::vector<CString> lines;
    if (fixer.CheckLayout(&report)) {
        lines.emplace_back("No problems found.");
        return lines;
    }
    for (const TrackFixProblem& p : fixer.GetProblems()) {
        CString line;
        if (p.obj)
            line.Format("%s %d: %s", p.obj->GetTypeName().c_str(), p.obj->id,
                        TrackFixer::GetProblemText(p.kind));
        else
            line = TrackFixer::GetProblemText(p.kind);
        if (!p.detail.IsEmpty()) {
            line += " (";
            line += p.detail;
            line += ")";
        }
        lines.push_back(line);
    }
    return lines;
}

CTrackFixerDlg::CTrackFixerDlg(CKZMDoc& doc, CKZMView& /*view*/, wxWindow* parent)
    : CModelessDialog(IDD_TRACK_FIXER, parent), m_doc(doc)
{}

bool CTrackFixerDlg::OnInitDialog()
{
    CModelessDialog::OnInitDialog();
    RunCheck();
    return true;
}

void CTrackFixerDlg::RunCheck()
{
    m_lines = DescribeTrackProblems(m_doc.GetLayout());
    if (auto* list = GetDlgItemAs<wxListBox>(IDC_FIXER_LIST)) {
        list->Clear();
        for (const CString& line : m_lines)
            list->Append(wxString::FromUTF8(line.c_str()));
    }
}
