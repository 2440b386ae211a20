// The folder browser and file-name dialog shown with real wx dialogs.
#pragma once

#include "foundation/FileRefs.h"

// Called on the main thread, each method runs a modal dialog and returns once it closes; an empty
// result means that nothing was chosen. The class adds no state of its own between calls.
class CWxFolderBrowser : public IFolderBrowser {
public:
    CString BrowseForFolder(const char* title, const char* startFolder) override;
    CString AskFileName(const char* filter, const char* defaultExtension, const char* initialName,
                        bool open) override;
    CString AskFileNameInFilter(const char* filter, const char* defaultExtension,
                                const char* initialName, bool open, int filterIndex) override;
    std::vector<CString> AskFileNames(const char* filter, const char* defaultExtension,
                                      const char* initialName) override;
};
