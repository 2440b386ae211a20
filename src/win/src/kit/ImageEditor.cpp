/*
 * Turns the editor setting into a program and its argument list and hands both to a replaceable
 * launcher, which starts out as LaunchProgram.
 */
#include "kit/ImageEditor.h"

#include "foundation/Settings.h"
#include "kit/WinUtils.h"

namespace {

bool LaunchImageEditorProgram(const CString& program, const std::vector<CString>& arguments)
{
    return LaunchProgram(program, arguments);
}

ImageEditorLauncher g_imageEditorLauncher = LaunchImageEditorProgram;

} // namespace

void ImageEditorCommand(const CString& setting, const CString& file, CString& program,
                        std::vector<CString>& arguments)
{
    CString name = setting;
    name.Trim();
    // Case and outer blanks do not matter: " MSPaint " counts as the stored default and gives
    // xdg-open.
    const bool desktop = name.IsEmpty() || name.CompareNoCase("mspaint.exe") == 0 || name.CompareNoCase("mspaint") == 0;
    program = desktop ? CString("xdg-open") : name;
    arguments = {file};
}

ImageEditorLauncher SetImageEditorLauncher(ImageEditorLauncher launcher)
{
    ImageEditorLauncher previous = std::move(g_imageEditorLauncher);
    // An empty function brings the default launcher back, so g_imageEditorLauncher stays callable.
    g_imageEditorLauncher = launcher ? std::move(launcher) : ImageEditorLauncher(LaunchImageEditorProgram);
    return previous;
}

bool OpenInImageEditor(const CString& imagePath)
{
    CString program;
    std::vector<CString> arguments;
    ImageEditorCommand(GetSettings()[SettingNo::PaintExeName].value, imagePath, program, arguments);
    return g_imageEditorLauncher(program, arguments);
}
