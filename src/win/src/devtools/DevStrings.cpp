// Placeholder bodies, replaced as the actions are written.
#include "devtools/DevActions.h"

void ListCollectionLoadAarCodes(DevActionIO& /*io*/) {}
void ShowExtResourceStrings(DevActionIO& /*io*/) {}
void DumpQuotedStrings(DevActionIO& /*io*/) {}
void CheckMissingLoads(DevActionIO& /*io*/) {}
void ConvertRcToCsv(DevActionIO& /*io*/) {}
void CsvToRc(DevActionIO& /*io*/) {}
void CheckDuplicateLoadNames(DevActionIO& /*io*/) {}
void DumpMenus(DevActionIO& /*io*/) {}
