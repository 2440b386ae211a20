// The Loco View's car pictures: every car is drawn from a top-view picture
// standing upright (its width across, its length down, its front at the
// top). The type's top picture is converted once into the shared car-top
// cache with its key colour transparent; a loaded open car gets a picture
// composed with its load in the Loco View's own cache folder (removed at
// program exit); cars on tracks that show cars as outlines get the
// program's outline pictures; cars partly hidden in the layout view get a
// picture with the hidden parts cut out on every drawing. One drawable
// picture is kept per picture file.
#pragma once

#include <map>
#include <string>

#include "CString.h"
#include "scenery/DrawSurface.h"

class Car;
class Layout;
struct LocoViewCar;

class CarBmapHandler {
public:
    CarBmapHandler() = default;
    virtual ~CarBmapHandler() = default;
    CarBmapHandler(const CarBmapHandler&) = delete;
    CarBmapHandler& operator=(const CarBmapHandler&) = delete;

    // The layout whose trains the cars are looked up in (null: none).
    void Init(Layout* layout) { m_layout = layout; }

    // The picture file of the car; empty when it has none.
    CString GetImagePath(const LocoViewCar& e, bool outline);
    // The kept drawable picture of that file; null when there is none.
    const SurfacePicture* GetBitmap(const LocoViewCar& e, bool outline);
    // False when a line-type hiding shape is recorded for the car; else
    // whether its track shows cars other than fully.
    bool UsesOutlineImage(const LocoViewCar& e);
    // The picture to draw the car with: the outline or plain one, or a
    // fresh one with the hidden parts cut out (made in `temporary`). Null
    // when the car has no picture or must not be drawn.
    const SurfacePicture* PictureFor(const LocoViewCar& e, bool flipOnReverse, bool reversing,
                                     SurfacePicture& temporary);
    // The plain picture with the parts that the car's hiding shapes cover
    // cut out; not ok when the car has no hiding shapes.
    SurfacePicture MakeClippedCarBitmap(const CString& path, const LocoViewCar& e,
                                        bool flipOnReverse, bool reversing);
    int GetKeptCount() const { return static_cast<int>(m_bitmaps.size()); }

    // The Loco View's own cache folder (the user's private cache); made
    // when missing. Empty when it cannot be had.
    static CString GetCacheFolderPath();
    // The car drawn with its load, saved in the folder under the picture's
    // base name, "_" and the load name made safe as a file name, with the
    // picture's extension; made once. Empty when it cannot be made.
    static CString MakeLoadedTopImage(const Car& car, const CString& picture,
                                      const CString& folder);
    // The program's outline picture for an engine or another car; empty
    // when it is not found.
    static CString GetOutlineImagePath(bool engine);
    // The composed pictures ("*_*.png", "*_*.bmp") of the cache folder go.
    static void DeleteComposedCacheFiles();

private:
    Car* FindCar(const LocoViewCar& e) const;
    // The file as an upright drawable picture.
    static SurfacePicture LoadUpright(const CString& path);

    Layout* m_layout = nullptr;
    std::map<std::string, SurfacePicture> m_bitmaps;
    // A type picture's top-view file once made or found: every frame of
    // the view asks for it, and the file system need not be asked again.
    std::map<std::string, CString> m_topFiles;
};
