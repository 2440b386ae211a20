// The steps of start-up and shutdown that belong to parts of the program
// built elsewhere: the splash screen, content loading and web checks, the
// sound manager, scripting, the heartbeat, the panels and the windows those
// parts own. The application calls them in its fixed order; the default
// object runs the steps of the parts built so far (the splash screen,
// content loading and web checks, the tool bars, the sounds, the
// heartbeat, scripting and its menu commands, the module display items) and does nothing for the others (letting start-up go on);
// tests register their own.
#pragma once

#include "CString.h"

class CMainFrame;

class AppStartupServices {
public:
    virtual ~AppStartupServices() = default;

    // --- the splash screen
    // Shows it; false when there is none.
    virtual bool CreateSplash();
    virtual void SetSplashStatus(const CString& text);
    // Whether the splash opens the start document as it closes.
    virtual void SetSplashOpensStartDocument(bool on);
    virtual void DeleteSplash();

    // --- content (before the main window)
    // The favourites file rebuilt when missing, retired loads removed.
    virtual void PrepareContentFiles();
    // False when the user chose to leave the program meanwhile.
    virtual bool ConnectToWeb();
    // Chooser data, favourites and collections; false ends start-up.
    virtual bool LoadChooserData();
    virtual void LoadChuffSounds();
    // The module manager's display items from their setting text.
    virtual void InitModuleSettings(const CString& settingText);
    // The script hooks and the system-property table.
    virtual void SetUpScripting();

    // --- the main window
    // The sub tool bars hidden and the main ones docked (setting TbarAuto).
    virtual void ApplyTbarAuto(CMainFrame& frame);
    // The sound manager on the data folder's sounds, with the volumes and
    // gates of the settings.
    virtual void StartSounds();
    // The menu commands that scripts may invoke: the command menu's and the
    // context menus'.
    virtual void CollectMenuCommands(CMainFrame& frame);
    // The train panels with no current train.
    virtual void ResetControlPanels();
    virtual void StartHeartbeat(CMainFrame& frame);

    // --- updates (setting CheckForUpdates)
    virtual void CheckSubroutineUpdates();
    virtual void OfferNewVersion();
    // The play order of the award videos.
    virtual void ShuffleVideos();

    // --- shutdown
    // The favourites written back with the standard folders.
    virtual void SaveFavourites();
    virtual void CloseNoteWindows();
    virtual void CloseInternetSession();
    virtual void DeleteLayoutPicker() {}
    // The scenery downloaded for showing only goes with the program run.
    virtual void DeleteSceneryDownloadTemp();
};

// The registered services, else the do-nothing default.
AppStartupServices& GetAppStartupServices();
// Answers the services replaced (null for the default).
AppStartupServices* SetAppStartupServices(AppStartupServices* services);
