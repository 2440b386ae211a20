// Car image panels: a window that shows one car as a picture from a copy
// of the car and a large image of it, never changing the car on the layout.
// COneCarPanel shows the car alone; CarPanelEx shows the large side image
// on the left and the car as drawn on the layout on the right, with a
// splitter between them whose place is kept in setting CarPanelLeftWidth.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/panel.h>

#include "Geometry.h"
#include "trains/Car.h"

class CarCollectionEx;
class DrawSurface;
class LargeCarImage;
class wxDC;

class CarPanel : public wxPanel {
public:
    CarPanel();
    CarPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
    ~CarPanel() override;

    // Copies the car (null: no car), chooses the holder of the view, and
    // loads its picture with the flags plus LCI_NO_MIRROR. No redraw.
    virtual void ShowCar(const Car* car, uint32_t flags);
    // A temporary car of the collection's type at the index (no
    // collection: no car only).
    void ShowCarOfType(CarCollectionEx* coll, int typeIndex);
    // The car is shown loaded; redraws the whole panel when it has a window.
    void SetDisplayFlag(bool loaded);
    bool GetDisplayFlag() const { return m_display; }
    bool HasCar() const { return m_car.id != -1; }

    void SetTopView(bool top) { m_topView = top; }
    bool IsTopView() const { return m_topView; }
    // The holder chosen by the last ShowCar; null before the first.
    LargeCarImage* GetHolder() const { return m_holder; }
    const Car& GetPanelCar() const { return m_car; }
    Car& GetPanelCar() { return m_car; }

protected:
    // Each kind of panel draws its own picture into the client rectangle.
    virtual void DrawPanel(wxDC& /*dc*/, const CRect& /*client*/) {}
    virtual void OnPaint(wxPaintEvent& event);

    Car m_car;
    bool m_display = false;
    bool m_topView = false;
    bool m_eraseOnce = false;
    std::unique_ptr<LargeCarImage> m_side;
    std::unique_ptr<LargeCarImage> m_top;
    LargeCarImage* m_holder = nullptr;

private:
    void Init();

    wxDECLARE_DYNAMIC_CLASS(CarPanel);
};

// The holder's picture, with its load overlay when asked, fitted into the
// rectangle less 8 pixels at each side, on the background colour.
void DrawCarImageInRect(wxDC& dc, const CRect& rect, COLORREF background, LargeCarImage* holder,
                        bool loadOverlay);

class COneCarPanel : public CarPanel {
public:
    using CarPanel::CarPanel;

protected:
    void DrawPanel(wxDC& dc, const CRect& client) override;

    wxDECLARE_DYNAMIC_CLASS(COneCarPanel);
};

class CarPanelEx : public CarPanel {
public:
    CarPanelEx();
    CarPanelEx(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

    int GetLeftWidth() const { return m_leftWidth; }
    // A column of 0 becomes 200 in a panel at least 400 wide, else half the panel.
    int EnsureLeftWidth();
    // The column width a drag of the splitter to x gives in a client of
    // that width; -1 when the drag leaves it alone.
    static int SplitterWidthFor(int x, int clientWidth);
    // Within 4 pixels of the column edge, inside the client's height.
    bool IsOnSplitter(const wxPoint& p);

protected:
    void DrawPanel(wxDC& dc, const CRect& client) override;

private:
    void InitEx();
    void OnMouse(wxMouseEvent& event);

    int m_leftWidth = 0;
    bool m_splitterDrag = false;

    wxDECLARE_DYNAMIC_CLASS(CarPanelEx);
};
