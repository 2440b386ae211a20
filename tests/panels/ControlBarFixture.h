// The fixture of the Control Bar tests: the shipped sample open on the
// display with its local freight selected, the bar showing it.
#pragma once

#include <optional>

#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "panels/BarButtons.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBar.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace controlbarfixture {

using namespace doctest;

class ControlBarTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        bar = GetPanelBarWindow();
        ASSERT_NE(bar, nullptr);
        // The bar outlives the test: it shows the buttons of this test's
        // setting, whatever an earlier test chose.
        Show(kBarOpts);
        view = OpenSampleOnScreen();
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        Trains& trains = doc->GetLayout().GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i)
            if (trains.GetTrainAt(i)->GetDisplayName() == "Local Freight")
                doc->SelectTrain(i);
        train = doc->GetSelectedTrain();
        ASSERT_NE(train, nullptr);
        ASSERT_EQ(train->GetDisplayName(), "Local Freight");
        uitest::Settle(100);
    }
    void TearDown() override
    {
        GetCtlPanelMgr().SetCurrentTrain(nullptr);
        if (GetPanelBarWindow())
            Show(m_barOptsBefore);
        ViewTest::TearDown();
    }
    template <class T>
    T* Button(const char* name)
    {
        return dynamic_cast<T*>(bar->GetStrip()->FindButtonNamed(name));
    }
    static void Show(const char* opts)
    {
        GetSettings()[SettingNo::ControlBarOpts].value = opts;
        CPanelBar* bar = GetPanelBarWindow();
        bar->GetStrip()->DestroyButtons();
        bar->GetStrip()->CreateButtons();
        bar->GetStrip()->LayoutButtons(wxRect(bar->GetStrip()->GetClientSize()));
    }
    // The buttons a drive over the sample uses; all null unless each is shown.
    struct DrivingButtons {
        CTBSliderButtonEx* slider = nullptr;
        CTBMPHButton* mph = nullptr;
        CTBHornButton* horn = nullptr;
        CTBLoadButton* load = nullptr;
    };
    DrivingButtons FindDrivingButtons()
    {
        DrivingButtons b{Button<CTBSliderButtonEx>("Slider"), Button<CTBMPHButton>("MPH"),
                         Button<CTBHornButton>("Horn"), Button<CTBLoadButton>("Load")};
        return b.slider && b.mph && b.horn && b.load ? b : DrivingButtons{};
    }
    // Room for the cars, as a user makes it: the splitter at the buttons'
    // narrow width (stored, so the bar keeps it); put back after the test.
    void MakeRoomForCars()
    {
        const ButtonLayout layout = bar->GetStrip()->ComputeLayout(wxRect(bar->GetClientSize()));
        ASSERT_GT(layout.narrowWidth, 0);
        CString place;
        place.Format("%d", layout.narrowWidth);
        m_place.emplace(SettingNo::ControlBarWidth, place);
        bar->LayoutBar();
        Pump();
    }
    double Mph() const { return RRUPerSecToMph(train->GetDesiredSpeed()); }
    // Types into the read-out's entry and presses Enter, as a user would.
    static void TypeSpeed(CTBMPHButton& mph, const char* text)
    {
        wxTextCtrl* edit = dynamic_cast<wxTextCtrl*>(mph.GetSpeedEdit());
        ASSERT_NE(edit, nullptr);
        if (text)
            edit->SetValue(text);
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        edit->GetEventHandler()->ProcessEvent(enter);
        Pump();
    }

    ScopedSetting maxMph{SettingNo::MaxMPH, "100"};
    ScopedSetting units{SettingNo::SpeedUnits, "0"};
    ScopedSetting yard{SettingNo::AllowYardMode, "0"};
    static constexpr const char* kBarOpts = "rhulcms";
    // Taken before `opts` changes it: the buttons the bar goes back to.
    const CString m_barOptsBefore = GetSettings()[SettingNo::ControlBarOpts].value;
    ScopedSetting opts{SettingNo::ControlBarOpts, kBarOpts};
    std::optional<ScopedSetting> m_place;
    CPanelBar* bar = nullptr;
    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    Train* train = nullptr;
};

} // namespace controlbarfixture
