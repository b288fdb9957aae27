#pragma once
// The element visitor of Adopt XML Tags: a script names the data source, key and field
// each element's text stands for, and the content is wrapped in a field marker pair.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/Utils.h"
#include "text/IXMLUtils.h"

class ITBProject;
class ITBUtils;

class XMLItemCollectorCallback : public IXMLUtils::IXMLCallback {
public:
    explicit XMLItemCollectorCallback(const IDFile& script);
    ~XMLItemCollectorCallback() override;
    XMLItemCollectorCallback(const XMLItemCollectorCallback&) = delete;
    XMLItemCollectorCallback& operator=(const XMLItemCollectorCallback&) = delete;

    void SetContext(ITBProject* target, const UIDRef& document);
    // 0 when the script file was read, 2 otherwise (the script stays empty).
    int32 LoadLUA();
    // 0, or 2 when the script failed or named no field.
    int32 Visit(IIDXMLElement* element) override;

    int32 GetLinksAdopted() const { return fLinksAdopted; }
    // 1 after a script failure: no further story is walked.
    int16 GetStop() const { return fStop; }

private:
    int32 fLinksAdopted = 0;
    ITBProject* fTargetProject = nullptr;  // not referenced
    UIDRef fDocument;
    IDFile fScriptFile;
    PMString fScript;
    int16 fStop = 0;
    // Asked for once: the script runs for every element.
    Utils<ITBUtils> fUtils;
};
