// The maintenance actions of the developer's Debug Dialog. Each is handed
// the dialog's File and Aux texts and its output box; a listing that has
// nowhere else to go is left in the output box, which the dialog shows when
// the action returns.
#pragma once

#include "CString.h"

class wxWindow;

struct DevActionIO {
    CString& file;
    CString& aux;
    CString& output;
    wxWindow* parent = nullptr; // owner of message boxes and pickers
};

using DevActionFn = void (*)(DevActionIO& io);

// Folder listings and catalogues (DevCatalogs.cpp).
void ExportChooserTreesToXml(DevActionIO& io);
void CreateDiscLayoutChooser(DevActionIO& io);
void SortAndCompareTextFiles(DevActionIO& io);
void DirListingToXml(DevActionIO& io);
void ExportSubroutineFolderList(DevActionIO& io);
void FileListToBatch(DevActionIO& io);

// Pictures, HTML tables and the help index (DevImages.cpp).
void ProcessHelpBookmarks(DevActionIO& io);
void DeleteSmallCarImages(DevActionIO& io);
void WhitenNearWhitePixels(DevActionIO& io);
void TabTextToHtmlTable(DevActionIO& io);
void ImageFolderTo2ColTables(DevActionIO& io);
void ImageFolderToThumbnailTable(DevActionIO& io);
void BuildToolbarSvgsFromCsv(DevActionIO& io);
void BitmapToPng32(DevActionIO& io);

// Strings, resource texts and collection checks (DevStrings.cpp).
void ListCollectionLoadAarCodes(DevActionIO& io);
void ShowExtResourceStrings(DevActionIO& io);
void DumpQuotedStrings(DevActionIO& io);
void CheckMissingLoads(DevActionIO& io);
void ConvertRcToCsv(DevActionIO& io);
void CsvToRc(DevActionIO& io);
void CheckDuplicateLoadNames(DevActionIO& io);
void DumpMenus(DevActionIO& io);

// Layout folder batches, listings and small actions (DevBatches.cpp).
void ListSceneryAndLoadNames(DevActionIO& io);
void ListLayoutCollections(DevActionIO& io);
void RenumberActiveLayout(DevActionIO& io);
void ListAllCartypeNames(DevActionIO& io);
void ProcessLocosAndTenders(DevActionIO& io);
void ListScriptReference(DevActionIO& io);
void ExtractLayoutNotes(DevActionIO& io);
void MakeLayoutThumbnails(DevActionIO& io);
void ListLoadsForEveryAar(DevActionIO& io);
void MakeLayoutGallery(DevActionIO& io);
void ImportAoVarDefinitions(DevActionIO& io);
void DumpToolBars(DevActionIO& io);
void FindDuplicateCollections(DevActionIO& io);
