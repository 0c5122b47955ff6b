// What a plug-in relies on from every host: the services of the interface table and the calls of
// the host libraries, each checked through its observable effect rather than its inner working.
#include "host_contract.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx3d::hostcontract {
namespace {

using QV3DViewAPI::AcGePoint3d;
using QVZ3D::HostString;
using QVZ3D::ObjectId;

// Names are plain ASCII, so they read the same in CP936 and need no conversion on the way to the
// host.
constexpr const char kLayerName[] = "contract-layer";
constexpr const char kLineName[] = "contract-line";

// Points are compared by this one length against a tolerance, so errors on several axes count
// together: offsets of 3, 4 and 0 give 5.
double Distance(const AcGePoint3d& a, const AcGePoint3d& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// A seed up to 0xFFFF lands unchanged in the low half of Data1, so MakeId(1) holds 0xC0DE0001
// there. The fixed upper half keeps the id non-zero even for seed 0, and the braces zero the bytes
// not set here, so equal seeds give equal ids.
ObjectId MakeId(uint32_t seed) {
    ObjectId id{};
    id.Data1 = 0xC0DE0000u | seed;
    id.Data2 = 0x1234;
    id.Data4[0] = 0x80;
    return id;
}

// Keeps what the host delivers in order of arrival, so that a test can compare the whole sequence.
// Both vectors grow by one per message; the same index in each belongs to the same message.
class RecordingListener final : public QVZ3D::APP::System::IMessage::IListenerEvent {
public:
    bool HandleMessage(QVZ3D::HostMessage* message, void*) override {
        codes.push_back(message->code);
        // The mouse messages below are delivered with a null text, from which no std::string may
        // be built. The empty string takes its place and keeps texts in step with codes.
        texts.push_back(message->commandText ? message->commandText : "");
        return true;
    }
    bool IsEnabled(void*) override { return true; }
    std::vector<uint32_t> codes;
    std::vector<std::string> texts;
};

// Follows one layer through its life: added from a descriptor, found by name, met once in a cursor
// walk, removed, and no longer found.
TEST_P(HostContract, LayerListAddsFindsWalksAndRemovesALayer) {
    CQmLayerList* list = CQmLayerList::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, CQmLayerList::Instance());

    HostString error;
    CQmLayer* layer =
        list->AddLayer(host->AcceptedDescriptor(kLayerName).c_str(), error, true, true);
    ASSERT_NE(layer, nullptr) << error.c_str();
    // The host's queued work runs before the lookup, so a host that finishes an addition in its
    // event loop meets the contract too.
    host->ProcessEvents();
    EXPECT_EQ(list->Find(kLayerName), layer);
    // The plug-in takes layers of types 1 and 4 for the scene's model: a data set is none.
    EXPECT_NE(layer->GetLayerType(), 1);
    EXPECT_NE(layer->GetLayerType(), 4);

    // A plug-in walks with while (NextLayer(cursor)): the walk must end after the last layer,
    // each layer once, or the plug-in spins for ever.
    std::vector<CQmLayer*> walked;
    // A null cursor starts the walk; after each true answer the cursor stands on the layer to
    // record and is passed back to get the one after it.
    CQmLayer* cursor = nullptr;
    bool ended = false;
    // The bound turns an endless walk into a failed expectation instead of a hung test. A host
    // with 10000 layers or more would fail as well, since the closing false answer needs a step of
    // its own.
    for (int step = 0; step < 10000 && !ended; ++step) {
        if (list->NextLayer(cursor))
            walked.push_back(cursor);
        else
            ended = true;
    }
    EXPECT_TRUE(ended) << "NextLayer never answered false";
    EXPECT_EQ(std::count(walked.begin(), walked.end(), layer), 1) << "the added layer, once";
    std::vector<CQmLayer*> distinct = walked;
    // std::unique finds equal neighbours only, so a copy is sorted first; it returns the end
    // iterator exactly when no pointer was repeated.
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a layer twice";

    // Clears the text of the addition, so that a reason printed below comes from the removal.
    error = HostString();
    EXPECT_TRUE(list->RemoveLayer(layer, error)) << error.c_str();
    host->ProcessEvents();
    EXPECT_EQ(list->Find(kLayerName), nullptr);
}

// The counterpart of the type check on an added data set: a layer showing a city model must have
// one of the two types that the data set must not have.
TEST_P(HostContract, CityModelsAreLayersOfAModelType) {
    CQmLayer* model = CQmLayerList::Instance()->Find(host->ModelLayerName().c_str());
    ASSERT_NE(model, nullptr);
    const int type = model->GetLayerType();
    EXPECT_TRUE(type == 1 || type == 4) << "type " << type;
}

// A refusal has two visible parts, a null layer and a non-empty reason. A host that returns null
// without a word fails the second check.
TEST_P(HostContract, RefusedLayerComesWithAReason) {
    HostString error;
    CQmLayer* layer =
        CQmLayerList::Instance()->AddLayer(host->RefusedDescriptor().c_str(), error, true, true);
    EXPECT_EQ(layer, nullptr);
    EXPECT_FALSE(error.empty());
}

// Counts the polylines under one name around each call, expecting 0, then 1, then 0 again. Events
// are processed before each count that follows a change, since the count is of what the scene
// shows.
TEST_P(HostContract, NamedPolylinesAreDrawnAndFreedByName) {
    CZ3DLibUitils::FreeEntityDrawings(kLineName, true, false);  // an unknown name is no error
    EXPECT_EQ(host->PolylineCount(kLineName), 0);

    AcGePoint3d points[2] = {{0, 0, 0}, {10, 5, 1}};
    // The length travels apart from the array, so the 2 must match the number of points declared
    // above.
    CZ3DLibUitils::CreatePolyLine(kLineName, points, 2, {1, 1, 0, 1}, 5.0, true);
    host->ProcessEvents();
    EXPECT_EQ(host->PolylineCount(kLineName), 1);

    CZ3DLibUitils::FreeEntityDrawings(kLineName, true, false);
    host->ProcessEvents();
    EXPECT_EQ(host->PolylineCount(kLineName), 0);
}

// Lines are drawn where they were picked: before positioning a data set shows near 6e6, where
// single precision steps by half a metre. A tenth of a millimetre is what a pick can tell.
TEST_P(HostContract, PolylinesKeepTheirPointsInDoublePrecision) {
    // Held in single precision, 5999972.5408 would come back as 5999972.5, off by 0.0408 and so
    // far beyond the 1e-4 allowed below.
    const AcGePoint3d points[3] = {{999873.1164, 5999972.5408, 4.8},
                                   {1000077.8074, 6000043.9594, 24.0},
                                   {999900.0001, 5999999.9999, 0.125}};
    CZ3DLibUitils::CreatePolyLine(kLineName, points, 3, {1, 1, 0, 1}, 5.0, true);
    host->ProcessEvents();
    const std::vector<AcGePoint3d> held = host->PolylinePoints(kLineName);
    // Asserted rather than expected, because the loop indexes three points and PolylinePoints
    // answers an empty list when no line bears the name.
    ASSERT_EQ(held.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_LT(Distance(held[i], points[i]), 1e-4) << "point " << i;
    CZ3DLibUitils::FreeEntityDrawings(kLineName, true, false);
}

// The fixture decides what lies under the cursor, first a visible point and then nothing, and the
// same pick call has to follow: true with a position within the host's tolerance, then false.
TEST_P(HostContract, MousePickAnswersTheSceneUnderTheCursor) {
    AcGePoint3d aim = host->VisiblePoint();
    ASSERT_TRUE(host->AimAt(aim));
    QVZ3D::APP::CSlectResult hit;
    hit.SetIsCalIntersection(true);
    QVZ3D::HostStringArray names;
    ASSERT_TRUE(QVZ3D::APP::GetMouseSelectedModel(hit, names));
    EXPECT_LE(Distance(hit.GetIntersectionPosition(), aim), host->PickTolerance());

    host->AimAtNothing();
    // A fresh result and name list keep the data of the first hit out of the second answer.
    QVZ3D::APP::CSlectResult miss;
    miss.SetIsCalIntersection(true);
    QVZ3D::HostStringArray noNames;
    EXPECT_FALSE(QVZ3D::APP::GetMouseSelectedModel(miss, noNames));
}

TEST_P(HostContract, CameraKeepsTheEyeAndTargetItWasGiven) {
    ASSERT_NE(table.camera, nullptr);
    QVZ3D::CameraRecord wanted;
    // The host's own record is read first and just the eye and target are replaced, so its other
    // fields go back as the host gave them.
    table.camera->GetCamera(&wanted);
    wanted.eye = {120.0, -40.0, 75.0};
    wanted.target = {20.0, 10.0, 5.0};
    table.camera->SetCamera(&wanted);
    host->ProcessEvents();

    // Read into a second record, so that the comparison cannot be met by the values written into
    // the first.
    QVZ3D::CameraRecord now;
    table.camera->GetCamera(&now);
    EXPECT_LE(Distance(now.eye, wanted.eye), 1e-6);
    EXPECT_LE(Distance(now.target, wanted.target), 1e-6);
}

// The fixture's optional answers decide how much is checked: without an origin just its absence,
// and without a boxed part just the refusal of an unknown name.
TEST_P(HostContract, SceneOriginAndPartBoxes) {
    ASSERT_NE(table.sceneOrigin, nullptr);
    std::optional<AcGePoint3d> expected = host->ExpectedOrigin();
    EXPECT_EQ(table.sceneOrigin->IsOriginAvailable(), expected.has_value());
    if (expected) {
        // The output starts at a point other than zero; otherwise a GetOrigin that wrote nothing
        // would pass on a host whose origin is (0, 0, 0).
        AcGePoint3d origin{-1, -1, -1};
        table.sceneOrigin->GetOrigin(&origin);
        EXPECT_LE(Distance(origin, *expected), 1e-9);
    }

    AcGePoint3d a{}, b{};
    EXPECT_FALSE(table.sceneOrigin->GetPartBox("no such part", &a, &b));
    if (std::optional<std::string> part = host->BoxedPartName()) {
        EXPECT_TRUE(table.sceneOrigin->GetPartBox(part->c_str(), &a, &b));
        // The corners have an order: a holds the lower value on each axis and b the higher. Equal
        // values pass, so a flat box is allowed.
        EXPECT_LE(a.x, b.x);
        EXPECT_LE(a.y, b.y);
        EXPECT_LE(a.z, b.z);
    }
}

// Projects a visible point, adds the same text there twice and expects two ids, each of which
// removes its own text a single time.
TEST_P(HostContract, OverlayTextsAreAddedOnceAndRemovedOnce) {
    ASSERT_NE(table.overlay, nullptr);
    AcGePoint3d at{};
    double depth = 0.0;
    AcGePoint3d world = host->VisiblePoint();
    EXPECT_TRUE(table.overlay->ProjectPoint(&world, &at, &depth));
    // A text at a point off the view must still go there, not to the scene origin.
    if (const std::optional<AcGePoint3d> away = host->PointInFrontOutsideTheView()) {
        AcGePoint3d awayAt{};
        EXPECT_TRUE(table.overlay->ProjectPoint(&*away, &awayAt, &depth));
    }

    // Comes before the texts, since AddText has no argument that says which layer a text belongs
    // to.
    table.overlay->SelectTextLayer("contract-texts", 1, 2);
    QVZ3D::TextElementRecord text;
    text.position = at;
    text.text = "X:1.000 Y:2.000 Z:3.000";
    ObjectId first{}, second{};
    table.overlay->AddText(&text, 0x3200FF00u, &first);
    table.overlay->AddText(&text, 0x3200FF00u, &second);
    EXPECT_FALSE(QVZ3D::IsNullId(first));
    // Equal content must still get separate ids, because the id is all that RemoveText has to tell
    // the two texts apart.
    EXPECT_FALSE(QVZ3D::SameId(first, second));

    EXPECT_TRUE(table.overlay->RemoveText(&first));
    // A used id is refused, and this refusal must leave the other text in place, which the next
    // line removes.
    EXPECT_FALSE(table.overlay->RemoveText(&first));
    EXPECT_TRUE(table.overlay->RemoveText(&second));
    ObjectId none{};
    EXPECT_FALSE(table.overlay->RemoveText(&none));
}

// The group goes from absent to created, found, removed and absent again. The layer passes through
// creation, lookup and removal while the group exists, and a second removal is refused for both.
TEST_P(HostContract, DrawingGroupsAndTextLayersCanBeFoundAgain) {
    ASSERT_NE(table.drawingGroups, nullptr);
    QVZ3D::DrawingGroupService& groups = *table.drawingGroups;
    QVZ3D::DrawingGroupRecord group;
    group.groupId = MakeId(1);
    EXPECT_FALSE(groups.GroupExists(&group.groupId));
    // The same record is the first and the last argument; the checks after it use whatever id the
    // call leaves in groupId.
    ASSERT_TRUE(groups.CreateGroup(&group, 1, &group));
    EXPECT_TRUE(groups.GroupExists(&group.groupId));

    ObjectId layer{};
    ASSERT_TRUE(groups.CreateLayer(&layer, 1));
    EXPECT_TRUE(groups.LayerExists(&layer));
    EXPECT_TRUE(groups.RemoveLayer(&layer));
    EXPECT_FALSE(groups.LayerExists(&layer));
    EXPECT_FALSE(groups.RemoveLayer(&layer));

    EXPECT_TRUE(groups.RemoveGroup(&group.groupId));
    EXPECT_FALSE(groups.GroupExists(&group.groupId));
    EXPECT_FALSE(groups.RemoveGroup(&group.groupId));
}

// Three deliveries must give exactly three recordings, in order. A host that counted the repeated
// subscription as a second receiver would give six.
TEST_P(HostContract, SubscribedListenerGetsEachMessageOnceUntilUnsubscribed) {
    ASSERT_NE(table.messages, nullptr);
    RecordingListener listener;
    QVZ3D::ListenerSubscription subscription;
    subscription.messageCodes.push_back(QVZ3D::kListenerMessages);
    subscription.sink = &listener;

    table.messages->Subscribe(&subscription);
    table.messages->Subscribe(&subscription);  // the same record again: still one receiver
    host->Deliver(QVZ3D::kMouseMove, nullptr);
    host->Deliver(QVZ3D::kMouseClick, nullptr);
    host->Deliver(QVZ3D::kCommand, "LoadDozoDavizad");
    EXPECT_EQ(listener.codes,
              (std::vector<uint32_t>{QVZ3D::kMouseMove, QVZ3D::kMouseClick, QVZ3D::kCommand}));
    ASSERT_EQ(listener.texts.size(), 3u);
    EXPECT_EQ(listener.texts[2], "LoadDozoDavizad");

    // One Unsubscribe must suffice although Subscribe was called twice; the click delivered next
    // has to leave the count at 3.
    table.messages->Unsubscribe(&subscription);
    host->Deliver(QVZ3D::kMouseClick, nullptr);
    EXPECT_EQ(listener.codes.size(), 3u);
}

TEST_P(HostContract, ViewWindowIsAnsweredOrLeftNull) {
    ASSERT_NE(table.viewWindow, nullptr);
    // Starts as null, so a host without a view may write null or leave the variable alone and
    // still match an expected null.
    HWND window = nullptr;
    table.viewWindow->GetViewWindow(&window);
    EXPECT_EQ(window, host->ExpectedViewWindow());
}

}  // namespace
}  // namespace lx3d::hostcontract
