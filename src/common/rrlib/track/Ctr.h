// A curve centre (a circle to users): a point with a radius that curves are
// drawn around and tracks snap to; the base of the turntable and the
// transfer table. It has no links or routes of its own.
#pragma once

#include "track/Jxn.h"

class Ctr : public Jxn {
    VM_DECLARE_RUNTIME_CLASS(Ctr)
public:
    // All zeros, without a number.
    Ctr() : Ctr(CPoint(), nullptr, 0) {}
    // Numbered from the container's centre list.
    Ctr(const CPoint& centre, Tracks* tracks, int radius);
    Ctr(const Ctr& other);
    ~Ctr() override = default;

    void GetBounds(CRect& bounds) const override;
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetRect(const CRect& r) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    bool IsJunction() const override { return false; }

    virtual bool IsTurntable() const { return false; }
    // --- drawing (TableDraw.cpp)
    // DrawCentre, not highlighted, in its own colour.
    void Draw(wxDC& dc) override;
    virtual void DrawHighlighted(wxDC& dc);
    // Cross and circle; color kNoDrawColor lets the centre choose its own.
    virtual void DrawCentre(wxDC& dc, bool highlighted, COLORREF color);
    // --- end of drawing
    // Within the tolerance of the circle; the point is then moved onto it.
    virtual bool IsOnCircle(CPoint& pt, int tolerance) const;

    int GetRadius() const { return m_radius; }
    void SetRadius(int r);

protected:
    // The bounds rectangle follows the centre and the radius.
    void UpdateSquare();

    int32_t m_radius = 0;
};
