// The guide's pictures of the main window and of the windows its File and
// Help menus open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/FileRefs.h"
#include "guide/GuideShot.h"
#include "view/KZMView.h"

namespace GuideMainWindow {

namespace fs = std::filesystem;

// The file chooser answered with one file, as the user picks it.
class PickedFile : public IFolderBrowser {
public:
    // The chooser in place is remembered in the initialiser list, before the body installs this
    // one. The destructor puts the old one back, so the object has to stay in scope until the menu
    // command has asked for its file.
    explicit PickedFile(const fs::path& path)
        : m_path(path.string().c_str()), m_previous(GetFolderBrowser())
    {
        SetFolderBrowser(this);
    }
    ~PickedFile() override { SetFolderBrowser(m_previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char*, bool) override { return m_path; }

private:
    CString m_path;
    IFolderBrowser* m_previous;
};

// Closes the window a scene opened, and any layout it made.
void Close(wxTopLevelWindow* window)
{
    // The null check lets a scene pass on what ShootOpened() returned without looking at it; the
    // layouts are tidied up either way.
    if (window)
        window->Close();
    guide::Settle(300);
    guide::CloseAllButSample();
}

TEST(Guide, main_window)
{
    guide::SaveGuidePicture(guide::MainWindow(), "main-window");
}

TEST(Guide, preferences)
{
    // ShootModal() gives this scene no window to pass on, so unlike the scenes below it does not
    // end with Close().
    guide::ShootModal([] { guide::ChooseMenu({"File", "Preferences..."}); }, "preferences");
}

TEST(Guide, module_manager)
{
    Close(guide::ShootOpened(
        [] {
            guide::ChooseMenu({"File", "Module Manager..."});
        },
        "module-manager"));
}

TEST(Guide, export_image)
{
    Close(guide::ShootOpened(
        [] {
            guide::ChooseMenu({"File", "Export Image..."});
        },
        "export-image"));
}

TEST(Guide, publish)
{
    Close(guide::ShootOpened([] { guide::ChooseMenu({"File", "Publish..."}); }, "publish"));
}

TEST(Guide, help_viewer)
{
    Close(guide::ShootOpened([] { guide::ChooseMenu({"Help", "Contents..."}); }, "help-viewer"));
}

TEST(Guide, import)
{
    // A copy of the export, beside which the imported layout would be saved.
    const char* home = std::getenv("VELMORANTIS_HOME");
    // Building an fs::path from a null pointer is undefined, so the scene stops here when the
    // variable is not set.
    ASSERT_TRUE(home);
    const fs::path folder = fs::path(home) / "import";
    fs::create_directories(folder);
    const fs::path anyRailExport = folder / "UnitSuffixes.xml";
    // Without overwrite_existing a second run in the same home would throw, because the copy from
    // the first run is still there.
    fs::copy_file(VM_FIXTURES_DIR "/anyrail/UnitSuffixes.xml", anyRailExport,
                  fs::copy_options::overwrite_existing);
    // The wait below knows the imported layout by its absence from this list, so it has to be
    // taken before the menu command runs.
    const std::vector<CKZMDoc*> before = CKZMDoc::GetOpenDocuments();
    {
        PickedFile picked(anyRailExport);
        ASSERT_TRUE(guide::ChooseMenu({"File", "Import AnyRail..."}));
    }
    CKZMDoc* imported = nullptr;
    ASSERT_TRUE(guide::WaitFor([&] {
        // A new document counts only once it has a view, since the picture is to show it in the
        // main window.
        for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
            if (std::find(before.begin(), before.end(), doc) == before.end() && doc->GetFirstView())
                imported = doc;
        return imported != nullptr;
    }));
    guide::MovePointerAway();
    guide::Settle(1000);
    guide::SaveGuidePicture(guide::MainWindow(), "import");
    guide::CloseAllButSample();
}

} // namespace GuideMainWindow
