/*
 * A modal question dialog with a window title, a wrapped text, a list of items and a second
 * reflowed text, plus Yes, No and Auto buttons stacked on the right. Execute fills the texts
 * through Prepare, gives Yes the focus and runs exec. Its result is whatever done() received: the
 * Yes or No id from the buttons, kIdAuto, the No id for a plain Escape, or the Cancel id from
 * reject.
 */
#include "editors/variables/qt/kodlgmsglist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/qt/kovaredtstrings.h"

namespace KoVarEdt {

namespace {

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

// A text laid out in the label's width: a single line break inside a
// paragraph becomes a blank; empty lines between paragraphs stay.
QString Reflowed(QString text) {
    // Windows line ends become single newlines first, so "\r\n" counts as one break in the check
    // below.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A newline with text on both sides is single; one at either end or next to another
        // newline is kept. Example: "a\nb\n\nc" becomes "a b\n\nc".
        const bool single = c == QLatin1Char('\n') && i > 0 && i + 1 < text.size() &&
                            text.at(i - 1) != QLatin1Char('\n') && text.at(i + 1) != QLatin1Char('\n');
        out += single ? QLatin1Char(' ') : c;
    }
    return out;
}

}  // namespace

TDlgMsgList::TDlgMsgList(QWidget* parent) : QDialog(parent) {
    // No border icons. A window that names none of its buttons gets them all
    // from an X11 window manager, so the close button (which answers Cancel)
    // is named, and only it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog and its widgets have fixed sizes; the layouts only place them.
    setFixedSize(384, 214);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);
    label1_->setFixedSize(265, 29);
    listBox_ = new QListWidget(this);
    listBox_->setObjectName("ListBox");
    listBox_->setFixedSize(265, 65);
    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    label2_->setWordWrap(true);
    label2_->setFixedSize(261, 89);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnYes_ = new QPushButton(Text(kStrButtonYes), this);
    btnYes_->setObjectName("BtnYes");
    btnYes_->setDefault(true);
    btnNo_ = new QPushButton(Text(kStrButtonNo), this);
    btnNo_->setObjectName("BtnNo");
    btnAuto_ = new QPushButton(Text(kStrButtonAuto), this);
    btnAuto_->setObjectName("BtnAuto");
    // With autoDefault off on No and Auto, Enter presses Yes even while one of them has the focus.
    btnAuto_->setAutoDefault(false);
    btnNo_->setAutoDefault(false);
    connect(btnYes_, &QPushButton::clicked, this, [this] { done(Kovra::kIdYes); });
    connect(btnNo_, &QPushButton::clicked, this, [this] { done(Kovra::kIdNo); });
    connect(btnAuto_, &QPushButton::clicked, this, [this] { BtnAutoClick(); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(label1_);
    texts->addWidget(listBox_);
    texts->addWidget(label2_);
    texts->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnYes_);
    buttons->addWidget(btnNo_);
    buttons->addWidget(btnAuto_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(buttons);
}

void TDlgMsgList::Prepare(const std::string& caption, const std::string& upper,
                          const Kovra::KoStringList* items, const std::string& lower) {
    setWindowTitle(KoToQString(caption));
    label1_->setText(KoToQString(upper));
    // Only the lower text is reflowed; the upper one is shown as given and wrapped by the label.
    label2_->setText(Reflowed(KoToQString(lower)));
    // Earlier items are removed, so a reused dialog shows only the new list; a null list leaves it
    // empty.
    listBox_->clear();
    if (items) {
        for (const auto& line : *items)
            listBox_->addItem(KoToQString(line.text));
    }
}

int TDlgMsgList::Execute(const std::string& caption, const std::string& upper, unsigned /*flags*/,
                         const Kovra::KoStringList* items, const std::string& lower) {
    Prepare(caption, upper, items, lower);
    // Yes starts with the focus on every run.
    btnYes_->setFocus();
    return exec();
}

void TDlgMsgList::BtnAutoClick() {
    done(kIdAuto);
}

void TDlgMsgList::reject() {
    done(Kovra::kIdCancel);
}

void TDlgMsgList::keyPressEvent(QKeyEvent* event) {
    // Escape is the No button's (the cancel button).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(Kovra::kIdNo);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace KoVarEdt
