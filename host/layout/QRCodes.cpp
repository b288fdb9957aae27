// QR code items: the matrix libqrencode makes of a text, kept with the text and the swatch,
// one point per module, made by command so that undo takes them away again.

#include "layout/IQRCodeData.h"

#include "layout/IGeometry.h"
#include "layout/ISwatch.h"
#include "layout/LayoutIDs.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <qrencode.h>

#include <memory>

namespace {

// Transfers a byte string both ways as a count followed by that many bytes. When writing, the
// count comes from the string; when reading, it is replaced by the stored one.
void XferBytes(IPMStream* stream, std::string& bytes)
{
    int32 count = static_cast<int32>(bytes.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        // The count is checked before it is used as a size for memory.
        StreamUtil::CheckStoredCount(stream, count, 1);
        // XferBytes fills existing storage, so the string must have its full length first.
        bytes.assign(static_cast<size_t>(count), '\0');
    }
    if (count > 0) stream->XferBytes(bytes.data(), count);
}

// The text, matrix and swatch of one code item. GetModule works from fSize, so fModules must hold
// fSize times fSize bytes whenever the two are set.
class QRCodeData : public CPMUnknown<IQRCodeData> {
public:
    explicit QRCodeData(IPMUnknown* boss) : CPMUnknown<IQRCodeData>(boss) {}
    std::string GetText() const override { return fText; }
    int32 GetSize() const override { return fSize; }
    bool GetModule(int32 x, int32 y) const override
    {
        // Positions outside the matrix read as light, so a caller may look past the edges; a new
        // item of size 0 is light everywhere.
        if (x < 0 || y < 0 || x >= fSize || y >= fSize) return false;
        // In a matrix 21 wide, module (3, 2) is byte 2 * 21 + 3 = 45.
        return fModules[static_cast<size_t>(y) * static_cast<size_t>(fSize) + static_cast<size_t>(x)] != 0;
    }
    UID GetSwatch() const override { return fSwatch; }

    // Replaces all four values together, which keeps size and modules in step. It is not on the
    // interface: the command reaches it by casting to this class.
    void Set(const std::string& text, int32 size, std::string modules, UID swatch)
    {
        PreDirty();
        fText = text;
        fSize = size;
        fModules = std::move(modules);
        fSwatch = swatch;
    }
    // The order of these four transfers is the stored format, shared by reading and writing.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        XferBytes(stream, fText);
        stream->XferInt32(fSize);
        XferBytes(stream, fModules);
        stream->XferReference(fSwatch);
    }

private:
    std::string fText;
    int32 fSize = 0;
    std::string fModules;  // one byte per module, row by row: 1 dark
    UID fSwatch;
};

// Item list: the database; the item list after Do: the new code.
class NewQRCodeItemCmd : public Command {
public:
    // Create fills the public fields before the command is processed; Do checks them and turns
    // them into an item.
    explicit NewQRCodeItemCmd(IPMUnknown* boss) : Command(boss) {}
    std::string fText;
    int32 fLevel = 0;
    UID fSwatch;

protected:
    PMString CreateName() override { return PMString("New QR Code", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        IDataBase* db = GetItemListReference().GetDataBase();
        // An invalid UID means no swatch was asked for and passes; a valid one must name an object
        // that is a swatch.
        const bool swatchFound = !fSwatch.IsValid() || InterfacePtr<ISwatch>(db, fSwatch, IID_ISWATCH);
        // The level is checked before its cast to QRecLevel, whose four values run from 0 to 3.
        if (!db || fText.empty() || fLevel < 0 || fLevel > 3 || !swatchFound)
            return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        // Version 0 lets the library pick the smallest symbol that holds the text. The pointer
        // frees the code through QRcode_free on every way out.
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString8bit(fText.c_str(), 0, static_cast<QRecLevel>(fLevel)), &QRcode_free);
        // Encoding comes before NewUID, so a text that cannot be encoded leaves no item behind.
        if (!code) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        std::string modules(static_cast<size_t>(code->width) * static_cast<size_t>(code->width), '\0');
        // The lowest bit of each library byte says dark or light; the others describe the module's
        // role and are dropped, leaving 0 or 1.
        for (size_t i = 0; i < modules.size(); ++i) modules[i] = static_cast<char>(code->data[i] & 1);
        const UID item = db->NewUID(kQRCodeItemBoss);
        InterfacePtr<IQRCodeData> data(db, item, IID_IQRCODEDATA);
        InterfacePtr<IGeometry> geometry(db, item, IID_IGEOMETRY);
        auto* own = dynamic_cast<QRCodeData*>(data.get());
        if (!own || !geometry) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        own->Set(fText, code->width, std::move(modules), fSwatch);
        // Centres the box on the item's origin: a code 21 modules wide runs from -10.5 to 10.5
        // both ways.
        const PMReal half = code->width / 2.0;
        geometry->SetPathBoundingBox(PMRect(-half, -half, half, half));
        // Hands the new item back to Create, which reads it from the list after processing.
        SetItemList(UIDList(UIDRef(db, item)));
    }
};

const PlugInResources& QRCodeResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host QR codes";
        // Defines the item and command classes. The item needs the data and geometry interfaces,
        // since Do asks for both straight after making it.
        r.fClasses = {
            {kQRCodeItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kHierarchyImpl},
              {IID_IGEOMETRY, kGeometryImpl},
              {IID_ITRANSFORM, kTransformImpl},
              {IID_IQRCODEDATA, kQRCodeDataImpl}}},
            {kNewQRCodeItemCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewQRCodeItemCmdImpl}}},
        };
        return r;
    }();
    return resources;
}

// The common path of the three public makers: sets up the command, processes it and returns the
// new item, or kInvalidUID on failure.
UID Create(const UIDRef& where, const std::string& text, int32 level, UID swatch)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewQRCodeItemCmdBoss));
    auto* own = dynamic_cast<NewQRCodeItemCmd*>(command.get());
    if (!own || !where.GetDataBase()) return kInvalidUID;
    own->fText = text;
    own->fLevel = level;
    own->fSwatch = swatch;
    // The list holds no items yet, just the database that Do will make the code in.
    command->SetItemList(UIDList(where.GetDataBase()));
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        // The failure is reported by the returned UID alone; the global error is cleared so that
        // it does not stay set for later commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kInvalidUID;
    }
    return command->GetItemListReference().Length() == 1 ? command->GetItemListReference().At(0) : kInvalidUID;
}

// A vCard line; values escaped as the format asks.
void Line(std::string& card, const char* name, const std::string& value)
{
    // A property without a value is left out of the card altogether.
    if (value.empty()) return;
    std::string escaped;
    for (char c : value) {
        // The backslash goes in front of the character, so "Smith, Jones" becomes "Smith\, Jones".
        if (c == '\\' || c == ',' || c == ';') escaped += '\\';
        // A raw line break would end the property early, so it is written as a backslash and an n,
        // and the break itself is skipped.
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    card += std::string(name) + ":" + escaped + "\r\n";
}

}  // namespace

namespace QRCodeUtils {

UID CreateHyperlinkQRCode(const UIDRef& where, const PMString& url, int32 level, UID swatch)
{
    return Create(where, url.GetUTF8String(), level, swatch);
}

// Differs from the hyperlink maker in name alone: both encode the string's UTF-8 as it stands.
UID CreatePlainTextQRCode(const UIDRef& where, const PMString& text, int32 level, UID swatch)
{
    return Create(where, text.GetUTF8String(), level, swatch);
}

// Builds one vCard text from the card's fields, then makes the code as for plain text. Longer
// cards need more modules, and one too long for a code gives kInvalidUID.
UID CreateBusinessCardQRCode(const UIDRef& where, const BusinessCard& card, int32 level, UID swatch)
{
    const auto u = [](const PMString& s) { return s.GetUTF8String(); };
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    text += "N:" + u(card.fLastName) + ";" + u(card.fFirstName) + "\r\n";
    Line(text, "FN", (u(card.fFirstName) + " " + u(card.fLastName)));
    Line(text, "TITLE", u(card.fJobTitle));
    Line(text, "ORG", u(card.fOrganisation));
    Line(text, "TEL;TYPE=WORK", u(card.fTelephone));
    Line(text, "TEL;TYPE=CELL", u(card.fMobile));
    Line(text, "EMAIL", u(card.fEmail));
    Line(text, "URL", u(card.fWebSite));
    if (!(card.fStreet.IsEmpty() && card.fCity.IsEmpty() && card.fState.IsEmpty() && card.fPostalCode.IsEmpty() &&
          card.fCountry.IsEmpty()))
        text += "ADR;TYPE=WORK:;;" + u(card.fStreet) + ";" + u(card.fCity) + ";" + u(card.fState) + ";" +
                u(card.fPostalCode) + ";" + u(card.fCountry) + "\r\n";
    text += "END:VCARD\r\n";
    return Create(where, text, level, swatch);
}

}  // namespace QRCodeUtils

// The data is registered as persistent because it is stored through ReadWrite; the command's
// fields last no longer than the command.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(QRCodeData, kQRCodeDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewQRCodeItemCmd, kNewQRCodeItemCmdImpl)

[[maybe_unused]] static const bool gQRCodeResourcesAdded = AddHostResources(&QRCodeResources);
