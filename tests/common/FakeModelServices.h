// A recording stand-in for the program's model services: registered while
// it lives, the previous registration put back at its end. Each request is
// written down; the answers come from the fields a test fills in.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "foundation/ModelServices.h"
#include "script/RecorderAction.h"

class FakeModelServices : public ModelServices {
public:
    void PlaySoundFile(const CString& path) override { played.push_back(path); }
    void StopSound() override { ++stops; }
    void OnSwitchCrossed(int jxnNumber) override { switchesCrossed.push_back(jxnNumber); }
    CString FindCarCollection(const CString& name) override
    {
        collectionsAsked.push_back(name);
        const auto it = collections.find(name);
        return it != collections.end() ? it->second : CString();
    }
    void InvalidateLayoutRect(const Layout* layout, const CRect& layoutRect) override
    {
        invalidated.push_back(layoutRect);
        invalidatedLayouts.push_back(layout);
    }
    bool OpenPartnerLayout(LayoutLink& link, int flag) override
    {
        partnerFlags.push_back(flag);
        return openPartner ? openPartner(link, flag) : false;
    }
    void CloseMainWindow() override { ++closes; }
    void OnTrainNotice(TrainNotice notice) override { notices.push_back(notice); }
    bool IsOpeningDocument() override { return openingDocument; }
    void PlayNamedSound(const CString& name) override { namedSounds.push_back(name); }
    int StartHornTimer(int milliseconds) override
    {
        hornTimers.push_back(milliseconds);
        return static_cast<int>(hornTimers.size()) + 1;
    }
    void KillHornTimer(int id) override { killedHornTimers.push_back(id); }
    bool IsRecordingScript() override { return recording; }
    void RecordTrainAction(Train& /*train*/, const RecorderAction& action) override
    {
        recordedActions.push_back(action.type);
        written.push_back(action);
    }
    void QueueTrainAction(Train& /*train*/, const RecorderAction& action) override
    {
        queued.push_back(action);
    }
    void ClearPendingRecords() override { ++pendingClears; }
    int GetLastRecordedType() override { return written.empty() ? 0 : written.back().type; }

    std::vector<CString> played;
    int stops = 0;
    std::vector<int> switchesCrossed;
    std::map<CString, CString> collections; // asked name -> the collection's own name
    std::vector<CString> collectionsAsked;
    std::vector<CRect> invalidated;
    std::vector<const Layout*> invalidatedLayouts; // alongside invalidated
    std::function<bool(LayoutLink&, int)> openPartner;
    std::vector<int> partnerFlags;
    std::atomic<int> closes{0};
    std::vector<TrainNotice> notices;
    bool openingDocument = false;
    std::vector<CString> namedSounds;
    std::vector<int> hornTimers; // the milliseconds of each; ids count from 2
    std::vector<int> killedHornTimers;
    bool recording = false;
    std::vector<int> recordedActions; // the types written
    std::vector<RecorderAction> written;
    std::vector<RecorderAction> queued;
    int pendingClears = 0;

private:
    // Last, so that it is removed before the records go.
    ScopedModelServices m_scope{*this};
};
