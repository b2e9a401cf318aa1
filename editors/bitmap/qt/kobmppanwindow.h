// The pan window of an image view: a small tool window with the whole
// picture and a blue rectangle around the part the view shows; a click or a
// drag in it moves the view there.
#pragma once

#include <QImage>
#include <QWidget>

namespace KoBmpEdt {

class KoImageView;

class KoPanWindow : public QWidget {
public:
    explicit KoPanWindow(KoImageView* view);

    // The picture is shown at this client size.
    void SetPictureSize(QSize size);
    // The picture changed: the thumbnail is made again.
    void Invalidate();
    // The blue rectangle in the window's client pixels.
    QRect ViewRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MoveViewTo(QPoint client);

    KoImageView* view_;
    QImage thumbnail_;
    bool dirty_ = true;
};

}  // namespace KoBmpEdt
