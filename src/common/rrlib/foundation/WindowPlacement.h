// Where and how a layout's view was shown when the layout was saved, kept as
// the "winview" element of the layout document.
#pragma once

#include <cstdint>

#include "Geometry.h"

class QXElement;

// A frame window's placement, field for field as the layout file stores it.
struct FramePlacement {
    uint32_t length = 44; // the size the stored placement record had
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    CPoint minPosition;
    CPoint maxPosition;
    CRect normalPosition;
};

// What the placement needs of a layout view and its frame window. The view
// implements it; the model never sees the window classes.
class PlacementView {
public:
    virtual ~PlacementView() = default;
    // Device pixels per layout unit.
    virtual float GetZoom() const = 0;
    // The layout point at the centre of the client area.
    virtual CPoint GetClientCentre() const = 0;
    // Multiplies the zoom by factor, keeping centre (or the current client
    // centre when null) in the middle of the view.
    virtual bool ZoomBy(const CPoint* centre, float factor) = 0;
    virtual bool ZoomToFit() = 0;
    virtual bool GetFramePlacement(FramePlacement& placement) const = 0;
    virtual bool SetFramePlacement(const FramePlacement& placement) = 0;
};

class WinPlacement {
public:
    WinPlacement() = default;

    // Fills `out` as "winview". With fromFrame the placement is taken from
    // the view's frame; otherwise the stored one is written. The record
    // itself is not changed.
    QXElement& WriteXml(QXElement& out, const PlacementView& view, int32_t displayBits,
                        bool fit, bool fromFrame) const;
    // Reads the record; the display bits go to the record and to
    // displayBits. A null element only clears the zoom.
    void ReadXml(const QXElement* element, int32_t& displayBits);
    // Puts the frame back where it was and restores the fit mode or the zoom
    // and centre.
    void Apply(PlacementView& view) const;

    int32_t m_displayBits = 0;
    bool m_fit = false;
    double m_zoom = 0.0; // 0: none saved
    CPoint m_centre;
    FramePlacement m_placement;
};

// What the placement writer needs where no view is open (a document
// without a window, a layout file rewritten by a batch): the stored record.
class StoredPlacementView : public PlacementView {
public:
    explicit StoredPlacementView(const WinPlacement& p) : m_p(p) {}
    float GetZoom() const override { return m_p.m_zoom > 0.001 ? static_cast<float>(m_p.m_zoom) : 1.0f; }
    CPoint GetClientCentre() const override { return m_p.m_centre; }
    bool ZoomBy(const CPoint*, float) override { return false; }
    bool ZoomToFit() override { return false; }
    bool GetFramePlacement(FramePlacement&) const override { return false; }
    bool SetFramePlacement(const FramePlacement&) override { return false; }

private:
    const WinPlacement& m_p;
};
