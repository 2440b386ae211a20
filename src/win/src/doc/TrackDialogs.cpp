#include "doc/TrackDialogs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "track/RRObj.h"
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
