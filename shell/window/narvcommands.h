// The shell's command ids (menus, toolbar, accelerators) and their hint
// texts, which the status bar shows.
#pragma once

enum NarvCmd {
    kCmAbout = 2009,
    kCmHelp = 2010,
    kCmDeskClear = 22202,
    kCmDeskSave = 22203,
    kCmDeskRestore = 22204,
    kCmExit = 24310,
    kCmEditUndo = 24321,
    kCmEditCut = 24322,
    kCmEditCopy = 24323,
    kCmEditPaste = 24324,
    kCmEditDelete = 24325,
    kCmEditClear = 24326,
    kCmEditAdd = 24327,
    kCmEditItem = 24328,
    kCmFileNew = 24331,
    kCmFileOpen = 24332,
    kCmFileSave = 24333,
    kCmFileSaveAs = 24334,
    kCmFilePrint = 24337,
    kCmFilePrintSetup = 24338,
    kCmFileClose = 24339,
    kCmFilePrintPreview = 24340,
    kCmEditFind = 24351,
    kCmEditReplace = 24352,
    kCmEditFindNext = 24353,
    kCmCascade = 24361,
    kCmTile = 24362,
    kCmArrangeIcons = 24364,
    kCmCloseAll = 24365,
    kCmDumpUndo = 24681,
    kCmDumpCut = 24682,
    kCmDumpCopy = 24683,
    kCmDumpPaste = 24684,
    kCmDumpEditItem = 24688,
};

// The hint text of a command or menu id; null when it has none.
const char* NarvHint(int id);
