// What the shell's windows share: file names and the shell's message boxes,
// which tests can answer in place of a user. Text at the widget boundary
// goes through the components' adapter (components/qt/koqtstring.h).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/qt/koqtstring.h"

class QWidget;

// A file name as the file system holds it, and back.
QString NarvFromPath(const std::string& path);
std::string NarvToPath(const QString& path);

// Answers a message box in place of the user; none shows the box.
using NarvMessageHook = std::function<QMessageBox::StandardButton(const QString& text, const QString& caption,
                                                                  QMessageBox::Icon icon)>;
void NarvSetMessageHook(NarvMessageHook hook);

// Shows a message box owned by `owner` and answers the button chosen.
QMessageBox::StandardButton NarvMessage(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The organisation and application names under which the shell keeps its
// settings.
void NarvSetApplicationNames();

// Lets the tool chain's messages that find no message log open show in
// message boxes captioned "NARV" (from any thread; a build's worker thread
// hands them to the window's thread).
void NarvInstallToolMessages();
void NarvRemoveToolMessages();
