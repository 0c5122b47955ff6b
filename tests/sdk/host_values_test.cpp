// The SDK's own value types and the library calls when no host has installed a backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qvz3d/sdk.h"

using namespace QVZ3D;

// Checks the SDK's value types on their own, then its library calls in a process where no backend
// is installed, and last the default field values of its records. The strings, lists and sets must
// own their contents, so that changing or clearing the source leaves a copy intact. Without a
// backend the calls must still return, reporting failure through their results.
TEST(HostString, OwnsItsBytesAndIsOnePointerWide) {
    static_assert(sizeof(HostString) == sizeof(void*));
    char buffer[] = "\xb6\xa8\xce\xbb";  // two CP936 characters, kept byte for byte
    HostString s(buffer);
    buffer[0] = 'x';
    EXPECT_STREQ(s.c_str(), "\xb6\xa8\xce\xbb");
    EXPECT_EQ(s.size(), 4u);

    HostString copy = s;
    HostString moved = std::move(copy);
    EXPECT_EQ(moved, s);
    EXPECT_STREQ(copy.c_str(), "");  // NOLINT: a moved-from string is empty
    // A moved-from string must remain assignable.
    copy = moved;
    EXPECT_EQ(copy, "\xb6\xa8\xce\xbb");

    EXPECT_TRUE(HostString().empty());
    EXPECT_TRUE(HostString(nullptr).empty());
    EXPECT_STREQ(HostString(nullptr).c_str(), "");
    EXPECT_EQ(HostString("abc", 2), "ab");
}

TEST(HostContainers, ListAndOrderedSetKeepValues) {
    HostVector<uint32_t> codes;
    for (uint32_t i = 0; i < 100; ++i) codes.push_back(i * 3);
    HostVector<uint32_t> copy = codes;
    codes.clear();
    ASSERT_EQ(copy.size(), 100u);
    // Clearing the source must not reach the copy; its last value is 99 * 3 = 297.
    EXPECT_EQ(copy[99], 297u);
    EXPECT_TRUE(codes.empty());

    HostOrderedSet<uint32_t> set;
    for (uint32_t v : {5u, 1u, 9u, 1u, 300u}) set.insert(v);
    // Five values go in, but the second 1 is a duplicate, so four remain.
    EXPECT_EQ(set.size(), 4u);
    EXPECT_TRUE(set.contains(9));
    EXPECT_FALSE(set.contains(2));
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));

    HostOrderedSet<ObjectId> ids;
    ObjectId a{1, 2, 3, {4}};
    EXPECT_TRUE(ids.insert(a));
    // insert returns true only when the value was new.
    EXPECT_FALSE(ids.insert(a));
    HostOrderedSet<ObjectId> idsCopy = ids;
    EXPECT_TRUE(idsCopy.contains(a));
}

TEST(ObjectIds, NullMeansSixteenZeroBytes) {
    ObjectId id{};
    EXPECT_TRUE(IsNullId(id));
    // Setting just the last byte shows that the null test reads to the end of the id; the change
    // to 2 below does the same for SameId.
    id.Data4[7] = 1;
    EXPECT_FALSE(IsNullId(id));
    ObjectId other = id;
    EXPECT_TRUE(SameId(id, other));
    other.Data4[7] = 2;
    EXPECT_FALSE(SameId(id, other));
}

TEST(HostLibraries, WithoutBackendTheSceneIsEmpty) {
    // Everything below assumes this, so the test stops here if a backend is present.
    ASSERT_EQ(CurrentHostBackend(), nullptr);
    CQmLayerList* list = CQmLayerList::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, CQmLayerList::Instance());

    EXPECT_EQ(list->Find("layer"), nullptr);
    HostString error;
    EXPECT_EQ(list->AddLayer("TYPE:OSGBLOD;URL:Z:\\d;LAYER:l;Visible:1", error, true, true),
              nullptr);
    EXPECT_FALSE(error.empty());
    CQmLayer layer;
    // Emptied first, or the text left by AddLayer would satisfy the next check.
    error = HostString();
    EXPECT_FALSE(list->RemoveLayer(&layer, error));
    EXPECT_FALSE(error.empty());
    CQmLayer* cursor = nullptr;
    EXPECT_FALSE(list->NextLayer(cursor));
    EXPECT_EQ(layer.GetLayerType(), 0);
    // Returns nothing to check; it only has to come back without a backend.
    layer.Zoom();

    EXPECT_FALSE(CZ3DLibUitils::FreeEntityDrawings("line", true, false));
    QV3DViewAPI::AcGePoint3d points[2] = {{0, 0, 0}, {1, 1, 1}};
    EXPECT_FALSE(CZ3DLibUitils::CreatePolyLine("line", points, 2, {1, 1, 0, 1}, 5.0, true));

    APP::CSlectResult result;
    result.SetIsCalIntersection(true);
    HostStringArray names;
    EXPECT_FALSE(APP::GetMouseSelectedModel(result, names));
    // The failed selection leaves the position's x at zero, even though an intersection was
    // requested.
    EXPECT_EQ(result.GetIntersectionPosition().x, 0.0);
}

TEST(HostRecords, DefaultsAreTheValuesHandedOver) {
    CameraRecord camera;
    EXPECT_EQ(camera.target.x, 100.0);
    // acos(-1) is pi, so the default is pi / 2, a right angle in radians.
    EXPECT_DOUBLE_EQ(camera.fieldOfView, std::acos(-1.0) / 2);
    EXPECT_EQ(camera.zoom, 1.0);

    TextElementRecord text;
    EXPECT_EQ(text.color, 0xB4FFFFFFu);
    EXPECT_EQ(text.anchor, 4);
    EXPECT_EQ(text.fontSize, 20.0);

    DrawingGroupRecord group;
    EXPECT_TRUE(IsNullId(group.groupId));
    EXPECT_EQ(group.kind, 1);
    // 0.1 has no exact binary form, hence the comparison with a float tolerance.
    EXPECT_FLOAT_EQ(group.opacity, 0.1f);

    ListenerSubscription subscription;
    EXPECT_EQ(subscription.flags, 0xAFFFFFFFu);
    EXPECT_TRUE(subscription.messageCodes.empty());
    EXPECT_EQ(subscription.sink, nullptr);
}
