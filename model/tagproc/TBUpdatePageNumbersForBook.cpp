/*
 * Runs one page-number processor over the chapters of a book and lets it write once at the end.
 * Both constructors build that processor, one limited by a wrapper and the other by data source
 * names, and both finish in Setup. Process drives the base class iteration, which hands documents
 * to ProcessDocument; there stories and frames feed the same processor, so its record lists grow
 * from chapter to chapter. Writing follows the walk, and the rebuild of formatted content waits
 * for the destructor.
 */
#include "TBUpdatePageNumbersForBook.h"

#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "TBUpdatePageNumbersTagProcessor.h"

TBUpdatePageNumbersForBook::TBUpdatePageNumbersForBook(bool16 allowUpdateWithEmpty, bool16 collateInGroups,
                                                       IBook* book, const K2Vector<int32>& documentIndexes,
                                                       ITBProductGroupWrapper* wrapper,
                                                       const PMString& pageNumberField,
                                                       ITBTagUtils::eOccuranceType occurrence,
                                                       ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                                       const UIDRef& view)
    : TBIterateBookContent(book, documentIndexes),
      fPageNumberField(pageNumberField),
      fWrapper(wrapper),
      fAllowUpdateWithEmpty(allowUpdateWithEmpty),
      fProcessor(std::make_unique<TBUpdatePageNumbersTagProcessor>(wrapper, pageNumberField, occurrence, tagType,
                                                                   onlyField))
{
    Setup(collateInGroups, view);
}

TBUpdatePageNumbersForBook::TBUpdatePageNumbersForBook(bool16 allowUpdateWithEmpty, bool16 collateInGroups,
                                                       IBook* book, const K2Vector<int32>& documentIndexes,
                                                       const K2Vector<PMString>& dataSourceNames,
                                                       const PMString& pageNumberField,
                                                       ITBTagUtils::eOccuranceType occurrence,
                                                       ITBTagUtils::eTagType tagType, const PMString& onlyField,
                                                       const UIDRef& view)
    : TBIterateBookContent(book, documentIndexes),
      fDataSourceNames(dataSourceNames),
      fPageNumberField(pageNumberField),
      fAllowUpdateWithEmpty(allowUpdateWithEmpty),
      fProcessor(std::make_unique<TBUpdatePageNumbersTagProcessor>(dataSourceNames, pageNumberField, occurrence,
                                                                   tagType, onlyField))
{
    Setup(collateInGroups, view);
}

void TBUpdatePageNumbersForBook::Setup(bool16 collateInGroups, const UIDRef& view)
{
    // The fields are emptied when the processor writes, after the last chapter, not here:
    // emptied up front, a cancelled run would leave records of unvisited chapters with no
    // pages at all. Empty lists may always be written, so unplaced records end up empty.
    fProcessor->SetCollateInGroups(collateInGroups);
    fProcessor->SetAllowUpdateWithEmpty(kTrue);
    fProcessor->SetDSVReference(view);
    // Each opened chapter closes before the next opens.
    fProcessImmediately = kTrue;
}

TBUpdatePageNumbersForBook::~TBUpdatePageNumbersForBook()
{
    // Runs after a cancelled walk too, since projects join the affected list while tags are
    // collected, not when fields are written. The processor is still alive here because members
    // are destroyed after the destructor body.
    fProcessor->RecreateFormattedContentForAffectedProjects();
}

bool16 TBUpdatePageNumbersForBook::Process()
{
    const bool16 result = TBIterateBookContent::Process();
    if (WasCancelled()) return result;
    // Has to come before PopulatePageNumberFields: once the fields are written, the setting would
    // be too late for the records it spares.
    if (!GetUnopenedChapters().empty()) fProcessor->KeepListsOfRecordsNotFound();
    fProcessor->PopulatePageNumberFields();
    return result;
}

const char* TBUpdatePageNumbersForBook::GetUnopenedChaptersMessageKey() const
{
    return "0x53500kTBBookPageNumbersChaptersNotOpenedKey";
}

bool16 TBUpdatePageNumbersForBook::ProcessDocument(const UIDRef& document)
{
    // The processor outlives the document, so what it remembers of the previous one is dropped
    // before new tags are read. The collected record lists have to survive this call, as they are
    // written only after the last chapter.
    fProcessor->ForgetDocumentFacts();
    TBTextUtils::ProcessAllDocumentStories(document, fProcessor.get());
    TBFrameProcessorManager(document).ProcessFrames(fProcessor.get());
    return kFalse;
}
