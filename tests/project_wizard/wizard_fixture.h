// What the wizard's tests share: the plug-in loaded into the test host, scripted prompts, a
// scratch folder, and driving the wizard's real widgets by control id.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "lx3d/testhost/host_application.h"
#include "lx3d/testhost/plugin_module.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

class QWidget;
class CXTPPropertyGridItem;

namespace lx3d::wizardtest {

using lx3d::ui::PromptAnswer;
using lx3d::ui::PromptKind;

/** The process's QApplication and stand-in 3D view. */
testhost::HostApplication& Application();

/** UTF-8 form of a CP936 text (the plug-in's strings), for readable expectations. */
std::string Utf8(const std::string& cp936);
/** CP936 form of a UTF-8 text. */
std::string Cp936(const std::string& utf8);

/** The bytes of a file; empty when it cannot be read. */
std::string ReadBytes(const std::filesystem::path& file);

/** Each test loads the plug-in afresh into a test host with a view window, and unloads it at
 *  the end; prompts are answered from the script and recorded. */
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /** A fresh folder below the scratch folder (native path). */
    std::filesystem::path MakeFolder(const std::string& name);
    /** Windows form of a native path (drive Z: is the root). */
    static std::string WindowsPath(const std::filesystem::path& native);

    /** Calls the exported opener. */
    void Open();
    /** The wizard's window, null when it is not shown. */
    QWidget* Wizard() const;
    /** The control id of the wizard or of one of its pages; fails the test when missing. */
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const;

    void TypeName(const QString& name);
    /** Clicks a push button of the wizard or a page, as the user does. */
    void Click(int id);
    void SelectPage(int index);
    /** Chooses the project file through "浏览..." with a scripted save-file answer. */
    void ChooseProjectFile(const std::string& windowsPath);
    /** Adds a city-model file through the add button. */
    void AddCityModel(const std::string& windowsPath);
    /** Adds a data set through the add button. */
    void AddDataset(const std::string& windowsPath);
    /** Chooses the terrain folder through "...". */
    void ChooseTerrain(const std::string& windowsPath);

    /** Rows of the city-model report: (marked, path in UTF-8). */
    std::vector<std::pair<bool, std::string>> CityModelRows() const;
    void SelectCityModelRow(int row);
    void ToggleCityModelMark(int row);
    int SelectedCityModelRow() const;

    /** The data-set grid's categories, in order. */
    std::vector<CXTPPropertyGridItem*> DatasetCategories() const;
    /** Child of a category found by caption path ("两点定位/三维模型/点2/X"). */
    CXTPPropertyGridItem* GridRow(int category, const std::string& captionPathUtf8) const;
    CXTPPropertyGridItem* SelectedGridRow() const;
    void SelectGridRow(CXTPPropertyGridItem* row);
    /** Presses the in-place button of a row (the first one), as the user does. */
    void PressRowButton(CXTPPropertyGridItem* row);
    /** Types text into the row's value and commits it with Enter. */
    void TypeIntoRow(CXTPPropertyGridItem* row, const QString& text);

    /** Texts (UTF-8) of the prompts recorded so far, then forgets them. */
    std::vector<std::string> TakePromptTexts();

    lx3d::ui::ScriptedPrompts prompts;
    lx3d::ui::ScopedPromptService usePrompts{prompts};
    std::unique_ptr<testhost::TestHost> host;
    testhost::PluginModule module;
    std::filesystem::path scratch;

private:
    std::size_t promptsTaken = 0;
};

template <class T>
T* WizardTest::ControlAs(int id) const {
    T* widget = dynamic_cast<T*>(Control(id));
    EXPECT_NE(widget, nullptr) << "control " << id << " is not of the expected kind";
    return widget;
}

}  // namespace lx3d::wizardtest
