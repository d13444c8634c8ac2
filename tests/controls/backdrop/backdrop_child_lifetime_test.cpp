// A real backdrop and a real child: who keeps whom alive. The child's registration holds the
// backdrop by one counted reference and the backdrop holds none on the child, so whichever of the
// two the container lets go first, every reference and every object is gone once both are.

#include "controls/backdrop/backdrop_control.h"
#include "controls/image_control/image_control.h"
#include "platform/base/clock.h"
#include "platform/base/display.h"
#include "platform/base/global_memory.h"
#include "platform/com/module.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

namespace {

const com::LibraryInfo kLifetimeLibrary{com::kLibidKavro200, "KAVRO200Lib", 1, 0, "", {}, {}};

// The references an object holds, read without changing them.
uint32_t References(com::IUnknown* object) {
    object->AddRef();
    return object->Release();
}

void Pump() {
    user::MSG msg;
    for (int guard = 0; guard < 200 && user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE); ++guard) {
        user::TranslateMessage(msg);
        user::DispatchMessage(msg);
    }
}

TEST(BackdropChildLifetime, EitherMayGoFirstAndNothingIsLeft) {
    struct Order {
        const char* name;
        const char* first;
        const char* second;
    };
    const Order orders[] = {
        {"child first", "Image", "Backdrop"},
        {"backdrop first", "Backdrop", "Image"},
    };
    base::ScopedDisplay display{base::DisplayDescription{}};
    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        user::testing::ResetWindowSystem();
        com::Module module(kLifetimeLibrary, {});
        size_t blocks = base::GlobalBlockCount();
        {
            auto made = container::TestContainer::Create(user::RECT{100, 100, 300, 250});
            ASSERT_TRUE(made);
            std::unique_ptr<container::TestContainer> host = std::move(*made);

            com::ComPtr<controls::KavroBackdrop> engineOwner =
                com::MakeObject<controls::KavroBackdrop>(&module);
            com::ComPtr<com::IUnknown> backdrop(engineOwner->Unknown());
            ASSERT_TRUE(host->Add("Backdrop", backdrop.Get(), com::Rect{0, 0, 64, 48}));
            Pump();
            uint32_t backdropAlone = References(backdrop.Get()) - 1; // without engineOwner

            auto createdImage = controls::CreateKavroImage(module);
            ASSERT_TRUE(createdImage);
            com::ComPtr<com::IUnknown> image = std::move(createdImage).Value();
            ASSERT_TRUE(host->Add("Image", image.Get(), com::Rect{10, 10, 30, 20}));
            Pump();
            EXPECT_EQ(module.ObjectCount(), 2);
            ASSERT_EQ(engineOwner->Engine().Children().size(), 1u);

            // The registration: one reference on the backdrop, none on the child.
            EXPECT_EQ(References(backdrop.Get()), backdropAlone + 2);
            uint32_t imageRegistered = References(image.Get());
            engineOwner->Engine().ClearBackdropEngine(); // forgets the child without its detach
            EXPECT_EQ(References(image.Get()), imageRegistered);
            engineOwner = nullptr;

            ASSERT_TRUE(host->Remove(order.first));
            ASSERT_TRUE(host->Remove(order.second));
            // Only this test's references are left on either.
            EXPECT_EQ(References(image.Get()), 1u);
            EXPECT_EQ(References(backdrop.Get()), 1u);
            EXPECT_EQ(module.ObjectCount(), 2);
            image = nullptr;
            backdrop = nullptr;
            EXPECT_EQ(module.ObjectCount(), 0);
            EXPECT_EQ(module.LockCount(), 0);
        }
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
    user::testing::ResetWindowSystem();
}

} // namespace
