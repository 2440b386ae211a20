/*
 * Matches file names to folder entries ignoring case, by reading folders from disk and comparing
 * folded names. FindEntryNoCase searches the Listing of one folder, while FindFileBelowNoCase
 * searches an index that IndexTree builds for a whole tree. Both get their folders through
 * GetListing, which shares the thread's cache while a PathLookupScope is open and reads the disk
 * anew otherwise. Cached results are not refreshed: they go when the outermost scope ends.
 */
#include "foundation/PathLookup.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "foundation/Filename.h"

namespace {

// Names fold as CString::CompareNoCase folds ASCII letters.
std::string Folded(const std::string& s)
{
    // Folding is by byte, so letters outside ASCII keep their case and differ from their other
    // form.
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Entry {
    std::string name;
    bool folder = false;
};

struct Listing {
    std::vector<Entry> entries; // in name order ignoring case
    // Folded name to the first entry of that name in byte order.
    std::unordered_map<std::string, std::string> byFolded;
    std::unordered_set<std::string> exact;
};

Listing ReadListing(const std::string& folder)
{
    Listing list;
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    // A folder that cannot be opened gives an empty listing, which a scope keeps like any other.
    if (!dir)
        return list;
    while (dirent* e = ::readdir(dir)) {
        const std::string name(e->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = e->d_type == DT_DIR;
        // Some file systems report no type, and a link has to be followed to tell. A link whose
        // target is missing fails the stat and is listed as a file.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            const std::string full = folder + "/" + name;
            isFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        list.entries.push_back({name, isFolder});
    }
    ::closedir(dir);
    std::sort(list.entries.begin(), list.entries.end(), [](const Entry& a, const Entry& b) {
        const int c = CString::CompareNoCase(a.name.c_str(), b.name.c_str());
        // The byte order breaks ties, so the result does not depend on the order readdir gives.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    for (const Entry& e : list.entries) {
        list.exact.insert(e.name);
        auto [it, added] = list.byFolded.emplace(Folded(e.name), e.name);
        // Of "Car.x" and "car.x" the first is kept, as 'C' sorts before 'c'.
        if (!added && e.name < it->second)
            it->second = e.name;
    }
    return list;
}

struct Cache {
    std::unordered_map<std::string, Listing> listings;
    // Root to its index of folded file names and their first full path.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> trees;
};

// Counts the nested scopes of this thread; inner ones use the cache of the outermost.
thread_local int t_depth = 0;
thread_local std::unique_ptr<Cache> t_cache;

std::string Key(const std::string& folder)
{
    std::string k = folder;
    // "/a/b//" and "/a/b" share one listing; a lone "/" is left as it is.
    while (k.size() > 1 && k.back() == '/')
        k.pop_back();
    return k;
}

// The listing of the folder: kept within a scope, else read for the call.
const Listing& GetListing(const std::string& folder, Listing& scratch)
{
    const std::string key = Key(folder);
    if (!t_cache) {
        scratch = ReadListing(key);
        return scratch;
    }
    auto it = t_cache->listings.find(key);
    if (it == t_cache->listings.end())
        it = t_cache->listings.emplace(key, ReadListing(key)).first;
    // Adding later folders does not invalidate this reference: an unordered_map keeps its elements
    // in place when it grows.
    return it->second;
}

// Links may loop; real content trees are far shallower than this.
constexpr int kMaxTreeDepth = 48;

// Adds a folder's files before going down, and emplace never replaces: with root/b.car and
// root/a/B.car, the key "b.car" keeps the path in root.
void IndexTree(const std::string& folder, int depth,
               std::unordered_map<std::string, std::string>& index)
{
    Listing scratch;
    const Listing& list = GetListing(folder, scratch);
    std::vector<std::string> subfolders;
    for (const Entry& e : list.entries) {
        if (e.name[0] == '_')
            continue;
        if (e.folder)
            subfolders.push_back(e.name);
        else
            index.emplace(Folded(e.name), folder + "/" + e.name);
    }
    if (depth >= kMaxTreeDepth)
        return;
    for (const std::string& sub : subfolders)
        IndexTree(folder + "/" + sub, depth + 1, index);
}

} // namespace

PathLookupScope::PathLookupScope()
{
    if (t_depth++ == 0)
        t_cache = std::make_unique<Cache>();
}

PathLookupScope::~PathLookupScope()
{
    if (--t_depth == 0)
        t_cache.reset();
}

bool IsPathLookupCached()
{
    return t_cache != nullptr;
}

std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    Listing scratch;
    const Listing& list = GetListing(folder, scratch);
    // The name as spelled wins over its other spellings.
    if (list.exact.count(name))
        return name;
    const auto it = list.byFolded.find(Folded(name));
    return it == list.byFolded.end() ? std::string() : it->second;
}

CString FindFileBelowNoCase(const CString& root, const CString& fileName)
{
    if (fileName.IsEmpty())
        return CString();
    const CString full = RemoveTrailingBackslash(FullPath(root));
    if (full.IsEmpty() || HasDriveLetter(full))
        return CString();
    const std::string key = Key(full.str());
    std::unordered_map<std::string, std::string> scratch;
    std::unordered_map<std::string, std::string>* index = &scratch;
    if (t_cache) {
        auto it = t_cache->trees.find(key);
        if (it == t_cache->trees.end()) {
            // Each root has its own index, but a root inside one already indexed reuses the folder
            // listings.
            it = t_cache->trees.emplace(key, std::unordered_map<std::string, std::string>()).first;
            IndexTree(key, 0, it->second);
        }
        index = &it->second;
    } else {
        IndexTree(key, 0, scratch);
    }
    // The index is keyed by bare file names, so any folder part of the request is dropped.
    const auto hit = index->find(Folded(FileNameOf(fileName).str()));
    return hit == index->end() ? CString() : CString(hit->second);
}
