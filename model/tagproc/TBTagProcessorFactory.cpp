// The maker of the framework's processors on the utility boss, for code below the
// framework that walks with them itself. Each processor is the framework's own class, made
// as its constructor is called.

#include "ITBTagProcessorFactory.h"

#include "TBAdjustPlaceCountProcessor.h"
#include "TBAdoptFieldsTagProcessor.h"
#include "TBKeyExchangeTagProcessor2.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBReplaceTabularFieldTagProcessor.h"
#include "TBSelectedFieldsTagProcessor.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// Lets code that already has a field and its text write that text back without walking any tags.
// The processor is held by value and made by its default constructor, so one instance serves every
// call made on this object and is destroyed with it.
class TBTextWriteBack : public ITBTagProcessorFactory::TextWriteBack {
public:
    bool16 UpdateFieldFromTextContent(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                      int32 start, int32 length) override
    {
        // The arguments and the result pass through unchanged, so a kFalse here is the processor's
        // own answer.
        return fWriteBack.UpdateFieldFromTextContent(project, record, field, story, start, length);
    }

private:
    TBUpdateListFromDocumentTagProcessor fWriteBack;
};

}  // namespace

// Has no fields of its own, and each call builds a new object and hands it over in a unique_ptr.
// The caller therefore owns the result, and two walks never share a processor unless the caller
// reuses one.
class TBTagProcessorFactory : public CPMUnknown<ITBTagProcessorFactory> {
public:
    explicit TBTagProcessorFactory(IPMUnknown* boss) : CPMUnknown<ITBTagProcessorFactory>(boss) {}

    std::unique_ptr<ITBTagProcessor> NewDocumentUpdater(TBUpdateDocumentStats* stats) const override
    {
        // Only the pointer is handed on, so the statistics object stays the caller's and has to
        // live as long as the processor may write to it.
        return std::make_unique<TBUpdateDocumentTagProcessor>(stats);
    }

    // Makes the same class as NewDocumentUpdater. The argument type alone picks the constructor: a
    // criteria list here, a statistics pointer there.
    std::unique_ptr<ITBTagProcessor> NewTabularFieldUpdater(
        const K2Vector<TBTabularFieldUpdateCriteria>& criteria) const override
    {
        return std::make_unique<TBUpdateDocumentTagProcessor>(criteria);
    }

    std::unique_ptr<ITBTagProcessor> NewPlacedCountAdjuster(ePlacedCountChange change) const override
    {
        // Only kCountUp selects kIncrement. Any other value takes the kDecrement branch, so a new
        // value in ePlacedCountChange would count down until it gets a case here.
        return std::make_unique<TBAdjustPlaceCountProcessor>(
            change == kCountUp ? TBAdjustPlaceCountProcessor::kIncrement : TBAdjustPlaceCountProcessor::kDecrement);
    }

    std::unique_ptr<ITBTagProcessor> NewWriteBack(ITBProductGroupWrapper* wrapper) const override
    {
        return std::make_unique<TBUpdateListFromDocumentTagProcessor>(wrapper);
    }

    // Differs from the overload above only in what the processor is built with: data source names
    // instead of a product group wrapper.
    std::unique_ptr<ITBTagProcessor> NewWriteBack(const K2Vector<PMString>& dataSourceNames) const override
    {
        return std::make_unique<TBUpdateListFromDocumentTagProcessor>(dataSourceNames);
    }

    std::unique_ptr<TextWriteBack> NewTextWriteBack() const override { return std::make_unique<TBTextWriteBack>(); }

    std::unique_ptr<ITBTagProcessor> NewFieldAdopter(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers,
                                                     ITBProductGroupWrapper* wrapper, int16 ask,
                                                     int16 create) const override
    {
        // Held by its concrete type because SetCreateMissingRecords is called on that type. The
        // call has to come before the return, after which the caller sees just an ITBTagProcessor.
        auto adopter = std::make_unique<TBAdoptFieldsTagProcessor>(target, skipUnmatchedFields, allLayers, wrapper);
        adopter->SetCreateMissingRecords(ask, create);
        return adopter;
    }

    std::unique_ptr<ITBTagProcessor> NewFieldSpecifierFiller(ITBProductGroupWrapper* wrapper,
                                                             const PMString& tabularCellID,
                                                             int16 placedCountMode) const override
    {
        return std::make_unique<TBPopulateFieldSpecProcessor>(wrapper, tabularCellID, placedCountMode);
    }

    std::unique_ptr<ITBTagProcessor> NewFieldReferenceCollector(K2Vector<TBProjectProductField>& output) const override
    {
        // The list is forwarded by reference, not copied here, so the caller should keep it alive
        // at least as long as the processor.
        return std::make_unique<TBSelectedFieldsTagProcessor>(output);
    }

    std::unique_ptr<ITBTagProcessor> NewKeyChanger(const UIDRef& document, const UIDRef& project,
                                                   const K2Vector<PMString>& keyFieldNames, int16 allowPartialKeys,
                                                   const IDFile* log) const override
    {
        return std::make_unique<TBKeyExchangeTagProcessor2>(document, project, keyFieldNames, allowPartialKeys, log);
    }

    std::unique_ptr<ITBTagProcessor> NewRecordRelinker(const PMString& dataSourceName,
                                                       const TBRefCountedList<ITBRecord>& records) const override
    {
        return std::make_unique<TBRelinkRecordsTagProcessor>(dataSourceName, records);
    }

    std::unique_ptr<ITBTagProcessor> NewTabularChildReplacer(ITBProject* project, const PMString& fieldName,
                                                             const PMString& oldFirstID, const PMString& oldSecondID,
                                                             const PMString& newFirstID,
                                                             const PMString& newSecondID) const override
    {
        // Five of the six arguments are PMStrings, so a swapped pair would still compile. The old
        // pair of IDs goes before the new pair, first ID before second in both.
        return std::make_unique<TBReplaceTabularFieldTagProcessor>(project, fieldName, oldFirstID, oldSecondID,
                                                                   newFirstID, newSecondID);
    }
};

// Ties the class to the implementation ID through which the object model creates it on its boss.
REGISTER_IMPLEMENTATION(TBTagProcessorFactory, kTBTagProcessorFactoryImpl)
