#include "TBImageURLCacheProjectURLList.h"

#include "ITBProject.h"

TBImageURLCacheProjectURLList::TBImageURLCacheProjectURLList(ITBProject* project) : fProject(project)
{
    if (fProject) fProject->AddRef();
}

TBImageURLCacheProjectURLList::TBImageURLCacheProjectURLList(const TBImageURLCacheProjectURLList& other)
    : fProject(other.fProject), fUniqueURLList(other.fUniqueURLList), fLocalFiles(other.fLocalFiles)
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
    fLocalFiles = other.fLocalFiles;
    return *this;
}

TBImageURLCacheProjectURLList::~TBImageURLCacheProjectURLList()
{
    if (fProject) fProject->Release();
}

void TBImageURLCacheProjectURLList::AddURLIfNotExists(const TBURLRequest& request)
{
    if (fLocalFiles.insert(request.fLocalFile).second) fUniqueURLList.push_back(request);
}
