// The New Location dialog: label, name, kind and sound of an operations
// location. In edit mode it is the location's properties. It works on a
// copy; the caller takes the result and makes the model change.
#pragma once

#include <functional>
#include <set>

#include <wx/bmpbndl.h>

#include "CString.h"
#include "kit/FontableDialog.h"

class RRObj;
class TrackLocn;

inline constexpr int IDD_NEW_LOCATION = 1029;

enum : int {
    IDC_NEWLOC_LABEL = 1104,
    IDC_NEWLOC_IDTEXT = 1155,
    IDC_NEWLOC_NAME = 1103,
    IDC_NEWLOC_KIND = 1167,
    IDC_NEWLOC_SOUND = 1168,
    IDC_NEWLOC_ADDLABEL = 1335,
    IDC_NEWLOC_STYLE = 1060,
    IDC_NEWLOC_ICON = 1245,
};

// The picture of a location kind (1 to 6) at a size; empty when none.
using LocationKindPictures = std::function<wxBitmapBundle(int kind, const wxSize& size)>;
// Edits the style of location name labels, showing the sample text.
using LocationStyleEditor = std::function<void(wxWindow* parent, const CString& sample)>;

class CNewLocDlg : public CPositionedDialog {
public:
    // Only the number of tracks is used.
    CNewLocDlg(const TrackLocn& row, const std::set<RRObj*>& tracks, wxWindow* parent,
               bool editMode);

    CString GetPositionKey() const override { return "NewLoc_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    // Writes label, name, kind and sound into the row; the id stays.
    void GetResult(TrackLocn& row) const;

    void SetKindPictures(LocationKindPictures pictures) { m_pictures = std::move(pictures); }
    // Without an editor the Style button is disabled.
    void SetStyleEditor(LocationStyleEditor editor) { m_styleEditor = std::move(editor); }
    // "ID %d (%d track%s)".
    static CString FormatIdText(int id, int tracks);

    int id = 0;
    CString label;
    CString name;
    CString idText;
    int kind = 0; // 0 to 5
    int soundIndex = -1;
    CString sound;
    bool addNameLabel = false;
    bool editMode = false;

private:
    void ShowKindIcon(int index);
    void OnKindChosen();
    void OnSoundChosen();
    void OnStyle();
    // Shows the sound: the first entry beginning with it selected, else
    // the text in the edit field.
    void ShowSound();

    LocationKindPictures m_pictures;
    LocationStyleEditor m_styleEditor;
};

// The sound picker on the "Layout" sounds, starting at the current sound's
// file; false when cancelled, else the picked file's name (empty when none).
bool PickLocationSound(const CString& current, CString& picked);
