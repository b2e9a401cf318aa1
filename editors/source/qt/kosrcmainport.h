// What a source window needs of the main window: the project's definition
// file and folder, its tab, its close and open, the controls the window's
// status sets, and the main menu's commands the context menu runs. The main
// window implements it; tests fake it. Every answer has a default.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editors/source/model/kosrcedit.h"

namespace KoSrcEdt {

class TEditorForm;

// Runs a command of the user through the editors' guard: what it throws
// becomes one error message, and the program goes on.
void KoSrcRun(const std::function<void()>& command);

class KoSrcMainPort {
public:
    virtual ~KoSrcMainPort() = default;

    // The project's definition file (empty: none) and folder.
    virtual std::string DefFileName() const { return {}; }
    virtual std::string ProjectDir() const { return {}; }
    // Names the window's tab; false when the tab cannot be named.
    virtual bool RenameTab(TEditorForm* /*form*/, const std::string& /*caption*/) { return true; }
    // Closes the window (asking to save a modified source); true when closed.
    virtual bool CloseEditor(TEditorForm* /*form*/) { return false; }
    // Opens a source in a tab, or shows its tab when it is open.
    virtual bool OpenFile(const std::string& /*path*/) { return false; }
    // The enable states and status panels of the window's state.
    virtual void SetStatus(const KoStatus& /*status*/) {}
    // Whether the clipboard holds text (the system clipboard unless faked).
    virtual bool ClipboardHasText() const;

    // The terminal's code width (8 or 16; 0 after a start without arguments).
    virtual int CodeWidth() const { return 16; }
    // Requests a build: the development shell with these arguments.
    virtual void StartShell(const std::vector<std::string>& /*arguments*/) {}

    // Runs a command of the user (KoSrcRun unless replaced).
    virtual void Run(const std::function<void()>& command) { KoSrcRun(command); }

    // The main menu's commands that the context menu runs too.
    virtual void MenuFileClose() {}
    virtual void MenuCompileFile() {}
    virtual void MenuEditAssignTask() {}
    virtual void MenuEditCodeTemplate() {}
    virtual void MenuIdentifierWizard() {}
    virtual void MenuSearchGoTo() {}
};

}  // namespace KoSrcEdt
