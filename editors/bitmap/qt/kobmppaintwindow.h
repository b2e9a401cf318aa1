// The paint window of one tab of the bitmap editor: it shows the tab's
// bitmap (the document, which owns the picture, its file and its undo) and
// is where the drawing tools, zoom, region and pan window live.
#pragma once

#include <QWidget>

#include "editors/bitmap/model/kobmpdocument.h"

class QLabel;
class QScrollArea;

namespace KoBmpEdt {

class TMainWindow;

class TPaintWindow : public QWidget {
public:
    explicit TPaintWindow(TMainWindow* owner, QWidget* parent = nullptr);
    ~TPaintWindow() override;

    // The main window the tab belongs to (not owned).
    TMainWindow* OwnerWindow() const { return owner_; }
    KoBmpDocument& Document() { return document_; }
    const KoBmpDocument& Document() const { return document_; }
    KoImage& Image() { return document_.Image(); }
    const std::string& FileName() const { return document_.FileName(); }
    int32_t ChangeCount() const { return document_.ChangeCount(); }

    // --- undo (the document's one step), with the palette bar after an undo
    void SaveUndo() { document_.SaveUndo(); }
    bool RestoreUndo();
    bool CanUndo() const { return document_.CanUndo(); }

    // --- what the main window asks of the paint window
    // Shows the bitmap as it is now.
    void ForceRepaint();
    // The zoom in percent; 100 without a bitmap.
    int GetZoom() const;
    // Shows or hides the pan window.
    void SetPanWindow(bool show);
    // The cursor of a tool over the bitmap.
    void SetToolCursor(int tool, bool overRegion);
    // The application became active with this window in front: a file
    // changed on disk is offered for reloading.
    void FormActivate();
    // Starts (a region type) or cancels (0) the region marking.
    void SetRegionMarking(int type);
    // Arms a new region frame while the region tool is the current tool.
    void ApplyRegionTool();
    // Whether the bitmap has a region.
    bool HasRegion() const;

private:
    TMainWindow* owner_;
    KoBmpDocument document_;
    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
};

}  // namespace KoBmpEdt
