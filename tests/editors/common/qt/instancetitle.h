// Makes the test process an editor's running instance for a project folder,
// as the program entry does, and checks the titles its windows then show.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <memory>
#include <string>

#include "components/koresource.h"
#include "components/qt/koqtui.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/toneinstance.h"
#include "tests/components/qt/qtapp.h"

namespace kotest {

// The guard of `profile` for the project "<folder>/p.def"; the title the
// main window is to show ("<title> - <folder>/...").
inline QString RunAsInstance(std::unique_ptr<TOneInstance>& guard, const KoEditorProfile& profile,
                             const std::string& folder) {
    guard = std::make_unique<TOneInstance>(profile.prefix, "def", QCoreApplication::instance(),
                                           Kovra::KoStringList{"-def=" + folder + "/p.def"});
    guard->SetTitle(QString::fromLatin1(profile.title));
    EXPECT_TRUE(guard->IsFirstInstance());
    return QString::fromLatin1(profile.title) + " - " + QString::fromStdString(folder) + "/...";
}

// Nothing that the platform would append to a window's title: Qt's display
// name is unset, so it reads as the application name.
inline void ExpectNoDisplayName() {
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(QStringLiteral(" - ")));
}

// The title of the box that ResMessageBox shows for `text`.
inline QString BoxTitle(const std::string& text) {
    QString title;
    PressOnNextBox(QMessageBox::Ok, &title);
    Kovra::ResMessageBox(text, Kovra::kMbOk);
    return title;
}

// An editor's windows once it runs as the instance of `title`: the main
// window carries the title with the instance text once, a dialog its own
// caption, a message box and the About box the main window's title; About
// names the kit's version and the support addresses.
inline void ExpectTitlesAndAbout(const QString& title, QWidget* main, QWidget* dialog, const QString& caption,
                                 QAction* about) {
    EXPECT_EQ(main->windowTitle(), title);
    ExpectNoDisplayName();
    EXPECT_EQ(BoxTitle("Something to say"), title);
    EXPECT_EQ(dialog->windowTitle(), caption);
    QString aboutTitle, aboutText;
    PressOnNextBox(QMessageBox::Ok, &aboutTitle, &aboutText);
    about->trigger();
    EXPECT_EQ(aboutTitle, title);
    EXPECT_TRUE(aboutText.contains(QStringLiteral("Version " KO_TEST_KIT_VERSION)))
        << aboutText.toStdString();
    EXPECT_TRUE(aboutText.contains(QStringLiteral("support@kovra-velmor.example")))
        << aboutText.toStdString();
    EXPECT_TRUE(aboutText.contains(QStringLiteral("https://www.kovra-velmor.example")))
        << aboutText.toStdString();
}

}  // namespace kotest
