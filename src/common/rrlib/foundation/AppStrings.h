// The program's fixed texts that several parts read: content-folder file
// filters, names of files and folders, web locations, the version text,
// tips and defaults. They are plain character arrays so that they exist
// before any start-up code runs and never depend on the order in which
// source files are initialised. The maker's web site is a setting (its
// address joins the paths below); the addresses on it are built here.
#pragma once

#include "CString.h"

namespace AppStrings {

// --- file filters of the content folders
inline constexpr char FilterCartypes[] = "*.xml";
inline constexpr char FilterDecals[] = "*.png;*.bmp;*.jpg;*.gif;*.jfif";
inline constexpr char FilterLayouts[] = "*.kzm";
inline constexpr char FilterScenery[] = "*.bmp;*.jpg;*.png;*.gif;*.anm;*.scn";
inline constexpr char FilterSounds[] = "*.wav";

// The filter of a content folder by the first word its name contains,
// ignoring case: Scenery, Layouts, Cartypes, Sounds, Decals; empty when
// none.
CString FilterForContentFolder(const CString& folderName);

// --- the program
inline constexpr char AppVersionText[] = "9.0.0";
inline constexpr char AppBuildDate[] = "9 Mar 2025";

// --- the maker's web site: paths below its address
inline constexpr char NewVersionPagePath[] = "Site3/download_latest.html";
inline constexpr char WebChooserTreePath[] = "WebDL2/wchoosers.xml";
// The folder the car-code table (in each edition) is downloaded from.
inline constexpr char CarCodesWebFolder[] = "WebDL2";
inline constexpr char AwardVideoWebPath[] = "Goods/Videos/";

// The site's address without a trailing "/"; empty when none is set, and
// then every address below is empty too.
CString WebSiteRoot();
CString NewVersionPage();
CString CarCodesWebFile();
// Ends in "/": a video's address is this followed by "train%02d.wmv".
CString AwardVideoWebFolder();

// --- files and folders
inline constexpr char CarCodesFileName[] = "carcodes.csv";
// Subfolder of the user's cache folder that holds the award videos.
inline constexpr char AwardVideoCacheFolder[] = "VL_tvids";

// --- texts and defaults
inline constexpr char NoneEntryText[] = "<none>";
inline constexpr char ControlBarDefaultOpts[] = "rhulcms";
inline constexpr char MapLegendFontSpec[] = "12,0,0,0,Arial";
inline constexpr char ComboItemSeparator[] = "|";
inline constexpr char ScriptListTip[] = "Click to view a script, double-click to edit";
inline constexpr char SubroutineListTip[] =
    "Click to view a subroutine, double-click to edit in Notepad";
inline constexpr char SysPropErrorValue[] = "$_ERROR";
inline constexpr char DriveCopyIntro[] =
    "For faster operation and longer drive life, use this dialog to copy the contents of the "
    "drive to a folder of your choice.";
inline constexpr char DriveCopySteps[] =
    "1. Enter or browse to a destination folder. If the folder does not exist, it will be "
    "created.\n2. Click Go. The copy begins. If you interrupt, the new folder will not take "
    "effect.\n3. Once the copy completes, the folder will become the new VD source.\nYou can "
    "then unmount the drive and store it for safekeeping.";
// Written in place of a file's own time ("%m/%d/%Y %H:%M:%S") when the
// developer tools ask for a fixed time.
inline constexpr char DevFixedTimeStamp[] = "11/24/2015 06:52:00";

} // namespace AppStrings
