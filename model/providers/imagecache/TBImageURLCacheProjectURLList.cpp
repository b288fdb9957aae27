#include "TBImageURLCacheProjectURLList.h"

#include "ITBProject.h"

#include <algorithm>

TBImageURLCacheProjectURLList::TBImageURLCacheProjectURLList(ITBProject* project) : fProject(project)
{
    if (fProject) fProject->AddRef();
}

TBImageURLCacheProjectURLList::TBImageURLCacheProjectURLList(const TBImageURLCacheProjectURLList& other)
    : fProject(other.fProject), fUniqueURLList(other.fUniqueURLList)
{
    if (fProject) fProject->AddRef();
}

TBImageURLCacheProjectURLList& TBImageURLCacheProjectURLList::operator=(const TBImageURLCacheProjectURLList& other)
{
    if (fProject != other.fProject) {
        if (other.fProject) other.fProject->AddRef();
        if (fProject) fProject->Release();
        fProject = other.fProject;
    }
    fUniqueURLList = other.fUniqueURLList;
    return *this;
}

TBImageURLCacheProjectURLList::~TBImageURLCacheProjectURLList()
{
    if (fProject) fProject->Release();
}

void TBImageURLCacheProjectURLList::AddURLIfNotExists(const TBURLRequest& request)
{
    const bool present = std::any_of(fUniqueURLList.begin(), fUniqueURLList.end(),
                                     [&](const TBURLRequest& held) { return held.fLocalFile == request.fLocalFile; });
    if (!present) fUniqueURLList.push_back(request);
}
