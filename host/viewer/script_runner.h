#pragma once
// Scripted runs: one command a line, for demos, bug reports and end-to-end tests.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace qvz3d::viewer {

class ViewerHost;

class ScriptRunner {
 public:
  /** A command: its arguments (quotes removed); false with a reason in error. */
  using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  ScriptRunner(ViewerHost& host, std::ostream& out);

  /** Where commands print. */
  std::ostream& out() { return out_; }
  /** Runs after every line that succeeded; false fails the line with its error. */
  void setLineCheck(std::function<bool(std::string& error)> check) { lineCheck_ = std::move(check); }

  /** Adds or replaces a command (e.g. the ones that need the plug-in). */
  void define(const std::string& name, std::string usage, Command command);

  /** Runs every line of the file; false at the first failing line, error naming it. */
  bool runFile(const std::string& path, std::string& error);
  /** Runs one line (blank lines and "#" comments do nothing); false with a reason. */
  bool runLine(const std::string& line, std::string& error);
  /** True once "quit" ran. */
  bool quitRequested() const { return quit_; }
  /** The usage lines of every command, sorted. */
  std::string usage() const;

  /** Splits a line into words; "double quotes" keep blanks; ${NAME} is replaced by the
   *  environment variable NAME (empty when unset). */
  static std::vector<std::string> split(const std::string& line);

 private:
  void defineBuiltins();

  struct Entry {
    std::string usage;
    Command run;
  };
  ViewerHost& host_;
  std::ostream& out_;
  std::map<std::string, Entry> commands_;
  std::function<bool(std::string&)> lineCheck_;
  bool quit_ = false;
};

}  // namespace qvz3d::viewer
