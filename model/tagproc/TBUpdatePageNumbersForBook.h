#pragma once
// Page-number fields filled from the pages of a whole book: one processor collects over every
// chosen chapter in turn, so that a record placed in several chapters gets one list, and the
// fields are written once after the last chapter. The chapters keep their own page strings.
// A run the user cancels writes nothing: the fields keep the pages they had. When a chapter
// cannot be opened, the records found in no other chapter keep the pages they had: they may
// stand in the one that was not read.

#include "ITBTagUtils.h"
#include "TBIterateBookContent.h"
#include "TBRefCountedList.h"

#include "base/PMString.h"

#include <memory>

class ITBProductGroupWrapper;
class ITBProject;
class TBUpdatePageNumbersTagProcessor;

class TBUpdatePageNumbersForBook : public TBIterateBookContent {
public:
    TBUpdatePageNumbersForBook(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book,
                               const K2Vector<int32>& documentIndexes, ITBProductGroupWrapper* wrapper,
                               const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                               ITBTagUtils::eTagType tagType, const PMString& onlyField, const UIDRef& view);
    TBUpdatePageNumbersForBook(bool16 allowUpdateWithEmpty, bool16 collateInGroups, IBook* book,
                               const K2Vector<int32>& documentIndexes, const K2Vector<PMString>& dataSourceNames,
                               const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                               ITBTagUtils::eTagType tagType, const PMString& onlyField, const UIDRef& view);
    ~TBUpdatePageNumbersForBook() override;

    bool16 Process() override;
    // Collects only: no chapter changes, so every chapter the run opened closes unsaved.
    bool16 ProcessDocument(const UIDRef& document) override;

protected:
    const char* GetUnopenedChaptersMessageKey() const override;

private:
    void Setup(bool16 collateInGroups, const UIDRef& view);

    K2Vector<PMString> fDataSourceNames;
    PMString fPageNumberField;
    ITBProductGroupWrapper* fWrapper = nullptr;
    bool16 fAllowUpdateWithEmpty;
    std::unique_ptr<TBUpdatePageNumbersTagProcessor> fProcessor;
};
