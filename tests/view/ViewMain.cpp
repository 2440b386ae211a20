// View tests draw through the toolkit: it is started on the display (Xvfb
// under test.sh) before the tests run.
#include "common/ToolkitStart.h"

int main(int argc, char** argv)
{
    return RunTestsWithPlainToolkit(argc, argv);
}
