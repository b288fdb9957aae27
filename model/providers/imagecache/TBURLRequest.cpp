/*
 * Turns a URL taken from a field into a request ready to fetch: the text is trimmed, offered to
 * the project's provider, given a cache file and then stripped of its storage hint. Members are
 * assigned only once every step that can fail has passed, so a refused call leaves them as they
 * were.
 */
#include "TBURLRequest.h"

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "TBImageURLCaching.h"
#include "TBPictureOptions.h"

#include "objectmodel/InterfacePtr.h"

bool16 TBURLRequest::Initialise(ITBProject* project, const PMString& url, ITBField* field)
{
    if (!project) return kFalse;
    PMString text(url);
    text.SetTranslatable(kFalse);
    text.StripWhiteSpace();
    bool16 providerURL = kFalse;
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (provider && provider->HandlesURL(text, field)) {
        providerURL = kTrue;
        text = provider->TranslateURL(text);
    }
    // Tested after the translation, so an empty answer from the provider is refused like a blank
    // URL.
    if (text.IsEmpty()) return kFalse;

    IDFile file;
    const ITBField* storageField = TBImageURLCaching::GetStorageType(field) == 1 ? field : nullptr;
    if (TBImageURLCaching::BuildFolderStructureForImageStorage(project->GetImageFolderLocation(), storageField, text,
                                                               file) != 0)
        return kFalse;
    // The hint chose the cache file; what is fetched is the URL before it.
    PMString withoutHint;
    if (TBImageURLCaching::FindLocalStorageLocationHint(text, nullptr, nullptr, &withoutHint, nullptr))
        text = withoutHint;

    fField = field;
    fProject = project;
    fURL = text;
    fLocalFile = file;
    fRequestHeaders = nullptr;
    fProviderURL = providerURL;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // Borrowed, not copied: the owner of the settings must outlive the request.
    fConnectionSettings = definition ? &definition->GetPictureOptions().GetConnectionSettings() : nullptr;
    return kTrue;
}
