/*
 * Keeps the changes of one edit and plays them backwards or forwards. Added and removed objects
 * move in and out of the layout's lists as they are, while modified ones stay in place and have
 * their values copied from a clone. After either pass the junction links around the recorded
 * objects are rebuilt. The undone flag decides which objects the record owns, and so what the
 * destructor deletes.
 */
#include "undo/RRTaskUndoer.h"

#include <set>

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

std::unique_ptr<RRObj> CloneOf(RRObj* object)
{
    // Held as CObj until the cast succeeds, so a clone of another type is deleted and null is
    // returned.
    std::unique_ptr<CObj> copy(object->Clone());
    auto* rr = dynamic_cast<RRObj*>(copy.get());
    if (rr)
        copy.release();
    return std::unique_ptr<RRObj>(rr);
}

} // namespace

CRRTaskUndoer::~CRRTaskUndoer()
{
    // The kept copies go with the entries.
    for (UndoEntry& e : m_entries) {
        // An object both added and removed in this edit has two entries but is deleted once:
        // through the removed entry while done, through the added one while undone.
        if (e.op == UNDO_ADDED && m_undone)
            delete e.object;
        else if (e.op == UNDO_REMOVED && !m_undone)
            delete e.object;
    }
}

void CRRTaskUndoer::Append(RRObj* object, UndoOp op, std::unique_ptr<RRObj> before)
{
    UndoEntry e;
    e.object = object;
    e.op = op;
    e.before = std::move(before);
    m_entries.push_back(std::move(e));
    m_recorded.insert(object);
    // An added object leaves and comes back as it is, and the first
    // modification keeps the earliest state.
    if (op != UNDO_REMOVED)
        m_stateKept.insert(object);
}

void CRRTaskUndoer::AddOp(RRObj* object, UndoOp op)
{
    if (!object)
        return;
    if (op != UNDO_MODIFIED)
        Append(object, op, nullptr);
    else if (!m_stateKept.count(object))
        Append(object, op, CloneOf(object));
}

void CRRTaskUndoer::AddOp(RRObj* object, std::unique_ptr<RRObj> before)
{
    if (object && !m_stateKept.count(object))
        Append(object, UNDO_MODIFIED, std::move(before));
}

bool CRRTaskUndoer::IsRecorded(const RRObj* object) const
{
    return m_recorded.count(object) != 0;
}

void CRRTaskUndoer::PutIntoList(RRObj* object)
{
    RRObjList* list = m_layout ? m_layout->GetTracks().GetListFor(object) : nullptr;
    if (!list || list->IndexOf(object) >= 0)
        return;
    list->Add(object);
    list->GetNumberSet().Add(object->id);
}

void CRRTaskUndoer::TakeFromList(RRObj* object)
{
    RRObjList* list = m_layout ? m_layout->GetTracks().GetListFor(object) : nullptr;
    if (!list || list->Remove(object) < 0)
        return;
    list->GetNumberSet().Remove(object->id);
}

void CRRTaskUndoer::Undo()
{
    // Going backwards matters when a number is reused: if an old object 5 was removed and a new 5
    // added, the new one leaves and frees 5 before the old one claims it. Forwards, the new one's
    // leaving would drop 5 from the set while the old one uses it.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        UndoEntry& e = *it;
        switch (e.op) {
        case UNDO_ADDED:
            TakeFromList(e.object);
            break;
        case UNDO_REMOVED:
            PutIntoList(e.object);
            break;
        case UNDO_MODIFIED:
            // Taken before CopyFrom overwrites the object; a later undo reuses it.
            if (!e.after)
                e.after = CloneOf(e.object);
            if (e.before)
                e.object->CopyFrom(e.before.get());
            break;
        }
    }
    // Runs once all entries are back, because a junction's links can involve several of the
    // recorded objects.
    RelinkJunctions(true);
    m_undone = true;
}

void CRRTaskUndoer::Redo()
{
    for (UndoEntry& e : m_entries) {
        switch (e.op) {
        case UNDO_ADDED:
            PutIntoList(e.object);
            break;
        case UNDO_REMOVED:
            TakeFromList(e.object);
            break;
        case UNDO_MODIFIED:
            if (e.after)
                e.object->CopyFrom(e.after.get());
            break;
        }
    }
    RelinkJunctions(true);
    m_undone = false;
}

void CRRTaskUndoer::RelinkJunctions(bool resolve)
{
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    // A set, so a track joining two recorded junctions is resolved once, after all links are
    // rebuilt.
    std::set<Track*> touched;
    for (const UndoEntry& e : m_entries) {
        if (auto* t = dynamic_cast<Track*>(e.object)) {
            tracks.RebuildJxnLinks(t->GetStartJxn());
            tracks.RebuildJxnLinks(t->GetEndJxn());
        } else if (auto* j = dynamic_cast<Jxn*>(e.object); j && j->IsJunction()) {
            tracks.RebuildJxnLinks(j->id);
            for (Track* linked : j->GetLinkedTracks())
                touched.insert(linked);
        }
    }
    if (resolve)
        for (Track* t : touched)
            t->ResolveLinks();
}

CRect CRRTaskUndoer::GetBounds() const
{
    // Measures the objects as they stand now, not the kept clones; with nothing recorded the
    // result is a default rectangle.
    CRect total;
    const Tracks* tracks = m_layout ? &m_layout->GetTracks() : nullptr;
    auto unite = [&total](const CObj* obj) {
        CRect b;
        obj->GetBounds(b);
        total.UnionRect(total, b);
    };
    for (const UndoEntry& e : m_entries) {
        unite(e.object);
        if (auto* t = dynamic_cast<const Track*>(e.object); t && tracks)
            for (int n : {t->GetStartJxn(), t->GetEndJxn()})
                if (const Jxn* j = tracks->FindJxn(n))
                    unite(j);
    }
    return total;
}
