// The entry protocol, as a host drives it through the loaded module.
#include <cstdint>

#include "plugin_fixture.h"
#include "qvz3d/sdk.h"

namespace lx3d::frametest {
namespace {

using testhost::TestHost;

// Tests choose for themselves whether to call HandOver(), the step that gives the module its
// interface table, so those that leave it out see the module with no table at all.
class EntryProtocol : public LoadedPlugin {};

TEST_F(EntryProtocol, QueryReports116BeforeAndAfterTheInterfaces) {
    int32_t value = 0;
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryQuery, &value));
    EXPECT_EQ(value, 116);
    HandOver();
    // Cleared so that the second 116 has to be written by the second query and cannot be left over
    // from the first.
    value = 0;
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryQuery, &value));
    EXPECT_EQ(value, 116);
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryInitialise, nullptr));
    // A query needs somewhere to write its answer, so a null payload is refused here although
    // initialise accepts one just above.
    EXPECT_FALSE(host->SendEntry(QVZ3D::kEntryQuery, nullptr));
}

TEST_F(EntryProtocol, UnknownTypesAndNullMessagesAreRefused) {
    for (int32_t type : {0, 5, -1, 0x7fffffff})
        EXPECT_FALSE(host->SendEntry(type, nullptr)) << type;
    // SendEntry takes a type and a payload, so a null message itself has to go straight to the
    // entry point.
    EXPECT_FALSE(module.EntryPoint()(nullptr));
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(EntryProtocol, InterfacesSubscribeTheListenerRecord) {
    HandOver();
    // Asserted, because the lines below index the first subscription.
    ASSERT_EQ(host->CountOf("Messages.Subscribe"), 1);
    ASSERT_EQ(host->Subscriptions().size(), 1u);
    const QVZ3D::ListenerSubscription& s = *host->Subscriptions()[0];
    EXPECT_EQ(TestHost::IdText(s.listenerId), "{86e91cbe-242a-423f-9726-195ac379cc0c}");
    ASSERT_EQ(s.messageCodes.size(), 1u);
    EXPECT_EQ(s.messageCodes[0], 0x60000001u);
    EXPECT_EQ(s.flags, 0xAFFFFFFFu);
    EXPECT_NE(s.sink, nullptr);
    EXPECT_TRUE(s.label.empty());
    EXPECT_TRUE(s.hostCodes.empty());
    EXPECT_TRUE(s.hostIds.empty());
    EXPECT_EQ(s.hostWord76, 0u);
    // The sink is called here as well as compared with null, which shows that the record points at
    // a working listener that accepts a null argument.
    EXPECT_TRUE(s.sink->IsEnabled(nullptr));
}

TEST_F(EntryProtocol, NullInterfaceTableIsRefusedAndChangesNothing) {
    EXPECT_FALSE(host->SendEntry(QVZ3D::kEntryInterfaces, nullptr));
    // Still no table: detaching finds no message service to call.
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(EntryProtocol, NullTableAfterARealOneKeepsTheRealOne) {
    HandOver();
    EXPECT_FALSE(host->SendEntry(QVZ3D::kEntryInterfaces, nullptr));
    // Drops what the hand-over recorded, so that the counts below belong to the command and the
    // detach.
    host->ClearCalls();
    host->SendCommand("LoadDozoDavizad");
    EXPECT_EQ(host->CountOf("ViewWindow.GetViewWindow"), 1) << "the host's services still serve";
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    EXPECT_EQ(host->CountOf("Messages.Unsubscribe"), 1);
}

TEST_F(EntryProtocol, MissingMessageServiceSkipsSubscribing) {
    // Set before HandOver(), since subscribing happens during the hand-over. Detaching must then
    // succeed with a table that has no message service in it.
    host->Interfaces().messages = nullptr;
    HandOver();
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    EXPECT_EQ(host->CountOf("Messages.Subscribe"), 0);
    EXPECT_EQ(host->CountOf("Messages.Unsubscribe"), 0);
}

TEST_F(EntryProtocol, DetachBeforeInterfacesDoesNothing) {
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(EntryProtocol, DetachWithdrawsTheSameRecordAndALaterHandOverSubscribesAgain) {
    HandOver();
    // The address identifies the record. Withdrawing an equal copy would pass a comparison of
    // contents but fail the comparison of addresses below.
    const void* subscribed = host->CallsTo("Messages.Subscribe")[0].address;
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    ASSERT_EQ(host->CountOf("Messages.Unsubscribe"), 1);
    EXPECT_EQ(host->CallsTo("Messages.Unsubscribe")[0].address, subscribed);
    EXPECT_TRUE(host->Subscriptions().empty());

    HandOver();
    ASSERT_EQ(host->CountOf("Messages.Subscribe"), 2);
    // The same address again: a detach leaves the record usable, and the next hand-over subscribes
    // it instead of making another.
    EXPECT_EQ(host->CallsTo("Messages.Subscribe")[1].address, subscribed);
}

TEST_F(EntryProtocol, SecondTableReplacesTheFirst) {
    HandOver();
    const void* subscribed = host->CallsTo("Messages.Subscribe")[0].address;
    {
        // Both hosts are alive in this block and share one module, so the module's single listener
        // record ends up subscribed with each of them.
        TestHost second;  // installs its own library backend while it lives
        second.UsePlugin(module.EntryPoint());
        ASSERT_TRUE(second.HandOverInterfaces());
        ASSERT_EQ(second.CountOf("Messages.Subscribe"), 1);
        EXPECT_EQ(second.CallsTo("Messages.Subscribe")[0].address, subscribed);
        EXPECT_EQ(host->CountOf("Messages.Unsubscribe"), 0);  // the first is not withdrawn

        // The command now asks the second host for its view window.
        host->ClearCalls();
        second.SendCommand("LoadDozoDavizad");
        EXPECT_EQ(second.CountOf("ViewWindow.GetViewWindow"), 1);
        EXPECT_EQ(host->CountOf("ViewWindow.GetViewWindow"), 0);
        // Sent while the second table is the current one; the first host gets the module back only
        // afterwards.
        EXPECT_TRUE(second.SendEntry(QVZ3D::kEntryDetach, nullptr));
        // The module keeps the table until the next hand-over: give it back its first host
        // before this one goes.
        ASSERT_TRUE(host->HandOverInterfaces());
    }
}

}  // namespace
}  // namespace lx3d::frametest
