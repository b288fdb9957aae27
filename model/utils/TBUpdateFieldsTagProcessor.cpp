#include "TBUpdateFieldsTagProcessor.h"

#include "ITBTagBoundsAttrData.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

namespace {

[[noreturn]] void Fail(const char* text)
{
    PMString message(text);
    message.SetTranslatable(kFalse);
    throw TBError(kTBMessageErr, message, kTrue);
}

[[noreturn]] void ThrowFieldNotFound(const ITBTagBoundsAttrData* marker)
{
    PMString message("The field \"");
    message.Append(marker->GetFieldName());
    message.Append("\" of record \"");
    message.Append(marker->GetUniqueIdentifier());
    message.Append("\" in data source \"");
    message.Append(marker->GetProjectName());
    message.Append("\" cannot be found.");
    message.SetTranslatable(kFalse);
    throw TBError(kTBMessageErr, message, kTrue);
}

}  // namespace

TBUpdateFieldsTagProcessor::TBUpdateFieldsTagProcessor(const K2Vector<PMString>& dataSourceNames)
    : fDataSourceNames(dataSourceNames)
{
}

bool16 TBUpdateFieldsTagProcessor::Covers(const PMString& dataSourceName) const
{
    return fDataSourceNames.empty() || fDataSourceNames.Location(dataSourceName) >= 0 ? kTrue : kFalse;
}

bool16 TBUpdateFieldsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                              bool16 insideRange)
{
    if (!story || !startMarker || !insideRange || length < 2) return kTrue;
    if (!startMarker->IsUpdatableStartMarker() || !Covers(startMarker->GetProjectName())) return kTrue;

    TBProjectRecordHelper helper;
    if (!helper.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                           startMarker->GetFieldName(), 0))
        ThrowFieldNotFound(startMarker);
    ITBField* field = helper.GetField();
    if (!dynamic_cast<const TBField*>(field)) ThrowFieldNotFound(startMarker);
    // Content set without its record has no formatted text yet; the document shows the
    // formatted text, never the raw value behind it.
    if (!field->IsFormattedValid()) field->CreateFormattedContent(helper.GetRecord());

    // The markers stay; only the text between them is replaced.
    const int32 contentStart = start + 1;
    const int32 contentLength = length - 2;
    const WideString value(field->GetFormattedContent());
    if (story->GetText(contentStart, contentLength) == value) return kTrue;

    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) Fail("The story cannot be changed.");
    InterfacePtr<ICommand> replace(
        commands->ReplaceCmd(contentStart, contentLength, boost::make_shared<WideString>(value)));
    const ErrorCode result = replace ? CmdUtils::ProcessCommand(replace) : kFailure;
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        Fail("A field's text could not be replaced.");
    }
    ++fUpdated;
    return kTrue;
}
