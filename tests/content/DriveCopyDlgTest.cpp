// The "VL Drive Copy" dialog: the space the copy needs, the free space of
// the file system that would hold the typed folder (named by its mount
// point, following every keystroke), Go only with a folder, the folder
// picker, and the destination kept for the next run only after Go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include <wx/textctrl.h>

#include "app/DriveCopy.h"
#include "common/TempDir.h"
#include "content/DriveCopyDlg.h"
#include "foundation/FileRefs.h"
#include "foundation/ShellOps.h"
#include "kit/ModalRun.h"

namespace drivecopydlgtest {

struct Shown {
    CString folder, label, available, required;
    bool goEnabled = false;
};

Shown Read(DriveCopyDlg& d)
{
    Shown s;
    s.folder = d.GetDlgItemText(IDC_DRIVE_COPY_FOLDER);
    s.label = d.GetDlgItemText(IDC_DRIVE_COPY_AVAILABLE_ON);
    s.available = d.GetDlgItemText(IDC_DRIVE_COPY_AVAILABLE);
    s.required = d.GetDlgItemText(IDC_DRIVE_COPY_REQUIRED);
    s.goEnabled = d.FindWindow(IDOK)->IsEnabled();
    return s;
}

// Other programs write to the disk between the dialog's reading and the
// test's: the shown free space must be the file system's within a little.
::testing::AssertionResult ShowsFreeSpaceOf(const CString& shown, const char* mountPoint)
{
    const double now = GetFreeDiskSpaceGB(mountPoint);
    double value = -1;
    char unit[4] = "";
    if (std::sscanf(shown.c_str(), "%lf %3s", &value, unit) != 2 || CString(unit) != "GB")
        return ::testing::AssertionFailure() << "\"" << shown.c_str() << "\" is not a size in GB";
    if (std::fabs(value - now) > 0.05 + now * 0.01)
        return ::testing::AssertionFailure() << shown.c_str() << " shown, " << now << " GB free on " << mountPoint;
    return ::testing::AssertionSuccess();
}

// Runs the dialog once with the steps, which end it.
int RunDialog(const std::function<void(DriveCopyDlg&)>& steps)
{
    ScriptedDialogs dialogs;
    dialogs.Answer([&](wxDialog& d) { steps(dynamic_cast<DriveCopyDlg&>(d)); });
    DriveCopyDlg dialog(nullptr);
    return dialog.DoModal();
}

void Type(DriveCopyDlg& d, const char* text)
{
    // SetValue sends the change event, as typing does.
    dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_DRIVE_COPY_FOLDER))->SetValue(wxString::FromUTF8(text));
}

void Press(DriveCopyDlg& d, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(d.FindWindow(id));
    d.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

TEST(DriveCopyDlgTest, TheFreeSpaceFollowsTheFolderAndGoNeedsOne)
{
    ScopedTempDir dir("vdcopy");
    const CString target = (dir.Path() / "copy").string().c_str();
    const int result = RunDialog([&](DriveCopyDlg& d) {
        const Shown empty = Read(d);
        EXPECT_EQ(empty.folder, "");
        EXPECT_EQ(empty.label, "Available on /");
        EXPECT_TRUE(ShowsFreeSpaceOf(empty.available, "/"));
        EXPECT_EQ(empty.required, "2.5 GB");
        EXPECT_FALSE(empty.goEnabled);
        const struct {
            const char* typed;
            const char* mountPoint;
        } cases[] = {{"/proc/none/copy", "/proc"}, {"/", "/"}, {target.c_str(), nullptr}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            Type(d, c.typed);
            const Shown s = Read(d);
            const CString mountPoint = c.mountPoint ? CString(c.mountPoint) : FindMountPoint(target.c_str());
            EXPECT_EQ(s.label, "Available on " + mountPoint);
            EXPECT_TRUE(ShowsFreeSpaceOf(s.available, mountPoint.c_str()));
            EXPECT_EQ(s.required, "2.5 GB");
            EXPECT_TRUE(s.goEnabled);
        }
        Press(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The next run starts with the folder of the last Go, not of a cancel.
    RunDialog([&](DriveCopyDlg& d) {
        EXPECT_EQ(Read(d).folder, target);
        EXPECT_EQ(d.GetFolder(), target);
        Type(d, "/proc/elsewhere");
        Press(d, IDCANCEL);
    });
    RunDialog([&](DriveCopyDlg& d) {
        EXPECT_EQ(Read(d).folder, target);
        Press(d, IDCANCEL);
    });
}

// Answers the folder picker once.
struct PickerAnswer : IFolderBrowser {
    PickerAnswer() : previous(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~PickerAnswer() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char* t, const char* start) override
    {
        title = t;
        startedAt = start;
        return answer;
    }
    CString AskFileName(const char*, const char*, const char*, bool) override { return CString(); }
    IFolderBrowser* previous;
    CString answer, title, startedAt;
};

TEST(DriveCopyDlgTest, TheBrowseButtonTakesOnlyAFolderThatExists)
{
    ScopedTempDir dir("vdbrowse");
    const CString existing = dir.Path().string().c_str();
    PickerAnswer picker;
    RunDialog([&](DriveCopyDlg& d) {
        Type(d, "/proc/typed");
        const struct {
            CString answer;
            CString folder;
        } cases[] = {{existing + "/missing", "/proc/typed"}, {CString(), "/proc/typed"}, {existing, existing}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.answer.c_str());
            picker.answer = c.answer;
            Press(d, IDC_DRIVE_COPY_BROWSE);
            EXPECT_EQ(Read(d).folder, c.folder);
        }
        EXPECT_EQ(picker.title, "Browse to destination folder");
        EXPECT_EQ(picker.startedAt, "/proc/typed");
        EXPECT_EQ(Read(d).label, "Available on " + FindMountPoint(existing.c_str()));
        Press(d, IDCANCEL);
    });
}

// The program's drive copy command asks through the dialog.
TEST(DriveCopyDlgTest, TheCommandAsksForItsFolderInTheDialog)
{
    for (const bool go : {false, true}) {
        ScriptedDialogs dialogs;
        dialogs.Answer([go](wxDialog& d) {
            auto& dialog = dynamic_cast<DriveCopyDlg&>(d);
            Type(dialog, "/proc/none/VL copy");
            Press(dialog, go ? IDOK : IDCANCEL);
        });
        CString folder;
        EXPECT_EQ(GetDriveCopyServices().AskFolder(nullptr, folder), go);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown().front().id, IDD_DRIVE_COPY);
        EXPECT_EQ(dialogs.Shown().front().title, "VL Drive Copy");
        EXPECT_EQ(folder, go ? "/proc/none/VL copy" : "");
    }
}

} // namespace drivecopydlgtest
