// Packaging a car collection for others: a copy of the collection file in
// an output folder and the side and top pictures of its car types in a
// folder beside it named after the file. The open collection keeps its own
// files and paths: the paths are changed in the published copy only.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"

class CarCollectionEx;

struct CollectionPublishRequest {
    CString folder;   // the output folder, as given (its case matters here)
    CString file;     // the published file's name
    CString name;
    CString comments;
};

// The published file's name: a bare name, normalised, ending ".xml"; empty
// when the text names a folder or nothing.
CString NormalizeCollectionFileName(const CString& file);

// Asked before anything is replaced; true goes on.
using PublishQuestion = std::function<bool(const CString& question)>;

// Writes the package. False with the reasons in `rows` (each once) when a
// part could not be written or a question was answered no; the pictures'
// folder of an earlier publishing is replaced whole.
bool PublishCarCollection(const CarCollectionEx& collection, const CollectionPublishRequest& request,
                          const PublishQuestion& ask, std::vector<CString>& rows);
