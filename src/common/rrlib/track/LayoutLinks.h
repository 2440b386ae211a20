// The program-wide registry of train hand-overs in progress between open
// layouts: a train that runs onto a layout link is copied into the partner
// layout, and while its cars cross the two halves are a pair of link
// trains; once the crossing is done one half is removed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CString.h"
#include "track/TrkPos.h"

class Layout;
class Train;
struct LayoutLink;

// Opens or finds the partner layout of a record and sets its layoutB; the
// flag asks it to do nothing (it then answers false). AddLink asks the
// model services when its caller gives none.
using OpenPartnerFn = std::function<bool(LayoutLink& link, int flag)>;

struct LayoutLink {
    Layout* layoutA = nullptr; // where the train comes from
    Layout* layoutB = nullptr; // the partner; null until known
    int32_t trainA = 0;
    int32_t trainB = 0; // 0 until the copy is made
    TrkPos positionA;   // the front car when the record was made
    TrkPos positionB;   // where the copy was placed
    CString trackRef;
    CString partnerPath; // an existing layout file, or empty
    CString ownPath;
    OpenPartnerFn openPartner;
    bool wasSelected = false;
    bool forward = true; // the train was not reversed

    // The train numbered trainA in layoutA, or null.
    Train* GetFirstTrain() const;

    int32_t serial = 0; // finds the record again after a call out
};

class LayoutLinks {
public:
    LayoutLinks() = default;
    LayoutLinks(const LayoutLinks&) = delete;
    LayoutLinks& operator=(const LayoutLinks&) = delete;

    // A record for the train's hand-over; -1 when the partner cannot be
    // opened (no record is kept then).
    int AddLink(Layout* layoutA, int trainNumber, OpenPartnerFn openPartner, bool makeCurrent);
    // Makes the copy in the partner; a copy that cannot be placed drops the
    // record, leaving the train where it is.
    void SetPartnerLayout(int index, Layout* layout);
    // Settles the hand-over: toA tells whether the train went back.
    void FinishHandOff(int index, bool& toA);
    int FindLink(const Layout* layout, int trainNumber) const;
    // The other half of a link train, turned to run the same way; null when
    // the train is no link train or no record names it.
    Train* FindPartnerTrain(Layout* layout, Train* train, int* outIndex);
    Layout* GetPartnerLayout(int index) const;
    bool IsSameLayout(int index) const;
    void RemoveLink(int index);
    // Records naming the layout's train oldNumber name newNumber instead.
    void ReplaceTrainNumber(const Layout* layout, int oldNumber, int newNumber);
    // Drops every record that names the layout, which is going away.
    void ForgetLayout(const Layout* layout);

    int GetCount() const { return static_cast<int>(m_links.size()); }
    LayoutLink* GetAt(int index);
    int GetCurrentIndex() const { return m_current; }
    void Clear();

private:
    bool CreatePartnerTrain(LayoutLink& link);
    int IndexOfSerial(int32_t serial) const;

    std::vector<LayoutLink> m_links;
    int32_t m_current = -1;
    int32_t m_nextSerial = 1;
};

// The one registry of the program.
LayoutLinks& GetLayoutLinks();

// A coupling with a link train: the cars that join it are copied onto its
// twin in the partner layout as well, standing on the link there, and the
// record names the train that stays. Called once the other train's cars
// (hitIndex the car that was hit) are in the coupling train.
void ShareCoupledCarsWithTwin(Train& train, Train& other, int hitIndex);
// A link train cut in two: the part whose cars cross the link stays the
// link train, and the twin gives up the cars of the other part. A link
// part that stands wholly on the link is emptied and the record dropped.
// True when the link joins the layout to itself, where the emptied trains
// are to be removed at once.
bool SplitLinkTrainTwin(Train& cut, Train& part);
