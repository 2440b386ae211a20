// Menu-command lines of scripts run in the program on the shipped sample
// layout: a train and a car picked by name, the train named from the line's
// text without a dialog, and a View menu command sent to the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/ViewTestFixture.h"
#include "script/CScript.h"
#include "script/ScriptErrors.h"
#include "script/ScriptExecutor.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace menu_statements_test {

using namespace doctest;

class MenuStatements : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_previousErrors = SetScriptErrorCallback([this](const CString& text) { errors.push_back(text.str()); });
    }
    void TearDown() override
    {
        SetScriptErrorCallback(m_previousErrors);
        ViewTest::TearDown();
    }
    void Run(const CString& text)
    {
        CScript script(text);
        ASSERT_TRUE(script.Compile()) << text.str();
        for (int i = 0; i < 100 && script.Step(ExecuteStatement, nullptr) && !script.IsWaiting(); ++i) {
        }
    }

    std::vector<std::string> errors;

private:
    ScriptErrorCallback m_previousErrors;
};

TEST_F(MenuStatements, TrainAndCarAreChosenByName)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Trains& trains = view->GetKZMDoc()->GetLayout().GetTrains();
    Train* freight = trains.FindTrain("VM 101");
    ASSERT_NE(freight, nullptr);
    ASSERT_GE(freight->GetCarCount(), 3);
    const CString label = freight->GetCar(2)->GetLabel(true);

    Run("Train \"VM 101\"\r\nTrain Car '" + label + "'");
    EXPECT_EQ(trains.GetSelectedTrain(), freight);
    EXPECT_EQ(freight->GetSelectedCarIndex(), 2);

    // A car the selected train does not have changes nothing.
    Run("train car nosuch");
    EXPECT_EQ(freight->GetSelectedCarIndex(), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MenuStatements, TheNameCommandTakesTheLinesText)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Trains& trains = view->GetKZMDoc()->GetLayout().GetTrains();
    Train* freight = trains.FindTrain("VM 101");
    ASSERT_NE(freight, nullptr);
    Run("Train VM 101\r\nTrain Name Local Freight");
    EXPECT_EQ(freight->GetName(), "Local Freight");
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());
}

TEST_F(MenuStatements, AViewMenuCommandReachesTheMainWindow)
{
    ASSERT_NE(OpenSample(), nullptr);
    wxWindow* map = Frame().GetPaneWindow(ID_PANE_MAP);
    ASSERT_NE(map, nullptr);
    const bool before = Frame().IsPaneShown(map);
    Run("View Map");
    EXPECT_EQ(Frame().IsPaneShown(map), !before);
    Run("LET was = $VIEW(Toggle, Map View)");
    EXPECT_EQ(Frame().IsPaneShown(map), before);
    EXPECT_TRUE(errors.empty());
}

} // namespace menu_statements_test
