#include "editors/common/qt/toneinstance.h"

#include <QFile>
#include <QGuiApplication>

#include "components/kocmdline.h"

TOneInstance::TOneInstance(const std::string& prefix, const std::string& optionName,
                           QCoreApplication* application, std::optional<Kovra::KoStringList> args)
    : application_(application), args_(args ? std::move(*args) : Kovra::KoProgramArguments()) {
    key_ = KoMakeInstanceKey(prefix, optionName, args_);
    guard_ = std::make_unique<Kovra::KoOneInstance>(key_.key, application, args_, prefix);
}

TOneInstance::~TOneInstance() = default;

bool TOneInstance::IsFirstInstance() {
    if (!application_) return true;
    if (!key_.keyText.empty()) {
        // The key text is a path: the title is shown in the file system's encoding.
        const std::string title = KoInstanceTitle(
            QFile::encodeName(QGuiApplication::applicationDisplayName()).toStdString(), key_.keyText);
        QGuiApplication::setApplicationDisplayName(QFile::decodeName(QByteArray::fromStdString(title)));
    }
    return guard_->IsFirstInstance();
}

void TOneInstance::SetCmdLineHandler(Kovra::KoCmdLineHandler handler) {
    guard_->SetCmdLineHandler(std::move(handler));
}

void TOneInstance::SetHandOverTimeout(int milliseconds) {
    guard_->SetHandOverTimeout(milliseconds);
}
