#include "TBUpdateListFromDocumentTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBDocumentFieldUtils.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/CAlert.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr textchar kMarkerCharacterForWriteBack = 0xFEFF;

bool ProjectMatches(const ITBProject* project, const PMString& projectName)
{
    return project && project->GetProjectName().IsEqual(projectName, false);
}

bool RecordMatches(const ITBRecord* record, const PMString& key)
{
    return record && record->GetUniqueIdentifier() == key;
}

// The record node (depth first, a node before its children) that shows the field of that
// data source and record.
ITBProductGroupWrapper* FindFieldsWrapper(ITBProductGroupWrapper* wrapper, const PMString& projectName,
                                          const PMString& key, const PMString& fieldName)
{
    if (!wrapper) return nullptr;
    if (wrapper->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
        for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
            const uint32 index = static_cast<uint32>(i);
            const ITBField* field = wrapper->GetFieldByIndex(index);
            if (field && field->GetName().IsEqual(fieldName, false) &&
                ProjectMatches(wrapper->GetProjectForFieldByIndex(index), projectName) &&
                RecordMatches(wrapper->GetRecordForFieldByIndex(index), key))
                return wrapper;
        }
    }
    for (int32 i = 0; i < wrapper->Length(); ++i) {
        if (ITBProductGroupWrapper* found =
                FindFieldsWrapper(wrapper->GetByIndex(static_cast<uint32>(i)), projectName, key, fieldName))
            return found;
    }
    return nullptr;
}

bool IsWrittenBack(const ITBFieldDefinition* definition)
{
    if (!definition || !definition->CanUpdateDataSource()) return false;
    const auto type = definition->GetType();
    // Imported text and rule results are not the field's own text; tabular cells are not
    // written back yet.
    return type != ITBFieldDefinition::kImportedText && type != ITBFieldDefinition::kFormattingRule &&
           type != ITBFieldDefinition::kTabular;
}

// The text of a field's placement as its own: marker characters left out, and fields placed
// inside it (as older documents may hold) left out whole, markers and text.
WideString FieldOwnTextForWriteBack(ITextModel* story, int32 start, int32 length)
{
    const WideString text = story->GetText(start, length);
    std::u16string own;
    const int32 last = start + length - 1;
    for (int32 p = start; p <= last;) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        const bool16 hit =
            TBTextUtils::WalkFindMarker(nullptr, story, p, last, TBTextUtils::eForwards, at, count, found, kTrue);
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        const int32 until = hit && at <= last ? at : last + 1;
        for (int32 i = p; i < until; ++i) {
            const textchar c = text[i - start];
            if (c != kMarkerCharacterForWriteBack) own.push_back(c);
        }
        if (until > last) break;
        int32 endAt = at;
        ITBTagBoundsAttrData* partner = nullptr;
        if (marker->IsStartMarker() &&
            TBTextUtils::WalkForwardsFindEndMarker(nullptr, story, at + 1, last, marker, endAt, partner)) {
            InterfacePtr<ITBTagBoundsAttrData> held(partner);
            if (endAt > last) endAt = at;
        }
        p = endAt + 1;
    }
    return WideString(std::u16string_view(own));
}

// Fills "~1".."~3" in one pass, so that no inserted text is searched again.
PMString FillWriteBackMessage(const PMString& message, const std::array<const PMString*, 3>& values)
{
    std::u16string filled;
    const std::u16string& units = message.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'~' && i + 1 < units.size() && units[i + 1] >= u'1' && units[i + 1] <= u'3') {
            filled += values[static_cast<size_t>(units[i + 1] - u'1')]->Units();
            ++i;
        } else {
            filled.push_back(units[i]);
        }
    }
    PMString out{WideString(std::u16string_view(filled))};
    out.SetTranslatable(kFalse);
    return out;
}

}  // namespace

TBUpdateListFromDocumentTagProcessor::TBUpdateListFromDocumentTagProcessor(ITBProductGroupWrapper* wrapper)
    : fWrapper(wrapper)
{
    if (fWrapper) fWrapper->AddRef();
}

TBUpdateListFromDocumentTagProcessor::~TBUpdateListFromDocumentTagProcessor()
{
    if (fWrapper) fWrapper->Release();
}

bool16 TBUpdateListFromDocumentTagProcessor::IsUpdateField(const PMString& projectName, const PMString& key,
                                                           const PMString& fieldName) const
{
    ITBProductGroupWrapper* found = FindFieldsWrapper(fWrapper, projectName, key, fieldName);
    if (!found) return kFalse;
    if (!found->GetSelected()) {
        for (ITBProductGroupWrapper* parent = found->GetParent(); parent; parent = parent->GetParent())
            if (parent->GetSelected()) return kTrue;
        return kFalse;
    }
    for (int32 n = 0; n < found->CountSelectedFields(); ++n) {
        const ITBField* field = found->GetNthSelectedField(n);
        if (!field || !field->GetName().IsEqual(fieldName, false)) continue;
        if (ProjectMatches(found->GetProjectForField(fieldName), projectName) &&
            RecordMatches(found->GetRecordForField(fieldName), key))
            return kTrue;
    }
    return kFalse;
}

bool16 TBUpdateListFromDocumentTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                        ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                        bool16)
{
    // Locked fields and field specifiers are never written back.
    if (!story || !startMarker || !startMarker->IsFieldMarker() || length < 2) return kTrue;
    const PMString& projectName = startMarker->GetProjectName();
    const PMString& key = startMarker->GetUniqueIdentifier();
    const PMString& fieldName = startMarker->GetFieldName();
    if (!IsUpdateField(projectName, key, fieldName)) return kTrue;

    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0)) return kTrue;
    ITBField* field = helper.GetField();
    if (!IsWrittenBack(field->GetFieldDefinition())) return kTrue;
    // Markers with additional data carry a rule's result, not the field's text.
    if (!Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, start).IsEmpty()) return kTrue;
    UpdateFieldFromTextContent(helper.GetProject(), helper.GetRecord(), field, story, start + 1, length - 2);
    return kTrue;
}

bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldFromTextContent(ITBProject*, ITBRecord* record,
                                                                        ITBField* field, ITextModel* story,
                                                                        int32 start, int32 length)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !story) return kFalse;
    WrittenField& written = fFields.try_emplace(field, WrittenField{field->GetFormattedContent()}).first->second;
    const ITBTextOptions& options = definition->GetTextOptions();
    const WideString shown = FieldOwnTextForWriteBack(story, start, length);
    // Compared as the update and the document check compare, against the content before
    // any placement was written: an earlier write must not make an unedited placement an edit.
    InterfacePtr<ILanguage> language(QueryLanguage(InDesign::TextRange(story, start, length)));
    if (_ContentMatches(language, shown, written.fBefore, options.GetIgnoreWhiteSpaceChanges() ? 1 : 0,
                        options.GetIgnoreWhitespaceChars()))
        return kTrue;

    PMString text(shown);
    if (!TBDocumentFieldUtils::PrepareDocContentForWriteBack(record, field, text)) {
        Refuse(written, "0x53500kTBWriteBackNotANumberKey", PMString(shown), field->GetName(), PMString());
        return kTrue;
    }
    if (options.GetStripOnUpdateDataSource()) text = WithoutCharacters(text, options.GetStripOnUpdateDataSourceChars());
    if (written.fWritten) {
        if (text != written.fValue)
            Refuse(written, "0x53500kTBWriteBackPlacementsDisagreeKey", field->GetName(), written.fValue, text);
        return kTrue;
    }
    if (field->GetContent() == text) return kTrue;
    if (definition->IsKeyField()) {
        WarnAboutKeyUpdates();
        return kTrue;
    }
    field->SetContent(text, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    written.fWritten = true;
    written.fValue = text;
    ++fWritten;
    return kTrue;
}

void TBUpdateListFromDocumentTagProcessor::Refuse(WrittenField& written, const char* key, const PMString& first,
                                                  const PMString& second, const PMString& third)
{
    if (written.fReported) return;
    written.fReported = true;
    PMString message(key);
    message.Translate();
    CAlert::WarningAlert(FillWriteBackMessage(message, {&first, &second, &third}));
}
