#pragma once
// Takes over the links the other vendor's catalogue plug-in left in a document: bracketed
// text links become field marker pairs, record runs record markers tied to a formatting
// rule, linked page items tagged frames, all for one project. The user is asked once, at
// the first link there is to convert; "No" leaves the document as it was.

#include "base/PMString.h"
#include "base/UID.h"
#include "base/WideString.h"

class IHierarchy;
class ITBRuleData;
class ITextModel;

class TBMigrateDidizEdoruriLinks {
public:
    virtual ~TBMigrateDidizEdoruriLinks() = default;

    // The whole run, in one command sequence; a non-zero `allLayers` takes in every layer,
    // else only the active one. A fault the run did not foresee undoes its conversions and
    // goes on to the caller as an internal TBError.
    void MigrateLinks(const UIDRef& document, const PMString& projectName, int16 allLayers);

    void GetCurrentLayer();
    bool16 ShouldProcessStory(ITextModel* story);
    virtual void ProcessStory_FieldIterator(ITextModel* story, const PMString& projectName);
    virtual void ProcessStory_RecordIterator(ITextModel* story, const PMString& projectName);
    virtual void ProcessHierarchy(IHierarchy* item, const PMString& projectName);
    // Asks at most once a run; false when the user declined.
    bool16 AskUserPermission();
    // The rule of that name in the document's rules, made when there is none (one
    // reference for the caller), or nil.
    ITBRuleData* CreateOrFindRule(const UIDRef& document, const WideString& ruleName) const;

private:
    // Throws the cancel TBError when the user declines.
    void AskOrCancel();
    // Whether the item's layer is the one the run keeps to.
    bool16 IsOnProcessedLayer(IHierarchy* item) const;

    int16 fAskedUser = 0;
    UID fActiveLayer = kInvalidUID;
};
