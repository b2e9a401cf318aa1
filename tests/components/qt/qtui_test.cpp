/*
 * Checks the Qt message-box, wait-cursor and update helpers inside the Qt application that QtApp
 * sets up. A flags word becomes a QMessageBox's buttons, icon and default button, and each Qt
 * button maps back to a kId answer code. KoQtInstall sends ResMessageBox through a real box titled
 * with the application display name. PressOnNextBox answers the next box shown, so the modal calls
 * return without a user. KoListUpdate objects stacked on one KoWidgetUpdate hold back repaints
 * until the outermost one ends.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>

#include "components/koresource.h"
#include "components/koupdatefuncs.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtui.h"
#include "components/qt/koqtupdate.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;
using kotest::PressOnNextBox;
using kotest::QtApp;

TEST(QtMessageBox, FlagsGiveButtonsIconAndDefault) {
    QtApp();
    struct Case {
        unsigned flags;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton def;
        QMessageBox::Icon icon;
    };
    using B = QMessageBox::StandardButton;
    // Without a kMbDefButton flag the first button is the default, for example Yes for kMbYesNo.
    // kMbDefButton3 picks Ignore from three buttons, but with only Retry and Cancel the default
    // stays Retry.
    const Case cases[] = {
        {kMbOk, {B::Ok}, B::Ok, QMessageBox::NoIcon},
        {kMbOkCancel | kMbIconInformation, {B::Ok, B::Cancel}, B::Ok, QMessageBox::Information},
        {kMbAbortRetryIgnore | kMbDefButton3,
         {B::Abort, B::Retry, B::Ignore},
         B::Ignore,
         QMessageBox::NoIcon},
        {kMbYesNoCancel | kMbIconQuestion | kMbDefButton2,
         {B::Yes, B::No, B::Cancel},
         B::No,
         QMessageBox::Question},
        {kMbYesNo | kMbIconWarning, {B::Yes, B::No}, B::Yes, QMessageBox::Warning},
        {kMbRetryCancel | kMbIconError | kMbDefButton3,
         {B::Retry, B::Cancel},
         B::Retry,
         QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        const auto box = KoMakeMessageBox(nullptr, "Title",
                                          "Gr\xf6\xdf"
                                          "e \x80",
                                          c.flags);
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->text(), QString::fromUtf8("Größe €"));
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        // The count must match exactly, so no extra button may be added.
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.flags;
        for (B b : c.buttons)
            EXPECT_NE(box->button(b), nullptr) << c.flags;
        EXPECT_EQ(box->defaultButton(), box->button(c.def)) << c.flags;
    }
}

TEST(QtMessageBox, Answers) {
    QtApp();
    // A box closed without any button (NoButton) answers kIdCancel.
    const std::pair<QMessageBox::StandardButton, int> cases[] = {
        {QMessageBox::Ok, kIdOk},       {QMessageBox::Cancel, kIdCancel},   {QMessageBox::Abort, kIdAbort},
        {QMessageBox::Retry, kIdRetry}, {QMessageBox::Ignore, kIdIgnore},   {QMessageBox::Yes, kIdYes},
        {QMessageBox::No, kIdNo},       {QMessageBox::NoButton, kIdCancel},
    };
    for (const auto& [button, id] : cases)
        EXPECT_EQ(KoMessageBoxAnswer(button), id);
    // The answer must be armed before the call, because KoShowMessageBox blocks until the box
    // closes.
    PressOnNextBox(QMessageBox::No);
    EXPECT_EQ(KoShowMessageBox(nullptr, "T", "Save?", kMbYesNoCancel), kIdNo);
}

TEST(QtInstall, BoxesCursorAndOpener) {
    QtApp();
    QGuiApplication::setApplicationDisplayName("KOVRA Test");
    KoQtInstall();
    QString title, text;
    PressOnNextBox(QMessageBox::Yes, &title, &text);
    EXPECT_EQ(ResMessageBox("Reload?", kMbYesNo), kIdYes);
    EXPECT_EQ(title, "KOVRA Test");
    EXPECT_EQ(text, "Reload?");
    {
        KoWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The inner cursor ends first and the outer one second, so after the block no override
        // cursor may be left.
        KoWaitCursor inner;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(KoQtOpenDocument("/no/such/help.html", "/no/such"));
    // Removes the hooks again so that later tests do not open real Qt boxes.
    KoQtUninstall();
}

TEST(QtUpdate, WidgetsHoldBackRepaints) {
    QtApp();
    QListWidget list;
    list.addItems({"a", "b"});
    KoWidgetUpdate target(&list);
    {
        // With true, the update clears the list at once and turns repaints off.
        KoListUpdate outer(&target, true);
        EXPECT_EQ(list.count(), 0);
        EXPECT_FALSE(list.updatesEnabled());
        {
            // While the outer update lives, the inner one ending must not turn repaints back on.
            KoListUpdate inner(&target);
            inner.Update();
        }
        EXPECT_FALSE(list.updatesEnabled());
        // An item added during the update stays, so the count after the block is 1.
        list.addItem("c");
    }
    EXPECT_TRUE(list.updatesEnabled());
    EXPECT_EQ(list.count(), 1);

    QComboBox combo;
    combo.addItem("x");
    KoWidgetUpdate comboTarget(&combo);
    { KoListUpdate update(&comboTarget, true); }
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
