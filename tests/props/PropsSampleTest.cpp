// The car pages over the shipped sample layout, driven as a user would:
// a car picked, its properties opened, a taken ID and a zero size refused,
// a rename applied and undone.
#include <filesystem>

#include <gtest/gtest.h>

#include "PropsSheetFixture.h"
#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "kit/PropertySheet.h"
#include "props/CarPropsPages.h"
#include "undo/TaskMgr.h"

namespace propssampletest {

namespace fs = std::filesystem;

class PropsSampleTest : public doctest::DocTest {
protected:
    void TearDown() override
    {
        if (CPropsSheet* sheet = FindLayoutPropertiesSheet(doc))
            sheet->Destroy();
        doctest::Pump();
        DocTest::TearDown();
    }
    CKZMDoc* doc = nullptr;
};

TEST_F(PropsSampleTest, RenamingACarIsCheckedAppliedAndUndone)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    doc = Open(p);
    ASSERT_TRUE(doc);
    doc->GetFirstView()->Activate(true);
    Trains& trains = doc->GetLayout().GetTrains();
    ASSERT_GT(trains.GetCount(), 0);
    Train& train = *trains.GetTrainAt(0);
    ASSERT_GE(train.GetCarCount(), 2);
    Car& car = *train.GetCar(0);
    const CString label = car.GetLabel(true);
    CString other = train.GetCar(1)->GetLabel(true);
    const int width = car.GetWidth();
    doc->OpenCarProperties(car);
    doctest::Pump();
    CPropsSheet* sheet = FindLayoutPropertiesSheet(doc);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), 0);
    auto type = [&](int id, const CString& text) {
        auto* edit = dynamic_cast<wxTextCtrl*>(sheet->GetActivePage()->FindWindow(id));
        ASSERT_TRUE(edit) << id;
        edit->SetValue(ToWx(text));
    };
    auto click = [&](int id) {
        wxWindow* button = sheet->FindWindow(id);
        ASSERT_TRUE(button) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
        doctest::Pump();
    };

    CString lower = other;
    lower.MakeLower();
    type(1104, lower);
    boxes.Answer(IDNO);
    click(ID_APPLY_NOW);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    CString upper = other;
    upper.MakeUpper();
    EXPECT_EQ(boxes.Shown()[0].text.Find("Car ID '" + upper + "' is already in use."), 0);
    EXPECT_EQ(car.GetLabel(false), label);

    boxes.Clear();
    type(1104, "VM 9999");
    type(1018, "0");
    click(ID_APPLY_NOW);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text.Find("Invalid car dimensions: 0 x "), 0);
    EXPECT_EQ(car.GetWidth(), width);

    // Cancel drops the edits; a fresh sheet renames the car.
    click(IDCANCEL);
    ASSERT_FALSE(FindLayoutPropertiesSheet(doc));
    boxes.Clear();
    doc->OpenCarProperties(car);
    doctest::Pump();
    sheet = FindLayoutPropertiesSheet(doc);
    ASSERT_TRUE(sheet);
    type(1104, "VM 9999");
    click(ID_APPLY_NOW);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(car.GetLabel(false), CString("VM 9999"));
    EXPECT_EQ(car.GetWidth(), width);
    sheet->SetActivePage(1);
    doctest::Pump();
    const CString title = FromWx(sheet->GetActivePage()->FindWindow(1175)->GetLabel());
    EXPECT_EQ(title.Find("VM 9999 --- "), 0) << title.c_str();

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(car.GetLabel(false), label);
    sheet->Refresh(true);
    const CString back = FromWx(sheet->GetActivePage()->FindWindow(1175)->GetLabel());
    EXPECT_EQ(back.Find(label + " --- "), 0) << back.c_str();
}

} // namespace propssampletest
