// The property dialogs of track objects: the number and size of one curve
// centre or circle (346), a turntable or transfer table with the scenery
// it carries (409), and the modeless "Track Properties" window (882) that
// edits every selected straight and curved track at once. Values that
// differ between the selected tracks show as mixed and are left alone by
// Apply, which makes one undoable change.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "foundation/StringSets.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CKZMView;
class Layout;
class RRObj;
class Track;
class Turntable;

enum : int {
    IDD_TRACK_OBJ_PROPS = 346,
    IDD_TURNTABLE_PROPS = 409,
    IDD_TRACK_PROPS_EX = 882,

    IDC_TRK_MIN_SIZE = 1627,
    IDC_TRK_NUMBER = 1604,
    IDC_TRK_TYPE = 1605,
    IDC_TRK_LENGTH_LABEL = 1156,
    IDC_TRK_LENGTH = 1602,
    IDC_TRK_RADIUS_LABEL = 1159,
    IDC_TRK_RADIUS = 1603,
    IDC_TRK_JXNS = 1606,
    IDC_TRK_UNITS = 1030,
    IDC_TRK_SCENERY = 1031,
    IDC_TRK_LABEL = 1104,
    IDC_TRK_HIDE_LABEL = 1218,
    IDC_TRK_STYLE = 1643,
    IDC_TRK_NORMAL = 1219,
    IDC_TRK_HIDDEN = 1220,
    IDC_TRK_TUNNEL = 1221,
    IDC_TRK_CARS_OUTLINES = 1222,
    IDC_TRK_CARS_INVISIBLE = 1223,
    IDC_TRK_CARS_VISIBLE = 1224,
    IDC_TRK_UNTOUCHABLE = 1217,
    IDC_TRK_OVERPASS = 1225,
    IDC_TRK_LINKED = 1226,
    IDC_TRK_LINK_EDIT = 10,
    IDC_TRK_APPLY = 4,
    IDC_TRK_HELP = 9,
};

// The number, length or radius of one object; shown alone for curve
// centres and circles.
class TrackObjPropsDlg : public CModelessDialog {
public:
    TrackObjPropsDlg(::Layout* layout, RRObj* object, wxWindow* parent, int templateId = IDD_TRACK_OBJ_PROPS);

    CString GetPositionKey() const override { return "TrackObjectProps_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    const CString& GetTitleText() const { return m_title; }

protected:
    void OnUnitsChanged();

    ::Layout* m_layout;
    RRObj* m_object;
    CString m_number;
    int m_units = 1;
    double m_length = -99;
    double m_radius = -99;
    CString m_lengthLabel;
    CString m_radiusLabel;
    CString m_title;
};

class TurntableObjPropsDlg : public TrackObjPropsDlg {
public:
    TurntableObjPropsDlg(::Layout* layout, Turntable* table, wxWindow* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // The chosen scenery becomes the table's; "(none)" takes it away.
    void OnOK() override;
    // Only the stored place: the entry is shared with Track Properties.
    void RestorePosition() override;

private:
    Turntable* m_table;
    CDlgItemResizer m_resizer;
    int m_sceneryIndex = -1;
};

// The road-styles sheet run over the layout from the style list, opening
// on the style of that index; true on OK with the sheet's current index.
using TrackRoadStylesRunner = std::function<bool(wxWindow* parent, ::Layout& layout, int& styleIndex)>;
void SetTrackRoadStylesRunner(TrackRoadStylesRunner runner);

class TrackPropsExDlg : public TrackObjPropsDlg {
public:
    // The object, when given and not selected, becomes the selection (with
    // the tracks of its label while the view highlights a label's set).
    TrackPropsExDlg(::Layout* layout, RRObj* object, wxWindow* parent, CKZMView* view,
                    int templateId = IDD_TRACK_PROPS_EX);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    // Each showing reads the selection again.
    bool Show(bool show = true) override;

    // Fills the window from the layout's current selection.
    void LoadSelection();
    // Writes the window's values into the selected tracks that still exist,
    // as one undo task.
    void ApplyToTracks();
    // The Apply button: the label check first.
    void OnApply();

    // The label is empty or no number, or the user confirmed the number.
    bool CheckLabel();

    bool IsDirty() const { return m_dirty; }
    const IntSet& GetTrackNumbers() const { return m_numbers; }
    const CString& GetTypeText() const { return m_type; }
    const CString& GetLabelText() const { return m_label; }
    int GetVisibility() const { return m_visibility; }
    int GetCars() const { return m_cars; }

private:
    // The selected straight and curved tracks, in scan order.
    std::vector<Track*> CollectSelectedTracks() const;
    // The tracks of the remembered numbers that are still in the layout.
    std::vector<Track*> ResolveTracks() const;
    void ResetFields();
    void MergeTrack(Track& track);
    void FillStyleList();
    void UpdateControls();
    void MarkDirty();
    void OnTriState(int& value);
    void OnVisibility(int index);
    void OnCars(int index);
    void OnStyleChosen();
    void OnLinkEdit();
    void ApplyFieldsTo(Track& track) const;
    void DeselectRemembered();

    CKZMView* m_view;
    RRObj* m_remembered = nullptr;
    // Integers: 0 and up, or no value yet / differing (ValueExchange.h);
    // three-state values 0, 1, or 2 differing, 3 no value yet.
    int m_visibility = -2; // 0 normal, 1 hidden, 2 tunnel
    int m_cars = -2;       // 0 outlines, 1 invisible, 2 fully visible
    int m_untouchable = 3;
    int m_overpass = 3;
    int m_hideLabel = 3;
    int m_linked = 0;
    int m_styleIndex = -1;
    CString m_type;
    CString m_label;
    CString m_jxns;
    CString m_linkLayout;
    CString m_linkRef;
    IntSet m_numbers;
    int m_trackCount = 0;
    bool m_singleSpur = false;
    bool m_dirty = false;
    bool m_labelAccepted = false;
    bool m_loading = false;
    CDlgItemResizer m_resizer;
};
