// What the shell's windows share: text at the widget boundary (Windows-1252
// bytes in files and models, QString in widgets), file names, and the
// shell's message boxes, which tests can answer in place of a user.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// Windows-1252 bytes as text; every byte gives one character.
QString NarvFromCp1252(std::string_view bytes);
// Text as Windows-1252 bytes; a character the set lacks becomes "?" and
// clears `lossless` when given.
std::string NarvToCp1252(const QString& text, bool* lossless = nullptr);
// Lines of Windows-1252 bytes as text, one entry a line.
QStringList NarvLinesFromCp1252(const std::vector<std::string>& lines);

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
