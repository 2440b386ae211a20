// The small dialogs of the track commands: the track or junction to
// highlight, and the modeless layout check that lists what the track
// checker found.
#pragma once

#include <set>
#include <vector>

#include "CString.h"
#include "kit/FontableDialog.h"
#include "ops/TrackLocn.h"

class CKZMDoc;
class CKZMView;
class Layout;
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
    IDC_FIXER_LIST = 1001,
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

// The layout check, open beside the view: runs the check each time it is
// shown and lists what was found.
class CTrackFixerDlg : public CModelessDialog {
public:
    CTrackFixerDlg(CKZMDoc& doc, CKZMView& view, wxWindow* parent);
    CString GetPositionKey() const override { return "TrackFixer_Dialog"; }
    bool OnInitDialog() override;
    // Closing by Escape tells the view too.
    void OnCancel() override { OnOK(); }
    // Checks the layout again and lists the problems.
    void RunCheck();
    const std::vector<CString>& GetLines() const { return m_lines; }

private:
    CKZMDoc& m_doc;
    std::vector<CString> m_lines;
};

// The rows of a layout check: one per problem found, or a single line
// saying there is none.
std::vector<CString> DescribeTrackProblems(Layout& layout);
