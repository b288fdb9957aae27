#pragma once
// The image URL requests of one project, at most one per cache file: two URLs whose cache
// paths coincide are fetched once, for the first of them. Holds a reference on the project.

#include "TBURLRequest.h"
#include "base/K2Vector.h"

#include <string>
#include <unordered_set>

class ITBProject;

class TBImageURLCacheProjectURLList {
public:
    explicit TBImageURLCacheProjectURLList(ITBProject* project);
    TBImageURLCacheProjectURLList(const TBImageURLCacheProjectURLList& other);
    TBImageURLCacheProjectURLList& operator=(const TBImageURLCacheProjectURLList& other);
    ~TBImageURLCacheProjectURLList();

    ITBProject* GetProject() const { return fProject; }
    K2Vector<TBURLRequest>& GetUniqueURLList() { return fUniqueURLList; }
    const K2Vector<TBURLRequest>& GetUniqueURLList() const { return fUniqueURLList; }
    // Appends a copy unless a request for the same cache file is in the list.
    void AddURLIfNotExists(const TBURLRequest& request);

private:
    ITBProject* fProject = nullptr;
    K2Vector<TBURLRequest> fUniqueURLList;
    // The cache files of the requests in the list, so that each addition is a look-up.
    std::unordered_set<IDFile> fLocalFiles;
};
