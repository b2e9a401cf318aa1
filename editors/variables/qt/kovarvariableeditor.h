// The variable page: one variable as a property sheet. A header with the
// type and its description, a list of rows (name, data word, direction,
// plotter, type, colour change, then one row per parameter), a value box
// over the value column of the clicked row, and a lower pane with the page
// of what the variable refers to (its text list, its bitmap list or its
// colour table). Each accepted value is one undo item of the document.
// The column widths and the splitter's bar position live in the settings.
#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <string>

#include "editors/variables/model/kovarpageedit.h"
#include "editors/variables/qt/kovareditorform.h"
#include "editors/variables/qt/kovarlowerpage.h"

class QComboBox;
class QLabel;
class QSplitter;
class QTreeWidget;

namespace KoVarEdt {

// The variable page's column widths and the position of its splitter's bar.
struct KoVariablePageSettings {
    QString widths;  // "Common/ListBoxHeader/VWidth", "100, 150, 450"
    int split = 0;   // "VarSplitPanel", 194
    static KoVariablePageSettings Read();
    void Write() const;
};

class KoVariable;

// Draws the rows: the label bold and the value blue while not selected, the
// value bold while selected, grid lines both ways.
class KoVarRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    struct CellStyle {
        bool bold = false;
        bool blue = false;
    };
    static CellStyle StyleOf(int column, bool selected);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Room for a bold line of text below the cell's 2-pixel offset.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TVariableEditor : public TEditorForm, public KoVarPageHost {
public:
    explicit TVariableEditor(QWidget* parent = nullptr);
    ~TVariableEditor() override;

    // TEditorForm
    void SetMainForm(TMainForm* mainForm) override;
    bool LoadSettings() override;
    // Shows the variable of a variable node; false for any other node.
    bool ShowNode(KoVarNode* node) override;

    // KoVarEditorPage
    int UpdateView() override;
    bool CommitEdit() override;
    int CloseEditor() override;
    bool IsListFocused() override;
    KoVarNode* GetSelectedNode() override;
    bool SaveUndoState(KoUndoStamp& stamp) override;
    bool RestoreUndoState(const KoUndoStamp& stamp) override;
    void RefreshOnActivate() override;
    void CommitOnDeactivate() override;

    // KoVarPageHost
    KoVariable* HostVariable() const override { return variable_; }
    void PostReloadRows() override;

    // The page's own messages, each run after the current event: apply the
    // value box, lay out the header line again.
    void PostApplyValue();
    // Applies the box after the focus left it, unless the focus went into
    // the box's own list or came back.
    void PostLeaveValue();
    void PostLayoutHeader();
    // What they run.
    void ApplyValue();
    void LayoutHeader();
    // Reloads the rows, keeping the selected property selected; 1, 0
    // without variable.
    int ReloadRows();
    // A click on a row (also a resized column): applies the box and opens
    // it on the selected row.
    void ListBoxVariableClick();
    // Chooses the lower page for the variable (none: hides the pane).
    void ChooseLowerPage();
    bool ShowTextPage(const std::string& listName, int listId);
    bool ShowBitmapPage(const std::string& listName, int listId, int symbolList,
                        const std::string& symbolListName);
    bool ShowColorPage(bool show);

    // What tests look at.
    KoVarPageEdit& Edit() { return edit_; }
    KoVariable* Variable() const { return variable_; }
    int RowLayout() const { return rowLayout_; }
    int RowCount() const;
    // The row's text: label, value and description joined by the delimiter.
    std::string RowText(int row) const;
    // The selected row, -1 for none; selects a row (-1: none).
    int SelectedRow() const;
    void SelectRow(int row);
    // The row the value box edits (-1: closed) and its key filter.
    int ValueTag() const { return valueTag_; }
    int ValueKind() const { return valueKind_; }
    const std::string& ColumnWidths() const { return columnWidths_; }
    QLabel* VarType() const { return varType_; }
    QLabel* TypeDescription() const { return typeDescription_; }
    QWidget* HeaderPanel() const { return headerPanel_; }
    QTreeWidget* ListBoxVariable() const { return list_; }
    QComboBox* Value() const { return value_; }
    QSplitter* VariableSplitterPanel() const { return splitter_; }
    QWidget* SplitterPaneEditor() const { return lowerPane_; }
    QWidget* FormDisplay() const { return formDisplay_; }
    // The page in the lower pane; none.
    TVarLowerPage* LowerPage() const { return lowerPage_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class LowerKind { None, Text, Bitmap, Color };
    void ApplyColumnWidths();
    void FillRows();
    int TerminalClass() const;
    // Empties the form host; shows the lower pane (reading the bar position
    // the first time); hides it.
    void ClearFormDisplay();
    void ShowLowerPane();
    void HideLowerPane();
    bool InstallLowerPage(TVarLowerPage* page, LowerKind kind);
    void SaveSplitterPosition();
    // The key filter of the value box; whether the key is swallowed.
    bool ValueKeyPress(const QString& text, int key);
    // The commit: apply, the lower page's commit, the automatic placement.
    void Commit();

    KoVarPageEdit edit_;
    KoVarNode* node_ = nullptr;
    KoVariable* variable_ = nullptr;
    int rowLayout_ = 0;
    std::string columnWidths_ = "100, 150, 450";
    int lastTopIndex_ = -1;
    int valueKind_ = 0;
    int valueTag_ = -1;
    bool loading_ = false;
    std::string pageListName_;
    int pageListId_ = -1;
    int pageSymbolList_ = -1;
    bool colorPageShown_ = false;
    LowerKind lowerKind_ = LowerKind::None;
    TVarLowerPage* lowerPage_ = nullptr;
    bool lowerPaneShown_ = false;

    QSplitter* splitter_ = nullptr;
    QWidget* upperPane_ = nullptr;
    QWidget* headerPanel_ = nullptr;
    QLabel* varType_ = nullptr;
    QLabel* typeDescription_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QComboBox* value_ = nullptr;
    QWidget* lowerPane_ = nullptr;
    QWidget* formDisplay_ = nullptr;
};

}  // namespace KoVarEdt
