#include "view/tools/Tool.h"

#include <algorithm>
#include <vector>

#include "view/tools/DragTask.h"

namespace {

RunTool& DefaultRunTool()
{
    static RunTool tool;
    return tool;
}

Tool* g_current = nullptr;
std::vector<Tool*> g_tools;

} // namespace

Tool::Tool(ToolKind kind) : m_kind(kind) {}

Tool::~Tool() = default;

void Tool::Activate()
{
    g_current = this;
    m_pressTime = m_releaseTime = 0;
}

bool Tool::OnLButtonDown(CKZMView& view, const wxPoint& /*point*/, int /*keyFlags*/)
{
    m_view = &view;
    return false;
}

bool Tool::OnMouseMove(CKZMView& view, const wxPoint& /*point*/, int /*keyFlags*/)
{
    m_view = &view;
    return false;
}

bool Tool::OnLButtonUp(const wxPoint& /*point*/, int /*keyFlags*/)
{
    return false;
}

bool Tool::SetToolCursor(CKZMView& /*view*/, const CPoint& /*point*/, bool /*shift*/)
{
    return false;
}

void Tool::CancelDrag()
{
    m_pressed = false;
}

bool Tool::OnSetCursor(CKZMView& /*view*/, const CPoint& /*point*/, bool /*shift*/)
{
    return false;
}

void Tool::ClearSelection(bool /*alsoTrain*/) {}

CString Tool::GetPositionText() const
{
    return {};
}

bool Tool::FindObjectAt(const CPoint& /*point*/, int /*kindMask*/, int& /*number*/,
                        int& /*kind*/, RRObj** /*object*/, bool /*remember*/)
{
    return false;
}

bool Tool::FindCarAt(const CPoint& /*point*/, int& /*carNumber*/, int& /*kind*/, Car** /*car*/)
{
    return false;
}

void Tool::ClearDragState() {}

void Tool::NudgeSelection(int /*dx*/, int /*dy*/) {}

bool RunTool::OnLButtonUp(const wxPoint& /*point*/, int /*keyFlags*/)
{
    return false;
}

Tool& GetCurrentTool()
{
    return g_current ? *g_current : DefaultRunTool();
}

Tool* SetCurrentTool(Tool* tool)
{
    Tool* before = g_current;
    g_current = tool;
    return before;
}

void SwitchTool(Tool& tool)
{
    Tool& current = GetCurrentTool();
    if (&current == &tool)
        return;
    current.Deactivate();
    tool.Activate();
}

void RegisterTool(Tool* tool)
{
    if (tool && std::find(g_tools.begin(), g_tools.end(), tool) == g_tools.end())
        g_tools.push_back(tool);
}

void UnregisterTool(Tool* tool)
{
    g_tools.erase(std::remove(g_tools.begin(), g_tools.end(), tool), g_tools.end());
    if (g_current == tool)
        g_current = nullptr;
}

Tool* FindTool(ToolKind kind)
{
    for (Tool* t : g_tools)
        if (t->GetKind() == kind)
            return t;
    return nullptr;
}
