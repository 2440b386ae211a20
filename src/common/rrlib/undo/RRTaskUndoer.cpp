#include "undo/RRTaskUndoer.h"

#include <set>

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Track.h"
#include "track/Tracks.h"

CRRTaskUndoer::~CRRTaskUndoer()
{
    for (UndoEntry& e : m_entries) {
        if (e.op == UNDO_ADDED && m_undone)
            delete e.object;
        else if (e.op == UNDO_REMOVED && !m_undone)
            delete e.object;
        delete e.before;
        delete e.after;
    }
}

void CRRTaskUndoer::AddOp(RRObj* object, int op)
{
    if (!object)
        return;
    UndoEntry e;
    e.object = object;
    e.op = op;
    if (op == UNDO_MODIFIED)
        e.before = dynamic_cast<RRObj*>(object->Clone());
    m_entries.push_back(e);
}

bool CRRTaskUndoer::IsRecorded(const RRObj* object) const
{
    for (const UndoEntry& e : m_entries)
        if (e.object == object)
            return true;
    return false;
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
    for (UndoEntry& e : m_entries) {
        switch (e.op) {
        case UNDO_ADDED:
            TakeFromList(e.object);
            break;
        case UNDO_REMOVED:
            PutIntoList(e.object);
            break;
        case UNDO_MODIFIED:
            if (!e.after)
                e.after = dynamic_cast<RRObj*>(e.object->Clone());
            if (e.before)
                e.object->CopyFrom(e.before);
            break;
        default:
            break;
        }
    }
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
                e.object->CopyFrom(e.after);
            break;
        default:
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
