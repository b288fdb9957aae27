/*
 * Supplies what a drawing test starts the host with: a resource table that declares the noting
 * observer's boss, the adornment test classes and two icons. The host reaches the table through
 * the function that the plug-in object hands to its base. What an observer hears goes into one
 * list for the whole process, so it outlives the observer, and the fixture clears it before each
 * test.
 */
#include "DrawingTestPlugIn.h"

#include "AdornmentTestPlugIn.h"

#include "objectmodel/InterfaceFactory.h"
#include "session/IObserver.h"

#include <cstdio>
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

extern const unsigned char Marker24x16_png[];
extern const unsigned long Marker24x16_png_size;
extern const unsigned char NotAPicture_png[];
extern const unsigned long NotAPicture_png_size;

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ImplementationID kNotingObserverImpl{0x76010};

class NotingObserver : public CObserver {
public:
    explicit NotingObserver(IPMUnknown* boss) : CObserver(boss) {}

    void Update(MessageID message, ISubject*, PMIID protocol, void*) override
    {
        // Two 32-bit values take at most 21 characters, so 48 is ample. Leading zeros are not
        // printed, which gives the form the tests compare, such as "0xf18001 0x2203".
        char text[48];
        std::snprintf(text, sizeof text, "0x%x 0x%x", static_cast<unsigned>(message.Get()),
                      static_cast<unsigned>(protocol.Get()));
        HeardChanges().push_back(text);
    }
};

const PlugInResources& TestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kDrawingTestPluginID;
        r.fName = "drawing test";
        r.fClasses = {{kNotingObserverBoss, kInvalidClass, {{IID_IOBSERVER, kNotingObserverImpl}}}};
        for (const ClassDeclaration& adornment : AdornmentTestClasses()) r.fClasses.push_back(adornment);
        r.fIcons = {{kMarkerIconRsrc, Marker24x16_png, Marker24x16_png_size},
                    {kBrokenIconRsrc, NotAPicture_png, NotAPicture_png_size}};
        return r;
    }();
    return resources;
}

class DrawingTestPlugInObject : public PlugIn {
public:
    DrawingTestPlugInObject() : PlugIn(&TestResources, &PlugInFactoryList) {}
};

}  // namespace

REGISTER_IMPLEMENTATION(NotingObserver, kNotingObserverImpl)

std::vector<std::string>& HeardChanges()
{
    static std::vector<std::string> heard;
    return heard;
}

PlugIn* DrawingTestPlugIn()
{
    // Built on the first call and shared by the tests that follow in the same process.
    static DrawingTestPlugInObject plugIn;
    return &plugIn;
}
