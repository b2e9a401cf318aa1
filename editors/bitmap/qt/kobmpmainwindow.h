// The bitmap editor's main window: one tab per bitmap (a paint window each),
// the menus built from one table (kobmpmenutable.cpp: every item's name,
// text, tag, flags and handler), the main, tool and palette bars, the
// project pane, the recent files, the command interface of the program and
// of a second start, and the close watch while the integrated environment
// started it. It serves the questions of the tabs' documents
// (KoBmpSheetPorts); the dialogs it opens are KoBmpDialogs, which tests
// replace.
//
// Its settings are the value KoBmpWindowSettings (kobmpsettings.h) and the
// recent files' group "Main/MruOpen".
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "editors/bitmap/model/kobmpactions.h"
#include "editors/bitmap/model/kobmpcommand.h"
#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"
#include "editors/bitmap/qt/kobmpdialogs.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;
class KoFrameWatch;

namespace Kovra {
class KoMruList;
class KoPalette;
}  // namespace Kovra

namespace KoBmpEdt {

// Recent files kept.
constexpr int kMruEntries = 10;

class KoBmpProjectPane;
class TMainWindow;
class TPaintWindow;

// A menu item's handler; it gets the item's tag.
using KoBmpHandler = void (TMainWindow::*)(int tag);

// Flags of a menu row.
constexpr unsigned kMenuRadio = 1;       // one checked among the radio items of its menu
constexpr unsigned kMenuHidden = 2;      // not shown
constexpr unsigned kMenuDisabled = 4;    // disabled
constexpr unsigned kMenuChecked = 8;     // checked at the start (the radio group's default)
constexpr unsigned kMenuSeparator = 16;  // a separator line (no name)
constexpr unsigned kMenuSubmenu = 32;    // a submenu filled while the program runs

// One row of the menu table. A row whose name is the parent of later rows
// is a submenu; a row without a parent is a menu of the menu bar, whose
// handler runs just before it opens.
struct KoBmpMenuRow {
    const char* parent;  // the menu the item is in; null for the menu bar
    const char* name;    // the item's name; null for a separator
    int text;            // its text's `kStr…` entry; 0: `label`
    const char* label;   // a text of no entry (line widths, zoom steps)
    int tag;
    unsigned flags;
    KoBmpHandler handler;  // null: the item does nothing (yet)
};

// The menu tree, in order.
const std::vector<KoBmpMenuRow>& MainMenuTable();

class TMainWindow : public QMainWindow, public KoBmpSheetPorts {
public:
    // The record of the last command call.
    using TSettings = KoBmpEdt::TSettings;

    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // --- what the window holds
    TSettings& Settings() { return settings_; }
    const TSettings& Settings() const { return settings_; }
    // The dialogs the window opens; tests put their answers in.
    KoBmpDialogs& Dialogs() { return dialogs_; }
    // The menu item or submenu of a name of the table; null when there is none.
    QAction* Item(const std::string& name) const;
    QMenu* Menu(const std::string& name) const;
    // The buttons of the main bar by name ("ToolButtonNew", "ToolButtonOpen",
    // "ToolButtonSave", "ToolButtonPrint", "ToolButtonCopy",
    // "ToolButtonPaste", "ButtonAbout") and of the tool bar ("ToolButtonRegion" ...).
    QToolButton* Button(const std::string& name) const;
    QTabWidget* MainTabControl() const { return mainTabControl_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* SelectToolBar() const { return selectToolBar_; }
    Kovra::KoPalette* Palette() const { return palette_; }
    QComboBox* ComboBoxLines() const { return comboBoxLines_; }
    QComboBox* ComboBoxFillStyle() const { return comboBoxFillStyle_; }
    QComboBox* ComboBoxZoom() const { return comboBoxZoom_; }
    QLabel* Label(int i) const;  // 1 line width, 2 pattern, 3 zoom
    QSplitter* SplitterPanelDisplay() const { return splitter_; }
    QTabWidget* PageControlSurvey() const { return pageControlSurvey_; }
    QListWidget* ProjectImageList() const { return projectImageList_; }
    QTreeView* Screens() const { return screens_; }
    Kovra::KoMruList& MruList() const { return *mru_; }
    KoFrameWatch* TimerClose() const { return timerClose_; }
    // The program's own arguments, run on the first show.
    void SetProgramArguments(const Kovra::KoStringList& args) { programArgs_ = args; }

    // --- the command interface (the program's own arguments, and a second
    // start's hand-over); always true.
    bool ExecuteCommand(int source, const Kovra::KoStringList* args);

    // --- tabs
    TPaintWindow* ActivePaintWindow() const;
    KoImage* ActiveImage() const;
    int PaintWindowCount() const;
    TPaintWindow* PaintWindow(int tab) const;
    // A new, active tab; none after kMsgCreateWindow.
    TPaintWindow* AddPaintWindow();
    // The tab of `window` shows the caption for `text` (TabCaption with the
    // definition file); false when the window has no tab.
    bool SetTabCaption(TPaintWindow* window, const std::string& text);
    // Removes the tab of `window` when the close rule lets it go; with none
    // or the last tab gone, the window shows its no-document state. Answers
    // whether the tab went (true for none).
    bool ClosePaintWindow(TPaintWindow* window);
    // Shows the file in a tab (activating one that holds it); false when it
    // cannot be loaded (the caller shows kMsgOpenFile).
    bool OpenFile(const std::string& name);
    // Activates the tab that holds the file (the same file, by identity).
    bool ActivateOpenFile(const std::string& name);
    void UpdatePaletteBar() override;
    void UpdateView();
    void ShowPanWindow(bool show);
    bool CanUndo() const;
    bool CanCopy() const;
    // Saves a tab the way Save does (Save As without a file); whether it saved.
    bool SaveWindow(TPaintWindow* window);
    // Prints a tab's bitmap at its resolution; false for Cancel or a failure
    // (kMsgPrintFile).
    bool PrintSheet(TPaintWindow* window, const std::string& jobName);
    // Whether the tabs are all gone (the program may end).
    bool CloseAll();

    // --- tools
    int CurrentTool() const { return currentTool_; }
    // Makes a tool the current one: its menu item checked, its button down.
    void SelectTool(int tool);
    // The zoom controls show a percentage (the paint window fills it in).
    void ShowZoom(int percent);

    // --- the project pane
    void LoadProjectView();
    void RefreshProjectImage();

    // --- the enable rules of the File and Edit menus (BmpActionStates): what they go by
    KoBmpActionInput ActionInput() const;

    // --- KoBmpSheetPorts
    void SetTabCaption(KoBmpDocument& document, const std::string& text) override;
    void ResetRegion(KoBmpDocument& document) override;
    bool LoadPicture(const std::string& path, KoImage& image, KoImageFileInfo& info) override;
    bool SavePicture(const std::string& path, const KoImage& image, int format, int bits) override;

    // --- handlers of the menu table (the tag of the item)
    void MainMenuFileClick(int tag);
    void MainMenuEditClick(int tag);
    void MenuNothingClick(int tag);
    void MainMenuOpenClick(int tag);
    void MainMenuSaveClick(int tag);
    void MainMenuSaveAsClick(int tag);
    void MainMenuFileCloseClick(int tag);
    void MainMenuFileCloseAllClick(int tag);
    void MainMenuPrintClick(int tag);
    void MainMenuPrintSetupClick(int tag);
    void MainMenuExitClick(int tag);
    void MainMenuUndoClick(int tag);
    void MainMenuRegionDeleteClick(int tag);
    void MainMenuPanWindowClick(int tag);
    void NewCaptureClick(int tag);
    void MainMenuTwainSelectClick(int tag);
    void MainMenuTwainAcquireClick(int tag);
    // A recent file was chosen.
    void MRUListClick(const std::string& file);

    // --- paint window and drawing tools
    void ToolClick(int tag);
    void RegionClick(int tag);
    // A line-width item (its tag); the line-width box passes its text through
    // PenWidthBoxChange.
    void PenWidthClick(int tag);
    void PenWidthBoxChange();
    void ShowPenWidth(int width);
    void FillStyleClick(int tag);
    void ComboBoxFillStyleClick(int index);
    // A zoom step item (its tag; 0 means 100).
    void ZoomClick(int tag);
    // 1:1, fit and fit sides (the size mode as tag).
    void MainMenuZoomClick(int tag);
    void ComboBoxZoomChange();
    // Whether the zoom box takes a typed character; others are refused with
    // a beep.
    bool ComboBoxZoomKeyPress(int key);
    void MainMenuCopyClick(int tag);
    void MainMenuPasteClick(int tag);
    void MenuPasteFromFileClick(int tag);
    // The tool settings in force (region type 0 counts as a rectangle).
    int RegionType() const { return regionType_; }
    int PenWidth() const { return penWidth_; }
    int FillStyle() const { return fillStyle_; }
    // The beep of a refused key; tests count it.
    std::function<void()> Beep;

    // --- project view, new bitmap and assistant
    // The project pane (PageControlSurvey): thumbnails and screens.
    KoBmpProjectPane* ProjectPane() const { return projectPane_; }
    // The dialogs of the new-bitmap dialog and the assistant; tests put
    // their answers in.
    KoBmpCreateDialogs& CreateDialogs() { return createDialogs_; }
    // The limits of a new bitmap: the terminal's in launcher mode, else
    // unlimited with 32 bits.
    KoCreateLimits CreateLimits() const;
    void NewBitmapClick(int tag);
    void AssistClick(int tag);
    void NewFromClipboardClick(int tag);

    // --- Picture and Filter menus
    // (kobmpimagemenus.cpp: each runs its row of the image commands' table)
    void ImageReverseClick(int tag);
    void ImageFlipClick(int tag);
    void ImageRotate90Click(int tag);
    void ImageRotate180Click(int tag);
    void ImageRotate270Click(int tag);
    void ImageRotateAnyAngleClick(int tag);
    void ImageShearClick(int tag);
    void ImageChangeSizeClick(int tag);
    void ImageResizeClick(int tag);
    void ImageResampleClick(int tag);
    void ImageAutoTrimClick(int tag);
    void ImageTrimEditClick(int tag);
    void ImageMaskTrimClick(int tag);
    void ImageInvertClick(int tag);
    void ImageColorGrayscale8Click(int tag);
    void ImageColorResClick(int tag);
    void ImagePaletteTerminalMonochromClick(int tag);
    void ImagePaletteTerminal750ActualClick(int tag);
    void ImagePaletteTerminal750AllClick(int tag);
    void ImagePaletteFromImageFileClick(int tag);
    void ImagePaletteFromKovraPaletteClick(int tag);
    void ImageBrightnessClick(int tag);
    void ImageContrastClick(int tag);
    void ImageHueClick(int tag);
    void ImageSaturationClick(int tag);
    void ImageGammaCorrectClick(int tag);
    void ImageHistoEqualizeClick(int tag);
    void ImageHistoContrastClick(int tag);
    void ImageIntensityStretchClick(int tag);
    void ImageIntensityDetectClick(int tag);
    void ImageSharpenClick(int tag);
    void ImageAverageClick(int tag);
    void ImageMedianClick(int tag);
    void ImageAddNoiseClick(int tag);
    void ImagePosterizeClick(int tag);
    void ImageMosaicClick(int tag);
    void ImageOilifyClick(int tag);
    void ImageEmbossClick(int tag);
    void ImageGradientClick(int tag);
    void ImageLaplaceClick(int tag);
    void ImageSobelClick(int tag);
    void ImagePrewittClick(int tag);
    void ImageShiftAndDiffClick(int tag);
    void ImageLineSegmentClick(int tag);
    void MainMenuHelpAboutClick(int tag);

    // --- capture and scanning

    // Runs a menu command: a failure it lets through is shown as an error.
    void Run(const std::function<void()>& command);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMenus();
    void CreateBars();
    void CreateLayout();
    void CreateProjectPane();
    // Runs the handler of a row of the menu table (a menu item, a button).
    void RunRow(const KoBmpMenuRow& row);
    // kMsgOpenFile for a file that could not be shown.
    static void OpenFailed(const std::string& name);
    void SetCaptions();
    void RestoreSettings();
    void SaveSettings() const;
    // The document or no-document state of menus, buttons and bars.
    void SetDocumentState(bool documents);
    void RemoveTab(TPaintWindow* window);
    TPaintWindow* WindowOf(const KoBmpDocument& document) const;
    // CREATE of the environment; `unattended` for the run the program was
    // started for: its messages go to standard error and a failure ends the
    // program with status 1.
    void RunCreate(bool unattended);
    // The first show: the starting tool state, the no-document state and
    // the program's own arguments.
    void FormShow();
    // The line-width, pattern and zoom boxes call their handlers.
    void ConnectToolControls();

    TSettings settings_;
    KoBmpDialogs dialogs_;
    KoBmpCreateDialogs createDialogs_;
    KoBmpProjectPane* projectPane_ = nullptr;
    Kovra::KoStringList programArgs_;
    bool shown_ = false;
    int currentTool_ = 0;
    int regionType_ = 0;
    int penWidth_ = 1;
    int fillStyle_ = 1;
    bool zoomTyping_ = false;
    std::unique_ptr<QPrinter> printer_;

    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QToolButton*> buttons_;
    std::vector<QAction*> topMenus_;
    QTabWidget* mainTabControl_ = nullptr;
    QToolBar* toolBarMain_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* toolBarLine_ = nullptr;
    QToolBar* toolBarFill_ = nullptr;
    QToolBar* toolBarZoom_ = nullptr;
    QWidget* selectToolBar_ = nullptr;
    Kovra::KoPalette* palette_ = nullptr;
    QComboBox* comboBoxLines_ = nullptr;
    QComboBox* comboBoxFillStyle_ = nullptr;
    QComboBox* comboBoxZoom_ = nullptr;
    QLabel* labels_[3] = {};
    QSplitter* splitter_ = nullptr;
    QTabWidget* pageControlSurvey_ = nullptr;
    QListWidget* projectImageList_ = nullptr;
    QTreeView* screens_ = nullptr;
    bool splitterStored_ = false;
    KoFrameWatch* timerClose_ = nullptr;
    std::unique_ptr<Kovra::KoMruList> mru_;
};

// The bracket of every image command: the busy cursor and the active
// tab's undo copy on entry; on exit (also by an exception) the active
// bitmap shown again and the palette bar.
class ImageCommandGuard {
public:
    explicit ImageCommandGuard(TMainWindow* window);
    ~ImageCommandGuard();
    ImageCommandGuard(const ImageCommandGuard&) = delete;
    ImageCommandGuard& operator=(const ImageCommandGuard&) = delete;

private:
    TMainWindow* window_;
    int previousCursor_;
};

}  // namespace KoBmpEdt
