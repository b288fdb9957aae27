#pragma once
// Every drawing test runs in a new session with the drawing test plug-in, and draws on a
// fresh recording port through a context of its own.

#include "DrawingTestPlugIn.h"

#include "commands/ErrorUtils.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/HostTestFixture.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

class DrawingTest : public HostTestFixture {
protected:
    DrawingTest() : HostTestFixture("drawing") {}

    void SetUp() override
    {
        MakeSandbox();
        HeadlessUser::Get().Reset();
        HeardChanges().clear();
        StartHost({DrawingTestPlugIn()}, false);
        fPort.reset(DrawingUtils::NewRecordingPort());
        ASSERT_TRUE(fPort);
    }
    void TearDown() override
    {
        fPort.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    InterfacePtr<IDisplayList> List() const { return InterfacePtr<IDisplayList>(fPort, IID_IDISPLAYLIST); }
    InterfacePtr<IViewPort> ViewPort() const { return InterfacePtr<IViewPort>(fPort, IID_IVIEWPORT); }

    // A context on the test's port, the whole port to draw.
    class PortContext : public IGraphicsContext {
    public:
        explicit PortContext(IGraphicsPort* port) : fPort(port), fViewPort(port, IID_IVIEWPORT) {}
        IViewPort* GetViewPort() const override { return fViewPort.get(); }
        IGraphicsPort* GetGraphicsPort() const override { return fPort; }
        const RectRegion& GetUpdateRegion() const override { return fUpdate; }
        PMMatrix GetContentToViewTransform() const override { return PMMatrix(); }

    private:
        IGraphicsPort* fPort;
        InterfacePtr<IViewPort> fViewPort;
        RectRegion fUpdate;
    };

    InterfacePtr<IGraphicsPort> fPort;
};
