// The QApplication every UI test needs (the host's part in a real run), and a scripted prompt
// service that fails the test on any prompt nobody expected.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "lx3d/ui/prompts.h"

#include <memory>

namespace lx3d::testing {

/** Creates the QApplication once for the whole test program. */
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "mfc_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

/** Scripted prompts installed for the test; an unexpected prompt is a test failure. */
class ScriptedPromptsTest : public ::testing::Test {
protected:
    ScriptedPromptsTest()
        : prompts([](const lx3d::ui::PromptRecord& r) {
              ADD_FAILURE() << "unscripted " << lx3d::ui::KindName(r.request.kind) << " prompt \"" << r.request.text
                            << "\"";
          }),
          scope(prompts)
    {
    }
    lx3d::ui::ScriptedPrompts prompts;
    lx3d::ui::ScopedPromptService scope;
};

}  // namespace lx3d::testing
