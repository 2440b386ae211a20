#include "view/tools/ToolBox.h"

#include "view/tools/CircleTool.h"
#include "view/tools/TrackTool.h"

namespace {

struct ToolCommand {
    int id;
    ToolKind kind;
};

constexpr ToolCommand kToolCommands[] = {
    {32776, ToolKind::Track},     {32777, ToolKind::Circle}, {32778, ToolKind::Edit},
    {32788, ToolKind::Turntable}, {172, ToolKind::Run},
};

} // namespace

ToolBox::ToolBox()
{
    // Each tool class adds its one instance here.
    Add(std::make_unique<RunTool>());
    Add(std::make_unique<TrackTool>());
    Add(std::make_unique<CircleTool>());
    Add(std::make_unique<TurntableTool>());
    if (Tool* run = FindTool(ToolKind::Run))
        SetCurrentTool(run);
}

ToolBox::~ToolBox()
{
    for (auto& tool : m_tools)
        UnregisterTool(tool.get());
    SetCurrentTool(nullptr);
}

void ToolBox::Add(std::unique_ptr<Tool> tool)
{
    RegisterTool(tool.get());
    m_tools.push_back(std::move(tool));
}

std::optional<ToolKind> ToolKindForCommand(int commandId)
{
    for (const ToolCommand& c : kToolCommands)
        if (c.id == commandId)
            return c.kind;
    return std::nullopt;
}

namespace {

// The built tool a command selects; null when none.
Tool* ToolForCommand(int commandId)
{
    const std::optional<ToolKind> kind = ToolKindForCommand(commandId);
    return kind ? FindTool(*kind) : nullptr;
}

} // namespace

bool RunToolCommand(int commandId)
{
    Tool* tool = ToolForCommand(commandId);
    if (!tool)
        return false;
    SwitchTool(*tool);
    return true;
}

bool IsToolCommandEnabled(int commandId)
{
    return ToolForCommand(commandId) != nullptr;
}

bool IsToolCommandChecked(int commandId)
{
    Tool* tool = ToolForCommand(commandId);
    return tool && tool == &GetCurrentTool();
}
