// The prompt service in force, asking from any thread, and the non-blocking message boxes.
#include <QCoreApplication>
#include <QThread>

#include "lx3d/ui/prompts.h"

#include "internal.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>

namespace lx3d::ui {

// Routes prompts to the service in force, an installed one or else the Qt one. On the UI thread a
// question goes straight to the service; from another thread a message box is queued to the UI
// thread while the caller waits on a future. Each non-blocking box has an entry in a shared map
// under its own id. Whoever takes the entry out, the box's answer or the closing of all boxes,
// delivers the answer, so it arrives once.
PromptService& QtPromptService();  // qt_prompts.cpp

namespace {

std::mutex& ServiceMutex()
{
    static std::mutex m;
    return m;
}
PromptService* g_service = nullptr;

bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object every thread counts as the UI thread, so Ask calls the service
    // directly.
    return !app || QThread::currentThread() == app->thread();
}

// The answer of a box's close box: OK for an OK-only box, otherwise Cancel.
PromptAnswer CloseAnswer(const PromptRequest& r)
{
    return PromptAnswer::Button(r.buttons() == MB_OK ? IDOK : IDCANCEL);
}

struct Pending {
    PromptRequest request;
    std::function<void(const PromptAnswer&)> done;
    bool opened = false;
};

struct AsyncBoxes {
    std::mutex mutex;
    std::condition_variable idle;
    std::map<unsigned long long, Pending> pending;
    unsigned long long next = 1;
    int waiters = 0;  // threads blocked in Ask for a non-blocking box
};

AsyncBoxes& Boxes()
{
    static auto* boxes = new AsyncBoxes();
    return *boxes;
}

void Finish(unsigned long long id, const PromptAnswer& answer)
{
    std::function<void(const PromptAnswer&)> done;
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        auto it = Boxes().pending.find(id);
        if (it == Boxes().pending.end()) return;
        // Taken out under the lock but called after it: the callback may open another box, which
        // locks the same mutex.
        done = std::move(it->second.done);
        Boxes().pending.erase(it);
    }
    if (done) done(answer);
}

void OpenOnUiThread(unsigned long long id)
{
    PromptRequest request;
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        auto it = Boxes().pending.find(id);
        if (it == Boxes().pending.end()) return;  // closed before it could be shown
        it->second.opened = true;
        // Copied, because the entry can be removed as soon as the lock is released.
        request = it->second.request;
    }
    CurrentPromptService().Open(request, [id](const PromptAnswer& a) { Finish(id, a); });
}

}  // namespace

const char* KindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message: return "Message";
    case PromptKind::FolderBrowser: return "FolderBrowser";
    case PromptKind::FolderPicker: return "FolderPicker";
    case PromptKind::SaveFile: return "SaveFile";
    case PromptKind::OpenFile: return "OpenFile";
    }
    return "?";
}

PromptService& CurrentPromptService()
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return g_service ? *g_service : QtPromptService();
}

PromptService* SetPromptService(PromptService* service)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // Returned so that the caller can put it back later; null stands for the Qt service.
    PromptService* previous = g_service;
    g_service = service;
    return previous;
}

void OpenMessageBox(PromptRequest request, std::function<void(const PromptAnswer&)> done)
{
    request.kind = PromptKind::Message;
    request.nonBlocking = true;
    unsigned long long id;
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        id = Boxes().next++;
        // The entry must exist before the opening is scheduled, since OpenOnUiThread gives up when
        // it finds none.
        Boxes().pending[id] = Pending{request, std::move(done), false};
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        OpenOnUiThread(id);
        return;
    }
    // Queued even from the UI thread, so the box appears only when the event loop runs again.
    QMetaObject::invokeMethod(app, [id] { OpenOnUiThread(id); }, Qt::QueuedConnection);
}

PromptAnswer Ask(const PromptRequest& request)
{
    if (OnUiThread()) return CurrentPromptService().Ask(request);
    // File and folder dialogs are not passed between threads; they count as cancelled.
    if (request.kind != PromptKind::Message) return PromptAnswer::Cancel();
    // Shared because std::function needs a callable it can copy, and a promise can only be moved.
    auto promise = std::make_shared<std::promise<PromptAnswer>>();
    std::future<PromptAnswer> answer = promise->get_future();
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        ++Boxes().waiters;
    }
    OpenMessageBox(request, [promise](const PromptAnswer& a) { promise->set_value(a); });
    PromptAnswer result = answer.get();
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        --Boxes().waiters;
    }
    Boxes().idle.notify_all();
    return result;
}

void CloseOpenMessageBoxes()
{
    // Comes first, so that boxes on screen answer through Finish and leave the map; what remains
    // below is answered with its close answer.
    if (QCoreApplication::instance() && OnUiThread()) CurrentPromptService().CloseAll();
    std::map<unsigned long long, Pending> left;
    {
        std::lock_guard<std::mutex> lock(Boxes().mutex);
        left.swap(Boxes().pending);
    }
    for (auto& [id, p] : left)
        if (p.done) p.done(CloseAnswer(p.request));
    std::unique_lock<std::mutex> lock(Boxes().mutex);
    // Gives threads blocked in Ask up to two seconds to wake and leave; the wait releases the
    // mutex they need for counting themselves out.
    Boxes().idle.wait_for(lock, std::chrono::seconds(2), [] { return Boxes().waiters == 0; });
}

std::size_t OpenMessageBoxCount()
{
    std::lock_guard<std::mutex> lock(Boxes().mutex);
    return Boxes().pending.size();
}

}  // namespace lx3d::ui

namespace lx3d::mfc {
void CloseModulePrompts() { lx3d::ui::CloseOpenMessageBoxes(); }
}  // namespace lx3d::mfc
