#pragma once
// Stories with fields for the text tests, written as text: "[" and "]" stand for the
// markers of the fields named in the order of their "[".

#include "ITBTagBoundsAttrData.h"
#include "MarkerData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/ObjectModel.h"
#include "text/TextIDs.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>


inline InterfacePtr<IPMUnknown> Marker(int16 type, const std::string& field)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(type, PMString(field), "K1", "DS");
    EXPECT_TRUE(data);
    return data;
}

// A text frame holding `text`, "[" and "]" standing for the markers of the fields named in
// the order of their "[". "<" is a start marker and ">" an end marker without partners; "*"
// is an ordinary "z" that carries a marker attribute.
inline void AddStory(DocumentBuilder& builder, const std::u16string& text, const std::vector<std::string>& fields, int32 top)
{
    std::u16string units;
    std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> markers;
    std::vector<std::string> open;
    size_t next = 0;
    for (char16_t c : text) {
        const int32 at = static_cast<int32>(units.size());
        if (c == u'[') {
            open.push_back(fields.at(next++));
            markers.emplace_back(at, Marker(ITBTagBoundsAttrData::eFieldStart, open.back()));
            c = kMarker;
        } else if (c == u']') {
            markers.emplace_back(at, Marker(ITBTagBoundsAttrData::eFieldEnd, open.back()));
            open.pop_back();
            c = kMarker;
        } else if (c == u'<' || c == u'>') {
            markers.emplace_back(at, Marker(c == u'<' ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eFieldEnd,
                                            c == u'<' ? "lost" : "gone"));
            c = kMarker;
        } else if (c == u'*') {
            markers.emplace_back(at, Marker(ITBTagBoundsAttrData::eFieldStart, "stray"));
            c = u'z';
        }
        units.push_back(c);
    }
    builder.TextFrame(0, PMRect(36, top, 300, top + 100), WideString(std::u16string_view(units)));
    for (const auto& [at, marker] : markers) builder.Run(at, 1, {marker});
}

// Hangs `item` at `at` of `story`, where an object replacement character waits.
inline void Anchor(const UIDRef& story, const UIDRef& item, int32 at)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeILGCmdBoss));
    InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
    InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
    range->Set(at, at, 0);
    target->Set(item);
    command->SetItemList(UIDList(story));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
}
