// The General, Background and Line pages of the scenery properties sheet.
#pragma once

#include "props/ScnPropsSheet.h"

class wxCommandEvent;
class wxScrollEvent;
class wxSpinEvent;
class CRRTaskUndoer;
class Xfertable;

class CGeneralPropPage : public CScnPropsPage {
public:
    CGeneralPropPage();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    CString m_name = "No selection";
    double m_height = -99, m_width = -99, m_left = -99, m_top = -99;
    double m_rotation = -99;
    int m_units = 0;
    int m_onTop = kTriNone;
    int m_foreground = kTriNone;
    bool m_lengthsEdited = false;

private:
    void OnTriClicked(int& member);
    void OnUnitsChosen(wxCommandEvent& event);
};

// The fill part of the style ("Background").
class CBackgroundPropPage : public CScnPropsPage {
public:
    CBackgroundPropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    int m_kind = -2;
    ColorMember m_fillColor;
    ColorMember m_hatchColor;
    int m_hatchType = -2;
    CString m_bitmap = kTextNone;
    int m_tiled = -2;
    int m_lock = kTriNone;
    int m_transparency = -2;
    CString m_transparencyLabel;

private:
    ColorMember* ColorMemberFor(int id) override;
    void OnSlider(wxScrollEvent& event);
    void OnSliderReleased(wxScrollEvent& event);
    void OnLockClicked();
};

// The line part of the style.
class CLinePropPage : public CScnPropsPage {
public:
    CLinePropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    int m_kind = -2;
    ColorMember m_lineColor;
    ColorMember m_hatchColor;
    int m_hatchType = -2;
    CString m_bitmap = kTextNone;
    int m_width = -2;
    bool m_widthEdited = false;

private:
    ColorMember* ColorMemberFor(int id) override;
    void OnSpin(wxSpinEvent& event);
};

class Tracks;

// The table's own objects whose state an edit of the table or of its pit
// changes, recorded as modified: the table, its bridge tracks and their
// junctions.
void RecordTransferTableParts(Xfertable& table, Tracks& tracks, CRRTaskUndoer& undo);

// The object's text and the text part of its style.
class CTextPropPage : public CScnPropsPage {
public:
    CTextPropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    CString m_text = kTextNone;
    int m_show = kTriNone;
    int m_rotate = kTriNone;
    ColorMember m_textColor;
    CString m_font = kTextNone;
    CString m_fontDescription;
    int m_wrap = kTriNone;
    int m_align = -2;

private:
    ColorMember* ColorMemberFor(int id) override;
    void OnTriClicked(int& member);
    void OnFontButton();
};

// The transfer table the only selected object carries. Its edits wait in
// the page and reach the table at Apply or OK, inside the sheet's undo step.
class CXftblPropPage : public CScnPropsPage {
public:
    CXftblPropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    // "(none)", then every scenery object of the layout that carries no
    // table, by its name and number.
    void FillBridgeSceneryCombo();
    // An edit waits to be written into the table.
    bool HasPendingTableEdits() const { return m_pending; }
    void DropPendingTableEdits() { m_pending = false; }
    // Writes the page into the table, each change recorded on the undo
    // record first.
    void ApplyToTable(Xfertable& table, CRRTaskUndoer& undo);

    int m_rails = -2;
    int m_showBridge = -2;
    int m_bridgeIndex = -1;
    double m_bridgeWidth = -99;
    int m_bridgeTracks = -2;
    bool m_widthEdited = false;

private:
    void OnSpin(wxSpinEvent& event, int& member);
    void OnEdit(bool widthField);

    CString m_tableScnName; // the bridge scenery the remembered table names
    bool m_hasTable = false;
    bool m_pending = false;
};
