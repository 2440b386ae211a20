// The car strip: one train drawn as a row of car side pictures, coupled from
// right to left, with a scroll bar and a menu button underneath. It draws a
// private copy of the train it was handed and acts on the live selected
// train of the active layout (selection and uncoupling pin), never on the
// copy. The control panel's compact strip derives from it.
//
// Inside the car inventory bar the strip plays the car-bar role: clicks
// select in its own copy, which is the bar's collection train, cars are
// dragged out as car-type texts and a double click adds one to the layout.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "Geometry.h"
#include "panels/BarModel.h"
#include "scenery/LCICache.h"
#include "scenery/LargeImgMgr.h"

class Car;
class CTrainBar;
class Layout;
class Train;
class wxBitmapButton;
class wxScrollBar;

// The strip's side pictures, kept per car look from one train to the next:
// the strip is handed the same train again at every refresh, and a picture
// read from its file each time would make that slow.
class CStripImgMgr : public CLargeImgMgrEx {
public:
    void LoadTrainKept(const Train& train);
    void ReleaseKept();
    // True, with the pictures bound to the train's cars, when every car
    // looks as the one shown before it.
    bool RebindIfSameLook(const Train& train);
    // How many pictures were read from their files so far.
    int GetPicturesRead() const { return m_picturesRead; }

protected:
    std::unique_ptr<LargeCarImage> MakeImage(const Car& car) const override;

private:
    std::vector<LCICacheEntry> m_kept;
    int m_picturesRead = 0;
};

class CTrainBarCtrl : public wxWindow {
public:
    CTrainBarCtrl();
    ~CTrainBarCtrl() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    virtual bool IsMini() const { return false; }
    virtual CRect GetDrawRect() const;
    virtual bool HasScrollBar() const { return true; }
    virtual int GetImageMargin() const { return 16; }

    // A copy of the train is shown (null: none); another train than the one
    // shown before scrolls to its right end.
    void SetTrain(const Train* train);
    // The number of the train shown; 0 for none.
    int GetTrainNumber() const { return m_trainNumber; }
    int GetCarCount() const;
    void UpdateScrollBar();
    void ScrollToCar(int index);
    // Shows the train's right end, as for a newly shown train.
    void ScrollToTrainEnd();
    // One page left (-1) or right (1).
    void ScrollByPage(int direction);
    int GetScrollPos() const { return m_scrollPos; }
    int GetScrollMax() const;
    int GetScrollLimit() const;

    CRect GetStripRect() const;
    CRect GetScrollBarRect() const;
    int GetTrainRightX() const;
    // The car under the client point (-1: none) and the gap a drop would fill.
    int HitTestCar(const wxPoint& point, int* insertion = nullptr) const;
    // The car's span in client coordinates.
    CRect GetCarSpan(int index) const;
    // Roll (the car menu's command): starts or stops moving the train to
    // the right, a few pixels every 40 ms, until its left end shows.
    void ToggleRoll();
    bool IsRolling() const { return m_rollTimer.IsRunning(); }
    // One step of the roll; false (nothing moved) at the end.
    bool RollStep();
    static constexpr int kRollCommand = 33484;
    static constexpr int kRollPeriodMs = 40;
    // The car last right-clicked; -1 when that click hit none.
    int GetRightClickedCar() const { return m_rightClicked; }

    TBarOptions& GetOptions() { return m_options; }
    // The strip drawn again with changed options.
    void ApplyOptions();
    double GetScale() const { return m_images.scale; }

    // Draws the strip into the DC over the client area (the paint handler's work).
    void PaintStrip(wxDC& dc);
    // The part of the train drawn so far (invalid before the first paint).
    const wxBitmap& GetDrawnStrip() const { return m_strip; }

    // The bar the strip sits in; null when its parent is no train bar.
    CTrainBar* GetOwnerBar() const;
    // The parent is the car inventory bar.
    bool IsCarBarRole() const;
    // The private copy that is drawn and hit-tested.
    Train* GetShownTrain() const { return m_train.get(); }
    int GetPicturesRead() const { return m_images.GetPicturesRead(); }
    // Forgets every kept car picture and the drawn strip: the next train
    // handed over reads its pictures from their files again.
    void ResetImageCache();
    // The car type text a drag of the car carries: "CB$collection|type",
    // "CBR$..." for a replacing drag; empty when the car has no type.
    static CString CarDragText(const Car& car, bool replace);
    // Drags the shown car at the index out; true when it was dropped.
    bool StartCarDrag(int index, bool replace);

protected:
    // The live train the strip acts on: the active layout's selected train.
    Train* GetTargetTrain() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    // The click's selection, in the train the role acts on.
    void SelectAtPoint(const wxPoint& point);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    // The frame's "Car Popup" for the right-clicked car, at the screen point.
    void ShowCarMenu(const wxPoint& screen);
    void OnScroll(wxScrollEvent& event);
    void OnMenuButton(wxCommandEvent& event);
    void ScaleToStrip();
    // Forgets the drawn strip: the next paint draws it again.
    void RenderStrip();
    // Draws the part of the train around the client span [left, right)
    // unless the strip drawn already covers it.
    void EnsureStripCovers(int left, int right);
    int GetCarsWidth(int count) const;

    std::unique_ptr<::Layout> m_layout; // owns the private train only
    std::unique_ptr<Train> m_train;
    int m_trainNumber = 0;
    CStripImgMgr m_images;
    std::vector<CSize> m_carSizes; // at the current scale
    wxScrollBar* m_scrollBar = nullptr;
    wxBitmapButton* m_menuButton = nullptr;
    // The part of the train drawn at the current scale over the background,
    // m_stripFrom pixels from the train's right end (negative: to its left).
    wxBitmap m_strip;
    int m_stripFrom = 0;
    // The pictures are ready for the train shown; the strip is drawn as it
    // comes into view.
    bool m_stripReady = false;
    TBarOptions m_options;
    int m_scrollPos = 0;
    int m_stripWidth = 0; // unscaled
    double m_renderedScale = 0; // the scale the strip picture was drawn at
    int m_rightClicked = -1;
    wxTimer m_rollTimer;
};

// The compact strip of the control panel: no scroll bar, a narrow margin.
class CMiniTrainCtrl : public CTrainBarCtrl {
public:
    bool IsMini() const override { return true; }
    bool HasScrollBar() const override { return false; }
    int GetImageMargin() const override { return 2; }
};
