// Drawing tests need the toolkit started on a display (Xvfb under test.sh).
#include "common/ToolkitStart.h"

int main(int argc, char** argv)
{
    return RunTestsWithPlainToolkit(argc, argv);
}
