#pragma once
// A one-page document for the frame processors' tests: empty frames on the page's layer or
// on a locked layer of their own, tagged with a data source, record key and field name, and
// data sources of records with an "ID" field and an "Image" field whose pictures come from
// the field's content (a URL or a file path).

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBPictureOptions.h"
#include "TBRecord.h"
#include "../project/TBTestProjects.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <string>
#include <utility>
#include <vector>

class TaggedFrameDocument {
public:
    // Call once the host runs.
    void Build()
    {
        fDocument = DocumentBuilder().Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        InterfacePtr<ICommand> newLayer(
            LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Locked", PMString::kDontTranslateDuringCall)));
        ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        const UIDRef locked = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(locked), kTrue));
        ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(0), IID_ISPREAD);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
            const UID layer = layers->GetNthLayerUID(i);
            (layer == locked.GetUID() ? fLockedLayer : fLayer) = UIDRef(DB(), spread->GetSpreadLayerUID(layer));
        }
        ASSERT_TRUE(fLayer.GetDataBase() && fLockedLayer.GetDataBase());
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // A 100 x 100 frame tagged as a field, on the locked layer when asked; one undo step.
    UIDRef TaggedFrame(const char* project, const char* key, const char* field, bool onLockedLayer = false)
    {
        const PMRect bounds(0, 0, 100, 100);
        const UIDRef frame = FrameUtils::CreateSpline(onLockedLayer ? fLockedLayer : fLayer, bounds);
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (!data) return UIDRef::gNull;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(Text(project));
        data->SetUniqueIdentifier(Text(key));
        data->SetFieldName(Text(field));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        return frame;
    }

    // The data source `name` (opened for the test) with one record per image, keys "1", "2"...,
    // its pictures found by URL.
    static InterfacePtr<ITBProject> ImageSource(const char* name, const std::vector<std::string>& images)
    {
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationURL);
        return ImageSource(name, images, options);
    }
    static InterfacePtr<ITBProject> ImageSource(const char* name, const std::vector<std::string>& images,
                                                const TBPictureOptions& options)
    {
        InterfacePtr<ITBProject> project(OpenTestProject(Text(name)), IID_ITBPROJECT);
        if (!project) return project;
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* fieldName : {"ID", "Image"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(Text(fieldName));
            if (std::string(fieldName) == "Image") definition->SetPictureOptions(options);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        for (size_t i = 0; i < images.size(); ++i) {
            auto* record = new TBRecord(PMString(std::to_string(i + 1)));
            record->SetIndex(static_cast<int32>(i));
            const std::string contents[] = {std::to_string(i + 1), images[i]};
            for (uint32 f = 0; f < 2; ++f) {
                auto* field = new TBField(definitions->GetByIndex(f)->GetName(), Text(contents[f].c_str()));
                field->SetFieldDefinition(definitions->GetByIndex(f));
                record->AddField(field);
            }
            records->Append(record);
        }
        if (auto* made = dynamic_cast<TBProject*>(project.get())) made->BuildIndex();
        return project;
    }

    static PMString Text(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

    UIDRef fDocument;
    UIDRef fLayer;        // the page's layer
    UIDRef fLockedLayer;  // a locked layer of the spread
};
