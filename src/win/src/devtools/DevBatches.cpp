// Placeholder bodies, replaced as the actions are written.
#include "devtools/DevActions.h"

void ListSceneryAndLoadNames(DevActionIO& /*io*/) {}
void ListLayoutCollections(DevActionIO& /*io*/) {}
void RenumberActiveLayout(DevActionIO& /*io*/) {}
void ListAllCartypeNames(DevActionIO& /*io*/) {}
void ProcessLocosAndTenders(DevActionIO& /*io*/) {}
void ListScriptReference(DevActionIO& /*io*/) {}
void ExtractLayoutNotes(DevActionIO& /*io*/) {}
void MakeLayoutThumbnails(DevActionIO& /*io*/) {}
void ListLoadsForEveryAar(DevActionIO& /*io*/) {}
void MakeLayoutGallery(DevActionIO& /*io*/) {}
void ImportAoVarDefinitions(DevActionIO& /*io*/) {}
void DumpToolBars(DevActionIO& /*io*/) {}
void FindDuplicateCollections(DevActionIO& /*io*/) {}
