// The Loco View's drawing surface: it attaches to one layout document at a
// time and, while it is shown, follows the document's selected train every
// 60 ms: it takes a snapshot of the train, puts the camera on the viewpoint
// car, keeps the detail picture around the train up to date through the
// background renderer, draws at once, and collects the trains near it.
// Each drawing lays the whole-layout picture, the detail picture and every
// car through the camera's perspective into a frame image of the window's
// size, which the paint handler shows.
#pragma once

#include <vector>

#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "CString.h"
#include "panels/CarBmapHandler.h"
#include "panels/LocoViewRender.h"
#include "panels/OverlayRenderer.h"
#include "scenery/DrawSurface.h"
#include "trains/LocoViewCamera.h"
#include "trains/TrainSnapshots.h"

class CKZMDoc;
class Layout;
class Train;

class CLocoViewCtrl : public wxWindow {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kStepMs = 60;
    static constexpr double kRenderScale = 4.0; // layout units per detail pixel
    static constexpr COLORREF kClearColor = RGB(255, 255, 192);

    CLocoViewCtrl(wxWindow* parent, int id);
    ~CLocoViewCtrl() override;

    // Null detaches: the timer stops and the idle picture shows. A new
    // document gets a fresh whole-layout picture and a full refresh.
    void AttachDoc(CKZMDoc* doc);
    CKZMDoc* GetDoc() const { return m_doc; }
    ::Layout* GetLayout() const;
    // The display flags of the document's first view; 0 without a document.
    uint32_t GetViewFlags() const;

    void StartTimer();
    void StopTimer();
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    int GetTimerInterval() const { return m_timer.GetInterval(); }
    // One timer step. It draws only when what the view shows has changed;
    // while the heartbeat rests and nothing changes, the timer comes at the
    // heartbeat's resting period.
    void Step();
    // The user did something, or the heartbeat woke: the next step draws,
    // and the timer is back at its own period.
    void Wake();
    // Drawings since construction (paints and a step's own), for tests.
    int GetPaintCount() const { return m_paints; }

    // The detail picture made again now (waiting for a running render), or
    // in the background unless a render runs.
    void RefreshOverlayNow();
    void StartOverlayRender();
    // Takes a finished render, or starts one when the camera nears the
    // rendered square's edge.
    void UpdateOverlay();

    LocoViewCamera& Camera() { return m_camera; }
    const LocoViewCamera& Camera() const { return m_camera; }
    void ParseControls(const CString& text) { ParseLocoViewControls(m_camera, text); }
    CString FormatControls() const { return FormatLocoViewControls(m_camera); }
    void ResetControls() { ResetLocoViewControls(m_camera); }

    // Draws the view into the image surface (the window's size); nothing
    // without a layout or idle picture.
    void RenderFrame(cairo_surface_t* target, const CRect& client);

    const LocoViewTrain& GetSnapshot() const { return m_snapshot; }
    const std::vector<LocoViewTrain>& GetNearby() const { return m_nearby; }
    const OverlayRenderer& GetRenderer() const { return m_renderer; }
    OverlayRenderer& GetRenderer() { return m_renderer; }
    const CRect& GetRenderedRect() const { return m_renderedRect; }
    bool HasDetailImage() const { return m_detailImage.IsOk(); }
    const SurfacePicture& GetDetailImage() const { return m_detailImage; }
    const SurfacePicture& GetLayoutImage() const { return m_layoutImage; }
    CarBmapHandler& GetCarHandler() { return m_cars; }
    // Background renders started since construction, for tests.
    int GetRendersStarted() const { return m_rendersStarted; }

private:
    void OnPaint(wxPaintEvent& event);
    // The step's drawing, at once and of this window alone.
    void DrawNow();
    void Draw(wxDC& dc);
    void OnTimer(wxTimerEvent& event);
    void ShowIdleImage();
    void BindDocument(CKZMDoc* doc);
    void ClearTrains();
    bool FollowViewpoint();
    // Whether the step's camera, trains and pictures differ from the last drawn.
    bool HasChangedSinceDrawn() const;
    void KeepDrawnState();
    void LoadJumpTrain(::Layout& layout);
    OverlayRequest MakeRequest() const;
    // Records the square around the camera and renders it.
    bool StartRender(bool synchronous);
    LocoViewGeometry MakeGeometry(const CRect& client) const;
    void DrawCar(cairo_surface_t* target, const LocoViewGeometry& g, const LocoViewCar& e,
                 const LocoViewCar& v, bool reversing);

    SurfacePicture m_layoutImage;  // the document's whole-layout picture, or the idle one
    SurfacePicture m_detailImage;  // the detail picture; not ok when none
    CRect m_renderedRect;          // what the detail picture shows; empty before the first
    OverlayRenderer m_renderer;
    SurfacePicture m_frame;        // the drawing, the window's size
    wxImage m_screenImage;         // the drawing on its way to the window
    LocoViewCamera m_camera;
    LocoViewTrain m_snapshot;
    std::vector<LocoViewTrain> m_nearby;
    CarBmapHandler m_cars;
    CKZMDoc* m_doc = nullptr;
    wxTimer m_timer;
    double m_radius = 0;
    int m_edgeDistance = 0;
    // LVFlipOnReverse as the last step read it (off while a tool holds a train).
    bool m_flipOnReverse = false;
    int m_rendersStarted = 0;
    // What the last step drew, to tell whether the next one must.
    bool m_drawDue = true;
    int m_overlayTakes = 0;
    int m_drawnTakes = -1;
    bool m_drawnFlip = false;
    LocoViewCamera m_drawnCamera;
    LocoViewTrain m_drawnSnapshot;
    std::vector<LocoViewTrain> m_drawnNearby;
    int m_paints = 0;
};
