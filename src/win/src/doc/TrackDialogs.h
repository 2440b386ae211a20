// The small dialogs of the track commands: the track or junction to
// highlight. The layout check (template 387) is made through the
// document's services.
#pragma once

#include <set>

#include "CString.h"
#include "kit/FontableDialog.h"

class CKZMDoc;
class RRObj;
class Tracks;

inline constexpr int IDD_TRACK_HILITE = 1031;
inline constexpr int IDD_TRACK_FIXER = 387;

// Ids of the dialogs' controls.
enum : int {
    IDC_HILITE_TEXT = 1001,
    IDC_HILITE_TRACKS = 1002,
    IDC_HILITE_JXNS = 1003,
    IDC_HILITE_ZOOM = 1004,
    IDC_HILITE_SELECT = 1005,
};

// A track or junction to highlight, by number or by label.
class CTrackHiliteDlg : public CFontableDialog {
public:
    CTrackHiliteDlg(Tracks& tracks, const CString& text, wxWindow* parent);
    void DoDataExchange(CDataExchange& dx) override;
    bool WantsJunctions() const { return m_kind == 1; }
    // A numeric text gives its number; any other every object of the asked
    // kind whose label equals it, ignoring case.
    std::set<int> GetMatchingNumbers() const;

    CString m_text;
    int m_kind = 0; // 0 tracks, 1 junctions
    bool m_zoom = true;
    bool m_select = true;

private:
    Tracks& m_tracks;
};
