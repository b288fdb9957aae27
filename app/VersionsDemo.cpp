#include "VersionsDemo.h"

#include "DemoText.h"

#include "ITBLayoutUtils.h"
#include "ITBVersionData.h"
#include "TBError.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Version = ITBVersionData::Version;

bool Visible(const UIDRef& document, const char* layer)
{
    bool16 visible = kFalse;
    return Utils<ITBLayoutUtils>()->LayerVisible(document, Plain(layer), visible) && visible;
}

bool IsPDF(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    return std::string(head) == "%PDF";
}

}  // namespace

bool ShowVersions(std::ostream& out)
{
    struct Item {
        const char* layer;
        const char* text;
    };
    const Item items[] = {{"Base", "Oak Desk Lamp"}, {"DE", "Schreibtischlampe"}, {"FR", "Lampe de bureau"}};
    DocumentBuilder builder;
    builder.Name("Versions").Pages(1);
    for (int32 i = 0; i < 3; ++i) builder.TextFrame(0, PMRect(36, 36 + 60 * i, 336, 84 + 60 * i), items[i].text);
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    Utils<ITBLayoutUtils> layout;
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    if (document == UIDRef::gNull || !versions || !layout || !history) {
        out << "The versions document could not be made.\n";
        return false;
    }
    versions->SetCommonLayerName(Plain("Base"));
    versions->Process_EnsureVersionsExist({Plain("DE"), Plain("FR")});
    for (int32 i = 0; i < 3; ++i) {
        if (!layout->DoesLayerExist(document, Plain(items[i].layer)))
            layout->CreateNewLayer(document, Plain(items[i].layer), nullptr);
        if (layout->MoveToLayer(builder.GetFrame(i), Plain(items[i].layer), nullptr) != kSuccess) {
            out << "A frame could not be moved onto the layer " << items[i].layer << ".\n";
            return false;
        }
    }
    versions->Process_VersionVisibleState({Version(Plain("FR"), kFalse, kTrue, kFalse)});
    out << "Versions of \"Versions\": " << versions->CountVersions()
        << " (DE, FR), a frame on each, FR hidden: " << (Visible(document, "FR") ? "no" : "yes") << "\n";

    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const std::filesystem::path folder = documents.GetPath() / "Version PDFs";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    versions->SetOutputFolder(Plain(folder.string().c_str()));
    PMString error;
    try {
        if (versions->ExportAllVersions(document, error) != 0) {
            out << "The version PDFs could not be written.\n";
            return false;
        }
    } catch (const TBError& failure) {
        out << "The version PDFs could not be written: " << failure.GetErrorText().GetUTF8String() << "\n";
        return false;
    }
    for (const char* version : {"DE", "FR"}) {
        const std::string name = std::string("Versions-") + version;
        const bool written = IsPDF(folder / name);
        out << "  " << name << (written ? " (PDF)" : " MISSING") << ": " << items[0].text << ", "
            << (std::string(version) == "DE" ? items[1].text : items[2].text) << "\n";
        if (!written) return false;
    }
    out << "After the export FR is still hidden: " << (Visible(document, "FR") ? "no" : "yes") << "\n";

    K2Vector<PMString> settings{Plain("Versions"), Plain("Base"),  Plain(""), Plain(""), Plain("1"), Plain("2"),
                                Plain("false"),    Plain(""),      Plain(""), Plain(""), Plain(""),  Plain("1"),
                                Plain("false"),    Plain("false"), Plain(""), Plain(""), Plain("")};
    K2Vector<PMString> groups, fields{Plain("Version")};
    const IDFile settingsFile(folder / "Versions settings.xml");
    K2Vector<PMString> readSettings, readGroups, readFields;
    if (!versions->Export(settingsFile, settings, groups, fields) ||
        !versions->Import(settingsFile, readSettings, readGroups, readFields, &error)) {
        out << "The versions settings file could not be written and read back.\n";
        return false;
    }
    out << "Settings exported to \"" << settingsFile.GetFileNameString() << "\" and read back: " << readSettings.size()
        << " settings, " << readFields.size() << " field(s)\n";

    int32 undone = 0;
    while (history->CountUndoSteps(document) > 0 && undone < 100) {
        if (history->Undo(document) != kSuccess) break;
        ++undone;
    }
    const bool layersGone =
        !layout->DoesLayerExist(document, Plain("DE")) && !layout->DoesLayerExist(document, Plain("FR"));
    out << "Undone (" << undone << " steps): the layers DE and FR are gone: " << (layersGone ? "yes" : "no") << "\n\n";
    DocumentManager::Get().CloseDocument(document);
    return true;
}
