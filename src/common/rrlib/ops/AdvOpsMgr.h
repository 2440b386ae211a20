// The operations data of one layout: industries, track locations, train
// sequences and switchlist rows, the engine's settings, the introduction and
// notes texts and the saved train placement. Stored as the "advops" child of
// the layout element.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "foundation/CopiedPtr.h"
#include "ops/AOHelper.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsRows.h"
#include "ops/SRDef.h"
#include "ops/TrackLocn.h"
#include "ops/TrainSeq.h"

class CStringMatrix;
class IObjManager;
class Layout;
class QXElement;

class AdvOpsMgr {
public:
    explicit AdvOpsMgr(Layout* layout);
    // Deep: the copy's rows, sets and saved placement are its own; it
    // refers to the same layout.
    AdvOpsMgr(const AdvOpsMgr& other);
    AdvOpsMgr& operator=(const AdvOpsMgr& other);
    virtual ~AdvOpsMgr();

    Layout* GetLayout() const { return m_layout; }
    SRDefMgr& GetSRDefMgr() { return m_industries; }
    TrackLocnMgr& GetTrackLocnMgr() { return m_locations; }
    TrainSeqMgr& GetTrainSeqMgr() { return m_sequences; }
    AOSwRowMgr& GetSwRowMgr() { return m_swRows; }
    AOVarMgr& GetVarMgr() { return m_vars; }
    CarReportMgrXO& GetXoCarMgr() { return m_xoCars; }
    AOHelper& GetEngine() { return m_engine; }

    const CString& GetIntro() const { return m_intro; }
    void SetIntro(const CString& t) { m_intro = t; }
    const CString& GetNotes() const { return m_notes; }
    void SetNotes(const CString& t) { m_notes = t; }
    bool GetShowOnOpen() const { return m_showOnOpen; }
    bool GetZoomOnOpen() const { return m_zoomOnOpen; }
    void SetShowOnOpen(bool on) { m_showOnOpen = on; }
    void SetZoomOnOpen(bool on) { m_zoomOnOpen = on; }
    // The two lists of texts a layout's features copy carries over.
    std::vector<CString>& GetTextList(int which) { return which == 0 ? m_listA : m_listB; }
    bool HasSavedPlacement() const { return m_captured != nullptr; }
    // The layout's trains, switches, tables and the engine's state.
    void SavePlacement();
    // The saved placement back on the trains (when there is one), then the
    // engine's sets afresh; false when the placement did not fit.
    bool RestoreSavedPlacement(CStringMatrix& report);

    // No industry, train-sequence or switchlist rows.
    bool IsEmpty() const;
    // Anything to save.
    bool HasData() const;
    // 0 nothing to operate yet .. 4 ready to operate, as the operations
    // window shows it.
    int GetSetupLevel();
    bool HasIntroAndLocations() const;
    // A checked layout with a current train sequence and a switchlist made.
    bool IsReadyToOperate();
    // Reads (load) or writes the "advops" element.
    void ExchangeXml(QXElement& elem, bool load);
    // After the layout's file was read and its trains prepared: the
    // engine's sets, and the variables from the built-in list.
    void OnLayoutOpened();
    // The engine's command interpreter ($AO_DEV).
    CString RunOpsCommand(CString& result, const CString& command, const CString& argument,
                          const CString& third, const CString& whole);

    // The grid commands of scripts ("$OPS"): the word, the next two
    // arguments and the whole argument text; "$_ERROR" for an unknown word.
    CString RunGridCommand(const CString& word, const CString& first, const CString& second,
                           const CString& whole);
    // The grid a script names: "seq", "ind...", "loc", "car", "sw", "var",
    // tried in that order ignoring case; null for any other text.
    IObjManager* FindGrid(const CString& name);

    // --- the manager's own variables, by name ignoring case
    bool IsVariable(const CString& name) const;
    CString GetVariable(const CString& name) const;
    void SetVariableValue(const CString& name, const CString& text);
    // A script's write: "ActiveTrainRow" or one of the own variables; the
    // operations window is asked to refresh. False for other names.
    bool SetVariable(const CString& name, const CString& text);

private:
    CString GetGridCells(const CString& address, const CString& numbers);
    CString SetGridCell(const CString& address, const CString& number, const CString& whole);
    CString FindGridRows(const CString& address, const CString& pattern, const CString& whole);
    CString ChangeGridRow(const CString& gridName, const CString& number, bool duplicate);
    void ExchangeTexts(QXElement& elem, bool load);
    void ExchangePlacementXml(QXElement& elem, bool load);

    Layout* m_layout = nullptr;
    TrainSeqMgr m_sequences;
    TrackLocnMgr m_locations;
    SRDefMgr m_industries;
    AOSwRowMgr m_swRows;
    AOVarMgr m_vars;
    CarReportMgrXO m_xoCars;
    AOHelper m_engine;
    CString m_intro;
    CString m_notes;
    bool m_showOnOpen = true;
    bool m_zoomOnOpen = true;
    std::vector<CString> m_listA;
    std::vector<CString> m_listB;
    // The saved placement is the engine's; it is kept as stored.
    CopiedPtr<QXElement> m_captured;
};

// Posts the main window the Zor Edeveru refresh command (33345), so an
// open operations window shows the changed rows after the statement.
void PostOpsDataChanged();
// Told after each engine run that moves the switchlist cycle on (AGENT,
// K7 and GNSL, CCS), whoever started it: the operations window keeps its
// undo copy from there, so Cancel never takes a run back. Null for none.
using OpsEngineRunListener = void (*)(Layout& layout);
OpsEngineRunListener SetOpsEngineRunListener(OpsEngineRunListener listener);
void NotifyOpsEngineRan(Layout* layout);
// Tells the listener when the run it guards ends, by whatever way out.
class OpsEngineRunNotice {
public:
    explicit OpsEngineRunNotice(Layout* layout) : m_layout(layout) {}
    ~OpsEngineRunNotice() { NotifyOpsEngineRan(m_layout); }
    OpsEngineRunNotice(const OpsEngineRunNotice&) = delete;
    OpsEngineRunNotice& operator=(const OpsEngineRunNotice&) = delete;

private:
    Layout* m_layout;
};
// Starts the main window's CarX timer for setting 294's seconds; nothing
// when that is not above 0.
void StartCarXTimer();
// A line of the operations output, formatted printf-style and cut at 4,095
// characters; always sent.
void OpsPrint(const char* format, ...) VM_PRINTF_FMT(1, 2);
// The same, sent only while setting 318 is "1".
void OpsLogPrintf(const char* format, ...) VM_PRINTF_FMT(1, 2);
void SendOpsText(const CString& text);
