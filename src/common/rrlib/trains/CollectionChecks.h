// Checks of the developer tools over the collection manager's car and load
// collections: the AAR codes they use, collections that fail to read and
// load names that two load collections share. Each answers a listing for
// the developer; none changes a collection or writes a file.
#pragma once

#include <vector>

#include "CString.h"

// Appends the code when it is not empty, the AAR code table knows it and
// the list does not hold it yet (ignoring case).
void AddKnownAarCode(const CString& code, std::vector<CString>& codes);
// Every code of a load's code list text, through AddKnownAarCode.
void AddAarCodeList(const CString& listText, std::vector<CString>& codes);
// The codes of the types of every car collection that is not a load
// collection, reading collections never tried; one "Coll %s type %s"
// line per type goes to `lines` when given.
void CollectCarTypeAarCodes(std::vector<CString>& codes, std::vector<CString>* lines = nullptr);
// The codes of every load's code list ("$" header names are passed over);
// one "Load %s folder %s" line per load found goes to `lines` when given.
void CollectLoadAarCodes(std::vector<CString>& codes, std::vector<CString>* lines = nullptr);

// "List carcoll/load aarcodes": the type and load lines, then the codes.
CString ListCollectionLoadAarCodes();
// "Check for missing loads": reads every car collection that is not a load
// collection from its file again and names those that fail.
CString CheckMissingLoads();
// "Check for dup load names": each load name met in an earlier load
// collection (ignoring case) with the collections of both.
CString CheckDuplicateLoadNames();
