/*
 * Wraps the single-instance guard for one editor. The constructor makes the command line's file
 * names absolute against the start folder, builds the instance key from prefix, option name and
 * those arguments, and creates the guard with them. IsFirstInstance reads the title given by
 * SetTitle, so SetTitle only takes effect when called before it. IsFirstInstance then sets the
 * combined application title and passes it to the guard before asking whether this process runs;
 * the remaining methods forward to the guard.
 */
#include "editors/common/qt/toneinstance.h"

#include <unistd.h>

#include <QFile>

#include "components/kocmdline.h"
#include "components/qt/koqtui.h"

namespace {

// The folder this process was started in; empty when it cannot be told.
std::string StartFolder() {
    // The buffer holds 4096 bytes; a longer path makes getcwd fail, and the folder is then empty.
    std::string folder(4096, '\0');
    if (!getcwd(folder.data(), folder.size())) return {};
    // Cuts the string at the zero getcwd wrote, so its size is the path's length.
    folder.resize(folder.find('\0'));
    return folder;
}

}  // namespace

TOneInstance::TOneInstance(const std::string& prefix, const std::string& optionName,
                           QCoreApplication* application, std::optional<Kovra::KoStringList> args)
    : application_(application),
      args_(KoAbsoluteArguments(args ? *args : Kovra::KoProgramArguments(), StartFolder())) {
    // This runs in the body, after args_ was made absolute in the initialiser list, so the key is
    // built from absolute file names.
    key_ = KoMakeInstanceKey(prefix, optionName, args_);
    guard_ = std::make_unique<Kovra::KoOneInstance>(key_.key, application, args_, prefix);
}

TOneInstance::~TOneInstance() = default;

bool TOneInstance::IsFirstInstance() {
    // Without an application there is nobody to hand over to, so the process simply runs.
    if (!application_) return true;
    const QString title = title_ ? *title_ : Kovra::KoApplicationTitle();
    if (!key_.keyText.empty()) {
        // The key text is a path: the title is shown in the file system's encoding.
        const std::string text = KoInstanceTitle(QFile::encodeName(title).toStdString(), key_.keyText);
        Kovra::KoSetApplicationTitle(QFile::decodeName(QByteArray::fromStdString(text)));
    } else {
        Kovra::KoSetApplicationTitle(title);
    }
    // The guard gets the final title in file-system encoding before the check, since title and key
    // together decide which running instance is met.
    guard_->SetTitle(QFile::encodeName(Kovra::KoApplicationTitle()).toStdString());
    return guard_->IsFirstInstance();
}

bool TOneInstance::HandedOver() const {
    return guard_->HandedOver();
}

void TOneInstance::SetCmdLineHandler(Kovra::KoCmdLineHandler handler) {
    guard_->SetCmdLineHandler(std::move(handler));
}

void TOneInstance::SetHandOverTimeout(int milliseconds) {
    guard_->SetHandOverTimeout(milliseconds);
}
