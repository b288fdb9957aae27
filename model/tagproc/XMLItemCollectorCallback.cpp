/*
 * Turns XML elements into field markers by running one script for each element and reading back
 * which data source, key and field it chose. LoadLUA has to run before the walk, because Visit
 * hands the loaded script text to each run, and SetContext supplies the project and document used
 * there. A script error sets fStop, after which Visit returns at once. Otherwise the content gets
 * a marker pair, the link is counted, and the placed count of the resolved field is raised.
 */
#include "XMLItemCollectorCallback.h"

#include "ITBCommands.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "base/IPMStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IIDXMLElement.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <string>

namespace {

// The presets and the element's attributes all reach the script as text variables, an attribute
// that looks like a number included.
TBLUARunValues::Variable TextVariable(const PMString& name, const PMString& value)
{
    TBLUARunValues::Variable variable;
    variable.fName = name;
    variable.fType = TBLUARunValues::kVariableText;
    variable.fText = value;
    return variable;
}

}  // namespace

XMLItemCollectorCallback::XMLItemCollectorCallback(const IDFile& script) : fScriptFile(script) {}

XMLItemCollectorCallback::~XMLItemCollectorCallback() = default;

void XMLItemCollectorCallback::SetContext(ITBProject* target, const UIDRef& document)
{
    // Only the pointer is kept, so the project has to outlive the walk.
    fTargetProject = target;
    fDocument = document;
}

int32 XMLItemCollectorCallback::LoadLUA()
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(fScriptFile.GetPath()));
    if (!stream) return 2;
    // The length is taken by seeking to the end, and the stream is then put back to the start for
    // the read.
    const int64 length = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(0, IPMStream::kSeekFromStart);
    const std::vector<uint8> bytes = StreamUtil::ReadAll(stream);
    // A short read is treated like a missing file, so half a script is never run.
    if (length < 0 || static_cast<int64>(bytes.size()) != length) return 2;
    fScript.SetUTF8String(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    fScript.SetTranslatable(kFalse);
    return 0;
}

int32 XMLItemCollectorCallback::Visit(IIDXMLElement* element)
{
    if (!element) return 0;
    // The rest of the story's walk after a failure would only repeat the error.
    if (fStop) return 2;
    Utils<IXMLUtils> xml;
    int32 start = -1;
    int32 end = -1;
    xml->GetElementMarkerPositions(element, &start, &end);
    // An element without both marker positions has no text in a story to wrap; it is passed over
    // without an error.
    if (start == -1 || end == -1 || end < start) return 0;
    InterfacePtr<ITextModel> story(xml->QueryTextModel(element));
    if (!story) return 0;

    // Attributes come after the presets, so one of the same name replaces its preset.
    K2Vector<TBLUARunValues::Variable> variables;
    // The first three entries have to stay in this order, because the script's answers are read
    // back below from indexes 0, 1 and 2.
    variables.push_back(TextVariable(PMString("datasource"), fTargetProject ? fTargetProject->GetProjectName() : PMString()));
    variables.push_back(TextVariable(PMString("key"), PMString()));
    variables.push_back(TextVariable(PMString("field"), PMString()));
    variables.push_back(TextVariable(PMString("tagname"), element->GetTagString()));
    for (int32 n = 0; n < element->GetAttributeCount(); ++n)
        variables.push_back(TextVariable(element->GetAttributeNameAt(n), element->GetAttributeValueAt(n)));
    PMString errorText;
    if (!fUtils) errorText = TBError(__FILE__, __LINE__).GetErrorText();
    if (!fUtils || !fUtils->RunLUACommand(fScript, variables, nullptr, nullptr, nullptr, &errorText,
                                          TBLUARunValues::kAllCommands)) {
        CAlert::ErrorAlert(errorText);
        // This outlasts the call, so the user sees one alert and not one per element.
        fStop = 1;
        return 2;
    }
    const PMString dataSource = variables[0].fText;
    const PMString key = variables[1].fText;
    const PMString field = variables[2].fText;
    // No field means nothing to mark. Unlike a script failure this leaves fStop at 0, so a later
    // Visit still runs the script.
    if (field.IsEmpty()) return 2;

    RangeData content(start + 1, end);
    // Content that already holds tags, or lies within one, is left alone, since a new pair would
    // nest with the existing markers.
    if (TBTextUtils::RangeContainsTags(story, content) || TBTextUtils::IsRangeInsideOfTag(story, start + 1, end - start - 2))
        return 0;

    // With neither data source nor key the field name stands alone, and the pair is written with
    // the specifier marker types.
    const bool specifier = dataSource.IsEmpty() && key.IsEmpty();
    // Both markers or neither: a lone end marker would break the story's pairs.
    TBAbortableCmdSequenceContext pair(kFailure);
    Utils<ITBTextMarkers> markers;
    // The end marker goes in first, so the start position is still right afterwards: with element
    // markers at 10 and 20, one goes in at 20 and then one at 11. In the other order the first
    // insertion would push the end position along.
    if (!markers->InsertFieldMarker(story, end,
                                    specifier ? ITBTagBoundsAttrData::eSpecifierEnd : ITBTagBoundsAttrData::eFieldEnd,
                                    dataSource, key, field) ||
        !markers->InsertFieldMarker(story, start + 1,
                                    specifier ? ITBTagBoundsAttrData::eSpecifierStart
                                              : ITBTagBoundsAttrData::eFieldStart,
                                    dataSource, key, field))
        return 0;
    pair.SetState(kSuccess);
    ++fLinksAdopted;

    TBProjectRecordHelper names;
    // A specifier names no record, so there is no placed count to raise. Names that do not resolve
    // skip the count as well, but the markers stay.
    if (!specifier && names.Initialise(dataSource, key, field, 0)) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> count(
            commands->QueryTBIncrementPlacedCountCmd(fDocument, names.GetProject(), names.GetRecord(), names.GetField(),
                                                     nullptr));
        if (count) commands->ProcessCommand(count);
    }
    return 0;
}
