/*
 * Looks up the status-bar hint of a command or menu id in a fixed table; an id without an entry
 * has no hint.
 */
#include "shell/window/narvcommands.h"

#include "shell/narvtemplates.h"

namespace {

struct Hint {
    int id;
    const char* text;
};

// Entries are matched by id alone; several ids here have no named command in NarvCmd, and the dump
// view's edit ids carry their own texts. The table is constexpr, so a lookup needs no set-up.
constexpr Hint kHints[] = {
    {kNarvCmFamily8, "VOQ03X / VELTRA2X0 / VELTRA3X0"},
    {kNarvCmFamily16, "VELTRA500 / VELTRA700"},
    {kNarvCmMake, "Make"},
    {kNarvCmPreprocessor, "Preprocessor"},
    {kNarvCmAssembler, "Assembler"},
    {kNarvCmCompiler, "Compiler"},
    {2008, "Access About"},
    {2009, "About the narv application"},
    {65535, "File/document operations"},
    {24310, "Quits narvApp and prompts to save the documents"},
    {24331, "Creates a new document"},
    {24332, "Opens an existing document"},
    {24333, "Saves this document"},
    {24334, "Saves this document with a new name"},
    {24335, "Reverts changes to last document save"},
    {24337, "Print this document"},
    {24338, "Setup this document print characteristics"},
    {24339, "Close this document"},
    {24340, "Display full pages as read-only"},
    {24341, "Create a new view for this document"},
    {24320, "Edit operations"},
    {24321, "Reverses the last operation"},
    {24322, "Cuts the selection and puts it on the Clipboard"},
    {24323, "Copies the selection and puts it on the Clipboard"},
    {24324, "Inserts the clipboard contents at the insertion point"},
    {24325, "Deletes the selection"},
    {24326, "Clear the document"},
    {24327, "Insert a new line"},
    {24328, "Edit the current line"},
    {24350, "Search/replace operations"},
    {24351, "Finds the specified text"},
    {24352, "Finds the specified text and changes it"},
    {24353, "Finds the next match"},
    {24360, "Window arrangement and selection"},
    {24361, "Cascades open windows"},
    {24362, "Tiles open windows"},
    {24364, "Arranges iconic windows along bottom"},
    {24365, "Closes all open windows"},
    {24681, "Reverses the last operation"},
    {24682, "Cuts the selection and puts it on the Clipboard"},
    {24683, "Copies the selection to the Clipboard"},
    {24684, "Inserts the Clipboard contents at the caret"},
    {24688, "Edit the current line"},
};

}  // namespace

// A linear search in table order, so if an id appeared twice its first text would win; null when
// nothing matches.
const char* NarvHint(int id) {
    for (const Hint& h : kHints)
        if (h.id == id) return h.text;
    return nullptr;
}
