// The image control as the application gets it: from libKavro200.so by its ProgID through the
// registry store, hosted in the test container and driven late-bound by name.

#include "platform/base/error_info.h"
#include "tests/controls/library_control/library_control_fixture.h"

namespace image_library_test {
namespace {

class ImageLibraryTest : public kavrolib_test::LibraryControlTest {};

TEST_F(ImageLibraryTest, TheImageIsCreatedByItsProgIdAndAnswersByName) {
    auto created = creator->CreateInstance("KavroImage.KavroImage", com::IDispatch::kIid);
    ASSERT_TRUE(created) << std::hex << created.Error();
    control = com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(created->Detach()));
    auto added = host->Add("image", control.Get(), com::Rect{10, 10, 60, 60});
    ASSERT_TRUE(added);
    dispatch = (*added)->Dispatch();

    base::Result<com::DispId> load = com::DispIdOf(*dispatch, "LoadFrameHandle");
    ASSERT_TRUE(load);
    EXPECT_EQ(*load, 101);
    EXPECT_EQ(Long("MaxFrames"), 1);
    EXPECT_EQ(Long("AnimRate"), 100);
    EXPECT_EQ(Long("TransparentColor"), 0xFF00FF);
    // A frame number out of range fails with 1012 and the library's error text.
    base::ClearThreadErrorInfo();
    base::Result<void> put = Put("CurrentFrame", com::Variant::FromI2(3));
    ASSERT_FALSE(put);
    EXPECT_EQ(put.Error(), base::InterfaceError(1012));
    const std::optional<base::ErrorInfo>& info = base::PeekThreadErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->source, "KavroImage.KavroImage.1");
    EXPECT_EQ(info->helpContext, 1012u);
}

} // namespace
} // namespace image_library_test
