// The framework's book-wide runs on the utility boss: each builds one run over the book
// driver, runs it once and reads back what its caller needs.

#include "ITBBookRuns.h"

#include "TBBookWideRuns.h"
#include "TBUpdatePageNumbersForBook.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

// No state is kept between calls: each run is a local object, so work done in its destructor, such
// as releasing a wrapper or scheduling the close of a master document, happens before the call
// returns to the caller.
class TBBookRuns : public CPMUnknown<ITBBookRuns> {
public:
    explicit TBBookRuns(IPMUnknown* boss) : CPMUnknown<ITBBookRuns>(boss) {}

    void UpdatePagePositions(IBook* book, const Documents& documents, const UIDRef& view,
                             ITBProductGroupWrapper* wrapper, const PMString& x, const PMString& y,
                             const PMString& width, const PMString& height, ITBTagUtils::eOccuranceType occurrence,
                             ITBTagUtils::eTagType tagType, const PMString& onlyField,
                             ITBTagUtils::eTagOrigin origin) const override
    {
        // The run takes its own reference on the wrapper and gives it back when it goes out of
        // scope at the closing brace.
        TBUpdatePagePositionsForBook run(book, documents, view, wrapper, x, y, width, height, occurrence, tagType,
                                         onlyField, origin);
        run.Process();
    }

    void UpdatePagePositions(IBook* book, const Documents& documents, const UIDRef& view,
                             const K2Vector<PMString>& dataSourceNames, const PMString& x, const PMString& y,
                             const PMString& width, const PMString& height, ITBTagUtils::eOccuranceType occurrence,
                             ITBTagUtils::eTagType tagType, const PMString& onlyField,
                             ITBTagUtils::eTagOrigin origin) const override
    {
        // This constructor leaves the run's wrapper null, and that is what sends every chapter to
        // the update by data source names.
        TBUpdatePagePositionsForBook run(book, documents, view, dataSourceNames, x, y, width, height, occurrence,
                                         tagType, onlyField, origin);
        run.Process();
    }

    void UpdatePageNumbers(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book, const Documents& documents,
                           ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                           ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                           const PMString& onlyField, const UIDRef& view) const override
    {
        // The two leading flags have the same type, so swapping them would compile without
        // complaint; keep them in the order of the parameters.
        TBUpdatePageNumbersForBook run(allowUpdateWithEmpty, collateInGroups, book, documents, wrapper, pageNumberField,
                                       occurrence, tagType, onlyField, view);
        run.Process();
    }

    void UpdatePageNumbers(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book, const Documents& documents,
                           const K2Vector<PMString>& dataSourceNames, const PMString& pageNumberField,
                           ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                           const PMString& onlyField, const UIDRef& view) const override
    {
        TBUpdatePageNumbersForBook run(allowUpdateWithEmpty, collateInGroups, book, documents, dataSourceNames,
                                       pageNumberField, occurrence, tagType, onlyField, view);
        run.Process();
    }

    void UpdateBook(IBook* book, const Documents& documents, bool16 updateRules, PMString& message) const override
    {
        TBUpdateBook run(book, documents, updateRules);
        run.Process();
        // The statistics are a member of the run, so the message has to be fetched after Process
        // has filled them and before the run goes out of scope. Whatever the caller had in
        // `message` is overwritten.
        run.GetUpdateMessage(message);
    }

    void UpdateBook(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper,
                    PMString& message) const override
    {
        // A run built from a wrapper has its rule update switched off, which is why this overload
        // takes no flag for it.
        TBUpdateBook run(book, documents, wrapper);
        run.Process();
        run.GetUpdateMessage(message);
    }

    PMString ReplaceFields(IBook* book, const Documents& documents, ITBProject* project,
                           const K2Vector<PMString>& fieldNames, const K2Vector<PMString>& replacements) const override
    {
        // Both lists are copied into the run, while the project is passed on as a plain pointer
        // and has to stay valid until Process returns.
        TBReplaceFieldForBook run(book, documents, project, fieldNames, replacements);
        run.Process();
        return run.GetInfoString();
    }

    void UpdateFurniture(IBook* book, const Documents& documents, const bool16* removeOverridden) const override
    {
        TBUpdateFurnitureForBook run(book, documents);
        // Null means the caller has no opinion: the run then asks the user at the first chapter
        // with overridden furniture. A pointer to kFalse is an answer too and suppresses the
        // question. It has to be set before Process, since the chapters read it as they are
        // handled.
        if (removeOverridden) run.SetRemoveOverriddenFurniture(*removeOverridden);
        run.Process();
    }

    void AdoptFields(IBook* book, const Documents& documents, ITBProject* project, bool16 skipUnmatchedFields,
                     bool16 allLayers) const override
    {
        // The run's constructor knows these two flags only as `first` and `second`, so their order
        // here is what gives them their meaning.
        TBAdoptForBook run(book, documents, project, skipUnmatchedFields, allLayers);
        run.Process();
    }

    void SpaceUsageReport(IBook* book) const override
    {
        TBSpaceUsageReportForBook run(book);
        run.Process();
    }

    void SynchronizeFormattingRules(IBook* book) const override
    {
        // The constructor already looks up or opens the master document, and the destructor
        // schedules its close if it was opened there. Process shows an alert and stops if no
        // master could be had.
        TBSynchronizeFormattingRulesInBook run(book);
        run.Process();
    }

    void UpdatePanel(IBook* book, const Documents& documents, const K2Vector<PMString>& dataSourceNames) const override
    {
        // The processor inside the run passes on what it read when it is destroyed, so the data
        // sources are updated at the closing brace, not by Process itself.
        TBUpdatePanelForBook run(book, documents, dataSourceNames);
        run.Process();
    }

    void RemoveFieldMarkers(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper) const override
    {
        TBRemoveFieldMarkersForBook run(book, documents, wrapper);
        run.Process();
        // One processor serves all chapters, so its results are shown once, after the last
        // chapter, and not per chapter.
        run.GetProcessor().ShowResults();
    }
};

REGISTER_IMPLEMENTATION(TBBookRuns, kTBBookRunsImpl)
