// Placeholder bodies, replaced as the actions are written.
#include "devtools/DevActions.h"

void ProcessHelpBookmarks(DevActionIO& /*io*/) {}
void DeleteSmallCarImages(DevActionIO& /*io*/) {}
void WhitenNearWhitePixels(DevActionIO& /*io*/) {}
void TabTextToHtmlTable(DevActionIO& /*io*/) {}
void ImageFolderTo2ColTables(DevActionIO& /*io*/) {}
void ImageFolderToThumbnailTable(DevActionIO& /*io*/) {}
void BuildToolbarSvgsFromCsv(DevActionIO& /*io*/) {}
void BitmapToPng32(DevActionIO& /*io*/) {}
