#pragma once
// Placed Price fields for the document benchmarks: a data source of records "0" to "N-1"
// with a text field "Price", and the marker pair of each record's field in a built story.

#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "layout/IFrameListCompanion.h"
#include "testing/DocumentBuilder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The data source `name` with `count` records whose Price of record i holds price(i), as
// formatted content too; their one definition is kept for the program's life. False when the
// data source cannot be opened.
inline bool AddPriceRecords(const PMString& name, int count, const std::function<std::string(int)>& price)
{
    InterfacePtr<ITBProject> project(OpenTestProject(name), IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return false;
    auto* definition = new TBFieldDefinition;
    definition->AddRef();
    definition->SetName(PMString("Price"));
    definition->SetType(ITBFieldDefinition::kAlpha);
    for (int i = 0; i < count; ++i) {
        const std::string value = price(i);
        auto* record = new TBRecord(PMString(std::to_string(i).c_str()));
        auto* field = new TBField(PMString("Price"), PMString(value.c_str()));
        field->SetFieldDefinition(definition);
        field->SetFormattedContentAsOK(PMString(value.c_str()));
        record->AddField(field);
        catalogue->AddRecord(record);
    }
    return true;
}

// The markers of record `key`'s Price of data source `name`: the start marker at `start`,
// the end marker after the `length` characters it shows.
inline void MarkPriceField(DocumentBuilder& builder, const PMString& name, int key, int32 start, int32 length)
{
    const PMString record(std::to_string(key).c_str());
    builder.Run(start, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Price"), record, name)});
    builder.Run(start + 1 + length, 1,
                {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Price"), record, name)});
}

// A frame on page 0 whose story shows the Price field of each of `records` (record i showing
// price(i)), a space after each, between the field's markers of data source `name`.
inline void AddPriceStory(DocumentBuilder& builder, const PMString& name, const std::vector<int>& records,
                          const std::function<std::string(int)>& price)
{
    std::u16string text;
    std::vector<int32> starts;
    for (int record : records) {
        starts.push_back(static_cast<int32>(text.size()));
        const std::string shown = price(record);
        text += u'\uFEFF';
        text += std::u16string(shown.begin(), shown.end());
        text += u'\uFEFF';
        text += u' ';
    }
    builder.TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (size_t i = 0; i < records.size(); ++i)
        MarkPriceField(builder, name, records[i], starts[i], static_cast<int32>(price(records[i]).size()));
}

// One story of `count` Price fields of data source `name` showing price(i), `perFrame` to a
// frame (a frame break ends each frame's text), threaded through a page per frame; `ranges`
// (when given) receives the start and length of the text between each field's markers.
inline void BuildThreadedPriceStory(DocumentBuilder& builder, const PMString& name, int count, int perFrame,
                                    const std::function<std::string(int)>& price,
                                    std::vector<std::pair<int32, int32>>* ranges = nullptr)
{
    std::u16string text;
    std::vector<int32> starts;
    for (int i = 0; i < count; ++i) {
        const std::string value = price(i);
        starts.push_back(static_cast<int32>(text.size()));
        text += u'\uFEFF';
        text += std::u16string(value.begin(), value.end());
        text += u'\uFEFF';
        text += (i + 1) % perFrame == 0 && i + 1 < count ? kTextChar_FrameBreak : u' ';
    }
    const int32 frames = (count + perFrame - 1) / perFrame;
    builder.Pages(frames).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (int32 f = 1; f < frames; ++f) builder.ThreadedFrame(f, PMRect(36, 36, 576, 756));
    for (int i = 0; i < count; ++i) {
        const int32 length = static_cast<int32>(price(i).size());
        MarkPriceField(builder, name, i, starts[static_cast<size_t>(i)], length);
        if (ranges) ranges->emplace_back(starts[static_cast<size_t>(i)] + 1, length);
    }
}
