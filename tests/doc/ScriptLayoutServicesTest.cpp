// The application's answers to the "$LAYOUT" family: which open layout a
// name finds, which one is current, bringing one to the top and the title
// following a new name.
#include "DocTestFixture.h"

#include "app/AppSysPropServices.h"

namespace script_layout_services_test {

using namespace doctest;

class ScriptLayoutServices : public DocTest {};

TEST_F(ScriptLayoutServices, OpenLayoutsAreFoundByNameOrFileAndBroughtUp)
{
    CKZMDoc* first = OpenActive("first");
    CKZMDoc* second = OpenActive("second");
    ASSERT_TRUE(first && second);
    first->GetLayout().SetName("Harbour");
    CAppSysPropServices& services = AppSysPropServices();

    EXPECT_EQ(services.FindOpenLayout("harbour"), &first->GetLayout());
    EXPECT_EQ(services.FindOpenLayout("SECOND.kzm"), &second->GetLayout());
    EXPECT_EQ(services.FindOpenLayout("first"), nullptr); // a file name counts with its extension
    EXPECT_EQ(services.GetCurrentLayout(), &second->GetLayout());

    services.ActivateLayout(first->GetLayout());
    Pump();
    EXPECT_EQ(services.GetCurrentLayout(), &first->GetLayout());

    first->GetLayout().SetName("Mill Town");
    services.OnLayoutRenamed(first->GetLayout());
    EXPECT_TRUE(first->GetTitle().StartsWith("Mill Town")) << first->GetTitle();
}

} // namespace script_layout_services_test
