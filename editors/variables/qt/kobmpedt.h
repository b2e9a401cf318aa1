// The bitmap page in the variable page's lower pane, for a BITMAP or
// BITMAP16 variable: the entries of the variable's text list as rows of
// value ("Value in DB") and "Bitmap_n", where the text behind each value is
// the one character (46 + position) that picks a bitmap of the variable's
// symbol list, and beside them the symbol list's picture. A new variable
// gets its list here, and for "@AUTO" a new symbol-list number. Only
// BITMAP16 lists are edited. The rows, the in-place edit, the undo items and
// the column widths are the list pages' (TVarListPage).
#pragma once

#include <QImage>
#include <string>

#include "editors/variables/qt/kovarlistpage.h"

class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace KoVarEdt {

// A picture scaled into the widget, keeping its aspect.
class KoPictureBox : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(const QImage& image);
    const QImage& Picture() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

class TFormBmpEdt : public TVarListPage {
public:
    explicit TFormBmpEdt(QWidget* parent = nullptr);
    ~TFormBmpEdt() override;

    // Shows the list of the id or a list made under the name; a list made
    // anew gets two entries (three for BITMAP16) and is written into the
    // host's variable, and "@AUTO" as symbol-list name gets a new number.
    // False without main window, host, list name or symbol-list name, or
    // when no list could be made.
    bool FillBitmapList(const std::string& listName, int listId, int symbolList,
                        const std::string& symbolListName);

    void BtnAddBitmapClick();
    void BtnDeleteBitmapClick();
    // Opens the edit over the id of a row (a click anywhere on the row).
    void ListBoxBitmapClick(int row);
    void ApplyEdit() override;

    // The label of a row ("Bitmap_n").
    std::string RowLabel(int row) const;

    QTreeWidget* ListBoxBitmap() const { return list_; }
    QLineEdit* BitmapId() const { return edit_; }
    QToolButton* BtnAddBitmap() const { return addButton_; }
    QToolButton* BtnDeleteBitmap() const { return deleteButton_; }
    KoPictureBox* Image() const { return image_; }

private:
    void AddRow(int id, int position);
    // Loads the picture of the symbol list beside the definition file.
    void LoadPicture(const std::string& defFile, int symbolList);

    QToolButton* addButton_ = nullptr;
    QToolButton* deleteButton_ = nullptr;
    KoPictureBox* image_ = nullptr;
};

}  // namespace KoVarEdt
