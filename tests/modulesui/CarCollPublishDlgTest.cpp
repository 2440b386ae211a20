// The Car Collection Publisher dialog over a collection on disk.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/textctrl.h>

#include "doc/DocTestFixture.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "modules/CarCollPublishDlg.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"

namespace doctest {

// Publishes a small car collection through the real dialog, driven by a scripted answer, and
// checks the files and the setting left behind. The answer is registered before DoModal, since it
// runs while the dialog is open, and it fills in the folder, runs the checks and presses the
// publish button.
class CarCollPublishDlgTest : public DocTest {};

TEST_F(CarCollPublishDlgTest, PublishSaysWhereTheCollectionWent)
{
    const fs::path cars = dir.Path() / "Cars";
    const fs::path pub = dir.Path() / "Pub";
    fs::create_directories(cars);
    fs::create_directories(pub);
    std::ofstream(cars / "Tank.png") << "side";
    CarCollectionEx coll("Tank Cars", CString((cars / "Tank Cars.xml").string()));
    CartypeEx type(&coll);
    type.SideImageRef().path = CString((cars / "Tank.png").string());
    // Marks the top picture as missing, so no file ending in _t is expected in the output.
    type.TopImageRef().missing = true;
    coll.InsertCartype(type, 0);

    ScriptedDialogs dialogs;
    bool published = false;
    dialogs.Answer([&](wxDialog& d) {
        auto* dlg = dynamic_cast<CCarCollPublishDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(d.GetTitle(), "Car Collection Publisher");
        EXPECT_EQ(static_cast<wxTextCtrl*>(d.FindWindow(1215))->GetValue(), "Tank Cars.xml");
        EXPECT_FALSE(d.FindWindow(1)->IsEnabled()); // no output folder yet
        static_cast<wxTextCtrl*>(d.FindWindow(1221))->ChangeValue(wxString::FromUTF8(pub.string()));
        // ChangeValue sends no text event, so the checks that enable the button are run by hand.
        dlg->RunChecks();
        ASSERT_TRUE(d.FindWindow(1)->IsEnabled());
        wxCommandEvent publish(wxEVT_BUTTON, 1);
        publish.SetEventObject(d.FindWindow(1));
        d.ProcessWindowEvent(publish);
        published = d.GetReturnCode() == IDOK;
        // If publishing did not close the dialog, it is cancelled here so that DoModal can return.
        if (!published)
            d.EndModal(wxID_CANCEL);
    });
    CCarCollPublishDlg dialog(coll, GetKZMApp()->MainFrame());
    dialog.DoModal();
    EXPECT_TRUE(published);
    EXPECT_EQ(boxes.LastText(), "Collection published: " + CString(pub.string()));
    // File and folder names are expected in lower case.
    EXPECT_TRUE(fs::exists(pub / "tank cars.xml"));
    EXPECT_TRUE(fs::exists(pub / "tank cars" / "tank.png"));
    EXPECT_FALSE(fs::exists(pub / "tank cars" / "tank_t.png"));
    EXPECT_EQ(GetSettings()[SettingNo::CarPublishOutputDir].value, CString(pub.string()));
}

} // namespace doctest
