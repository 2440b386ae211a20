// The document's operations for the editing commands: the title, the
// temporary track reveal, and the questions asked before the selection is
// deleted.
#include <memory>
#include <set>

#include <wx/filename.h>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "script/JxnActionList.h"
#include "track/Jxn.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Trains.h"
#include "undo/TrackTasks.h"
#include "undo/TrainTasks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"

void CKZMDoc::UpdateTitle(const CString& text)
{
    const wxString path = GetFilename();
    wxString title;
    // An empty text shows the file name alone. Text "Yard" for "/maps/y1.kzm" becomes "Yard
    // (y1.kzm)", while a text already ending in ")" is taken as it is, so no second pair of
    // brackets is added.
    if (text.IsEmpty())
        title = path;
    // A new layout's placeholder name ("unnamed1") is no file to show.
    else if (text.Right(1) == ")" || GetDocumentPath().IsEmpty())
        title = wxString::FromUTF8(text.c_str());
    else
        title = wxString::Format("%s (%s)", wxString::FromUTF8(text.c_str()),
                                 wxFileName(path).GetFullName());
    SetTitle(title);
    RefreshFrameLabels();
}

void CKZMDoc::BeginTrackReveal()
{
    CKZMView* view = GetFirstView();
    // When the track lines are already on, nothing is noted, so EndTrackReveal will not switch off
    // lines this method did not switch on. A second call during a reveal returns here too and
    // leaves the first one in force.
    if (!view || (view->displayFlags & VF_TRACK_LINES))
        return;
    view->displayFlags |= VF_TRACK_LINES;
    Refresh();
    m_trackReveal = true;
}

void CKZMDoc::EndTrackReveal()
{
    if (!m_trackReveal)
        return;
    // Cleared before the view is looked up, so the reveal ends even when the document no longer
    // has a view.
    m_trackReveal = false;
    if (CKZMView* view = GetFirstView()) {
        view->displayFlags &= ~VF_TRACK_LINES;
        Refresh();
    }
}

bool CKZMDoc::AskDeleteTrainsOnTracks(std::set<Train*>& trains)
{
    // Every track the delete takes, not only the selected ones.
    std::set<int32_t> numbers;
    for (int n : TracksDeletedWithSelection(m_layout.GetTracks()))
        numbers.insert(n);
    // A set holds each train once: a single train standing on three doomed tracks gives size 1 and
    // the singular wording below. An empty set means there is nothing to ask, and the answer is
    // yes.
    m_layout.GetTrains().CollectTrainsOnTracks(trains, numbers);
    if (trains.empty())
        return true;
    CString text;
    if (trains.size() == 1)
        text = "Warning: there is a train on the selected track.  If you delete the track, the "
               "train will be deleted also.\n\nDo you wish to continue?";
    else
        text.Format("Warning: there are %d trains on the selected tracks.  If you delete the "
                    "tracks, the trains will be deleted also.\n\nDo you wish to continue?",
                    static_cast<int>(trains.size()));
    return ConfirmYesNo(text, "DeleteTrainsOnTracks", "Delete Cars Warning");
}

bool CKZMDoc::AskDeleteJunctionActions(std::set<int>& junctions)
{
    // After a yes the set holds every selected junction, including those without an action. It is
    // emptied when none has one, which makes DisconnectJunctionActions do nothing.
    junctions = m_layout.GetTracks().GetSelectedJxnNumbers();
    if (!m_layout.GetJxnActions().AnyForJunctions(junctions)) {
        junctions.clear();
        return true;
    }
    return ConfirmYesNo("Warning: at least one selected junction has an action connected to it.\n"
                        "If you delete the junction, the action will become disconnected (but "
                        "still available in Script Central).\n\nDo you wish to continue?",
                        "DeleteJAsOnTracks", "Delete JAs Warning");
}

void CKZMDoc::DeleteTrainsOnTracks(const std::set<Train*>& trains)
{
    // The deletion goes through the task manager; with no trains no task is pushed, so the undo
    // history gets no empty step.
    if (!trains.empty())
        PushTask(std::make_unique<CDelTrainSetTask>(&m_layout, trains));
}

void CKZMDoc::DisconnectJunctionActions(const std::set<int>& junctions)
{
    // The message promises the actions stay in Script Central: they become
    // layout-wide ones instead of going.
    if (!junctions.empty())
        m_layout.GetJxnActions().DisconnectJunctions(junctions);
}

bool CKZMDoc::ConfirmDeleteTrainsOnTracks()
{
    std::set<Train*> trains;
    // The question comes before any change, so a no leaves the trains as they were. Callers must
    // give up their own track deletion on false.
    if (!AskDeleteTrainsOnTracks(trains))
        return false;
    DeleteTrainsOnTracks(trains);
    return true;
}

bool CKZMDoc::DeleteObjectAlone(int number, int typeCode)
{
    Tracks& tracks = m_layout.GetTracks();
    // The old selection is gone from here on, even when the object is not found or the user says
    // no. Type code 0 finds nothing.
    tracks.DeselectAll();
    RRObj* obj = typeCode != 0 ? tracks.FindObjectByNumber(number, typeCode) : nullptr;
    if (!obj)
        return false;
    // Both the train question and the delete task work from the selection, so the object has to be
    // the only thing selected. The trains' task is pushed before the track's, while the track is
    // still there.
    tracks.SelectObject(obj, false);
    if (!ConfirmDeleteTrainsOnTracks())
        return false;
    PushTask(std::make_unique<CDelTrackSelTask>(&m_layout, true));
    return true;
}

bool CKZMDoc::ConfirmDeleteJunctionActions()
{
    std::set<int> junctions;
    // False only when the user refuses; with no actions attached it succeeds without a question.
    if (!AskDeleteJunctionActions(junctions))
        return false;
    DisconnectJunctionActions(junctions);
    return true;
}
