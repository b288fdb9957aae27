// Saved views per version: one view preset per active version in the data source's presets
// folder, each filtering the records to its version; and a version applied to many frames.

#include "TBVersionData.h"
#include "TBVersionFileNames.h"

#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

namespace {

// The sections of a view file that hold its current filter.
constexpr int32 kCurrentFilterSection = 8;

// A version name as a preset's file name in the presets folder: one file there, whatever the
// name holds ("../x" must not leave the folder).
std::string PresetFileName(const PMString& name)
{
    std::string text = name.GetUTF8String();
    for (char& c : text)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (text.empty() || text[0] == '.') text.insert(text.begin(), '_');
    return text;
}

}  // namespace

int32 TBVersionData::CreateConfigurationsForAllVersions(const UIDRef& projectRef)
{
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    if (!project) return kSuccess;
    InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(::CreateObject(kTBDSVBoss, IID_ITBDSVFILTER)));
    InterfacePtr<ITBDSV> view(filter, IID_ITBDSV);
    if (!filter || !view) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile folder;
    if (manager)
        manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eConfigurationsFolder, nullptr, &folder);
    if (folder.IsEmpty() || FileUtils::CreateFolderIfNeeded(folder) != kSuccess) return kSuccess;
    TBVersionFileNames names;
    for (int32 i = 0; i < CountActive(); ++i) {
        const PMString name = GetNthActive(i).fName;
        const IDFile file(folder.GetPath() / names.Distinct(PresetFileName(name)));
        filter->SetParameter(0, fVersionFieldName, ITBDSVFilter::kEquals, name);
        // Written beside the file and moved over it whole; one version's failure does not stop
        // the others.
        InterfacePtr<IXMLOutStream> out(XMLStreamUtils::CreateXMLOutStream(file, IXMLOutStream::kUTF8, kTrue));
        if (!out) continue;
        out->DocHeader(WideString("1.0"), kTrue);
        PMString error;
        project->SaveViewToStream(view, error, out, kCurrentFilterSection);
        out->Close();
    }
    return kSuccess;
}
