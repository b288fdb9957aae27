#pragma once
// The book-wide operations of the tag toolbox, one small run each over the book driver.
// Each holds the state of its operation (usually one processor that lives for the whole
// run, so that counts and answers carry from one chapter to the next); the driver opens,
// saves and closes the chapters.

#include "ITBTagUtils.h"
#include "TBAdoptFieldsTagProcessor.h"
#include "TBIterateBookContent.h"
#include "TBRemoveFieldMarkersTagProcessor.h"
#include "TBReplaceFieldsTagProcessor.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "base/PMString.h"

#include <memory>

class ITBFormattingRuleSetMgr;
class ITBProductGroupWrapper;
class ITBProject;

class TBAdoptForBook : public TBIterateBookContent {
public:
    TBAdoptForBook(IBook* book, const K2Vector<int32>& indices, ITBProject* project, bool16 first, bool16 second);
    // Saved whether or not anything was adopted.
    bool16 ProcessDocument(const UIDRef& document) override;

private:
    TBAdoptFieldsTagProcessor fProcessor;
};

class TBRemoveFieldMarkersForBook : public TBIterateBookContent {
public:
    TBRemoveFieldMarkersForBook(IBook* book, const K2Vector<int32>& indices, ITBProductGroupWrapper* wrapper);
    bool16 ProcessDocument(const UIDRef& document) override;
    TBRemoveFieldMarkersTagProcessor& GetProcessor() { return fProcessor; }

private:
    TBRemoveFieldMarkersTagProcessor fProcessor;
};

class TBReplaceFieldForBook : public TBIterateBookContent {
public:
    TBReplaceFieldForBook(IBook* book, const K2Vector<int32>& indices, ITBProject* project,
                          K2Vector<PMString> fieldNames, K2Vector<PMString> replacements);
    // The chapter's stories only, with what they anchor, in one undo step; always saved.
    bool16 ProcessDocument(const UIDRef& document) override;
    // How many tags were replaced across the book, and whether some were on locked layers.
    PMString GetInfoString() const;

private:
    int32 fTotalReplaced = 0;
    int16 fLockedLayerSeen = kFalse;
    // The caller's; it outlives the run.
    ITBProject* fProject;
    K2Vector<PMString> fFieldNames;
    K2Vector<PMString> fReplacements;
};

class TBSpaceUsageReportForBook : public TBIterateBookContent {
public:
    explicit TBSpaceUsageReportForBook(IBook* book);
    // The chapter's space usage report, written and posted; the chapter is never saved for it.
    bool16 ProcessDocument(const UIDRef& document) override;
};

class TBUpdatePagePositionsForBook : public TBIterateBookContent {
public:
    TBUpdatePagePositionsForBook(IBook* book, const K2Vector<int32>& indices, const UIDRef& view,
                                 ITBProductGroupWrapper* wrapper, const PMString& x, const PMString& y,
                                 const PMString& width, const PMString& height, ITBTagUtils::eOccuranceType occurrence,
                                 ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                 ITBTagUtils::eTagOrigin origin);
    TBUpdatePagePositionsForBook(IBook* book, const K2Vector<int32>& indices, const UIDRef& view,
                                 const K2Vector<PMString>& dataSourceNames, const PMString& x, const PMString& y,
                                 const PMString& width, const PMString& height, ITBTagUtils::eOccuranceType occurrence,
                                 ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                 ITBTagUtils::eTagOrigin origin);
    ~TBUpdatePagePositionsForBook() override;
    bool16 ProcessDocument(const UIDRef& document) override;

private:
    UIDRef fViewRef;
    ITBProductGroupWrapper* fWrapper;
    PMString fX;
    PMString fY;
    PMString fWidth;
    PMString fHeight;
    ITBTagUtils::eOccuranceType fOccurrence;
    ITBTagUtils::eTagType fTagType;
    PMString fOnlyField;
    ITBTagUtils::eTagOrigin fOrigin;
    K2Vector<PMString> fDataSourceNames;
};

class TBUpdatePanelForBook : public TBIterateBookContent {
public:
    TBUpdatePanelForBook(IBook* book, const K2Vector<int32>& indices, const K2Vector<PMString>& dataSourceNames);
    TBUpdatePanelForBook(IBook* book, const K2Vector<int32>& indices, ITBProductGroupWrapper* wrapper);
    bool16 ProcessDocument(const UIDRef& document) override;

private:
    // Hands what it read to the data sources when the run is destroyed.
    TBUpdateListFromDocumentTagProcessor fProcessor;
};

class TBUpdateBook : public TBIterateBookContent {
public:
    TBUpdateBook(IBook* book, const K2Vector<int32>& indices, bool16 updateRules);
    // Limited to the wrapper's records; never re-applies rule sets or rules.
    TBUpdateBook(IBook* book, const K2Vector<int32>& indices, ITBProductGroupWrapper* wrapper);
    bool16 ProcessDocument(const UIDRef& document) override;
    // The summary of everything the run updated and missed across the book.
    virtual void GetUpdateMessage(PMString& message);

private:
    TBUpdateDocumentStats fStats;
    TBUpdateDocumentTagProcessor fProcessor;
    bool16 fUpdateRules;
};

class TBSynchronizeFormattingRulesInBook : public TBIterateBookContent {
public:
    explicit TBSynchronizeFormattingRulesInBook(IBook* book);
    ~TBSynchronizeFormattingRulesInBook() override;
    // Without a master document nothing is imported anywhere: the user is told instead.
    bool16 Process() override;
    bool16 ProcessDocument(const UIDRef& document) override;
    // The master is never changed, saved or closed by the driver.
    bool16 IgnoreDocument(const UIDRef& document) override;
    virtual bool16 SetupMasterDocument(IBook* book);
    virtual bool16 CloseMasterDocumentIfNeedTo();

protected:
    // Copies the master's rules and rule sets into the chapter's manager.
    virtual ErrorCode ImportFromMaster(ITBFormattingRuleSetMgr* target);

    UID fMasterContentUID;
    UIDRef fMasterDocument;
    bool16 fMasterOpenedHere = kFalse;
};

class TBUpdateFurnitureForBook : public TBIterateBookContent {
public:
    TBUpdateFurnitureForBook(IBook* book, const K2Vector<int32>& indices);
    bool16 ProcessDocument(const UIDRef& document) override;
    // Settles the question of removing overridden master furniture before the run.
    virtual void SetRemoveOverriddenFurniture(bool16 remove);

private:
    bool16 fAsked = kFalse;
    bool16 fRemoveOverridden = kFalse;
};
