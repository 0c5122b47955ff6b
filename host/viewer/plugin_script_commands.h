#pragma once
// Script commands that drive the plug-in's own windows: its foremost dialog's controls by id,
// and the answers to its prompts (every prompt of a scripted run is answered from the script).

namespace qvz3d::viewer {

class ScriptRunner;
class ViewerHost;

/** Adds the dialog and prompt commands to runner and answers the plug-in's prompts from the
 *  script from now on; a prompt without a scripted answer fails the line that raised it. */
void definePluginCommands(ScriptRunner& runner, ViewerHost& host);

}  // namespace qvz3d::viewer
