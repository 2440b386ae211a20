// The operations data of one layout: industries, track locations, train
// sequences and switchlist rows, the engine's settings, the introduction and
// notes texts and the saved train placement. Stored as the "advops" child of
// the layout element.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "ops/AOHelper.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsRows.h"
#include "ops/SRDef.h"
#include "ops/TrackLocn.h"
#include "ops/TrainSeq.h"

class Layout;
class QXElement;

class AdvOpsMgr {
public:
    explicit AdvOpsMgr(Layout* layout);
    AdvOpsMgr(const AdvOpsMgr&) = delete;
    AdvOpsMgr& operator=(const AdvOpsMgr&) = delete;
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
    // The two lists of texts a layout's features copy carries over.
    std::vector<CString>& GetTextList(int which) { return which == 0 ? m_listA : m_listB; }
    bool HasSavedPlacement() const { return m_captured != nullptr; }

    // No industry, train-sequence or switchlist rows.
    bool IsEmpty() const;
    // Anything to save.
    bool HasData() const;
    // Writes the data under elem, or reads it from elem.
    void SerializeSettingsXml(QXElement& elem, bool writing);
    // The engine's track sets, unless it has them already.
    void OnLayoutOpened() { m_engine.EnsureSetsInitialized(); }

private:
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
    std::unique_ptr<QXElement> m_captured;
};
