// Placeholder bodies, replaced as the actions are written.
#include "devtools/DevActions.h"

void ExportChooserTreesToXml(DevActionIO& /*io*/) {}
void CreateDiscLayoutChooser(DevActionIO& /*io*/) {}
void SortAndCompareTextFiles(DevActionIO& /*io*/) {}
void DirListingToXml(DevActionIO& /*io*/) {}
void ExportSubroutineFolderList(DevActionIO& /*io*/) {}
void FileListToBatch(DevActionIO& /*io*/) {}
