// The chooser-tree side of the catalogue actions (DevCatalogs.cpp): the
// pieces of the web collection catalogue and the content disc's layout
// chooser, and where the sorted copies for the diff program go.
#pragma once

#include "CString.h"

class FavItemsList;

// The five top-level chooser folders of the web collection catalogue, in
// the order it lists them.
inline constexpr const char* kWebCatalogFolders[] = {"Cartypes", "Layouts", "Sounds", "Scenery",
                                                     "Decals"};

// The XML text of the named folder (found ignoring case) with all below it,
// leaving out "CD Layouts" and "Recent" folders; empty when the tree has no
// such folder.
CString ChooserFolderToXmlText(const FavItemsList& tree, const CString& folderName);
// The web collection catalogue of the tree's five folders.
CString ChooserTreesCatalogText(const FavItemsList& tree, const CString& address);
// The chooser file of the layouts below the disc folder (see DiscChooserText).
CString MakeDiscLayoutChooserText(const CString& discFolder);
// A new private folder (ending in '/') for one comparison's sorted copies
// in the user's cache, those of earlier comparisons removed; empty when
// none could be made.
CString NewSortedCopyFolder();
