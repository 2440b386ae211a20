// The cache of pens made for road styles: roadbed and tie pens are asked
// for once per piece and drawing, so each combination is made only once.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "CString.h"
#include "Geometry.h"

class wxBitmap;
class wxPen;
struct RoadbedPaint;

class RSPenMgr {
public:
    RSPenMgr();
    RSPenMgr(const RSPenMgr&) = delete;
    RSPenMgr& operator=(const RSPenMgr&) = delete;
    ~RSPenMgr();

    // A pen of the width in logical (layout) units, flat or rounded caps,
    // whose paint is the picture when one is given and loads, else the
    // solid colour. The cache owns it; null when it cannot be made.
    const wxPen* GetPen(int width, COLORREF color, bool flatCaps, const CString& pictureFile);
    // The picture a pen of this cache paints with; null for a plain colour.
    const wxBitmap* GetPicture(const wxPen* pen) const;
    // The full path of the paint's picture when the file exists, else empty;
    // looked up once per stored name, since every piece asks on every drawing.
    CString FindPicture(const RoadbedPaint& paint);
    void Clear();
    int GetCount() const;

private:
    using Key = std::tuple<int, COLORREF, bool, std::string>;
    using KeyView = std::tuple<int, COLORREF, bool, std::string_view>;
    // Compares keys and views of them as views, so that one tuple type
    // meets another only through the name's own comparison.
    struct PenKeyLess {
        using is_transparent = void;
        static KeyView View(const Key& k)
        {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k)};
        }
        static const KeyView& View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return View(a) < View(b);
        }
    };
    mutable std::mutex m_mutex; // the renderer thread draws too, under the drawing lock
    // Looked up by views of the names: asking makes no copy of them.
    std::map<Key, std::unique_ptr<wxPen>, PenKeyLess> m_pens;
    std::map<const wxPen*, wxBitmap> m_pictures;
    std::map<std::string, CString, std::less<>> m_picturePaths;
};
