/*
 * Stores the bitmap editor's window geometry, splitter width and assistant window geometry in the
 * settings opened by KoOpenSettings for the bitmap editor. Each Read and Write opens its own
 * QSettings object.
 */
#include "editors/bitmap/qt/kobmpsettings.h"

#include <QSettings>

#include "editors/common/qt/kosettings.h"

namespace KoBmpEdt {

namespace {

constexpr const char* kMainWindowKey = "Main/MainWindow";
constexpr const char* kSplitterKey = "Main/SplitterPanel";
constexpr const char* kAssistKey = "Assist/MainWindow";

}  // namespace

KoBmpWindowSettings KoBmpWindowSettings::Read() {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Bitmap);
    KoBmpWindowSettings value;
    value.geometry = settings->value(kMainWindowKey).toByteArray();
    bool read = false;
    // The splitter width is taken only if the stored value converts to an int. A missing or
    // unreadable entry leaves splitterLeft unset.
    const int left = settings->value(kSplitterKey).toInt(&read);
    if (read) value.splitterLeft = left;
    return value;
}

void KoBmpWindowSettings::Write() const {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Bitmap);
    settings->setValue(kMainWindowKey, geometry);
    // A width not known this run leaves the stored one.
    if (splitterLeft) settings->setValue(kSplitterKey, *splitterLeft);
}

KoBmpAssistSettings KoBmpAssistSettings::Read() {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Bitmap);
    return {settings->value(kAssistKey).toByteArray()};
}

void KoBmpAssistSettings::Write() const {
    Kovra::KoOpenSettings(KoEditorKind::Bitmap)->setValue(kAssistKey, geometry);
}

}  // namespace KoBmpEdt
