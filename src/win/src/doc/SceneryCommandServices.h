// What the document's scenery commands ask of windows built elsewhere: the
// scenery chooser, the scenery properties and styles sheets, the
// favourites tree and the video window over the view. The default object
// does without them: the chooser as a file picker falls back to the Open
// dialog over the Scenery folder, everything else does nothing. The
// application registers its own once those windows exist.
#pragma once

#include "CString.h"
#include "Geometry.h"

class CKZMDoc;
class CKZMView;
class ScnObjStyle;
class wxDialog;

class SceneryCommandServices {
public:
    virtual ~SceneryCommandServices() = default;

    // --- the modeless scenery chooser of the main window
    // The chooser exists, shows items of kind "Scenery" and is visible.
    virtual bool IsSceneryChooserShown() { return false; }
    // Closes the chooser and forgets it.
    virtual void CloseSceneryChooser() {}
    // A new chooser of kind "Scenery" starting at the picture path (empty: its
    // own start).
    virtual void OpenSceneryChooser(const CString& /*startPath*/) {}
    // A scenery file was written: an open chooser's list shows it alone.
    virtual void ShowNewSceneryItem(const CString& /*path*/) {}
    // The chooser run modally as a picker, starting at the path (a file, or
    // a folder with "*.*"); the chosen path, empty when cancelled or
    // nothing was listed. By default the Open dialog for a scenery picture.
    virtual CString PickSceneryFile(const CString& startPath);

    // --- the favourites tree
    // Adds the file under the tree's "Scenery" folder item.
    virtual void AddSceneryFavourite(const CString& /*path*/) {}

    // --- the scenery sheets
    // Opens (or brings up) the view's modeless "Scenery Properties" sheet
    // and hands it the layout's selected scenery.
    virtual void ShowSceneryProperties(CKZMView& /*view*/, CKZMDoc& /*doc*/) {}
    // The open sheet (found by its caption) takes the selection again.
    virtual void SetSceneryPropertiesObjects(wxDialog& /*sheet*/, CKZMDoc& /*doc*/) {}
    // The modal styles sheet over the style, under the name.
    virtual void EditSceneryStyle(ScnObjStyle& /*style*/, const CString& /*name*/) {}

    // --- the one video window over a view
    // Destroys a video window that exists, then plays the file (a full
    // path) in a new one at the rectangle (client pixels of the view). By
    // default there is no such window: the file opens in the desktop's
    // player instead.
    virtual void PlayVideo(CKZMView& view, const CRect& pixels, const CString& path);
    virtual bool IsVideoPlaying() { return false; }
    virtual void StopVideo() {}
    // Opens the file (a full path) in the desktop's player, started with
    // an argument list; false when it could not be started.
    virtual bool OpenVideoInPlayer(const CString& path);
};

// The registered services, else the default.
SceneryCommandServices& GetSceneryCommandServices();
// Answers the services replaced (null for the default).
SceneryCommandServices* SetSceneryCommandServices(SceneryCommandServices* services);

// The caption and the modeless key of the scenery properties sheet.
extern const char* const kSceneryPropertiesCaption;
