/*
 * Keeps a snapshot of the trains, junction routes and turntable positions as text, and puts it
 * back on request. Capture fills the texts, ExchangeXml moves them to and from a saved element,
 * and Restore reads them into a separate Trains object that replaces the present trains only after
 * its checks pass. Routes and tables follow once the trains are in. TrainPlacement_AO wraps the
 * same calls and adds the state and active train of m_ops.
 */
#include "trains/TrainPlacement.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/TextEncoding.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Whitespace-separated integers, read in pairs; a word that is no number
// reads as 0, as the stored lists always did.
std::vector<std::pair<int, int>> ReadPairs(const CString& text)
{
    std::vector<int> numbers;
    std::istringstream in(text.str());
    std::string word;
    while (in >> word)
        numbers.push_back(StrToInt(word.c_str()));
    std::vector<std::pair<int, int>> pairs;
    // A last number without a partner is dropped: "5 1 7" gives only the pair 5, 1.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        pairs.emplace_back(numbers[i], numbers[i + 1]);
    return pairs;
}

void AppendPair(CString& list, int a, int b)
{
    CString pair;
    pair.Format("%d %d", a, b);
    // Two blanks part the pairs, as in "12 1  15 2"; ReadPairs accepts whitespace of any width.
    if (!list.IsEmpty())
        list += "  ";
    list += pair;
}

Turntable* AsTable(CObj* obj)
{
    auto* table = dynamic_cast<Turntable*>(obj);
    return table && table->IsTurntable() ? table : nullptr;
}

// Turns the table so that its bridge meets the track: at the track's
// junction on the table's circle, the one nearest the circle.
void RotateToTrack(Turntable& table, int trackNumber, Tracks& tracks)
{
    const Track* track = tracks.FindTrack(trackNumber);
    if (!track)
        return;
    const int bridge0 = table.GetBridgeJxnNumber(0);
    const int bridge1 = table.GetBridgeJxnNumber(1);
    int best = 0;
    double bestOff = std::numeric_limits<double>::max();
    for (int jxnNumber : {track->GetStartJxn(), track->GetEndJxn()}) {
        const Jxn* j = tracks.FindJxn(jxnNumber);
        // The bridge's own junctions are no target, since they belong to the part that turns.
        if (!j || jxnNumber == bridge0 || jxnNumber == bridge1)
            continue;
        const double dx = j->GetPoint().x - table.GetPoint().x;
        const double dy = j->GetPoint().y - table.GetPoint().y;
        // Measures how far the junction lies from the table's circle. At radius 500, junctions 502
        // and 1400 from the centre score 2 and 900, so the first is taken.
        const double off = std::fabs(std::hypot(dx, dy) - table.GetRadius());
        if (off < bestOff) {
            bestOff = off;
            best = jxnNumber;
        }
    }
    // Zero means that no junction qualified, and the table stays as it is.
    if (best > 0)
        table.TurnToJxn(best);
}

Tracks* TracksOf(Trains& trains)
{
    Layout* layout = trains.GetLayout();
    return layout ? &layout->GetTracks() : nullptr;
}

} // namespace

void TrainPlacement::Capture(Trains& trains)
{
    QXElement saved;
    trains.WriteXml(saved, "saved_trains");
    m_trainsText = NormaliseLineEnds(saved.ToXmlString());
    if (const Tracks* tracks = TracksOf(trains)) {
        m_jxnsText = WriteJunctions(*tracks);
        m_tablesText = WriteTurntables(*tracks);
    } else {
        // Without a layout the lists are emptied, so that those of an earlier capture do not stay
        // beside the new trains.
        m_jxnsText.Empty();
        m_tablesText.Empty();
    }
}

bool TrainPlacement::ApplyTo(Trains& trains) const
{
    if (m_trainsText.IsEmpty())
        return false;
    QXElement elem;
    if (!elem.ParseString(m_trainsText))
        return false;
    // Reading can throw ReadRangeError, which is left to the caller; Restore catches it.
    trains.ReadXml(elem);
    // Cars are arranged only when ResolveCarTypes answers true, but the method reports success
    // either way.
    if (ResolveCarTypes(trains))
        trains.ArrangeAllCars();
    return true;
}

bool TrainPlacement::ResolveCarTypes(Trains& trains) const
{
    return trains.ResolveCarTypes(nullptr);
}

bool TrainPlacement::Restore(Trains& trains, CStringMatrix& errors)
{
    Layout* layout = trains.GetLayout();
    if (!layout)
        return false;
    // The trains are read into this local object, so a failure up to the copy below leaves the
    // present ones alone.
    Trains restored(layout);
    try {
        if (!ApplyTo(restored))
            return false;
    } catch (const ReadRangeError& e) {
        // A number no file of the program holds: nothing of it is taken.
        errors.AddRow("Format error reading xml file", e.what(), "", true);
        return false;
    }
    // This may also move a restored car to where its namesake stands now, so it has to run while
    // the present trains are still there.
    if (!CheckCarTracks(restored, errors, &trains))
        return false;
    ResolveCarTypes(restored);
    trains.CopyFrom(restored);
    trains.RebuildCarIdSet();
    ReadJunctions(m_jxnsText, layout->GetTracks());
    ReadTurntables(m_tablesText, layout->GetTracks());
    // Scripts are bound last and to the layout's own trains, because the local object ends with
    // this method.
    layout->GetScripts().BindTrainScripts(trains);
    return true;
}

bool TrainPlacement::IsEmpty() const
{
    return m_trainsText.IsEmpty() && m_jxnsText.IsEmpty();
}

void TrainPlacement::Clear()
{
    m_trainsText.Empty();
    m_jxnsText.Empty();
    m_tablesText.Empty();
}

void TrainPlacement::ExchangeXml(QXElement& elem, bool load)
{
    if (load) {
        const QXElement* trains = elem.FindChild("trains");
        // An element without trains leaves all three texts unchanged. When there are trains, a
        // missing list is read as empty.
        if (!trains)
            return;
        m_trainsText = NormaliseLineEnds(trains->GetText());
        const QXElement* jxns = elem.FindChild("saved_jxns");
        m_jxnsText = jxns ? NormaliseLineEnds(jxns->GetText()) : CString();
        const QXElement* tables = elem.FindChild("saved_ttbls");
        m_tablesText = tables ? NormaliseLineEnds(tables->GetText()) : CString();
        return;
    }
    // Without trains nothing is written, not even the junction and turntable lists.
    if (m_trainsText.IsEmpty())
        return;
    // The trains text is itself XML, so it is wrapped to be stored as plain text inside the
    // element.
    elem.AddChild(new QXElement("trains", WrapCData(m_trainsText)));
    elem.AddChild(new QXElement("saved_jxns", m_jxnsText));
    elem.AddChild(new QXElement("saved_ttbls", m_tablesText));
}

bool TrainPlacement::operator==(const TrainPlacement& other) const
{
    return m_trainsText == other.m_trainsText && m_jxnsText == other.m_jxnsText &&
           m_tablesText == other.m_tablesText;
}

CString TrainPlacement::WriteJunctions(const Tracks& tracks)
{
    CString list;
    // Only junctions with three or more links and a route other than 0 are listed. ReadJunctions
    // sets the rest to 0, so leaving them out loses nothing.
    for (CObj* obj : tracks.GetJxnList().Items())
        if (const auto* j = dynamic_cast<const Jxn*>(obj);
            j && j->GetLinkCount() >= 3 && j->GetCurrentRoute() != 0)
            AppendPair(list, j->id, j->GetCurrentRoute());
    return list;
}

CString TrainPlacement::WriteTurntables(const Tracks& tracks)
{
    CString list;
    for (CObj* obj : tracks.GetCtrList().Items())
        if (const Turntable* table = AsTable(obj)) {
            int a = 0, b = 0;
            table->GetAlignedTracks(a, b);
            // Only the first aligned track is stored. A value of 0 is written as well, and
            // ReadTurntables passes over it.
            AppendPair(list, table->id, a);
        }
    return list;
}

void TrainPlacement::ReadJunctions(const CString& text, Tracks& tracks)
{
    // All routes go back to 0 first, since the list does not name the junctions that stood there.
    // Numbers no longer in the layout are skipped afterwards.
    for (CObj* obj : tracks.GetJxnList().Items())
        if (auto* j = dynamic_cast<Jxn*>(obj))
            j->SetCurrentRoute(0);
    for (const auto& [number, route] : ReadPairs(text))
        if (Jxn* j = tracks.FindJxn(number))
            j->SetCurrentRoute(route);
}

void TrainPlacement::ReadTurntables(const CString& text, Tracks& tracks)
{
    for (const auto& [number, track] : ReadPairs(text)) {
        if (track <= 0)
            continue;
        for (CObj* obj : tracks.GetCtrList().Items())
            if (Turntable* table = AsTable(obj); table && table->id == number) {
                RotateToTrack(*table, track, tracks);
                break;
            }
    }
}

bool CheckCarTracks(Trains& trains, CStringMatrix& errors, const Trains* present)
{
    const Tracks* tracks = TracksOf(trains);
    // The rows added below carry three texts, so the table needs at least three columns.
    if (errors.GetColumnCount() < 3)
        errors.SetColumnCount(3);
    bool ok = true;
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        for (Car& car : t->GetCars()) {
            const int trackNumber = car.GetPos().GetTrackNumber();
            // Without a layout there are no tracks to look in, and each car counts as missing its
            // track.
            if (tracks && tracks->FindTrack(trackNumber))
                continue;
            const CString label = car.GetLabelOrDefault();
            CString message;
            message.Format("Track %d referenced by car %s", trackNumber, label.c_str());
            const Car* namesake = nullptr;
            // The first present car with the same label, ignoring case, serves as the namesake.
            // With no present trains given, no car can be rescued this way.
            for (int k = 0; present && k < present->GetCount() && !namesake; ++k)
                if (const Train* p = present->GetTrainAt(k); p && !(p->flags & TRNF_EMPTIED))
                    for (const Car& c : p->GetCars())
                        if (c.GetLabelOrDefault().CompareNoCase(label) == 0) {
                            namesake = &c;
                            break;
                        }
            CString detail;
            if (namesake) {
                car.SetPosition(namesake->GetPos(), true);
                detail.Format("Car remains on track %d\n", namesake->GetPos().GetTrackNumber());
            } else {
                detail = "Car not restored.";
                // One car without a namesake fails the whole check, but the loop goes on so that
                // the errors list every car concerned.
                ok = false;
            }
            errors.AddRow("Track not found", message, detail, false);
        }
    }
    return ok;
}

void TrainPlacement_AO::Capture(Trains& trains)
{
    TrainPlacement::Capture(trains);
    // Emptied before the m_ops test, so that a capture without it keeps no state from an earlier
    // one.
    m_opsText.Empty();
    m_activeTrain = 0;
    if (!m_ops)
        return;
    QXElement state;
    m_ops->WriteState(state);
    m_opsText = NormaliseLineEnds(state.ToXmlString());
    m_activeTrain = m_ops->GetActiveTrain();
}

bool TrainPlacement_AO::Restore(Trains& trains, CStringMatrix& errors)
{
    // The trains come first; if they are refused, m_ops is not touched.
    if (!TrainPlacement::Restore(trains, errors))
        return false;
    if (m_ops) {
        QXElement state;
        // A text that does not parse skips only ReadState; the active train is still set and the
        // refresh still made.
        if (state.ParseString(m_opsText))
            m_ops->ReadState(state);
        m_ops->SetActiveTrain(m_activeTrain);
        m_ops->Refresh();
    }
    return true;
}

void TrainPlacement_AO::ExchangeXml(QXElement& elem, bool load)
{
    TrainPlacement::ExchangeXml(elem, load);
    if (load) {
        const QXElement* ops = elem.FindChild("ao_settings");
        // A missing element clears the text and sets the active train to 0.
        m_opsText = ops ? NormaliseLineEnds(ops->GetText()) : CString();
        m_activeTrain = ops ? StrToInt(ops->GetAttr("active_train")) : 0;
        return;
    }
    // Follows the base class, which writes nothing without trains, so ao_settings does not appear
    // alone.
    if (GetTrainsText().IsEmpty())
        return;
    auto* ops = elem.AddChild(new QXElement("ao_settings", WrapCData(m_opsText)));
    ops->AddAttr("active_train", IntToStr(m_activeTrain));
}

bool TrainPlacement_AO::operator==(const TrainPlacement& other) const
{
    // A plain TrainPlacement gives null here and compares unequal, even when its three texts
    // match.
    const auto* ao = dynamic_cast<const TrainPlacement_AO*>(&other);
    return TrainPlacement::operator==(other) && ao && m_opsText == ao->m_opsText &&
           m_activeTrain == ao->m_activeTrain;
}
