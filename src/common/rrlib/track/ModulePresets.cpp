/*
 * Turns a row number into a module's width, depth and scale list position, clamping the row so
 * that the table lookup stays in range.
 */
#include "track/ModulePresets.h"

#include <algorithm>

#include "track/LayoutUnits.h"

static_assert(sizeof NTrakModuleSizes / sizeof NTrakModuleSizes[0] == NTrakModuleSizeCount);

ModulePresetChoice ChooseModulePreset(int row)
{
    const ModulePreset& preset = NTrakModuleSizes[std::clamp(row, 0, NTrakModuleSizeCount - 1)];
    ModulePresetChoice choice;
    choice.width = preset.width;
    choice.depth = preset.depth;
    choice.scaleListPos = ListPosFromScaleIndex(preset.scaleIndex);
    return choice;
}
