// The switchlist engine's state for one layout: its stored settings
// ("ao_settings"), the queues and sets it carries between switchlists, and
// the track-label sets it builds from the track locations. The switchlist
// steps themselves build on this.
#pragma once

#include "CString.h"
#include "foundation/StrQueue.h"
#include "foundation/StringSets.h"
#include "ops/TrackLocn.h"

class Layout;
class QXElement;

class AOHelper {
public:
    explicit AOHelper(Layout* layout) : m_layout(layout) {}

    // A new element "ao_settings" with every attribute, always written.
    void WriteSettingsXml(QXElement& out) const;
    // The numbers read (0 when absent); the queues and the routed cars only
    // replaced by a non-empty attribute.
    void ReadSettingsXml(const QXElement& elem);

    // InitializeSets(false) while the set of all labels is empty.
    void EnsureSetsInitialized();
    // The track sets afresh from the layout's locations.
    void InitializeSets(bool log);
    // The track-label set of that name ("tAll", "tStaging", "tInds",
    // "tYards", "tInts", "tXO"), ignoring case; false for other names.
    bool GetNamedSet(const CString& name, TrkLabelSet& out) const;
    // The queue "tSpotsvacant" or "cPickuplist"; false for other names.
    bool GetNamedQueue(const CString& name, StringVector& out) const;
    bool SetNamedQueue(const CString& name, const StringVector& items);

    // What the switchlist steps answer once they are built; until then the
    // engine has no named values, runs no commands and its checker does not
    // pass.
    virtual bool GetNamedValue(const CString& /*name*/, CString& /*out*/) const { return false; }
    virtual void RunCommand(CString& /*result*/, const CString& /*command*/,
                            const CString& /*argument*/, const CString& /*third*/,
                            const CString& /*whole*/)
    {
    }
    virtual bool CheckPasses(Layout& /*layout*/) { return false; }
    virtual ~AOHelper() = default;

    // The cars changed since the engine last built its car sets; it reads
    // and clears the mark before it builds them again.
    void MarkCarsChanged() { m_carsChanged = true; }
    bool TakeCarsChanged()
    {
        const bool was = m_carsChanged;
        m_carsChanged = false;
        return was;
    }

    int32_t nCarsToPull = 0;
    int32_t nCarsToPullDefault = 0; // "ncarstopull" is read into both
    int32_t nMinBridge = 0;
    int32_t nMaxBridge = 0;
    int32_t nSwitchlistNo = 0; // above 0 once a switchlist was made
    int32_t nCarsBridge = 0;
    int32_t nFreeStaging = 0;
    int32_t nFreeYard = 0;
    StrQueue spotsVacant;
    StrQueue pickupList;
    StrSet routedCars;

    TrkLabelSet tAll;
    TrkLabelSet tStaging;
    TrkLabelSet tInds;
    TrkLabelSet tYards;
    TrkLabelSet tInts;
    TrkLabelSet tXoReserved;

private:
    Layout* m_layout = nullptr;
    bool m_carsChanged = true;
};
