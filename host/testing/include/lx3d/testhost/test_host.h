#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvz3d/sdk.h"

namespace lx3d::testhost {

/** One call a plug-in made into the host, with its arguments as text (numbers in C locale). */
struct HostCall {
    std::string operation;          // "Service.Operation" or "Library.Call"
    std::vector<std::string> args;  // texts as their CP936 bytes, identifiers in registry form
    const void* address = nullptr;  // the call's first record or identifier argument
};

/** A layer of the scripted scene. */
struct TestLayer {
    TestLayer() = default;
    TestLayer(const TestLayer&) = delete;  // the handle points back at this layer
    TestLayer& operator=(const TestLayer&) = delete;

    std::string name;
    int type = 0;
    std::string descriptor;  // empty for layers the test put there
    CQmLayer handle{this};
};

/** The answer of the next mouse pick. */
struct PickAnswer {
    bool hit = false;
    QV3DViewAPI::AcGePoint3d point{};  // world coordinates
};

/** A polyline drawn under a name. */
struct Polyline {
    std::vector<QV3DViewAPI::AcGePoint3d> points;
    QV3DViewAPI::DataColor color{};
    double width = 0.0;
    bool flag = false;
};

/** Everything a test may script about the scene; tests set the members directly. */
struct SceneScript {
    // Layers and the layer list's answers.
    std::list<TestLayer> layers;
    int addedLayerType = 0;                      // type of layers created by AddLayer
    std::optional<std::string> addLayerRefusal;  // while set, AddLayer refuses with this text
    std::optional<std::string> removeLayerRefusal;

    // Mouse picks: queued answers first, then defaultPick.
    std::deque<PickAnswer> picks;
    PickAnswer defaultPick{};

    QVZ3D::CameraRecord camera{};
    QV3DViewAPI::AcGePoint3d origin{};
    bool originAvailable = true;
    std::map<std::string, std::pair<QV3DViewAPI::AcGePoint3d, QV3DViewAPI::AcGePoint3d>> partBoxes;

    HWND viewWindow = nullptr;

    // Drawing groups and their text layers.
    std::vector<QVZ3D::ObjectId> groups;
    std::vector<QVZ3D::ObjectId> textLayers;
    bool refuseCreateGroup = false;
    bool refuseCreateLayer = false;

    // Overlay texts, keyed by identifier text; the projection answers operation 18.
    std::map<std::string, QVZ3D::TextElementRecord> texts;
    std::function<bool(const QV3DViewAPI::AcGePoint3d&, QV3DViewAPI::AcGePoint3d&)> project =
        [](const QV3DViewAPI::AcGePoint3d& world, QV3DViewAPI::AcGePoint3d& at) {
            at = world;
            return true;
        };

    std::map<std::string, std::vector<Polyline>> drawings;
};

/**
 * An in-memory host: every service of HostInterfaceTable and the backend of the host libraries,
 * each call recorded in order. One instance at a time; it installs itself as the libraries'
 * backend while it lives. Entry and host messages reach the plug-in through the entry point set
 * with UsePlugin.
 */
class TestHost final : public QVZ3D::HostBackend {
public:
    TestHost();
    ~TestHost() override;
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    SceneScript scene;
    /** False: calls are answered but not recorded (for benchmarks). */
    bool recording = true;

    /** The table handed over with entry type 3; tests may null single slots. */
    QVZ3D::HostInterfaceTable& Interfaces() { return table_; }
    /** A table with every slot filled with this host's services. */
    QVZ3D::HostInterfaceTable FullTable();

    // Recorded calls.
    const std::vector<HostCall>& Calls() const { return calls_; }
    std::vector<HostCall> CallsTo(const std::string& operation) const;
    int CountOf(const std::string& operation) const;
    /** The recorded operation names, in order. */
    std::vector<std::string> Operations() const;
    void ClearCalls() { calls_.clear(); }

    // The plug-in side.
    void UsePlugin(QVZ3D::EntryPointFunction entry) { entry_ = entry; }
    /** Calls the entry point with type and data; false when no plug-in is set. */
    bool SendEntry(int32_t type, void* data);
    /** Entry type 3 with Interfaces(). */
    bool HandOverInterfaces() { return SendEntry(QVZ3D::kEntryInterfaces, &table_); }

    // Host messages, delivered to every subscribed listener in subscription order.
    /** Delivers one message; returns how many listeners received it. */
    int Deliver(uint32_t code, const char* commandText = nullptr);
    int SendCommand(const char* name) { return Deliver(QVZ3D::kCommand, name); }
    int SendMouseMove() { return Deliver(QVZ3D::kMouseMove); }
    int SendClick() { return Deliver(QVZ3D::kMouseClick); }
    const std::vector<QVZ3D::ListenerSubscription*>& Subscriptions() const {
        return subscriptions_;
    }

    // Scripting helpers.
    TestLayer& AddSceneLayer(const std::string& name, int type);
    TestLayer* FindSceneLayer(const std::string& name);
    void ScriptHit(const QV3DViewAPI::AcGePoint3d& world) { scene.picks.push_back({true, world}); }
    void ScriptMiss() { scene.picks.push_back({false, {}}); }
    bool HasGroup(const QVZ3D::ObjectId& id) const;
    bool HasTextLayer(const QVZ3D::ObjectId& id) const;

    /** Registry text form of an identifier, "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". */
    static std::string IdText(const QVZ3D::ObjectId& id);
    /** Shortest round-trip text of a number, C locale. */
    static std::string Number(double value);

    // HostBackend
    CQmLayer* FindLayer(const QVZ3D::HostString& name) override;
    CQmLayer* AddLayer(const QVZ3D::HostString& descriptor, QVZ3D::HostString& error, bool first,
                       bool second) override;
    bool RemoveLayer(CQmLayer* layer, QVZ3D::HostString& error) override;
    bool NextLayer(CQmLayer*& cursor) override;
    int LayerType(const CQmLayer& layer) override;
    void ZoomLayer(CQmLayer& layer) override;
    bool FreeEntityDrawings(const QVZ3D::HostString& name, bool first, bool second) override;
    bool CreatePolyLine(const QVZ3D::HostString& name, const QV3DViewAPI::AcGePoint3d* points,
                        int count, QV3DViewAPI::DataColor color, double width, bool flag) override;
    bool PickUnderMouse(QVZ3D::APP::CSlectResult& result, QVZ3D::HostStringArray& names) override;

private:
    friend class Services;
    void Record(std::string operation, std::vector<std::string> args,
                const void* address = nullptr);
    QVZ3D::ObjectId NewId();

    std::unique_ptr<class Services> services_;
    QVZ3D::HostInterfaceTable table_{};
    std::vector<HostCall> calls_;
    std::vector<QVZ3D::ListenerSubscription*> subscriptions_;
    QVZ3D::EntryPointFunction entry_ = nullptr;
    QVZ3D::HostBackend* previousBackend_ = nullptr;
    uint32_t nextId_ = 1;
};

}  // namespace lx3d::testhost
