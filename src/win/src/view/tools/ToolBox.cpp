/*
 * Owns the program's tools and turns numeric command ids into actions on them. Two tables and two
 * layer ids translate an id into a tool kind, a scenery shape or a scenery layer, and the run,
 * enabled and checked functions all start from that translation. Tools are then looked up through
 * the registry that the constructor fills, so a command whose kind has no registered tool counts
 * as disabled and is not run.
 */
#include "view/tools/ToolBox.h"

#include "view/tools/CircleTool.h"
#include "view/tools/EditTool.h"
#include "view/tools/ResizeTool.h"
#include "view/tools/SceneryTool.h"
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

struct SceneryShapeCommand {
    int id;
    int shape;
};

// "Rectangle", "Ellipse", "Text", "Line/Poly", "Edit Scn", "Painter".
constexpr SceneryShapeCommand kSceneryShapeCommands[] = {
    {33116, SHAPE_RECT},    {33118, SHAPE_ELLIPSE}, {33119, SHAPE_TEXT},
    {33117, SHAPE_POLYGON}, {33121, SHAPE_SELECT},  {33135, SHAPE_RECOLOR},
};
constexpr int kForegroundCommand = 33124;
constexpr int kBackgroundCommand = 33125;

SceneryTool* FindSceneryTool()
{
    return static_cast<SceneryTool*>(FindTool(ToolKind::Scenery));
}

} // namespace

ToolBox::ToolBox()
{
    // Each tool class adds its one instance here.
    Add(std::make_unique<RunTool>());
    Add(std::make_unique<TrackTool>());
    Add(std::make_unique<CircleTool>());
    Add(std::make_unique<TurntableTool>());
    Add(std::make_unique<EditTool>());
    Add(std::make_unique<SceneryTool>());
    Add(std::make_unique<ResizeTool>());
    if (Tool* run = FindTool(ToolKind::Run))
        SetCurrentTool(run);
}

ToolBox::~ToolBox()
{
    // The body runs before m_tools is destroyed, so each pointer leaves the registry while its
    // tool still exists.
    for (auto& tool : m_tools)
        UnregisterTool(tool.get());
    SetCurrentTool(nullptr);
}

void ToolBox::Add(std::unique_ptr<Tool> tool)
{
    // Registration must come before the move, which leaves the parameter null. The registered
    // address stays valid when the vector grows, because only the owning pointers move.
    RegisterTool(tool.get());
    m_tools.push_back(std::move(tool));
}

int SceneryShapeForCommand(int commandId)
{
    for (const SceneryShapeCommand& c : kSceneryShapeCommands)
        if (c.id == commandId)
            return c.shape;
    return 0;
}

// Layer 0 is a real layer, so "none" is -1 here, unlike the 0 used for shapes.
int SceneryLayerForCommand(int commandId)
{
    return commandId == kForegroundCommand ? 0 : commandId == kBackgroundCommand ? 1 : -1;
}

std::optional<ToolKind> ToolKindForCommand(int commandId)
{
    for (const ToolCommand& c : kToolCommands)
        if (c.id == commandId)
            return c.kind;
    // For example, 33125 is in neither table but gives layer 1, so it selects the scenery tool.
    if (SceneryShapeForCommand(commandId) != 0 || SceneryLayerForCommand(commandId) != -1)
        return ToolKind::Scenery;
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
    if (const int layer = SceneryLayerForCommand(commandId); layer != -1) {
        // The layer's own selection goes: the tool starts afresh on the new one.
        Tool& current = GetCurrentTool();
        // SwitchTool does nothing for the current tool, so a layer change bypasses it and must
        // deactivate the outgoing tool itself. The test keeps a current scenery tool from being
        // deactivated twice.
        if (&current != tool)
            current.Deactivate();
        auto* scenery = static_cast<SceneryTool*>(tool);
        scenery->Deactivate();
        scenery->SetLayer(layer);
        scenery->Activate();
        return true;
    }
    SwitchTool(*tool);
    // Runs even when the scenery tool was already current, so shapes can change without a switch.
    // The cast holds because a nonzero shape always maps to the scenery kind.
    if (const int shape = SceneryShapeForCommand(commandId))
        static_cast<SceneryTool*>(tool)->SetShapeKind(shape);
    return true;
}

bool IsToolCommandEnabled(int commandId)
{
    return ToolForCommand(commandId) != nullptr;
}

bool IsToolCommandChecked(int commandId)
{
    Tool* tool = ToolForCommand(commandId);
    if (!tool)
        return false;
    // The layer buttons show the layer whichever tool is current.
    if (const int layer = SceneryLayerForCommand(commandId); layer != -1)
        return FindSceneryTool()->GetLayer() == layer;
    if (tool != &GetCurrentTool())
        return false;
    const int shape = SceneryShapeForCommand(commandId);
    // Commands without a shape need only their tool to be current; 33116 also needs the shape to
    // be SHAPE_RECT.
    return shape == 0 || FindSceneryTool()->GetShapeKind() == shape;
}
