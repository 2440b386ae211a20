/*
 * Keeps a list of train hand-offs over links, to another layout or within the same one. AddLink
 * records the train and the resolved partner file, then calls a routine to open the partner.
 * SetPartnerLayout stores the opened layout and has the train copied into it, and FinishHandOff
 * decides which side keeps the train, syncs the two and drops the record. Trains are held by
 * number and looked up at each use. Indexes shift when a record is removed, so a serial number
 * identifies a record across calls that may change the list.
 */
#include "track/LayoutLinks.h"

#include "foundation/FileRefs.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A link names any text a file gave it: only an existing layout file found
// by the referenced-file rules counts as a partner.
CString ResolvePartnerPath(const CString& name, const CString& ownPath)
{
    if (IsSelfLinkName(name))
        return ownPath;
    if (name.IsEmpty())
        return CString();
    const CString found = LocateFile(name, ownPath, "Layouts", true);
    if (found.IsEmpty() || !StrEndsWith(found, ".kzm", true) || IsFolder(found))
        return CString();
    return found;
}

} // namespace

LayoutLinks& GetLayoutLinks()
{
    // Never destroyed: a layout that outlives the statics still calls it.
    static LayoutLinks* links = new LayoutLinks;
    return *links;
}

Train* LayoutLink::GetFirstTrain() const
{
    return layoutA ? layoutA->GetTrains().FindTrain(trainA) : nullptr;
}

// The pointer leads into the list itself, so it must not be kept while links are added or removed.
LayoutLink* LayoutLinks::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? &m_links[index] : nullptr;
}

void LayoutLinks::Clear()
{
    m_links.clear();
    m_current = -1;
}

int LayoutLinks::IndexOfSerial(int32_t serial) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_links[i].serial == serial)
            return i;
    return -1;
}

// Returns the new link's index, or -1 on failure. The current link is cleared first, so even a
// failed call leaves no earlier link current.
int LayoutLinks::AddLink(Layout* layoutA, int trainNumber, OpenPartnerFn openPartner,
                         bool makeCurrent)
{
    m_current = -1;
    if (!layoutA)
        return -1;
    LayoutLink link;
    link.layoutA = layoutA;
    link.trainA = trainNumber;
    if (openPartner)
        link.openPartner = std::move(openPartner);
    else
        link.openPartner = [](LayoutLink& l, int flag) {
            return GetModelServices().OpenPartnerLayout(l, flag);
        };
    const Train* train = layoutA->GetTrains().FindTrain(trainNumber);
    CString partnerName;
    link.trackRef = layoutA->GetTrainLinkTarget(train, partnerName);
    link.ownPath = layoutA->GetFilePath();
    link.partnerPath = ResolvePartnerPath(partnerName, link.ownPath);
    link.wasSelected = train && train == layoutA->GetTrains().GetSelectedTrain();
    // FinishHandOff compares this with the train's later direction to see whether it turned round.
    // Without a train it counts as forward.
    link.forward = !(train && train->IsReversed());
    if (train)
        if (const Car* front = train->GetCar(train->GetFrontCarIndex()))
            link.positionA = front->GetPos();
    link.serial = m_nextSerial++;

    m_links.push_back(link);
    int index = GetCount() - 1;
    if (makeCurrent)
        m_current = index;
    if (link.partnerPath.IsEmpty() || link.trackRef.IsEmpty() || !link.openPartner) {
        RemoveLink(index);
        return -1;
    }
    // The routine may open a document; it works on its own copy so that
    // nothing it does to the registry leaves it holding a stale record.
    LayoutLink work = link;
    const bool opened = link.openPartner(work, 0);
    // Opening may have added or removed links, so the old index can mean another record or none.
    index = IndexOfSerial(link.serial);
    if (index < 0)
        return -1;
    if (!opened) {
        RemoveLink(index);
        return -1;
    }
    m_links[index].layoutB = work.layoutB;
    return index;
}

bool LayoutLinks::CreatePartnerTrain(LayoutLink& link)
{
    if (!link.layoutA)
        return false;
    Train* train = link.GetFirstTrain();
    if (!train)
        return false;
    // The copy's number and position go straight into the link passed in; a number of 0 or less
    // counts as failure.
    link.trainB = link.layoutA->HandOffTrain(train, link.layoutB, link.trackRef, link.wasSelected,
                                             &link.positionB, link.positionA.GetTrackNumber());
    return link.trainB > 0;
}

void LayoutLinks::SetPartnerLayout(int index, Layout* layout)
{
    LayoutLink* link = GetAt(index);
    if (!link)
        return;
    link->layoutB = layout;
    if (!CreatePartnerTrain(*link)) {
        // Nothing was copied: the train stays, stopped at the link.
        RemoveLink(index);
        return;
    }
    if (m_current >= 0) {
        bool toA = false;
        FinishHandOff(m_current, toA);
    }
}

void LayoutLinks::FinishHandOff(int index, bool& toA)
{
    // An index outside the list leaves the caller's value alone.
    LayoutLink* found = GetAt(index);
    if (!found)
        return;
    toA = false;
    const LayoutLink link = *found;
    const Train* train = link.GetFirstTrain();
    // True when the train turned round since AddLink: if it was recorded as forward and is now
    // reversed, both sides are true and match.
    const bool reversed = train && train->IsReversed() == link.forward;
    const bool crossing = train && train->GetCarFlagState(CARF_CROSSING_LINK) != 1;
    toA = reversed && crossing;
    // Never remove the only copy: without a copy in the partner the train
    // goes on where it is.
    const bool haveCopy =
        link.layoutB && link.trainB > 0 && link.layoutB->GetTrains().FindTrain(link.trainB);
    if (!toA && !haveCopy)
        toA = true;
    if (toA) {
        // With a copy, B's train is synced with A's; without one, layout A is called for its own
        // train, with 0 as the first number.
        if (link.layoutB && haveCopy)
            link.layoutB->SyncLinkedTrains(link.trainB, link.layoutA, link.trainA);
        else if (link.layoutA)
            link.layoutA->SyncLinkedTrains(0, link.layoutA, link.trainA);
    } else if (link.layoutA) {
        link.layoutA->SyncLinkedTrains(link.trainA, link.layoutB, link.trainB);
    }
    RemoveLink(index);
    m_current = -1;
}

int LayoutLinks::FindLink(const Layout* layout, int trainNumber) const
{
    if (!layout)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const LayoutLink& l = m_links[i];
        if ((l.layoutA == layout && l.trainA == trainNumber) ||
            (l.layoutB == layout && l.trainB == trainNumber))
            return i;
    }
    return -1;
}

Train* LayoutLinks::FindPartnerTrain(Layout* layout, Train* train, int* outIndex)
{
    if (!layout || !train || !(train->flags & TRNF_LINK_TRAIN))
        return nullptr;
    const int index = FindLink(layout, train->id);
    if (index < 0)
        return nullptr;
    if (outIndex)
        *outIndex = index;
    const LayoutLink& link = m_links[index];
    Layout* other = layout != link.layoutB ? link.layoutB : link.layoutA;
    int otherNumber = layout != link.layoutB ? link.trainB : link.trainA;
    // When both ends lie in one layout, comparing layouts cannot tell the sides apart, so the
    // train number decides. With trainA 4 and trainB 9, the lines above give 4 for either train;
    // this one gives 9 for train 4 and 4 for train 9.
    if (link.layoutA == link.layoutB)
        otherNumber = link.trainA == train->id ? link.trainB : link.trainA;
    if (!other)
        other = layout;
    Train* partner = other->GetTrains().FindTrain(otherNumber);
    if (partner == train)
        return nullptr;
    // The lookup has a side effect: a partner whose direction differs is reversed to match the
    // given train.
    if (partner && partner->IsReversed() != train->IsReversed())
        partner->Reverse();
    return partner;
}

Layout* LayoutLinks::GetPartnerLayout(int index) const
{
    return index >= 0 && index < GetCount() ? m_links[index].layoutB : nullptr;
}

bool LayoutLinks::IsSameLayout(int index) const
{
    return index >= 0 && index < GetCount() && m_links[index].layoutA == m_links[index].layoutB;
}

void LayoutLinks::ReplaceTrainNumber(const Layout* layout, int oldNumber, int newNumber)
{
    for (LayoutLink& l : m_links) {
        if (l.layoutA == layout && l.trainA == oldNumber)
            l.trainA = newNumber;
        else if (l.layoutB == layout && l.trainB == oldNumber)
            l.trainB = newNumber;
    }
}

void LayoutLinks::RemoveLink(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_links.erase(m_links.begin() + index);
    // Later links move down one place, so the current index follows: with 3 current, removing 1
    // makes it 2, and removing 3 leaves none.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
}

void LayoutLinks::ForgetLayout(const Layout* layout)
{
    if (!layout)
        return;
    // Walks backwards because RemoveLink closes the gap: removing index 2 shifts only links
    // already checked.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_links[i].layoutA == layout || m_links[i].layoutB == layout)
            RemoveLink(i);
}
