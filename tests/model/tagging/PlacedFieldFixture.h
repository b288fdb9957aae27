#pragma once
// A data source of two records (Name and Price tagged; a fixture may name others), a story
// "ab", tagging and tracking on; fields are placed through the place-field command and the
// story is drawn with its markers as "[" and "]".

#include "../text/TextProjectFixture.h"

#include "ITBCommands.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBPreferences.h"
#include "TBProject.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModelCmds.h"

#include <string>
#include <vector>

class PlacedFieldFixture : public TextProjectFixture {
protected:
    explicit PlacedFieldFixture(const char* folder) : TextProjectFixture(folder) {}

    // The records, each row its key, Name and Price.
    virtual std::vector<Row> Rows() const { return {{"K1", "Lamp", "10"}, {"K2", "Desk", "99"}}; }

    void HostStarted() override
    {
        MakeProject({"Name", "Price"}, Rows());
        // Markers find their records by key.
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        for (const char* name : {"Name", "Price"}) Definition(name)->GetTextOptionsPtr()->SetTagged(kTrue);
        MakeStory("ab");
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        Switches(kTrue, kTrue);
    }
    void TearDown() override
    {
        Switches(fTagging, fTracking);
        TextProjectFixture::TearDown();
    }
    static void Switches(bool16 tagging, bool16 tracking)
    {
        TBPreferences::fIsTagging = tagging;
        TBPreferences::fIsTracking = tracking;
    }

    // Processes a command of the story's factory; its code is answered and the global one cleared.
    ErrorCode Run(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    InterfacePtr<ITextModelCmds> Commands() const { return InterfacePtr<ITextModelCmds>(fStory, IID_ITEXTMODELCMDS); }

    ErrorCode PlaceField(int32 record, const char* field, int32 at)
    {
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            fStory.get(), at, fProject.get(), Record(record), Record(record)->GetFieldByName(PMString(field)),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        return CmdUtils::ProcessCommand(command);
    }
    // Markers as "[" and "]", the final paragraph mark left out.
    std::string Drawn() const
    {
        std::string out;
        const WideString text = fStory->GetText(0, fStory->TotalLength() - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), i));
            if (marker)
                out += marker->IsStartMarker() ? "[" : "]";
            else
                out += PMString(WideString(std::u16string(1, text.Units()[static_cast<size_t>(i)]))).GetUTF8String();
        }
        return out;
    }

    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};
