#pragma once
// The tag processor framework's book-wide runs, for the tag toolbox (Utils<ITBBookRuns>):
// each run goes over the book's chosen chapters (the indices in `documents`) through the
// book driver, which opens, saves and closes them, with one processor for the whole book
// where counts and answers carry from one chapter to the next. Every run takes a book.
// Stateless.

#include "ITBTagUtils.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IBook;
class ITBProductGroupWrapper;
class ITBProject;

class ITBBookRuns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBOOKRUNS;

    using Documents = K2Vector<int32>;

    // Page-position fields of the wrapper's records, or of the named data sources' records.
    virtual void UpdatePagePositions(IBook* book, const Documents& documents, const UIDRef& view,
                                     ITBProductGroupWrapper* wrapper, const PMString& x, const PMString& y,
                                     const PMString& width, const PMString& height,
                                     ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                     const PMString& onlyField, ITBTagUtils::eTagOrigin origin) const = 0;
    virtual void UpdatePagePositions(IBook* book, const Documents& documents, const UIDRef& view,
                                     const K2Vector<PMString>& dataSourceNames, const PMString& x, const PMString& y,
                                     const PMString& width, const PMString& height,
                                     ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                                     const PMString& onlyField, ITBTagUtils::eTagOrigin origin) const = 0;
    // Page-number fields from the pages of the whole book, written once after the last chapter.
    virtual void UpdatePageNumbers(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book,
                                   const Documents& documents, ITBProductGroupWrapper* wrapper,
                                   const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                                   ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                   const UIDRef& view) const = 0;
    virtual void UpdatePageNumbers(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book,
                                   const Documents& documents, const K2Vector<PMString>& dataSourceNames,
                                   const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                                   ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                   const UIDRef& view) const = 0;
    // The chapters updated from the data (re-applying rule sets and rules when `updateRules`),
    // or only the wrapper's records; `message` is the summary of what was updated and missed.
    virtual void UpdateBook(IBook* book, const Documents& documents, bool16 updateRules, PMString& message) const = 0;
    virtual void UpdateBook(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper,
                            PMString& message) const = 0;
    // Fields replaced across the book; the answer tells how many.
    virtual PMString ReplaceFields(IBook* book, const Documents& documents, ITBProject* project,
                                   const K2Vector<PMString>& fieldNames,
                                   const K2Vector<PMString>& replacements) const = 0;
    // Furniture of every chapter; `removeOverridden` settles the question of overridden
    // master furniture beforehand, else the user is asked once.
    virtual void UpdateFurniture(IBook* book, const Documents& documents, const bool16* removeOverridden) const = 0;
    virtual void AdoptFields(IBook* book, const Documents& documents, ITBProject* project, bool16 skipUnmatchedFields,
                             bool16 allLayers) const = 0;
    virtual void SpaceUsageReport(IBook* book) const = 0;
    // The rules and rule sets of the book's master document copied into every chapter.
    virtual void SynchronizeFormattingRules(IBook* book) const = 0;
    // The named data sources updated from what the chapters show.
    virtual void UpdatePanel(IBook* book, const Documents& documents,
                             const K2Vector<PMString>& dataSourceNames) const = 0;
    // Field markers of the wrapper's records removed from the chapters; the user is told how many.
    virtual void RemoveFieldMarkers(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper) const = 0;
};
