// The paint window of one tab of the bitmap editor: it shows the tab's
// bitmap (the document, which owns the picture, its file and its undo) and
// is where the drawing tools, zoom, region and pan window live.
#pragma once

#include <QWidget>
#include <memory>

#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/qt/kobmpimageview.h"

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

    // The view of the bitmap with the drawing tools.
    KoImageView* View() const { return view_; }

    // --- undo (the document's one step), with the palette bar after an undo
    // Keeps the undo copy before an image command; a region stays where it
    // is, its moved pixels part of the picture the command changes.
    void SaveUndo();
    bool RestoreUndo();
    bool CanUndo() const { return document_.CanUndo(); }

    // --- what the main window asks of the paint window
    // Shows the bitmap as it is now; a bitmap of another size or depth
    // is laid out again and its region dropped.
    void ForceRepaint();
    // The bitmap was replaced (paste, load): the region is dropped.
    void ImageReplaced();
    // The zoom in percent; 100 without a bitmap.
    int GetZoom() const;
    // The zoom mode with a factor, and the display size modes.
    void SetZoom(int percent);
    void SetSizeMode(int mode);
    int SizeMode() const;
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
    // The region's pixels as they float (Copy).
    KoImage RegionPicture();

private:
    class ViewHost;

    TMainWindow* owner_;
    KoBmpDocument document_;
    std::unique_ptr<ViewHost> host_;
    KoImageView* view_ = nullptr;
    // The size and depth shown last.
    int32_t shownWidth_ = 0;
    int32_t shownHeight_ = 0;
    int shownBits_ = 0;
};

}  // namespace KoBmpEdt
