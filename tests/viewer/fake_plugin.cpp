// A minimal plug-in for the viewer's module tests: it writes every entry message, host message
// and its own unload to the file named by $FAKE_PLUGIN_JOURNAL. Built twice: one module
// withdraws its subscription on message 2, the other (FAKE_PLUGIN_FORGETS) never does.
#include <qvz3d/entry.h>
#include <qvz3d/listener.h>
#include <qvz3d/services.h>

#include <cstdio>
#include <cstdlib>

namespace {

void journal(const char* format, unsigned value = 0, const char* text = "") {
  const char* path = std::getenv("FAKE_PLUGIN_JOURNAL");
  if (!path) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, format, value, text);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

class Listener final : public QVZ3D::APP::System::IMessage::IListenerEvent {
 public:
  bool HandleMessage(QVZ3D::HostMessage* message, void*) override {
    journal("message %08x %s", message->code, message->commandText ? message->commandText : "");
    return true;
  }
  bool IsEnabled(void*) override { return true; }
};

struct Plugin {
  Listener listener;
  QVZ3D::ListenerSubscription subscription;
  QVZ3D::MessageService* messages = nullptr;
  ~Plugin() { journal("unload"); }
} plugin;

}  // namespace

extern "C" __attribute__((visibility("default"))) bool QVZ3DAPPEntryPoint(QVZ3D::EntryMessage* message) {
  journal("entry %u", static_cast<unsigned>(message->type));
  switch (message->type) {
    case QVZ3D::kEntryQuery:
      *static_cast<int32_t*>(message->data) = 116;
      return true;
    case QVZ3D::kEntryInterfaces: {
      const auto* table = static_cast<const QVZ3D::HostInterfaceTable*>(message->data);
      plugin.messages = table->messages;
      plugin.subscription.messageCodes.push_back(QVZ3D::kListenerMessages);
      plugin.subscription.sink = &plugin.listener;
      plugin.messages->Subscribe(&plugin.subscription);
      return true;
    }
    case QVZ3D::kEntryDetach:
#ifndef FAKE_PLUGIN_FORGETS
      plugin.messages->Unsubscribe(&plugin.subscription);
#endif
      return true;
    default:
      return true;
  }
}

namespace LX3DCreateProject {
__attribute__((visibility("default"))) void CreateLX3DCreatePrjDlg() { journal("wizard"); }
}  // namespace LX3DCreateProject
