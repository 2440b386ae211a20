// The tracks element of the layout file: the object lists of the network,
// and the repairs that give the objects read from it their geometry, links
// and stations.
#include "foundation/QXElement.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

// The returned element is newly allocated and belongs to the caller. Each list becomes one child
// of it, even when the list is empty, except for the stations.
QXElement* Tracks::WriteXml(const CString& name)
{
    auto* elem = new QXElement(name, "");
    auto writeList = [&](const char* childName, RRObjList& list) {
        auto* child = new QXElement(childName, "");
        list.ExchangeXml(m_owner, *child, false, nullptr);
        elem->AddChild(child);
    };
    writeList("jxns", m_jxns);
    writeList("trks", m_tracks);
    writeList("ctrs", m_ctrs);
    // Stations are read from "stns", so they are written there too; a layout
    // without stations keeps the four lists it always had.
    if (CountLiveObjects(m_stations) > 0)
        writeList("stns", m_stations);
    writeList("scenery", m_scenery);
    return elem;
}

void Tracks::ReadXml(const QXElement& elem)
{
    BeginReading();
    // Null children and unknown element names are skipped. Lists fill in the order of the
    // children, so anything that links objects of two lists has to wait for FinishReading.
    for (QXElement* child : elem.m_children)
        if (RRObjList* list = child ? ListForElement(child->GetName()) : nullptr)
            list->ExchangeXml(m_owner, *child, true, &m_renumbered);
    FinishReading();
}

// Restarts the count of renumbered objects that ReadXml passes to every list, so that it covers
// one reading only. The lists themselves are not emptied here.
void Tracks::BeginReading()
{
    m_renumbered = 0;
}

RRObjList* Tracks::ListForElement(const CString& name)
{
    struct Section {
        const char* name;
        RRObjList* list;
    } const sections[] = {
        {"jxns", &m_jxns},        {"trks", &m_tracks}, {"ctrs", &m_ctrs},
        {"stns", &m_stations},    {"scenery", &m_scenery},
    };
    for (const Section& s : sections)
        if (name.CompareNoCase(s.name) == 0)
            return s.list;
    return nullptr;
}

// The order matters: transfer tables take their rectangle and angle from the scenery before
// ConnectBridge runs on them, and the indexes are rebuilt last, over the repaired objects.
void Tracks::FinishReading()
{
    AttachXfertableScenery();
    ConnectTableBridges();
    RebuildIndexes();
}

// Links both ways: the scenery object gets the table's number, and the table gets the scenery's
// rectangle and rotation. A table whose scenery number is not positive or finds no object keeps
// what was read.
void Tracks::AttachXfertableScenery()
{
    for (CObj* obj : m_ctrs.Items()) {
        auto* table = dynamic_cast<Xfertable*>(obj);
        if (!table || table->type != RRT_XFT || table->GetSceneryNumber() <= 0)
            continue;
        ScnObj* scn = FindScnObj(table->GetSceneryNumber());
        if (!scn)
            continue;
        scn->SetTableNumber(table->id);
        table->SetRectAndAngle(scn->rect, scn->GetRotation());
    }
}

void Tracks::ConnectTableBridges()
{
    for (CObj* obj : m_ctrs.Items()) {
        auto* table = dynamic_cast<Turntable*>(obj);
        if (table && (table->IsTurntable() || table->type == RRT_XFT))
            table->ConnectBridge();
    }
}

// The station number kept by each track decides. Clearing all stations first drops tracks that
// have since moved elsewhere. A track 12 with station number 3 is then entered as 12 in station 3;
// numbers without a station are passed over.
void Tracks::AssignTracksToStations()
{
    for (CObj* obj : m_stations.Items())
        if (auto* s = dynamic_cast<Station*>(obj))
            s->ClearTrackNumbers();
    for (CObj* obj : m_tracks.Items()) {
        auto* t = AsTrack(obj);
        if (!t || t->GetStationNumber() <= 0)
            continue;
        if (Station* s = FindStation(t->GetStationNumber()))
            s->SetTrack(t->id, true);
    }
}
