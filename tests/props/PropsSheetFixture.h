// A layout open in a real child frame with one train of three cars
// ("AB 1", "AB 2", "AB 3", 700 x 175 units each), the first car selected,
// and helpers that open the "Layout Properties" sheet and type into it.
#pragma once

#include <wx/textctrl.h>

#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "foundation/StringHelpers.h"
#include "kit/WxText.h"
#include "props/PropsServices.h"
#include "props/PropsSheet.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace propstest {

// Records the horn previews instead of playing them.
class RecordingPropsServices : public PropsServices {
public:
    RecordingPropsServices() : m_previous(SetPropsServices(this)) {}
    ~RecordingPropsServices() override { SetPropsServices(m_previous); }
    void PlayTrainSound(int kind, const CString& file) override { played.push_back({kind, file}); }
    bool PickSound(wxWindow*, const CString&, const CString&, CString& chosen) override
    {
        ++picks;
        if (pickAnswer.IsEmpty())
            return false;
        chosen = pickAnswer;
        return true;
    }
    std::vector<CString> GetRunningSoundNames() override { return {"Diesel", "Steam"}; }
    std::vector<CString> GetWebRunningSoundSets() override { return web; }
    void DownloadRunningSounds(wxWindow*) override { ++downloads; }

    struct Played {
        int kind;
        CString file;
    };
    std::vector<Played> played;
    CString pickAnswer;
    int picks = 0;
    std::vector<CString> web;
    int downloads = 0;

private:
    PropsServices* m_previous;
};

class PropsSheetTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The sheet remembers the page it was last closed on for the whole
        // run; each test starts from the program's first opening.
        m_rememberedPage = CPropsSheet::GetRememberedPage();
        CPropsSheet::SetRememberedPage(0);
        doc = OpenActive("props");
        ASSERT_TRUE(doc);
        Trains& trains = doc->GetLayout().GetTrains();
        auto* train = new Train(&trains);
        for (int i = 1; i <= 3; ++i) {
            Car car;
            car.id = 10 + i;
            car.SetLength(700);
            car.SetWidth(175);
            car.SetLabel(CString("AB ") + IntToStr(i));
            train->AddCar(car);
        }
        trains.AddTrain(train);
        trains.SelectCar(LayoutTrain().GetCar(0));
    }
    void TearDown() override
    {
        if (CPropsSheet* sheet = FindLayoutPropertiesSheet(doc))
            sheet->Destroy();
        doctest::Pump();
        DocTest::TearDown();
        CPropsSheet::SetRememberedPage(m_rememberedPage);
    }

    Train& LayoutTrain() { return *doc->GetLayout().GetTrains().GetTrainAt(0); }
    Car& LayoutCar(int index = 0) { return *LayoutTrain().GetCar(index); }

    CPropsSheet* Open(int page)
    {
        CPropsSheet* sheet = OpenLayoutPropertiesSheet(*doc, page);
        doctest::Pump();
        return sheet;
    }

    // Types the text into the sheet's active page's edit as the user would:
    // the control's change event follows.
    static void Type(CPropsSheet& sheet, int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(sheet.GetActivePage()->FindWindow(id));
        ASSERT_TRUE(edit) << id;
        edit->SetValue(wxString::FromUTF8(text));
    }
    static void Click(wxWindow& window, int id)
    {
        wxWindow* control = window.FindWindow(id);
        ASSERT_TRUE(control) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(e);
        doctest::Pump();
    }
    CKZMDoc* doc = nullptr;

private:
    int m_rememberedPage = 0;
};

} // namespace propstest
