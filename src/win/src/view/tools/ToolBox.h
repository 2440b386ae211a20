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
// "Edit Track", "Turntable", "Run"); none for any other command.
std::optional<ToolKind> ToolKindForCommand(int commandId);
// Switches to the command's tool; false when the command is not a tool
// command or its tool is not built.
bool RunToolCommand(int commandId);
// The command's tool is built, and is the current tool.
bool IsToolCommandEnabled(int commandId);
bool IsToolCommandChecked(int commandId);
