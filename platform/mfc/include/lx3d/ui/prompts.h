// The prompt service: every prompt of the framework (message box, shell folder browser, folder
// picker, save and open file dialogs) is asked through one service. The product service shows
// Qt's own (non-native) dialogs; ScriptedPrompts answers from a script in tests and in scripted
// runs and records what was asked. Texts here are UTF-8; paths in answers are Windows paths or
// native paths starting with '/' (the product's dialogs answer native ones), which the asking
// dialog maps through the drive map and refuses, asking again, when they have no Windows form.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lx3d::ui {

enum class PromptKind {
    Message,        ///< message box: text, caption, MB_* type
    FolderBrowser,  ///< the shell's folder browser: title, BIF_* flags
    FolderPicker,   ///< the folder picker dialog: initial folder, flags
    SaveFile,       ///< save-file dialog: name, default extension, filter, OFN_* flags
    OpenFile,       ///< open-file dialog: as SaveFile
};

/** Name of a kind for messages ("Message", "SaveFile", ...). */
const char* KindName(PromptKind kind);

/** What is asked. */
struct PromptRequest {
    PromptKind kind = PromptKind::Message;
    std::string text;          ///< message text, or the dialog's title
    std::string caption;       ///< message box caption
    UINT options = 0;          ///< MB_* type of a message box, BIF_* or OFN_* flags of a dialog
    std::string fileName;      ///< initial file name / initial folder
    std::string defaultExt;    ///< default extension without the dot
    std::string filter;        ///< filter as given: "description|pattern|...|"
    HWND owner = NULL;         ///< owner window, NULL for none
    bool nonBlocking = false;  ///< a message box that does not block the user-interface thread

    /** MB_ICONMASK part of a message box's type. */
    UINT icon() const { return options & 0xF0u; }
    /** MB_TYPEMASK part of a message box's type (MB_OK, MB_YESNO, ...). */
    UINT buttons() const { return options & 0x0Fu; }
};

/** The user's answer. */
struct PromptAnswer {
    int button = IDCANCEL;  ///< IDOK, IDCANCEL, IDYES, ... (dialogs: IDOK when chosen)
    std::string path;       ///< chosen file or folder (Windows or native path, UTF-8), empty on cancel

    bool accepted() const { return button != IDCANCEL && button != IDNO && button != 0; }
    static PromptAnswer Button(int id) { return PromptAnswer{id, {}}; }
    static PromptAnswer Path(std::string chosen) { return PromptAnswer{IDOK, std::move(chosen)}; }
    static PromptAnswer Cancel() { return PromptAnswer{IDCANCEL, {}}; }
};

/** One way of asking the user. Ask runs on the user-interface thread; Open and CloseAll too. */
class PromptService {
public:
    virtual ~PromptService() = default;
    /** Asks and waits for the answer (a modal dialog). */
    virtual PromptAnswer Ask(const PromptRequest& request) = 0;
    /** Shows a message box without blocking; done runs on the user-interface thread when it is
     *  closed (possibly before Open returns). */
    virtual void Open(const PromptRequest& request, std::function<void(const PromptAnswer&)> done) = 0;
    /** Closes every box opened by Open and still open; each one's done runs with the answer of
     *  its close box (IDOK for an OK-only box, else IDCANCEL). */
    virtual void CloseAll() = 0;
};

/** The service now in force (the Qt dialogs unless replaced). */
PromptService& CurrentPromptService();
/** Replaces the service (nullptr: back to the Qt dialogs); the previous one. Not owned. */
PromptService* SetPromptService(PromptService* service);

/** Installs a service for the scope and puts the previous one back. */
class ScopedPromptService {
public:
    explicit ScopedPromptService(PromptService& service) : previous_(SetPromptService(&service)) {}
    ~ScopedPromptService() { SetPromptService(previous_); }
    ScopedPromptService(const ScopedPromptService&) = delete;
    ScopedPromptService& operator=(const ScopedPromptService&) = delete;

private:
    PromptService* previous_;
};

/** Asks through the current service: modal on the user-interface thread. Called on another
 *  thread, a message box is queued to the user-interface thread, shown there without blocking
 *  it, and the calling thread waits until it is closed. Other prompts need the
 *  user-interface thread (IDCANCEL elsewhere). */
PromptAnswer Ask(const PromptRequest& request);

/** Shows a message box without blocking from any thread; done runs on the user-interface
 *  thread when it is closed. */
void OpenMessageBox(PromptRequest request, std::function<void(const PromptAnswer&)> done = {});

/** Closes every open non-blocking message box and answers every one still queued, so that no
 *  requesting thread stays waiting; returns when the waiting threads have been released (at
 *  most about two seconds). For module unload: call it on the user-interface thread. */
void CloseOpenMessageBoxes();

/** Number of non-blocking message boxes open or queued. */
std::size_t OpenMessageBoxCount();

/** What ScriptedPrompts recorded of one prompt. */
struct PromptRecord {
    PromptRequest request;
    PromptAnswer answer;
    bool scripted = true;  ///< false: nobody had scripted an answer (or the kind differed)
};

/** Answers prompts from a script, in order, and records every prompt. A prompt with no
 *  scripted answer left, or of another kind than scripted, is answered as its close box would
 *  (Cancel; OK for an OK-only message box), is not consumed from the script, and is handed to
 *  the unscripted handler, which by default prints it and aborts the process, so that a test
 *  fails instead of waiting for a user. Thread-safe. */
class ScriptedPrompts : public PromptService {
public:
    using UnscriptedHandler = std::function<void(const PromptRecord&)>;

    ScriptedPrompts();
    explicit ScriptedPrompts(UnscriptedHandler onUnscripted);
    ~ScriptedPrompts() override;

    /** Queues an answer for the next prompt of any kind. */
    ScriptedPrompts& Then(PromptAnswer answer);
    /** Queues an answer for the next prompt, which must be of kind. */
    ScriptedPrompts& Then(PromptKind kind, PromptAnswer answer);
    /** Queues for the next non-blocking message box: it stays open until CloseOpen or
     *  CloseAll, which answer it. */
    ScriptedPrompts& ThenKeepOpen(int button = IDOK);
    void SetUnscriptedHandler(UnscriptedHandler onUnscripted);

    std::vector<PromptRecord> Records() const;
    /** Texts (message or title) of the recorded prompts, in order. */
    std::vector<std::string> Texts() const;
    std::size_t PendingAnswers() const;
    std::size_t OpenCount() const;
    /** Closes the open non-blocking boxes with their scripted answers. */
    void CloseOpen();
    void Clear();

    PromptAnswer Ask(const PromptRequest& request) override;
    void Open(const PromptRequest& request, std::function<void(const PromptAnswer&)> done) override;
    void CloseAll() override;

private:
    struct Step {
        bool anyKind;
        PromptKind kind;
        PromptAnswer answer;
        bool keepOpen;
    };
    struct OpenBox {
        std::function<void(const PromptAnswer&)> done;
        PromptAnswer answer;
    };
    PromptAnswer Take(const PromptRequest& request, bool* keepOpen);

    mutable std::mutex mutex_;
    std::vector<Step> script_;
    std::size_t next_ = 0;
    std::vector<PromptRecord> records_;
    std::vector<OpenBox> open_;
    UnscriptedHandler onUnscripted_;
};

}  // namespace lx3d::ui
