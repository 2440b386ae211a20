// The buttons of the frame's eight tool bars, in order, with the text label
// and the image each shows.
#pragma once

#include <vector>

struct ToolButtonDef {
    int command;       // 0 for a separator
    const char* label; // the text under the image; empty for none
    const char* image; // the image's name in the tool-bar images
};

struct ToolBarDef {
    int id;
    const char* title;
    int resource; // the tool-bar resource it was made from
    bool sub;     // a palette opened by a group button
    std::vector<ToolButtonDef> buttons;
};

// In the order the frame creates them: Main Tools, Build Tools, then the
// six sub tool bars.
const std::vector<ToolBarDef>& FrameToolBarDefs();
// The definition of that tool-bar id; null for any other id.
const ToolBarDef* FindToolBarDef(int id);
