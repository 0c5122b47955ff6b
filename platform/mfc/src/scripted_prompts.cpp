// Prompts answered from a script, for tests and scripted runs.
#include "lx3d/ui/prompts.h"

#include <cstdio>
#include <cstdlib>

namespace lx3d::ui {

namespace {
void AbortOnUnscripted(const PromptRecord& r)
{
    std::fprintf(stderr, "lx3dmfc: unscripted %s prompt \"%s\" (caption \"%s\")\n", KindName(r.request.kind),
                 r.request.text.c_str(), r.request.caption.c_str());
    std::abort();
}
}  // namespace

ScriptedPrompts::ScriptedPrompts() : onUnscripted_(AbortOnUnscripted) {}
ScriptedPrompts::ScriptedPrompts(UnscriptedHandler onUnscripted) : onUnscripted_(std::move(onUnscripted)) {}
ScriptedPrompts::~ScriptedPrompts() = default;

ScriptedPrompts& ScriptedPrompts::Then(PromptAnswer answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(Step{true, PromptKind::Message, std::move(answer), false});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Then(PromptKind kind, PromptAnswer answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(Step{false, kind, std::move(answer), false});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ThenKeepOpen(int button)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(Step{false, PromptKind::Message, PromptAnswer::Button(button), true});
    return *this;
}

void ScriptedPrompts::SetUnscriptedHandler(UnscriptedHandler onUnscripted)
{
    std::lock_guard<std::mutex> lock(mutex_);
    onUnscripted_ = std::move(onUnscripted);
}

std::vector<PromptRecord> ScriptedPrompts::Records() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> ScriptedPrompts::Texts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const PromptRecord& r : records_) texts.push_back(r.request.text);
    return texts;
}

std::size_t ScriptedPrompts::PendingAnswers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size() - next_;
}

std::size_t ScriptedPrompts::OpenCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return open_.size();
}

void ScriptedPrompts::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.clear();
    next_ = 0;
    records_.clear();
}

PromptAnswer ScriptedPrompts::Take(const PromptRequest& request, bool* keepOpen)
{
    PromptRecord record{request, PromptAnswer::Cancel(), false};
    UnscriptedHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (next_ < script_.size()) {
            const Step& step = script_[next_];
            if (step.anyKind || step.kind == request.kind) {
                ++next_;
                record.answer = step.answer;
                record.scripted = true;
                if (keepOpen) *keepOpen = step.keepOpen;
            }
        }
        if (!record.scripted && request.kind == PromptKind::Message)
            record.answer = PromptAnswer::Button(request.buttons() == MB_OK ? IDOK : IDCANCEL);
        records_.push_back(record);
        if (!record.scripted) handler = onUnscripted_;
    }
    if (handler) handler(record);
    return record.answer;
}

PromptAnswer ScriptedPrompts::Ask(const PromptRequest& request) { return Take(request, nullptr); }

void ScriptedPrompts::Open(const PromptRequest& request, std::function<void(const PromptAnswer&)> done)
{
    bool keepOpen = false;
    PromptAnswer answer = Take(request, &keepOpen);
    if (keepOpen) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(OpenBox{std::move(done), answer});
        return;
    }
    if (done) done(answer);
}

void ScriptedPrompts::CloseOpen()
{
    std::vector<OpenBox> boxes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes.swap(open_);
    }
    for (OpenBox& b : boxes)
        if (b.done) b.done(b.answer);
}

void ScriptedPrompts::CloseAll() { CloseOpen(); }

}  // namespace lx3d::ui
