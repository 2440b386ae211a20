// The module presets the New Layout dialog offers: N-scale module sizes in
// layout units (4414 are 24 model inches at 1:160).
#pragma once

#include <cstdint>

struct ModulePreset {
    const char* name;
    int32_t width;
    int32_t depth;
    int32_t scaleIndex;
};

inline constexpr ModulePreset NTrakModuleSizes[] = {
    {"NTrak 2'", 4414, 4414, 1},
    {"NTrak 4'", 8828, 4414, 1},
    {"NTrak 6'", 13242, 4414, 1},
    {"NTrak 8'", 17656, 4414, 1},
};
inline constexpr int NTrakModuleSizeCount = 4;

// What choosing a preset row sets in the dialog.
struct ModulePresetChoice {
    int32_t width = 0;
    int32_t depth = 0;
    // The scale list's position of the row's scale.
    int scaleListPos = -1;
};

// Row i of the table; a negative row counts as 0, one past the end as the last.
ModulePresetChoice ChooseModulePreset(int row);
