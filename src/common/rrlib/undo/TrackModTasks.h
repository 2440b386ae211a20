// The undoable edits that change the selected track pieces in place or make
// scenery from them: hide, tunnel and untouchable marks, roadbed polygons,
// track turned into scenery lines, rotating and mirroring, and the changes
// of the track properties window. The builder calls ModifyTrack, which
// performs the change; the constructors only note what to do.
#pragma once

#include <memory>
#include <set>

#include "CString.h"
#include "undo/Task.h"

class Layout;
class RRObj;
class TrackLocnMgr;

class CModTrackSelTask : public CRRTask {
public:
    explicit CModTrackSelTask(Layout* layout);
    ~CModTrackSelTask() override;
    CString GetName() const override { return "?"; }

    // The clicked object, when given and not selected, becomes the only
    // selection; every selected straight or curved track is recorded. True
    // when any was.
    bool SaveSelectedTracks(RRObj* clicked);
    virtual void ModifyTrack() = 0;

protected:
    RRObj* m_clicked = nullptr;
};

// Mode 1 hide, 2 tunnel, 3 untouchable: the clicked track's state decides,
// so one use marks every selected track and the next clears them all.
class CTrackTypeTask : public CModTrackSelTask {
public:
    CTrackTypeTask(Layout* layout, int mode);
    CString GetName() const override { return "Track Change"; }
    void ModifyTrack() override;

private:
    int m_mode = 1;
};

class CGrowRoadbedTask : public CModTrackSelTask {
public:
    explicit CGrowRoadbedTask(Layout* layout);
    CString GetName() const override { return "Grow Roadbed"; }
    void ModifyTrack() override;
};

// The selected tracks become polylines on the layer, joined where their
// ends meet; the tracks go unless a train stands on them. After do and redo
// the first command is posted to the main window, after undo the second.
class CGrowSceneryTask : public CModTrackSelTask {
public:
    CGrowSceneryTask(Layout* layout, int layer);
    CString GetName() const override { return "Track to Scenery"; }
    void ModifyTrack() override;
    void Undo() override;
    void Redo() override;
    void SetPostCommands(int afterDo, int afterUndo)
    {
        m_afterDo = afterDo;
        m_afterUndo = afterUndo;
    }
    // More than one polyline was made (the view then groups them).
    bool MadeSeveral() const { return m_several; }

private:
    int m_layer = 0;
    bool m_several = false;
    int m_afterDo = 0;
    int m_afterUndo = 0;
};

// Turns the selected network about the centre of its bounds (degrees,
// clockwise on screen), or with flip mirrors it.
class CRotateTrackTask : public CModTrackSelTask {
public:
    CRotateTrackTask(Layout* layout, bool flip, bool horizontal, double degrees);
    CString GetName() const override { return "Rotate Track"; }
    void ModifyTrack() override;
    void Undo() override;
    void Redo() override;

private:
    void ResolveMarked();

    bool m_flip = false;
    bool m_horizontal = false;
    double m_degrees = 0;
    // Tracks linked at the selected junctions: resolved with the selection.
    std::set<int> m_linked;
};

// Records the selected tracks and the track-location table before the track
// properties window writes its values; never calls ModifyTrack.
class CEditTrackObjsTask : public CModTrackSelTask {
public:
    explicit CEditTrackObjsTask(Layout* layout);
    ~CEditTrackObjsTask() override;
    CString GetName() const override { return "Track Properties Change"; }
    void ModifyTrack() override {}
    void Undo() override;
    void Redo() override;

private:
    std::unique_ptr<TrackLocnMgr> m_locnsBefore;
    std::unique_ptr<TrackLocnMgr> m_locnsAfter;
};
