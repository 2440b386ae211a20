// The program's mouse tools: one instance of each tool class, made at start
// with the run tool current and gone at the end, and the commands that make
// a tool current.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "view/tools/Tool.h"

class ToolBox {
public:
    // Makes and registers every tool; the run tool becomes current.
    ToolBox();
    ~ToolBox();
    ToolBox(const ToolBox&) = delete;
    ToolBox& operator=(const ToolBox&) = delete;

private:
    void Add(std::unique_ptr<Tool> tool);

    std::vector<std::unique_ptr<Tool>> m_tools;
};

// The tool kind a tool-switch command selects ("Straight", "Circle",
// "Edit Track", "Turntable", "Run", the scenery shapes and layers); none for
// any other command.
std::optional<ToolKind> ToolKindForCommand(int commandId);
// The scenery tool's shape kind a command chooses; 0 for none.
int SceneryShapeForCommand(int commandId);
// The scenery layer a command chooses (0 "Foreground", 1 "Background"); -1 for none.
int SceneryLayerForCommand(int commandId);
// Switches to the command's tool (a shape command also sets the scenery
// tool's shape; a layer command deactivates and activates the scenery tool
// again on its layer); false when the command is not a tool command or its
// tool is not built.
bool RunToolCommand(int commandId);
// The command's tool is built; checked when it is the current tool (in the
// command's shape), or for a layer command when that layer is the tool's.
bool IsToolCommandEnabled(int commandId);
bool IsToolCommandChecked(int commandId);
