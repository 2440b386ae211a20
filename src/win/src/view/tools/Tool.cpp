#include "view/tools/Tool.h"

#include <algorithm>
#include <vector>

namespace {

Tool& DefaultRunTool()
{
    static Tool tool(ToolKind::Run);
    return tool;
}

Tool* g_current = nullptr;
std::vector<Tool*> g_tools;

} // namespace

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
