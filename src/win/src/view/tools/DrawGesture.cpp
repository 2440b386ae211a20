#include "view/tools/DrawGesture.h"

#include "doc/DocServices.h"
#include "view/tools/DragTask.h"
#include "view/tools/Hover.h"
#include "view/tools/Tool.h"

void InstallHoverCallbacks(CDragTask& task)
{
    task.SetFeedbackAreaFn(RedrawHighlight);
    task.SetOverlayFn(DrawOverlayObjects);
}

void EndGestureWithoutEdit(Tool& tool)
{
    tool.FinishGesture();
    tool.EndDrag();
    GetDocServices().PostMainCommand(kToolRefreshCommand);
    // The messages pumped at the end may have closed the view.
    if (tool.GetView())
        tool.UpdateHoverAt(0, true);
}
